/*
 * Turns a mode, a texel-alpha flag and a tint flag into a function specialised for them, which
 * blends a whole row onto an opaque target. The choice narrows in steps: AVX-512 if its picker
 * returns a routine, else AVX2 or SSE2 by what the machine reports. A chosen function runs its
 * widest vectors first and hands the index it reached to the next narrower stage, down to single
 * pixels. Both Lanes structs offer the same operations, so one included body compiles for either
 * width. Nothing is kept between calls.
 */
#include "kit/blend_simd.h"

#include "kit/blend_avx512.h"
#include "kit/blend_formula.h"
#include "kit/blend_stack.h"
#include "kit/cpu_features.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace kit {
namespace {
// The scalar twin of the vector body, for the last pixels of a row.
template <int Mode, bool TexelAlpha, bool Tint>
inline uint32_t BlendPixel(uint32_t d, uint32_t s, const BlendParams& p) {
    // Full alpha at full strength must reach 256, not 255, so that the source replaces the target:
    // 255 · 256 >> 8 = 255, plus 255 >> 7 = 1, gives 256.
    const int a = TexelAlpha ? TexelCoverage(static_cast<int>(s >> 24), p.strength256) : p.strength256;
    // Alpha starts at 255 and the loop fills only colour bits, so the target's own alpha byte is
    // dropped even at coverage 0.
    uint32_t out = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        // Shifts run 16, 8, 0 to match the red, green, blue order of tint256.
        const int shift = 16 - 8 * k;
        int c = static_cast<int>((s >> shift) & 0xFF);
        // The tint has to come before the blend, rounded by itself as in the vector code: 200
        // under a tint of 128 gives (25600 + 128) >> 8 = 100.
        if (Tint) c = Scale256(c * p.tint256[k]);
        // BlendChannel stays within 0 … 255, so no channel spills into its neighbour. In alpha
        // mode d = 100, c = 200, a = 128 gives (25600 + 12800 + 128) >> 8 = 150.
        out |= static_cast<uint32_t>(BlendChannel<Mode>(static_cast<int>((d >> shift) & 0xFF), c, a)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Four pixels to a vector.
namespace sse2 {
// Must be declared before the include below, whose code is compiled against the Lanes of the
// enclosing namespace.
struct Lanes {
    using V = __m128i;
    static constexpr int kPixels = 4;
    // What ByteMask returns when every byte's top bit is set: one bit for each of the 16 bytes.
    static constexpr uint32_t kAllBytes = 0xFFFFu;
    // Unaligned access, since a row may start at any pixel.
    static V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V Zero() { return _mm_setzero_si128(); }
    static V Set16(short v) { return _mm_set1_epi16(v); }
    static V Set32(int v) { return _mm_set1_epi32(v); }
    static V Set64(long long v) { return _mm_set1_epi64x(v); }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    // Keeps the low 16 bits; a channel times a multiplier of up to 256 is at most 65280, so
    // nothing is lost.
    static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
    // Compares as signed, so lanes must stay below 32768.
    static V Min16(V a, V b) { return _mm_min_epi16(a, b); }
    // Stops at 0 instead of wrapping: 10 − 30 gives 0, the scalar max(0, …).
    static V SubSat16(V a, V b) { return _mm_subs_epu16(a, b); }
    static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }   // ~a & b
    static V CmpEq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
    static uint32_t ByteMask(V v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
    template <int k> static V Srl16(V v) { return _mm_srli_epi16(v, k); }
    template <int k> static V Srl32(V v) { return _mm_srli_epi32(v, k); }
    template <int k> static V Sll32(V v) { return _mm_slli_epi32(v, k); }
    static V Unpack8Lo(V a, V b) { return _mm_unpacklo_epi8(a, b); }
    static V Unpack8Hi(V a, V b) { return _mm_unpackhi_epi8(a, b); }
    static V Unpack32Lo(V a, V b) { return _mm_unpacklo_epi32(a, b); }
    static V Unpack32Hi(V a, V b) { return _mm_unpackhi_epi32(a, b); }
    // Reads lanes as signed and clamps to 0 … 255: 300 becomes 255, but a lane of 32768 or more
    // would become 0.
    static V Pack16(V a, V b) { return _mm_packus_epi16(a, b); }
};
#include "kit/blend_lanes.inc"
}  // namespace sse2

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
// Eight pixels to a vector, for machines with AVX2 (unpacking and packing
// stay within 128-bit halves, so the pixels come back in order).
namespace avx2 {
// Has to stay inside the avx2 target region, and its functions may run only after HasAvx2 has said
// yes.
struct Lanes {
    using V = __m256i;
    static constexpr int kPixels = 8;
    static constexpr uint32_t kAllBytes = 0xFFFFFFFFu;
    static V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set16(short v) { return _mm256_set1_epi16(v); }
    static V Set32(int v) { return _mm256_set1_epi32(v); }
    static V Set64(long long v) { return _mm256_set1_epi64x(v); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
    static V SubSat16(V a, V b) { return _mm256_subs_epu16(a, b); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }   // ~a & b
    static V CmpEq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    static uint32_t ByteMask(V v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }
    template <int k> static V Srl16(V v) { return _mm256_srli_epi16(v, k); }
    template <int k> static V Srl32(V v) { return _mm256_srli_epi32(v, k); }
    template <int k> static V Sll32(V v) { return _mm256_slli_epi32(v, k); }
    // Takes pixels 0, 1, 4, 5 while the Hi form takes 2, 3, 6, 7; Pack16 of the two restores 0 …
    // 7.
    static V Unpack8Lo(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
    static V Unpack8Hi(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
    static V Unpack32Lo(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
    static V Unpack32Hi(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
    static V Pack16(V a, V b) { return _mm256_packus_epi16(a, b); }
};
#include "kit/blend_lanes.inc"
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Whole vectors first (eight pixels, then four), the last pixels one by one.
template <int Mode, bool TexelAlpha, bool Tint, bool Wide>
void BlendRowSimd(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
    const auto unused = [](int) {};
    // Blends the eight pixels from `at` as two SSE2 vectors, for the AVX2 pass to call back.
    const auto narrow = [&](int at) { sse2::BlendBlocks<Mode, TexelAlpha, Tint>(dst, src, at, at + 8, p, unused); };
    int i = 0;
    if constexpr (Wide) i = avx2::BlendBlocks<Mode, TexelAlpha, Tint>(dst, src, i, n, p, narrow);
    i = sse2::BlendBlocks<Mode, TexelAlpha, Tint>(dst, src, i, n, p, unused);
    // With n = 15 and AVX2, pixels 0 … 7 go wide, 8 … 11 as one SSE2 vector and 12 … 14 here.
    for (; i < n; ++i) dst[i] = BlendPixel<Mode, TexelAlpha, Tint>(dst[i], src[i], p);
}

// The flags become template arguments here, so the row loops need not test them per pixel.
template <int Mode, bool Wide>
RowBlendFn PickWidth(bool texelAlpha, bool tint) {
    if (texelAlpha) return tint ? BlendRowSimd<Mode, true, true, Wide> : BlendRowSimd<Mode, true, false, Wide>;
    return tint ? BlendRowSimd<Mode, false, true, Wide> : BlendRowSimd<Mode, false, false, Wide>;
}

template <int Mode>
RowBlendFn Pick(bool texelAlpha, bool tint) {
    // The machine is asked when a routine is picked, not for each row.
    return HasAvx2() ? PickWidth<Mode, true>(texelAlpha, tint) : PickWidth<Mode, false>(texelAlpha, tint);
}
#endif
}  // namespace

// Takes the unused params to fit RowBlendFn.
void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int n, const BlendParams&) {
    // Returns the pixels already copied, a multiple of 32, or 0 without AVX2. For n = 45 that
    // leaves three steps of four and one single pixel.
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
    // Null here can also mean an unknown mode number, which then yields null from the fallback as
    // well.
    if (RowBlendFn wide = PickAvx512Row(mode, texelAlpha, tint)) return wide;
    return PickSimdRowUpToAvx2(mode, texelAlpha, tint);
}

RowBlendFn PickSimdRowUpToAvx2(int mode, bool texelAlpha, bool tint) {
#if defined(__SSE2__)
    // ForBlendMode turns the runtime mode into a template argument; kBlendNone gets the alpha
    // routine.
    return ForBlendMode<RowBlendFn>(mode, [&]<int Mode>() { return Pick<Mode>(texelAlpha, tint); });
#else
    (void)mode;
    (void)texelAlpha;
    (void)tint;
    // The caller needs a blender of its own for this case.
    return nullptr;
#endif
}
}  // namespace kit
