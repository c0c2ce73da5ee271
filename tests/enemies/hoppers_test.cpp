// The nezume and the slime: hops, bites, the lunge, the spit and the
// resting slime's pulse.
#include "enemies/kind_fixture.h"
#include "enemies/nezume.h"
#include "enemies/slime.h"
#include "core/angle.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

// Tests here spawn one real nezume or slime, put it straight into a state, and then drive it
// either by whole frames (Step, StepUntil) or by single Behave calls, which leave the timer to the
// test. What it did is read from the object table, its state and timer, and the request counts of
// the sounds.
class HopperTest : public KindTest {
protected:
    void Engage(Enemy* e) {
        e->target = &Heroine();
        e->state = 100;
        // A rest is a negative timer counting up to zero; the first test finds -199 or less after
        // a fin_stoptime0 of 200. At -1 the rest is nearly over, and one Step is enough to reach
        // state 101.
        e->actionTimer = -1;
    }
    // Power of the first live object of `type`, or -1.
    double PowerOf(int type) {
        // Returns the first match in table order, so it suits only a table where the objects of
        // that type share one power. The -1 cannot be mistaken for a power these tests write.
        for (const MgRecord& r : S().mgs) {
            if (r.type == type) return r.power;
        }
        return -1.0;
    }
};

TEST_F(HopperTest, Nezume102HopsOnceWithOneBiteAndRests) {
    WriteEnemy(102, "maxhp 40\natk 8 0 0\nr 8\ninfl 6\ninfl2 9\nfin_stoptime0 200\n");
    auto* e = SpawnKind<ENK_nezume>(102, 33.5, 30.5);
    ASSERT_NE(e, nullptr);
    Engage(e);
    Step();
    EXPECT_EQ(e->state, 101);
    // StepUntil returns its limit when the condition never came true, so "less than 200" is the
    // check that the hop ended at all.
    EXPECT_LT(StepUntil([&] { return e->state == 100; }, 200), 200);
    EXPECT_EQ(Mgs(10000), 1);
    EXPECT_DOUBLE_EQ(PowerOf(10000), 8.0);
    EXPECT_EQ(SoundObjectTable[5]->requestCount, 1) << "one hop toward her";
    // Both -200 and -199 pass, whether or not the frame that sets the rest also counts one off it.
    EXPECT_LE(e->actionTimer, -199);
}

TEST_F(HopperTest, Nezume101EndsWithTheLungeAndTwentyOneFramesOfRecovery) {
    WriteEnemy(101, "maxhp 40\natk 5 7 0\nr 8\ninfl 6\ninfl2 9\nfin_stoptime0 200\n");
    auto* e = SpawnKind<ENK_nezume>(101, 36.5, 30.5);
    ASSERT_NE(e, nullptr);
    Engage(e);
    ASSERT_LT(StepUntil([&] { return ActionBand(*e) == 0x1000; }, 2000), 2000);
    // The kind's data for 101 gives a HopCount of 14: thirteen hops bite with power 5, the first
    // atk number, and the last one is the lunge with power 7, the second.
    EXPECT_EQ(Mgs(10000), 14) << "13 bites and the lunge";
    double lunge = -1;
    // PowerOf would stop at the first bite and give 5, so the whole table is searched for the one
    // object with the lunge's power.
    for (const MgRecord& r : S().mgs) lunge = r.type == 10000 && r.power == 7.0 ? 7.0 : lunge;
    EXPECT_EQ(lunge, 7.0);
    ASSERT_LT(StepUntil([&] { return ActionBand(*e) == 0x2000; }, 500), 500);
    int recovery = 0;
    // The frame that entered the band is already showing when the loop starts, and it is counted
    // too. The limit of 100 keeps a nezume that never recovers from hanging the test.
    while (ActionBand(*e) == 0x2000 && recovery < 100) {
        ++recovery;
        Step();
    }
    EXPECT_EQ(recovery, 21);
    EXPECT_EQ(e->state, 100);
}

TEST_F(HopperTest, AParalysedNezumeHopsAsHighOverAFifthOfTheGround) {
    WriteEnemy(102, "maxhp 40\natk 8 0 0\nr 8\ninfl 0\nfin_stoptime0 200\n");
    double height[2] = {}, ground[2] = {};
    for (int slow = 0; slow < 2; ++slow) {
        // The second nezume starts four cells further along y, apart from the first, which is
        // still in the world.
        auto* e = SpawnKind<ENK_nezume>(102, 33.5, 30.5 + 4 * slow);
        ASSERT_NE(e, nullptr);
        if (slow) e->StartStatus(kStatusParalysis);
        Engage(e);
        const double x0 = e->x, y0 = e->y;
        // State 100 is also the loop's exit condition, so one Step must bring the nezume out of it
        // first. No ground is lost by this, because the distance is measured from the saved start.
        Step();
        while (e->state != 100 && height[slow] >= 0 && ground[slow] < 50) {
            Step();
            height[slow] = std::max(height[slow], e->z);
            // Height keeps its maximum, but ground is overwritten each frame and so ends as the
            // distance at landing.
            ground[slow] = std::hypot(e->x - x0, e->y - y0);
        }
    }
    EXPECT_NEAR(height[1], height[0], 1e-9);
    EXPECT_NEAR(ground[1], ground[0] / 5.0, 1e-6);
}

TEST_F(HopperTest, AFatalHitRequestsTheVoiceOnce) {
    auto* e = SpawnKind<ENK_nezume>(100, 32.5, 30.5);
    ASSERT_NE(e, nullptr);
    // The slot number is kept because the enemy is removed during the loop, after which e must not
    // be read.
    const int slot = e->id;
    e->hp = 0;
    for (int i = 0; i < 200 && S().characters[slot]; ++i) Step();
    EXPECT_EQ(S().characters[slot], nullptr);
    // Dying may take many frames with hp at 0; a count of 1 shows that the voice is not requested
    // again on each of them.
    EXPECT_EQ(SoundObjectTable[4]->requestCount, 1);
}

TEST_F(HopperTest, SlimeBitesWobbleBy160sAmountAnd162sNever) {
    for (int id : {160, 162}) {
        WriteEnemy(id, "maxhp 40\natk 9 14 0\nr 8\ninfl 6\n");
        auto* e = SpawnKind<ENK_slime>(id, 31.5, 31.5);
        ASSERT_NE(e, nullptr);
        e->target = &Heroine();
        double most = 0.0;
        for (int i = 0; i < 300; ++i) {
            // State, timer and height are put back on each pass, so all 300 calls run the opening
            // frame of the action and give 300 samples of the wobble.
            e->state = 101;
            e->actionTimer = 0;
            e->z = 0.0;
            // The true aim is read before Behave, which may turn and move the slime.
            const double aim = e->GetAimAngle(0.0);
            e->Behave(&S());
            most = std::max(most, std::fabs(TurnDifference(aim, e->facing)));
            e->x = e->y = 31.5;
            // Without this the bites of 300 passes would pile up in a table of limited size.
            ClearMgTable(&S());
        }
        if (id == 160) {
            EXPECT_LE(most, 0.12 + 1e-9);
            // The lower bound shows that the wobble really uses its range of 0.12 and is not
            // merely small.
            EXPECT_GT(most, 0.1);
        } else {
            EXPECT_LT(most, 1e-9);
        }
        RemoveAllEnemies(&S());
    }
}

TEST_F(HopperTest, AFar161TurnsToItsTargetAndEndsWithoutHopping) {
    auto* e = SpawnKind<ENK_slime>(161, 33.5, 30.5);
    ASSERT_NE(e, nullptr);
    e->target = &Heroine();
    e->facing = 0.0;
    e->state = 101;
    e->actionTimer = 0;
    EXPECT_FALSE(e->Behave(&S()));
    // Angles are in turns. The target lies due west, half a turn from facing 0, and may come out
    // as 0.5 or -0.5.
    EXPECT_NEAR(std::fabs(e->facing), 0.5, 1e-9);
    e->actionTimer = 1;
    EXPECT_TRUE(e->Behave(&S()));
    EXPECT_EQ(e->z, 0.0);
    EXPECT_EQ(Mgs(10000), 0);
}

TEST_F(HopperTest, A162KnockedBackFarSpitsAndACursedOneOnlyGoesThroughIt) {
    for (bool cursed : {false, true}) {
        WriteEnemy(162, "maxhp 400\natk 8 14 0\ndp 0 0 0.6\nr 8\ninfl 6\ninfl2 9\nfin_stoptime0 300\n");
        auto* e = SpawnKind<ENK_slime>(162, 33.5, 30.5);
        ASSERT_NE(e, nullptr);
        e->target = &Heroine();
        e->state = 101;
        if (cursed) e->StartStatus(kStatusCurse);
        e->StartKnockback(&S(), false, false, 0.02, 0.0, 0.0);
        ASSERT_LT(StepUntil([&] { return e->state == 102; }, 200), 200);
        int aimedAt = -1, spatAt = -1, endedAt = -1;
        for (int i = 0; i < 100 && endedAt < 0; ++i) {
            // The timer is read before the Step, so the recorded numbers are the counts at which
            // the behaviour acted: aim at 9, spit 30 counts later at 39, end at 60.
            const int t = e->actionTimer;
            Step();
            if (aimedAt < 0 && ActionBand(*e) == 0x5000) aimedAt = t;
            if (spatAt < 0 && ActionBand(*e) == 0x6000) spatAt = t;
            if (e->state == 100) endedAt = t;
        }
        EXPECT_EQ(aimedAt, 9);
        EXPECT_EQ(spatAt, 39);
        EXPECT_EQ(endedAt, 60);
        // The cursed slime passes the same three counts as the other; the curse takes away only
        // the object.
        EXPECT_EQ(Mgs(15005), cursed ? 0 : 1);
        RemoveAllEnemies(&S());
        ClearMgTable(&S());
    }
}

TEST_F(HopperTest, ARestingSlimeShowsTwoOneZeroThenPulses) {
    auto* e = SpawnKind<ENK_slime>(160, 31.5, 30.5);
    ASSERT_NE(e, nullptr);
    for (int f = 0; f < 9; ++f) SlimeImages[0][0][f] = 100 + f;
    e->facing = 0.1;
    e->kindValue2 = 0;
    std::vector<int> shown;
    for (int n = 0; n < 40; n += 4) {
        e->actionCode = n;
        kit::testing::StartDrawLog();
        e->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        ASSERT_FALSE(DrawLog().empty());
        shown.push_back(DrawLog()[0].handle - 100);
    }
    kit::testing::ClearDrawLog();
    // Counts 0, 4 and 8 show pictures 2, 1 and 0. After that picture 1 comes back at 20 and 36, a
    // pulse every 16 counts.
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
    // These handles are plain numbers, not loaded pictures, and must be gone before TearDown
    // releases what the tables hold.
    std::fill(&SlimeImages[0][0][0], &SlimeImages[0][0][0] + 9, -1);
}
}  // namespace
}  // namespace testing_enemies
