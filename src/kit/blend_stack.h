// Alpha blends onto opaque rows with the pixels kept in registers: many
// faint rows onto one at once, for pictures drawn at several places (a blur's
// offset copies), and one colour onto a row, for shapes.
#pragma once

#include <cstdint>

namespace kit {
// Alpha blends of `count` rows of opaque texels onto one row of an opaque
// target, srcs[0] first, at one strength 1 … 127 (of 256) and without tint:
// the very pixels of `count` row blends, each pixel kept in registers
// throughout.
void BlendRowStackAlpha(uint32_t* dst, const uint32_t* const* srcs, int count, int n, int strength256);

// dst[0 … n) alpha-blended with one colour at strength256 0 … 256: the
// pixels of a row blend of texels of that (already tinted) colour.
void BlendRowSolidAlpha(uint32_t* dst, int n, uint32_t colour, int strength256);
}  // namespace kit
