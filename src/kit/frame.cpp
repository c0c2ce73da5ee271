/*
 * Owns the back buffer, created at first use, and offers it for presenting and saving while
 * counting the presents for tests.
 */
#include "kit/frame.h"

#include "kit/image_load.h"
#include "kit/platform_state.h"
#include "kit/surface.h"
#include "kit/testing.h"

#include <algorithm>

namespace {
int g_presentCount = 0;
}  // namespace

namespace kit {
KitSurface& BackBuffer() {
    static KitSurface back(kScreenWidth, kScreenHeight);
    return back;
}
}  // namespace kit

uint32_t PackColor(int r, int g, int b) {
    // Clamping keeps a part out of its neighbour's bits: (300, -5, 16) packs to 0xFF0010.
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

int PresentBackBuffer() {
    ++g_presentCount;
    kit::detail::PresentFrame();
    return 0;
}

int SaveFramePng(const char* path) { return kit::SaveSurfacePng(kit::BackBuffer(), path, false); }

namespace kit::testing {
int PresentCount() { return g_presentCount; }
}  // namespace kit::testing
