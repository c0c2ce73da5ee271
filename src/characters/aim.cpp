// The aim point and the target check. The scatter comes from the random
// table indexed by frame numbers, so the same frame and character give the
// same point.
#include "characters/char_effects.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "dungeon/floor_search.h"

#include <algorithm>
#include <cmath>

namespace {
// Facing is kept in turns; this factor converts turns to radians.
constexpr double kTwoPi = 2.0 * M_PI;

struct AimPoint {
    double x, y, z;
};

// RT[k] mod m as a fraction of m.
double TableFraction(long long k, int m) { return static_cast<double>(RandomTableAt(k) % m) / m; }

// Confusion overrides everything, even a target. Otherwise the point is the target's body centre,
// with the spread and then the darkness offset added.
AimPoint ComputeAim(const CharState& c, double s) {
    if (c.StatusRuns(kStatusConfuse)) {
        // The integer division holds the angle for 23 frames, and the 13 entries per id give
        // characters different angles in the same frame.
        const double theta = kTwoPi * TableFraction(13LL * c.id + PlayFrame / 23, 661);
        return {c.x + 3.0 * TableCos(theta), c.y + 3.0 * TableSin(theta), c.z + 1.3 * TableSin(theta)};
    }
    const CharState* t = c.target;
    if (!t) {
        const double phi = kTwoPi * c.GetFacing();
        return {c.x + 5.0 * TableCos(phi), c.y + 5.0 * TableSin(phi), c.z};
    }
    AimPoint p{t->x, t->y, t->z + t->radius};
    if (s != 0.0) {
        // The spread shifts the table index: at frame 72 with s = 2 it is 2 + 22 = 24, and it
        // moves on every 36 frames.
        const long long i = PlayFrame / 36 - static_cast<long long>(TruncToInt(-11.0 * s));
        p.x += s * (2.0 * TableFraction(i, 637) - 1.0);
        p.y += s * (2.0 * TableFraction(i, 391) - 1.0);
        p.z += 0.7 * s * (2.0 * TableFraction(PlayFrame / 36, 275) - 1.0);
    }
    if (c.StatusRuns(kStatusDarkness)) {
        // The blur grows with the distance along the axes: 5 cells give m = 4, f = 3.2 and a
        // radius of 5.7. It is 2.5 up to one cell and at most 7.
        const double d = std::fabs(t->x - c.x) + std::fabs(t->y - c.y);
        const double m = std::max(d - 1.0, 0.0);
        const double f = std::min(m * m / 5.0, 4.5);
        const double psi =
            kTwoPi * TableFraction(static_cast<long long>(c.statusTimers[kStatusDarkness]) + PlayFrame, 133);
        p.x += (2.5 + f) * TableCos(psi);
        p.y += (2.5 + f) * TableSin(psi);
    }
    return p;
}
}  // namespace

double CharState::GetAimX(double spread) const { return ComputeAim(*this, spread).x; }
double CharState::GetAimY(double spread) const { return ComputeAim(*this, spread).y; }
double CharState::GetAimZ(double spread) const { return ComputeAim(*this, spread).z; }

// The result is in turns, from -0.5 to 0.5. Both coordinates come from separate computations,
// which agree because the scatter depends on the frame and not on a running generator.
double CharState::GetAimAngle(double spread) const {
    if (!target) return GetFacing();
    const double ay = GetAimY(spread);
    const double ax = GetAimX(spread);
    return std::atan2(ay - y, ax - x) / kTwoPi;
}

// Every path returns true; the outcome shows only in whether the target is still set.
bool CharState::RecheckTarget(DungeonSession* session, double range, double angleWeight) {
    const CharState* t = target;
    if (!t) return true;
    if (t == this) {
        ClearTarget();
        return true;
    }
    if (WatchMode && t->IsHeroine() && t->hp <= 0 && IsLineClear(session, x, y, t->x, t->y, false)) return true;
    if (std::fabs(t->x - x) + std::fabs(t->y - y) >= range + 3.0) return true;
    if (!IsWithinRangeWithTurnPenalty(x, y, z, t->x, t->y, t->z, 0.25, GetFacing(), range, angleWeight)) ClearTarget();
    return true;
}
