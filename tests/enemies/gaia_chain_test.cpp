// The Gaia's chain: the share of the way a part moves, the jump onto the
// target at rate 0, and the floor crossings with their sound, ring or
// splash, and the head's rise.
#include "enemies/gaia_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_enemies {
namespace {

// Each row steps a fresh part once, so the position reached is the target times the share. At rate
// 1 the share is followFraction itself. The rows above 1 fit 1 - (1 - fraction) / rate, as in 1 -
// 0.6 / 5 = 0.88. At rate 0.2 the expected value equals 0.2 * sqrt(0.4), which is more than a
// fifth of 0.4.
TEST_F(GaiaTest, APartMovesItsShareOfTheWay) {
    EDB_Gaia db(7000, nullptr);
    ENK_Gaia g(60, &db, 0.4);
    struct Case {
        double rate, fraction, share;
    };
    for (Case c : {Case{1.0, 0.4, 0.4}, {0.2, 0.4, 0.1264911}, {5.0, 0.4, 0.88}, {2.9, 1.0 / 2.6, 0.7877984}}) {
        GaiaItems part;
        part.head = &g;
        part.followFraction = c.fraction;
        g.followRate = c.rate;
        SetPoint3D(&part.targetX, 10.0, -20.0, 5.0);
        double facing = 0.1;
        g.facing = 0.1;
        part.StepTowardTarget(facing);
        EXPECT_NEAR(part.posX, 10.0 * c.share, 1e-6) << c.rate;
        EXPECT_NEAR(part.posY, -20.0 * c.share, 1e-6) << c.rate;
        EXPECT_NEAR(part.posZ, 5.0 * c.share, 1e-6) << c.rate;
        EXPECT_DOUBLE_EQ(facing, 0.1) << "the head turns with itself";
    }
    // At rate 0 a part lands on its target and a body takes the Gaia's facing.
    GaiaItems body;
    body.head = &g;
    body.followFraction = 1.0 / 13.0;
    // The position checks below are exact, so rate 0 must reach the target in full and not merely
    // come near it. Facings are in turns and wrap, so 0.75 comes back as -0.25.
    g.followRate = 0.0;
    g.facing = 0.75;
    SetPoint3D(&body.targetX, 3.0, 4.0, -5.0);
    double facing = 0.1;
    body.StepTowardTarget(facing);
    EXPECT_EQ(body.posX, 3.0);
    EXPECT_EQ(body.posY, 4.0);
    EXPECT_EQ(body.posZ, -5.0);
    EXPECT_DOUBLE_EQ(facing, -0.25);
    // Between, a body turns its share toward the Gaia the short way.
    g.followRate = 1.0;
    // From -0.45 to 0.45 the plain difference is 0.9, which wraps to -0.1. Half of that leads to
    // -0.5, which is kept as it is and not turned into 0.5.
    g.facing = 0.45;
    body.followFraction = 0.5;
    facing = -0.45;
    body.StepTowardTarget(facing);
    EXPECT_DOUBLE_EQ(facing, -0.5) << "half of -0.1, wrapped";
}

// Puts a full Gaia on the floor with followRate 0, so a single UpdatePart carries a part from its
// written position straight to its target. The signs of the two z values then decide which
// crossing a test gets.
class GaiaCrossingTest : public GaiaTest {
protected:
    void SetUp() override {
        GaiaTest::SetUp();
        g_ = SpawnGaia(7000, 30, 30);
        ASSERT_NE(g_, nullptr);
        g_->followRate = 0.0;
        SetPoint3D(g_->centre, 30.5, 30.5, 0.0);
    }
    Enemy& Owner(int k) { return k == 0 ? static_cast<Enemy&>(*g_) : *Body(*g_, k); }
    // Bullets, effects and sound requests pile up across updates, so they are emptied before each
    // crossing and the counts belong to one part. The bubble sound's entry may be null.
    void ClearCounts() {
        ClearMgTable(&S());
        ClearMapEffects(&S(), false);
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
        if (SoundObjectTable[kGaiaSndBubble]) SoundObjectTable[kGaiaSndBubble]->requestCount = 0;
    }
    ENK_Gaia* g_ = nullptr;
};

TEST_F(GaiaCrossingTest, EveryCrossingBreaksTheFloorOnce) {
    for (bool rising : {true, false}) {
        for (int k = 0; k < kGaiaPartCount; ++k) {
            GaiaItems& p = *g_->Part(k);
            SetPoint3D(&p.posX, 30.5, 30.5 + 0.1 * k, rising ? -1.0 : 1.0);
            SetPoint3D(&p.targetX, 31.5, 30.5 + 0.1 * k, rising ? 1.0 : -1.0);
            ClearCounts();
            p.UpdatePart(Owner(k), &S(), 0x5000);
            // The rules go by index, which runs against k for the bodies: part 1 has index 14,
            // part 14 has index 1. Indexes 0, 6 and 12 fire a ring of 12 bullets, and every third
            // index sounds the break.
            const int i = p.index;
            const bool ring = i % 6 == 0;
            EXPECT_EQ(Mgs(22001), ring ? 12 : 0) << i;
            EXPECT_EQ(Effects(216), 1) << i << (ring ? ": the ring's own splash" : ": its splash");
            EXPECT_EQ(Requests("floorbreak"), i % 3 == 0 ? 1 : 0) << i;
            if (ring) {
                for (const MgRecord& r : S().mgs) {
                    if (r.type == 22001) {
                        EXPECT_DOUBLE_EQ(r.power, g_->GetAttackFactor() * 100.0);
                    }
                }
            }
            const bool headRose = rising && i == 0;
            EXPECT_EQ(Effects(3010), headRose ? 1 : 0) << i;
            EXPECT_EQ(Effects(16), headRose ? 1 : 0) << i;
            if (rising) {
                EXPECT_EQ(Owner(k).x, 31.5);
                EXPECT_EQ(Owner(k).z, 1.0);
            } else {
                EXPECT_EQ(Owner(k).x, -18.0);
                EXPECT_EQ(Owner(k).z, -1.0 - i);
            }
        }
    }
}

TEST_F(GaiaCrossingTest, UnarmedPartsSplashAndTheHeadRisesWithItsBurst) {
    g_->ringArmed = 0;
    for (int k = 0; k < kGaiaPartCount; ++k) {
        GaiaItems& p = *g_->Part(k);
        SetPoint3D(&p.posX, 30.5, 30.5, -1.0);
        SetPoint3D(&p.targetX, 30.5, 30.5, 2.0);
        ClearCounts();
        p.UpdatePart(Owner(k), &S(), 0x5000);
        EXPECT_EQ(Mgs(22001), 0);
        EXPECT_EQ(Effects(216), 1);
    }
    struct Case {
        int action, parameter;
    };
    // These are the edges of the range: 0x1000 and 0x1FFF give 290, while 0x2000 already gives
    // 160. The target is still at z 2.0 from the loop above, so only the position is put back
    // below the floor.
    for (Case c : {Case{0x1000, 290}, {0x1FFF, 290}, {0x2000, 160}, {0x5000, 160}}) {
        SetPoint3D(&g_->posX, 30.5, 30.5, -1.0);
        ClearCounts();
        g_->UpdatePart(*g_, &S(), c.action);
        ASSERT_NE(FindEffect(16), nullptr);
        EXPECT_EQ(FindEffect(16)->parameter, c.parameter) << c.action;
        EXPECT_EQ(FindEffect(16)->x, 30.5);
        EXPECT_EQ(FindEffect(16)->height, 3.0);
        ASSERT_NE(FindEffect(3010), nullptr);
        EXPECT_EQ(FindEffect(3010)->x, 10.0);
        EXPECT_EQ(FindEffect(3010)->parameter, 6);
        if (SoundObjectTable[kGaiaSndBubble]) { EXPECT_EQ(SoundObjectTable[kGaiaSndBubble]->requestCount, 1); }
    }
}

TEST_F(GaiaCrossingTest, APartBelowStaysParkedAndOneThatSinksIsPlacedOnce) {
    GaiaItems& p = *g_->Part(5);
    Enemy& owner = Owner(5);
    SetPoint3D(&p.posX, 30.5, 30.5, -2.0);
    SetPoint3D(&p.targetX, 31.5, 30.5, -3.0);
    // A placing sets invulnerable to 30, so a 0 that survives the updates shows that none took
    // place.
    owner.invulnerable = 0;
    for (int f = 0; f < 3; ++f) p.UpdatePart(owner, &S(), 0);
    EXPECT_EQ(owner.invulnerable, 0) << "no placing";
    EXPECT_EQ(owner.x, -18.0);
    EXPECT_EQ(owner.z, -1.0 - p.index);
    // The target is still at z -3, so this one update sinks the part. The next one starts below
    // the floor, finds no crossing and leaves the cleared invulnerable alone.
    SetPoint3D(&p.posX, 30.5, 30.5, 1.0);
    p.UpdatePart(owner, &S(), 0);
    EXPECT_EQ(owner.invulnerable, 30) << "placed once as it sank";
    EXPECT_EQ(owner.x, -18.0);
    EXPECT_EQ(owner.y, -18.0);
    EXPECT_EQ(owner.z, -1.0 - p.index);
    owner.invulnerable = 0;
    p.UpdatePart(owner, &S(), 0);
    EXPECT_EQ(owner.invulnerable, 0);
}
}  // namespace
}  // namespace testing_enemies
