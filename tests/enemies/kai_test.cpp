// The Kai: its choice by distance, its walk, its one shot with the open
// shell and the closing, the rests, the knockback landing, and its drawing.
#include "enemies/alra_kai_fixture.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// Kai() places an engaged Kai at a chosen distance, and the tests then call Behave directly, so
// state and timer change only where Behave, Run or the test changes them. This lets a test enter
// at any state and count, such as 200 at count 40, and look at the result of that single call.
class KaiTest : public AlraKaiTest {
protected:
    // A Kai engaged with the heroine `d` cells to its east (her body centre
    // level with its own).
    ENK_Kai* Kai(double d) {
        auto* k = SpawnKind<ENK_Kai>(640, 30.5 - d, 30.5);
        if (!k) return nullptr;
        k->target = &Heroine();
        // State 101 is the one that decides by distance; a timer of 1 is well short of 180, where
        // the Kai rests instead.
        k->state = 101;
        k->actionTimer = 1;
        // With the centre (z plus radius) at the height of the aim point, the distance between
        // them is purely horizontal and equals d.
        k->z = Heroine().GetAimZ(0.0) - k->radius;
        return k;
    }
    int Shot(const ENK_Kai& k) {
        // Starts at 1 because record 0 is not used for objects. The owner is compared as well as
        // the type, so only this Kai's shot is found, and -1 means it has none.
        for (int i = 1; i < kMgCount; ++i)
            if (S().mgs[i].type == kKaiShotType && S().mgs[i].ownerCode == k.id) return i;
        return -1;
    }
    // Steps the Kai's own behaviour with its timer, as the frame loop does.
    bool Run(ENK_Kai& k, int steps) {
        bool r = false;
        for (int i = 0; i < steps; ++i) {
            r = k.Behave(&S());
            // The timer advances even after the call that ends the action. Run(k, 40) from 0
            // therefore calls Behave with 0 to 39 and leaves 40 for the next call.
            ++k.actionTimer;
            if (r) break;
        }
        return r;
    }
};

TEST_F(KaiTest, ItDecidesByTheDistanceToItsAimPoint) {
    // The distances lie in pairs close around the two limits: between 3.4 and 3.6 backing away
    // (103) gives way to the shot (200), and between 5.7 and 5.9 the shot gives way to the walk
    // (102).
    const struct {
        double d;
        int state;
    } cases[] = {{3.4, 103}, {3.6, 200}, {5.7, 200}, {5.9, 102}};
    for (const auto& c : cases) {
        ENK_Kai* k = Kai(c.d);
        ASSERT_NE(k, nullptr);
        // Put it c.d cells west of the scattered aim point of this frame.
        k->x = k->GetAimX(2.0) - c.d;
        k->y = k->GetAimY(2.0);
        k->z = k->GetAimZ(2.0) - k->radius;
        // Set to the open shell's value, so that finding 0.25 afterwards proves the decision
        // itself closes the shell.
        k->damageFactor = 1.0;
        EXPECT_FALSE(k->Behave(&S())) << c.d;
        EXPECT_EQ(k->state, c.state) << c.d;
        EXPECT_DOUBLE_EQ(k->damageFactor, 0.25) << c.d;
        // The shot is timed from its own start and fires at count 40, so choosing it has to
        // restart the timer.
        if (c.state == 200) { EXPECT_EQ(k->actionTimer, 0); }
        RemoveAllEnemies(&S());
    }
}

TEST_F(KaiTest, TheWalkTurnsAndStepsBySpeed) {
    for (bool fast : {false, true}) {
        ENK_Kai* k = Kai(8.0);
        ASSERT_NE(k, nullptr);
        if (fast) k->StartStatus(kStatusSpeedUp);
        // Read after the status has started, so the same two expectations hold for the normal and
        // the faster Kai.
        const double v = k->GetSpeedFactor();
        k->state = 102;
        // Any count that is no multiple of 60 keeps it walking; the call with 60 below sends it
        // back to deciding.
        k->actionTimer = 3;
        k->MoveDir = 0.0;
        // A quarter turn away is far more than one frame's turn of 0.012, so the rate and not the
        // goal limits the turn.
        k->AimDir = 0.25;
        const double x0 = k->x;
        k->Behave(&S());
        EXPECT_NEAR(k->MoveDir, 0.012 * v, 1e-12);
        EXPECT_NEAR(std::hypot(k->x - x0, k->y - 30.5), 0.09 * v, 1e-9);
        EXPECT_EQ(k->state, 102);
        k->actionTimer = 60;
        k->Behave(&S());
        EXPECT_EQ(k->state, 101) << "back to deciding at a multiple of 60";
        RemoveAllEnemies(&S());
    }
}

TEST_F(KaiTest, TooCloseItBacksAwayInsteadOfWalkingOrShooting) {
    // Both states are tried at a distance under the limit for backing away. One call has to change
    // the state to 103 and already make the first step back, since the distance is compared right
    // after it.
    for (int st : {102, 200}) {
        ENK_Kai* k = Kai(st == 102 ? 1.5 : 2.0);
        ASSERT_NE(k, nullptr);
        k->state = st;
        // Count 8 is neither a multiple of 60 for the walk nor the firing count of 40, so the
        // change can come only from the distance.
        k->actionTimer = 8;
        k->MoveDir = 0.5;
        const double before = std::hypot(Heroine().x - k->x, Heroine().y - k->y);
        k->Behave(&S());
        EXPECT_EQ(k->state, 103) << st;
        EXPECT_GT(std::hypot(Heroine().x - k->x, Heroine().y - k->y), before) << st;
        EXPECT_EQ(Shot(*k), -1);
        RemoveAllEnemies(&S());
    }
}

TEST_F(KaiTest, OneShotOpensItThenItClosesAndRests) {
    ENK_Kai* k = Kai(4.6);
    ASSERT_NE(k, nullptr);
    k->state = 200;
    k->actionTimer = 0;
    EXPECT_FALSE(Run(*k, 40));
    EXPECT_EQ(Shot(*k), -1) << "nothing before frame 40";
    EXPECT_FALSE(k->Behave(&S()));
    const int i = Shot(*k);
    ASSERT_GT(i, 0);
    const MgRecord& r = S().mgs[i];
    // The Kai remembers its shot by record number; the wait in state 201 looks the record up again
    // through it.
    EXPECT_EQ(k->kindValue1, i);
    EXPECT_EQ(k->ListedMgCount(), 1);
    EXPECT_DOUBLE_EQ(r.power, 1.2);
    EXPECT_DOUBLE_EQ(r.z, k->z + 0.5);
    EXPECT_NEAR(r.targetX, Heroine().GetAimX(0.0), 1e-9);
    EXPECT_NEAR(k->facing, 0.0, 1e-9);
    EXPECT_EQ(k->state, 201);
    EXPECT_EQ(k->actionCode, 0x5000);
    // While open it takes full damage; closed, the factor is 0.25.
    EXPECT_DOUBLE_EQ(k->damageFactor, 1.0);
    // The test restarts the timer for each phase, so the counts below are those of the phase
    // alone.
    k->actionTimer = 0;
    EXPECT_FALSE(Run(*k, 30));
    EXPECT_EQ(k->state, 201) << "waits while the shot's use is pending";
    // Clearing the flag by hand plays the part of the shot having been used, which is what the
    // wait in 201 is for.
    S().mgs[i].usePending = 0;
    EXPECT_FALSE(Run(*k, 1));
    EXPECT_EQ(k->state, 202);
    k->actionTimer = 0;
    // Closing runs through counts 0 to 39 without ending; the call at 40 returns true and hands
    // over to the rest.
    EXPECT_FALSE(Run(*k, 40));
    EXPECT_TRUE(k->Behave(&S()));
    EXPECT_EQ(k->actionCode, 0x6000);
    EXPECT_DOUBLE_EQ(k->damageFactor, 0.25);
}

TEST_F(KaiTest, ARecordTakenByAnotherObjectEndsTheWait) {
    ENK_Kai* k = Kai(4.6);
    ASSERT_NE(k, nullptr);
    k->state = 200;
    k->actionTimer = 40;
    k->Behave(&S());
    const int i = Shot(*k);
    ASSERT_GT(i, 0);
    MgRecord& r = S().mgs[i];
    r = MgRecord{};
    r.type = 2000;  // a scroll of the heroine's in the same record
    // The new object also has its use pending. A wait that looked at this flag alone would go on
    // in 201 for a record that is no longer the Kai's shot.
    r.usePending = 1;
    k->Behave(&S());
    EXPECT_EQ(k->state, 202);
}

TEST_F(KaiTest, CursedOrWithAFullTableItRestsWithoutOpening) {
    for (int c = 0; c < 2; ++c) {
        ENK_Kai* k = Kai(4.6);
        ASSERT_NE(k, nullptr);
        if (c == 0) k->StartStatus(kStatusCurse);
        else
            for (int i = 1; i < kMgCount; ++i) S().mgs[i].type = 99;
        k->state = 200;
        k->actionTimer = 40;
        EXPECT_TRUE(k->Behave(&S())) << c;
        EXPECT_EQ(k->actionCode, 0) << c;
        // With no shot made there is no record number to keep, and a wait for one must not start:
        // the action ends in the same call.
        EXPECT_EQ(k->kindValue1, -1) << c;
        ClearMgTable(&S());
        RemoveAllEnemies(&S());
    }
}

TEST_F(KaiTest, RestsFromFrame180AndLandsFromAKnockback) {
    ENK_Kai* k = Kai(8.0);
    ASSERT_NE(k, nullptr);
    k->actionTimer = 179;
    EXPECT_FALSE(k->Behave(&S()));
    // At 8 cells the call at 179 chooses the walk, so the deciding state has to be put back.
    k->state = 101;
    k->actionTimer = 180;
    EXPECT_TRUE(k->Behave(&S()));
    k->state = -205;
    k->z = 0.1;
    EXPECT_FALSE(k->Behave(&S()));
    // One call lowers it by 0.06, from 0.1 to 0.04. Another drop of that size would pass the
    // floor, so the second call lands it and returns true.
    EXPECT_NEAR(k->z, 0.04, 1e-12);
    EXPECT_TRUE(k->Behave(&S()));
    k->state = 101;
    // An action code and an open shell's factor left from earlier must not last into the rest; the
    // call at 180 clears the one and closes the other.
    k->actionCode = 0x20005;
    k->damageFactor = 1.0;
    k->actionTimer = 180;
    k->Behave(&S());
    EXPECT_EQ(k->actionCode, 0);
    EXPECT_DOUBLE_EQ(k->damageFactor, 0.25);
}

TEST_F(KaiTest, ItsHitsWhileClosedAreScaled) {
    ENK_Kai* k = Kai(8.0);
    ASSERT_NE(k, nullptr);
    const int hp = k->hp;
    ASSERT_TRUE(k->TakeHit(&S(), -1, 40, 0, 0.0, 0.0, 0.0, 0.0, nullptr, 0));
    // The closed factor of 0.25 turns the hit of 40 into 10.
    EXPECT_EQ(hp - k->hp, 10);
}

// Kai drawing on the recording stub: pictures 1-25 stand for the row.
class KaiDrawTest : public KaiTest {
protected:
    void SetUp() override {
        KaiTest::SetUp();
        // Each handle tells its picture: 1000 is the base, 1001 to 1004 the feet, and from 1005 on
        // come five opening steps for each direction.
        for (int i = 0; i < 25; ++i) KaiImages[i] = 1000 + i;
    }
    void TearDown() override {
        // Emptied before the base TearDown runs, because these numbers are not pictures that could
        // be released.
        for (int& h : KaiImages) h = -1;
        KaiTest::TearDown();
    }
    std::vector<int> Handles(ENK_Kai& k) {
        // Draw also changes the Kai: it moves the wobble on and can end the closing. Each call of
        // Handles therefore counts as one drawn frame.
        kit::testing::StartDrawLog();
        k.Draw(&S(), 0);
        kit::testing::StopDrawLog();
        std::vector<int> h;
        for (const auto& c : DrawLog()) h.push_back(c.handle);
        kit::testing::ClearDrawLog();
        return h;
    }
};

TEST_F(KaiDrawTest, DirectionAndOpeningPickThePose) {
    ENK_Kai* k = Kai(8.0);
    ASSERT_NE(k, nullptr);
    const struct {
        double facing;
        int code;
        std::vector<int> handles;  // base, back, foot, front
    } cases[] = {
        {0.0, 0x5000, {1000, 1000 + 5 + 10, 1001}},          // back pose of direction 2
        {0.25, 0x5000 | 8, {1000, 1002, 1000 + 5 + 15 + 2}},  // front pose of direction 3
        {0.25, 0x5000 | 40, {1000, 1001 + 2, 1000 + 5 + 15 + 4}},
        {0.25, 0x6000 | 4, {1000, 1001, 1000 + 5 + 15 + 3}},
        {0.25, 0x3000, {1000, 1001}},
    };
    for (const auto& c : cases) {
        k->facing = c.facing;
        k->actionCode = c.code;
        // No movement since the last frame means the slower foot rhythm, where 40 / 6 = 6 and 6 %
        // 4 = 2 picks foot 2.
        k->prevX = k->x;
        k->prevY = k->y;
        EXPECT_EQ(Handles(*k), c.handles) << c.facing << " " << std::hex << c.code;
    }
    // Closing at count 20 is past its last step (4 - 20 / 4 = -1), so no pose is drawn, only the
    // base and foot 3.
    k->actionCode = 0x6000 | 20;
    EXPECT_EQ(Handles(*k), (std::vector<int>{1000, 1001 + 3}));
    EXPECT_EQ(k->actionCode, 1) << "closed: the action ends";
}

TEST_F(KaiDrawTest, FeetStepFasterWhileMoving) {
    ENK_Kai* k = Kai(8.0);
    ASSERT_NE(k, nullptr);
    for (bool moving : {false, true}) {
        k->prevX = moving ? k->x - 0.1 : k->x;
        k->prevY = k->y;
        k->actionCode = 7;
        EXPECT_EQ(Handles(*k)[1], 1001 + (moving ? 2 : 1)) << moving;
    }
    // prevX still marks it as moving, so a foot lasts 3 counts and the row repeats after 12. Here
    // 2390 / 3 = 796, 796 % 4 = 0 and the remainder is 2, so the code becomes 2.
    k->actionCode = 2390;
    Handles(*k);
    EXPECT_EQ(k->actionCode, 3 * ((2390 / 3) % 4) + 2390 % 3) << "a long count folds onto the same foot";
}

TEST_F(KaiDrawTest, ALossOfHitPointsKicksTheWobbleThatDiesAway) {
    ENK_Kai* k = Kai(8.0);
    ASSERT_NE(k, nullptr);
    // The first drawing only takes note of the current hit points; a kick needs a loss between two
    // drawings.
    Handles(*k);
    EXPECT_NEAR(k->WobbleAngle, 0.0, 1e-12);
    k->hp -= 5;
    // The direction comes from the play frame, which drawing does not advance, so the test can
    // work out the same pick. The + 1 keeps the divisor from being zero.
    const int r = RandomTable[PlayFrame % 128] / (k->id + 1);
    const double kick = (r % 2 ? 0.16 : -0.16) * 3.14159265358979323846;
    const double accel = -0.39584067435231396 * kick;
    Handles(*k);
    // The kick of about 0.503 is pulled back by 0.199 and then damped: 0.95 * 0.304 gives about
    // 0.289, with the sign of the kick.
    EXPECT_NEAR(k->WobbleAngle, 0.95 * (kick + accel), 1e-12);
    EXPECT_EQ(k->SeenHp, k->hp);
    double peak = 0;
    for (int i = 0; i < 120; ++i) {
        Handles(*k);
        // The angle swings through zero, so a single late value could be small by chance. The peak
        // over the last 19 drawings is compared instead.
        if (i > 100) peak = std::max(peak, std::fabs(k->WobbleAngle));
    }
    EXPECT_LT(peak, 0.1 * std::fabs(kick)) << "damped";
}

TEST_F(KaiDrawTest, TheQuadsComeBaseBackFootFront) {
    ENK_Kai* k = Kai(8.0);
    ASSERT_NE(k, nullptr);
    k->facing = 0.0;
    k->actionCode = 0x5000 | 16;
    kit::testing::StartDrawLog();
    k->Draw(&S(), 0);
    kit::testing::StopDrawLog();
    // Facing 0 uses a back pose, drawn between base and foot. There is no front quad, and index 2
    // is the foot.
    ASSERT_EQ(DrawLog().size(), 3u);
    // The base reaches from 87 px above the anchor, the feet 5 px below it.
    const auto& base = DrawLog()[0].ints;
    const auto& foot = DrawLog()[2].ints;
    EXPECT_LT(*std::min_element(base.begin(), base.end()), *std::max_element(foot.begin(), foot.end()));
    kit::testing::ClearDrawLog();
    (void)kTwoPi;
}
}  // namespace
}  // namespace testing_enemies
