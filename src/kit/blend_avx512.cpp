#include "kit/blend_avx512.h"

#include "kit/blend_formula.h"
#include "kit/cpu_features.h"

#include <algorithm>
#include <cstddef>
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

// What a row's vectors share: the strength, the tint and a few constants.
struct Setup {
    V zero = _mm512_setzero_si512();
    V opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    V rgb = _mm512_set1_epi32(0xFFFFFF);
    V strength, constA, tint;
    int strength256;
    explicit Setup(const BlendParams& p)
        : strength(_mm512_set1_epi32(p.strength256)), constA(Lanes::Set16(static_cast<short>(p.strength256))),
          // Per 16-bit lane of one pixel: blue, green, red, alpha multipliers.
          tint(_mm512_set1_epi64(static_cast<long long>(p.tint256[2]) | static_cast<long long>(p.tint256[1]) << 16 |
                                 static_cast<long long>(p.tint256[0]) << 32 | 256LL << 48)),
          strength256(p.strength256) {}
};

// Texels s onto the `live` lanes of dst. As the narrower blenders do, a
// group of four fully transparent texels among the row's first `grouped`
// pixels (counted from this vector) leaves its pixels alone, alpha bytes
// included, while the row's last one to three pixels are always blended.
template <int Mode, bool TexelAlpha, bool Tint>
inline void BlendVector(uint32_t* dst, V s, __mmask16 live, int grouped, const Setup& k) {
    __mmask16 write = live;
    V aLo = k.constA, aHi = k.constA;
    if constexpr (TexelAlpha) {
        V a = Srl32<24>(s);
        const unsigned groupLanes = grouped >= 16 ? 0xFFFFu : (1u << grouped) - 1;
        write = static_cast<__mmask16>(live & ~(WholeGroups(_mm512_cmpeq_epi32_mask(a, k.zero)) & groupLanes));
        if (write == 0) return;
        // Opaque texels at full strength cover the target: coverage 256 leaves c.
        if (!Tint && Mode == kBlendAlpha && k.strength256 == 256 &&
            (_mm512_cmpeq_epi32_mask(a, _mm512_set1_epi32(255)) & write) == write) {
            Store(dst, write, _mm512_or_si512(s, k.opaque));
            return;
        }
        a = Srl32<8>(_mm512_mullo_epi16(a, k.strength));   // products fit 16 bits
        a = _mm512_add_epi32(a, Srl32<7>(a));
        a = _mm512_or_si512(a, Sll32<16>(a));
        aLo = Unpack32Lo(a);
        aHi = Unpack32Hi(a);
    }
    const V d = Load(dst, live);
    if constexpr (Mode == kBlendAdd || Mode == kBlendSubtract) {
        // Black texels add or take away nothing: opaque pixels under them stay as they are.
        const V moved = _mm512_or_si512(_mm512_and_si512(s, k.rgb), _mm512_maskz_andnot_epi32(0xFFFF, d, k.opaque));
        if ((_mm512_test_epi32_mask(moved, moved) & write) == 0) return;
    }
    V sLo = _mm512_unpacklo_epi8(s, k.zero), sHi = _mm512_unpackhi_epi8(s, k.zero);
    if constexpr (Tint) {
        sLo = Round8(Lanes::Mul16(sLo, k.tint));
        sHi = Round8(Lanes::Mul16(sHi, k.tint));
    }
    const V dLo = _mm512_unpacklo_epi8(d, k.zero), dHi = _mm512_unpackhi_epi8(d, k.zero);
    const V out = _mm512_packus_epi16(Channels<Mode>(dLo, sLo, aLo), Channels<Mode>(dHi, sHi, aHi));
    Store(dst, write, _mm512_or_si512(out, k.opaque));
}

inline __mmask16 LiveLanes(int left) { return static_cast<__mmask16>(left >= 16 ? 0xFFFFu : (1u << left) - 1); }

template <int Mode, bool TexelAlpha, bool Tint>
void BlendRow(uint32_t* dst, const uint32_t* src, int n, const BlendParams& p) {
    const Setup k(p);
    const int grouped = n & ~3;
    for (int i = 0; i < n; i += 16) {
        const __mmask16 live = LiveLanes(n - i);
        BlendVector<Mode, TexelAlpha, Tint>(dst + i, Load(src + i, live), live, grouped - i, k);
    }
}

// The same with the texels gathered straight from the picture, sixteen at a
// time, instead of read from a fetched row: what fetching the row and then
// blending it gives, without the row.
template <int Mode, bool TexelAlpha, bool Tint>
void BlendGatheredRow(uint32_t* dst, const TexelWalk& w, int n, const BlendParams& p) {
    const Setup k(p);
    const int grouped = n & ~3;
    const V lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const V laneU = _mm512_mullo_epi32(lane, _mm512_set1_epi32(w.su));
    const V laneV = _mm512_mullo_epi32(lane, _mm512_set1_epi32(w.sv));
    const V pitch = _mm512_set1_epi32(w.pitch);
    // All values fit 32 bits: lanes step on with wrap-around additions,
    // which still land on the exact values of the lanes in use.
    V pu = _mm512_add_epi32(_mm512_set1_epi32(w.u), laneU), pv = _mm512_add_epi32(_mm512_set1_epi32(w.v), laneV);
    const V stepU = _mm512_set1_epi32(static_cast<int>(static_cast<unsigned>(w.su) << 4));
    const V stepV = _mm512_set1_epi32(static_cast<int>(static_cast<unsigned>(w.sv) << 4));
    // Along one picture row with steps of at most a texel, sixteen lanes reach
    // at most sixteen columns: one load and a permute where they lie a whole
    // window before the row's end.
    const bool alongRow = w.sv == 0 && w.su >= -(1 << 16) && w.su <= (1 << 16);
    const uint32_t* row = w.pixels + static_cast<ptrdiff_t>(w.v >> 16) * w.pitch;
    for (int i = 0; i < n; i += 16) {
        const __mmask16 live = LiveLanes(n - i);
        V s;
        const V column = Srl32<16>(pu);
        const int lastLane = i + std::min(15, n - 1 - i);
        const int base = alongRow ? std::min(w.u + w.su * i, w.u + w.su * lastLane) >> 16 : 0;
        if (alongRow && base <= w.w - 16) {
            s = _mm512_maskz_permutexvar_epi32(live, _mm512_sub_epi32(column, _mm512_set1_epi32(base)),
                                               _mm512_loadu_si512(row + base));
        } else {
            const V index = _mm512_add_epi32(_mm512_mullo_epi32(Srl32<16>(pv), pitch), column);
            s = _mm512_mask_i32gather_epi32(k.zero, live, index, w.pixels, 4);
        }
        // Black texels become transparent, all others opaque.
        if (w.keyBlack) s = _mm512_maskz_or_epi32(_mm512_test_epi32_mask(s, k.rgb), s, k.opaque);
        BlendVector<Mode, TexelAlpha, Tint>(dst + i, s, live, grouped - i, k);
        pu = _mm512_add_epi32(pu, stepU);
        pv = _mm512_add_epi32(pv, stepV);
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

template <int Mode>
GatherBlendFn PickGather(bool texelAlpha, bool tint) {
    using namespace avx512;
    if (texelAlpha) return tint ? BlendGatheredRow<Mode, true, true> : BlendGatheredRow<Mode, true, false>;
    return tint ? BlendGatheredRow<Mode, false, true> : BlendGatheredRow<Mode, false, false>;
}
}  // namespace
#endif

RowBlendFn PickAvx512Row(int mode, bool texelAlpha, bool tint) {
#if defined(KIT_BLEND_X86)
    if (!HasAvx512()) return nullptr;
    return ForBlendMode<RowBlendFn>(mode, [&]<int Mode>() { return Pick<Mode>(texelAlpha, tint); });
#else
    (void)mode, (void)texelAlpha, (void)tint;
    return nullptr;
#endif
}

GatherBlendFn PickAvx512GatherRow(int mode, bool texelAlpha, bool tint) {
#if defined(KIT_BLEND_X86)
    if (!HasAvx512()) return nullptr;
    return ForBlendMode<GatherBlendFn>(mode, [&]<int Mode>() { return PickGather<Mode>(texelAlpha, tint); });
#else
    (void)mode, (void)texelAlpha, (void)tint;
    return nullptr;
#endif
}
}  // namespace kit
