#include "kit/blend_avx512.h"

#include "kit/cpu_features.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KIT_BLEND_X86 1
#endif

namespace kit {
#if defined(KIT_BLEND_X86)
namespace {
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512vl,avx512bw"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512vl,avx512bw")
#endif
namespace avx512 {
// The lane operations the channel formulas use, on sixteen pixels (unpacking
// and packing stay within 128-bit quarters, so the pixels come back in order).
struct Lanes {
    using V = __m512i;
    static V Set16(short v) { return _mm512_set1_epi16(v); }
    static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
    static V Mul16(V a, V b) { return _mm512_mullo_epi16(a, b); }
    static V Min16(V a, V b) { return _mm512_min_epi16(a, b); }
    static V SubSat16(V a, V b) { return _mm512_subs_epu16(a, b); }
    template <int k> static V Srl16(V v) { return _mm512_srli_epi16(v, k); }
};
#include "kit/blend_channels.inc"

// Where the row ends inside a vector its lanes are loaded and stored under a
// mask: nothing past the row is read or written.
inline V Load(const uint32_t* p, __mmask16 live) {
    return live == 0xFFFF ? _mm512_loadu_si512(p) : _mm512_maskz_loadu_epi32(live, p);
}

inline void Store(uint32_t* p, __mmask16 write, V v) {
    if (write == 0xFFFF) {
        _mm512_storeu_si512(p, v);
    } else {
        _mm512_mask_storeu_epi32(p, write, v);
    }
}

// Shifts, unpacks and the and-not of 32-bit lanes, zero-masked: GCC 12 warns of the
// unmasked forms' undefined fill.
template <int k> inline V Srl32(V v) { return _mm512_maskz_srli_epi32(0xFFFF, v, k); }
template <int k> inline V Sll32(V v) { return _mm512_maskz_slli_epi32(0xFFFF, v, k); }
inline V Unpack32Lo(V a) { return _mm512_maskz_unpacklo_epi32(0xFFFF, a, a); }
inline V Unpack32Hi(V a) { return _mm512_maskz_unpackhi_epi32(0xFFFF, a, a); }

// The lanes of the groups of four whose bits are all set in `bits`.
inline unsigned WholeGroups(unsigned bits) {
    unsigned whole = bits & bits >> 1 & bits >> 2 & bits >> 3 & 0x1111u;
    whole |= whole << 1;
    return whole | whole << 2;
}

// As the narrower blenders do: a group of four fully transparent texels,
// counted from the row's start, leaves its pixels alone (alpha bytes
// included), while the row's last one to three pixels are always blended.
template <int Mode, bool TexelAlpha, bool Tint>
void BlendRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
    const V zero = _mm512_setzero_si512();
    const V opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const V rgb = _mm512_set1_epi32(0xFFFFFF);
    const V strength = _mm512_set1_epi32(p.strength256);
    const V constA = Lanes::Set16(static_cast<short>(p.strength256));
    // Per 16-bit lane of one pixel: blue, green, red, alpha multipliers.
    const V tint = _mm512_set1_epi64(static_cast<long long>(p.tint256[2]) | static_cast<long long>(p.tint256[1]) << 16 |
                                     static_cast<long long>(p.tint256[0]) << 32 | 256LL << 48);
    const int grouped = n & ~3;
    for (int i = 0; i < n; i += 16) {
        const int left = n - i;
        const auto live = static_cast<__mmask16>(left >= 16 ? 0xFFFFu : (1u << left) - 1);
        const V s = Load(src + i, live);
        __mmask16 write = live;
        V aLo = constA, aHi = constA;
        if constexpr (TexelAlpha) {
            V a = Srl32<24>(s);
            const int inGroups = grouped - i;
            const unsigned groupLanes = inGroups >= 16 ? 0xFFFFu : (1u << inGroups) - 1;
            write = static_cast<__mmask16>(live & ~(WholeGroups(_mm512_cmpeq_epi32_mask(a, zero)) & groupLanes));
            if (write == 0) continue;
            // Opaque texels at full strength cover the target: coverage 256 leaves c.
            if (!Tint && Mode == kBlendAlpha && p.strength256 == 256 &&
                (_mm512_cmpeq_epi32_mask(a, _mm512_set1_epi32(255)) & write) == write) {
                Store(dst + i, write, _mm512_or_si512(s, opaque));
                continue;
            }
            a = Srl32<8>(_mm512_mullo_epi16(a, strength));   // products fit 16 bits
            a = _mm512_add_epi32(a, Srl32<7>(a));
            a = _mm512_or_si512(a, Sll32<16>(a));
            aLo = Unpack32Lo(a);
            aHi = Unpack32Hi(a);
        }
        const V d = Load(dst + i, live);
        if constexpr (Mode == kBlendAdd || Mode == kBlendSubtract) {
            // Black texels add or take away nothing: opaque pixels under them stay as they are.
            const V moved = _mm512_or_si512(_mm512_and_si512(s, rgb), _mm512_maskz_andnot_epi32(0xFFFF, d, opaque));
            if ((_mm512_test_epi32_mask(moved, moved) & write) == 0) continue;
        }
        V sLo = _mm512_unpacklo_epi8(s, zero), sHi = _mm512_unpackhi_epi8(s, zero);
        if constexpr (Tint) {
            sLo = Round8(Lanes::Mul16(sLo, tint));
            sHi = Round8(Lanes::Mul16(sHi, tint));
        }
        const V dLo = _mm512_unpacklo_epi8(d, zero), dHi = _mm512_unpackhi_epi8(d, zero);
        const V out = _mm512_packus_epi16(Channels<Mode>(dLo, sLo, aLo), Channels<Mode>(dHi, sHi, aHi));
        Store(dst + i, write, _mm512_or_si512(out, opaque));
    }
}
}  // namespace avx512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

template <int Mode>
RowBlendFn Pick(bool texelAlpha, bool tint) {
    using namespace avx512;
    if (texelAlpha) return tint ? BlendRow<Mode, true, true> : BlendRow<Mode, true, false>;
    return tint ? BlendRow<Mode, false, true> : BlendRow<Mode, false, false>;
}
}  // namespace
#endif

RowBlendFn PickAvx512Row(int mode, bool texelAlpha, bool tint) {
#if defined(KIT_BLEND_X86)
    if (!HasAvx512()) return nullptr;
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
    (void)mode, (void)texelAlpha, (void)tint;
    return nullptr;
#endif
}
}  // namespace kit
