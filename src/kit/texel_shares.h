// Additive and subtractive drawing of mapped pictures with what each texel
// adds (or takes away) worked out once per picture instead of once per
// pixel: under one blend strength and tint that share depends on the texel
// alone, and the blend of a pixel is then one saturating add.
#pragma once

#include "kit/blend.h"
#include "kit/source_view.h"

#include <cstdint>
#include <vector>

namespace kit {
// The share of one texel (already keyed for pictures drawn with black left
// out): the colour channels the blend adds or takes away, and an alpha byte
// of 0 for a transparent texel (alpha 0, drawn with its alpha), else 255.
uint32_t TexelShare(uint32_t texel, bool texelAlpha, const BlendParams& params);

// The shares of every texel of the view, row after row (pitch src.w).
void MakeTexelShares(const SourceView& src, const BlendParams& params, std::vector<uint32_t>& out);

// dst[0 … n) saturated by ± shares[0 … n), made opaque: the very pixels the
// row blender gives for the texels behind the shares. Like it, whole groups
// of four transparent texels from the row's start leave the target alone.
void AddShares(uint32_t* dst, const uint32_t* shares, int n, bool subtract);
}  // namespace kit
