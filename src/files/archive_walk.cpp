// Walking the folders of an open archive and finding files by path.
#include "files/archive.h"

#include <string>

using namespace archive_format;

namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The index of the last separator that is not the second byte of a
// double-byte character, or npos.
size_t LastSeparator(const char* path) {
    size_t last = std::string::npos;
    for (size_t i = 0; path[i] != '\0'; ++i) {
        // The second byte of a Shift-JIS character may be 0x5C, the code of the backslash, so both
        // bytes are passed over: in 0x83 0x5C nothing counts as a separator. The zero test keeps a
        // lone lead byte at the end from stepping over the terminator.
        if (IsLeadByte(static_cast<uint8_t>(path[i])) && path[i + 1] != '\0') ++i;
        else if (IsSeparator(path[i])) last = i;
    }
    return last;
}

// The first record of the current folder that is (or is not) a folder and
// whose name matches the key.
bool FindInCurrentDir(const Archive& archive, const ArchiveNameKey& key, bool folder, ArchiveFileRecord& out) {
    ArchiveDirRecord dir;
    if (!ReadArchiveDirRecord(archive, archive.CurrentDir, dir)) return false;
    const uint32_t recordSize = ArchiveRecordSize(archive);
    for (uint32_t i = 0; i < dir.Count; ++i) {
        ArchiveFileRecord record;
        // First is a byte offset into the file table and a folder's records lie in a row, so
        // record i is i record sizes further on. An unreadable record ends the search as not
        // found, with out untouched.
        if (!ReadArchiveFileRecord(archive, dir.First + i * recordSize, record)) return false;
        if (record.IsFolder() == folder && ArchiveNameMatches(archive, record, key)) {
            out = record;
            return true;
        }
    }
    return false;
}
}  // namespace

int EnterArchiveSubdir(Archive& archive, const ArchiveNameKey& key) {
    ArchiveFileRecord record;
    ArchiveDirRecord dir;
    // A folder record's Data is the offset of its directory record. That record is read only as a
    // check, before CurrentDir moves, so a failure leaves the current folder as it was.
    if (!FindInCurrentDir(archive, key, true, record) || !ReadArchiveDirRecord(archive, record.Data, dir)) return -1;
    archive.CurrentDir = record.Data;
    return 0;
}

int ChangeArchiveDir(Archive& archive, const char* path, bool restore, ArchiveNameKey* keyOut) {
    if (!path) return -1;
    const std::string whole = path;
    // "." and ".." are special only as the whole path; inside a longer path they are looked up
    // like other names.
    if (whole == ".") return 0;
    if (whole == "\\" || whole == "/") {
        archive.CurrentDir = 0;
        return 0;
    }
    if (whole == "..") {
        ArchiveDirRecord dir, parent;
        if (!ReadArchiveDirRecord(archive, archive.CurrentDir, dir) || dir.Parent == kNoParent ||
            !ReadArchiveDirRecord(archive, dir.Parent, parent)) {
            return -1;
        }
        archive.CurrentDir = dir.Parent;
        return 0;
    }
    const uint32_t start = archive.CurrentDir;
    ArchiveNameKey key {};
    const char* p = path;
    while (*p != '\0') {
        // In "a\\b" with two separators, the first is skipped behind "a" and the second lands
        // here, so "b" is looked up in the root.
        if (IsSeparator(*p)) {  // an empty component: the root
            archive.CurrentDir = 0;
            ++p;
            continue;
        }
        size_t length = 0;
        MakeArchiveNameKey(p, &length, key);
        if (EnterArchiveSubdir(archive, key) != 0) {
            if (restore) archive.CurrentDir = start;
            if (keyOut) *keyOut = key;
            return -1;
        }
        p += length;
        if (*p != '\0') ++p;  // the separator behind the component
    }
    if (keyOut) *keyOut = key;
    return 0;
}

bool FindArchiveFileRecord(const char* path, Archive& archive, ArchiveFileRecord& out) {
    if (!path || !archive.Table) return false;
    // The search moves the archive's shared CurrentDir and puts it back at the end, found or not,
    // which is why ChangeArchiveDir needs no restore below.
    const uint32_t start = archive.CurrentDir;
    const size_t cut = LastSeparator(path);
    bool found = true;
    // For "\name" the part before the separator is empty, and ChangeArchiveDir would stay in the
    // current folder for an empty path.
    if (cut == 0) {
        archive.CurrentDir = 0;
    } else if (cut != std::string::npos) {
        found = ChangeArchiveDir(archive, std::string(path, cut).c_str(), false, nullptr) == 0;
    }
    // For "data\wmap\00.wmn" cut is 9: the folder is "data\wmap" and the name starts at 10. A path
    // ending in a separator leaves an empty name and is not found.
    const char* name = cut == std::string::npos ? path : path + cut + 1;
    ArchiveNameKey key;
    size_t length = 0;
    found = found && *name != '\0' && MakeArchiveNameKey(name, &length, key) &&
            FindInCurrentDir(archive, key, false, out);
    archive.CurrentDir = start;
    return found;
}

int LocateArchiveFile(Archive& archive, const char* path, uint64_t* dataOffset, uint64_t* size) {
    ArchiveFileRecord record;
    if (!archive.InMemory || !FindArchiveFileRecord(path, archive, record) || record.IsCompressed()) return -1;
    const uint64_t at = uint64_t {archive.Header.DataOffset} + record.Data;
    // The size is compared with the room left instead of adding it to the offset; the first test
    // keeps the subtraction from wrapping.
    if (at > archive.Size || record.Size > archive.Size - at) return -1;
    if (dataOffset) *dataOffset = at;
    if (size) *size = record.Size;
    return 0;
}
