// Presenting the back buffer: through SDL's renderer (a streaming texture
// scaled by the GPU) or by blitting into the window's surface.
#include "kit/present_choice.h"
#include "kit/platform_state.h"
#include "kit/surface.h"
#include "kit/testing.h"

#include <algorithm>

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

void PresentThroughSurface(Platform& p, KitSurface& back) {
    SDL_Surface* out = SDL_GetWindowSurface(p.window);
    if (!out) return;
    // An X8R8G8B8 window takes the frame's words as they are (its top byte is
    // not shown), so the blit is a plain copy instead of a conversion.
    const Uint32 format =
        out->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(back.pixels.data(), back.width, back.height, 32, back.width * 4, format);
    if (!frame) return;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_Rect dest = FitFrame(out->w, out->h);
    FillBorders(out, dest);
    if (dest.w == back.width && dest.h == back.height) {
        SDL_BlitSurface(frame, nullptr, out, &dest);
    } else {
        SDL_BlitScaled(frame, nullptr, out, &dest);
    }
    SDL_FreeSurface(frame);
    SDL_UpdateWindowSurface(p.window);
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

void DestroyPresenter() {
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
