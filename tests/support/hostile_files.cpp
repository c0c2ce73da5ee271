/*
 * Builds test files as bytes in memory: Ogg streams with a page field rewritten, and PNG, JPEG and
 * BMP headers declaring chosen sizes. For Ogg, OggPages walks the page headers, the caller
 * overwrites a field in place, and FixOggCrc runs last because the checksum covers that field. The
 * picture headers are joined from literals and the Big and Little helpers, which set the byte
 * order.
 */
#include "support/hostile_files.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace hostile {
namespace {
// Feeds each byte in high bit first, from zero and with no final inversion: the single byte 0x01
// reaches the top bit after seven shifts and gives 0x04C11DB7.
uint32_t OggCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

std::string Big32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Big16(int v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string Little32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
}  // namespace

namespace {
// The start and length of each whole page.
std::vector<std::pair<size_t, size_t>> OggPages(const std::vector<uint8_t>& ogg) {
    std::vector<std::pair<size_t, size_t>> pages;
    for (size_t at = 0; at + 27 <= ogg.size() && std::memcmp(&ogg[at], "OggS", 4) == 0;) {
        // Fixed header, segment table, then the sum of the table: segments of 255 and 10 make 27 +
        // 2 + 265 = 294.
        size_t length = 27 + ogg[at + 26];
        for (int i = 0; i < ogg[at + 26] && at + 27 + i < ogg.size(); ++i) length += ogg[at + 27 + i];
        // A page that runs past the end is kept, trimmed to the bytes present; the untrimmed step
        // below then ends the loop.
        pages.emplace_back(at, std::min(length, ogg.size() - at));
        at += length;
    }
    return pages;
}

void FixOggCrc(std::vector<uint8_t>& ogg, size_t at, size_t length) {
    // The checksum is taken with its own field as zero, so the old value has to go first.
    std::memset(&ogg[at + 22], 0, 4);
    const uint32_t crc = OggCrc(&ogg[at], length);
    for (int i = 0; i < 4; ++i) ogg[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}
}  // namespace

std::vector<uint8_t> ForgeLastOggGranule(std::vector<uint8_t> ogg, uint64_t granule) {
    const auto pages = OggPages(ogg);
    if (pages.empty()) return ogg;
    const size_t last = pages.back().first;
    for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = static_cast<uint8_t>(granule >> (8 * i));
    FixOggCrc(ogg, last, ogg.size() - last);
    return ogg;
}

std::vector<uint8_t> SetOggSerial(std::vector<uint8_t> ogg, uint32_t serial) {
    for (const auto& [at, length] : OggPages(ogg)) {
        for (int i = 0; i < 4; ++i) ogg[at + 14 + i] = static_cast<uint8_t>(serial >> (8 * i));
        FixOggCrc(ogg, at, length);
    }
    return ogg;
}

std::vector<std::vector<uint8_t>> OggPageList(const std::vector<uint8_t>& ogg) {
    std::vector<std::vector<uint8_t>> list;
    for (const auto& [at, length] : OggPages(ogg)) list.emplace_back(ogg.begin() + at, ogg.begin() + at + length);
    return list;
}

std::string PngHeader(uint32_t w, uint32_t h) {
    // Explicit lengths keep the zero bytes in the literals. IHDR's 13 bytes are 4 + 4 + 5.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Big32(13) + "IHDR" + Big32(w) + Big32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + Big32(0);
}

std::string JpegHeader(int w, int h) {
    // Segment lengths count their own two bytes: 2 + 14 = 16 here, 2 + 1 + 2 + 2 + 10 = 17 for the
    // frame header, where height precedes width.
    return std::string("\xFF\xD8\xFF\xE0", 4) + Big16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) +
           std::string("\xFF\xC0", 2) + Big16(17) + "\x08" + Big16(h) + Big16(w) +
           std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
}

std::string BmpHeader(uint32_t w, uint32_t h) {
    // The size is 32-bit arithmetic and wraps: 65536 x 65536 declares just 54 bytes.
    return "BM" + Little32(54 + w * h * 3) + Little32(0) + Little32(54) + Little32(40) + Little32(w) + Little32(h) +
           std::string("\x01\x00\x18\x00", 4) + Little32(0) + Little32(0) + Little32(2835) + Little32(2835) +
           Little32(0) + Little32(0);
}
}  // namespace hostile
