// Safe conversions from doubles to pixel coordinates: NaN and values far
// outside the int range never reach a truncation (which would be undefined).
#pragma once

#include <cmath>
#include <initializer_list>

namespace kit {
// Largest magnitude a coordinate is held to; far beyond any picture, small
// enough that sums and products of two of them stay exact in a double.
constexpr double kCoordLimit = 1.0e8;

// Clamps to ±kCoordLimit; NaN becomes 0.
inline double ClampCoord(double v) {
    if (!(v == v)) return 0.0;
    if (v > kCoordLimit) return kCoordLimit;
    if (v < -kCoordLimit) return -kCoordLimit;
    return v;
}

// Saturating floor / ceil to int (NaN gives 0). Written out rather than
// through std::floor / std::ceil, which are calls on the baseline x86-64
// instruction set and sit in every scanned row.
inline int FloorToInt(double v) {
    v = ClampCoord(v);
    const int i = static_cast<int>(v);
    return i - (v < i ? 1 : 0);
}
inline int CeilToInt(double v) {
    v = ClampCoord(v);
    const int i = static_cast<int>(v);
    return i + (v > i ? 1 : 0);
}

inline bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
}  // namespace kit
