// The Star's rise, runs and bombs; the Uni's hops and its burst.
#include "core/sound_names.h"
#include "enemies/kind_fixture.h"
#include "enemies/star.h"
#include "enemies/uni.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_enemies {
namespace {

// Drives two enemy kinds mostly by hand: a test sets state, actionTimer and at times the position,
// calls Behave once for each frame it wants, and reads the result from the enemy's fields, the
// bullet table and the map effects. Each kind is spawned after its small enemy file is written,
// and the powers checked later come from that file's atk line. The tests also hold the border
// between Behave and Draw: some action codes move on only in Draw, so an enemy that is not drawn
// keeps its stage.
class StarUniTest : public KindTest {
protected:
    int Effects(int type) {
        int n = 0;
        for (const MapEffect& e : S().mapEffects) n += e.type == type ? 1 : 0;
        return n;
    }
    ENK_Star* Star(double x) {
        WriteEnemy(560, "maxhp 70\natk 24 0 0\nr 12\ninfl 8\ninfl2 12\nfin_stoptime0 20\n");
        return SpawnKind<ENK_Star>(560, x, 30.5);
    }
    ENK_Uni* Uni(double x) {
        WriteEnemy(600, "maxhp 100\natk 10 120 0\nr 12\ninfl 6\ninfl2 9\nfin_stoptime0 15\n");
        return SpawnKind<ENK_Uni>(600, x, 30.5);
    }
    // The frames of one run (actionTimer 0-100) at which bombs appeared.
    std::vector<int> RunBombs(ENK_Star* s) {
        std::vector<int> frames;
        for (int t = 0; t <= 100; ++t) {
            // Bombs of earlier frames may still be in the table, so a new one shows only as a rise
            // in the count.
            const int before = Mgs(15090);
            s->actionTimer = t;
            // Pinned before every call, or the run's own movement would change the line to the
            // heroine on which bombing depends.
            s->x = 36.5;
            s->y = 30.5;
            const bool done = s->Behave(&S());
            if (Mgs(15090) > before) frames.push_back(t);
            if (done) break;
        }
        return frames;
    }
};

TEST_F(StarUniTest, ANewStarRisesFor19CallsAndItsFirstRunStartsAtOnce) {
    auto* s = Star(36.5);
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->z, 2.2);
    // A timer away from 0 shows that the end of the rise starts the run, not an ordinary start at
    // timer 0.
    s->actionTimer = 40;
    int calls = 0;
    while (s->z < kStarHeight && calls < 100) {
        s->Behave(&S());
        ++calls;
        if (s->z < kStarHeight) EXPECT_EQ(s->x, 36.5) << "no move while rising";
    }
    EXPECT_EQ(calls, 19);
    EXPECT_EQ(ActionBand(*s), 0x1000) << "a run although its timer is not 0";
    int more = 0;
    bool done = false;
    while (!done && more < 200) {
        ++s->actionTimer;
        done = s->Behave(&S());
        ++more;
    }
    // The timer stood at 40 during the rise, so 60 more steps bring it to 100.
    EXPECT_EQ(more, 60) << "the first run ends at 100 like any other";
}

TEST_F(StarUniTest, EngagedRunsBombAtEvery32ndFrameWhileTheLineIsClearAndIdleOnesNever) {
    auto* s = Star(36.5);
    ASSERT_NE(s, nullptr);
    // At full height there is no rise left to play, so the run can start at timer 0.
    s->z = kStarHeight;
    s->target = &Heroine();
    s->state = 101;
    EXPECT_EQ(RunBombs(s), (std::vector<int>{0, 32, 64, 96}));
    for (const MgRecord& r : S().mgs) {
        if (r.type != 15090) continue;
        EXPECT_DOUBLE_EQ(r.power, 24.0);
        EXPECT_GE(r.targetZ, 0.001);
        EXPECT_LE(r.targetZ, 0.036);
    }
    ClearMgTable(&S());
    // Closes column 33 over 60 rows, between the Star at 36.5 and its target.
    for (int y = 0; y < 60; ++y) SetCellCode(33, y, 0);
    EXPECT_TRUE(RunBombs(s).empty()) << "a wall on the line";
    // The line is opened again so that only the idle state can explain the missing bombs.
    for (int y = 0; y < 60; ++y) SetCellCode(33, y, kCellRoad);
    s->state = 1;
    EXPECT_TRUE(RunBombs(s).empty()) << "idle";
}

TEST_F(StarUniTest, TheStarsTurnPoseBecomesTheSpinOnlyWhenDrawn) {
    auto* s = Star(36.5);
    ASSERT_NE(s, nullptr);
    s->z = kStarHeight;
    s->state = 1;
    s->actionTimer = 0;
    s->Behave(&S());
    for (int t = 1; t < 20; ++t) {
        s->actionTimer = t;
        s->actionCode += 1;
        s->Behave(&S());
    }
    // Nothing has drawn the Star yet, so the turn's band is still up after frame 19; the one Draw
    // below moves it to 0x2000.
    EXPECT_EQ(ActionBand(*s), 0x1000);
    s->Draw(&S(), 0);
    EXPECT_EQ(s->actionCode, 0x2000);
}

TEST_F(StarUniTest, AnIdleUniNeverMovesAndItsHopsBlowAtOneAndTen) {
    auto* u = Uni(36.5);
    ASSERT_NE(u, nullptr);
    // She is put 31 cells away so that the Uni finds no reason to leave its idle state in 300
    // frames.
    Heroine().x = 5.5;
    Step(300);
    EXPECT_EQ(u->x, 36.5);
    EXPECT_EQ(u->y, 30.5);
    u->target = &Heroine();
    u->state = 101;
    std::vector<int> blows;
    bool done = false;
    int t = 0;
    for (; t < 40 && !done; ++t) {
        const int before = Mgs(10000);
        u->actionTimer = t;
        done = u->Behave(&S());
        if (Mgs(10000) > before) blows.push_back(t);
    }
    EXPECT_EQ(blows, (std::vector<int>{1, 10}));
    // t is raised once more after the call that ends the hop, so an end at timer 18 leaves t at
    // 19.
    EXPECT_EQ(t - 1, 18);
    EXPECT_NE(u->x, 36.5);
}

TEST_F(StarUniTest, AHitAtItsBurstPointEndsIn220FramesWithOneBlastAndNoDrop) {
    auto* u = Uni(36.5);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->KindDb->BurstHp, 99);
    u->target = &Heroine();
    u->state = 101;
    // Exactly the burst point, one below the maxhp of 100, so the limit itself must set off the
    // burst.
    u->hp = 99;
    StSound* cake = SoundEffectNamed("bomb_cakepre");
    ASSERT_NE(cake, nullptr);
    // Cleared here and again after frame 0, so that each check sees a request made since the last
    // clearing.
    cake->requestCount = 0;
    int t = 0;
    for (; t <= 220; ++t) {
        u->actionTimer = t;
        u->Behave(&S());
        if (t == 0) {
            EXPECT_EQ(u->state, 200);
            EXPECT_EQ(ActionBand(*u), 0x1000);
            EXPECT_TRUE(cake->requestCount);
            cake->requestCount = 0;
        }
        if (t == 119) EXPECT_EQ(Effects(50600), 0);
        if (t == 120) {
            EXPECT_EQ(Effects(50600), 1);
            EXPECT_TRUE(cake->requestCount);
        }
        // Frame 220 is left out because the blast belongs to that last call; the count after the
        // loop must be 1.
        if (t < 220) EXPECT_EQ(Mgs(15100), 0);
    }
    EXPECT_EQ(ActionBand(*u), 0x1000) << "not drawn: its stages stood still";
    EXPECT_EQ(Mgs(15100), 1);
    for (const MgRecord& r : S().mgs) {
        if (r.type != 15100) continue;
        EXPECT_EQ(r.ownerCode, u->id + 196608) << "both sides, never itself";
        EXPECT_DOUBLE_EQ(r.power, 120.0);
    }
    EXPECT_EQ(u->hp, kDefeatedHp);
    EXPECT_EQ(u->dropChoice, 0);
    // A knockback at its burst point makes it unpushable and lands it at once.
    auto* v = Uni(40.5);
    ASSERT_NE(v, nullptr);
    v->hp = 99;
    v->StartKnockback(&S(), false, false, 0.1, 0.0, 0.1);
    EXPECT_FALSE(v->Behave(&S()));
    EXPECT_EQ(v->hyper, 1);
    u->state = -200;
    u->z = 0.4;
    EXPECT_TRUE(u->Behave(&S()));
    EXPECT_EQ(u->z, 0.0);
}

TEST_F(StarUniTest, TheBurstStagesAdvanceOnlyWhenDrawn) {
    auto* u = Uni(36.5);
    ASSERT_NE(u, nullptr);
    // Frame 69 must stay and frame 70 must move on, which pins the exact length of the first
    // stage.
    u->actionCode = 0x1000 + 69;
    u->Draw(&S(), 0);
    EXPECT_EQ(u->actionCode, 0x1000 + 69);
    u->actionCode = 0x1000 + 70;
    u->Draw(&S(), 0);
    EXPECT_EQ(u->actionCode, 0x2000);
    // Each pair is a stage's base and the frame at which Draw leaves it: 0x2000 + 27 becomes
    // 0x3000, and 0x4000 + 20 becomes 0x5000.
    const int stages[][2] = {{0x2000, 27}, {0x3000, 24}, {0x4000, 20}};
    for (const auto& st : stages) {
        u->actionCode = st[0] + st[1];
        u->Draw(&S(), 0);
        EXPECT_EQ(u->actionCode, st[0] + 0x1000) << std::hex << st[0];
    }
    // Stage 0x5000 is the last one, so a frame number that has run up to the guard must come back
    // under 32.
    u->actionCode = 0x5000 + kFrameGuard;
    u->Draw(&S(), 0);
    EXPECT_LT(u->actionCode - 0x5000, 32);
}
}  // namespace
}  // namespace testing_enemies
