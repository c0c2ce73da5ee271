// The file interface of the game's own data readers: open, close, seek,
// end test and one byte at a time, all through the file table.
#pragma once

#include "files/file_table.h"

#include <cstdint>
#include <vector>

// Opens a game path ("data/item.ddb", "data\wmap\00.wmn"); 0 when it
// cannot be opened. The game passes async 0.
DataFileHandle OpenDataFile(const char* path, int async);
int CloseDataFile(DataFileHandle file);
int SeekDataFile(DataFileHandle file, int64_t offset, int origin);
// 1 when the read position is at the file's size (or the handle is bad),
// else 0. Leaves the position where it was and the end condition cleared.
int IsDataFileEnd(DataFileHandle file);
// The next byte 0 … 255, or -1 at the end (and every later call until a
// seek) or when the read fails.
int ReadDataFileByte(DataFileHandle file);

// Reads a whole file through the table (the kit's loaders use this).
bool ReadWholeDataFile(const char* path, std::vector<uint8_t>& out);

// Start of the kit: clears the archive state and settings, installs the default set
// and makes the kit's image and sound loaders read through the table.
void InstallFileLayer();
