// Four-pixels-at-a-time row blenders (SSE2) for every blend mode onto opaque
// targets, equal to the formulas of blend_formula.h pixel for pixel.
#pragma once

#include "kit/blend.h"

namespace kit {
// Null when no vector routine serves the combination (or the machine has no SSE2).
RowBlendFn PickSimdRow(int mode, bool texelAlpha, bool tint);
}  // namespace kit
