// The path of the windy's lasers.
#include "characters/mg_record.h"
#include "enemies/windy_laser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

WindyLaserShape Laser(int type, double direction, double ownerFacing) {
    WindyLaserShape l;
    l.type = type;
    l.x = 10.0;
    l.y = 20.0;
    l.direction = direction;
    l.ownerFacing = ownerFacing;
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
    int reached = -1;
    for (int age = 60; age < 120; ++age) {
        WindyLaserPointAt(l, age, &x, &y);
        if (std::hypot(x - l.targetX, y - l.targetY) < 1e-9) {
            reached = age;
            break;
        }
    }
    ASSERT_GT(reached, 60);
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
    GetWindyLaserPoint(&x, &y, 70, m);
    EXPECT_NEAR(x, 3.0 + 10 * 0.191, 1e-6);
    EXPECT_NEAR(y, 4.0, 1e-6);
}

}  // namespace
