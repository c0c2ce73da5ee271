// The BAKETSU's behaviour and posture: the stagger gauge, the slam and the
// volleys by health, the grab and the squeeze, the rushes into walls, the
// way back from a knockback, and the posture's geometry and events.
#include "characters/player.h"
#include "enemies/ghost_baketsu_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace testing_enemies {
namespace {
// Puts the boss in a chosen state, runs it frame by frame and compares what comes out with exact
// numbers: states, strike records, balls, sound requests, poise and posture points. Tests that
// need the whole session (hits on the heroine, balls, walls) advance it with Step; the others call
// Behave, PostureStep or one geometry method directly and write the timer, action code or
// PlayFrame by hand. Angles are in turns, so 0.25 points along +y. A test that makes several
// bosses in a loop removes the old one before the next.
constexpr double kS = 1.4;

class BaketsuTest : public GhostBaketsuTest {
protected:
    // The base fixture must run first, since it sets up the heroine changed here. Her large hit
    // points let her outlast hundreds of frames of blows.
    void SetUp() override {
        GhostBaketsuTest::SetUp();
        Heroine().hp = Heroine().maxHp = 100000;
        Heroine().z = kPlayerStandingZ;
    }
    // Gives null when the spawn fails, so callers assert on it. LastHp is set together with hp, so
    // that the lowered hit points don't look like a fresh drop to the first Behave. That call may
    // also move the state and timer on, which is why both are written again after it.
    ENK_BAKETSU* Boss(int hp, int state, double x = 30.5, double y = 20.5) {
        auto* b = Baketsu(x, y);
        if (b) {
            b->hp = b->LastHp = hp;
            b->state = state;
            b->actionTimer = 0;
            b->Behave(&S());  // builds the body
            b->state = state;
            b->actionTimer = 0;
        }
        return b;
    }
    // Gives -1 for an entry without a sound object, so a before-and-after comparison shows no rise
    // instead of reading through null.
    int SoundRequests(int entry) { return SoundObjectTable[entry] ? SoundObjectTable[entry]->requestCount : -1; }
    std::vector<ENK_BkCannon*> Balls() {
        std::vector<ENK_BkCannon*> out;
        for (CharState* c : S().characters) {
            if (auto* b = dynamic_cast<ENK_BkCannon*>(c)) out.push_back(b);
        }
        return out;
    }
};

TEST_F(BaketsuTest, SmallDropsNeverLowerThePoiseAndItRefillsEveryFourthFrame) {
    auto* b = Boss(1000, 0);
    ASSERT_NE(b, nullptr);
    // The refill comes on multiples of four. Starting at 1001 and adding 2 keeps PlayFrame odd, so
    // no refill mixes with the drops.
    PlayFrame = 1001;
    for (int k = 0; k < 5; ++k) {
        b->hp -= 10;
        b->Behave(&S());
        PlayFrame += 2;
    }
    EXPECT_EQ(b->Poise, 50);
    // The numbers fit a drop that counts only beyond its first 10 points: 10 costs nothing, 60
    // takes 50 (from 50 to 0), and 14 then takes 4 (from 0 to -4).
    b->hp -= 60;
    b->Behave(&S());
    EXPECT_EQ(b->Poise, 0);
    EXPECT_EQ(b->hyper, 1);
    b->hp -= 14;
    b->Behave(&S());
    EXPECT_EQ(b->Poise, -4);
    EXPECT_EQ(b->hyper, 0);
    std::vector<int> poise;
    for (int f = 0; f < 16; ++f) {
        // 2000, 2004, 2008 and 2012 divide by four, so the poise climbs from -4 one point at a
        // time and is back at 0, with hyper on again, at the thirteenth frame.
        PlayFrame = 2000 + f;
        b->Behave(&S());
        poise.push_back(b->Poise);
        EXPECT_EQ(b->hyper, b->Poise >= 0 ? 1 : 0);
    }
    EXPECT_EQ(poise, (std::vector<int>{-3, -3, -3, -3, -2, -2, -2, -2, -1, -1, -1, -1, 0, 0, 0, 0}));
}

TEST_F(BaketsuTest, AtFortyPercentItSlamsWithASweepThenARing) {
    auto* b = Boss(400, 300);
    ASSERT_NE(b, nullptr);
    std::vector<int> strikeCounters;
    int ringAt = -1, last = 0;
    for (int f = 0; f < 170 && b->state == 300; ++f) {
        Step();
        const int n = Mgs(10500);
        // Counts a strike only when the number of records rises. Seventeen strikes from counter 0
        // to 16 mean one on each frame of the sweep, and the ring of 12 follows at 17.
        if (n > last) strikeCounters.push_back(b->kindValue1);
        last = n;
        if (ringAt < 0 && Mgs(22000) == 12) ringAt = b->kindValue1;
    }
    ASSERT_EQ(strikeCounters.size(), 17u);
    EXPECT_EQ(strikeCounters.front(), 0);
    EXPECT_EQ(strikeCounters.back(), 16);
    EXPECT_EQ(ringAt, 17);
    EXPECT_EQ(b->state, 190);
    for (const MgRecord& r : S().mgs) {
        if (r.type == 10500) { EXPECT_DOUBLE_EQ(r.power, 200.0); }
        if (r.type == 22000) { EXPECT_DOUBLE_EQ(r.power, 55.0); }
    }
    EXPECT_GT(Effects(3010), 0);
}

TEST_F(BaketsuTest, VolleysAreTwoBallsOrFourWhenHurt) {
    struct Case {
        int hp;
        int balls;
    };
    // The two cases straddle the mark of forty percent: 400 of 1000 still counts as healthy, 399
    // as hurt.
    for (const Case& c : {Case{400, 2}, Case{399, 4}}) {
        auto* b = Boss(c.hp, 310, 30.5, 20.5);
        ASSERT_NE(b, nullptr);
        std::vector<int> at;
        std::vector<double> turns;
        std::vector<ENK_BkCannon*> seen;
        for (int f = 0; f < 400 && b->state >= 310 && b->state < 320; ++f) {
            FieldCamera.centreY = b->y;  // its recoils carry it far back
            Step();
            for (ENK_BkCannon* ball : Balls()) {
                // Each ball is noted once, on the frame it first appears, because its turn against
                // the boss has to be read before either changes its facing.
                if (std::find(seen.begin(), seen.end(), ball) != seen.end()) continue;
                seen.push_back(ball);
                at.push_back(f);
                turns.push_back(ball->facing - b->facing);
            }
        }
        ASSERT_EQ(at.size(), static_cast<size_t>(c.balls)) << c.hp;
        EXPECT_EQ(at[0], 100);
        EXPECT_EQ(at[1] - at[0], 70);
        // Two balls leave at -0.1 and 0.1 turns from the boss's facing; four go on to 0.3 and 0.5.
        for (size_t k = 0; k < turns.size(); ++k) EXPECT_NEAR(turns[k], -0.1 + 0.2 * k, 1e-9) << k;
        EXPECT_EQ(b->state, 191);
        RemoveAllEnemies(&S());
    }
}

// Hurt is below forty percent of its hit points. The last pair: an enemy
// file's hit points saturate at the int range, and the mark of that is still
// worked out as for any other (858,993,458).
TEST_F(BaketsuTest, WhenHurtItGrabsInsteadOfSlammingAndRushesFromItsPauses) {
    struct Case {
        int maxHp;
        int hp;
        bool hurt;
    };
    // Forty percent of 2147483647 is 858993458.8, and 858993458 still counts as healthy, so the
    // mark is cut to a whole number. Multiplying the hit points before dividing would overflow an
    // int.
    for (const Case& c : {Case{1000, 400, false}, Case{1000, 399, true}, Case{INT32_MAX, 858993458, false},
                          Case{INT32_MAX, 858993457, true}}) {
        auto* b = Boss(c.hp, 201, 30.5, 27.5);
        ASSERT_NE(b, nullptr);
        b->maxHp = c.maxHp;
        b->facing = 0.25;
        Step();
        EXPECT_EQ(b->state, c.hurt ? 320 : 300) << c.hp;
        // Second half of the case: from the pause in state 101 a hurt boss goes over to a rush
        // (400 or higher) at frame 70, while a healthy one starts none within 130 frames.
        b->state = 101;
        b->actionTimer = 0;
        int rushAt = -1;
        for (int f = 0; f < 130 && rushAt < 0; ++f) {
            Step();
            if (b->state >= 400) rushAt = f;
        }
        EXPECT_EQ(rushAt, c.hurt ? 70 : -1) << c.hp;
        RemoveAllEnemies(&S());
    }
}

TEST_F(BaketsuTest, ACaughtHeroineIsSqueezedInADriftingBeatUntilSheIsFree) {
    auto* b = Boss(300, 320, 30.5, 29.0);
    ASSERT_NE(b, nullptr);
    // Skips most of the wind-up. With lastVictim set by hand, the next Step takes the grab as
    // landed and moves from 320 to 321.
    b->actionTimer = 58;
    const int deathActs = Requests("mg_deathact");
    b->lastVictim = &Heroine();
    Step();
    ASSERT_EQ(b->state, 321);
    // Her state names her holder as -1000 minus its id.
    EXPECT_EQ(Heroine().state, -1000 - b->id);
    EXPECT_EQ(Heroine().GrabStrength, 80);
    EXPECT_EQ(Heroine().actionCode, 0x21000);
    EXPECT_EQ(Requests("mg_deathact"), deathActs + 1);
    std::vector<int> squeezes;
    int hp = Heroine().hp, presses = Requests("hitpress");
    for (int f = 0; f < 300; ++f) {
        Step();
        // A squeeze is recognised by its sound request; the loss of hit points is then measured
        // against the frame before.
        if (Requests("hitpress") > presses) {
            squeezes.push_back(f);
            EXPECT_GT(hp - Heroine().hp, 0) << f;  // a hit of 25 before her defence
            EXPECT_LE(hp - Heroine().hp, 25) << f;
        }
        presses = Requests("hitpress");
        hp = Heroine().hp;
    }
    // With gaps of at most 39 frames, and a first squeeze within the first 39, the seventh falls
    // at frame 272 at the latest, inside the 300.
    ASSERT_GE(squeezes.size(), 7u);
    for (size_t k = 1; k < squeezes.size(); ++k) {
        EXPECT_GE(squeezes[k] - squeezes[k - 1], 20);
        EXPECT_LE(squeezes[k] - squeezes[k - 1], 39);
    }
    Heroine().ReleaseGrab(&S());
    Step();
    EXPECT_EQ(b->state, 190);
}

TEST_F(BaketsuTest, RushesHandOutBlowsAndEndAgainstTwoWalls) {
    Heroine().x = 56.5;
    Heroine().y = 30.5;
    // Must be written before the boss is spawned, which reads it.
    WriteEnemy(6000, "maxhp 1000\nr 40\nweight 6\ninfl 12\ninfl2 80\n");  // keeps her across the floor
    auto* b = Boss(300, 400, 50.5, 30.5);
    ASSERT_NE(b, nullptr);
    b->facing = 0.0;
    std::vector<int> blowCounters, states{400};
    int last = 0;
    for (int f = 0; f < 1200 && b->state != 192; ++f) {
        FieldCamera.centreX = b->x;  // the camera keeps it in the active window
        FieldCamera.centreY = b->y;
        Step();
        // Only blows from the two rush states are noted, but the count is carried on in every
        // state, so a change during a wall state isn't taken for a new blow later.
        if (Mgs(10002) > last && (b->state == 400 || b->state == 401)) blowCounters.push_back(b->kindValue1);
        last = Mgs(10002);
        if (b->state != states.back()) states.push_back(b->state);
    }
    // Each rush (400, then 401) ends in its own wall state (411, then 412), and the second leads
    // to 192.
    EXPECT_EQ(states, (std::vector<int>{400, 411, 401, 412, 192}));
    ASSERT_GE(blowCounters.size(), 1u);
    for (size_t k = 0; k < blowCounters.size() && k < 3; ++k) EXPECT_EQ(blowCounters[k] % 10, 0);
    EXPECT_GE(blowCounters[0], 20);
    for (const MgRecord& r : S().mgs) {
        if (r.type != 10002) continue;
        EXPECT_EQ(r.ownerCode, b->id + 196608);
        EXPECT_DOUBLE_EQ(r.power, 170.0);
    }
}

TEST_F(BaketsuTest, AKnockbackRefillsThePoiseUnlessItOutlastedItsPose) {
    for (int hp : {500, 300}) {
        auto* b = Boss(hp, 101);
        ASSERT_NE(b, nullptr);
        PlayFrame = 1001;
        b->Poise = -20;
        // The band 0x20000 is the knockback and the low bits are its frame. Behave finds it while
        // the state is an ordinary one, and that is what refills the poise.
        b->actionCode = 0x20000 | 30;
        b->Behave(&S());
        EXPECT_EQ(b->Poise, 50);
        // 200's walk starts a volley at once while a ball fits in its list.
        EXPECT_EQ(b->state, hp == 500 ? 310 : 400) << hp;
        RemoveAllEnemies(&S());
    }
    auto* b = Boss(500, -200);
    ASSERT_NE(b, nullptr);
    PlayFrame = 1001;
    b->Poise = -20;
    b->actionCode = 0x20000 | 65;
    b->actionTimer = 65;
    b->Behave(&S());
    // Once the posture step has cleared the code, the later call in state 101 sees no knockback
    // and leaves the poise at -20. PlayFrame 1001 keeps the slow refill out of it.
    EXPECT_EQ(b->actionCode, 0) << "the posture step reset it";
    b->state = 101;
    b->actionTimer = 0;
    b->Behave(&S());
    EXPECT_EQ(b->Poise, -20);
    EXPECT_EQ(b->state, 101);
}

TEST_F(BaketsuTest, UprightAxesAndHandHeights) {
    auto* b = Boss(1000, 0);
    ASSERT_NE(b, nullptr);
    b->BodyYaw = 0.3;
    b->BodyPitch = b->BodyRoll = 0.0;
    b->z = 0.2;
    b->ComputeAxes();
    EXPECT_EQ(b->AxisW[0], 0.0);
    EXPECT_EQ(b->AxisW[1], 0.0);
    // Upright, the body's axis has no sideways part at all, whatever the yaw, and is 2.9 * 1.4 =
    // 4.06 long.
    EXPECT_EQ(b->AxisW[2], 2.9 * kS);
    for (double lift : {-0.35, 0.0, 0.26}) {
        b->Arms[1].Lift = lift;
        b->Arms[1].Angle = 0.17;
        b->Arms[1].Reach = 1.3;
        b->LocalToWorld(b->Arms[1]);
        // Angle and reach don't enter the height while the body is upright. A lift of 0 gives 0.2
        // + 1.68 = 1.88, and 0.26 gives about 2.94.
        EXPECT_DOUBLE_EQ(b->Arms[1].Hand[2], 0.2 + 1.2 * kS + 2.9 * kS * lift);
    }
    b->Gait = 0.0;
    b->FeetYaw = 0.0;
    b->ComputeSidePoints();
    for (int i = 0; i < 2; ++i) {
        const double k = i == 0 ? 1.0 : -1.0;
        EXPECT_NEAR(b->Feet[i][0], b->x - 0.02 * kS, 1e-4);
        EXPECT_NEAR(b->Feet[i][1], b->y + 0.8 * kS * k, 1e-4);
    }
}

TEST_F(BaketsuTest, TheRunHopsAndLeavesFootprints) {
    auto* b = Boss(1000, 0);
    ASSERT_NE(b, nullptr);
    for (int f = 0; f < 48; ++f) {
        // Writing the code anew each time fixes the frame exactly. The 48 frames are two cycles of
        // 24, each with two hops and two prints; the prints go by the frame number, one frame
        // before z is back at 0.3.
        b->actionCode = 0x10000 | f;
        const int prints = Effects(383), steps = SoundRequests(kBkFootSound);
        b->PostureStep(&S());
        if (f % 12 == 0) { EXPECT_NEAR(b->z, 0.3, 1e-9) << f; }
        if (f % 24 == 6 || f % 24 == 18) { EXPECT_NEAR(b->z, 0.0, 1e-6) << f; }
        const bool print = f % 24 == 11 || f % 24 == 23;
        EXPECT_EQ(Effects(383) - prints, print ? 1 : 0) << f;
        EXPECT_EQ(SoundRequests(kBkFootSound) - steps, print ? 1 : 0) << f;
    }
}

TEST_F(BaketsuTest, TheSlamHandSweepsFromTheWindUpForward) {
    auto* b = Boss(1000, 0);
    ASSERT_NE(b, nullptr);
    constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
    b->actionCode = 0x6000;
    b->kindValue1 = 0;
    b->PostureStep(&S());
    EXPECT_NEAR(b->Arms[0].Angle, 0.49, 1e-6);
    EXPECT_NEAR(b->Arms[0].Reach, 1.7, 1e-6);
    b->kindValue1 = 20;
    b->PostureStep(&S());
    // Compared as x and y because the same hand position can be written with angles a whole turn
    // apart. From about (-1.70, 0.11) the hand moves by (4.8, -0.75) to about (3.10, -0.64).
    const double a = kTwoPi * b->Arms[0].Angle;
    EXPECT_NEAR(std::cos(a) * b->Arms[0].Reach, 4.8 + 1.7 * std::cos(kTwoPi * 0.49), 1e-6);
    EXPECT_NEAR(std::sin(a) * b->Arms[0].Reach, 1.7 * std::sin(kTwoPi * 0.49) - 0.75, 1e-6);
}

TEST_F(BaketsuTest, TheCollapseThudsOnFramesFifteenAndSixtyFour) {
    auto* b = Boss(1000, 0, 30.5, 28.5);
    ASSERT_NE(b, nullptr);
    std::vector<int> thuds;
    for (int f = 0; f < 90; ++f) {
        b->actionCode = 0x90000 | f;
        const int before = SoundRequests(kBkLandSound);
        b->PostureStep(&S());
        if (SoundRequests(kBkLandSound) > before) thuds.push_back(f);
    }
    EXPECT_EQ(thuds, (std::vector<int>{15, 64}));
}
}  // namespace
}  // namespace testing_enemies
