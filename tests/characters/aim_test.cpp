/*
 * Checks where a character aims and when it gives up its target. AimTest puts the shooter and the
 * target four cells apart in one row, and the tests then change the target, facing, status or
 * spread and compare the aimed point. The scatter depends on PlayFrame, so tests set it by hand to
 * stay inside one window of frames or to walk through many. The last two tests call RecheckTarget
 * directly and look at what remains in `target`.
 */
#include "char_fixture.h"

using namespace testing_characters;

namespace {
class AimTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        shooter_ = Add(10, 20.5, 20.5);
        target_ = Add(11, 24.5, 20.5);
        target_->z = 0.4;
        target_->radius = 0.3;
        shooter_->target = target_;
    }
    struct Point {
        double x, y, z;
        // Compares exactly, so aims within one window have to be the same numbers, not just close
        // ones.
        bool operator==(const Point&) const = default;
    };
    Point Aim(double spread) { return {shooter_->GetAimX(spread), shooter_->GetAimY(spread), shooter_->GetAimZ(spread)}; }

    TestCharacter* shooter_ = nullptr;
    TestCharacter* target_ = nullptr;
};
}  // namespace

TEST_F(AimTest, ExactAimAtTheBodyCentre) {
    // The height is the target's z plus its radius: 0.4 + 0.3 = 0.7.
    EXPECT_EQ(Aim(0.0), (Point{24.5, 20.5, 0.7}));
    EXPECT_NEAR(shooter_->GetAimAngle(0.0), 0.0, 1e-12);
    shooter_->target = nullptr;
    // Facing counts in turns, so 0.25 points along +y; without a target the aim lies 5 cells
    // ahead, at y 25.5.
    shooter_->facing = 0.25;
    const Point ahead = Aim(0.0);
    EXPECT_NEAR(ahead.x, 20.5, 1e-4);
    EXPECT_NEAR(ahead.y, 25.5, 1e-4);
    EXPECT_DOUBLE_EQ(shooter_->GetAimAngle(0.0), 0.25);
}

TEST_F(AimTest, SpreadHoldsForThirtySixFramesAndStaysInItsBox) {
    // Starts on a multiple of 36: frames 1440 to 1475 share one offset and 1476 draws a new one.
    PlayFrame = 36 * 40;
    const Point first = Aim(0.5);
    for (int f = 1; f < 36; ++f) {
        PlayFrame = 36 * 40 + f;
        EXPECT_EQ(Aim(0.5), first) << f;
    }
    PlayFrame = 36 * 41;
    EXPECT_FALSE(Aim(0.5) == first);
    for (PlayFrame = 0; PlayFrame < 36 * 128; PlayFrame += 36) {
        // Spread 1.0 reaches 1 cell to either side in x and y, but the height stays within 0.7 of
        // the body centre at 0.7.
        const Point p = Aim(1.0);
        EXPECT_GE(p.x, 23.5);
        EXPECT_LT(p.x, 25.5);
        EXPECT_GE(p.y, 19.5);
        EXPECT_LT(p.y, 21.5);
        EXPECT_GE(p.z, 0.0);
        EXPECT_LT(p.z, 1.4);
    }
}

TEST_F(AimTest, DarknessScattersWithDistance) {
    shooter_->StartStatus(kStatusDarkness);
    for (PlayFrame = 0; PlayFrame < 300; PlayFrame += 7) {
        const Point p = Aim(0.0);
        EXPECT_NEAR(std::hypot(p.x - 24.5, p.y - 20.5), 4.3, 1e-3);  // city-block 4
    }
    // The scatter radius grows more slowly than the distance: city-block 4 gives 4.3 and 10 gives
    // 7.0.
    target_->x = 30.5;
    for (PlayFrame = 0; PlayFrame < 300; PlayFrame += 7) {
        const Point p = Aim(0.0);
        EXPECT_NEAR(std::hypot(p.x - 30.5, p.y - 20.5), 7.0, 1e-3);  // city-block 10
    }
}

TEST_F(AimTest, ConfusionAimsAroundTheShooter) {
    shooter_->StartStatus(kStatusConfuse);
    PlayFrame = 23 * 50;
    const Point first = Aim(0.0);
    for (int f = 0; f < 23; ++f) {
        PlayFrame = 23 * 50 + f;
        EXPECT_EQ(Aim(0.0), first);
    }
    // Starts below zero so that negative frames are covered as well.
    for (PlayFrame = -100; PlayFrame < 23 * 200; PlayFrame += 23) {
        const Point p = Aim(2.0);
        // Measured from the shooter at (20.5, 20.5), not from the target.
        EXPECT_NEAR(std::hypot(p.x - 20.5, p.y - 20.5), 3.0, 1e-3);
        EXPECT_LE(std::fabs(p.z), 1.3 + 1e-9);
    }
}

TEST_F(AimTest, RecheckDropsWhatItCannotSee) {
    target_->x = 22.5;  // distance 2
    target_->z = 0.0;
    shooter_->facing = 0.5;  // facing away
    shooter_->RecheckTarget(&S(), 3.0, 1.0);
    EXPECT_EQ(shooter_->target, nullptr);  // score 9, not below 9
    shooter_->target = target_;
    shooter_->facing = 0.0;
    shooter_->RecheckTarget(&S(), 3.0, 1.0);
    EXPECT_EQ(shooter_->target, target_);
    target_->x = 26.5;  // city-block 6 = range + 3: kept whatever the facing
    shooter_->facing = 0.5;
    EXPECT_TRUE(shooter_->RecheckTarget(&S(), 3.0, 1.0));
    EXPECT_EQ(shooter_->target, target_);
    // A character aiming at itself loses that target.
    shooter_->target = shooter_;
    shooter_->RecheckTarget(&S(), 3.0, 1.0);
    EXPECT_EQ(shooter_->target, nullptr);
}

TEST_F(AimTest, WatchModeKeepsADefeatedHeroineInSight) {
    Heroine().x = 22.5;
    Heroine().y = 20.5;
    Heroine().hp = 0;
    shooter_->target = &Heroine();
    shooter_->facing = 0.5;
    WatchMode = 1;
    shooter_->RecheckTarget(&S(), 3.0, 1.0);
    EXPECT_EQ(shooter_->target, &Heroine());
    // Cell 21 lies between the shooter at x 20.5 and the heroine at 22.5; watch mode overrides her
    // defeat and the facing, but not a blocked view.
    SetCellCode(21, 20, 0);  // a wall between
    shooter_->RecheckTarget(&S(), 3.0, 1.0);
    EXPECT_EQ(shooter_->target, nullptr);
}
