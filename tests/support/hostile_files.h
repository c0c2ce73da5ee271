// Files made to hurt the readers: forged lengths and sizes, headers of
// other formats, files cut after their header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostile {
// An Ogg file with its last page's granule position (the length the file
// declares) rewritten and the page's checksum fixed.
std::vector<uint8_t> ForgeLastOggGranule(std::vector<uint8_t> ogg, uint64_t granule);
// The same Ogg file with every page moved to another stream serial number
// (CRCs fixed): appended to a file of another serial it makes a chained file.
std::vector<uint8_t> SetOggSerial(std::vector<uint8_t> ogg, uint32_t serial);
// The whole pages of an Ogg file, each as its bytes.
std::vector<std::vector<uint8_t>> OggPageList(const std::vector<uint8_t>& ogg);
// A PNG signature and IHDR chunk (no picture data) declaring w x h.
std::string PngHeader(uint32_t w, uint32_t h);
// A JPEG start, an APP0 segment and a frame header declaring w x h, cut there.
std::string JpegHeader(int w, int h);
// The 54-byte header of a 24-bit BMP declaring w x h.
std::string BmpHeader(uint32_t w, uint32_t h);
}  // namespace hostile
