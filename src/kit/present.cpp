// Presenting the back buffer: through SDL's renderer (a streaming texture
// scaled by the GPU) or by blitting into the window's surface.
#include "kit/present_choice.h"
#include "kit/platform_state.h"
#include "kit/surface.h"
#include "kit/testing.h"

#include <algorithm>
#include <cstring>

namespace kit::detail {
namespace {
// The largest picture of the frame's aspect that fits the output: a whole
// multiple of 640 × 480 where one fits, else the largest aspect-kept size.
SDL_Rect FitFrame(int outW, int outH) {
    const int w = kScreenWidth, h = kScreenHeight;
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

void PresentThroughRenderer(Platform& p, const KitSurface& back) {
    SDL_UpdateTexture(p.texture, nullptr, back.pixels.data(), back.width * 4);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(p.renderer, &outW, &outH);
    const SDL_Rect dest = FitFrame(outW, outH);
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    SDL_RenderCopy(p.renderer, p.texture, nullptr, &dest);
    SDL_RenderPresent(p.renderer);
}

// Black bands around the frame where the window is not of its aspect.
void FillBorders(SDL_Surface* out, const SDL_Rect& frame) {
    const Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
    const SDL_Rect bands[] = {
        {0, 0, out->w, frame.y},
        {0, frame.y + frame.h, out->w, out->h - frame.y - frame.h},
        {0, frame.y, frame.x, frame.h},
        {frame.x + frame.w, frame.y, out->w - frame.x - frame.w, frame.h},
    };
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) SDL_FillRect(out, &band, black);
    }
}

// What the window's surface holds: the frame shown last, unscaled at
// `at`, with its borders. While it is known, a present copies and sends
// only the rows that changed; a frame like the last one sends nothing.
struct ShownFrameState {
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    SDL_Rect at{};
    bool known = false;
};
ShownFrameState g_shown;

// Formats whose pixels are the frame's own words (an X8R8G8B8 window does
// not show the top byte): the frame goes in by plain copies.
bool TakesFrameWords(const SDL_Surface* out) {
    const Uint32 f = out->format->format;
    return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

bool StillShown(const SDL_Surface* out, const SDL_Rect& at) {
    return g_shown.known && g_shown.surface == out && g_shown.width == out->w && g_shown.height == out->h &&
           SDL_RectEquals(&g_shown.at, &at);
}

constexpr int kMaxBands = 16;
constexpr int kBandGap = 8;  // unchanged rows between two changed ones that still join their bands

// Copies the frame's rows that differ from the surface's; returns the
// bands of changed rows (window coordinates), at most kMaxBands.
int CopyChangedRows(const KitSurface& back, SDL_Surface* out, const SDL_Rect& at, SDL_Rect* bands) {
    const size_t rowBytes = static_cast<size_t>(back.width) * sizeof(uint32_t);
    auto* base = static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(at.y) * out->pitch +
                 static_cast<size_t>(at.x) * sizeof(uint32_t);
    int n = 0;
    for (int y = 0; y < back.height; ++y) {
        uint8_t* shown = base + static_cast<size_t>(y) * out->pitch;
        if (std::memcmp(shown, back.Row(y), rowBytes) == 0) continue;
        std::memcpy(shown, back.Row(y), rowBytes);
        const int wy = at.y + y;
        if (n > 0 && (wy - (bands[n - 1].y + bands[n - 1].h) <= kBandGap || n == kMaxBands)) {
            bands[n - 1].h = wy + 1 - bands[n - 1].y;
        } else {
            bands[n++] = SDL_Rect{at.x, wy, back.width, 1};
        }
    }
    return n;
}

void PresentThroughSurface(Platform& p, KitSurface& back) {
    SDL_Surface* out = SDL_GetWindowSurface(p.window);
    if (!out) return;
    const SDL_Rect dest = FitFrame(out->w, out->h);
    const bool unscaled = dest.w == back.width && dest.h == back.height;
    if (unscaled && TakesFrameWords(out) && StillShown(out, dest)) {
        SDL_Rect bands[kMaxBands];
        const int n = CopyChangedRows(back, out, dest, bands);
        if (n > 0) SDL_UpdateWindowSurfaceRects(p.window, bands, n);
        return;
    }
    g_shown = {};
    // An X8R8G8B8 window takes the frame's words as they are, so the blit is
    // a plain copy instead of a conversion.
    const Uint32 format =
        out->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(back.pixels.data(), back.width, back.height, 32, back.width * 4, format);
    if (!frame) return;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_Rect at = dest;
    FillBorders(out, dest);
    const int blitted = unscaled ? SDL_BlitSurface(frame, nullptr, out, &at)
                                 : SDL_BlitScaled(frame, nullptr, out, &at);
    SDL_FreeSurface(frame);
    SDL_UpdateWindowSurface(p.window);
    if (blitted == 0 && unscaled && TakesFrameWords(out)) g_shown = {out, out->w, out->h, dest, true};
}
}  // namespace

bool CreatePresenter() {
    auto& p = GetPlatform();
    if (!p.window) return false;
    // While the GPU probe runs, the choice waits for the first frame: the
    // probe overlaps the loading.
    if (GpuProbeRunning()) return true;
    if (ChoosePresentWay() == PresentWay::WindowSurface) {
        // SDL would otherwise try OpenGL to decide how to back the surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_GetWindowSurface(p.window) != nullptr;
    }
    if (!p.renderer) p.renderer = SDL_CreateRenderer(p.window, -1, 0);
    if (!p.renderer) p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_SOFTWARE);
    if (!p.renderer) return false;
    p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  kScreenWidth, kScreenHeight);
    return p.texture != nullptr;
}

void ForgetShownFrame() { g_shown = {}; }

void DestroyPresenter() {
    ForgetShownFrame();
    auto& p = GetPlatform();
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.renderer) SDL_DestroyRenderer(p.renderer);
    p.texture = nullptr;
    p.renderer = nullptr;
}

void PresentFrame() {
    auto& p = GetPlatform();
    if (p.window && GpuProbeRunning()) {
        ChoosePresentWay();
        CreatePresenter();
    }
    if (p.renderer && p.texture) {
        PresentThroughRenderer(p, BackBuffer());
    } else if (p.window && ChoosePresentWay() == PresentWay::WindowSurface) {
        PresentThroughSurface(p, BackBuffer());
    }
}
}  // namespace kit::detail

namespace kit::testing {
KitSurface ShownFrame() {
    KitSurface shown;
    auto& p = detail::GetPlatform();
    SDL_Surface* out = p.window && !p.renderer ? SDL_GetWindowSurface(p.window) : nullptr;
    if (!out) return shown;
    shown = KitSurface(out->w, out->h);
    SDL_ConvertPixels(out->w, out->h, out->format->format, out->pixels, out->pitch, SDL_PIXELFORMAT_ARGB8888,
                      shown.pixels.data(), out->w * 4);
    return shown;
}
}  // namespace kit::testing
