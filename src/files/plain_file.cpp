#include "files/plain_file.h"

#include "files/host_path.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr DataFileHandle kHandleTag = 0x50000000;
constexpr size_t kBlockSize = 65536;

struct PlainFile {
    int fd = -1;
    uint32_t cacheFlag = 0, asyncFlag = 0;  // as given at open; reads are direct
    bool endFlag = false;                   // a read found nothing left; cleared by seeks
    int64_t position = 0;
    int64_t size = 0;                       // taken once at open
    // The last block read from the disk, so that byte-by-byte readers do
    // not cost a system call a byte.
    std::unique_ptr<uint8_t[]> block;
    int64_t blockStart = 0;
    int64_t blockLength = 0;

    ~PlainFile() {
        if (fd >= 0) ::close(fd);
    }
};

std::array<std::unique_ptr<PlainFile>, kMaxPlainFiles> Files;
// Opens and closes may come from a loader thread of the kit as well; each
// open file is used by one thread at a time.
std::mutex SlotLock;

PlainFile* FileOf(DataFileHandle handle) {
    if ((handle & ~0xFFFF) != kHandleTag) return nullptr;
    const int slot = handle & 0xFFFF;
    return slot < kMaxPlainFiles ? Files[slot].get() : nullptr;
}

// Reads `length` bytes at `offset` through the block (long reads straight
// into place); the bytes copied.
int64_t ReadAt(PlainFile& f, uint8_t* out, int64_t offset, int64_t length) {
    int64_t done = 0;
    while (done < length) {
        const int64_t at = offset + done;
        if (at < f.blockStart || at >= f.blockStart + f.blockLength) {
            ssize_t got = 0;
            if (length - done >= static_cast<int64_t>(kBlockSize)) {
                // A block or more still wanted: straight into place.
                do {
                    got = ::pread(f.fd, out + done, static_cast<size_t>(length - done), at);
                } while (got < 0 && errno == EINTR);
                if (got <= 0) break;
                done += got;
                continue;
            }
            do {
                got = ::pread(f.fd, f.block.get(), kBlockSize, at);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) break;
            f.blockStart = at;
            f.blockLength = got;
        }
        const int64_t n = std::min(length - done, f.blockStart + f.blockLength - at);
        std::memcpy(out + done, f.block.get() + (at - f.blockStart), static_cast<size_t>(n));
        done += n;
    }
    return done;
}
}  // namespace

DataFileHandle PlainFileOpen(const char* path, int cacheFlag, int, int asyncFlag) {
    std::string host;
    if (!HostPath(path, host)) return 0;
    auto file = std::make_unique<PlainFile>();
    // Only regular files: a FIFO or device counts as missing, at once.
    file->fd = OpenRegularFile(host, &file->size);
    if (file->fd < 0) return 0;
    file->cacheFlag = cacheFlag != 0;
    file->asyncFlag = asyncFlag != 0;
    file->block = std::make_unique<uint8_t[]>(kBlockSize);
    std::lock_guard<std::mutex> lock(SlotLock);
    const auto free = std::find(Files.begin(), Files.end(), nullptr);
    if (free == Files.end()) return 0;
    *free = std::move(file);
    return kHandleTag | static_cast<int>(free - Files.begin());
}

int PlainFileClose(DataFileHandle handle) {
    std::lock_guard<std::mutex> lock(SlotLock);
    if (!FileOf(handle)) return -1;
    Files[handle & 0xFFFF].reset();
    return 0;
}

int64_t PlainFileTell(DataFileHandle handle) {
    const PlainFile* f = FileOf(handle);
    return f ? f->position : -1;
}

int PlainFileSeek(DataFileHandle handle, int64_t offset, int origin) {
    PlainFile* f = FileOf(handle);
    if (!f) return -1;
    int64_t base = 0;
    if (origin == kSeekCur) base = f->position;
    else if (origin == kSeekEnd) base = f->size;
    else if (origin != kSeekSet) return -1;
    // Positions before the start, or beyond what 64 bits hold, are refused.
    if ((offset > 0 && base > std::numeric_limits<int64_t>::max() - offset) || base + offset < 0) return -1;
    f->position = base + offset;
    f->endFlag = false;
    return 0;
}

int64_t PlainFileRead(void* buffer, size_t elementSize, size_t count, DataFileHandle handle) {
    PlainFile* f = FileOf(handle);
    if (!f) return -1;
    if (elementSize == 0) return 0;
    // One byte from the block in hand: the text readers' every call.
    if (elementSize == 1 && count == 1 && buffer && f->position < f->size && f->position >= f->blockStart &&
        f->position < f->blockStart + f->blockLength) {
        *static_cast<uint8_t*>(buffer) = f->block[static_cast<size_t>(f->position - f->blockStart)];
        ++f->position;
        return 1;
    }
    if (!buffer || f->position >= f->size) {
        f->endFlag = true;
        return 0;
    }
    const uint64_t left = static_cast<uint64_t>(f->size - f->position);
    if (count > left / elementSize) count = static_cast<size_t>(left / elementSize);
    if (count == 0) {
        f->endFlag = true;
        return 0;
    }
    const int64_t wanted = static_cast<int64_t>(elementSize * count);
    const int64_t got = ReadAt(*f, static_cast<uint8_t*>(buffer), f->position, wanted);
    f->position += got;
    if (got < wanted) f->endFlag = true;  // the file shrank under us
    return got / static_cast<int64_t>(elementSize);
}

int PlainFileEof(DataFileHandle handle) {
    const PlainFile* f = FileOf(handle);
    return !f || f->endFlag ? -1 : 0;
}

int PlainFileIdle(DataFileHandle handle) { return FileOf(handle) ? 1 : -1; }

int64_t PlainFileSize(DataFileHandle handle) {
    const PlainFile* f = FileOf(handle);
    return f ? f->size : -1;
}

int PlainSetCurrentDir(const char* path) { return path && ::chdir(path) == 0 ? 0 : -1; }

int PlainGetCurrentDir(char* buffer, size_t size) {
    if (!buffer || size == 0) return -1;
    if (::getcwd(buffer, size)) return 0;
    buffer[0] = '\0';
    return -1;
}

const FileFunctionSet& PlainFileFunctions() {
    static const FileFunctionSet set = {
        PlainFileOpen, PlainFileClose,      PlainFileTell,      PlainFileSeek,  PlainFileRead,
        PlainFileEof,  PlainFileIdle,       PlainSetCurrentDir, PlainGetCurrentDir,
        PlainFindFirst, PlainFindNext,      PlainFindClose,
    };
    return set;
}
