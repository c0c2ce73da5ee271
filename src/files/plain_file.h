// Plain read-only files of the host, the plain set of the file table.
// Every open is direct: the cache and async flags are kept but reads finish
// before they return (no reader thread), so the idle test is always 1.
#pragma once

#include "files/file_table.h"

#include <cstdint>

// Open files at once; the next open fails.
constexpr int kMaxPlainFiles = 512;

DataFileHandle PlainFileOpen(const char* path, int cacheFlag, int unused, int asyncFlag);
int PlainFileClose(DataFileHandle file);
int64_t PlainFileTell(DataFileHandle file);
// Origin 0 start, 1 current, 2 end; the position may lie past the end.
int PlainFileSeek(DataFileHandle file, int64_t offset, int origin);
// Whole elements read; a short read counts only what arrived.
int64_t PlainFileRead(void* buffer, size_t elementSize, size_t count, DataFileHandle file);
int PlainFileEof(DataFileHandle file);   // -1 once a read found nothing left, else 0
int PlainFileIdle(DataFileHandle file);  // 1
int PlainSetCurrentDir(const char* path);
int PlainGetCurrentDir(char* buffer, size_t size);
int PlainFindFirst(const char* pattern, FileFindData* out);
int PlainFindNext(int find, FileFindData* out);
int PlainFindClose(int find);

// A Windows file time (100-nanosecond steps since 1601) as a local date;
// milliseconds and the weekday are dropped.
FileDate FileTimeToLocalDate(uint64_t fileTime);

// The size of an open plain file, or -1.
int64_t PlainFileSize(DataFileHandle file);

const FileFunctionSet& PlainFileFunctions();
