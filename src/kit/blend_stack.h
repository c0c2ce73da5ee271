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

// One row of a picture drawn at a place: column x of the target takes
// row[x − shift], within the columns [left, right) the place covers.
struct StackPlace {
    const uint32_t* row;
    long long shift;
    int left, right;
};

// The columns [x0, x1) of the same blends where the places cover different
// columns (the ends of a blur's rows): every place blended in turn onto the
// columns it covers, columns that no place covers left alone. False, with
// nothing drawn, where the machine lacks the vector instructions this takes.
bool BlendRowStackAlphaCovering(uint32_t* dst, const StackPlace* places, int count, int x0, int x1, int strength256);

// dst[0 … n) := src | 0xFF000000 thirty-two pixels at a time where the
// machine has AVX2; returns how many pixels it did (a multiple of 32).
int CopyRowOpaqueWide(uint32_t* dst, const uint32_t* src, int n);

// dst[0 … n) alpha-blended with one colour at strength256 0 … 256: the
// pixels of a row blend of texels of that (already tinted) colour.
void BlendRowSolidAlpha(uint32_t* dst, int n, uint32_t colour, int strength256);
}  // namespace kit
