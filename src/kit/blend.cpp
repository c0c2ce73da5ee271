/*
 * Chooses the function that blends one row of pixels, and holds the general version of that
 * function. MakeRowBlender first brings mode, strength and tint into range, then asks PickFast for
 * a copy or SIMD row, and falls back to an instance of BlendRowGeneric when there is none. Mode,
 * texel alpha, tint and target alpha are template parameters, so these choices are made once per
 * blender and not for each pixel. The chosen function and the params it reads travel together in
 * the RowBlender.
 */
#include "kit/blend.h"

#include "kit/blend_avx512.h"
#include "kit/blend_formula.h"
#include "kit/blend_simd.h"

#include <algorithm>

namespace kit {
namespace {
constexpr uint32_t kOpaque = 0xFF000000u;

inline int Chan(uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFFu); }

// Straight-alpha "over" onto a target with an alpha channel.
template <int Mode>
inline uint32_t BlendOntoAlpha(uint32_t dst, const int c[3], int a) {
    // `a` is on a scale of 256 and the target's alpha on one of 255, so the coverage is converted
    // before the two are mixed.
    const int a8 = Scale256(a * 255);
    const int dA = Chan(dst, 24);
    // The source's alpha plus what it leaves uncovered of the target's: a8 = 128 over 255 gives
    // 128 + 127 = 255, so an opaque target stays opaque.
    const int outA = a8 + Div255(dA * (255 - a8));
    // Source and target are both fully transparent; going on would divide by zero below.
    if (outA == 0) return dst;
    uint32_t out = static_cast<uint32_t>(outA) << 24;
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        const int d = Chan(dst, shift);
        int v;
        if constexpr (Mode == kBlendNone || Mode == kBlendAlpha) {
            // Each colour is weighted by its share of the final alpha, and half the divisor is
            // added to round. With dA = 0 the target's part vanishes and the result is exactly
            // c[k].
            const int wd = d * dA * (255 - a8);
            v = (c[k] * a8 * 255 + wd + outA * 255 / 2) / (outA * 255);
        } else {
            // The other modes work on the colour alone; the target's alpha affects only outA.
            v = BlendChannel<Mode>(d, c[k], a);
        }
        out |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
    }
    return out;
}

template <int Mode, bool TexelAlpha, bool Tint, bool DestAlpha>
void BlendRowGeneric(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
    const int s = p.strength256;
    for (int i = 0; i < n; ++i) {
        const uint32_t t = src[i];
        int a = s;
        if constexpr (TexelAlpha) {
            a = TexelCoverage(Chan(t, 24), s);
            // A skipped pixel keeps its whole old value, alpha byte included.
            if (a == 0) continue;
        }
        int c[3] = {Chan(t, 16), Chan(t, 8), Chan(t, 0)};
        if constexpr (Tint) {
            // The tint is applied before blending, so it colours the source and not the target.
            for (int k = 0; k < 3; ++k) c[k] = Scale256(c[k] * p.tint256[k]);
        }
        const uint32_t d = dst[i];
        if constexpr (DestAlpha) {
            dst[i] = BlendOntoAlpha<Mode>(d, c, a);
        } else {
            // A target without an alpha channel gets its top byte set to 255 on every pixel
            // written.
            dst[i] = kOpaque | static_cast<uint32_t>(BlendChannel<Mode>(Chan(d, 16), c[0], a)) << 16 |
                     static_cast<uint32_t>(BlendChannel<Mode>(Chan(d, 8), c[1], a)) << 8 |
                     static_cast<uint32_t>(BlendChannel<Mode>(Chan(d, 0), c[2], a));
        }
    }
}

// This and PickGeneric turn run-time flags into template arguments, so every combination is
// compiled in advance.
template <int Mode, bool TexelAlpha, bool Tint>
RowBlendFn PickDestAlpha(bool destAlpha) {
    return destAlpha ? BlendRowGeneric<Mode, TexelAlpha, Tint, true> : BlendRowGeneric<Mode, TexelAlpha, Tint, false>;
}

template <int Mode>
RowBlendFn PickGeneric(bool texelAlpha, bool tint, bool destAlpha) {
    if (texelAlpha) return tint ? PickDestAlpha<Mode, true, true>(destAlpha) : PickDestAlpha<Mode, true, false>(destAlpha);
    return tint ? PickDestAlpha<Mode, false, true>(destAlpha) : PickDestAlpha<Mode, false, false>(destAlpha);
}

RowBlendFn PickFast(int mode, const BlendSetup& s, int strength256, bool tint) {
    // The fast rows are not used for targets with alpha; null sends the caller to the generic row.
    if (s.destAlpha) return nullptr;
    // A plain copy is right only when nothing changes the pixel: full strength, no tint and no
    // texel alpha.
    if ((mode == kBlendNone || mode == kBlendAlpha) && !s.texelAlpha && !tint && strength256 == 256) return CopyRowOpaque;
    return PickSimdRow(mode, s.texelAlpha, tint);
}
}  // namespace

RowBlender MakeRowBlender(const BlendSetup& setup) {
    RowBlender out;
    int mode = setup.mode;
    switch (mode) {
        case kBlendAlpha: case kBlendAdd: case kBlendSubtract: case kBlendInvert: case kBlendMultiply: break;
        default: mode = kBlendNone; break;
    }
    out.mode = mode;
    out.destAlpha = setup.destAlpha;
    // kBlendNone ignores the given strength, so it draws in full even when that is 0.
    const int strength = mode == kBlendNone ? 255 : std::clamp(setup.strength, 0, 255);
    // Mode and destAlpha are already filled in, but no row function is chosen.
    if (strength == 0) return out;
    out.params.strength256 = To256(strength);
    bool tint = false;
    for (int k = 0; k < 3; ++k) {
        const int t = std::clamp(setup.tint[k], 0, 255);
        out.params.tint256[k] = To256(t);
        // Tested after clamping, so a tint of 300 counts as 255. Only a channel below 255 calls
        // for the slower tinted rows.
        tint = tint || t != 255;
    }
    if (RowBlendFn fast = PickFast(mode, setup, out.params.strength256, tint)) {
        out.fn = fast;
        out.plainCopy = fast == CopyRowOpaque;
        // A gather row is looked up only beside a fast row that is no plain copy; the generic path
        // below never sets one.
        if (!out.plainCopy) out.gather = PickAvx512GatherRow(mode, setup.texelAlpha, tint);
        return out;
    }
    switch (mode) {
        case kBlendAdd: out.fn = PickGeneric<kBlendAdd>(setup.texelAlpha, tint, setup.destAlpha); break;
        case kBlendSubtract: out.fn = PickGeneric<kBlendSubtract>(setup.texelAlpha, tint, setup.destAlpha); break;
        case kBlendInvert: out.fn = PickGeneric<kBlendInvert>(setup.texelAlpha, tint, setup.destAlpha); break;
        case kBlendMultiply: out.fn = PickGeneric<kBlendMultiply>(setup.texelAlpha, tint, setup.destAlpha); break;
        // kBlendNone lands here too: its strength was set to 255 above, so it runs as alpha
        // blending at full strength.
        default: out.fn = PickGeneric<kBlendAlpha>(setup.texelAlpha, tint, setup.destAlpha); break;
    }
    return out;
}
}  // namespace kit
