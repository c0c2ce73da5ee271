// The per-channel blend formulas shared by the scalar and the vector row
// blenders. All intermediate values fit 16 bits, so the vector code can work
// on 16-bit lanes and give the very same pixels.
#pragma once

#include "kit/blend.h"

#include <algorithm>

namespace kit {
// Coverage 0 … 256 of a texel alpha at a strength 0 … 256.
inline int TexelCoverage(int texelAlpha, int strength256) {
    const int a = (texelAlpha * strength256) >> 8;
    return a + (a >> 7);
}

// (x + 128) / 255 rounded, exact for 0 … 65025.
inline int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// x / 256 rounded to nearest (x ≥ 0): repeated weak blends still reach their colour.
inline int Scale256(int x) { return (x + 128) >> 8; }

// pick.template operator()<Mode>() for a mode number (none is drawn as
// alpha), or null for numbers without a vector routine.
template <class Fn, class Pick>
Fn ForBlendMode(int mode, Pick pick) {
    switch (mode) {
        case kBlendNone:
        case kBlendAlpha: return pick.template operator()<kBlendAlpha>();
        case kBlendAdd: return pick.template operator()<kBlendAdd>();
        case kBlendSubtract: return pick.template operator()<kBlendSubtract>();
        case kBlendInvert: return pick.template operator()<kBlendInvert>();
        case kBlendMultiply: return pick.template operator()<kBlendMultiply>();
        default: return nullptr;
    }
}

// One colour channel: d destination, c source (tinted), a coverage 0 … 256.
template <int Mode>
inline int BlendChannel(int d, int c, int a) {
    if constexpr (Mode == kBlendAdd) {
        return std::min(255, d + Scale256(c * a));
    } else if constexpr (Mode == kBlendSubtract) {
        return std::max(0, d - Scale256(c * a));
    } else if constexpr (Mode == kBlendInvert) {
        const int inverted = Div255(c * (255 - d));
        return Scale256(inverted * a + d * (256 - a));
    } else if constexpr (Mode == kBlendMultiply) {
        const int factor = 256 - (((255 - c) * a + 255) >> 8);
        return Scale256(d * factor);
    } else {
        return Scale256(c * a + d * (256 - a));
    }
}
}  // namespace kit
