#include "kit/blend_simd.h"

#include "kit/blend_formula.h"
#include "kit/blend_stack.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit {
namespace {
// The scalar twin of the vector body, for the last pixels of a row.
template <int Mode, bool TexelAlpha, bool Tint>
inline uint32_t BlendPixel(uint32_t d, uint32_t s, const BlendParams& p) {
    const int a = TexelAlpha ? TexelCoverage(static_cast<int>(s >> 24), p.strength256) : p.strength256;
    uint32_t out = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        int c = static_cast<int>((s >> shift) & 0xFF);
        if (Tint) c = Scale256(c * p.tint256[k]);
        out |= static_cast<uint32_t>(BlendChannel<Mode>(static_cast<int>((d >> shift) & 0xFF), c, a)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// (x + 128) >> 8 on unsigned 16-bit lanes (x ≤ 65407).
inline __m128i Scale256(__m128i x) { return _mm_srli_epi16(_mm_add_epi16(x, _mm_set1_epi16(128)), 8); }

// BlendChannel on eight 16-bit lanes (two pixels): d, c 0 … 255, a 0 … 256.
template <int Mode>
inline __m128i Channels(__m128i d, __m128i c, __m128i a) {
    const __m128i full = _mm_set1_epi16(256);
    const __m128i ff = _mm_set1_epi16(255);
    if constexpr (Mode == kBlendAdd || Mode == kBlendSubtract) {
        const __m128i t = Scale256(_mm_mullo_epi16(c, a));
        return Mode == kBlendAdd ? _mm_min_epi16(_mm_add_epi16(d, t), ff) : _mm_subs_epu16(d, t);
    } else if constexpr (Mode == kBlendMultiply) {
        const __m128i cut = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(ff, c), a), ff), 8);
        return Scale256(_mm_mullo_epi16(d, _mm_sub_epi16(full, cut)));
    } else {
        if constexpr (Mode == kBlendInvert) {
            __m128i x = _mm_add_epi16(_mm_mullo_epi16(c, _mm_sub_epi16(ff, d)), _mm_set1_epi16(128));
            c = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        }
        return Scale256(_mm_add_epi16(_mm_mullo_epi16(c, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
    }
}

template <int Mode, bool TexelAlpha, bool Tint>
void BlendRowSimd(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i strength = _mm_set1_epi32(p.strength256);
    const __m128i constA = _mm_set1_epi16(static_cast<short>(p.strength256));
    // Per 16-bit lane of one pixel: blue, green, red, alpha multipliers.
    const __m128i tint = _mm_set_epi16(256, static_cast<short>(p.tint256[0]), static_cast<short>(p.tint256[1]),
                                       static_cast<short>(p.tint256[2]), 256, static_cast<short>(p.tint256[0]),
                                       static_cast<short>(p.tint256[1]), static_cast<short>(p.tint256[2]));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i aLo = constA, aHi = constA;
        if constexpr (TexelAlpha) {
            __m128i a = _mm_srli_epi32(s, 24);
            // Four fully transparent texels (a sprite's empty corners) change nothing.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
            // Four opaque texels at full strength cover the target: coverage 256 leaves c.
            if (!Tint && Mode == kBlendAlpha && p.strength256 == 256 &&
                _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(s, opaque));
                continue;
            }
            a = _mm_srli_epi32(_mm_mullo_epi16(a, strength), 8);   // products fit 16 bits
            a = _mm_add_epi32(a, _mm_srli_epi32(a, 7));
            a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
            aLo = _mm_unpacklo_epi32(a, a);
            aHi = _mm_unpackhi_epi32(a, a);
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        if constexpr (Tint) {
            sLo = Scale256(_mm_mullo_epi16(sLo, tint));
            sHi = Scale256(_mm_mullo_epi16(sHi, tint));
        }
        const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        const __m128i out = _mm_packus_epi16(Channels<Mode>(dLo, sLo, aLo), Channels<Mode>(dHi, sHi, aHi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(out, opaque));
    }
    for (; i < n; ++i) dst[i] = BlendPixel<Mode, TexelAlpha, Tint>(dst[i], src[i], p);
}

template <int Mode>
RowBlendFn Pick(bool texelAlpha, bool tint) {
    if (texelAlpha) return tint ? BlendRowSimd<Mode, true, true> : BlendRowSimd<Mode, true, false>;
    return tint ? BlendRowSimd<Mode, false, true> : BlendRowSimd<Mode, false, false>;
}
#endif
}  // namespace

void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int n, const BlendParams&) {
    int i = CopyRowOpaqueWide(dst, src, n);
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(s, opaque));
    }
#endif
    for (; i < n; ++i) dst[i] = src[i] | 0xFF000000u;
}

RowBlendFn PickSimdRow(int mode, bool texelAlpha, bool tint) {
#if defined(__SSE2__)
    switch (mode) {
        case kBlendNone:
        case kBlendAlpha: return Pick<kBlendAlpha>(texelAlpha, tint);
        case kBlendAdd: return Pick<kBlendAdd>(texelAlpha, tint);
        case kBlendSubtract: return Pick<kBlendSubtract>(texelAlpha, tint);
        case kBlendInvert: return Pick<kBlendInvert>(texelAlpha, tint);
        case kBlendMultiply: return Pick<kBlendMultiply>(texelAlpha, tint);
        default: return nullptr;
    }
#else
    (void)mode;
    (void)texelAlpha;
    (void)tint;
    return nullptr;
#endif
}
}  // namespace kit
