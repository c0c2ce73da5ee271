// The Gaia's states: the intro and emerging, the hub's choices and HP
// marks, the leap from mid-air, the volley, a cursed double spell, and the
// death through the defeat sequence.
#include "characters/mg_table.h"
#include "core/game_state.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effects.h"
#include "enemies/gaia_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace testing_enemies {
namespace {

// Forces the Gaia into a chosen state and counter with Enter, then lets it run and checks the
// state it moves to, its counter and the spells in the table. Two ways of running it are mixed.
// Tick plays a frame and raises the counter afterwards, while a bare Behave leaves the counter as
// the state set it, so a switch shows as -1 there and as 0 after a Tick. Where a loop looks for
// new spells, it empties the table before the Tick, so that a spell found belongs to the counter
// read just before.
TEST_F(GaiaStateTest, IntroWarnsThenTheGaiaEmergesAndTakesTheHub) {
    Enter(101, 0);
    while (g_->actionTimer <= 120) Tick();
    EXPECT_EQ(FieldCamera.focusFrames, 200);
    EXPECT_EQ(FieldCamera.focusX, g_->centre[0]);
    const MgRecord* warn = FindMg(22020);
    ASSERT_NE(warn, nullptr);
    EXPECT_DOUBLE_EQ(warn->power, 160.0);
    EXPECT_EQ(warn->targetX, 79.0);
    // The loop above leaves the counter at 121, so 78 more ticks bring it to 199, and the Behave
    // at 199 makes the switch to 105.
    for (int i = 0; i < 78; ++i) Tick();
    EXPECT_EQ(g_->state, 101);
    g_->Behave(&S());
    EXPECT_EQ(g_->state, 105);
    EXPECT_EQ(g_->actionCode & ~0xFFF, 0x1000);
    EXPECT_EQ(g_->facing, 0.25);
    // Behave was called without Tick, so the counter's step is made by hand before the normal
    // frames go on.
    ++g_->actionTimer;
    while (g_->state == 105 && g_->actionTimer < 400) Tick();
    EXPECT_EQ(g_->state, 210);
    EXPECT_EQ(g_->actionTimer, 0);
    EXPECT_EQ(g_->attackCycle, 0);
}

TEST_F(GaiaStateTest, HubChoosesByCycleAndHealthAndBitesWhenClose) {
    struct Case {
        int state, counter, cycle;
        double share, heroineDistance;
        int want, cycleAfter;
    };
    // At full health and from afar the cycle runs 1000, 1100, 1300 and wraps to 0. A share of 0.5
    // gives 1400 or 1200 instead, and 0.2 gives 1500 and leaves the cycle at 1, even from 2. At
    // distance 3 the bite 5000 replaces 1000 at full health, but the rows at 0.5 and 0.2 choose as
    // they do from afar. State 201 bites with 5001, and 202 goes to 300 at both distances.
    const Case cases[] = {
        {200, 170, 0, 1.0, 10.0, 1000, 1}, {200, 170, 0, 0.5, 10.0, 1400, 1}, {200, 170, 0, 0.2, 10.0, 1500, 1},
        {200, 170, 1, 1.0, 10.0, 1100, 2}, {200, 170, 1, 0.5, 10.0, 1200, 2}, {200, 170, 2, 1.0, 10.0, 1300, 0},
        {200, 170, 2, 0.2, 10.0, 1500, 1}, {201, 100, 0, 1.0, 10.0, 6000, 0}, {202, 70, 0, 1.0, 10.0, 300, 0},
        {200, 170, 0, 1.0, 3.0, 5000, 1},  {200, 170, 0, 0.5, 3.0, 1400, 1},  {200, 170, 0, 0.2, 3.0, 1500, 1},
        {201, 100, 0, 1.0, 3.0, 5001, 0},  {202, 70, 0, 1.0, 3.0, 300, 0},
    };
    for (const Case& c : cases) {
        Enter(c.state, c.counter);
        g_->actionCode = 0x5000;
        g_->attackCycle = c.cycle;
        // With both marks already set, the low shares reach the choice itself instead of the
        // interruption that a newly crossed mark causes.
        g_->hpMark34 = g_->hpMark60 = 1;
        g_->hp = static_cast<int>(c.share * g_->maxHp);
        // Centre and heroine share y = 30.5, so the x offset is exactly the distance under test.
        SetPoint3D(g_->centre, 30.5, 30.5, 3.0);
        Heroine().x = 30.5 + c.heroineDistance;
        Heroine().y = 30.5;
        g_->Behave(&S());
        EXPECT_EQ(g_->state, c.want) << c.state << " " << c.cycle << " " << c.share << " " << c.heroineDistance;
        EXPECT_EQ(g_->actionTimer, -1);
        EXPECT_EQ(g_->attackCycle, c.cycleAfter) << c.state << " " << c.cycle;
    }
}

TEST_F(GaiaStateTest, FallingBelowAThirdRestartsTheHubTwiceThenCastsTheSpecial) {
    Enter(200, 150);
    g_->actionCode = 0x5000;
    // A share of 0.3 is below both marks at once, yet a tick sets just one of them: hpMark34
    // first, hpMark60 on the next tick.
    g_->hp = static_cast<int>(0.3 * g_->maxHp);
    Tick();
    EXPECT_EQ(g_->hpMark34, 1);
    EXPECT_EQ(g_->hpMark60, 0);
    EXPECT_EQ(g_->state, 200);
    EXPECT_EQ(g_->actionTimer, 151);
    Tick();
    EXPECT_EQ(g_->hpMark60, 1);
    while (g_->state == 200 && g_->actionTimer < 300) Tick();
    EXPECT_EQ(g_->state, 1500);
    EXPECT_EQ(PlayFrame >= 0, true);
}

TEST_F(GaiaStateTest, ALeapFromMidAirStartsPartWayAlongTheArc) {
    Enter(301, 0);
    g_->x = 25.0;
    g_->y = 25.0;
    g_->z = 4.0;
    RemoveAllMgs(&S());
    g_->Behave(&S());
    // Full health gives a peak of 6.0 at counter 55. A parabola rising from 0 to that peak passes
    // height 4.0 at about 23.2, so the leap joins at 23 and does not begin again from the floor.
    EXPECT_EQ(g_->actionTimer, 23);
    EXPECT_EQ(g_->actionCode & ~0xFFF, 0x6000);
    const MgRecord* hit = FindMg(10000);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->ownerCode, g_->id + 0x30000);
    EXPECT_DOUBLE_EQ(hit->power, 270.0);
    // 110 - 23 = 87 frames of flight remain, and speed times 87 must cover the way to the heroine.
    // Behave has already moved the centre by one step, so that step is taken off again to get the
    // starting point.
    EXPECT_NEAR(g_->knockSpeed * (110 - 23),
                std::hypot(g_->centre[0] - g_->knockSpeed * std::cos(g_->knockDirection) - Heroine().x,
                           g_->centre[1] - g_->knockSpeed * std::sin(g_->knockDirection) - Heroine().y),
                1.6);
}

TEST_F(GaiaStateTest, TheVolleyFiresFifteenRocksThenReturnsToTheHub) {
    Enter(1000, 0);
    SetPoint3D(g_->centre, 30.5, 30.5, 3.0);
    int shots = 0;
    while (g_->state >= 1000 && g_->state <= 1015 && g_->actionTimer < 400) {
        RemoveAllMgs(&S());
        // Read before Tick, which raises the counter: the rock belongs to this count. Counts 40,
        // 60, 80 and so on must bring a rock, and the counts between must bring none.
        const int c = g_->actionTimer;
        Tick();
        const MgRecord* rock = FindMg(4305);
        EXPECT_EQ(rock != nullptr, c >= 40 && (c - 40) % 20 == 0) << c;
        if (!rock) continue;
        ++shots;
        EXPECT_DOUBLE_EQ(rock->power, 200.0);
        // Targets keep at least 2.5 from the Gaia's own position; the 1e-9 absorbs rounding for
        // one lying exactly on that limit.
        EXPECT_GE(std::hypot(rock->targetX - g_->x, rock->targetY - g_->y), 2.5 - 1e-9);
        EXPECT_GE(g_->facing, -0.5);
        EXPECT_LT(g_->facing, 0.5);
    }
    EXPECT_EQ(shots, 15);
    EXPECT_EQ(g_->state, 201);
}

TEST_F(GaiaStateTest, ACursedDoubleSpellKeepsItsShowWithoutTheSpells) {
    for (bool cursed : {false, true}) {
        Enter(1200, 0);
        // The same Gaia serves both passes, so its timers are cleared before the curse is set or
        // left out.
        g_->ClearStatusTimers();
        if (cursed) g_->statusTimers[kStatusCurse] = 1000;
        int spells = 0;
        while (g_->state == 1200 && g_->actionTimer < 500) {
            RemoveAllMgs(&S());
            Tick();
            spells += Mgs(84485189);
        }
        // The curse takes away both spells but not the flow of the state, which still ends in 201.
        EXPECT_EQ(spells, cursed ? 0 : 2);
        EXPECT_EQ(g_->state, 201);
    }
}

TEST_F(GaiaStateTest, DeathEndsTheBlocksAndTheDefeatRemovesTheGaiaAfter445Frames) {
    auto* block = SpawnKind<ENK_GaiaBlock>(7080, 35.5, 35.5);
    ASSERT_NE(block, nullptr);
    GameArea = 6;
    Enter(210, 30);
    g_->hp = 0;
    Tick();
    EXPECT_EQ(g_->state, -240);
    // The Gaia's death ends its blocks too, and dropChoice 0 is set along with the huge negative
    // HP.
    EXPECT_EQ(block->hp, -10000000);
    EXPECT_EQ(block->dropChoice, 0);
    const MgRecord* focus = FindMg(23999);
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->x, g_->centre[0]) << "parked: the focus goes to the centre";
    int frames = 0;
    while (g_->state == -240 && frames < 200) {
        Tick();
        ++frames;
    }
    EXPECT_EQ(g_->state, -241);
    EXPECT_LT(frames, 80);
    int defeat = 0;
    bool finished = false;
    while (!finished && defeat < 600) {
        finished = Tick();
        ++defeat;
    }
    EXPECT_TRUE(finished);
    // The count includes the tick that reports the end: 445 frames and then the finishing one make
    // 446.
    EXPECT_EQ(defeat, 446);
    EXPECT_TRUE(g_->defeatHandled);
}

TEST_F(GaiaStateTest, WaitsUnderTheFloorLeadToTheNextLeapOrTheHub) {
    const struct {
        int state;
        double share;
        int wait, next;
    } cases[] = {{401, 1.0, 50, 301}, {402, 0.5, 36, 302}, {403, 0.2, 15, 200}};
    for (const auto& c : cases) {
        Enter(c.state, 0);
        g_->hp = static_cast<int>(c.share * g_->maxHp);
        g_->hpMark34 = g_->hpMark60 = 1;
        // Zeroed so that the change to 30 marks the exact count at which the wait ends.
        g_->kindValue1 = 0;
        Tick();
        EXPECT_EQ(g_->centre[2], -0.2);
        // The centre is placed near the heroine while under the floor: within 2.5 of her before a
        // leap, but up to 7.5 away in 403, which leads back to the hub.
        EXPECT_LE(std::hypot(g_->centre[0] - Heroine().x, g_->centre[1] - Heroine().y), c.state == 403 ? 7.5 : 2.5);
        RemoveAllMgs(&S());
        const int listed = g_->ownMgCount;
        while (g_->actionTimer < c.wait) Tick();
        // The loop stops when the counter reaches the wait, before that count has been played; the
        // next Tick plays it and fills both values.
        EXPECT_EQ(g_->kindValue1, 0) << c.state;
        Tick();
        EXPECT_EQ(g_->kindValue1, 30) << c.state;
        EXPECT_EQ(g_->kindValue2, c.next) << c.state;
        const MgRecord* warn = FindMg(22020);
        ASSERT_NE(warn, nullptr);
        EXPECT_EQ(warn->targetX, 30.0);
        EXPECT_EQ(g_->ownMgCount, listed) << "the warning is not listed";
    }
}

TEST_F(GaiaStateTest, EachAttackFiresOnItsCountersAndEndsWhereItShould) {
    const struct {
        int state;
        std::vector<std::pair<int, int>> shots;  // (mg type, counter)
        int length, next;
    } cases[] = {
        {1100, {{84482097, 0}}, 161, 201},
        {1300, {{15110, 72}}, 236, 201},
        {1400, {{17900, 30}, {17901, 30}, {15120, 350}}, 481, 201},
        {1500, {{88852571, 30}}, 181, 1400},
        {6000, {}, 306, 202},
    };
    for (const auto& c : cases) {
        Enter(c.state, 0);
        g_->hpMark34 = g_->hpMark60 = 1;
        g_->ClearStatusTimers();
        std::vector<std::pair<int, int>> seen;
        int frames = 0;
        while (g_->state == c.state && frames < 1000) {
            RemoveAllMgs(&S());
            const int counter = g_->actionTimer;
            Tick();
            ++frames;
            // Types are looked up in the row's order, so two spells on one count, such as 17900
            // and 17901 at 30, must stand in that order for the lists to match.
            for (const auto& [type, at] : c.shots) {
                if (Mgs(type) > 0) seen.emplace_back(type, counter);
            }
        }
        EXPECT_EQ(seen, c.shots) << c.state;
        EXPECT_EQ(frames, c.length) << c.state;
        EXPECT_EQ(g_->state, c.next) << c.state;
    }
    // Read after the loop, so this is what the last row, 6000, left behind. A row added after it
    // could change the value.
    EXPECT_EQ(g_->knockSpeed, 12.0) << "summoning every 12 frames at full health";
}

TEST_F(GaiaStateTest, ALeapFromTheFloorLandsOnlyOnceEveryBodyIsBelow) {
    Enter(300, 0);
    SetPoint3D(g_->centre, 30.5, 30.5, -0.2);
    int frames = 0, lastAbove = -1;
    while (g_->state == 300 && frames < 400) {
        const int counter = g_->actionTimer;
        Tick();
        ++frames;
        for (int k = 1; k <= 14; ++k) {
            if (Body(*g_, k)->z > 0.0) lastAbove = counter;
        }
    }
    EXPECT_EQ(g_->state, 401);
    EXPECT_GE(frames, 111) << "the arc takes 110 frames";
    // Counts start at 0, so count lastAbove is played by tick lastAbove + 1, and the leap may not
    // end before that tick.
    EXPECT_GE(frames, lastAbove + 1) << "no landing while a body stands above the floor";
    for (int k = 1; k <= 14; ++k) EXPECT_LE(Body(*g_, k)->z, 0.0) << k;
}

TEST_F(GaiaStateTest, TheLeapsPeakLowersWithHealth) {
    // The shares sit on both sides of each limit: 0.7 still gives the highest arc and 0.69 the
    // middle one, 0.35 the middle one and 0.34 the lowest.
    const struct {
        double share, peak;
    } cases[] = {{1.0, 6.0}, {0.7, 6.0}, {0.69, 3.5}, {0.35, 3.5}, {0.34, 2.0}};
    for (const auto& c : cases) {
        Enter(300, 0);
        g_->hp = static_cast<int>(c.share * g_->maxHp);
        g_->hpMark34 = g_->hpMark60 = 1;
        SetPoint3D(g_->centre, 30.5, 30.5, -0.2);
        double top = -1.0;
        // Running to counter 60 passes the top at 55, so the largest height seen is the peak
        // itself.
        while (g_->state == 300 && g_->actionTimer <= 60) {
            Tick();
            top = std::max(top, g_->centre[2]);
        }
        EXPECT_DOUBLE_EQ(top, c.peak) << c.share << ": the arc's top, at counter 55";
    }
}

}  // namespace
}  // namespace testing_enemies
