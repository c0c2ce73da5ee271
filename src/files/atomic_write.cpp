/*
 * Replaces a file by writing a temporary beside it, syncing it, renaming it over the target and
 * syncing the folder. WriteFileAtomically maps a game path and hands it to
 * WriteHostFileAtomically, which runs the steps in that order and notes each one before it starts,
 * so that a failure can be named. A fault plan and a hook, shared by all writers under one lock,
 * can make a step fail or end the process there.
 */
#include "files/atomic_write.h"

#include "files/host_path.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {
std::mutex HookLock;
AtomicWriteFaultHook& Hook() {
    static AtomicWriteFaultHook hook;
    return hook;
}
AtomicWriteFaultPlan& Plan() {
    static AtomicWriteFaultPlan plan;
    return plan;
}

// The plan for the write that starts now (none while writes are skipped).
AtomicWriteFaultPlan CurrentPlan() {
    // Returns a copy, so a write keeps one plan from start to end even if another is set
    // meanwhile. With skipWrites 2 the first two writes get an empty plan, and the third and later
    // ones get the real one.
    std::lock_guard<std::mutex> lock(HookLock);
    if (Plan().skipWrites > 0) {
        --Plan().skipWrites;
        return {};
    }
    return Plan();
}

// Ends the process here when the plan says so (crash tests).
void ExitBefore(const AtomicWriteFaultPlan& plan, AtomicWriteStep step) {
    // kNone is not passed as a step, so a default plan does not exit here. _exit runs no
    // destructors or exit handlers, much like a kill.
    if (plan.exitBefore == step) ::_exit(0);
}

bool WriteBlock(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // A signal before any byte was written is no error. A short write goes round the loop with
        // the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t size, const AtomicWriteFaultPlan& plan) {
    if (plan.fail == AtomicWriteStep::kWrite) return false;
    int blocks = 0;
    while (size > 0) {
        const size_t n = size < kAtomicWriteBlock ? size : kAtomicWriteBlock;
        if (!WriteBlock(fd, data, n)) return false;
        data += n;
        size -= n;
        // Only full blocks count: 1100 bytes are 512, 512 and 76, so exitAfterBlocks 2 fires and 3
        // does not. The default 0 is never met, as the count is at least 1 here.
        if (n == kAtomicWriteBlock && ++blocks == plan.exitAfterBlocks) ::_exit(0);
    }
    return true;
}

// Syncs the folder that holds `path`, so that the rename itself is on disk.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "save.dat" gives ".", "/save.dat" gives "/" and "/a/save.dat" gives "/a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool WriteHostFileAtomically(const std::string& hostPath, const void* data, size_t size, AtomicWriteStep* failedAt) {
    AtomicWriteStep ignored;
    AtomicWriteStep& step = failedAt ? *failedAt : ignored;
    step = AtomicWriteStep::kCreate;
    // Null data is accepted with size 0 and makes an empty file. A call refused here does not use
    // up one of the plan's skipped writes.
    if (hostPath.empty() || (size > 0 && !data)) return false;
    const AtomicWriteFaultPlan plan = CurrentPlan();
    const std::string temporary = hostPath + ".tmp";
    ExitBefore(plan, AtomicWriteStep::kCreate);
    if (plan.fail == AtomicWriteStep::kCreate) return false;
    // A temporary file left by an earlier, stopped write is simply replaced;
    // a link placed under its name is not followed.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    step = AtomicWriteStep::kWrite;
    ExitBefore(plan, AtomicWriteStep::kWrite);
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size, plan);
    if (ok) {
        step = AtomicWriteStep::kSync;
        ExitBefore(plan, AtomicWriteStep::kSync);
        // The sync must come before the rename; otherwise a power cut could leave the new name on
        // data that never reached the disk.
        ok = plan.fail != AtomicWriteStep::kSync && ::fsync(fd) == 0;
        if (ok && plan.exitAfterSync) ::_exit(0);
    }
    // close stands first so that it runs after a failure too, and its own error also stops the
    // rename.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        AtomicWriteFaultHook hook;
        {
            std::lock_guard<std::mutex> lock(HookLock);
            // Copied under the lock but called outside it, so the hook may itself set a hook or a
            // plan without a deadlock.
            hook = Hook();
        }
        step = AtomicWriteStep::kRename;
        if (hook && !hook(temporary)) return false;
        ExitBefore(plan, AtomicWriteStep::kRename);
        ok = plan.fail != AtomicWriteStep::kRename && std::rename(temporary.c_str(), hostPath.c_str()) == 0;
    }
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    if (plan.exitAfterRename) ::_exit(0);
    // The new file is already in place, so a failed folder sync is not reported.
    SyncFolderOf(hostPath);
    step = AtomicWriteStep::kNone;
    return true;
}

bool WriteFileAtomically(const char* gamePath, const void* data, size_t size, AtomicWriteStep* failedAt) {
    std::string host;
    if (!HostPath(gamePath, host)) {
        if (failedAt) *failedAt = AtomicWriteStep::kCreate;
        return false;
    }
    return WriteHostFileAtomically(host, data, size, failedAt);
}

void SetAtomicWriteFaultPlan(const AtomicWriteFaultPlan& plan) {
    std::lock_guard<std::mutex> lock(HookLock);
    Plan() = plan;
}

void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook) {
    std::lock_guard<std::mutex> lock(HookLock);
    Hook() = std::move(hook);
}
