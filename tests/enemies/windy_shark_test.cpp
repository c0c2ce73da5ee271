// The windy's glides and laser attacks, its drawing and its lasers' path;
// the Shark's decisions, bite, circling and idle swim.
#include "characters/mg_record.h"
#include "enemies/kind_fixture.h"
#include "enemies/shark.h"
#include "enemies/windy.h"
#include "enemies/windy_laser.h"
#include "kit/blend.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

// Drives the windy and the Shark by hand: a test sets state and actionTimer, calls Behave, and
// reads the chosen state, the bullet table, the effects and the sound requests. Their decisions
// hang on the distance to the heroine, so tests set the position again before a decision or hold
// it in place during an action. SharkTest builds on this fixture. The lasers' path is checked
// apart from any session, by passing bullet records straight to GetWindyLaserPoint.
class FlierTest : public KindTest {
protected:
    int Effects(int type) {
        int n = 0;
        for (const MapEffect& e : S().mapEffects) n += e.type == type ? 1 : 0;
        return n;
    }
    ENK_windy* Windy(double x = 32.5) {
        WriteEnemy(480, "maxhp 140\natk 28 22 0\nr 20\ninfl 7\ninfl2 3\nfin_stoptime0 5\n");
        auto* w = SpawnKind<ENK_windy>(480, x, 30.5);
        // The target is given at once, so no test has to wait for the windy to notice her; a
        // failed spawn goes back as null for the test's own ASSERT.
        if (w) w->target = &Heroine();
        return w;
    }
    // Starts an engaged action by hand: Behave with actionTimer 0.
    void Start(ENK_windy* w) {
        // State 101 at timer 0 is where Behave picks the next action, so the state after the call
        // may already be another, such as 102 for an attack.
        w->state = 101;
        w->actionTimer = 0;
        w->Behave(&S());
    }
};

TEST_F(FlierTest, TheWindyAttacksAtEverySecondNearStartFourWayThenTheFan) {
    auto* w = Windy();
    ASSERT_NE(w, nullptr);
    Start(w);
    EXPECT_EQ(w->state, 101) << "the first near start glides";
    EXPECT_EQ(w->NearCount, 1);
    for (int t = 1; t < 40; ++t) {
        w->actionTimer = t;
        w->Behave(&S());
    }
    // The glide has carried it off, and only a start near her counts toward the attack.
    w->x = 32.5;
    w->y = 30.5;
    Start(w);
    ASSERT_EQ(w->state, 102);
    EXPECT_EQ(w->NearCount, 0);
    EXPECT_EQ(Mgs(15080), 4);
    EXPECT_EQ(Effects(106), 2);
    EXPECT_EQ(Effects(211), 1);
    EXPECT_TRUE(SoundObjectTable[63]->requestCount);
    for (const MgRecord& r : S().mgs) {
        if (r.type != 15080) continue;
        // The four-way lasers take the first atk value, 28; the fan's lasers below take the
        // second, 22.
        EXPECT_DOUBLE_EQ(r.power, 28.0);
        EXPECT_EQ(r.ownerCode, w->id);
        EXPECT_NEAR(std::hypot(r.targetX - r.x, r.targetY - r.y), 2.0, 1e-4);
    }
    const double x0 = w->x;
    bool ended = false;
    int t = 1;
    for (; t <= 200 && !ended; ++t) {
        w->actionTimer = t;
        ended = w->Behave(&S());
    }
    // t is raised once more after the ending call, so t - 1 is the timer value at which the attack
    // ended.
    EXPECT_EQ(t - 1, kWindyAttackFrames);
    EXPECT_EQ(w->x, x0) << "it stays in place";
    // The attack has set the count back to 0, so this start only glides and the next near one
    // attacks again, this time with the fan.
    Start(w);
    EXPECT_EQ(w->state, 101);
    w->x = 32.5;
    w->y = 30.5;
    Start(w);
    ASSERT_EQ(w->state, 102);
    EXPECT_EQ(Mgs(15081), 6);
    EXPECT_EQ(Effects(101), 2);
    EXPECT_EQ(Effects(215), 1);
    const double aim = std::atan2(w->GetAimY(0.0) - w->y, w->GetAimX(0.0) - w->x);
    std::vector<double> turns;
    for (const MgRecord& r : S().mgs) {
        if (r.type != 15081) continue;
        EXPECT_DOUBLE_EQ(r.power, 22.0);
        // remainder folds the difference to half a turn either way: angles of 3.1 and -3.1 differ
        // by 6.2, which becomes about -0.083, or -0.013 turns.
        turns.push_back(std::remainder(std::atan2(r.targetY - r.y, r.targetX - r.x) - aim, 2 * M_PI) / (2 * M_PI));
    }
    // Sorted by angle, the first and last entries are the fan's two edges, 0.14 turns or about 50
    // degrees from the aim.
    std::sort(turns.begin(), turns.end());
    ASSERT_EQ(turns.size(), 6u);
    EXPECT_NEAR(turns.front(), -0.14, 1e-3);
    EXPECT_NEAR(turns.back(), 0.14, 1e-3);
}

TEST_F(FlierTest, ASilencedWindyOnlyGlidesAndASlowedOneGlidesAsLong) {
    auto* w = Windy();
    ASSERT_NE(w, nullptr);
    w->statusTimers[6] = PlayFrame + kStatusStartOffset;
    // By the rhythm of the test above, four near starts would bring two attacks; silenced, it does
    // not even count them.
    for (int i = 0; i < 4; ++i) Start(w);
    EXPECT_EQ(w->state, 101);
    EXPECT_EQ(w->NearCount, 0);
    w->statusTimers[6] = -1;
    // One glide at full speed and one paralysed: frames and distance.
    auto glide = [&](bool slowed, double* distance) {
        w->statusTimers[kStatusParalysis] = slowed ? PlayFrame + kStatusStartOffset : -1;
        w->NearCount = -100;  // no attack
        w->x = 40.5;
        w->y = 30.5;
        Start(w);
        // Taken after the start call, so both glides leave out the same first frame and their
        // distances can be compared.
        const double x0 = w->x, y0 = w->y;
        int t = 1;
        while (t < 1000) {
            w->actionTimer = t++;
            if (w->Behave(&S())) break;
        }
        *distance = std::hypot(w->x - x0, w->y - y0);
        return t;
    };
    double full = 0, slow = 0;
    const int a = glide(false, &full), b = glide(true, &slow);
    // Paralysis shortens the way to about a fifth and leaves the number of frames alone; a glide
    // that ended by distance would take longer here.
    EXPECT_EQ(a, b);
    EXPECT_GT(a, 100);
    EXPECT_NEAR(slow / full, 0.2, 0.05);
}

TEST_F(FlierTest, TheWindyDrawsFourSubtractiveQuadsOrTheDamagePictureAlone) {
    auto* w = Windy();
    ASSERT_NE(w, nullptr);
    // Made-up handles 700 to 719, so that a logged handle less 700 is the picture's index.
    for (int i = 0; i < 20; ++i) WindyImages[i] = 700 + i;
    auto draw = [&] {
        kit::testing::StartDrawLog();
        w->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        std::vector<int> handles;
        for (const auto& c : DrawLog()) {
            EXPECT_EQ(c.blendMode, kit::kBlendSubtract);
            handles.push_back(c.handle - 700);
        }
        kit::testing::ClearDrawLog();
        return handles;
    };
    w->actionCode = 0x0005;
    EXPECT_EQ(draw(), (std::vector<int>{15, 9, 2, 0})) << "tail, left hand, right hand, body";
    // The same frame 5 in another band: the tail and both hands change their pictures, and the
    // body keeps picture 0.
    w->actionCode = 0x1005;
    EXPECT_EQ(draw(), (std::vector<int>{17, 12, 5, 0}));
    w->actionCode = 0x20003;
    EXPECT_EQ(draw(), (std::vector<int>{19}));
    // The table is not part of the fixture and outlives this test, so the made-up handles must not
    // stay in it.
    for (int& h : WindyImages) h = -1;
}

MgRecord Laser(int type, double tx, double ty) {
    MgRecord r;
    r.type = type;
    r.x = 10.0;
    r.y = 20.0;
    r.targetX = tx;
    r.targetY = ty;
    r.work1 = std::atan2(ty - r.y, tx - r.x);
    // The facing shapes only the fan laser's loop between its ends, so the points checked below do
    // not depend on this value.
    r.work3 = 0.7;
    return r;
}

TEST(WindyLaserPathTest, ThePointsTheLasersPassAtTheirKeyAges) {
    struct Case {
        int type;
        double tx, ty;
        int age;
        double x, y;
    };
    // A unit step in the direction 0.3 radians, so 2 * c and 2 * s put a target 2 cells out.
    const double c = std::cos(0.3), s = std::sin(0.3);
    const Case cases[] = {
        {15080, 10 + 2 * c, 20 + 2 * s, 0, 10, 20},
        {15080, 10 + 2 * c, 20 + 2 * s, 60, 10, 20},
        {15080, 10 + 2 * c, 20 + 2 * s, 61, 10 + 0.191 * c, 20 + 0.191 * s},
        {15081, 10 + 2 * c, 20 + 2 * s, 0, 10, 20},
        {15081, 10 + 2 * c, 20 + 2 * s, 60, 10, 20},
        {15081, 11.1, 20.0, 60, 11.1, 20.0},  // n = 0: the target at once
    };
    for (const Case& k : cases) {
        double x = 0, y = 0;
        GetWindyLaserPoint(&x, &y, k.age, Laser(k.type, k.tx, k.ty));
        EXPECT_NEAR(x, k.x, 1e-3) << k.type << " " << k.age;
        EXPECT_NEAR(y, k.y, 1e-3) << k.type << " " << k.age;
    }
    // The fan laser stands on its target at age 60 + n: 2.05 cells out, the
    // bend lies 0.95 from the start, n = 5.
    const MgRecord fan = Laser(15081, 10 + 2.05 * c, 20 + 2.05 * s);
    double x = 0, y = 0;
    GetWindyLaserPoint(&x, &y, 65, fan);
    EXPECT_NEAR(x, fan.targetX, 1e-3);
    EXPECT_NEAR(y, fan.targetY, 1e-3);
    // One frame earlier it must still be short of the target, which pins n to 5 and not to less.
    GetWindyLaserPoint(&x, &y, 64, fan);
    EXPECT_GT(std::hypot(x - fan.targetX, y - fan.targetY), 1e-3);
    // Far-off and unreadable targets give a point without overflow.
    for (double t : {1e30, -1e30, std::numeric_limits<double>::quiet_NaN()}) {
        // No point is compared: these ages ask for the curve's start, its next step and a point
        // far along, and each call just has to return.
        for (int age : {60, 61, 500}) GetWindyLaserPoint(&x, &y, age, Laser(15081, t, t));
    }
}

class SharkTest : public FlierTest {
protected:
    ENK_Shark* Shark(double x, double facing) {
        WriteEnemy(520, "maxhp 90\natk 26 0 0\ndp 0 1.0 1.0\nr 16\ninfl 7\ninfl2 12\nfin_stoptime0 300\n");
        auto* k = SpawnKind<ENK_Shark>(520, x, 30.5);
        if (!k) return nullptr;
        k->target = &Heroine();
        // In these tests 0.5 faces the heroine and 0.0 faces away from her, which changes the
        // distance the Shark reckons with.
        k->facing = facing;
        return k;
    }
};

TEST_F(SharkTest, ItSpawnsAtItsHeightAndStaysWhileIdle) {
    auto* k = Shark(34.5, 0.0);
    ASSERT_NE(k, nullptr);
    // Without a target and with her 29 cells away, nothing should start a chase during the 300
    // frames.
    k->target = nullptr;
    Heroine().x = 5.5;
    EXPECT_DOUBLE_EQ(k->z, 1.6);
    Step(300);
    EXPECT_DOUBLE_EQ(k->x, 34.5);
    EXPECT_NEAR(k->z, 1.6, 1e-9);
}

TEST_F(SharkTest, FacingAwayCountsHerFartherAndDecidesOtherwise) {
    struct Case {
        double x, facing;
        int state;
    };
    // Close behind her and facing her: bite. The same spot facing away:
    // twice as far and more, a chase. Nearer and facing away: circle.
    const Case cases[] = {{31.2, 0.5, 300}, {31.2, 0.0, 101}, {30.7, 0.0, 200}};
    for (const Case& c : cases) {
        auto* k = Shark(c.x, c.facing);
        ASSERT_NE(k, nullptr);
        k->state = 101;
        k->actionTimer = 0;
        k->Behave(&S());
        EXPECT_EQ(k->state, c.state) << c.x << " " << c.facing;
        // 101 is also the state the test itself set, so only the band shows that a chase was
        // chosen.
        if (c.state == 101) EXPECT_EQ(ActionBand(*k), 0x1000) << "a chase";
        RemoveAllEnemies(&S());
    }
}

TEST_F(SharkTest, ABiteSnapsAt18AndLastsAsLongWhateverTheSwimValue) {
    std::vector<int> lengths;
    for (double swim : {1.0, 2.0, -1.0}) {
        auto* k = Shark(31.2, 0.5);
        ASSERT_NE(k, nullptr);
        // Replaces the file's dp[1] of 1.0 with the same value, its double and a negative one; the
        // bite must keep its length under all three.
        k->KindDb->dp[1] = swim;
        k->state = 300;
        std::vector<int> shaking;
        int t = 0;
        for (; t < 500; ++t) {
            k->actionTimer = t;
            // Held in place so that the bite's own movement cannot alter the distance to her.
            k->x = 31.2;
            const bool done = k->Behave(&S());
            if (t == 17) EXPECT_EQ(ActionBand(*k), 0x3000);
            if (t == 18) {
                EXPECT_EQ(ActionBand(*k), 0x4000);
                EXPECT_TRUE(SoundObjectTable[86]->requestCount);
            }
            if (k->shakeX != 0 || k->shakeY != 0) shaking.push_back(t);
            // break skips the increment, so t stays at the timer value of the call that ended the
            // bite.
            if (done) break;
        }
        lengths.push_back(t);
        // Two windows of shaking are allowed: 7 frames from the start of the bite and 6 from the
        // snap at 18.
        for (int f : shaking) EXPECT_TRUE(f <= 6 || (f >= 18 && f <= 23)) << f;
        EXPECT_EQ(Mgs(10000), 1);
        RemoveAllEnemies(&S());
        // The bite's one strike would otherwise be counted again in the next round, which also
        // expects exactly 1.
        ClearMgTable(&S());
    }
    EXPECT_EQ(lengths[0], lengths[1]);
    EXPECT_EQ(lengths[0], lengths[2]) << "a negative swim value still ends";
    // Equal lengths alone would also fit three bites that broke off at once.
    EXPECT_GT(lengths[0], 40);
}

TEST_F(SharkTest, CirclingEndsAfter250FramesOrSixtyBeyond) {
    for (double x : {32.3, 34.0}) {  // weighted 1.0: held; 2.7: beyond
        auto* k = Shark(x, 0.5);
        ASSERT_NE(k, nullptr);
        k->state = 200;
        k->kindValue1 = 0;
        const double facing = 0.5;
        int t = 0;
        for (; t < 400 && k->state == 200; ++t) {
            k->actionTimer = t;
            // Position and facing are put back before every call, so the weighted distance stays
            // the same and only the number of frames can end the circling.
            k->x = x;
            k->y = 30.5;
            k->facing = facing;
            k->Behave(&S());
        }
        // t counts the calls, the one that leaves state 200 included: 251 calls are timers 0 to
        // 250, and 60 calls are timers 0 to 59.
        EXPECT_EQ(t, x > 33.0 ? 60 : 251) << x;
        RemoveAllEnemies(&S());
    }
}

TEST_F(SharkTest, AChaseEndsWithARestBeyondItsLimitAndALostSharkSwimsOffOnce) {
    auto* k = Shark(38.5, 0.5);
    ASSERT_NE(k, nullptr);
    k->state = 101;
    k->actionTimer = 0;
    EXPECT_FALSE(k->Behave(&S()));
    EXPECT_EQ(ActionBand(*k), 0x1000);
    EXPECT_TRUE(SoundObjectTable[84]->requestCount);
    EXPECT_EQ(Effects(320), 1);
    k->x = 44.5;
    // Facing away would count her as farther, so it is turned to her and the distance alone ends
    // the chase.
    k->facing = 0.5;
    EXPECT_TRUE(k->Behave(&S())) << "beyond infl2";
    EXPECT_EQ(ActionBand(*k), 0);
    k->x = 38.5;
    k->y = 30.5;
    // Lost: at the end of the next rest it swims off once.
    k->target = nullptr;
    Heroine().x = 5.5;
    k->state = 100;
    k->actionTimer = -1;
    k->actionCode = 0;
    Step(120);
    const double x1 = k->x, y1 = k->y;
    EXPECT_GT(std::hypot(x1 - 38.5, y1 - 30.5), 1.0);
    // The first 120 frames hold the rest and the swim; another 300 must leave it on the very same
    // spot, which shows that no second swim follows.
    Step(300);
    EXPECT_DOUBLE_EQ(k->x, x1);
    EXPECT_DOUBLE_EQ(k->y, y1);
}
}  // namespace
}  // namespace testing_enemies
