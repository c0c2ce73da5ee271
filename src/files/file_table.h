// The table of file functions through which every data file of the game,
// and every file the kit's loaders read, is opened and read. The default set
// decides per path where the bytes come from (default_file_set.cpp); the
// plain set reads the host's files (plain_file.h).
#pragma once

#include <cstddef>
#include <cstdint>

// An open file of the table's current set; 0 is no file.
using DataFileHandle = int;

struct FileDate {
    uint32_t Year, Month, Day, Hour, Minute, Second;  // local time
};

struct FileFindData {
    char Name[260];      // zero-terminated, Shift-JIS
    uint32_t Directory;  // 1 for a folder
    uint64_t Size;
    FileDate Created, Written;
};

// Seek origins.
constexpr int kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2;

// Twelve slots in this order. Every slot that takes a handle returns -1 for
// a handle that names no open file.
struct FileFunctionSet {
    DataFileHandle (*Open)(const char* path, int cacheFlag, int unused, int asyncFlag);  // 0 on failure
    int (*Close)(DataFileHandle file);
    int64_t (*Tell)(DataFileHandle file);
    int (*Seek)(DataFileHandle file, int64_t offset, int origin);  // 0, or -1
    // Elements read (the plain set) or bytes read (inside an archive).
    int64_t (*Read)(void* buffer, size_t elementSize, size_t count, DataFileHandle file);
    int (*Eof)(DataFileHandle file);   // non-zero once a read found nothing left
    int (*Idle)(DataFileHandle file);  // 1 when no read is in progress
    int (*SetCurrentDir)(const char* path);
    int (*GetCurrentDir)(char* buffer, size_t size);
    int (*FindFirst)(const char* pattern, FileFindData* out);  // find handle, or -1
    int (*FindNext)(int find, FileFindData* out);              // 0, or -1
    int (*FindClose)(int find);
};

// The set in force; it holds the default set from the start.
extern FileFunctionSet FileFunctionTable;

// The set installed by SetFileFunctionTable(nullptr): every path is looked
// up in the archive layer first, which hands the rest to the plain set.
const FileFunctionSet& DefaultFileFunctions();

// Copies `set` into the table, or installs the default set for null. 0.
int SetFileFunctionTable(const FileFunctionSet* set);

// Forwarders to slots 0, 2, 4, 5 and 6 for the kit's loaders.
DataFileHandle CallFileOpen(const char* path, int cacheFlag, int unused, int asyncFlag);
int64_t CallFileTell(DataFileHandle file);
int64_t CallFileRead(void* buffer, size_t elementSize, size_t count, DataFileHandle file);
int CallFileEof(DataFileHandle file);
int CallFileIdle(DataFileHandle file);
