// Fuzzes resource archives: the input is an archive file as it lies on disk
// (scrambled with the game's key). It is opened from memory, every folder
// reachable from the root is walked, every file in it is opened by its
// path, read to the end and sought about, and the folders are listed
// through the wildcard rule. Afterwards the input must be as it was.
#include "files/archive.h"
#include "files/archive_format.h"
#include "files/archive_entry.h"
#include "files/archive_set.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int kMaxDepth = 12;

void ReadEntry(Archive& archive, const std::string& path) {
    ArchiveEntryState entry;
    if (OpenArchiveEntry(entry, archive, path.c_str(), 0) != 0) return;
    uint8_t buffer[997];
    while (ReadArchiveEntry(entry, buffer, sizeof buffer) > 0) {
    }
    SeekArchiveEntry(entry, -3, kSeekEnd);
    ReadArchiveEntry(entry, buffer, sizeof buffer);
    SeekArchiveEntry(entry, 1, kSeekSet);
    ReadArchiveEntry(entry, buffer, 1);
    CloseArchiveEntry(entry);
}

void Walk(Archive& archive, const std::string& folder, int depth) {
    ArchiveDirRecord dir;
    if (depth > kMaxDepth || !ReadArchiveDirRecord(archive, archive.CurrentDir, dir)) return;
    const uint32_t recordSize = ArchiveRecordSize(archive);
    for (uint32_t i = 0; i < dir.Count && i < 256; ++i) {
        ArchiveFileRecord record;
        if (!ReadArchiveFileRecord(archive, dir.First + i * recordSize, record)) return;
        const std::string name = ArchiveRecordName(archive, record);
        MatchWildcard(ArchiveRecordUpperName(archive, record), "*.?X*");
        if (!record.IsFolder()) {
            ReadEntry(archive, folder + name);
            continue;
        }
        const uint32_t here = archive.CurrentDir;
        if (ChangeArchiveDir(archive, name.c_str(), true, nullptr) == 0) {
            Walk(archive, folder + name + "\\", depth + 1);
            ChangeArchiveDir(archive, "..", false, nullptr);
        }
        archive.CurrentDir = here;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image(data, data + size);
    Archive archive;
    if (OpenArchiveFromMemory(archive, image.data(), image.size(), archive_format::kDefaultKeyString) == 0) {
        Walk(archive, "", 0);
        archive.CurrentDir = 0;
        ReadEntry(archive, "DATA\\ITEM.DDB");
        CloseArchive(archive);
    }
    if (size > 0 && std::memcmp(image.data(), data, size) != 0) __builtin_trap();
    return 0;
}
