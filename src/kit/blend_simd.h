// Four-pixels-at-a-time row blenders (SSE2) for the modes the game spends its
// time in: none/alpha, additive and subtractive, onto opaque targets. Their
// results equal the scalar formulas of blend.cpp pixel for pixel.
#pragma once

#include "kit/blend.h"

namespace kit {
// Coverage 0 … 256 of a texel alpha at a strength (both as blend.cpp uses them).
inline int TexelCoverage(int texelAlpha, int strength256) {
    const int a = (texelAlpha * strength256) >> 8;
    return a + (a >> 7);
}

// Null when no vector routine serves the combination.
RowBlendFn PickSimdRow(int mode, bool texelAlpha, bool tint);
}  // namespace kit
