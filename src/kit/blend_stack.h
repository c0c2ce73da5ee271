// Many faint alpha blends onto one row at once, for pictures drawn at
// several places (a blur's offset copies).
#pragma once

#include <cstdint>

namespace kit {
// Alpha blends of `count` rows of opaque texels onto one row of an opaque
// target, srcs[0] first, at one strength 1 … 127 (of 256) and without tint:
// the very pixels of `count` row blends, each pixel kept in registers
// throughout.
void BlendRowStackAlpha(uint32_t* dst, const uint32_t* const* srcs, int count, int n, int strength256);
}  // namespace kit
