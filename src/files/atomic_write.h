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
bool WriteFileAtomically(const char* gamePath, const void* data, size_t size);
// The same for a host path (tools and tests).
bool WriteHostFileAtomically(const std::string& hostPath, const void* data, size_t size);

// Test hook: called with the temporary file's host path once it is written
// and synced, just before the rename. Returning false stops the write there
// as a kill would (the temporary file stays, the old file is untouched, the
// write reports failure). Null removes the hook.
using AtomicWriteFaultHook = std::function<bool(const std::string& temporaryPath)>;
void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook);
