#include "kit/image_load.h"

#include "kit/file_source.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace kit {
namespace {
// Pictures larger than this on a side are refused rather than allocated.
constexpr int kMaxImageSide = 16384;

bool CopyArgb(SDL_Surface* argb, KitSurface& out) {
    if (SDL_LockSurface(argb) != 0) return false;
    out = KitSurface(argb->w, argb->h, 0);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch;
        std::memcpy(out.Row(y), row, static_cast<size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    return true;
}
}  // namespace

bool DecodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out) {
    if (bytes.empty()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return false;
    bool ok = loaded->w > 0 && loaded->h > 0 && loaded->w <= kMaxImageSide && loaded->h <= kMaxImageSide;
    if (ok) {
        out.hasAlpha = loaded->format->Amask != 0 || SDL_HasColorKey(loaded) == SDL_TRUE;
        // A colour key becomes alpha 0 in the converted copy.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        ok = argb && CopyArgb(argb, out.surface);
        if (argb) SDL_FreeSurface(argb);
        if (ok && !out.hasAlpha)
            for (uint32_t& p : out.surface.pixels) p |= 0xFF000000u;
    }
    SDL_FreeSurface(loaded);
    return ok;
}

bool LoadImageFile(const char* gamePath, DecodedImage& out) {
    std::vector<uint8_t> bytes;
    return ReadGameFile(gamePath, bytes) && DecodeImage(bytes, out);
}

int SaveSurfacePng(const KitSurface& surface, const char* path, bool withAlpha) {
    if (!path || surface.width <= 0 || surface.height <= 0) return -1;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(surface.pixels.data()), surface.width,
                                                        surface.height, 32, surface.width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return -1;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Surface* converted =
        SDL_ConvertSurfaceFormat(s, withAlpha ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!converted) return -1;
    const int rc = IMG_SavePNG(converted, path);
    SDL_FreeSurface(converted);
    return rc == 0 ? 0 : -1;
}
}  // namespace kit
