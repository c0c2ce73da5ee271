// The path of the windy's lasers.
#include "characters/mg_record.h"
#include "core/angle.h"
#include "core/rounding.h"
#include "enemies/windy_laser.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// Checks the function that turns a laser's shape and its age in frames into a point. Up to age 60
// both types fly a closed loop from the spawn point; after it type 15080 runs straight out, while
// type 15081 follows a second curve past a bend to its target and then keeps its last step. The
// first tests check single landmarks of that path. The last one compares every point with the
// reference in namespace plain, which keeps nothing between calls, so a value carried over from
// another laser or age would show.
constexpr double kPi = std::numbers::pi;

WindyLaserShape Laser(int type, double direction, double ownerFacing) {
    WindyLaserShape l;
    l.type = type;
    l.x = 10.0;
    l.y = 20.0;
    l.direction = direction;
    l.ownerFacing = ownerFacing;
    // The target lies 2 cells out along the direction, so a fan laser made here is aimed straight
    // at it unless a test moves the target.
    l.targetX = l.x + 2.0 * std::cos(direction);
    l.targetY = l.y + 2.0 * std::sin(direction);
    return l;
}

TEST(WindyLaserTest, LoopLeavesAndComesBackToTheSpawnPoint) {
    for (int type : {15080, 15081}) {
        const WindyLaserShape l = Laser(type, 0.0, kPi / 2.0);
        double x = 0, y = 0;
        WindyLaserPointAt(l, 0, &x, &y);
        EXPECT_NEAR(x, 10.0, 1e-9);
        EXPECT_NEAR(y, 20.0, 1e-9);
        // Half way through the loop each inner control point weighs 3/8. They lie 5.5 cells out at
        // right angles, which gives about 2.06 on each axis and 2.9 in all.
        WindyLaserPointAt(l, 30, &x, &y);
        EXPECT_GT(std::hypot(x - 10.0, y - 20.0), 2.0) << type;  // swung away
        WindyLaserPointAt(l, 59, &x, &y);
        EXPECT_LT(std::hypot(x - 10.0, y - 20.0), 0.5) << type;  // nearly home
    }
}

TEST(WindyLaserTest, FourWayLaserRunsStraightOutAfterItsLoop) {
    const WindyLaserShape l = Laser(15080, kPi / 2.0, 0.0);
    double x = 0, y = 0;
    WindyLaserPointAt(l, 60, &x, &y);
    EXPECT_NEAR(x, 10.0, 1e-6);
    EXPECT_NEAR(y, 20.0, 1e-6);
    WindyLaserPointAt(l, 160, &x, &y);
    EXPECT_NEAR(x, 10.0, 1e-3);
    EXPECT_NEAR(y, 20.0 + 100 * 0.191, 1e-3);
}

TEST(WindyLaserTest, FanLaserReachesItsTargetAndGoesOnStraight) {
    const WindyLaserShape l = Laser(15081, 0.0, kPi);
    // Find the step at which the curve reaches the target.
    double x = 0, y = 0, px = 0, py = 0;
    // The step is searched for because it depends on the distance to the bend. At the curve's end
    // its parameter is exactly 1, so the point meets the target within rounding; -1 remains if
    // none does.
    int reached = -1;
    for (int age = 60; age < 120; ++age) {
        WindyLaserPointAt(l, age, &x, &y);
        if (std::hypot(x - l.targetX, y - l.targetY) < 1e-9) {
            reached = age;
            break;
        }
    }
    ASSERT_GT(reached, 60);
    // The straight part repeats the curve's last step, so 5 frames beyond the target lie 5 such
    // steps further.
    WindyLaserPointAt(l, reached - 1, &px, &py);
    WindyLaserPointAt(l, reached + 5, &x, &y);
    EXPECT_NEAR(x, l.targetX + (l.targetX - px) * 5, 1e-9);
    EXPECT_NEAR(y, l.targetY + (l.targetY - py) * 5, 1e-9);
}

TEST(WindyLaserTest, LaserOnItsTargetDoesNotDivideByZero) {
    WindyLaserShape l = Laser(15081, 0.0, 0.0);
    l.targetX = l.x;
    l.targetY = l.y;
    double x = 0, y = 0;
    // atan2(0, 0) is 0 and the bend still lies 1.1 away, so the curve has 6 steps: the ages take
    // its start, its first step and the straight part.
    for (int age : {60, 61, 200}) {
        WindyLaserPointAt(l, age, &x, &y);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << age;
    }
}

TEST(WindyLaserTest, ReadsTheBulletsRecord) {
    MgRecord m;
    m.type = 15080;
    m.x = 3.0;
    m.y = 4.0;
    m.work1 = 0.0;
    m.work3 = -1.0;
    double x = 0, y = 0;
    // 10 frames past the loop at 0.191 each, along +x because work1, the direction, is 0.
    GetWindyLaserPoint(&x, &y, 70, m);
    EXPECT_NEAR(x, 3.0 + 10 * 0.191, 1e-6);
    EXPECT_NEAR(y, 4.0, 1e-6);
}

// The path written plainly, every point from the shape alone: the path
// keeps what it can of a laser between calls, and must give these very
// bits whatever order the calls come in.
namespace plain {
struct P {
    double x, y;
};
// The table functions are needed here: std::cos and std::sin could differ in the last bits and
// fail the comparison.
P Along(P p, double d, double a) { return {p.x + d * TableCos(a), p.y + d * TableSin(a)}; }
P Mix(P a, P b, double u, double t) { return {u * a.x + t * b.x, u * a.y + t * b.y}; }
P Bezier(P q0, P q1, P q2, P q3, double t) {
    // Repeated mixing of neighbouring points; the expanded polynomial is equal on paper but rounds
    // differently, so the order of these steps must stay.
    const double u = 1.0 - t;
    const P l01 = Mix(q0, q1, u, t), l12 = Mix(q1, q2, u, t), l23 = Mix(q2, q3, u, t);
    return Mix(Mix(l01, l12, u, t), Mix(l12, l23, u, t), u, t);
}
P Fan(const WindyLaserShape& l, P bend, int k, int n) {
    const P p0{l.x, l.y}, target{l.targetX, l.targetY};
    // Also keeps k / n from dividing by zero.
    if (n <= 0) return target;
    return Bezier(p0, Along(p0, 1.8, l.direction), bend, target, static_cast<double>(k) / n);
}
P At(const WindyLaserShape& l, int age) {
    const P p0{l.x, l.y};
    if (age < 60) {
        const double back = l.type == 15080 ? l.direction + kPi / 2.0 : l.ownerFacing + kPi;
        return Bezier(p0, Along(p0, 5.5, back), Along(p0, 5.5, l.direction + kPi), p0, age / 60.0);
    }
    if (l.type == 15080) return Along(p0, (age - 60) * 0.191, l.direction);
    const P target{l.targetX, l.targetY};
    const double a = std::atan2(target.y - p0.y, target.x - p0.x);
    // Aimed straight at the target, direction equals a and the bend lies 1.1 before the target: 3
    // cells out gives 1.9 / 0.18, so n is 10.
    const P bend = Along(target, 1.1, 2.0 * (a + kPi / 2.0) - l.direction);
    const int n = TruncToInt(std::hypot(bend.x - p0.x, bend.y - p0.y) / 0.18);
    const int k = age - 60;
    if (k <= n) return Fan(l, bend, k, n);
    // With n of 0 the curve has no earlier point, so the last step is taken from the loop's point
    // at age 59.
    const P e1 = n >= 1 ? Fan(l, bend, n - 1, n)
                        : Bezier(p0, Along(p0, 5.5, l.ownerFacing + kPi), Along(p0, 5.5, l.direction + kPi), p0,
                                 59.0 / 60.0);
    const P e2 = Fan(l, bend, n, n);
    return {e2.x + (e2.x - e1.x) * (k - n), e2.y + (e2.y - e1.y) * (k - n)};
}
}  // namespace plain

TEST(WindyLaserTest, GivesThePlainPathsBitsInAnyOrderOfCalls) {
    std::vector<WindyLaserShape> lasers;
    for (int type : {15080, 15081}) {
        for (int i = 0; i < 7; ++i) {
            WindyLaserShape l = Laser(type, 2.0 * kPi * i / 7.0 - 1.0, i % 2 ? -1.0 : 0.9 * i);
            if (i == 3) l.targetX = l.x, l.targetY = l.y;             // on the spawn point
            if (i == 4) l.targetX = 1e30, l.targetY = -1e30;          // far off
            if (i == 5) l.targetX = std::nan(""), l.direction = 1e9;  // unreadable
            if (i == 6) l.targetX = l.x + 0.05, l.targetY = l.y;      // n of 0
            lasers.push_back(l);
        }
    }
    auto same = [](const WindyLaserShape& l, int age) {
        double x = 0, y = 0;
        WindyLaserPointAt(l, age, &x, &y);
        const plain::P want = plain::At(l, age);
        // Bits are compared because == calls a NaN unequal to itself and 0.0 equal to -0.0.
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(want.x) &&
               std::bit_cast<uint64_t>(y) == std::bit_cast<uint64_t>(want.y);
    };
    int points = 0;
    for (const auto& l : lasers) {  // a trail: one laser, ages in a row
        for (int age = 0; age <= 240; ++age, ++points) EXPECT_TRUE(same(l, age)) << l.type << " " << age;
    }
    // The opposite order to the trail: the laser changes at every call and the ages fall, so
    // nothing kept from the call before fits the next.
    for (int age = 240; age >= 0; --age) {  // the heads: lasers in turn
        for (const auto& l : lasers) EXPECT_TRUE(same(l, age)) << l.type << " " << age;
    }
    EXPECT_EQ(points, 14 * 241);
}

}  // namespace
