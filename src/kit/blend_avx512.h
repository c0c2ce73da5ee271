// Row blenders taking sixteen pixels to a vector, for machines with AVX-512:
// the very pixels of the SSE2 and AVX2 blenders (blend_simd.h), the row's
// last pixels through masked loads and stores instead of one by one.
#pragma once

#include "kit/blend.h"

namespace kit {
// Null where the machine lacks AVX-512 (F, VL, BW) or the build is not for x86.
RowBlendFn PickAvx512Row(int mode, bool texelAlpha, bool tint);
// The same blend fed by a walk over a picture (gathered texels).
GatherBlendFn PickAvx512GatherRow(int mode, bool texelAlpha, bool tint);
}  // namespace kit
