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

// False when the bytes are not a picture SDL_image can read.
bool DecodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out);
// False when the file is missing or cannot be decoded.
bool LoadImageFile(const char* gamePath, DecodedImage& out);

// Writes a surface as a PNG file (a plain path); withAlpha keeps the alpha
// channel, else the picture is saved opaque. 0 on success, -1 on failure.
int SaveSurfacePng(const KitSurface& surface, const char* path, bool withAlpha);
}  // namespace kit
