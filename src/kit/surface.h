// A 32-bit picture held in memory: one 0xAARRGGBB word per pixel, rows of
// `width` pixels one after the other. The back buffer, drawable screens and
// loaded images are all surfaces; the drawing code works on them only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct KitSurface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    KitSurface() = default;
    KitSurface(int w, int h, uint32_t fill = 0xFF000000u)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

namespace kit {
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The frame the game draws into and the window shows.
KitSurface& BackBuffer();
}  // namespace kit
