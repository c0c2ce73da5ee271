// The LZ scheme of compressed archive entries.
//   head: u32 unpacked size, u32 packed size (head included), u8 escape E;
//   tokens: a byte other than E is itself; E E is E; E c (c != E) copies:
//   c' = c > E ? c - 1 : c, length (c' >> 3) + 4, or with c' & 4 one more
//   byte x and length ((c' >> 3) | x << 5) + 4; then a 1-, 2- or 3-byte
//   distance (c' & 3 = 0, 1, 2) minus one, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes a stream of `packedSize` bytes into `out` of `capacity` bytes.
// With a null `out` only reads the unpacked size from the head. Returns the
// unpacked size, or -1 when the stream is damaged: shorter than its head
// says, a token cut off, a code with c' & 3 = 3, a distance reaching before
// the start, output beyond the unpacked size or the capacity, or tokens
// that end before the unpacked size is filled.
int64_t DecodeArchiveLz(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t capacity);

// Encodes `size` bytes into a whole stream (head included); the escape byte
// is the input's least frequent byte. False for input of 4 GB or more.
bool EncodeArchiveLz(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
