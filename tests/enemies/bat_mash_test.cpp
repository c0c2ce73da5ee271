// The bat's runs, dive and carry, and the mash's volleys, steps and layers.
#include "enemies/bat.h"
#include "enemies/kind_fixture.h"
#include "enemies/mash.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

// Checks two small enemies through a fixture each: one writes the enemy's file, spawns it and aims
// it at the heroine. The bat tests watch her state and hit points over whole frames, or call
// Behave with a timer set by hand to measure a run or a dive. The mash tests mostly feed Behave
// one timer value after another, use its return value as the sign that the action is over, and
// count the shots in the session's table. Two tests read the draw log, and set the global pictures
// they use back to -1.
constexpr double kPi = 3.14159265358979323846;

class BatTest : public KindTest {
protected:
    ENK_bat* Bat(const char* file) {
        // The file has to exist before the spawn that reads it. The result is null when the spawn
        // fails.
        WriteEnemy(320, file);
        auto* b = SpawnKind<ENK_bat>(320, 31.5, 30.5);
        if (b) b->target = &Heroine();
        return b;
    }
    // A bat whose dive caught her this frame.
    ENK_bat* Carrying(const char* file) {
        auto* b = Bat(file);
        if (!b) return nullptr;
        // Dive state, prey and last victim together make the next frame treat the dive as a catch.
        b->state = 220;
        b->actionTimer = 10;
        b->Prey = &Heroine();
        b->z = 0.5;
        b->lastVictim = &Heroine();
        Heroine().prevX = Heroine().x;
        Heroine().prevY = Heroine().y;
        return b;
    }
    // Frames after the catch at which her hit points fell, and the frame
    // she was let go.
    void Watch(ENK_bat* b, std::vector<int>& bites, int& released, int limit = 400) {
        // The caller passes released as -1, and it stays so if she is still held at the limit. A
        // bite is noted before the release is tested, so one on the very frame of release would
        // count too.
        int hp = Heroine().hp;
        for (int f = 0; f < limit; ++f) {
            Heroine().Speed = 0.0;
            Step();
            if (Heroine().hp < hp) bites.push_back(f);
            hp = Heroine().hp;
            if (released < 0 && Heroine().state != -1000 - b->id) {
                released = f;
                return;
            }
        }
    }
};

TEST_F(BatTest, AHangingBatWaitsUntilTheHeroineWalks) {
    auto* b = Bat("maxhp 60\natk 10 5 3\ndp 30 20 0.2\nr 10\ninfl 6\ninfl2 9\nfin_stoptime0 0\n");
    ASSERT_NE(b, nullptr);
    b->state = 100;
    b->actionTimer = -1;
    Heroine().prevX = Heroine().x;
    Heroine().prevY = Heroine().y;
    // Her previous place equals her present one and she has no speed, so the bat has to stay at
    // its height of 2.8 without prey for all 100 frames.
    for (int f = 0; f < 100; ++f) {
        Step();
        ASSERT_EQ(b->Prey, nullptr);
        ASSERT_NEAR(b->z, 2.8, 1e-9);
    }
    Heroine().Speed = 0.07;
    Heroine().facing = 0.25;
    Step();
    EXPECT_EQ(b->Prey, &Heroine());
    EXPECT_EQ(b->state, 200);
    EXPECT_EQ(ActionBand(*b), 0x5000);
}

TEST_F(BatTest, EachRunTakesANewOrbitAndTheDiveKeepsItsLimit) {
    auto* b = Bat("maxhp 60\natk 10 5 3\ndp 300 20 0.2\nr 10\ninfl 6\ninfl2 20\n");
    ASSERT_NE(b, nullptr);
    Heroine().prevX = Heroine().x;
    Heroine().prevY = Heroine().y;
    double ends[2][2] = {};
    for (int run = 0; run < 2; ++run) {
        // Both runs start from the same place with a knockback code in state 101, which begins a
        // new run. Only the run count in kindValue1 differs, so different end points show a
        // different orbit.
        b->x = 31.5;
        b->y = 30.5;
        b->state = 101;
        b->actionTimer = 0;
        b->actionCode = 0x20000;
        b->Behave(&S());
        EXPECT_EQ(b->kindValue1, run + 1);
        for (int f = 1; f < 60; ++f) {
            b->actionTimer = f;
            b->Behave(&S());
        }
        ends[run][0] = b->x;
        ends[run][1] = b->y;
    }
    EXPECT_GT(std::hypot(ends[0][0] - ends[1][0], ends[0][1] - ends[1][1]), 0.05) << "another orbit";
    Heroine().x = 45.5;
    b->state = 220;
    b->actionTimer = 0;
    b->Behave(&S());
    // The dive's speed is 1.2 * distance / 65, held to the file's third dp number. That limit of
    // 0.2 is reached at a distance of about 10.8, and she now stands farther off.
    EXPECT_DOUBLE_EQ(b->knockSpeed, 0.2);
    Heroine().x = 31.0;
    b->actionTimer = 0;
    // Measured before Behave, which may move the bat.
    const double near = std::hypot(31.0 - b->x, 30.5 - b->y);
    b->Behave(&S());
    EXPECT_NEAR(b->knockSpeed, 1.2 * near / 65.0, 1e-9);
}

TEST_F(BatTest, ACaughtHeroineIsBittenEveryEighteenFramesFromThirty) {
    auto* b = Carrying("maxhp 60\natk 10 5 3\ndp 30 20 0.2\nr 10\n");
    ASSERT_NE(b, nullptr);
    std::vector<int> bites;
    int released = -1;
    Watch(b, bites, released);
    // Three bites, the third atk number, 18 frames apart from frame 30 on. The release comes where
    // a fourth would be, at 30 + 3 * 18 = 84.
    EXPECT_EQ(bites, (std::vector<int>{30, 48, 66}));
    EXPECT_EQ(released, 84);
    EXPECT_NE(b->state, 300) << "a new run (or the hang without a target)";
}

// The same sum with no bites gives 30. A count of -3 has to act like 0 and not move the release to
// an earlier frame.
TEST_F(BatTest, WithoutBitesOrWithANegativeCountSheIsLetGoAtThirty) {
    for (const char* file : {"maxhp 60\natk 10 5 0\ndp 30 20 0.2\n", "maxhp 60\natk 10 5 -3\ndp 30 20 0.2\n"}) {
        auto* b = Carrying(file);
        ASSERT_NE(b, nullptr);
        std::vector<int> bites;
        int released = -1;
        Watch(b, bites, released);
        EXPECT_TRUE(bites.empty());
        EXPECT_EQ(released, 30);
        RemoveAllEnemies(&S());
        // She may still carry the mark of the removed bat, so her state is put back before the
        // next one is made.
        Heroine().state = 1;
    }
}

TEST_F(BatTest, ABiteThatKillsHerEndsTheCarry) {
    auto* b = Carrying("maxhp 60\natk 10 50 3\ndp 30 20 0.2\n");
    ASSERT_NE(b, nullptr);
    Heroine().hp = 20;
    // Frames 0 to 30, so the last one is the first bite. It takes more than her 20 hit points, and
    // the carry ends although two bites are left.
    for (int f = 0; f < 31; ++f) Step();
    EXPECT_LE(Heroine().hp, 0);
    EXPECT_NE(b->state, 300);
}

TEST_F(BatTest, AClimbWithoutLengthIsDrawnInItsLastShape) {
    // The second dp number is the climb's length. Dividing the timer by 0 would throw the picture
    // far off the screen, hence the bound on the logged coordinates.
    auto* b = Bat("maxhp 60\natk 10 5 3\ndp 30 0 0.2\n");
    ASSERT_NE(b, nullptr);
    BatImages[0][3] = 77;
    b->actionCode = 0x6000;
    b->actionTimer = 5;
    kit::testing::StartDrawLog();
    b->Draw(&S(), 0);
    kit::testing::StopDrawLog();
    ASSERT_EQ(DrawLog().size(), 1u);
    for (int v : DrawLog()[0].ints) EXPECT_LT(std::abs(v), 2000);
    kit::testing::ClearDrawLog();
    BatImages[0][3] = -1;
}

class MashTest : public KindTest {
protected:
    ENK_mash* Mash(const char* file) {
        WriteEnemy(360, file);
        auto* m = SpawnKind<ENK_mash>(360, 33.5, 30.5);
        if (m) m->target = &Heroine();
        return m;
    }
    std::vector<double> ShotAngles(const ENK_mash& m) {
        std::vector<double> out;
        for (const MgRecord& r : S().mgs) {
            // atan2 gives angles from -pi to pi, so a shot turned beyond pi comes back negative.
            if (r.type == 15060) out.push_back(std::atan2(r.targetY - m.y, r.targetX - m.x));
        }
        return out;
    }
};

TEST_F(MashTest, FansOfTwoAndThree) {
    for (int n : {2, 3}) {
        auto* m = Mash(n == 2 ? "maxhp 110\natk 12 2 52\ndp 3 1.6 0\n" : "maxhp 110\natk 12 3 52\ndp 3 1.6 0\n");
        ASSERT_NE(m, nullptr);
        m->state = 200;
        m->actionTimer = 7;
        m->Behave(&S());
        const std::vector<double> a = ShotAngles(*m);
        ASSERT_EQ(a.size(), static_cast<size_t>(n));
        // She stands straight along -x, so theta is pi. The fan runs from 3pi/4 to 5pi/4, which
        // reads as -3pi/4; two shots leave the middle empty, three put one there.
        EXPECT_NEAR(a[0], 3 * kPi / 4, 1e-6) << "theta - pi/4";
        EXPECT_NEAR(a.back(), -3 * kPi / 4, 1e-6) << "theta + pi/4";
        if (n == 2) { EXPECT_GT(std::fabs(std::fabs(a[0]) - kPi), 0.5); }
        if (n == 3) { EXPECT_NEAR(std::fabs(a[1]), kPi, 1e-6); }
        RemoveAllEnemies(&S());
        // The next pass writes the same enemy number with other values, so the cached file has to
        // go, and old shots would be counted with the new ones.
        FreeEnemyDbCache(&S());
        ClearMgTable(&S());
    }
}

TEST_F(MashTest, AFanOfMoreShotsThanTheTableHoldsFillsItAndGoesOn) {
    // A count this large checks that the fan stops at a full table. The second volley, at timer
    // 22, finds no room and must add nothing.
    auto* m = Mash("maxhp 110\natk 12 2000000000 52\ndp 3 1.6 0\n");
    ASSERT_NE(m, nullptr);
    m->state = 200;
    m->actionTimer = 7;
    EXPECT_FALSE(m->Behave(&S()));
    EXPECT_EQ(Mgs(15060), kMgCount - 1) << "every slot but the unused first";
    m->actionTimer = 22;
    m->Behave(&S());
    EXPECT_EQ(Mgs(15060), kMgCount - 1);
}

TEST_F(MashTest, AShortShootingActionEndsBeforeItsFirstVolley) {
    // The third atk number is the action's length: at 5 it is over before the first volley at
    // timer 7.
    auto* m = Mash("maxhp 110\natk 12 3 5\ndp 3 1.6 0\n");
    ASSERT_NE(m, nullptr);
    m->state = 200;
    bool ended = false;
    for (int t = 0; t <= 5 && !ended; ++t) {
        m->actionTimer = t;
        ended = m->Behave(&S());
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(Mgs(15060), 0);
}

TEST_F(MashTest, AFarMashStepsAlmostItsStepLength) {
    auto* m = Mash("maxhp 110\natk 12 3 52\ndp 0 1.6 0\n");
    ASSERT_NE(m, nullptr);
    m->state = 101;
    const double x0 = m->x, y0 = m->y;
    bool ended = false;
    for (int t = 0; t <= 40 && !ended; ++t) {
        m->actionTimer = t;
        ended = m->Behave(&S());
    }
    EXPECT_TRUE(ended);
    // The step covers 0.99949 of the file's 1.6, about 1.5992.
    EXPECT_NEAR(std::hypot(m->x - x0, m->y - y0), 0.99949 * 1.6, 1e-4);
}

TEST_F(MashTest, AfterAKnockbackItShootsAtOnce) {
    auto* m = Mash("maxhp 110\natk 12 1 52\ndp 0 1.6 0\n");
    ASSERT_NE(m, nullptr);
    m->state = 101;
    m->actionTimer = 0;
    m->actionCode = 0x20005;
    m->Behave(&S());
    EXPECT_EQ(m->state, 200);
    EXPECT_EQ(ActionBand(*m), 0x1000);
}

TEST_F(MashTest, TheBaseLayerAlternatesEveryFiveFramesInEveryBand) {
    auto* m = Mash("maxhp 110\n");
    ASSERT_NE(m, nullptr);
    MashImages[2] = 61;
    MashImages[1] = 62;
    MashImages[0] = 63;
    for (int band : {0, 0x1000, 0x20000}) {
        std::vector<int> widths;
        // Sampled at 0, 5, 10 and 15: narrow, wide, narrow, wide, a cycle of ten frames that must
        // be the same in all three bands.
        for (int n = 0; n < 20; n += 5) {
            m->actionCode = band | n;
            kit::testing::StartDrawLog();
            m->Draw(&S(), 0);
            kit::testing::StopDrawLog();
            ASSERT_EQ(DrawLog().size(), 3u);
            ASSERT_EQ(DrawLog()[0].handle, 61) << "the base first";
            widths.push_back(DrawLog()[0].ints[2] - DrawLog()[0].ints[0]);
            kit::testing::ClearDrawLog();
        }
        EXPECT_LT(widths[0], widths[1]) << band;
        EXPECT_EQ(widths[0], widths[2]) << band;
        EXPECT_EQ(widths[1], widths[3]) << band;
    }
    MashImages[0] = MashImages[1] = MashImages[2] = -1;
}
}  // namespace
}  // namespace testing_enemies
