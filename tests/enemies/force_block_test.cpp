// The force's diagonal glide and attack, and the block's jump, grab and
// cube drawing.
#include "dungeon/floor_cells.h"
#include "enemies/block.h"
#include "enemies/force.h"
#include "enemies/kind_fixture.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

// Drives two enemy kinds on the test floor, sometimes through Behave alone to see one decision and
// sometimes through Step to let a whole frame run. Tests force situations by writing state,
// contact or lastVictim directly, then read back facing, height, sound requests and the objects
// made. Facings are in turns, so 0.125 is an eighth of a turn, and kTwoPi turns such values into
// radians for the drawing test. That test reads what was drawn from a log of picture handles.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

TEST_F(KindTest, ANewForceFacesADiagonalAndMovesOnItsFirstFrame) {
    for (int i = 0; i < 8; ++i) {
        auto* f = SpawnKind<ENK_force>(120, 31.5, 33.5);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->state, 1);
        const double a = f->facing;
        EXPECT_TRUE(a == -0.375 || a == -0.125 || a == 0.125 || a == 0.375) << a;
        const double x0 = f->x, y0 = f->y;
        Step();
        EXPECT_NEAR(std::hypot(f->x - x0, f->y - y0), 0.087, 1e-6);
        RemoveAllEnemies(&S());
    }
}

TEST_F(KindTest, AForceTurnsAtWallsAndReversesAfterItsOwnHit) {
    auto* f = SpawnKind<ENK_force>(120, 31.5, 33.5);
    ASSERT_NE(f, nullptr);
    f->facing = 0.125;
    f->contact = -3;
    f->Behave(&S());
    EXPECT_DOUBLE_EQ(f->facing, -0.125) << "a quarter turn to the smaller angle";
    // Walls up and right: the probe finds that way blocked too.
    for (int x = 29; x <= 34; ++x) SetCellCode(x, 29, kCellPlainWall);
    for (int y = 29; y <= 34; ++y) SetCellCode(34, y, kCellPlainWall);
    // In this corner the first choice, 0.125 - 0.25 = -0.125, is blocked as well, so it ends at
    // 0.125 + 0.25 = 0.375.
    f->x = 33.9;
    f->y = 30.1;
    f->facing = 0.125;
    f->contact = -3;
    f->Behave(&S());
    EXPECT_DOUBLE_EQ(f->facing, 0.375) << "net +0.25";
    f->facing = 0.375;
    f->contact = -1;
    // A hit turns it by half a turn, 0.375 - 0.5 = -0.125, and the victim is forgotten so that the
    // next frame does not turn it back.
    f->lastVictim = &Heroine();
    f->Behave(&S());
    EXPECT_DOUBLE_EQ(f->facing, -0.125);
    EXPECT_EQ(f->lastVictim, nullptr);
}

TEST_F(KindTest, AForceKnockedIntoTheAirSinksAndResumesOnLanding) {
    auto* f = SpawnKind<ENK_force>(120, 31.5, 33.5);
    ASSERT_NE(f, nullptr);
    f->state = -200;
    f->z = 0.2;
    EXPECT_FALSE(f->Behave(&S()));
    // It sinks 0.06 a frame: 0.2 becomes 0.14, while 0.05 is less than one more drop and so counts
    // as landing.
    EXPECT_NEAR(f->z, 0.14, 1e-12);
    f->z = 0.05;
    EXPECT_TRUE(f->Behave(&S()));
    const double a = f->facing;
    EXPECT_TRUE(a == -0.375 || a == -0.125 || a == 0.125 || a == 0.375);
    f->StartKnockback(&S(), false, false, 0.0, 0.0, 0.3);
    const int frames = StepUntil([&] { return f->state >= 0; }, 100);
    EXPECT_LT(frames, 30);
    EXPECT_EQ(f->state, 101);
}

TEST_F(KindTest, AnEngagedForceAttacksEveryThirdFrameWithFourEffects) {
    WriteEnemy(123, "maxhp 50\natk 10 0 0\nr 12\ninfl 6\n");
    auto* f = SpawnKind<ENK_force>(123, 31.5, 33.5);
    ASSERT_NE(f, nullptr);
    f->target = &Heroine();
    f->state = 101;
    PlayFrame = 3000;
    // Nine frames in a row hold three attack frames whatever the phase, hence 3 objects and 3 x 4
    // = 12 effects.
    Step(9);
    EXPECT_EQ(Mgs(10001), 3);
    EXPECT_EQ(Effects(51123), 12);
    for (const MgRecord& r : S().mgs) {
        if (r.type == 10001) { EXPECT_DOUBLE_EQ(r.y, 4.0) << "k + 1"; }
    }
}

class BlockTest : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        WriteEnemy(180, "maxhp 150\natk 10 25 0\nr 25\nweight 2.0\ninfl 0.3\ninfl2 9\n");
    }
    // Puts a block in the state that follows a knockback, with its timer run out, so that the next
    // Step decides on a jump. An untouched block stays below state 100 and would not get there by
    // waiting.
    ENK_block* Woken(double x, double y) {
        auto* b = SpawnKind<ENK_block>(180, x, y);
        if (!b) return nullptr;
        b->target = &Heroine();
        b->state = 101;
        b->actionTimer = 0;
        return b;
    }
};

TEST_F(BlockTest, AnUnhitBlockNeverMoves) {
    auto* b = SpawnKind<ENK_block>(180, 31.5, 30.5);  // beside her
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 300; ++i) {
        Step();
        ASSERT_EQ(b->x, 31.5);
        ASSERT_EQ(b->y, 30.5);
        ASSERT_EQ(b->z, 0.0);
        ASSERT_LT(b->state, 100);
    }
}

TEST_F(BlockTest, AfterAKnockbackItJumpsAtItsTarget) {
    auto* b = Woken(34.5, 30.5);
    ASSERT_NE(b, nullptr);
    const double reach = AimDistance(*b);
    Step();
    EXPECT_EQ(b->state, 102);
    // Here knockDirection holds the upward speed. The block rises by the full 0.51 first and only
    // then loses 0.0289, leaving 0.4811. At that rate the flight takes about 2 x 0.51 / 0.0289 =
    // 35 frames, which is why a thirty-fifth of the distance a frame carries it to the target.
    EXPECT_NEAR(b->knockDirection, 0.51 - 0.0289, 1e-12);
    EXPECT_NEAR(b->z, 0.51, 1e-12);
    EXPECT_NEAR(b->knockSpeed, reach / 35.0, 1e-9);
    EXPECT_EQ(SoundObjectTable[14]->requestCount, 1);
    int flight = 0;
    while (b->z > 0.0 && flight < 100) {
        Step();
        ++flight;
        if (b->actionTimer == 19) { EXPECT_EQ(Mgs(10000), 1); }
    }
    EXPECT_EQ(Mgs(10000), 1);
    Step();
    EXPECT_EQ(SoundObjectTable[15]->requestCount, 1);
}

TEST_F(BlockTest, ItsHitHoldsTheHeroineOnTopAndCrushesHer) {
    auto* b = Woken(31.5, 30.5);
    ASSERT_NE(b, nullptr);
    Step();
    b->lastVictim = &Heroine();
    Step();
    ASSERT_EQ(b->state, 200);
    EXPECT_EQ(Heroine().state, -1000 - b->id);
    std::vector<int> blows;
    int hp = Heroine().hp;
    for (int f = 0; f < 400 && b->state == 200; ++f) {
        Step();
        // Cleared after each step so that protection left by one blow cannot hide the next.
        Heroine().invulnerable = 0;
        EXPECT_DOUBLE_EQ(Heroine().z, 0.75);
        if (Heroine().hp < hp) blows.push_back(f);
        hp = Heroine().hp;
        Heroine().state = -1000 - b->id;  // she never struggles free here
    }
    ASSERT_GE(blows.size(), 5u);
    for (size_t i = 1; i < blows.size(); ++i) {
        EXPECT_GE(blows[i] - blows[i - 1], 20);
        EXPECT_LE(blows[i] - blows[i - 1], 39);
    }
    EXPECT_EQ(SoundEffectNamed("hitpress")->requestCount, static_cast<int>(blows.size()) + 0);
}

TEST_F(BlockTest, InArea90ItNeverGrabs) {
    GameArea = 90;
    auto* b = Woken(31.5, 30.5);
    ASSERT_NE(b, nullptr);
    Step();
    b->lastVictim = &Heroine();
    Step();
    EXPECT_NE(b->state, 200);
    EXPECT_EQ(Heroine().state, 1);
    GameArea = 1;
}

TEST_F(BlockTest, WithTheLineBlockedItWaitsAndRetriesEveryThirtyThreeFrames) {
    for (int y = 25; y <= 35; ++y) SetCellCode(33, y, kCellPlainWall);
    auto* b = Woken(35.5, 30.5);
    ASSERT_NE(b, nullptr);
    std::vector<int> retries;
    for (int f = 0; f < 120; ++f) {
        Step();
        // The wait is reloaded to 33 on the frame of a retry, so seeing 33 marks one, and the
        // distance between marks is the period.
        if (b->kindValue1 == 33) retries.push_back(f);
        ASSERT_EQ(b->z, 0.0);
    }
    ASSERT_GE(retries.size(), 3u);
    EXPECT_EQ(retries[1] - retries[0], 33);
    EXPECT_EQ(retries[2] - retries[1], 33);
}

TEST_F(BlockTest, TheFaceIsDrawnOnlyWithSideThreeTowardTheViewer) {
    auto* b = SpawnKind<ENK_block>(180, 31.5, 30.5);
    ASSERT_NE(b, nullptr);
    // Made-up handles let the log tell face, sides and top apart; they go back to -1 at the end
    // because the tables are shared.
    BlockImages[0] = 501;
    MapChipImages[4] = 502;
    MapChipImages[5] = 503;
    b->kindValue2 = 20;
    int shown = 0;
    for (int i = 0; i < 40; ++i) {
        // The spin, in turns. The added 0.01 keeps off 0 and 0.5, where the two cosines below are
        // equal and the expected result would hang on rounding.
        b->knockLift = i / 40.0 + 0.01;
        const double a0 = kTwoPi * b->knockLift + kTwoPi / 8, a3 = a0 + 3 * kTwoPi / 4;
        kit::testing::StartDrawLog();
        b->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        int faces = 0, sides = 0, tops = 0;
        for (const auto& c : DrawLog()) {
            faces += c.handle == 501 ? 1 : 0;
            sides += c.handle == 502 ? 1 : 0;
            tops += c.handle == 503 ? 1 : 0;
        }
        EXPECT_EQ(faces, std::cos(a3) > std::cos(a0) ? 1 : 0) << i;
        EXPECT_EQ(tops, 1);
        EXPECT_GE(sides, 1);
        EXPECT_LE(sides, 2);
        shown += faces;
    }
    EXPECT_GT(shown, 5);
    kit::testing::ClearDrawLog();
    BlockImages[0] = -1;
    MapChipImages[4] = MapChipImages[5] = -1;
}
}  // namespace
}  // namespace testing_enemies
