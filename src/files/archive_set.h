// The archive-aware file set, the default of the file table. A data folder
// ("data", "graphic" …) can be replaced by an archive beside it named after
// it with the archive extension ("data.vek"): every path below such a
// folder is then looked up inside the archive, and only there. Paths below
// no archived folder are plain files.
//
// Paths are game paths relative to the game folder; "." and ".." are
// resolved first, and a path that would leave the game folder, or that is
// longer than kMaxGamePath, is refused.
#pragma once

#include "files/file_table.h"

#include <cstddef>
#include <cstdint>

// Files open at once through this set; the next open fails.
constexpr int kMaxOpenArchiveFiles = 512;
// Archives kept open at once.
constexpr int kMaxCachedArchives = 512;
// Folder listings open at once.
constexpr int kMaxArchiveFinds = 64;

// The twelve slots. Handles are 0xF0000000 | open-file slot. Inside an
// archive, Read counts bytes (element size × count asked); outside it counts
// whole elements. Every slot that takes a handle returns -1 for a handle
// that names no open file.
DataFileHandle ArchiveFileOpen(const char* path, int cacheFlag, int unused, int asyncFlag);
int ArchiveFileClose(DataFileHandle file);
int64_t ArchiveFileTell(DataFileHandle file);
int ArchiveFileSeek(DataFileHandle file, int64_t offset, int origin);
int64_t ArchiveFileRead(void* buffer, size_t elementSize, size_t count, DataFileHandle file);
int ArchiveFileEof(DataFileHandle file);
int ArchiveFileIdle(DataFileHandle file);
int ArchiveSetCurrentDir(const char* path);
int ArchiveGetCurrentDir(char* buffer, size_t size);
int ArchiveFindFirst(const char* pattern, FileFindData* out);
int ArchiveFindNext(int find, FileFindData* out);
int ArchiveFindClose(int find);

const FileFunctionSet& ArchiveFileFunctions();

// Closes every open file, listing and archive of the set and forgets the
// last archive found (the kit's start; tests).
void ClearArchiveState();
// Closes the cached archives that no open file or listing uses. 0.
int ReleaseArchiveCache();

// Counts, for tests and diagnostics.
int OpenArchiveFileCount();
int CachedArchiveCount();
// Uses of the cached archive whose file has this game path ("data.vek"),
// or -1 when it is not cached.
int ArchiveUseCount(const char* archiveGamePath);

// `name` and `pattern` both upper case: "*" runs match up to the first
// occurrence of the pattern character behind them (no backtracking), "?"
// any one byte, a double-byte character only its own two bytes. 0 on a
// match, else -1.
int MatchWildcard(const char* name, const char* pattern);
