#include "core/angle.h"

#include "characters/char_state.h"
#include "support/test_character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TEST(Angle, TableCosAndSinExactPoints) {
    BuildSinCosTable();
    EXPECT_EQ(TableCos(0.0), 1.0);
    EXPECT_EQ(TableCos(kPi), -1.0);
    EXPECT_EQ(TableCos(kPi / 2), 0.0);
    EXPECT_EQ(TableSin(0.0), 0.0);
    for (double x : {0.3, 1.7, 4.0, 10.5, -2.2}) {
        EXPECT_EQ(TableCos(-x), TableCos(x));
        EXPECT_NEAR(TableCos(x), std::cos(x), 2e-5);
        EXPECT_NEAR(TableSin(x), std::sin(x), 2e-5);
    }
}

TEST(Angle, NonFiniteAnglesNeverIndexTheTable) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isfinite(TableCos(inf)));
    EXPECT_TRUE(std::isfinite(TableCos(nan)));
    EXPECT_TRUE(std::isfinite(TableSin(-inf)));
}

TEST(Angle, TurnWrapping) {
    struct Case {
        double in, out;
    };
    for (const Case c : {Case{0.75, -0.25}, Case{-0.75, 0.25}, Case{0.5, -0.5}, Case{-1.5, 0.5}, Case{0.25, 0.25}}) {
        EXPECT_DOUBLE_EQ(WrapTurn(c.in), c.out) << c.in;
        double a = c.in;
        EXPECT_DOUBLE_EQ(WrapTurnInPlace(a), c.out);
        EXPECT_DOUBLE_EQ(a, c.out);
    }
    EXPECT_NEAR(TurnDifference(0.9, 0.1), 0.2, 1e-12);
    EXPECT_NEAR(TurnDifference(0.1, 0.9), -0.2, 1e-12);
}

TEST(Angle, TurnTowards) {
    double a = 0.1;
    EXPECT_DOUBLE_EQ(TurnTowards(a, 0.15, 0.2), 0.15);
    a = 0.0;
    EXPECT_DOUBLE_EQ(TurnTowards(a, 0.3, 0.1), 0.1);
    // Half a turn away, the difference comes out as +0.5: turn the positive way.
    a = -0.25;
    ASSERT_DOUBLE_EQ(TurnDifference(a, 0.25), 0.5);
    EXPECT_DOUBLE_EQ(TurnTowards(a, 0.25, 0.1), -0.15);
    double r = 0.0;
    EXPECT_NEAR(TurnTowardsRadians(r, kPi / 2, 0.1), 0.1 * 2 * kPi, 1e-12);
    EXPECT_NEAR(r, 0.1 * 2 * kPi, 1e-12);
}

TEST(Angle, Lines) {
    double out[2] = {7, 7};
    EXPECT_FALSE(IntersectLines(out, 0, 0, 1, 1, 0, 1, 1, 2));
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 7);
    ASSERT_TRUE(IntersectLines(out, 0, 0, 2, 2, 0, 2, 2, 0));
    EXPECT_DOUBLE_EQ(out[0], 1);
    EXPECT_DOUBLE_EQ(out[1], 1);
    EXPECT_DOUBLE_EQ(DistancePointToLine(0, 0, 4, 0, 2, 3), 3.0);
    EXPECT_DOUBLE_EQ(DistancePointToLine(1, 1, 1, 1, 4, 5), 5.0);
}

TEST(Angle, DistanceToASegment) {
    struct Case {
        double px, py, x1, y1, x2, y2, d;
    };
    const Case cases[] = {
        {2, 3, 0, 0, 4, 0, 3.0},   // the foot inside the segment
        {7, 4, 0, 0, 4, 0, 5.0},   // beyond the second end
        {-3, -4, 0, 0, 4, 0, 5.0}, // before the first end
        {4, 5, 1, 1, 1, 1, 5.0},   // a segment of no length
        {1, 1, 0, 0, 2, 2, 0.0},   // on it
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DistancePointToSegment(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.d) << c.px << "," << c.py;
    }
}

TEST(Angle, PolarOffsetsAndRange) {
    double angle = 0.0, radius = 1.0;
    MovePolarOffset(angle, radius, 0.0, 1.0);
    EXPECT_NEAR(angle, 0.125, 1e-4);
    EXPECT_NEAR(radius, std::sqrt(2.0), 1e-4);
    angle = 0.25;
    radius = 2.0;
    MovePolarOffsetByStep(angle, radius, 2.0, kPi);
    EXPECT_NEAR(angle, 0.375, 1e-4);
    // Behind the facing a target must be nearer.
    EXPECT_TRUE(IsWithinRangeWithTurnPenalty(0, 0, 0, 3, 0, 0, 1, 0.0, 4, 1.0));
    EXPECT_FALSE(IsWithinRangeWithTurnPenalty(0, 0, 0, -3, 0, 0, 1, 0.0, 4, 1.0));
    EXPECT_TRUE(IsWithinRangeWithTurnPenalty(0, 0, 0, -2.5, 0, 0, 1, 0.0, 4, 1.0));
}

namespace {
class Mover : public TestCharacter {
public:
    double vx = 0, vy = 0;
    bool GetVelocity(double& dx, double& dy) const override {
        dx = vx;
        dy = vy;
        return true;
    }
};
}  // namespace

TEST(Angle, LeadAimMeetsAMovingTarget) {
    TestCharacter shooter;
    shooter.facing = 0.3;
    EXPECT_DOUBLE_EQ(AimAngleWithLead(shooter, nullptr, 1.0), 0.3);
    Mover target;
    target.x = 10;
    target.y = 0;
    shooter.target = &target;
    // Standing still: the plain aim.
    EXPECT_NEAR(AimAngleWithLead(shooter, &target, 1.0), 0.0, 1e-12);
    // Moving up at 0.5 a frame, a shot at 1.0 a frame: the shot meets it at
    // the first positive time, so it points up and to the right.
    target.vy = 0.5;
    const double a = AimAngleWithLead(shooter, &target, 1.0);
    const double t = 10.0 / std::sqrt(1.0 - 0.25);
    EXPECT_NEAR(a, std::atan2(0.5 * t, 10.0) / (2 * kPi), 1e-9);
    // A shot slower than the target and moving away: no meeting, plain aim.
    target.vy = 0;
    target.vx = 2.0;
    EXPECT_NEAR(AimAngleWithLead(shooter, &target, 1.0), 0.0, 1e-12);
}
