// Inside the archive-aware set: the cache of open archives and the lookup
// that decides which archive, if any, serves a path.
#pragma once

#include "files/archive.h"

#include <mutex>
#include <string>

// Guards the archive layer's state: the open-file and listing tables, the
// cache, and the plain file that all files of one archive read through.
// The kit may open and read files from a loader thread as well; each open
// file is used by one thread at a time.
std::recursive_mutex& ArchiveStateLock();
using ArchiveGuard = std::lock_guard<std::recursive_mutex>;

// An open archive of the cache with the number of files and listings that
// use it.
struct ArchiveCacheEntry {
    int Uses = 0;
    Archive Data;
    std::string HostPath;  // the archive file on disk; the cache's key
};

// The cache index of the archive at `gamePath` (adding one use), opening
// it when it is not cached. -1 when it cannot be opened (no such file, or
// not an archive), kCacheFull when the file is there but every place is
// taken by an archive in use.
constexpr int kCacheFull = -2;
int OpenCachedArchive(int hint, const std::string& gamePath);
ArchiveCacheEntry* CachedArchive(int index);
void DropArchiveUse(int index);
void CloseUnusedArchives();
void CloseAllArchives();

enum class ArchiveLookup {
    Plain,      // no archive covers the path
    InArchive,  // `index` and `inner` are set; one use was added
    Refused,    // a bad path, or its archive could not be taken
};
// Finds the outermost folder of `path` that has an archive beside it; the
// inner path is the rest of the path ("MAP\A.MAPF" for "data/map/a.mapf").
ArchiveLookup ResolveArchivePath(const char* path, int& index, std::string* inner);
void ForgetLastArchive();

// Ends every folder listing of the set (archive_find.cpp).
void CloseArchiveFinds();
