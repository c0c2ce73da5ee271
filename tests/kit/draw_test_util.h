// Helpers for the drawing tests: a known kit state before each test.
#pragma once

#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/graph_store.h"
#include "kit/mask.h"
#include "kit/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace drawtest {
inline void ResetDrawing() {
    SetDrawTargetScreen(-2);
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
    SetDrawBilinear(0);
    EndMaskScreen();
    ClearDrawTarget();
}

// A graphic holding these pixels (row-major, w × h).
inline int MakeGraph(int w, int h, const std::vector<uint32_t>& pixels, bool hasAlpha) {
    auto surface = std::make_shared<KitSurface>(w, h);
    surface->pixels = pixels;
    return kit::detail::AddWholeGraph(surface, hasAlpha, false);
}

// A w × h opaque picture whose every texel differs: red = x, green = y.
inline std::vector<uint32_t> Gradient(int w, int h) {
    std::vector<uint32_t> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.push_back(0xFF000080u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8);
    return p;
}

// A w × h picture of random texels with runs of holes: transparent runs
// when it has alpha, black runs (keyed out when drawn transparent) when not.
inline std::vector<uint32_t> HoledTexels(int w, int h, bool alpha, std::mt19937& random) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool hole = (x + 2 * y) % 11 < 4;
            uint32_t v = static_cast<uint32_t>(random()) & 0xFFFFFFu;
            if (alpha) v |= (hole ? 0u : x % 3 == 0 ? 255u : static_cast<uint32_t>(random()) & 0xFFu) << 24;
            else v = hole ? 0xFF000000u : v | 0xFF000000u;
            p[static_cast<size_t>(y) * w + x] = v;
        }
    return p;
}

inline uint32_t BackPixel(int x, int y) { return kit::BackBuffer().At(x, y); }

// Each colour channel within `tolerance`.
inline ::testing::AssertionResult NearColour(uint32_t actual, uint32_t expected, int tolerance = 1) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X vs expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDrawing(); }
    void TearDown() override { ResetDrawing(); }
};
}  // namespace drawtest
