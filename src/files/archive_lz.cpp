/*
 * Expands one compressed archive entry in a single forward pass. Copies read from output already
 * written, so the output buffer itself is the only history and nothing is kept between calls.
 * Damaged input gives -1, possibly after part of the output has been filled.
 */
#include "files/archive_lz.h"

#include "files/archive_format.h"

#include <cstring>

using namespace archive_format;

int64_t DecodeArchiveLz(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity) {
    if (!packed || packedSize < kLzHeadSize) return -1;
    const uint32_t unpacked = Get32(packed);
    const uint32_t streamSize = Get32(packed + 4);
    if (!out) return unpacked;
    if (streamSize < kLzHeadSize || streamSize > packedSize || unpacked > capacity) return -1;
    const uint8_t escape = packed[8];
    const uint8_t* in = packed + kLzHeadSize;
    const uint8_t* const inEnd = packed + streamSize;
    uint8_t* dst = out;
    uint8_t* const dstEnd = out + unpacked;
    while (in < inEnd) {
        const uint8_t b = *in++;
        if (b != escape) {
            if (dst == dstEnd) return -1;
            *dst++ = b;
            continue;
        }
        if (in == inEnd) return -1;
        uint32_t code = *in++;
        if (code == escape) {
            if (dst == dstEnd) return -1;
            *dst++ = escape;
            continue;
        }
        // No code may equal the escape, so stored codes above it are one too high: with escape 5,
        // a stored 6 means 5 and a stored 4 stays 4.
        if (code > escape) --code;
        uint32_t length = code >> 3;
        if (code & 4) {
            if (in == inEnd) return -1;
            // Code 0x0C followed by byte 2 gives 1 | 64 = 65, so a length of 69.
            length |= static_cast<uint32_t>(*in++) << 5;
        }
        length += kLzMinLength;
        const uint32_t width = (code & 3) + 1;
        if (width > 3 || static_cast<size_t>(inEnd - in) < width) return -1;
        uint32_t distance = 0;
        for (uint32_t i = 0; i < width; ++i) distance |= static_cast<uint32_t>(in[i]) << (8 * i);
        in += width;
        ++distance;
        if (distance > static_cast<size_t>(dst - out) || length > static_cast<size_t>(dstEnd - dst)) return -1;
        const uint8_t* from = dst - distance;
        if (distance >= length) {
            std::memcpy(dst, from, length);
        } else if (distance == 1) {
            std::memset(dst, *from, length);
        } else {
            // Source and target overlap, so bytes go forward one at a time: distance 2 and length
            // 5 after "ab" write "ababa".
            for (uint32_t i = 0; i < length; ++i) dst[i] = from[i];
        }
        dst += length;
    }
    return dst == dstEnd ? static_cast<int64_t>(unpacked) : -1;
}
