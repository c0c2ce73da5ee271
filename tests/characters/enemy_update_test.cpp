// The enemy's frame: targets, the off-screen freeze, knockback and stagger,
// the forced hit, a defeat during a knockback.
#include "characters/enemy_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace testing_characters {
namespace {

// Single enemies are put at a chosen distance from the heroine, given a state or a hit, and
// stepped frame by frame to see when the state changes. The tests rely on one scheme: states below
// 100 are idle, 100 and up engaged, -200 knocked back and -210 flung, while a negative actionTimer
// is a rest counting up towards zero. The test kind's behave hook reports or steers the calls made
// by the frame. PlayFrame matters too, since the target searches depend on it and on the enemy's
// slot.
TEST_F(EnemyTest, WithoutSightNoTargetAndTheIdleCycleGoesOn) {
    WriteEnemy(101, "maxhp 50\ninfl 0\nfout_stoptime0 5\n");
    TestEnemy* e = Spawn(101, 31.5, 30.5);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 300; ++i) {
        Step();
        ASSERT_EQ(e->target, nullptr);
        ASSERT_LT(e->state, 100);
    }
    EXPECT_GT(g_testEnemyKind.behaveCalls, 10) << "an idle action after every rest";
}

TEST_F(EnemyTest, FullSightTargetsAtSpawnRunsFarOffScreenAndKeepsItsTargetWhenHit) {
    WriteEnemy(101, "maxhp 500\ninfl 255\ninfl2 255\n");
    TestEnemy* e = Spawn(101, 40.5, 30.5);
    ASSERT_NE(e, nullptr);
    // The target is already set by the spawn, before any frame has run.
    EXPECT_EQ(e->target, &Heroine());
    EXPECT_GE(e->state, 100);
    FieldCamera.centreX = 10.5;  // 30 cells from the enemy
    const int timer = e->actionTimer;
    Step();
    EXPECT_EQ(e->actionTimer, timer + 1) << "not frozen off screen";
    // Cleared so that the hit is accepted; the assertion on TakeHit depends on it.
    e->invulnerable = 0;
    ASSERT_TRUE(e->TakeHit(&S(), -1, 5, 0, 0.0, 0.3, 0.0, 0.0, nullptr, 0));
    EXPECT_EQ(e->state, -200);
    EXPECT_EQ(e->target, &Heroine());
}

TEST_F(EnemyTest, FarFromTheCameraNothingChanges) {
    TestEnemy* e = Spawn(100, 50.5, 30.5);  // 20 cells from the camera
    ASSERT_NE(e, nullptr);
    const int timer = e->actionTimer;
    // Poison gives the frozen enemy something to lose: if its frame ran, the hit points could
    // drop.
    e->StartStatus(kStatusPoison);
    const int hp = e->hp;
    Step(50);
    EXPECT_EQ(e->actionTimer, timer);
    EXPECT_EQ(e->hp, hp);
    EXPECT_EQ(g_testEnemyKind.behaveCalls, 0);
}

TEST_F(EnemyTest, TheIdleSearchRunsOnItsFramesOnly) {
    TestEnemy* e = Spawn(100, 33.5, 30.5);
    ASSERT_NE(e, nullptr);
    e->facing = 0.5;  // towards the heroine
    // 64 frames cover two search periods of 32, so the enemy gets two chances.
    for (int i = 0; i < 64 && !e->target; ++i) {
        // Step raises PlayFrame, so the number the search used is saved first. In slot 10, 8 × 10
        // = 80, and the search falls on frames 8, 40, 72 and so on.
        const int frame = PlayFrame;
        Step();
        if (e->target) { EXPECT_EQ(PositiveMod(frame + 8LL * e->id, 32), 24); }
    }
    ASSERT_EQ(e->target, &Heroine());
    EXPECT_GE(e->state, 100);
    // Active: the re-check only at (PlayFrame + 8 id) mod 128 = 125.
    Heroine().x = 45.5;  // out of infl2
    List(&Heroine());
    for (int i = 0; i < 200 && e->target; ++i) {
        const int frame = PlayFrame;
        Step();
        if (!e->target) { EXPECT_EQ(PositiveMod(frame + 8LL * e->id, 128), 125); }
    }
    EXPECT_EQ(e->target, nullptr);
}

TEST_F(EnemyTest, AHeavyEnemyIsKnockedBackAndGetsUpOnTheGround) {
    WriteEnemy(101, "maxhp 500\nweight 3.0\nr 10\n");
    TestEnemy* e = Spawn(101, 25.5, 30.5);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->TakeHit(&S(), -1, 5, 0, 0.0, 1.0, 0.0, 0.0, nullptr, 0));
    ASSERT_EQ(e->state, -200);
    double speed = 3.5 / 2.4;
    // The first frame carries it 3.5 times as far as the second: about 1.458 cells, then 0.417,
    // then 0.411 as the speed starts to shrink by the factor 0.987.
    const double expected[] = {speed, 1.0 / 2.4, 1.0 / 2.4 * 0.987};
    for (double want : expected) {
        const double x0 = e->x, y0 = e->y;
        Step();
        EXPECT_NEAR(std::hypot(e->x - x0, e->y - y0), want, 1e-3);
    }
    // The three measured steps belong to the knockback, so the count goes on from 3.
    int frames = 3;
    while (e->state == -200 && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(e->state, 101);
    EXPECT_EQ(frames, 21) << "back when actionTimer reaches 20 on the ground";
}

TEST_F(EnemyTest, AFlungEnemyGetsUpSixtyGroundFramesAfterLanding) {
    TestEnemy* e = Spawn(100, 25.5, 30.5);
    ASSERT_NE(e, nullptr);
    e->StartKnockback(&S(), true, false, 0.2, 0.0, 0.1);
    ASSERT_EQ(e->state, -210);
    int air = 0;
    // Flight and ground time are counted apart, because the wait for getting up starts at the
    // landing. The limits of 200 turn an enemy that stays down into a failure instead of an
    // endless loop.
    while (e->z > 0.0 && air < 200) {
        Step();
        ++air;
    }
    ASSERT_LT(air, 200);
    int ground = 0;
    while (e->state == -210 && ground < 200) {
        Step();
        ++ground;
    }
    EXPECT_EQ(e->state, 101);
    EXPECT_EQ(ground, 61);
}

TEST_F(EnemyTest, StaggerFollowsPowerOverWeight) {
    TestEnemy* e = Spawn(100, 25.5, 30.5);
    ASSERT_NE(e, nullptr);
    for (double power : {1.0, 1.5, 2.0}) {
        int flung = 0;
        for (int i = 0; i < 2000; ++i) {
            // Each hit must meet a standing enemy at full strength; without the reset, its 50 hit
            // points would not last for 2000 hits.
            e->state = 0;
            e->hp = 50;
            e->invulnerable = 0;
            e->z = 0;
            ASSERT_TRUE(e->TakeHit(&S(), -1, 1, 0, power, 0.1, 0.0, 0.0, nullptr, 0));
            flung += e->state == -210 ? 1 : 0;
            // Emptied each time so that the records of thousands of hits do not pile up in the
            // table.
            ClearMgTable(&S());
        }
        if (power == 1.0) { EXPECT_EQ(flung, 0); }
        // The three results fit a chance of power / weight - 1, limited to 0 and 1. For 2000 hits
        // at one half the standard deviation is about 0.011, so 0.03 leaves some room.
        if (power == 1.5) { EXPECT_NEAR(flung / 2000.0, 0.5, 0.03); }
        if (power == 2.0) { EXPECT_EQ(flung, 2000); }
    }
}

TEST_F(EnemyTest, AFrozenEnemyWithHitPointsTakesNoForcedHit) {
    TestEnemy* e = Spawn(100, 33.5, 30.5);
    ASSERT_NE(e, nullptr);
    e->StartStatus(kStatusFrozen);
    // Cleared after the status starts, so that only records made by the frames themselves are
    // counted.
    ClearMgTable(&S());
    for (int i = 0; i < 100; ++i) {
        Step();
        ASSERT_EQ(Texts(), 0);
        ASSERT_EQ(Mgs(20020) + Mgs(20021) + Mgs(20022) + Mgs(20023), 0);
    }
}

TEST_F(EnemyTest, ADefeatDuringAKnockbackIsSettledOnce) {
    WriteEnemy(101, "maxhp 50\ndrop_powerorb 255\n");
    TestEnemy* e = Spawn(101, 27.5, 30.5);
    ASSERT_NE(e, nullptr);
    e->StartStatus(kStatusPoison);
    ASSERT_TRUE(e->TakeHit(&S(), -1, 1, 0, 0.0, 0.2, 0.0, 0.0, nullptr, 0));
    Step(2);
    e->hp = 0;  // a poison tick takes the last hit points during the knockback
    ClearMgTable(&S());
    // The slot is kept because the enemy is gone once it is removed, and e may not be read after
    // that.
    const int slot = e->id;
    for (int i = 0; i < 40 && S().characters[slot]; ++i) Step();
    EXPECT_EQ(S().characters[slot], nullptr);
    // Settling the defeat in both the knockback and the normal frame would leave two orbs and a
    // count of 2.
    EXPECT_EQ(Mgs(20000), 1) << "the orb of one defeat";
    EXPECT_EQ(S().extraSpawnCount, 1);
}
// How the frame calls the kind's behaviour: the first idle call sees -1,
// an engaged rest ends with a call, a part with its parent's target acts
// every frame, true ends a knockback at once, and zero stop times let a
// kind act every frame.
TEST_F(EnemyTest, TheIdleActionStartsWithACallAtMinusOneOnTheFrameTheRestEnds) {
    WriteEnemy(101, "maxhp 50\ninfl 0\nfout_stoptime0 5\n");
    std::vector<std::pair<int, int>> calls;  // (state, actionTimer)
    g_testEnemyKind.behave = [&](TestEnemy& e, DungeonSession*) {
        calls.emplace_back(e.state, e.actionTimer);
        return false;
    };
    TestEnemy* e = Spawn(101, 31.5, 30.5);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->actionTimer, -5);
    // The rest runs from -5 to -1 in four silent frames. The fifth ends it with a call in state 1
    // at -1, which lets a kind prepare, and the sixth is the action's frame 0.
    Step(4);
    EXPECT_TRUE(calls.empty());
    Step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(1, -1));
    Step();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], std::make_pair(1, 0));
}

TEST_F(EnemyTest, AnEngagedRestEndingWithoutATargetCallsTheKindInStateZero) {
    WriteEnemy(101, "maxhp 50\ninfl 0\n");
    std::vector<std::pair<int, int>> calls;
    g_testEnemyKind.behave = [&](TestEnemy& e, DungeonSession*) {
        calls.emplace_back(e.state, e.actionTimer);
        return false;
    };
    TestEnemy* e = Spawn(101, 31.5, 30.5);
    ASSERT_NE(e, nullptr);
    // The engaged rest is set by hand, without a target. Two frames bring -3 to -1; the third
    // reaches 0, finds nobody because infl is 0, and drops to state 0 with one call.
    e->state = 100;
    e->actionTimer = -3;
    Step(2);
    EXPECT_TRUE(calls.empty());
    Step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(0, 0));
}

TEST_F(EnemyTest, APartIdleWithItsParentsTargetActsEveryFrame) {
    WriteEnemy(101, "maxhp 50\ninfl 0\ninfl2 20\nfout_stoptime0 500\nfin_stoptime0 500\n");
    int partCalls = 0;
    // Declared ahead of the hook, which captures it by reference and so sees the part once it is
    // spawned. Calls for the parent are left out of the count.
    TestEnemy* part = nullptr;
    g_testEnemyKind.behave = [&](TestEnemy& e, DungeonSession*) {
        if (&e == part) ++partCalls;
        return false;
    };
    TestEnemy* parent = Spawn(101, 31.5, 30.5);
    part = Spawn(101, 32.5, 30.5);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(part, nullptr);
    part->parent = parent;
    parent->target = &Heroine();
    parent->state = 150;
    part->state = 0;
    // A rest this long would silence an ordinary enemy for the whole test; the parent's target
    // overrides it.
    part->actionTimer = -400;
    for (int i = 1; i <= 10; ++i) {
        Step();
        ASSERT_EQ(partCalls, i);
        ASSERT_EQ(part->state, 0) << "a part keeps its state";
        ASSERT_EQ(part->target, &Heroine());
    }
    g_testEnemyKind.behave = [&](TestEnemy& e, DungeonSession*) { return &e == part; };
    Step();
    EXPECT_EQ(part->state, 100) << "a true result starts the engaged rest";
    // The new rest comes from fin_stoptime0 500, with a small allowance for the starting value.
    EXPECT_LE(part->actionTimer, -498);
}

TEST_F(EnemyTest, ATrueResultEndsAKnockbackBeforeLanding) {
    TestEnemy* e = Spawn(100, 31.5, 30.5);
    ASSERT_NE(e, nullptr);
    e->StartKnockback(&S(), false, false, 0.1, 0.0, 0.5);
    ASSERT_EQ(e->state, -200);
    // The calls see actionTimer 0, 1 and 2, so the first true answer falls on the third step.
    g_testEnemyKind.behave = [](TestEnemy& en, DungeonSession*) { return en.state < 0 && en.actionTimer >= 2; };
    Step(2);
    EXPECT_EQ(e->state, -200);
    Step();
    EXPECT_EQ(e->state, 101);
    EXPECT_GT(e->z, 0.11) << "still in the air";
}

TEST_F(EnemyTest, ZeroStopTimesLetAKindThatAlwaysEndsActEveryFrame) {
    // Both stop times are left out and count as zero. infl 0 keeps the enemy idle in the first
    // half, and infl2 20 lets it hold its target in the second.
    WriteEnemy(101, "maxhp 50\ninfl 0\ninfl2 20\n");
    g_testEnemyKind.behave = [](TestEnemy&, DungeonSession*) { return true; };
    TestEnemy* e = Spawn(101, 31.5, 30.5);
    ASSERT_NE(e, nullptr);
    // Two frames get it past the start before the count begins; from there each frame must add
    // exactly one call.
    Step(2);
    int calls = g_testEnemyKind.behaveCalls;
    Step(10);
    EXPECT_EQ(g_testEnemyKind.behaveCalls - calls, 10) << "idle";
    e->target = &Heroine();
    e->state = 100;
    e->actionTimer = -1;
    calls = g_testEnemyKind.behaveCalls;
    Step(10);
    EXPECT_EQ(g_testEnemyKind.behaveCalls - calls, 10) << "engaged";
    EXPECT_GE(e->state, 100);
}
}  // namespace
}  // namespace testing_characters
