// Writing one soft image over another, pixel by pixel.
#include "core/draw_primitives.h"
#include "kit/soft_image.h"

#include <algorithm>

// Walks the rectangle at the same coordinates in both images and decides by the source's alpha:
// 250 and above is written fully opaque, anything lower is mixed in only when `blend` is set. The
// first pixel that cannot be read or written ends the work with -1, and the pixels written before
// it stay changed.
int CompositeSoftImage(int x, int y, int w, int h, int src, int dst, bool blend, bool keepMaxAlpha) {
    for (int px = x; px < x + w; ++px) {
        for (int py = y; py < y + h; ++py) {
            int r, g, b, a;
            if (GetSoftImagePixel(src, px, py, &r, &g, &b, &a) == -1) return -1;
            if (a >= 250) {
                if (SetSoftImagePixel(dst, px, py, r, g, b, 255) == -1) return -1;
                continue;
            }
            if (!blend) continue;
            int r2, g2, b2, a2;
            if (GetSoftImagePixel(dst, px, py, &r2, &g2, &b2, &a2) == -1) return -1;
            // An almost clear target pixel is replaced outright, so its hidden colour does not
            // tint the result.
            if (a2 < 5) {
                if (SetSoftImagePixel(dst, px, py, r, g, b, a) == -1) return -1;
                continue;
            }
            // k is the target's share of the colour. With both alphas 128 it is 127 * 128 / 255 =
            // 63, and the alpha becomes 191, or 128 with keepMaxAlpha.
            const int k = (255 - a) * a2 / 255;
            auto mix = [k](int s, int d) { return std::clamp(((255 - k) * s + k * d) / 255, 0, 255); };
            const int alpha = keepMaxAlpha ? std::max(a, a2)
                                           : std::clamp((65025 - (255 - a2) * (255 - a)) / 255, 0, 255);
            if (SetSoftImagePixel(dst, px, py, mix(r, r2), mix(g, g2), mix(b, b2), alpha) == -1) return -1;
        }
    }
    return 0;
}
