// Stream functions through which the kit's loaders read a source: a file of
// the file table, or bytes held in memory.
#pragma once

#include "files/file_table.h"

#include <cstddef>
#include <cstdint>

// A file handle of the table, or the address of a MemoryStream.
using StreamHandle = intptr_t;

struct StreamFunctions {
    int64_t (*Tell)(StreamHandle source);
    int (*Seek)(StreamHandle source, int64_t offset, int origin);
    int64_t (*Read)(void* buffer, size_t elementSize, size_t count, StreamHandle source);
    int (*Eof)(StreamHandle source);
    int (*Idle)(StreamHandle source);
    int (*Close)(StreamHandle source);
};

// A read-only view of bytes in memory; the bytes stay the caller's.
struct MemoryStream {
    const uint8_t* Data;
    uint64_t Size;
    uint64_t Position;
    uint32_t EndFlag;  // 1 after a read found nothing left
};

// Null when memory runs out.
MemoryStream* MemoryStreamOpen(const void* data, uint64_t size);
int MemoryStreamClose(MemoryStream* stream);
int64_t MemoryStreamTell(const MemoryStream* stream);
// Clamps the new position to 0 … size and clears the end flag. 0.
int MemoryStreamSeek(MemoryStream* stream, int64_t offset, int origin);
// Whole elements only: with less than one element left nothing is copied,
// the end flag is set and the result is 0.
int64_t MemoryStreamRead(void* buffer, size_t elementSize, size_t count, MemoryStream* stream);
int MemoryStreamEof(const MemoryStream* stream);
int MemoryStreamIdle(const MemoryStream* stream);

const StreamFunctions* GetFileStreamFunctions();
const StreamFunctions* GetMemoryStreamFunctions();
