// Replacing a file whole: settings and saves are never left half-written
// over a good copy, whatever stops the game while it writes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Writes `size` bytes as the new content of `gamePath` (mapped as HostPath
// maps it): into a temporary file beside it, flushed and synced to the disk,
// then renamed over the old file. A failure at any step leaves the old file
// as it was. False when the path is refused or any step fails.
// The steps of a write, for reporting where one failed and for the fault
// plan below.
enum class AtomicWriteStep { kNone, kCreate, kWrite, kSync, kRename };

// False when the path is refused or any step fails; `failedAt` (when given)
// names the step (kCreate also for a refused path), kNone on success.
bool WriteFileAtomically(const char* gamePath, const void* data, size_t size, AtomicWriteStep* failedAt = nullptr);
// The same for a host path (tools and tests).
bool WriteHostFileAtomically(const std::string& hostPath, const void* data, size_t size,
                             AtomicWriteStep* failedAt = nullptr);

// Test hook: called with the temporary file's host path once it is written
// and synced, just before the rename. Returning false stops the write there
// as a kill would (the temporary file stays, the old file is untouched, the
// write reports failure). Null removes the hook.
using AtomicWriteFaultHook = std::function<bool(const std::string& temporaryPath)>;
void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook);

// Test plan of faults for every atomic writer and its crash tests: `fail`
// makes that step fail as the system would (the creation of the temporary,
// a write, the sync or the rename); `exitBefore` ends the process (_exit(0))
// just before that step, and kNone with `exitAfterRename` just after the
// rename, `exitAfterSync` just after the temporary is synced; `exitAfterBlocks`
// > 0 ends it once that many blocks of kAtomicWriteBlock bytes are written
// (the data is written block by block). With `skipWrites` > 0 that many
// writes run untouched first (a writer that replaces several files).
constexpr size_t kAtomicWriteBlock = 512;
struct AtomicWriteFaultPlan {
    AtomicWriteStep fail = AtomicWriteStep::kNone;
    AtomicWriteStep exitBefore = AtomicWriteStep::kNone;
    bool exitAfterRename = false;
    int exitAfterBlocks = 0;
    bool exitAfterSync = false;
    int skipWrites = 0;
};
// A default plan removes every fault.
void SetAtomicWriteFaultPlan(const AtomicWriteFaultPlan& plan);
