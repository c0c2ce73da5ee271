#include "kit/blend_simd.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit {
namespace {
enum class Op { Lerp, Add, Subtract };

// The scalar twin of the vector body, for the last pixels of a row.
template <Op O, bool TexelAlpha, bool Tint>
inline uint32_t BlendPixel(uint32_t d, uint32_t s, const BlendParams& p) {
    const int a = TexelAlpha ? TexelCoverage(static_cast<int>(s >> 24), p.strength256) : p.strength256;
    uint32_t out = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        int c = static_cast<int>((s >> shift) & 0xFF);
        if (Tint) c = (c * p.tint256[k]) >> 8;
        const int dc = static_cast<int>((d >> shift) & 0xFF);
        int v;
        if constexpr (O == Op::Lerp) v = (c * a + dc * (256 - a)) >> 8;
        else if constexpr (O == Op::Add) v = std::min(255, dc + ((c * a) >> 8));
        else v = std::max(0, dc - ((c * a) >> 8));
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

#if defined(__SSE2__)
template <Op O, bool TexelAlpha, bool Tint>
void BlendRowSimd(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i strength = _mm_set1_epi32(p.strength256);
    const __m128i constA = _mm_set1_epi16(static_cast<short>(p.strength256));
    // Per 16-bit lane of one pixel: blue, green, red, alpha multipliers.
    const __m128i tint = _mm_set_epi16(256, static_cast<short>(p.tint256[0]), static_cast<short>(p.tint256[1]),
                                       static_cast<short>(p.tint256[2]), 256, static_cast<short>(p.tint256[0]),
                                       static_cast<short>(p.tint256[1]), static_cast<short>(p.tint256[2]));
    const __m128i full = _mm_set1_epi16(256);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i aLo = constA, aHi = constA;
        if constexpr (TexelAlpha) {
            __m128i a = _mm_srli_epi32(s, 24);
            // Four fully transparent texels (a sprite's empty corners) change nothing.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
            a = _mm_srli_epi32(_mm_mullo_epi16(a, strength), 8);   // products fit 16 bits
            a = _mm_add_epi32(a, _mm_srli_epi32(a, 7));
            a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
            aLo = _mm_unpacklo_epi32(a, a);
            aHi = _mm_unpackhi_epi32(a, a);
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        if constexpr (Tint) {
            sLo = _mm_srli_epi16(_mm_mullo_epi16(sLo, tint), 8);
            sHi = _mm_srli_epi16(_mm_mullo_epi16(sHi, tint), 8);
        }
        __m128i out;
        if constexpr (O == Op::Lerp) {
            const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
            const __m128i rLo = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))), 8);
            const __m128i rHi = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))), 8);
            out = _mm_packus_epi16(rLo, rHi);
        } else {
            const __m128i tLo = _mm_srli_epi16(_mm_mullo_epi16(sLo, aLo), 8);
            const __m128i tHi = _mm_srli_epi16(_mm_mullo_epi16(sHi, aHi), 8);
            const __m128i t = _mm_packus_epi16(tLo, tHi);
            out = O == Op::Add ? _mm_adds_epu8(d, t) : _mm_subs_epu8(d, t);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(out, opaque));
    }
    for (; i < n; ++i) dst[i] = BlendPixel<O, TexelAlpha, Tint>(dst[i], src[i], p);
}

template <Op O>
RowBlendFn Pick(bool texelAlpha, bool tint) {
    if (texelAlpha) return tint ? BlendRowSimd<O, true, true> : BlendRowSimd<O, true, false>;
    return tint ? BlendRowSimd<O, false, true> : BlendRowSimd<O, false, false>;
}
#endif
}  // namespace

RowBlendFn PickSimdRow(int mode, bool texelAlpha, bool tint) {
#if defined(__SSE2__)
    switch (mode) {
        case kBlendNone:
        case kBlendAlpha: return Pick<Op::Lerp>(texelAlpha, tint);
        case kBlendAdd: return Pick<Op::Add>(texelAlpha, tint);
        case kBlendSubtract: return Pick<Op::Subtract>(texelAlpha, tint);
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
