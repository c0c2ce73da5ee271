/*
 * Clips a text picture to the back buffer and mixes each visible pixel by its own alpha.
 */
#include "kit/text_target.h"

#include <algorithm>

namespace kit::detail {
// Plain alpha blending into the back buffer.
void DrawTextImage(const KitSurface& image, int x, int y) {
    KitSurface& dst = BackBuffer();
    // At x = −3 a picture ten wide fills columns 0 to 6 from its own columns 3 to 9.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst.width, x + image.width), y1 = std::min(dst.height, y + image.height);
    for (int py = y0; py < y1; ++py) {
        const uint32_t* src = image.Row(py - y) - x;
        uint32_t* out = dst.Row(py);
        for (int px = x0; px < x1; ++px) {
            const uint32_t s = src[px];
            const uint32_t a = s >> 24;
            if (a == 0) continue;
            const uint32_t d = out[px];
            uint32_t rgb = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                // The weights sum to 255, so no channel overflows: 200 over 100 at alpha 128 gives
                // 150, rounded down.
                const uint32_t v = (((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a)) / 255;
                rgb |= v << shift;
            }
            out[px] = (d & 0xFF000000u) | rgb;
        }
    }
}
}  // namespace kit::detail
