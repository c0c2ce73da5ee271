// Folder listings of the archive-aware set: inside an archive they walk its
// folder records; elsewhere they are the plain set's listings.
#include "files/archive_cache.h"
#include "files/archive_set.h"
#include "files/plain_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

using namespace archive_format;

namespace {
// The position of a listing inside an archive. Dir is fixed when the listing starts, so later
// changes of the archive's current folder do not affect it.
struct ArchiveFindState {
    std::string Pattern;  // upper case
    uint32_t Dir = 0;     // directory record of the folder listed
    uint32_t Next = 0;    // index of the next entry to test
};

// One open listing of either kind: InArchive selects CacheIndex and Archived, otherwise Plain
// holds the plain set's handle. A listing inside an archive keeps one cache use until it is
// closed.
struct FindHandle {
    bool InArchive = false;
    int CacheIndex = -1;
    ArchiveFindState Archived;
    int Plain = -1;
};

// The slot index is the handle given to callers; a null slot is free.
std::array<std::unique_ptr<FindHandle>, kMaxArchiveFinds> Finds;

// Splits at the last "\", "/" or ":" that is not the second byte of a
// double-byte character. `hasFolder` tells whether there was one.
void SplitDirAndName(const std::string& path, std::string& folder, std::string& name, bool& hasFolder) {
    size_t cut = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<uint8_t>(path[i]);
        if (IsLeadByte(c) && i + 1 < path.size()) ++i;
        else if (c == '\\' || c == '/' || c == ':') cut = i;
    }
    hasFolder = cut != std::string::npos;
    // The separator goes to neither part: "map\*.mapf" gives "MAP" and "*.MAPF". For "\*" the
    // folder is empty but hasFolder is true, which is how the root differs from a bare name.
    folder = UpperArchiveName(path.data(), hasFolder ? cut : 0);
    name = hasFolder ? path.substr(cut + 1) : path;
    name = UpperArchiveName(name.data(), name.size());
}

// The entries of a folder: "." (0), ".." (1, below the root only), then its
// file records. Fills `out` with entry `index`; false past the last one.
bool EntryAt(const Archive& archive, uint32_t dirOffset, uint32_t index, std::string& upper, FileFindData* out) {
    ArchiveDirRecord dir;
    if (!ReadArchiveDirRecord(archive, dirOffset, dir)) return false;
    const uint32_t dots = dir.Parent == kNoParent ? 1 : 2;
    if (index < dots) {
        upper = index == 0 ? "." : "..";
        if (out) {
            *out = FileFindData {};
            std::memcpy(out->Name, upper.c_str(), upper.size() + 1);
            out->Directory = 1;
        }
        return true;
    }
    // The index is at least `dots` here, so the subtraction cannot wrap. In a sub-folder with 3
    // records, index 4 is the last record, two record sizes behind First, and index 5 ends the
    // listing.
    if (index - dots >= dir.Count) return false;
    const uint32_t recordSize = ArchiveRecordSize(archive);
    ArchiveFileRecord record;
    if (!ReadArchiveFileRecord(archive, dir.First + (index - dots) * recordSize, record)) return false;
    upper = ArchiveRecordUpperName(archive, record);
    if (out) {
        *out = FileFindData {};
        // The last byte stays zero from the reset above, so a name that is cut short is still
        // terminated.
        std::strncpy(out->Name, ArchiveRecordName(archive, record), sizeof out->Name - 1);
        out->Directory = record.IsFolder() ? 1 : 0;
        out->Size = record.IsFolder() ? 0 : record.Size;
        out->Created = FileTimeToLocalDate(record.Created);
        out->Written = FileTimeToLocalDate(record.Written);
    }
    return true;
}

// The next entry from state.Next on that matches; moves Next behind it.
int ArchiveFindNextEntry(const Archive& archive, ArchiveFindState& state, FileFindData* out) {
    std::string upper;
    // Candidates are tested without `out`, so entries that do not match leave the caller's data
    // alone. When nothing matches, Next stays put and a further call fails the same way.
    for (uint32_t i = state.Next; EntryAt(archive, state.Dir, i, upper, nullptr); ++i) {
        if (MatchWildcard(upper.c_str(), state.Pattern.c_str()) == 0) {
            EntryAt(archive, state.Dir, i, upper, out);
            state.Next = i + 1;
            return 0;
        }
    }
    return -1;
}

int ArchiveFindFirstEntry(Archive& archive, const std::string& pattern, ArchiveFindState& state, FileFindData* out) {
    std::string folder;
    bool hasFolder = false;
    SplitDirAndName(pattern, folder, state.Pattern, hasFolder);
    const uint32_t start = archive.CurrentDir;
    bool ok = true;
    // The root's directory record is at offset 0.
    if (hasFolder && folder.empty()) archive.CurrentDir = 0;
    else if (hasFolder) ok = ChangeArchiveDir(archive, folder.c_str(), false, nullptr) == 0;
    // The archive's current folder serves as scratch for the walk. The result must be taken before
    // the old folder is put back, which happens on failure too, because other lookups start from
    // it.
    state.Dir = archive.CurrentDir;
    archive.CurrentDir = start;
    state.Next = 0;
    return ok ? ArchiveFindNextEntry(archive, state, out) : -1;
}

FindHandle* HandleOf(int find) { return find >= 0 && find < kMaxArchiveFinds ? Finds[find].get() : nullptr; }
}  // namespace

// Returns 0 for a match and -1 otherwise. Bytes are compared exactly, so the caller folds both
// sides to upper case first.
int MatchWildcard(const char* name, const char* pattern) {
    // Steps over a double-byte character as a whole, so its second byte is not compared as a
    // character of its own. A lead byte just before the terminator counts as one, which keeps the
    // scan inside the string.
    auto width = [](const char* p) { return IsLeadByte(static_cast<uint8_t>(*p)) && p[1] != '\0' ? 2 : 1; };
    while (*pattern != '\0') {
        if (*pattern == '*') {
            while (*pattern == '*') ++pattern;
            if (*pattern == '\0') return 0;
            // The run takes nothing here; the "?" branch then takes one byte.
            if (*pattern == '?') continue;
            // Up to the first occurrence of the character behind the run.
            const int w = width(pattern);
            while (*name != '\0' && std::strncmp(name, pattern, w) != 0) name += width(name);
            // The stop found above is final and no later one is tried: "*.MAPF" matches "A.MAPF",
            // but on "A.B.MAPF" it stops at the first dot and then fails on "B".
            if (*name == '\0') return -1;
        } else if (*pattern == '?') {
            if (*name == '\0') return -1;
            // Moves by one byte, so a double-byte character needs two "?".
            ++name;
            ++pattern;
        } else {
            const int w = width(pattern);
            if (std::strncmp(name, pattern, w) != 0) return -1;
            name += w;
            pattern += w;
        }
    }
    // Both must end together: pattern "A" does not match "AB".
    return *name == '\0' ? 0 : -1;
}

int ArchiveFindFirst(const char* pattern, FileFindData* out) {
    ArchiveGuard guard(ArchiveStateLock());
    const auto free = std::find(Finds.begin(), Finds.end(), nullptr);
    // Tested before the path is resolved, so this exit has no cache use to give back.
    if (!pattern || free == Finds.end()) return -1;
    auto handle = std::make_unique<FindHandle>();
    std::string inner;
    switch (ResolveArchivePath(pattern, handle->CacheIndex, &inner)) {
    case ArchiveLookup::Refused:
        return -1;
    case ArchiveLookup::InArchive:
        handle->InArchive = true;
        if (ArchiveFindFirstEntry(CachedArchive(handle->CacheIndex)->Data, inner, handle->Archived, out) != 0) {
            // Resolving added a use, and destroying the handle does not drop it; without this the
            // archive would keep counting as in use.
            DropArchiveUse(handle->CacheIndex);
            return -1;
        }
        break;
    case ArchiveLookup::Plain:
        handle->Plain = PlainFindFirst(pattern, out);
        if (handle->Plain == -1) return -1;
        break;
    }
    *free = std::move(handle);
    return static_cast<int>(free - Finds.begin());
}

int ArchiveFindNext(int find, FileFindData* out) {
    ArchiveGuard guard(ArchiveStateLock());
    FindHandle* handle = HandleOf(find);
    if (!handle) return -1;
    if (!handle->InArchive) return PlainFindNext(handle->Plain, out);
    // The use held by the handle keeps CloseUnusedArchives from emptying this cache slot between
    // calls.
    return ArchiveFindNextEntry(CachedArchive(handle->CacheIndex)->Data, handle->Archived, out);
}

int ArchiveFindClose(int find) {
    ArchiveGuard guard(ArchiveStateLock());
    FindHandle* handle = HandleOf(find);
    if (!handle) return -1;
    // Only the use is dropped; the archive stays open in the cache for later lookups.
    if (handle->InArchive) DropArchiveUse(handle->CacheIndex);
    else PlainFindClose(handle->Plain);
    Finds[find].reset();
    return 0;
}

// Must run before CloseAllArchives, which empties the cache whatever the use counts are; a listing
// left open would then reach for an archive that is gone.
void CloseArchiveFinds() {
    for (int i = 0; i < kMaxArchiveFinds; ++i) {
        // ArchiveFindClose takes the lock itself, which is recursive, so a caller may already hold
        // it.
        if (Finds[i]) ArchiveFindClose(i);
    }
}
