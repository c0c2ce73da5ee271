/*
 * Turns doubles into ints by clamping first, since casting a value out of range is undefined.
 */
#include "core/rounding.h"

#include <climits>
#include <cmath>

int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

int RoundHalfUp(double x) {
    const double tenths = std::trunc(x * 10.0);
    const int whole = TruncToInt(x);
    // fmod keeps the sign: -2.7 gives -7, so a negative value never goes up.
    if (std::fmod(tenths, 10.0) >= 5.0 && whole < INT_MAX) return whole + 1;
    return whole;
}
