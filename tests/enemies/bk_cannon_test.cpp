// The cannon ball: its arcs and landings, meeting another ball, its strikes
// near the target, walls, and its pictures (also while it rests).
#include "enemies/ghost_baketsu_fixture.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

// Calls the ball's behaviour directly, one frame at a time, and checks its arcs, its end, its
// strikes and its pictures. Ball puts one on the floor without target or contact; a test then sets
// the contact, target or landing count it needs, and Frame runs Behave and moves the timer on. A
// ball that is finished shows it by hp equal to kDefeatedHp and a dropChoice of 0. Contact is an
// input here: another ball's id for a meeting, -3 for a wall.
class BkCannonTest : public GhostBaketsuTest {
protected:
    // A ball on the floor at (x, y) rolling along `facing`, its behaviour
    // called directly (the frame loop's moves and pushes left out).
    ENK_BkCannon* Ball(double x, double y, double facing = 0.0) {
        auto* b = SpawnKind<ENK_BkCannon>(6040, x, y);
        if (b) {
            b->facing = facing;
            b->z = 0.0;
            b->target = nullptr;
            b->contact = -1;
        }
        return b;
    }
    void Frame(ENK_BkCannon* b) {
        if (follow) {  // she walks along, so the bounces are heard
            Heroine().x = b->x;
            Heroine().y = b->y;
        }
        b->Behave(&S());
        // The session's frame loop isn't running, so the timer has to be advanced here.
        ++b->actionTimer;
    }
    bool follow = false;
    // Needs the sound object to exist, so a test builds the EDB_BAKETSU entry before calling it.
    int FallSounds() { return SoundObjectTable[kBkCannonFallSound]->requestCount; }
};

TEST_F(BkCannonTest, ArcsFromTheFloorThenBouncesUntilItsThirtiethLanding) {
    { EDB_BAKETSU db(6000, nullptr); }  // the ball's sounds
    auto* b = Ball(10.5, 30.5);
    ASSERT_NE(b, nullptr);
    follow = true;
    const double x0 = b->x;
    double peak = 0.0;
    int frame = 0;
    while (b->kindValue1 == 0 && frame < 100) {
        Frame(b);
        ++frame;
        peak = std::max(peak, b->z);
    }
    // The first arc takes 51 frames at 0.105 a frame, which makes the 5.355 travelled.
    EXPECT_EQ(frame, 51);
    EXPECT_NEAR(peak, 0.73625, 1e-9);
    EXPECT_NEAR(b->x - x0, 5.355, 1e-9);
    EXPECT_NEAR(b->knockDirection, 0.0448875, 1e-12);
    std::vector<int> lengths;
    const int soundsAfterFirst = FallSounds();
    // Landings 1 to 29 each start one more bounce of 38 frames, 1102 in all, so the bound of 2000
    // only stops a ball that fails to land.
    for (int landings = 1; landings < 30 && frame < 2000;) {
        int n = 0;
        while (b->kindValue1 == landings && n < 100) {
            Frame(b);
            ++n;
        }
        lengths.push_back(n);
        landings = b->kindValue1;
        frame += n;
    }
    ASSERT_EQ(lengths.size(), 29u);
    for (int n : lengths) EXPECT_EQ(n, 38);
    // Counting starts after the first landing: landings 2 to 29 give 28 sounds, and the 30th ends
    // the ball silently.
    EXPECT_EQ(FallSounds() - soundsAfterFirst, 28) << "no bounce sound at the 30th";
    EXPECT_EQ(b->hp, kDefeatedHp);
    EXPECT_EQ(b->dropChoice, 0);
}

TEST_F(BkCannonTest, BallsOfOneIdMeetingAfterTheirFirstLandingBothVanish) {
    for (int landings : {0, 1}) {
        auto* a = Ball(10.5, 30.5);
        auto* b = Ball(12.5, 30.5, 0.5);
        ASSERT_TRUE(a && b);
        a->kindValue1 = landings;
        a->contact = b->id;
        const double facing = a->facing;
        // Only the first ball gets a frame, yet both must be finished: the one that finds the
        // contact ends its partner too. Before the first landing neither is touched.
        Frame(a);
        EXPECT_EQ(a->hp == kDefeatedHp, landings == 1) << landings;
        EXPECT_EQ(b->hp == kDefeatedHp, landings == 1) << landings;
        if (landings == 0) { EXPECT_DOUBLE_EQ(a->facing, facing) << "passes through"; }
        RemoveAllEnemies(&S());
    }
}

TEST_F(BkCannonTest, NearItsAimPointItStrikesEveryFrameAndVanishesOnAHit) {
    auto* b = Ball(31.5, 30.5);
    ASSERT_NE(b, nullptr);
    b->target = &Heroine();
    for (int f = 0; f < 3; ++f) Frame(b);
    EXPECT_EQ(Mgs(10000), 3);
    for (const MgRecord& r : S().mgs) {
        if (r.type != 10000) continue;
        EXPECT_DOUBLE_EQ(r.power, 40.0);
        // The target fields hold the same three numbers in each of these records, not a place on
        // the map.
        EXPECT_DOUBLE_EQ(r.targetX, 0.4);
        EXPECT_DOUBLE_EQ(r.targetY, 0.6);
        EXPECT_DOUBLE_EQ(r.targetZ, 1.0);
        EXPECT_EQ(r.ownerCode, b->id);
    }
    b->lastVictim = &Heroine();
    Frame(b);
    EXPECT_EQ(b->hp, kDefeatedHp);
    EXPECT_EQ(b->dropChoice, 0);
    b->x = 45.5;
    b->hp = 30;
    // The earlier strikes are cleared, so that a count of 0 shows the distant ball made none.
    ClearMgTable(&S());
    Frame(b);
    EXPECT_EQ(Mgs(10000), 0) << "city-block distance 2.0 or more";
}

TEST_F(BkCannonTest, AtAWallACloseBallBouncesAndAFarOneTurnsToItsTarget) {
    for (int x = 0; x < 60; ++x) SetCellCode(x, 33, kCellPlainWall);
    auto* close = Ball(30.5, 32.8, 0.25);
    ASSERT_NE(close, nullptr);
    close->target = &Heroine();
    // Facing 0.25 drives the ball along +y into the wall row at 33, and the contact reports that
    // wall. Near its target it turns back towards -y; the far one takes its aim angle instead.
    close->contact = -3;
    Frame(close);
    EXPECT_LT(std::sin(2.0 * 3.14159265358979323846 * close->facing), 0.0) << "bounced back up";
    auto* far = Ball(50.5, 32.8, 0.25);
    ASSERT_NE(far, nullptr);
    far->target = &Heroine();
    far->contact = -3;
    Frame(far);
    EXPECT_NEAR(far->facing, far->GetAimAngle(0.0), 1e-9);
}

TEST_F(BkCannonTest, ItsPicturesRunInPairsAlsoWhileItRests) {
    auto* b = Ball(31.5, 30.5);
    ASSERT_NE(b, nullptr);
    for (int k = 0; k < 3; ++k) BaketsuImages[kBaketsuCannon + k] = 700 + k;
    std::vector<int> shown;
    // Negative timers must run through the same pairs: -6 and -5 show the first picture, -2 and -1
    // the third. Plain division and remainder round towards zero, so -3 would give index -1,
    // before the first picture.
    for (int t = -6; t < 6; ++t) {
        b->actionTimer = t;
        kit::testing::StartDrawLog();
        b->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        ASSERT_EQ(DrawLog().size(), 2u);
        shown.push_back(DrawLog()[1].handle);
        kit::testing::ClearDrawLog();
    }
    EXPECT_EQ(shown, (std::vector<int>{700, 700, 701, 701, 702, 702, 700, 700, 701, 701, 702, 702}));
    for (int k = 0; k < 3; ++k) BaketsuImages[kBaketsuCannon + k] = -1;
}
}  // namespace
}  // namespace testing_enemies
