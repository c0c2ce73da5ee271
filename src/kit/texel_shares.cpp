/*
 * Works out a picture's additive shares, then applies rows of them to a target by saturating
 * addition or subtraction. MakeTexelShares keys a row where needed and takes its colours from a
 * row blender run over black, or from TexelShare where none is picked. AddShares runs the widest
 * loop first and passes the index reached to the narrower ones. Both halves meet in the share's
 * alpha byte, which the group loops test to leave transparent stretches untouched.
 */
#include "kit/texel_shares.h"

#include "kit/blend_formula.h"
#include "kit/blend_simd.h"
#include "kit/cpu_features.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace kit {
namespace {
constexpr uint32_t kOpaque = 0xFF000000u;

// Each channel is held to 0 … 255 on its own: 200 + 100 gives 255, 50 − 80 gives 0. Alpha is not
// tested, so even a clear share makes the pixel opaque.
inline uint32_t AddOne(uint32_t d, uint32_t s, bool subtract) {
    uint32_t out = kOpaque;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int dc = static_cast<int>(d >> shift & 0xFF), sc = static_cast<int>(s >> shift & 0xFF);
        out |= static_cast<uint32_t>(subtract ? std::max(0, dc - sc) : std::min(255, dc + sc)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
inline __m128i Saturate(__m128i d, __m128i s, bool subtract) {
    return subtract ? _mm_subs_epu8(d, s) : _mm_adds_epu8(d, s);
}

// Groups of four from i while they last; returns the first pixel left.
int AddGroups(uint32_t* dst, const uint32_t* shares, int i, int n, bool subtract) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque)), zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shares + i));
        // All sixteen mask bits are set only if all four shares have alpha 0; a single other share
        // gets the whole group written.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), zero)) == 0xFFFF) continue;
        __m128i* at = reinterpret_cast<__m128i*>(dst + i);
        // Subtracting a share's alpha of 255 leaves 0, so the OR has to restore it.
        _mm_storeu_si128(at, _mm_or_si128(Saturate(_mm_loadu_si128(at), s, subtract), opaque));
    }
    return i;
}

// Eight at a time, both groups of four in one vector.
__attribute__((target("avx2"))) int AddGroupsAvx2(uint32_t* dst, const uint32_t* shares, int n, bool subtract) {
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque)), zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shares + i));
        const auto clear = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, opaque), zero)));
        // The full store below would make a clear half opaque, so both halves go to the loop of
        // four, which tests each by itself.
        if ((clear & 0xFFFFu) == 0xFFFFu || (clear >> 16) == 0xFFFFu) {
            AddGroups(dst, shares, i, i + 8, subtract);
            continue;
        }
        __m256i* at = reinterpret_cast<__m256i*>(dst + i);
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i out = subtract ? _mm256_subs_epu8(d, s) : _mm256_adds_epu8(d, s);
        _mm256_storeu_si256(at, _mm256_or_si256(out, opaque));
    }
    return i;
}
#endif
}  // namespace

uint32_t TexelShare(uint32_t texel, bool texelAlpha, const BlendParams& params) {
    const int a = texelAlpha ? TexelCoverage(static_cast<int>(texel >> 24), params.strength256) : params.strength256;
    // The alpha byte is a mark, not a coverage: a texel alpha of 1 already gives 255.
    uint32_t out = texelAlpha && texel >> 24 == 0 ? 0 : kOpaque;
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        const int c = Scale256(static_cast<int>(texel >> shift & 0xFF) * params.tint256[k]);
        out |= static_cast<uint32_t>(Scale256(c * a)) << shift;
    }
    return out;
}

void MakeTexelShares(const SourceView& src, const BlendParams& params, std::vector<uint32_t>& out) {
    out.resize(static_cast<size_t>(src.w) * static_cast<size_t>(src.h));
    const bool texelAlpha = src.TexelAlpha(), keyed = src.kind == SourceKind::KeyBlack;
    // A share's colours are what an additive blend adds to black: the vector
    // row blender works them out for a whole row at once.
    const RowBlendFn add = PickSimdRow(kBlendAdd, texelAlpha, true);
    // Holds the keyed row so the picture itself stays unchanged. It outlives the call, so calls
    // must not overlap.
    static std::vector<uint32_t> keys;
    keys.resize(static_cast<size_t>(src.w));
    for (int y = 0; y < src.h; ++y) {
        const uint32_t* row = src.Row(y);
        if (keyed) {
            std::transform(row, row + src.w, keys.begin(), KeyTexel);
            row = keys.data();
        }
        uint32_t* to = out.data() + static_cast<size_t>(y) * static_cast<size_t>(src.w);
        if (!add) {
            for (int x = 0; x < src.w; ++x) to[x] = TexelShare(row[x], texelAlpha, params);
            continue;
        }
        std::fill(to, to + src.w, kOpaque);
        add(to, row, src.w, params);
        for (int x = 0; x < src.w; ++x) {
            const bool clear = texelAlpha && row[x] >> 24 == 0;
            // Whatever alpha the blender left is replaced by the mark that AddGroups tests.
            to[x] = (to[x] & 0xFFFFFFu) | (clear ? 0 : kOpaque);
        }
    }
}

void AddShares(uint32_t* dst, const uint32_t* shares, int n, bool subtract) {
    int i = 0;
#if defined(__SSE2__)
    if (HasAvx2()) i = AddGroupsAvx2(dst, shares, n, subtract);
    // With AVX2 and n = 15, eight pixels are done before this, four here and three below.
    i = AddGroups(dst, shares, i, n, subtract);
#endif
    for (; i < n; ++i) dst[i] = AddOne(dst[i], shares[i], subtract);
}
}  // namespace kit
