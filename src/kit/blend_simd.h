// Vector row blenders (SSE2, and AVX2 where the machine has it) for every
// blend mode onto opaque targets, equal to the formulas of blend_formula.h
// pixel for pixel.
#pragma once

#include "kit/blend.h"

namespace kit {
// dst := src with alpha 255: pictures drawn opaque without blending.
void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int n, const BlendParams& params);

// Null when no vector routine serves the combination (or the machine has no
// SSE2). Sixteen pixels to a vector where the machine has AVX-512.
RowBlendFn PickSimdRow(int mode, bool texelAlpha, bool tint);
// The same at most eight pixels to a vector (AVX2, else SSE2).
RowBlendFn PickSimdRowUpToAvx2(int mode, bool texelAlpha, bool tint);
}  // namespace kit
