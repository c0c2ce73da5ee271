// Decoding picture files (PNG, JPEG) into surfaces. Files are read through
// kit::ReadGameFile, so archives serve pictures as well as plain folders.
#pragma once

#include "kit/surface.h"

#include <cstdint>
#include <vector>

namespace kit {
struct DecodedImage {
    KitSurface surface;
    bool hasAlpha = false;   // the file carries transparency (alpha or a colour key)
};

// Largest picture decoded: at most this many pixels a side and in all (64 MB
// of 32-bit pixels; the game's largest pictures, the scrolling viewer's, are
// a few times the screen).
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t{4096} * 4096;

enum class ImageCheck { kUnknown, kTooLarge, kPng, kJpeg };
// The kind and size a picture file declares in its header, read before any
// decoding: kUnknown for anything but PNG and JPEG, kTooLarge for a size
// over the limits or zero (width and height are then not set).
ImageCheck CheckImageHeader(const std::vector<uint8_t>& bytes, int& width, int& height);

// Decodes a PNG or JPEG (known by content, whatever the file's name) whose
// header passes CheckImageHeader. False for anything else, and *refusal,
// when given, then says why.
bool DecodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out, const char** refusal = nullptr);
// False when the file is missing or cannot be decoded; a refused file is
// named on stderr.
bool LoadImageFile(const char* gamePath, DecodedImage& out);

// Writes a surface as a PNG file (a plain path); withAlpha keeps the alpha
// channel, else the picture is saved opaque. 0 on success, -1 on failure.
int SaveSurfacePng(const KitSurface& surface, const char* path, bool withAlpha);
}  // namespace kit
