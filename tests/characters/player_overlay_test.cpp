// The heroine's ground mark, marks above her and map dot, read from the
// draw-call log.
#include "player_fixture.h"

#include "core/graphic_tables.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
#include "kit/testing.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
using kit::testing::DrawCall;
using testing_characters::PlayerTest;

// Records the draw calls made for the heroine's lock-on mark, struggle gauge, shadow and map dot,
// and compares their kind, handle, blend mode and numbers. SetUp lays the camera over cell 10, 10
// and gives each picture a handle of its own from 8000 to 8006, so a handle in the log tells which
// picture was used. A test sets her fields, runs the drawing through Log or Overlay, and then
// reads the calls in the order they were made.
class PlayerOverlayTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        SetupFieldView();
        FieldCamera.centreX = 10.5;
        FieldCamera.centreY = 10.5;
        LockonImages[0] = 8000;
        LockonImages[1] = 8001;
        ShadowImage = 8002;
        RebagatyaImages[0] = 8003;
        RebagatyaImages[1] = 8004;
        NeedGatyaImages[0] = 8005;
        NeedGatyaImages[1] = 8006;
        SimpleLockOnCursor = 0;
        MakeStandardColours();
    }
    void TearDown() override {
        // The option is a global. Clearing it here also covers a test that ends early on a failed
        // ASSERT.
        SimpleLockOnCursor = 0;
        PlayerTest::TearDown();
    }
    // Only what draw itself issues is recorded. The result is returned by value, so an earlier log
    // stays intact when the next one starts.
    template <class F>
    std::vector<DrawCall> Log(F draw) {
        kit::testing::StartDrawLog();
        draw();
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    std::vector<DrawCall> Overlay() {
        return Log([&] { Heroine().DrawOverlay(&S()); });
    }
};

TEST_F(PlayerOverlayTest, LockOnMarkShrinksOverSevenFrames) {
    Player& h = Heroine();
    auto* enemy = Add(10, 13.5, 10.5);
    h.target = enemy;
    h.ItemUsable = 1;
    PlayFrame = 0;  // cos(0) = 1: + 0.07
    for (int frames : {0, 3, 7, 20}) {
        h.LockOnFrames = frames;
        const auto log = Overlay();
        ASSERT_EQ(log.size(), 2u);
        // The scale starts at double size and falls evenly to 1: frame 0 gives 2.0, frame 3 gives
        // 1 + 4/7, about 1.571, and frame 7 gives 1.0. The max keeps frame 20 at 1.0 instead of
        // letting it shrink on.
        const double s0 = 1.0 + std::max(0, 7 - frames) / 7.0;
        EXPECT_NEAR(log[0].reals[2], s0 + 0.07, 1e-9);
        EXPECT_EQ(log[0].handle, 8001);
        EXPECT_EQ(log[0].blendMode, 3);
        EXPECT_EQ(log[1].blendMode, 2);
    }
}

TEST_F(PlayerOverlayTest, BracketsOnlyWithOptionOne) {
    Player& h = Heroine();
    h.target = Add(10, 13.5, 10.5);
    h.ItemUsable = 1;
    SimpleLockOnCursor = 1;
    auto log = Overlay();
    ASSERT_FALSE(log.empty());
    // With the option on something is still drawn for a target, but not the mark's picture;
    // without a target nothing is drawn at all.
    for (const DrawCall& c : log) EXPECT_NE(c.handle, 8001);
    h.target = nullptr;
    log = Overlay();
    EXPECT_TRUE(log.empty());
    SimpleLockOnCursor = 0;
    log = Overlay();
    ASSERT_EQ(log.size(), 2u);
    // With the option off a missing target still gets a mark, from the first picture, as long as
    // an item is usable.
    EXPECT_EQ(log[0].handle, 8000);
    h.ItemUsable = 0;
    EXPECT_TRUE(Overlay().empty());
}

TEST_F(PlayerOverlayTest, StruggleGaugeHalfWay) {
    Player& h = Heroine();
    h.GrabStrength = 200;
    h.PoseTimer = 100;
    const auto log = Overlay();
    // The overlay may draw other things too, so the gauge is found by its kind, not by its place
    // in the log.
    auto line = std::find_if(log.begin(), log.end(), [](const DrawCall& c) { return c.kind == "line"; });
    ASSERT_NE(line, log.end());
    EXPECT_EQ(line->ints[2] - line->ints[0], 50);
    EXPECT_EQ(line->ints[1], line->ints[3]);
}

TEST_F(PlayerOverlayTest, ShadowIsAMultipliedDiamondTwoCellsAcross) {
    const auto log = Log([&] { Heroine().DrawShadow(&S()); });
    ASSERT_EQ(log.size(), 1u);
    const DrawCall& q = log[0];
    EXPECT_EQ(q.kind, "quad");
    EXPECT_EQ(q.handle, 8002);
    EXPECT_EQ(q.blendMode, 11);
    // Project leaves its result in slot 0, and the next call overwrites it, so each corner is
    // compared before the other is projected. The corners lie 64 flat units right and left of her.
    FieldView.Project(0, EffectFlatX(10.5) + 64, EffectFlatY(10.5), 0.0);
    EXPECT_EQ(q.ints[0], static_cast<int>(FieldView.slots[0].x));
    FieldView.Project(0, EffectFlatX(10.5) - 64, EffectFlatY(10.5), 0.0);
    EXPECT_EQ(q.ints[4], static_cast<int>(FieldView.slots[0].x));
}

TEST_F(PlayerOverlayTest, MirrorFloorDrawsTheReflectionInstead) {
    S().floor_mirror = 1;
    const auto log = Log([&] { Heroine().DrawShadow(&S()); });
    for (const DrawCall& c : log) EXPECT_NE(c.handle, 8002);
    S().floor_mirror = 0;
}

TEST_F(PlayerOverlayTest, MapMarker) {
    Player& h = Heroine();
    const auto log = Log([&] { h.DrawMapMarker(100.0, 50.0, 7.0, 200); });
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, "ellipse");
    // 10.5 cells of size 7 are 73.5, so the centre is 173.5, 123.5, cut to 173, 123.
    EXPECT_EQ(log[0].ints, (std::vector<int>{static_cast<int>(100 + 10.5 * 7), static_cast<int>(50 + 10.5 * 7), 3, 3}));
    EXPECT_EQ(log[0].strength, 200);
}
}  // namespace
