// Helpers for the drawing tests: a known kit state before each test.
#pragma once

#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace drawtest {
inline void ResetDrawing() {
    SetDrawTargetScreen(-2);
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
    SetDrawBilinear(0);
    ClearDrawTarget();
}

inline uint32_t BackPixel(int x, int y) { return kit::BackBuffer().At(x, y); }

// Each colour channel within `tolerance`.
inline ::testing::AssertionResult NearColour(uint32_t actual, uint32_t expected, int tolerance = 1) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " vs expected 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDrawing(); }
    void TearDown() override { ResetDrawing(); }
};
}  // namespace drawtest
