/*
 * Answers angle, line, distance and aiming questions for the rest of the game from one table of
 * cosines. Facings are kept in turns and wrapped to within half a turn of zero, and the turning
 * functions build on WrapTurn and TurnDifference to go the short way round. TableCos and TableSin
 * take radians, so callers multiply turns by kTwoPi first, as MovePolar does. The table is the one
 * piece of shared state and is built on first use, so no start-up order is needed for the two
 * functions.
 */
#include "core/angle.h"

#include "characters/char_state.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
double* g_table = nullptr;
}  // namespace

const double* SinCosTable = nullptr;

// Fills a quarter wave, with entry i holding the cosine of i × π / 200000. The last entry is set
// to an exact 0, because std::cos of the rounded π/2 leaves a tiny remainder. A second call does
// nothing, and a failed allocation ends the program.
void BuildSinCosTable() {
    if (g_table) return;
    g_table = new (std::nothrow) double[kSinCosTableSize];
    if (!g_table) {
        std::fputs("SinCos: not enough memory.\n", stderr);
        std::exit(1);
    }
    for (int i = 0; i < kSinCosTableSize - 1; ++i) g_table[i] = std::cos(i * kPi / 200000.0);
    g_table[kSinCosTableSize - 1] = 0.0;
    SinCosTable = g_table;
}

double TableCos(double x) {
    // A non-finite angle has no place on the circle: never index with it.
    if (!std::isfinite(x)) return 1.0;
    if (!g_table) BuildSinCosTable();
    double t = std::fabs(x) / kPi;
    // t counts half turns, here reduced to 0 up to 2. The mirror below uses cos(2π − x) = cos(x),
    // and the upper quarter is read back to front with its sign changed. For x = 2π/3, t is 0.667,
    // so the entry for 0.333 gives −0.5.
    t = t - 2.0 * std::trunc(t / 2.0);
    if (t > 1.0) t = 2.0 - t;
    if (t <= 0.5) return g_table[static_cast<int>(200000.0 * t)];
    return -g_table[static_cast<int>(200000.0 * (1.0 - t))];
}

double TableSin(double x) { return x == 0.0 ? 0.0 : TableCos(x - kPi / 2.0); }

// Each branch adds or removes whole turns: −0.75 becomes 0.25 and 0.75 becomes −0.25. A half turn
// may come out with either sign, as 0.5 gives −0.5 while −1.5 gives 0.5.
double WrapTurn(double a) { return a < -0.5 ? a + std::floor(0.5 - a) : a - std::floor(a + 0.5); }

double WrapTurnInPlace(double& a) { return a = WrapTurn(a); }

// The signed shortest turn. From 0.4 to −0.4 the plain difference is −0.8, and adding a turn gives
// the shorter 0.2. At exactly half a turn neither alternative is shorter, so the plain difference
// stays.
double TurnDifference(double from, double to) {
    const double d = WrapTurn(to) - WrapTurn(from);
    if (std::fabs(d - 1.0) < std::fabs(d)) return d - 1.0;
    if (std::fabs(d + 1.0) < std::fabs(d)) return d + 1.0;
    return d;
}

// The step is capped by the remaining difference, so the angle lands on the target instead of
// swinging past it. The step must not be negative, or the angle turns away.
double TurnTowards(double& angle, double target, double step) {
    const double d = TurnDifference(angle, target);
    if (d > 0.0) {
        angle += std::fmin(step, d);
    } else if (d < 0.0) {
        angle += std::fmax(-step, d);
    }
    return WrapTurnInPlace(angle);
}

// The angle and target are in radians, but the step is in turns.
double TurnTowardsRadians(double& angle, double target, double step) {
    double turns = angle / kTwoPi;
    TurnTowards(turns, target / kTwoPi, step);
    angle = WrapTurn(turns) * kTwoPi;
    return angle;
}

// Treats both pairs of points as endless lines, so the meeting point may lie outside them.
// Parallel or coinciding lines return false and leave out untouched.
bool IntersectLines(double out[2], double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4) {
    const double den = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    if (den == 0.0) return false;
    const double d1 = x2 * y1 - x1 * y2;
    const double d3 = x4 * y3 - x3 * y4;
    out[0] = ((x4 - x3) * d1 - (x2 - x1) * d3) / den;
    out[1] = ((y4 - y3) * d1 - (y2 - y1) * d3) / den;
    return true;
}

double DistancePointToLine(double x1, double y1, double x2, double y2, double px, double py) {
    if (x1 == x2 && y1 == y2) return std::hypot(px - x1, py - y1);
    return std::fabs((x1 - x2) * (py - y1) + (y2 - y1) * (px - x1)) /
           std::sqrt((x1 - x2) * (x1 - x2) + (y2 - y1) * (y2 - y1));
}

double DistancePointToSegment(double px, double py, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0) return std::hypot(px - x1, py - y1);
    // The foot of the perpendicular as a share of the segment, 0 at the first end and 1 at the
    // second.
    const double t = ((px - x1) * dx + (py - y1) * dy) / length2;
    if (t <= 0.0) return std::hypot(px - x1, py - y1);
    if (t >= 1.0) return std::hypot(px - x2, py - y2);
    return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

namespace {
void MovePolar(double& angle, double& radius, double dx, double dy) {
    const double x = radius * TableCos(kTwoPi * angle) + dx;
    const double y = radius * TableSin(kTwoPi * angle) + dy;
    angle = std::atan2(y, x) / kTwoPi;
    radius = std::sqrt(x * x + y * y);
}
}  // namespace

// The direction is in radians, although the angle being moved is in turns.
void MovePolarOffsetByStep(double& angle, double& radius, double length, double direction) {
    MovePolar(angle, radius, length * TableCos(direction), length * TableSin(direction));
}

void MovePolarOffset(double& angle, double& radius, double dx, double dy) { MovePolar(angle, radius, dx, dy); }

bool IsWithinRangeWithTurnPenalty(double x1, double y1, double z1, double x2, double y2, double z2, double zWeight,
                                  double facing, double range, double turnWeight) {
    double d = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + zWeight * (z1 - z2) * (z1 - z2);
    if (turnWeight != 0.0) {
        const double dir = std::atan2(y2 - y1, x2 - x1) / kTwoPi;
        // Being off the facing stretches the distance by k. With turnWeight 2 and a target
        // straight behind, the difference is 0.5 and k is 2, so the reach is halved. The distance
        // is still squared here, hence k × k.
        const double k = 1.0 + turnWeight * std::fabs(TurnDifference(facing, dir));
        d *= k * k;
    }
    return range * range > d;
}

double AimAngleWithLead(const CharState& shooter, const CharState* target, double s) {
    if (!target) return shooter.GetFacing();
    double vx = 0.0, vy = 0.0;
    target->GetVelocity(vx, vy);
    const double plain = shooter.GetAimAngle(0.0);
    if ((vx == 0.0 && vy == 0.0) || s == 0.0) return plain;
    // Solves |D + V·t| = s·t for the meeting time t, where b is half the usual linear coefficient.
    // With D = (3, 0), V = (0, 3) and s = 5, a is −16, c is 9 and t is 0.75, which aims about
    // 0.102 turns. Without a usable time the plain aim is returned.
    const double a = vx * vx + vy * vy - s * s;
    if (a == 0.0) return plain;
    const double dx = target->x - shooter.x;
    const double dy = target->y - shooter.y;
    const double b = dx * vx + dy * vy;
    const double c = dx * dx + dy * dy;
    const double disc = b * b - a * c;
    if (!(disc > 0.0)) return plain;
    const double root = std::sqrt(disc);
    const double t1 = (-b - root) / a;
    const double t2 = (root - b) / a;
    // The first meeting in the future: the smallest positive time.
    double t = 0.0;
    if (t1 > 0.0 && (t2 <= 0.0 || t1 < t2)) {
        t = t1;
    } else if (t2 > 0.0) {
        t = t2;
    }
    if (t == 0.0) return plain;
    return std::atan2((dy / t + vy) / s, (dx / t + vx) / s) / kTwoPi;
}
