// Positions in cells as doubles and the int cells they fall in.
#pragma once

#include <cmath>

// floor(v) as an int, held far outside every grid for huge or non-finite
// values, so that the result can always be compared with a grid's bounds.
inline int CellOf(double v) {
    constexpr double kFar = 1.0e8;
    if (!(v > -kFar)) return -static_cast<int>(kFar);
    if (v > kFar) return static_cast<int>(kFar);
    return static_cast<int>(std::floor(v));
}

// Truncation toward zero, held the same way.
inline int CellTrunc(double v) {
    constexpr double kFar = 1.0e8;
    if (!(v > -kFar)) return -static_cast<int>(kFar);
    if (v > kFar) return static_cast<int>(kFar);
    return static_cast<int>(v);
}
