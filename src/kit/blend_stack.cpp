#include "kit/blend_stack.h"

#include "kit/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KIT_STACK_X86 1
#endif

namespace kit {
namespace {
// One blend on 16-bit lanes: (c·a + d·(256 − a) + 128) >> 8 is
// d + (((c − d)·a + 128) >> 8), and that rounded shift is what mulhrs
// gives against a·128 (the product is taken in 32 bits).

#if defined(KIT_STACK_X86) && defined(__SSE2__)
// SSE2 has no mulhrs; with a ≤ 127 the product fits a signed lane.
inline __m128i BlendLanes(__m128i d, __m128i c, __m128i a) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(c, d), a), _mm_set1_epi16(128));
    return _mm_add_epi16(d, _mm_srai_epi16(t, 8));
}

// Blocks × 4 pixels from `at`, every source blended in turn; several blocks
// at once keep the multiplier busy while each waits on its previous blend.
template <int Blocks>
void StackBlocksSse2(uint32_t* dst, const uint32_t* const* srcs, int count, int at, __m128i a) {
    const __m128i zero = _mm_setzero_si128();
    __m128i d[2 * Blocks];
    for (int j = 0; j < Blocks; ++j) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + at + 4 * j));
        d[2 * j] = _mm_unpacklo_epi8(v, zero);
        d[2 * j + 1] = _mm_unpackhi_epi8(v, zero);
    }
    for (int k = 0; k < count; ++k) {
        for (int j = 0; j < Blocks; ++j) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcs[k] + at + 4 * j));
            d[2 * j] = BlendLanes(d[2 * j], _mm_unpacklo_epi8(s, zero), a);
            d[2 * j + 1] = BlendLanes(d[2 * j + 1], _mm_unpackhi_epi8(s, zero), a);
        }
    }
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (int j = 0; j < Blocks; ++j) {
        const __m128i out = _mm_or_si128(_mm_packus_epi16(d[2 * j], d[2 * j + 1]), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at + 4 * j), out);
    }
}

// Lanes 0 … n − 1 of eight (0 < n < 8). Masked loads and stores of AVX-512
// are used for the ends of rows: AVX2's masked store is slow on some machines.
inline __mmask8 TailMask(int n) { return static_cast<__mmask8>((1u << n) - 1); }

// The same with eight pixels to a vector where the machine has AVX2 (unpacking
// and packing stay within 128-bit halves, so the order comes back intact).
template <int Blocks>
__attribute__((target("avx2"))) void StackBlocksAvx2(uint32_t* dst, const uint32_t* const* srcs, int count, int at,
                                                    int strength256) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i a128 = _mm256_set1_epi16(static_cast<short>(strength256 * 128));
    __m256i d[2 * Blocks];
    for (int j = 0; j < Blocks; ++j) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + at + 8 * j));
        d[2 * j] = _mm256_unpacklo_epi8(v, zero);
        d[2 * j + 1] = _mm256_unpackhi_epi8(v, zero);
    }
    for (int k = 0; k < count; ++k) {
        for (int j = 0; j < Blocks; ++j) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(srcs[k] + at + 8 * j));
            const __m256i lo = _mm256_sub_epi16(_mm256_unpacklo_epi8(s, zero), d[2 * j]);
            const __m256i hi = _mm256_sub_epi16(_mm256_unpackhi_epi8(s, zero), d[2 * j + 1]);
            d[2 * j] = _mm256_add_epi16(d[2 * j], _mm256_mulhrs_epi16(lo, a128));
            d[2 * j + 1] = _mm256_add_epi16(d[2 * j + 1], _mm256_mulhrs_epi16(hi, a128));
        }
    }
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (int j = 0; j < Blocks; ++j) {
        const __m256i out = _mm256_or_si256(_mm256_packus_epi16(d[2 * j], d[2 * j + 1]), opaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + at + 8 * j), out);
    }
}

// The same with sixteen pixels to a vector where the machine has AVX-512:
// half the instructions for the bulk of the blur's rows.
template <int Blocks>
__attribute__((target("avx512f,avx512bw"))) void StackBlocksAvx512(uint32_t* dst, const uint32_t* const* srcs, int count,
                                                                  int at, int strength256) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i a128 = _mm512_set1_epi16(static_cast<short>(strength256 * 128));
    __m512i d[2 * Blocks];
    for (int j = 0; j < Blocks; ++j) {
        const __m512i v = _mm512_loadu_si512(dst + at + 16 * j);
        d[2 * j] = _mm512_unpacklo_epi8(v, zero);
        d[2 * j + 1] = _mm512_unpackhi_epi8(v, zero);
    }
    for (int k = 0; k < count; ++k) {
        for (int j = 0; j < Blocks; ++j) {
            const __m512i s = _mm512_loadu_si512(srcs[k] + at + 16 * j);
            const __m512i lo = _mm512_sub_epi16(_mm512_unpacklo_epi8(s, zero), d[2 * j]);
            const __m512i hi = _mm512_sub_epi16(_mm512_unpackhi_epi8(s, zero), d[2 * j + 1]);
            d[2 * j] = _mm512_add_epi16(d[2 * j], _mm512_mulhrs_epi16(lo, a128));
            d[2 * j + 1] = _mm512_add_epi16(d[2 * j + 1], _mm512_mulhrs_epi16(hi, a128));
        }
    }
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    for (int j = 0; j < Blocks; ++j) {
        const __m512i out = _mm512_or_si512(_mm512_packus_epi16(d[2 * j], d[2 * j + 1]), opaque);
        _mm512_storeu_si512(dst + at + 16 * j, out);
    }
}

// The last n (< 8) pixels of a row, every source blended in turn, in masked
// steps (the rows between the copies' edges are a few pixels wide).
__attribute__((target("avx2,avx512f,avx512vl"))) void StackTailAvx512(uint32_t* dst, const uint32_t* const* srcs, int count, int at, int n,
                                                  int strength256) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i a128 = _mm256_set1_epi16(static_cast<short>(strength256 * 128));
    const __mmask8 mask = TailMask(n);
    uint32_t* out = dst + at;
    const __m256i v = _mm256_maskz_loadu_epi32(mask, out);
    __m256i lo = _mm256_unpacklo_epi8(v, zero), hi = _mm256_unpackhi_epi8(v, zero);
    for (int k = 0; k < count; ++k) {
        const __m256i s = _mm256_maskz_loadu_epi32(mask, srcs[k] + at);
        lo = _mm256_add_epi16(lo, _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(s, zero), lo), a128));
        hi = _mm256_add_epi16(hi, _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(s, zero), hi), a128));
    }
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    _mm256_mask_storeu_epi32(out, mask, _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
}

// Sixteen columns from bx (lanes of them up to x1), every place blended in
// turn onto the lanes it covers. A lane a place does not cover takes the
// current pixel as its source, which blends to itself; only lanes some place
// covers are stored. Sources are read with masked loads, which touch no
// memory outside the lanes covered.
__attribute__((target("avx512f,avx512bw"))) void StackCoveringBlock(uint32_t* dst, const StackPlace* places, int count,
                                                                   int bx, int x1, int strength256) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i a128 = _mm512_set1_epi16(static_cast<short>(strength256 * 128));
    const int lanes = x1 - bx < 16 ? x1 - bx : 16;
    const __mmask16 inRow = static_cast<__mmask16>((1u << lanes) - 1);
    const __m512i v = _mm512_maskz_loadu_epi32(inRow, dst + bx);
    __m512i lo = _mm512_unpacklo_epi8(v, zero), hi = _mm512_unpackhi_epi8(v, zero);
    __mmask16 touched = 0;
    for (int k = 0; k < count; ++k) {
        const StackPlace& p = places[k];
        const int from = p.left > bx ? p.left : bx, to = p.right < bx + lanes ? p.right : bx + lanes;
        if (from >= to) continue;
        const __mmask16 covered = static_cast<__mmask16>(((1u << (to - from)) - 1) << (from - bx));
        touched = static_cast<__mmask16>(touched | covered);
        // Lane 0 stands for column bx, which may lie before the row's start:
        // the address is formed without pointer arithmetic outside the row.
        const auto lane0 = reinterpret_cast<uintptr_t>(p.row) +
                           static_cast<uintptr_t>(static_cast<long long>(bx) - p.shift) * sizeof(uint32_t);
        const __m512i loaded = _mm512_maskz_loadu_epi32(covered, reinterpret_cast<const void*>(lane0));
        const __m512i s = _mm512_mask_blend_epi32(covered, _mm512_packus_epi16(lo, hi), loaded);
        lo = _mm512_add_epi16(lo, _mm512_mulhrs_epi16(_mm512_sub_epi16(_mm512_unpacklo_epi8(s, zero), lo), a128));
        hi = _mm512_add_epi16(hi, _mm512_mulhrs_epi16(_mm512_sub_epi16(_mm512_unpackhi_epi8(s, zero), hi), a128));
    }
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    _mm512_mask_storeu_epi32(dst + bx, touched, _mm512_or_si512(_mm512_packus_epi16(lo, hi), opaque));
}

// d·(256 − a) + share, shifted down, for eight pixels made opaque.
__attribute__((target("avx2"))) inline __m256i SolidBlend(__m256i d, __m256i share, __m256i rest) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), rest), share), 8);
    const __m256i hi =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), rest), share), 8);
    return _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// The colour's share of every blend, c·a + 128, in 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i SolidShare(uint32_t colour, int strength256) {
    return _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour)),
                                                                    _mm256_setzero_si256()),
                                               _mm256_set1_epi16(static_cast<short>(strength256))),
                            _mm256_set1_epi16(128));
}

// (d·(256 − a) + c·a + 128) >> 8 for eight pixels at once; the colour's
// share is made once per row.
__attribute__((target("avx2"))) int SolidAlphaAvx2(uint32_t* dst, int n, uint32_t colour, int strength256) {
    const __m256i share = SolidShare(colour, strength256);
    const __m256i rest = _mm256_set1_epi16(static_cast<short>(256 - strength256));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), SolidBlend(d, share, rest));
    }
    return i;
}

// The same for the last n (< 8) pixels of a row in one masked step (short
// rows are common: the spans of small shapes).
__attribute__((target("avx2,avx512f,avx512vl"))) void SolidTailAvx512(uint32_t* dst, int n, uint32_t colour,
                                                                     int strength256) {
    const __mmask8 mask = TailMask(n);
    const __m256i rest = _mm256_set1_epi16(static_cast<short>(256 - strength256));
    _mm256_mask_storeu_epi32(dst, mask,
                             SolidBlend(_mm256_maskz_loadu_epi32(mask, dst), SolidShare(colour, strength256), rest));
}

#endif

// A pixel's three colours in 16-bit fields of one word, so that one
// multiply serves all three: no field's blend reaches past 65408.
inline uint64_t Spread(uint32_t v) { return (v & 0xFFu) | uint64_t{v & 0xFF00u} << 8 | uint64_t{v & 0xFF0000u} << 16; }
inline uint32_t Gather(uint64_t x) {
    return 0xFF000000u | static_cast<uint32_t>((x & 0xFF) | (x >> 8 & 0xFF00) | (x >> 16 & 0xFF0000));
}
}  // namespace

void BlendRowStackAlpha(uint32_t* dst, const uint32_t* const* srcs, int count, int n, int strength256) {
    int i = 0;
#if defined(KIT_STACK_X86) && defined(__SSE2__)
    if (HasAvx512()) {
        for (; i + 32 <= n; i += 32) StackBlocksAvx512<2>(dst, srcs, count, i, strength256);
    }
    if (HasAvx2()) {
        for (; i + 32 <= n; i += 32) StackBlocksAvx2<4>(dst, srcs, count, i, strength256);
        for (; i + 8 <= n; i += 8) StackBlocksAvx2<1>(dst, srcs, count, i, strength256);
        if (i < n && HasAvx512()) {
            StackTailAvx512(dst, srcs, count, i, n - i, strength256);
            return;
        }
    }
    const __m128i a16 = _mm_set1_epi16(static_cast<short>(strength256));
    for (; i + 16 <= n; i += 16) StackBlocksSse2<4>(dst, srcs, count, i, a16);
    for (; i + 4 <= n; i += 4) StackBlocksSse2<1>(dst, srcs, count, i, a16);
#endif
    const uint64_t a = static_cast<uint64_t>(strength256), rest = 256 - a, half = 0x0080'0080'0080;
    for (; i < n; ++i) {
        uint64_t d = Spread(dst[i]);
        for (int k = 0; k < count; ++k) d = (Spread(srcs[k][i]) * a + d * rest + half) >> 8 & 0x00FF'00FF'00FF;
        dst[i] = Gather(d);
    }
}

#if defined(KIT_STACK_X86) && defined(__SSE2__)
__attribute__((target("avx2"))) int CopyRowOpaqueAvx2(uint32_t* dst, const uint32_t* src, int n) {
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        for (int j = 0; j < 32; j += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + j));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + j), _mm256_or_si256(s, opaque));
        }
    }
    return i;
}
#endif

int CopyRowOpaqueWide(uint32_t* dst, const uint32_t* src, int n) {
#if defined(KIT_STACK_X86) && defined(__SSE2__)
    if (HasAvx2()) return CopyRowOpaqueAvx2(dst, src, n);
#endif
    (void)dst, (void)src, (void)n;
    return 0;
}

bool BlendRowStackAlphaCovering(uint32_t* dst, const StackPlace* places, int count, int x0, int x1, int strength256) {
#if defined(KIT_STACK_X86) && defined(__SSE2__)
    if (!HasAvx512()) return false;
    for (int bx = x0; bx < x1; bx += 16) StackCoveringBlock(dst, places, count, bx, x1, strength256);
    return true;
#else
    (void)dst, (void)places, (void)count, (void)x0, (void)x1, (void)strength256;
    return false;
#endif
}

void BlendRowSolidAlpha(uint32_t* dst, int n, uint32_t colour, int strength256) {
    int i = 0;
#if defined(KIT_STACK_X86) && defined(__SSE2__)
    if (HasAvx2() && n >= 8) i = SolidAlphaAvx2(dst, n, colour, strength256);
    if (i < n && HasAvx512()) {
        SolidTailAvx512(dst + i, n - i, colour, strength256);
        return;
    }
    // (c·a + 128 + d·(256 − a)) >> 8 with the colour's share made once.
    const __m128i zero = _mm_setzero_si128();
    const __m128i share = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero),
                                                        _mm_set1_epi16(static_cast<short>(strength256))),
                                        _mm_set1_epi16(128));
    const __m128i rest = _mm_set1_epi16(static_cast<short>(256 - strength256));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), rest), share), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), rest), share), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    const uint64_t share64 = Spread(colour) * static_cast<uint64_t>(strength256) + 0x0080'0080'0080;
    const uint64_t rest64 = static_cast<uint64_t>(256 - strength256);
    for (; i < n; ++i) dst[i] = Gather((Spread(dst[i]) * rest64 + share64) >> 8 & 0x00FF'00FF'00FF);
}
}  // namespace kit
