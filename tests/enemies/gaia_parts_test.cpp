// The Gaia's bodies and blocks: the bodies share the head's damage factor,
// end when their Gaia lets them go and turn along the chain; a block falls,
// spins, strikes under it and lands once.
#include "core/angle.h"
#include "core/game_state.h"
#include "characters/mg_table.h"
#include "core/random.h"
#include "dungeon/map_effects.h"
#include "dungeon/field_view.h"
#include "enemies/gaia_fixture.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace testing_enemies {
namespace {
// Steps the Gaia's bodies and blocks by calling Behave directly, mostly without the frame loop.
// The body tests set values on the head or on neighbours in the chain and check what one step
// makes of them, then cut the link to the Gaia and watch the bodies end. The block tests drive the
// fall by writing actionTimer themselves, and read the result from the block's height and from the
// strikes and map effects left in the session.
constexpr double kTau = 2.0 * 3.14159265358979323846;

TEST_F(GaiaTest, BodiesShareTheHeadsDamageFactorAndTurnAlongTheChain) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 30);
    ASSERT_NE(g, nullptr);
    // Entries and indices run opposite ways: entry k holds index 15 - k, so entry 1 is index 14
    // and entry 10 is index 5.
    ENK_GaiaBody* b14 = Body(*g, 1);
    ENK_GaiaBody* b5 = Body(*g, 10);
    ENK_GaiaBody* b6 = Body(*g, 9);
    ENK_GaiaBody* b7 = Body(*g, 8);
    ASSERT_EQ(b14->index, 14);
    ASSERT_EQ(b5->index, 5);
    g->damageFactor = 0.4;
    g->angle = 0.4 * kTau / 2.0;
    b14->angle = 0.0;
    b5->screenX = 100.0;
    b5->screenY = 200.0;
    b6->screenX = 130.0;
    b6->screenY = 160.0;
    b7->screenX = b7->screenY = 50.0;
    EXPECT_FALSE(b14->Behave(&S()));
    EXPECT_FALSE(b5->Behave(&S()));
    EXPECT_FALSE(b7->Behave(&S()));
    EXPECT_DOUBLE_EQ(b14->damageFactor, 0.4);
    // One step takes index 14 only part of the way to the head's angle: from 0 to 0.05 half turns,
    // an eighth of the 0.4 between them.
    EXPECT_NEAR(b14->angle, 0.05 * kTau / 2.0, 1e-12);
    // Index 5 faces index 6, which lies (30, -40) away on the screen; the quarter turn is added to
    // that direction, giving about 2.498 radians.
    EXPECT_NEAR(b5->angle, kTau / 4.0 - std::atan2(-40.0, 30.0), 1e-12);
    // Aimed at its own point, atan2(0, 0) would be 0 and the angle exactly a quarter turn, which
    // is the value ruled out here.
    EXPECT_NE(b7->angle, kTau / 4.0) << "index 7 turns toward index 8, not at itself";
    g->hp = 0;
    b5->Behave(&S());
    EXPECT_EQ(b5->damageFactor, 0.0);
}

TEST_F(GaiaTest, ABodyWithoutItsGaiaEndsWithoutReadingIt) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 30);
    ASSERT_NE(g, nullptr);
    ENK_GaiaBody* b = Body(*g, 3);
    delete g->links;  // the Gaia let its parts go
    g->links = nullptr;
    EXPECT_TRUE(b->Behave(&S()));
    EXPECT_EQ(b->hp, -10000000);
    // The Gaia removed outside its defeat: the bodies end within a frame.
    ENK_Gaia* g2 = SpawnGaia(7000, 40, 30);
    ASSERT_NE(g2, nullptr);
    ENK_GaiaBody* b2 = Body(*g2, 5);
    S().RemoveCharacter(g2);
    EXPECT_EQ(b2->parent, nullptr);
    EXPECT_EQ(b2->bodyHead, nullptr);
    // The slot is noted beforehand because the body is gone once the wait succeeds, and its id
    // could no longer be read.
    const int slot = b2->id;
    const int frames = StepUntil([&] { return S().characters[slot] == nullptr; }, 30);
    EXPECT_LE(frames, 3) << "its step, the framework's defeat, the removal";
}

class GaiaBlockTest : public GaiaTest {
protected:
    void SetUp() override {
        GaiaTest::SetUp();
        FieldCamera.centreX = 20.5;
        FieldCamera.centreY = 20.5;
        EffectsReduced = 0;
    }
    void TearDown() override {
        EffectsReduced = 0;
        GaiaTest::TearDown();
    }
    ENK_GaiaBlock* Block() {
        auto* b = SpawnKind<ENK_GaiaBlock>(7080, 20.5, 20.5);
        EXPECT_NE(b, nullptr);
        return b;
    }
};

TEST_F(GaiaBlockTest, ABlockFallsStrikingAndLandsOnceWithItsEffects) {
    for (int reduced : {0, 1}) {
        RemoveAllEnemies(&S());
        ClearMapEffects(&S(), false);
        EffectsReduced = static_cast<uint8_t>(reduced);
        PlayFrame = 300;
        ENK_GaiaBlock* b = Block();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->z, 20.0);
        EXPECT_EQ(b->state, 0);
        // Masking with 127 keeps the index within 0-127 even when the sum is negative: id 10 at
        // PlayFrame 300 gives -270, which becomes 114.
        const int r = RandomTable[(-57 * b->id + PlayFrame) & 127];
        EXPECT_DOUBLE_EQ(b->spinAngle, (r % 993) / 993.0 * kTau);
        int strikes = 0, landedAt = -1;
        for (int c = 0; c < 200; ++c) {
            // Behave is called without the framework, so the test supplies the counter that sets
            // the fall speed.
            b->actionTimer = c;
            const double spin = b->spinAngle;
            const bool inAir = b->z > 0.0;
            // Emptied before each step, so that the count below sees this frame's strike alone.
            RemoveAllMgs(&S());
            EXPECT_FALSE(b->Behave(&S()));
            EXPECT_EQ(b->spinAngle != spin, inAir) << c;
            if (Mgs(10503) == 1) {
                ++strikes;
                for (const MgRecord& m : S().mgs) {
                    if (m.type == 10503) {
                        EXPECT_DOUBLE_EQ(m.power, 180.0);
                    }
                }
            }
            if (inAir && b->z <= 0.0) landedAt = c;
        }
        // The drop per frame fits 0.0032 times the counter. Summed up to 111 that is 19.89, up to
        // 112 it is 20.25, so the fall from 20.0 ends at 112. Strikes come at counters 0 to 112,
        // the landing frame included, which makes 113; the 87 frames at rest add none.
        EXPECT_EQ(landedAt, 112);
        EXPECT_EQ(strikes, 113);
        EXPECT_EQ(Effects(381), 1);
        EXPECT_EQ(Effects(382), reduced ? 0 : 1);
        EXPECT_EQ(Effects(3010), 1);
    }
}

TEST_F(GaiaBlockTest, FallSpeedCapsAndAnAirHitDropsItWithoutEffects) {
    ENK_GaiaBlock* b = Block();
    ASSERT_NE(b, nullptr);
    // 0.0032 * 140 is 0.448, still under the cap; at 141 it would be 0.4512, so 0.45 applies from
    // there on.
    for (auto [c, speed] : {std::pair{140, 0.448}, {141, 0.45}, {300, 0.45}}) {
        b->z = 10.0;
        b->actionTimer = c;
        b->Behave(&S());
        EXPECT_NEAR(10.0 - b->z, speed, 1e-12) << c;
    }
    RemoveAllMgs(&S());
    b->z = 5.0;
    // In this state the block drops from 5.0 to the floor in a single step, losing its lift and
    // making neither a strike nor the landing effect.
    b->state = -205;
    b->knockLift = 0.3;
    b->Behave(&S());
    EXPECT_EQ(b->z, 0.0);
    EXPECT_EQ(b->knockLift, 0.0);
    EXPECT_EQ(Mgs(10503), 0);
    EXPECT_EQ(Effects(381), 0);
    b->state = 0;
    b->actionCode = 0x21005;
    b->Behave(&S());
    EXPECT_EQ(b->actionCode, 0);
}

TEST_F(GaiaBlockTest, StrikePowerFollowsTheBlocksMood) {
    ENK_GaiaBlock* b = Block();
    ASSERT_NE(b, nullptr);
    // Anger doubles the usual power of 180 and sadness halves it. The timers are cleared between
    // the cases so that the two moods never overlap.
    for (auto [status, power] : {std::pair{kStatusAnger, 360.0}, {kStatusSad, 90.0}}) {
        b->ClearStatusTimers();
        b->StartStatus(status);
        b->statusTimers[status] = 100;
        RemoveAllMgs(&S());
        b->z = 10.0;
        b->Behave(&S());
        bool seen = false;
        for (const MgRecord& m : S().mgs) {
            if (m.type != 10503) continue;
            seen = true;
            EXPECT_DOUBLE_EQ(m.power, power);
        }
        // Without this the loop would pass even if no strike had been made.
        EXPECT_TRUE(seen);
    }
}

}  // namespace
}  // namespace testing_enemies
