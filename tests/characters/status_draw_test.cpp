// Status tints, the drawing operations on the draw-call log, sprite parts,
// the rod pose table and the ground mark.
#include "characters/enemy_fixture.h"
#include "characters/status_draw.h"
#include "core/graphic_tables.h"
#include "core/player_sprites.h"
#include "kit/blend.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

namespace testing_characters {
namespace {
using kit::testing::DrawLog;

class StatusDrawTest : public EnemyTest {
protected:
    void TearDown() override {
        kit::testing::StopDrawLog();
        kit::testing::ClearDrawLog();
        EnemyTest::TearDown();
    }
    // Compares passes as well as the colour, because the same colour is drawn differently
    // depending on its passes.
    static bool Is(const StatusTint& t, int r, int g, int b, int passes) {
        return t.r == r && t.g == g && t.b == b && t.passes == passes;
    }
};

// The character's id shifts the phase: for id 10 the poison phase is (PlayFrame + 20) mod 17. As
// 1700 is a multiple of 17, the flash falls on remainder 14, where 14 + 20 = 34 gives phase 0. The
// 170 frames cover ten whole cycles.
TEST_F(StatusDrawTest, PoisonFlashesOnItsPhasesAndComesBeforeBurns) {
    TestCharacter* c = Add(10, 31.5, 30.5);
    c->StartStatus(kStatusPoison);
    int plain = 0;
    for (int f = 0; f < 170; ++f) {
        PlayFrame = 1700 + f;
        const StatusTint t = GetStatusTint(&S(), *c);
        if (PlayFrame % 17 == 14) { EXPECT_TRUE(Is(t, 120, 255, 140, 0)) << PlayFrame; }
        plain += Is(t, 255, 255, 255, 0) ? 1 : 0;
    }
    EXPECT_GT(plain, 110);
    c->StartStatus(kStatusBurned);
    PlayFrame = 1700 + 14;  // poison's phase 0
    EXPECT_TRUE(Is(GetStatusTint(&S(), *c), 120, 255, 140, 0));
    // Poison phase 1 (none) while burn's phase (10 + 21 + f) mod 6 = 0.
    for (PlayFrame = 2000; PositiveMod(PlayFrame + 20, 17) != 1 || PositiveMod(PlayFrame + 31, 6) != 0;)
        ++PlayFrame;
    // The search stops at frame 2021, where 2041 mod 17 = 1 and 2052 mod 6 = 0. Since 17 and 6
    // share no factor, such a frame turns up within 102 frames and the loop must end.
    EXPECT_TRUE(Is(GetStatusTint(&S(), *c), 255, 30, 0, 0));
}

TEST_F(StatusDrawTest, BlindedEnemiesTurnBlackWhileTheHeroineKeepsHerFlashes) {
    TestCharacter* c = Add(10, 31.5, 30.5);
    c->StartStatus(kStatusPoison);
    Heroine().StartStatus(kStatusDarkness);
    Heroine().StartStatus(kStatusCurse);
    const int start = PlayFrame;
    // The enemy is poisoned as well, so black in these frames also shows that the heroine's
    // darkness overrides the enemy's own flashes.
    for (int t = 14; t <= 660; t += 7) {
        PlayFrame = start + t;
        EXPECT_TRUE(Is(GetStatusTint(&S(), *c), 0, 0, 0, 0)) << t;
    }
    // Frames 7 and 680 lie on the fades into and out of black, where the tint is about half of
    // 255.
    PlayFrame = start + 7;
    EXPECT_TRUE(Is(GetStatusTint(&S(), *c), 128, 128, 128, 0));
    PlayFrame = start + 680;
    EXPECT_TRUE(Is(GetStatusTint(&S(), *c), 127, 127, 127, 0));
    // Looks at frames in which enemies are black. Her tint must leave plain white at least once,
    // without fixing the frame.
    int flashes = 0;
    for (int t = 0; t < 44; ++t) {
        PlayFrame = start + 100 + t;
        flashes += Is(GetStatusTint(&S(), Heroine()), 255, 255, 255, 0) ? 0 : 1;
    }
    EXPECT_GT(flashes, 0);
}

TEST_F(StatusDrawTest, PassesDecideTintsAndAdditiveCopies) {
    TestCharacter* c = Add(10, 31.5, 30.5);
    c->shakeX = 2;
    c->shakeY = -1;
    c->StartStatus(kStatusBurned);
    // Burn phase 2 → (255, 200, 100) passes 1.
    for (PlayFrame = 3000; PositiveMod(PlayFrame + 31, 6) != 2;) ++PlayFrame;
    kit::testing::StartDrawLog();
    DrawCharacterStatusRota(&S(), 100, 50, *c, 200, 7, 1, 0, kit::kBlendAlpha, 1.0, 0.0);
    ASSERT_EQ(DrawLog().size(), 1u);
    // Green is the channel to look at: the burn tint is (255, 200, 100), so red would read 255
    // whether tinted or not.
    EXPECT_EQ(DrawLog()[0].tint[1], 255) << "passes 1: untinted";
    // The shake is added to the drawing position: 100 + 2 and 50 - 1.
    EXPECT_DOUBLE_EQ(DrawLog()[0].reals[0], 102.0);
    EXPECT_DOUBLE_EQ(DrawLog()[0].reals[1], 49.0);
    kit::testing::ClearDrawLog();
    DrawCharacterStatusRota2(&S(), 100, 50, *c, 200, 3, 4, 7, 0, kit::kBlendAlpha, 1.0, 0.0);
    ASSERT_EQ(DrawLog().size(), 1u);
    EXPECT_EQ(DrawLog()[0].tint[1], 200) << "Rota2 tints its first draw";
    // Hit flash kind 1 entry 4 → (250, 220, 0) passes 2: one more additive copy.
    c->statusTimers[kStatusBurned] = kStatusOff;
    // The burn was switched off just above so that the hit flash alone decides the tint.
    c->hitEffectTimer = 120;
    c->hitEffectKind = 1;
    // Frame 4000 already fits, as 4020 mod 8 = 4.
    for (PlayFrame = 4000; PositiveMod(PlayFrame + 20, 8) != 4;) ++PlayFrame;
    kit::testing::ClearDrawLog();
    DrawCharacterStatusQuad(&S(), *c, 0, 0, 10, 0, 10, 10, 0, 10, 7, 1, kit::kBlendAlpha, 180);
    // With passes 2 the first draw is the plain sprite, and the flash colour comes in a second,
    // additive draw at the strength passed in.
    ASSERT_EQ(DrawLog().size(), 2u);
    EXPECT_EQ(DrawLog()[0].tint[0], 255);
    EXPECT_EQ(DrawLog()[0].tint[1], 255);
    EXPECT_EQ(DrawLog()[1].blendMode, kit::kBlendAdd);
    EXPECT_EQ(DrawLog()[1].strength, 180);
    EXPECT_EQ(DrawLog()[1].tint[1], 220);
    EXPECT_EQ(DrawLog()[0].ints[0], 2) << "shaken";
}

TEST_F(StatusDrawTest, RodPosesAndHandOffsets) {
    constexpr double kDeg = std::numbers::pi / 180.0;
    EXPECT_EQ(RodPoseTable[0].dx, 7);
    EXPECT_EQ(RodPoseTable[0].dy, -33);
    EXPECT_NEAR(RodPoseTable[0].angle, 85.7 * kDeg, 1e-12);
    EXPECT_EQ(RodPoseTable[1].dx, 2);
    EXPECT_NEAR(RodPoseTable[1].angle, 117.8 * kDeg, 1e-12);
    EXPECT_EQ(RodPoseTable[2].dy, -35);
    EXPECT_NEAR(RodPoseTable[2].angle, 126.1 * kDeg, 1e-12);
    // Swing of each run in degrees. A run is 12 poses starting at 32 + 12 * run, and its angles
    // follow one sine wave around the first pose. Run 2 starts at pose 56, so pose 59 stands 14
    // degrees above it, pose 62 is level again and pose 65 is 14 below.
    const double swing[8] = {7, 11, 14, 11, 7, 11, 14, 11};
    for (int run = 0; run < 8; ++run) {
        const int first = 32 + 12 * run;
        for (int k = 1; k < 12; ++k) {
            EXPECT_NEAR(RodPoseTable[first + k].angle,
                        RodPoseTable[first].angle + swing[run] * kDeg * std::sin(2 * std::numbers::pi * k / 12), 1e-9);
        }
    }
    // Compares addresses, so an index outside the table must yield the first entry itself and not
    // merely equal values.
    EXPECT_EQ(&RodPoseAt(186), &RodPoseTable[0]);
    EXPECT_EQ(&RodPoseAt(-1), &RodPoseTable[0]);
    SpritePart p;
    OffsetByHandTable(p, 1, 8);
    EXPECT_EQ(p.dx, -12);
    EXPECT_EQ(p.dy, 7);
    p.mirror = 1;
    OffsetByHandTable(p, 5, 0);  // outside: entry 0
    EXPECT_EQ(p.dx, -4);
    EXPECT_EQ(p.dy, 9);
}

TEST_F(StatusDrawTest, AttachedPartsAndHeldItems) {
    TestCharacter* c = Add(10, 31.5, 30.5);
    SpritePart parts[4];
    parts[0] = {3, 5, -7, kPivotCentre, kPivotCentre, 0, 0.25};
    parts[1] = {4, 1, 2, 3, 4, 1, 0.5};
    // Drawing must not write its shake or turn back into the caller's parts, so they are compared
    // with these copies afterwards.
    const SpritePart before0 = parts[0], before1 = parts[1];
    kit::testing::StartDrawLog();
    DrawAttachedParts(&S(), 100, 100, *c, 255, parts, 4, kit::kBlendAlpha, 0.0, 0.0);
    EXPECT_EQ(parts[0].dx, before0.dx);
    EXPECT_EQ(parts[1].dy, before1.dy);
    EXPECT_DOUBLE_EQ(parts[1].angle, before1.angle);
    ASSERT_EQ(DrawLog().size(), 2u) << "parts without image are not drawn";
    // A part with centred pivots takes the plain rotated call; the one with pivot (3, 4) needs the
    // call that turns about a given point.
    EXPECT_EQ(DrawLog()[0].kind, "rotated");
    EXPECT_EQ(DrawLog()[1].kind, "rotatedAbout");
    EXPECT_DOUBLE_EQ(DrawLog()[0].reals[0], 105.0);
    // Held items.
    PlayerSpriteHandles.rod[0] = 50;
    PlayerSpriteHandles.rod[1] = 51;
    PlayerSpriteHandles.rod[3] = 53;
    PlayerSpriteHandles.rod[5] = 55;
    SpritePart held[4];
    PlaceHeldItem(held, 0, 0, RodPoseTable[0]);
    // Each rod slot has its own handle, so the image number shows which slot was picked: item 0
    // uses slots 0 and 1, 0x1003 slot 3 and 0x2005 slot 5.
    EXPECT_EQ(held[0].image, 50);
    EXPECT_EQ(held[3].image, 51);
    SpritePart spin[4];
    PlaceHeldItem(spin, 0x1003, 0, RodPoseTable[0]);
    EXPECT_EQ(spin[3].image, 53);
    // The angle depends on the frame clock alone, a full backward turn every 5.7 frames.
    EXPECT_DOUBLE_EQ(spin[3].angle, -2.0 * std::numbers::pi * PlayFrame / 5.7);
    SpritePart wand[4];
    const HandPose back = {1, 2, 2.0};  // beyond π/2: mirrored
    PlaceHeldItem(wand, 0x2005, 2, back);
    EXPECT_EQ(wand[0].image, 55);
    EXPECT_EQ(wand[0].mirror, 1);
    // Mirroring reverses the sprite, and the added half turn keeps it pointing along the pose's
    // angle.
    EXPECT_DOUBLE_EQ(wand[0].angle, 2.0 + std::numbers::pi);
    // The handles are global, so they go back to -1 for the tests that follow.
    for (int& h : PlayerSpriteHandles.rod) h = -1;
}

TEST_F(StatusDrawTest, QuadsAndTheGroundMark) {
    PartQuad q;
    // A 10 by 20 rectangle held at (5, 10) runs from (-5, -10) to (5, 10). Corner 1 starts at (5,
    // -10), scales to (10, -5) and after a quarter turn lands on (5, 10).
    q.SetRect(10, 20, 5, 10);
    EXPECT_DOUBLE_EQ(q.corners[0][0], -5);
    EXPECT_DOUBLE_EQ(q.corners[2][1], 10);
    q.Scale(2, 0.5);
    EXPECT_DOUBLE_EQ(q.corners[1][0], 10);
    EXPECT_DOUBLE_EQ(q.corners[1][1], -5);
    q.Rotate(std::numbers::pi / 2);
    EXPECT_NEAR(q.corners[1][0], 5, 1e-12);
    EXPECT_NEAR(q.corners[1][1], 10, 1e-12);
    TestEnemy* e = Spawn(100, 31.5, 30.5);
    e->radius = 0.6;
    kit::testing::StartDrawLog();
    e->DrawShadow(&S());
    ASSERT_EQ(DrawLog().size(), 1u);
    const auto& call = DrawLog()[0];
    EXPECT_EQ(call.kind, "quad");
    EXPECT_EQ(call.blendMode, kit::kBlendMultiply);
    EXPECT_EQ(call.handle, ShadowImage);
    // Half the mark's width, 12.8 + 35 = 47.8 pixels, on a plane with 64 pixels to a cell.
    const double h = 0.2 * 64 + 35;
    const double cx = FieldCamera.planeX + (e->x - FieldCamera.centreX) * 64;
    const double cy = FieldCamera.planeY + (e->y - FieldCamera.centreY) * 64;
    // Project leaves its result in the numbered slot of FieldView. The log holds two ints per
    // corner, so corner 2 has its x at ints[4].
    FieldView.Project(0, cx + h, cy, 0.0);
    EXPECT_EQ(call.ints[0], static_cast<int>(FieldView.slots[0].x));
    FieldView.Project(2, cx - h, cy, 0.0);
    EXPECT_EQ(call.ints[4], static_cast<int>(FieldView.slots[2].x));
    // An absurd radius from a file puts the mark's corners far off the screen.
    kit::testing::ClearDrawLog();
    e->radius = 4e24;
    e->DrawShadow(&S());
    ASSERT_EQ(DrawLog().size(), 1u);
    // The bound stays below the largest int, 2147483647, so corners must be limited before
    // conversion. llabs works on the wider type and cannot overflow for the smallest int.
    for (int v : DrawLog()[0].ints) EXPECT_LE(std::llabs(v), 2000000000LL);
    kit::testing::ClearDrawLog();
    Heroine().StartStatus(kStatusDarkness);
    e->DrawShadow(&S());
    EXPECT_TRUE(DrawLog().empty());
}
}  // namespace
}  // namespace testing_characters
