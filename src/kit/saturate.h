// Safe conversions from doubles to pixel coordinates: NaN and values far
// outside the int range never reach a truncation (which would be undefined).
#pragma once

#include <cmath>
#include <initializer_list>

namespace kit {
// Corners are held to this magnitude: far beyond anything the game places
// (integer corners are never moved by it), small enough that the scan's
// sums and products stay finite.
constexpr double kCoordLimit = 1.0e15;
// Texel coordinates and steps are held to this before going to 16.16 fixed
// point, where a row's sums must stay inside 64 bits.
constexpr double kTexelLimit = 1.0e8;
// Conversions to int saturate here.
constexpr double kIntLimit = 2.0e9;

// Clamps to ±limit; NaN becomes 0.
inline double Clamp(double v, double limit) {
    if (!(v == v)) return 0.0;
    if (v > limit) return limit;
    if (v < -limit) return -limit;
    return v;
}
inline double ClampCoord(double v) { return Clamp(v, kCoordLimit); }

// Saturating floor / ceil to int (NaN gives 0). Written out rather than
// through std::floor / std::ceil, which are calls on the baseline x86-64
// instruction set and sit in every scanned row.
inline int FloorToInt(double v) {
    v = Clamp(v, kIntLimit);
    const int i = static_cast<int>(v);
    return i - (v < i ? 1 : 0);
}
inline int CeilToInt(double v) {
    v = Clamp(v, kIntLimit);
    const int i = static_cast<int>(v);
    return i + (v > i ? 1 : 0);
}

inline bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
}  // namespace kit
