// The kamen's shared cycle and the lily's aim, shots and part order.
#include "enemies/kamen.h"
#include "enemies/kind_fixture.h"
#include "enemies/lily.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

// The kamen's dash, dive and ring hang on PlayFrame % 151, not on the time since each one engaged.
// The tests set PlayFrame to a chosen place in that cycle, put kamen into hovering with
// Hovering(), and note at which position p of the cycle things happen.
class KamenTest : public KindTest {
protected:
    ENK_kamen* Hovering(double x, double y) {
        auto* k = SpawnKind<ENK_kamen>(200, x, y);
        if (!k) return nullptr;
        k->target = &Heroine();
        k->state = 102;
        k->z = kKamenHover;
        k->actionTimer = 5;
        return k;
    }
    // Frames (cycle positions) of the first dash, dive bottom and ring.
    struct Seen {
        int dash = -1, low = -1, ring = -1;
        // Starts above any height a kamen reaches here, so the first frame seen already replaces
        // it.
        double lowest = 9;
    };
};

TEST_F(KamenTest, TwoEngagedTogetherDashDiveAndFireOnTheSameFrames) {
    WriteEnemy(200, "maxhp 60\natk 10 4 3\ndp 0 0 0.3\nr 10\ninfl 6\ninfl2 20\nfin_stoptime0 0\n");
    auto* a = Hovering(34.5, 30.5);
    auto* b = Hovering(30.5, 34.5);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A multiple of 151 puts the first Step at p = 0, the position of the dash.
    PlayFrame = 151 * 40;
    Seen s[2];
    ENK_kamen* both[2] = {a, b};
    for (int f = 0; f < 151; ++f) {
        const int p = PlayFrame % 151;
        // Position and object count are read before the Step, which advances the frame. The
        // difference afterwards is what this one frame created.
        const int mgs = Mgs(15001);
        Step();
        for (int i = 0; i < 2; ++i) {
            ENK_kamen* k = both[i];
            if (s[i].dash < 0 && k->knockDirection > 0.0) s[i].dash = p;
            // Strictly lower, so a kamen that stays at the bottom keeps the first frame on which
            // it got there.
            if (k->z < s[i].lowest) {
                s[i].lowest = k->z;
                s[i].low = p;
            }
            if (s[i].ring < 0 && ActionBand(*k) == 0x5000) s[i].ring = p;
        }
        // The second atk number, 4, is the shots in a ring; two kamen firing on the same frame
        // make 8.
        if (p == 63) { EXPECT_EQ(Mgs(15001) - mgs, 8); }
    }
    for (const Seen& x : s) {
        EXPECT_EQ(x.dash, 0);
        EXPECT_EQ(x.low, 63);
        EXPECT_NEAR(x.lowest, 0.3, 1e-9);
        EXPECT_EQ(x.ring, 63);
    }
    EXPECT_EQ(Mgs(15001), 8);
}

TEST_F(KamenTest, OneEngagedAfterArmingWaitsForTheNextCycle) {
    WriteEnemy(200, "maxhp 60\natk 10 4 3\nr 10\ninfl 6\ninfl2 20\nfin_stoptime0 0\n");
    auto* k = Hovering(34.5, 30.5);
    ASSERT_NE(k, nullptr);
    // Position 19 lies after the dash at 0 and before the dive's bottom at 63. A kamen engaging
    // now must sit out the rest of this cycle, although the dive is still to come.
    PlayFrame = 151 * 40 + 19;
    k->actionTimer = 0;
    double lowest = 9;
    for (int f = 0; f < 120; ++f) {  // to p = 139
        Step();
        lowest = std::min(lowest, k->z);
    }
    EXPECT_GT(lowest, 1.6);
    EXPECT_EQ(Mgs(15001), 0);
    ASSERT_LT(StepUntil([&] { return Mgs(15001) > 0; }, 160), 160);
    // The ring is fired by the Step that starts at p = 63, and the frame has already moved on when
    // the condition is checked. From 139 that takes 12 + 64 = 76 steps, well under the limit.
    EXPECT_EQ(PlayFrame % 151, 64);
}

TEST_F(KamenTest, NoShotsDivesAndNoDashPositionsStillRuns) {
    WriteEnemy(200, "maxhp 60\natk 10 0 0\nr 10\ninfl 6\ninfl2 20\n");
    auto* k = Hovering(34.5, 30.5);
    ASSERT_NE(k, nullptr);
    // One frame before the cycle starts, so the first Step runs p = 150 and the next 150 cover 0
    // to 149, dash and dive included.
    PlayFrame = 151 * 40 - 1;
    double lowest = 9;
    for (int f = 0; f < 151; ++f) {
        Step();
        lowest = std::min(lowest, k->z);
    }
    EXPECT_NEAR(lowest, 0.3, 1e-9) << "dives";
    EXPECT_EQ(Mgs(15001), 0);
    // A shot count of 0 silences only the ring; the movement of the cycle goes on as usual.
    EXPECT_GT(std::hypot(k->x - 34.5, k->y - 30.5), 1.0) << "dashed";
}

TEST_F(KamenTest, ARingOfMoreShotsThanTheTableHoldsFillsItAndGoesOn) {
    // With two billion shots asked for, the ring has to stop at the first shot that finds no free
    // record. Trying them all would stall the frame.
    WriteEnemy(200, "maxhp 60\natk 10 2000000000 3\nr 10\ninfl 6\ninfl2 20\n");
    auto* k = Hovering(34.5, 30.5);
    ASSERT_NE(k, nullptr);
    PlayFrame = 151 * 40 - 1;
    int ring = -1;
    for (int f = 0; f < 151; ++f) {
        const int p = PlayFrame % 151;
        Step();
        // Counted right after the firing frame, before any shot can end and free its record.
        if (p == 63) ring = Mgs(15001);
    }
    EXPECT_EQ(ring, kMgCount - 1) << "every slot but the unused first";
}

// Aiming() sets a lily into the middle of its aim, turned west to the heroine, so that a test can
// call Behave at once and count what is fired.
class LilyTest : public KindTest {
protected:
    ENK_lily* Aiming(int id, const char* file) {
        WriteEnemy(id, file);
        auto* l = SpawnKind<ENK_lily>(id, 32.5, 30.5);
        if (!l) return nullptr;
        l->target = &Heroine();
        l->state = 101;
        l->actionCode = 0x5000;
        l->actionTimer = 1;
        l->facing = 0.5;
        return l;
    }
    // The ID decides which object a lily fires (17001 for 223, 2000 for 222), so the types are
    // added up and "no shot" holds whichever it would be.
    int Shots() { return Mgs(17000) + Mgs(17001) + Mgs(2000) + Mgs(2300); }
};

TEST_F(LilyTest, ALilyNeverLeavesItsSpawnCell) {
    WriteEnemy(220, "maxhp 80\natk 10 0 0\ndp 0.02 40 0\nr 10\ninfl 6\n");
    auto* l = SpawnKind<ENK_lily>(220, 32.5, 30.5);
    ASSERT_NE(l, nullptr);
    const int cx = static_cast<int>(std::floor(l->x)), cy = static_cast<int>(std::floor(l->y));
    for (int i = 0; i < 3; ++i) {
        // The protection left by the previous hit is taken away, otherwise the second and third
        // hits might not land.
        l->invulnerable = 0;
        ASSERT_TRUE(l->TakeHit(&S(), -1, 5, 0, 0.0, 0.6, 0.0, 0.4, nullptr, 0));
        for (int f = 0; f < 60; ++f) {
            Step();
            // Checked on every frame and not just at the end, as a lily pushed out and drawn back
            // would otherwise pass.
            ASSERT_EQ(static_cast<int>(std::floor(l->x)), cx);
            ASSERT_EQ(static_cast<int>(std::floor(l->y)), cy);
        }
    }
    EXPECT_EQ(SoundObjectTable[11]->requestCount, 3);
}

TEST_F(LilyTest, CursedOrWithAHighTargetItAimsWithoutShooting) {
    for (int c = 0; c < 2; ++c) {
        // With dp 1 1 the count is as short as it gets; a lily of this setting fires on its first
        // call in a later test. Forty calls without a shot are therefore due to the curse or the
        // height.
        auto* l = Aiming(220, "maxhp 80\natk 10 0 0\ndp 1 1 0\nr 10\n");
        ASSERT_NE(l, nullptr);
        if (c == 0) l->StartStatus(kStatusCurse);
        else Heroine().z = 1.5;
        for (int f = 0; f < 40; ++f) {
            l->Behave(&S());
            ++l->actionTimer;
        }
        EXPECT_EQ(Shots(), 0);
        EXPECT_EQ(ActionBand(*l), 0x5000);
        // The heroine is shared by both passes and her height has to be put back.
        Heroine().z = 0.0;
        RemoveAllEnemies(&S());
    }
}

TEST_F(LilyTest, WithoutARangeItShootsOnlyAfterTheFullCount) {
    auto* l = Aiming(223, "maxhp 80\natk 18 0 0\ndp 1 12 0\nr 10\n");
    ASSERT_NE(l, nullptr);
    // Facing and knockSpeed both receive the exact aim angle, so no turning is left to delay the
    // shot and only the count decides.
    l->facing = l->GetAimAngle(0.0);
    l->knockSpeed = l->facing;
    int calls = 0;
    while (Shots() == 0 && calls < 50) {
        l->Behave(&S());
        ++calls;
    }
    // The second dp number, 12, is the full count; the file has no infl line, which is the missing
    // range.
    EXPECT_EQ(calls, 12);
    EXPECT_EQ(Mgs(17001), 1);
}

TEST_F(LilyTest, ItsShotsHitEnemiesToo) {
    auto* l = Aiming(222, "maxhp 80\natk 150 0 0\ndp 1 1 0\nr 10\n");
    ASSERT_NE(l, nullptr);
    l->knockSpeed = l->facing = l->GetAimAngle(0.0);
    l->Behave(&S());
    ASSERT_EQ(Mgs(2000), 1);
    for (const MgRecord& r : S().mgs) {
        if (r.type != 2000) continue;
        EXPECT_EQ(r.ownerCode, l->id + 0x30000) << "the class that hits both sides";
        // An atk of 150 becomes a power of 1.5, a hundredth of the written number.
        EXPECT_DOUBLE_EQ(r.power, 1.5);
    }
}

TEST_F(LilyTest, TurnedAwayItsHeadComesBeforeThePetalsAndTheStemLast) {
    auto* l = SpawnKind<ENK_lily>(220, 32.5, 30.5);
    ASSERT_NE(l, nullptr);
    // Each handle carries its picture's index, from which the letters below name the part drawn.
    for (int i = 0; i < kLilyImages; ++i) LilyImages[0][i] = 1000 + i;
    l->actionCode = 0x5003;
    auto order = [&](double facing) {
        l->facing = facing;
        kit::testing::StartDrawLog();
        l->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        std::string kinds;
        for (const auto& c : DrawLog()) {
            const int h = c.handle - 1000;
            if (h == 0) kinds += 'B';
            else if (h >= 5 && h <= 8) kinds += 'L';
            else if (h >= 11 && h <= 18) kinds += 'P';
            else if (h >= 19 && h <= 32) kinds += 'S';
            else if (h >= 33 && h <= 60) kinds += 'H';
        }
        kit::testing::ClearDrawLog();
        return kinds;
    };
    EXPECT_EQ(order(0.3), "BSLPPPPH");
    // Apart from the base, which stays first, the order is exactly reversed: what was nearest to
    // the viewer is now furthest away and must be drawn first.
    EXPECT_EQ(order(-0.3), "BHPPPPLS");
    // The numbers are no real pictures and must not be left for the release in TearDown.
    for (int& h : LilyImages[0]) h = -1;
}
}  // namespace
}  // namespace testing_enemies
