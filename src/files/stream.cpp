/*
 * Gives loaders one set of calls for two kinds of source, an open data file or bytes in memory.
 * Each table entry turns the integer handle back into a file handle or a MemoryStream address and
 * forwards the call. Nothing in a handle tells its kind, so it must be used with the table it
 * belongs to. A memory stream keeps its own position and end flag but borrows its bytes, which
 * must outlive it.
 */
#include "files/stream.h"

#include "files/data_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {
// File handles are ints; a stream handle outside that range names no file.
DataFileHandle FileOfStream(StreamHandle h) {
    // A plain cast could cut a wide value down to a real handle: 0x150000000 would become
    // 0x50000000, the handle of the first plain file.
    return h >= std::numeric_limits<int>::min() && h <= std::numeric_limits<int>::max() ? static_cast<int>(h) : 0;
}

MemoryStream* MemoryOf(StreamHandle h) { return reinterpret_cast<MemoryStream*>(h); }

// The entries are positional and must keep the field order of StreamFunctions.
const StreamFunctions FileStreams = {
    [](StreamHandle h) { return CallFileTell(FileOfStream(h)); },
    [](StreamHandle h, int64_t offset, int origin) { return SeekDataFile(FileOfStream(h), offset, origin); },
    [](void* buffer, size_t size, size_t count, StreamHandle h) {
        return CallFileRead(buffer, size, count, FileOfStream(h));
    },
    [](StreamHandle h) { return CallFileEof(FileOfStream(h)); },
    [](StreamHandle h) { return CallFileIdle(FileOfStream(h)); },
    [](StreamHandle h) { return CloseDataFile(FileOfStream(h)); },
};

const StreamFunctions MemoryStreams = {
    [](StreamHandle h) { return MemoryStreamTell(MemoryOf(h)); },
    [](StreamHandle h, int64_t offset, int origin) { return MemoryStreamSeek(MemoryOf(h), offset, origin); },
    [](void* buffer, size_t size, size_t count, StreamHandle h) {
        return MemoryStreamRead(buffer, size, count, MemoryOf(h));
    },
    [](StreamHandle h) { return MemoryStreamEof(MemoryOf(h)); },
    [](StreamHandle h) { return MemoryStreamIdle(MemoryOf(h)); },
    [](StreamHandle h) { return MemoryStreamClose(MemoryOf(h)); },
};
}  // namespace

MemoryStream* MemoryStreamOpen(const void* data, uint64_t size) {
    // Null data gets size 0, so the first read ends at once and never touches the pointer.
    return new (std::nothrow) MemoryStream{static_cast<const uint8_t*>(data), data ? size : 0, 0, 0};
}

int MemoryStreamClose(MemoryStream* stream) {
    delete stream;
    return 0;
}

int64_t MemoryStreamTell(const MemoryStream* stream) {
    return stream ? static_cast<int64_t>(stream->Position) : -1;
}

int MemoryStreamSeek(MemoryStream* stream, int64_t offset, int origin) {
    if (!stream) return -1;
    const int64_t size = static_cast<int64_t>(stream->Size);
    int64_t base = 0;
    if (origin == kSeekCur) base = static_cast<int64_t>(stream->Position);
    else if (origin == kSeekEnd) base = size;
    // Saturating add, then clamp to the stream.
    int64_t target = 0;
    // At position 40 of 100, an offset of -60 gives -20 and lands on 0, while +90 gives 130 and
    // lands on 100.
    if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
    stream->Position = static_cast<uint64_t>(std::clamp<int64_t>(target, 0, size));
    stream->EndFlag = 0;
    return 0;
}

int64_t MemoryStreamRead(void* buffer, size_t elementSize, size_t count, MemoryStream* stream) {
    if (!stream) return -1;
    // Tested before the arguments, so at the end even a read with a null buffer sets the flag;
    // earlier in the stream such a read returns 0 and leaves the flag alone.
    if (stream->Position >= stream->Size) {
        stream->EndFlag = 1;
        return 0;
    }
    if (elementSize == 0 || !buffer) return 0;
    const uint64_t left = stream->Size - stream->Position;
    // Dividing first keeps the product below within `left`, so it cannot overflow. With 10 bytes
    // left, 5 elements of 4 bytes become 2, and 8 bytes are copied.
    count = static_cast<size_t>(std::min<uint64_t>(count, left / elementSize));
    if (count == 0) {
        stream->EndFlag = 1;
        return 0;
    }
    const uint64_t bytes = static_cast<uint64_t>(elementSize) * count;
    std::memcpy(buffer, stream->Data + stream->Position, static_cast<size_t>(bytes));
    stream->Position += bytes;
    // Reading exactly up to the end does not count as the end; the next read sets the flag.
    stream->EndFlag = 0;
    return static_cast<int64_t>(count);
}

// The end is 1 here but -1 from PlainFileEof, so compare with 0 only. A null stream counts as
// ended.
int MemoryStreamEof(const MemoryStream* stream) { return !stream || stream->EndFlag ? 1 : 0; }
int MemoryStreamIdle(const MemoryStream* stream) { return stream ? 1 : -1; }

const StreamFunctions* GetFileStreamFunctions() { return &FileStreams; }
const StreamFunctions* GetMemoryStreamFunctions() { return &MemoryStreams; }
