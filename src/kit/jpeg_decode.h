// Baseline and progressive JPEG decoding straight into a 32-bit surface
// through libjpeg: one pass, no intermediate picture, every pixel written
// once (the surface is not cleared before the decoder fills it).
#pragma once

#include "kit/surface.h"

#include <cstdint>
#include <vector>

namespace kit {
// Decodes a grey or colour (YCbCr, RGB) JPEG of exactly width × height into
// out as opaque 0xFFRRGGBB pixels, the same pixels SDL_image's reader gives.
// False, with out left empty, for any other kind (CMYK, YCCK),
// another size or a file libjpeg refuses: the caller then decodes it the
// general way.
bool DecodeJpegDirect(const std::vector<uint8_t>& bytes, int width, int height, KitSurface& out);
}  // namespace kit
