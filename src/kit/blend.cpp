#include "kit/blend.h"

#include <algorithm>

namespace kit {
namespace {
constexpr uint32_t kOpaque = 0xFF000000u;

// (x + 128) / 255 rounded, exact for 0 … 65535.
inline int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One colour channel: d destination, c source (tinted), a coverage 1 … 256.
template <int Mode>
inline int BlendChannel(int d, int c, int a) {
    if constexpr (Mode == kBlendAdd) {
        return std::min(255, d + ((c * a) >> 8));
    } else if constexpr (Mode == kBlendSubtract) {
        return std::max(0, d - ((c * a) >> 8));
    } else if constexpr (Mode == kBlendInvert) {
        const int inverted = Div255(c * (255 - d));
        return (inverted * a + d * (256 - a)) >> 8;
    } else if constexpr (Mode == kBlendMultiply) {
        const int factor = 256 - (((256 - To256(c)) * a) >> 8);
        return (d * factor) >> 8;
    } else {
        return (c * a + d * (256 - a)) >> 8;
    }
}

inline int Chan(uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFFu); }

// Straight-alpha "over" onto a target with an alpha channel.
template <int Mode>
inline uint32_t BlendOntoAlpha(uint32_t dst, const int c[3], int a) {
    const int a8 = (a * 255) >> 8;
    const int dA = Chan(dst, 24);
    const int outA = a8 + Div255(dA * (255 - a8));
    if (outA == 0) return dst;
    uint32_t out = static_cast<uint32_t>(outA) << 24;
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        const int d = Chan(dst, shift);
        int v;
        if constexpr (Mode == kBlendNone || Mode == kBlendAlpha) {
            const int wd = d * dA * (255 - a8);
            v = (c[k] * a8 * 255 + wd + outA * 255 / 2) / (outA * 255);
        } else {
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
            a = (To256(Chan(t, 24)) * s) >> 8;
            if (a == 0) continue;
        }
        int c[3] = {Chan(t, 16), Chan(t, 8), Chan(t, 0)};
        if constexpr (Tint) {
            for (int k = 0; k < 3; ++k) c[k] = (c[k] * p.tint256[k]) >> 8;
        }
        const uint32_t d = dst[i];
        if constexpr (DestAlpha) {
            dst[i] = BlendOntoAlpha<Mode>(d, c, a);
        } else {
            dst[i] = kOpaque | static_cast<uint32_t>(BlendChannel<Mode>(Chan(d, 16), c[0], a)) << 16 |
                     static_cast<uint32_t>(BlendChannel<Mode>(Chan(d, 8), c[1], a)) << 8 |
                     static_cast<uint32_t>(BlendChannel<Mode>(Chan(d, 0), c[2], a));
        }
    }
}

// Fast paths for the common untinted cases on opaque targets.
void CopyRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams&) {
    for (int i = 0; i < n; ++i) dst[i] = src[i] | kOpaque;
}

inline uint32_t LerpPacked(uint32_t d, uint32_t c, uint32_t a) {
    const uint32_t rb = (((c & 0xFF00FFu) * a + (d & 0xFF00FFu) * (256 - a)) >> 8) & 0xFF00FFu;
    const uint32_t g = (((c & 0x00FF00u) * a + (d & 0x00FF00u) * (256 - a)) >> 8) & 0x00FF00u;
    return kOpaque | rb | g;
}

void LerpRowConstant(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
    const uint32_t a = static_cast<uint32_t>(p.strength256);
    for (int i = 0; i < n; ++i) dst[i] = LerpPacked(dst[i], src[i], a);
}

void LerpRowTexel(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
    const uint32_t s = static_cast<uint32_t>(p.strength256);
    for (int i = 0; i < n; ++i) {
        const uint32_t t = src[i];
        const uint32_t ta = t >> 24;
        const uint32_t a = ((ta + (ta >> 7)) * s) >> 8;
        if (a == 0) continue;
        dst[i] = LerpPacked(dst[i], t, a);
    }
}

// Saturating per-lane add of two values holding two 8-bit lanes in 16-bit slots.
inline uint32_t AddLanes(uint32_t x, uint32_t y) {
    uint32_t sum = x + y;
    sum |= 0x01000100u - ((sum >> 8) & 0x00010001u);
    return sum & 0x00FF00FFu;
}

inline uint32_t AddPacked(uint32_t d, uint32_t c, uint32_t a) {
    const uint32_t crb = (((c & 0xFF00FFu) * a) >> 8) & 0xFF00FFu;
    const uint32_t cg = (((c >> 8) & 0xFFu) * a) >> 8;
    const uint32_t rb = AddLanes(d & 0xFF00FFu, crb);
    const uint32_t g = AddLanes((d >> 8) & 0xFFu, cg);
    return kOpaque | rb | (g << 8);
}

void AddRowConstant(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
    const uint32_t a = static_cast<uint32_t>(p.strength256);
    for (int i = 0; i < n; ++i) dst[i] = AddPacked(dst[i], src[i], a);
}

void AddRowTexel(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
    const uint32_t s = static_cast<uint32_t>(p.strength256);
    for (int i = 0; i < n; ++i) {
        const uint32_t t = src[i];
        const uint32_t ta = t >> 24;
        const uint32_t a = ((ta + (ta >> 7)) * s) >> 8;
        if (a == 0) continue;
        dst[i] = AddPacked(dst[i], t, a);
    }
}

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
    if (tint || s.destAlpha) return nullptr;
    if (mode == kBlendNone || mode == kBlendAlpha) {
        if (s.texelAlpha) return LerpRowTexel;
        return strength256 == 256 ? CopyRow : LerpRowConstant;
    }
    if (mode == kBlendAdd) return s.texelAlpha ? AddRowTexel : AddRowConstant;
    return nullptr;
}
}  // namespace

RowBlender MakeRowBlender(const BlendSetup& setup) {
    RowBlender out;
    int mode = setup.mode;
    switch (mode) {
        case kBlendAlpha: case kBlendAdd: case kBlendSubtract: case kBlendInvert: case kBlendMultiply: break;
        default: mode = kBlendNone; break;
    }
    const int strength = mode == kBlendNone ? 255 : std::clamp(setup.strength, 0, 255);
    if (strength == 0) return out;
    out.params.strength256 = To256(strength);
    bool tint = false;
    for (int k = 0; k < 3; ++k) {
        const int t = std::clamp(setup.tint[k], 0, 255);
        out.params.tint256[k] = To256(t);
        tint = tint || t != 255;
    }
    if (RowBlendFn fast = PickFast(mode, setup, out.params.strength256, tint)) {
        out.fn = fast;
        return out;
    }
    switch (mode) {
        case kBlendAdd: out.fn = PickGeneric<kBlendAdd>(setup.texelAlpha, tint, setup.destAlpha); break;
        case kBlendSubtract: out.fn = PickGeneric<kBlendSubtract>(setup.texelAlpha, tint, setup.destAlpha); break;
        case kBlendInvert: out.fn = PickGeneric<kBlendInvert>(setup.texelAlpha, tint, setup.destAlpha); break;
        case kBlendMultiply: out.fn = PickGeneric<kBlendMultiply>(setup.texelAlpha, tint, setup.destAlpha); break;
        default: out.fn = PickGeneric<kBlendAlpha>(setup.texelAlpha, tint, setup.destAlpha); break;
    }
    return out;
}
}  // namespace kit
