#include "kit/frame.h"

#include "kit/image_load.h"
#include "kit/platform_state.h"
#include "kit/surface.h"
#include "kit/testing.h"


#include <algorithm>

namespace {
int g_presentCount = 0;

// The largest picture of the frame's aspect that fits the output: a whole
// multiple of 640 × 480 where one fits, else the largest aspect-kept size.
SDL_Rect FitFrame(int outW, int outH) {
    const int w = kit::kScreenWidth, h = kit::kScreenHeight;
    SDL_Rect r{0, 0, w, h};
    const int factor = std::min(outW / w, outH / h);
    if (factor >= 1) {
        r.w = w * factor;
        r.h = h * factor;
    } else if (outW * h < outH * w) {
        r.w = outW;
        r.h = outW * h / w;
    } else {
        r.h = outH;
        r.w = outH * w / h;
    }
    r.x = (outW - r.w) / 2;
    r.y = (outH - r.h) / 2;
    return r;
}
}  // namespace

namespace kit {
KitSurface& BackBuffer() {
    static KitSurface back(kScreenWidth, kScreenHeight);
    return back;
}

namespace detail {
bool CreatePresenter() {
    auto& p = GetPlatform();
    if (!p.window) return false;
    if (!p.renderer) p.renderer = SDL_CreateRenderer(p.window, -1, 0);
    if (!p.renderer) p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_SOFTWARE);
    if (!p.renderer) return false;
    p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  kScreenWidth, kScreenHeight);
    return p.texture != nullptr;
}

void DestroyPresenter() {
    auto& p = GetPlatform();
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.renderer) SDL_DestroyRenderer(p.renderer);
    p.texture = nullptr;
    p.renderer = nullptr;
}
}  // namespace detail
}  // namespace kit

uint32_t PackColor(int r, int g, int b) {
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

int PresentBackBuffer() {
    ++g_presentCount;
    auto& p = kit::detail::GetPlatform();
    if (!p.renderer || !p.texture) return 0;
    const auto& back = kit::BackBuffer();
    SDL_UpdateTexture(p.texture, nullptr, back.pixels.data(), back.width * 4);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(p.renderer, &outW, &outH);
    const SDL_Rect dest = FitFrame(outW, outH);
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    SDL_RenderCopy(p.renderer, p.texture, nullptr, &dest);
    SDL_RenderPresent(p.renderer);
    return 0;
}

int SaveFramePng(const char* path) { return kit::SaveSurfacePng(kit::BackBuffer(), path, false); }

namespace kit::testing {
int PresentCount() { return g_presentCount; }
}  // namespace kit::testing
