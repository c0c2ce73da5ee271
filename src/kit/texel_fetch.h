// Nearest texels along a row of a mapped picture, eight at a time with the
// vector gathers of AVX2 where the machine has them (or, along one picture
// row, with loads and lane permutes).
#pragma once

#include <cstdint>

namespace kit {
// out[i] := pixels[((v + sv·i) >> 16) · pitch + ((u + su·i) >> 16)] for i in
// [0, n), u and v in 16.16 fixed point; every one of those points must lie
// inside the picture. Returns n, or 0 with nothing written where n < 8, the
// machine lacks AVX2 or the offsets do not fit 32 bits.
int GatherTexelsWide(const uint32_t* pixels, int64_t pitch, int64_t u, int64_t v, int64_t su, int64_t sv, int n,
                     uint32_t* out);

// out[i] := row[(u + su·i) >> 16] for i in [0, n) along one row of a picture
// `w` texels wide, every point inside it, at most two texels a step either
// way. Returns n, or 0 with nothing written where n < 8, w < 16 or above
// 16384, a step is longer, a point lies outside or the machine lacks AVX2.
int FetchRowWide(const uint32_t* row, int64_t w, int64_t u, int64_t su, int n, uint32_t* out);

// out[i] := row[(u + su·i) >> 16] for i in [0, n), every column inside
// [0, w), sixteen at a time from the row's own texels where the machine has
// AVX-512. Returns n, or 0 with nothing written where the machine lacks it,
// a step reaches two texels or more, or a column lies outside the row.
int FetchRowTexelsWide(const uint32_t* row, int w, int64_t u, int64_t su, int n, uint32_t* out);
}  // namespace kit
