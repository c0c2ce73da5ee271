#include "kit/texel_fetch.h"

#include "kit/cpu_features.h"

#include <algorithm>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KIT_FETCH_X86 1
#endif

namespace kit {
namespace {
#if defined(KIT_FETCH_X86)
// The eight texels at lane points (u, v) into out[0 … 8).
__attribute__((target("avx2"))) inline void Gather8(const int* pixels, __m256i pitch, __m256i u, __m256i v,
                                                    uint32_t* out) {
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(v, 16), pitch), _mm256_srli_epi32(u, 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_i32gather_epi32(pixels, index, 4));
}

// All values fit 32 bits: lanes step on by eight steps with wrap-around
// additions, which still land on the exact values of the lanes in use.
__attribute__((target("avx2"))) int GatherAvx2(const uint32_t* pixels, int pitch, int u, int v, int su, int sv, int n,
                                               uint32_t* out) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i laneU = _mm256_mullo_epi32(lane, _mm256_set1_epi32(su));
    const __m256i laneV = _mm256_mullo_epi32(lane, _mm256_set1_epi32(sv));
    __m256i pu = _mm256_add_epi32(_mm256_set1_epi32(u), laneU);
    __m256i pv = _mm256_add_epi32(_mm256_set1_epi32(v), laneV);
    const __m256i stepU = _mm256_slli_epi32(_mm256_set1_epi32(su), 3);
    const __m256i stepV = _mm256_slli_epi32(_mm256_set1_epi32(sv), 3);
    const __m256i rowPitch = _mm256_set1_epi32(pitch);
    const int* base = reinterpret_cast<const int*>(pixels);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Gather8(base, rowPitch, pu, pv, out + i);
        pu = _mm256_add_epi32(pu, stepU);
        pv = _mm256_add_epi32(pv, stepV);
    }
    // The last few: the eight that end the row, some written a second time with the same texels.
    if (i < n) {
        const int last = n - 8;
        const int lastU = static_cast<int>(u + int64_t{su} * last), lastV = static_cast<int>(v + int64_t{sv} * last);
        Gather8(base, rowPitch, _mm256_add_epi32(_mm256_set1_epi32(lastU), laneU),
                _mm256_add_epi32(_mm256_set1_epi32(lastV), laneV), out + last);
    }
    return n;
}

// Eight texels of one picture row from a window of sixteen: two loads and two
// lane permutes instead of a gather. Lane points u + su·lane, |su| ≤ two
// texels, all inside [0, w), w ≥ 16; `row` is the picture row.
__attribute__((target("avx2"))) inline void Window8(const uint32_t* row, int w, int u, int su, __m256i laneU,
                                                    uint32_t* out) {
    const int first = u >> 16, last = (u + 7 * su) >> 16;
    const int base = std::min(std::min(first, last), w - 16);
    const __m256i rel =
        _mm256_sub_epi32(_mm256_srli_epi32(_mm256_add_epi32(_mm256_set1_epi32(u), laneU), 16), _mm256_set1_epi32(base));
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 8));
    const __m256i upper = _mm256_cmpgt_epi32(rel, _mm256_set1_epi32(7));
    const __m256i texels =
        _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(lo, rel), _mm256_permutevar8x32_epi32(hi, rel), upper);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), texels);
}

__attribute__((target("avx2"))) int RowWindowsAvx2(const uint32_t* row, int w, int u, int su, int n, uint32_t* out) {
    const __m256i laneU = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(su));
    int i = 0;
    for (; i + 8 <= n; i += 8) Window8(row, w, u + su * i, su, laneU, out + i);
    // The last few: the eight that end the row, some written a second time with the same texels.
    if (i < n) Window8(row, w, u + su * (n - 8), su, laneU, out + n - 8);
    return n;
}

// The sixteen lanes from `at` on, through plain loads and a store, when the
// texels they need (from the smallest column they reach) lie a whole window
// before the row's end: sixteen texels for steps of at most one (one load
// and a one-source permute), else 32. False, with nothing written, otherwise.
__attribute__((target("avx512f"))) inline bool PlainGroup(const uint32_t* row, int w, int u, int su, __m512i laneU, int at,
                                                          uint32_t* out) {
    const bool shortSteps = su >= -(1 << 16) && su <= (1 << 16);
    const int first = static_cast<int>(u + int64_t{su} * at), last = static_cast<int>(first + int64_t{su} * 15);
    const int base = std::min(first >> 16, last >> 16);
    if (base > w - (shortSteps ? 16 : 32)) return false;
    const __m512i column = _mm512_maskz_srli_epi32(0xFFFF, _mm512_add_epi32(_mm512_set1_epi32(first), laneU), 16);
    const __m512i index = _mm512_sub_epi32(column, _mm512_set1_epi32(base));
    const __m512i a = _mm512_loadu_si512(row + base);
    const __m512i texels = shortSteps ? _mm512_maskz_permutexvar_epi32(0xFFFF, index, a)
                                      : _mm512_permutex2var_epi32(a, index, _mm512_loadu_si512(row + base + 16));
    _mm512_storeu_si512(out + at, texels);
    return true;
}

// Sixteen lanes at a time, each taken from the 32 texels of the row that
// start at the smallest column the lanes reach: two loads and one permute
// instead of a gather. Loads stop at the row's end (masked lanes read
// nothing), so no texel past the picture is touched.
__attribute__((target("avx512f"))) int RowAvx512(const uint32_t* row, int w, int u, int su, int n, uint32_t* out) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i laneU = _mm512_mullo_epi32(lane, _mm512_set1_epi32(su));
    const auto address = reinterpret_cast<uintptr_t>(row);
    // Groups of sixteen whose texels start at least a window before the
    // row's end take plain loads and stores.
    int i = 0;
    while (i + 16 <= n && PlainGroup(row, w, u, su, laneU, i, out)) i += 16;
    // A short last group: the sixteen that end the row, some written a second time with the same texels.
    if (i < n && i + 16 > n && n >= 16 && PlainGroup(row, w, u, su, laneU, n - 16, out)) i = n;
    // The rest (a short last group, or groups near the row's end) with loads that stop at it.
    for (; i < n; i += 16) {
        const int k = n - i < 16 ? n - i : 16;
        const int first = static_cast<int>(u + int64_t{su} * i), last = static_cast<int>(first + int64_t{su} * (k - 1));
        const int base = std::min(first >> 16, last >> 16);
        const int avail = w - base;
        const auto low = static_cast<__mmask16>(avail >= 16 ? 0xFFFFu : (1u << avail) - 1);
        const auto high = static_cast<__mmask16>(avail >= 32 ? 0xFFFFu : avail <= 16 ? 0u : (1u << (avail - 16)) - 1);
        const __m512i a = _mm512_maskz_loadu_epi32(low, reinterpret_cast<const void*>(address + uintptr_t(base) * 4));
        const __m512i b =
            _mm512_maskz_loadu_epi32(high, reinterpret_cast<const void*>(address + (uintptr_t(base) + 16) * 4));
        // Lanes past the row's end wrap to any column: they are not stored.
        // (The zero-masked shift: GCC 12 warns of the unmasked one's undefined fill.)
        const __m512i column = _mm512_maskz_srli_epi32(0xFFFF, _mm512_add_epi32(_mm512_set1_epi32(first), laneU), 16);
        const __m512i at = _mm512_sub_epi32(column, _mm512_set1_epi32(base));
        _mm512_mask_storeu_epi32(out + i, static_cast<__mmask16>((1u << k) - 1), _mm512_permutex2var_epi32(a, at, b));
    }
    return n;
}
#endif
}  // namespace

int FetchRowTexelsWide(const uint32_t* row, int w, int64_t u, int64_t su, int n, uint32_t* out) {
#if defined(KIT_FETCH_X86)
    // Sixteen steps of under two texels each span at most 32 texels.
    constexpr int64_t kTop = std::numeric_limits<int32_t>::max();
    if (n <= 0 || w <= 0 || su <= -(int64_t{2} << 16) || su >= (int64_t{2} << 16) || !HasAvx512()) return 0;
    const int64_t lastU = u + su * (n - 1);
    if (std::min(u, lastU) < 0 || std::max(u, lastU) > kTop || (std::max(u, lastU) >> 16) >= w) return 0;
    return RowAvx512(row, w, static_cast<int>(u), static_cast<int>(su), n, out);
#else
    (void)row, (void)w, (void)u, (void)su, (void)n, (void)out;
    return 0;
#endif
}

int GatherTexelsWide(const uint32_t* pixels, int64_t pitch, int64_t u, int64_t v, int64_t su, int64_t sv, int n,
                     uint32_t* out) {
#if defined(KIT_FETCH_X86)
    if (n < 8 || !HasAvx2()) return 0;
    constexpr int64_t kTop = std::numeric_limits<int32_t>::max();
    const int64_t lastU = u + su * (n - 1), lastV = v + sv * (n - 1);
    const int64_t topU = std::max(u, lastU), topV = std::max(v, lastV);
    if (std::min(u, lastU) < 0 || std::min(v, lastV) < 0 || topU > kTop || topV > kTop || pitch < 0 ||
        (topV >> 16) * pitch + (topU >> 16) > kTop)
        return 0;
    // Between two points that fit, the steps fit too.
    return GatherAvx2(pixels, static_cast<int>(pitch), static_cast<int>(u), static_cast<int>(v), static_cast<int>(su),
                      static_cast<int>(sv), n, out);
#else
    (void)pixels, (void)pitch, (void)u, (void)v, (void)su, (void)sv, (void)n, (void)out;
    return 0;
#endif
}

int FetchRowWide(const uint32_t* row, int64_t w, int64_t u, int64_t su, int n, uint32_t* out) {
#if defined(KIT_FETCH_X86)
    constexpr int64_t kMaxStep = int64_t{2} << 16;
    if (n < 8 || w < 16 || w > (int64_t{1} << 14) || su < -kMaxStep || su > kMaxStep || !HasAvx2()) return 0;
    const int64_t lastU = u + su * (n - 1);
    if (std::min(u, lastU) < 0 || std::max(u, lastU) >= (w << 16)) return 0;
    return RowWindowsAvx2(row, static_cast<int>(w), static_cast<int>(u), static_cast<int>(su), n, out);
#else
    (void)row, (void)w, (void)u, (void)su, (void)n, (void)out;
    return 0;
#endif
}
}  // namespace kit
