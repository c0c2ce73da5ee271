/*
 * Does the arithmetic of values kept as an int and a separate fraction. Each sum or product of
 * fractions is split again: what stays below one is the new fraction, and the rest is carried into
 * the whole part. Whole parts are added in 64 bits and then held to the int range.
 */
#include "script/eval.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {
int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// A double that holds a whole number, as int64 without overflow (NaN: 0).
int64_t WholeOf(double d) {
    if (std::isnan(d)) return 0;
    // The bounds lie just inside the int64 range; casting a double beyond it would be undefined.
    return static_cast<int64_t>(std::clamp(d, -9.0e18, 9.0e18));
}

// The result keeps the sign of d: -1.25 gives -0.25.
double Frac(double d) { return std::isfinite(d) ? std::fmod(d, 1.0) : 0.0; }
}  // namespace

void EvalValue::SetDouble(double d) {
    const double f = Frac(d);
    Fraction = f;
    Whole = Saturate(Whole + WholeOf(d - f));
}

void EvalValue::Add(const EvalValue& b) {
    // With fractions 0.75 and 0.5, t is 1.25: 0.25 stays and 1 is carried.
    const double t = Fraction + b.Fraction;
    Fraction = Frac(t);
    Whole = Saturate(int64_t{Whole} + b.Whole + WholeOf(t - Fraction));
}

void EvalValue::Subtract(const EvalValue& b) {
    const double t = Fraction - b.Fraction;
    Fraction = Frac(t);
    Whole = Saturate(int64_t{Whole} - b.Whole + WholeOf(t - Fraction));
}

// Sums the four partial products. For 1.5 * 2.5, p is 2, q is 0.5 and t is 0.5 + 1 + 0.25 = 1.75,
// giving 3 and 0.75.
void EvalValue::Multiply(const EvalValue& b) {
    const int64_t p = int64_t{Whole} * b.Whole;
    const double q = static_cast<double>(Whole) * b.Fraction;
    const double qWhole = std::trunc(q);
    const double t = (q - qWhole) + static_cast<double>(b.Whole) * Fraction + Fraction * b.Fraction;
    const double f = Frac(t);
    Whole = Saturate(p + WholeOf(qWhole) + WholeOf(t - f));
    Fraction = f;
}

void EvalValue::Divide(int d) {
    if (d == 0) return;
    // INT_MIN / -1 would overflow, so -1 negates in 64 bits. The whole part's remainder is
    // dropped: 7.5 / 2 gives 3.25.
    Whole = d == -1 ? Saturate(-int64_t{Whole}) : Whole / d;
    Fraction = Frac(Fraction / d);
}

bool EvalValue::Equals(const EvalValue& b) const { return Whole == b.Whole && Fraction == b.Fraction; }
bool EvalValue::Less(const EvalValue& b) const {
    // Fractions decide only when the whole parts are equal.
    return Whole != b.Whole ? Whole < b.Whole : Fraction < b.Fraction;
}
bool EvalValue::Greater(const EvalValue& b) const { return b.Less(*this); }
bool EvalValue::LessEqual(const EvalValue& b) const { return !Greater(b); }
bool EvalValue::GreaterEqual(const EvalValue& b) const { return !Less(b); }

double EvalValue::ToDouble() const { return std::clamp(Whole, -10000, 10000) + Fraction; }
