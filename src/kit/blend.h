// Blending a row of source texels onto a row of a draw target under a blend
// mode, a strength and a tint. Every draw call ends here.
#pragma once

#include <cstdint>

namespace kit {
// The blend mode numbers of SetBlendMode.
enum BlendModeNumber {
    kBlendNone = 0,
    kBlendAlpha = 1,
    kBlendAdd = 2,
    kBlendSubtract = 3,
    kBlendInvert = 9,
    kBlendMultiply = 11,
};

// 0 … 255 mapped onto 0 … 256 so that a product can be shifted by 8.
constexpr int To256(int v) { return v + (v >> 7); }

struct BlendParams {
    int strength256 = 256;                 // the blend strength, 0 … 256
    int tint256[3] = {256, 256, 256};      // red, green, blue multipliers, 0 … 256
};

// dst[0 … n) := blend(dst, src) for one row.
using RowBlendFn = void (*)(uint32_t* dst, const uint32_t* src, int n, const BlendParams& params);

// Nearest texels along a row of a mapped picture: the points (u + su·i,
// v + sv·i), 16.16 fixed point, every one inside the picture and every
// texel's offset (row · pitch + column) within 32 bits.
struct TexelWalk {
    const uint32_t* pixels = nullptr;
    int pitch = 0, w = 0;   // texels from one row to the next; the picture's width
    int u = 0, v = 0, su = 0, sv = 0;
    bool keyBlack = false;   // black texels read as transparent, all others as opaque
};

// dst[0 … n) := blend(dst, the walk's texels): the row blender's pixels
// without the texels fetched into a row first.
using GatherBlendFn = void (*)(uint32_t* dst, const TexelWalk& walk, int n, const BlendParams& params);

struct RowBlender {
    RowBlendFn fn = nullptr;   // null when the drawing would change nothing
    BlendParams params;
    int mode = kBlendNone;     // the mode drawn (unknown numbers become none)
    bool destAlpha = false;    // onto a target with an alpha channel
    bool plainCopy = false;    // fn only copies (texels with alpha 255 may be written directly)
    GatherBlendFn gather = nullptr;   // fn fed straight from a picture, where the machine has one
    void Run(uint32_t* dst, const uint32_t* src, int n) const { fn(dst, src, n, params); }
};

struct BlendSetup {
    int mode = kBlendNone;     // a mode number; unknown numbers draw as none
    int strength = 255;        // 0 … 255 (clamped again here)
    int tint[3] = {255, 255, 255};
    bool texelAlpha = false;   // the source's alpha bytes are its coverage
    bool destAlpha = false;    // the target keeps an alpha channel ("over")
};

RowBlender MakeRowBlender(const BlendSetup& setup);
}  // namespace kit
