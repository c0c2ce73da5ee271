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

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Syncs the folder that holds `path`, so that the rename itself is on disk.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool WriteHostFileAtomically(const std::string& hostPath, const void* data, size_t size) {
    if (hostPath.empty() || (size > 0 && !data)) return false;
    const std::string temporary = hostPath + ".tmp";
    // A temporary file left by an earlier, stopped write is simply replaced;
    // a link placed under its name is not followed.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        AtomicWriteFaultHook hook;
        {
            std::lock_guard<std::mutex> lock(HookLock);
            hook = Hook();
        }
        if (hook && !hook(temporary)) return false;
        ok = std::rename(temporary.c_str(), hostPath.c_str()) == 0;
    }
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolderOf(hostPath);
    return true;
}

bool WriteFileAtomically(const char* gamePath, const void* data, size_t size) {
    std::string host;
    return HostPath(gamePath, host) && WriteHostFileAtomically(host, data, size);
}

void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook) {
    std::lock_guard<std::mutex> lock(HookLock);
    Hook() = std::move(hook);
}
