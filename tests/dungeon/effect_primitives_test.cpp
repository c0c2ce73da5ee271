// The drawing primitives of the map effects: colour tables and shapes, as
// the draw-call log sees them.
#include "dungeon/effect_primitives.h"
#include "dungeon/map_effect_fixture.h"

#include "core/angle.h"
#include "core/draw_primitives.h"
#include "dungeon/effect_triangle_pairs.h"
#include "dungeon/field_view.h"
#include "kit/draw_target.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>
#include <utility>

namespace {
using namespace testing_effects;

class EffectPrimitivesTest : public MapEffectTest {
protected:
    // Runs one drawing function and returns its calls alone. Tests take several logs in a row and
    // check exact sizes, so calls from an earlier draw must not be left in.
    template <typename F>
    std::vector<DrawCall> Logged(F draw) {
        kit::testing::StartDrawLog();
        draw();
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    // The filled triangles a log stands for: the kit takes pairs that share
    // an edge as one quadrilateral.
    static int Triangles(const std::vector<DrawCall>& log) { return 2 * CountKind(log, "quadShape") + CountKind(log, "triangle"); }
    static std::vector<int> Tint() {
        const auto& s = kit::CurrentDrawState();
        return {s.tint[0], s.tint[1], s.tint[2]};
    }
};

TEST_F(EffectPrimitivesTest, BlendByTypeHalfOfTwenty) {
    struct Case {
        int type, mode;
    };
    // Types count in twenties: the first ten of each give mode 2, the last ten mode 3. So 220
    // leaves 0 and gives 2, and 239 leaves 19 and gives 3. The remainder of -5 is negative in C++
    // and falls in the first half.
    for (const Case c : {Case{220, 2}, Case{230, 3}, Case{-5, 2}, Case{239, 3}, Case{0, 2}}) {
        SetTypeBlendAddSub(c.type, 77);
        EXPECT_EQ(kit::CurrentDrawState().mode, c.mode) << c.type;
        EXPECT_EQ(kit::CurrentDrawState().strength, 77);
    }
    // The same halves apply, but the lower one gives mode 1 here instead of 2.
    SetTypeBlendAlphaSub(220, 10);
    EXPECT_EQ(kit::CurrentDrawState().mode, 1);
    SetTypeBlendAlphaSub(230, 10);
    EXPECT_EQ(kit::CurrentDrawState().mode, 3);
}

TEST_F(EffectPrimitivesTest, ElementTintsAndCodes) {
    SetTypeElementColour(2300);
    EXPECT_EQ(Tint(), (std::vector<int>{230, 180, 10}));
    // 2300 and 7300 share their last three digits and still differ in colour, so the thousands
    // count too.
    SetTypeElementColour(7300);
    EXPECT_EQ(Tint(), (std::vector<int>{230, 50, 50}));
    // A tint that no element uses shows that 2800 leaves the current tint alone instead of setting
    // white.
    SetDrawTint(1, 2, 3);
    SetTypeElementColour(2800);
    EXPECT_EQ(Tint(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GetTypeElementCode(1101), 6);
    EXPECT_EQ(GetTypeElementCode(2500), 7);
    // A type without an element code gives 0, as index 9 does below.
    EXPECT_EQ(GetTypeElementCode(2900), 0);
    EXPECT_EQ(MapElementIndexB(2), 7);
    EXPECT_EQ(MapElementIndexA(5), 1);
    EXPECT_EQ(MapElementIndexA(9), 0);
    SetElementColour(8);
    EXPECT_EQ(Tint(), (std::vector<int>{255, 185, 211}));
}

TEST_F(EffectPrimitivesTest, BallFullAboveTheFloorNothingBelow) {
    // With height and radius both 1.0 the ball just rests on the floor, so nothing is cut and one
    // circle is enough.
    const auto full = Logged([] { DrawProjectedBall(PackColor(255, 0, 0), kCameraX, kCameraY, 1.0, 1.0); });
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].kind, "circle");
    // At -1.0 the top of the ball only touches the floor from below, which already counts as
    // hidden.
    EXPECT_TRUE(Logged([] { DrawProjectedBall(PackColor(255, 0, 0), kCameraX, kCameraY, -1.0, 1.0); }).empty());
    EXPECT_TRUE(Logged([] { DrawProjectedBall(PackColor(255, 0, 0), kCameraX, kCameraY, -3.0, 1.0); }).empty());
    // The centre lies on the floor, so the ball is cut through its middle and has to be built from
    // triangles.
    const auto half = Logged([] { DrawProjectedBall(PackColor(255, 0, 0), kCameraX, kCameraY, 0.0, 1.0); });
    EXPECT_GT(Triangles(half), 31);  // the sector over the cut, its closing triangle and the fan of the cut
}

TEST_F(EffectPrimitivesTest, RoomFloorDiscOnlyOnRoomCells) {
    for (const int code : {5, 20000, 29999, 300}) {
        // Position 10.5, 10.5 lies in cell 10, 10, the one whose code is changed here.
        S().cells[10 * kFloorGridSize + 10] = code;
        EXPECT_TRUE(Logged([&] { DrawRoomFloorDisc(S(), 10.5, 10.5, 0.8, PackColor(9, 9, 9)); }).empty()) << code;
    }
    S().cells[10 * kFloorGridSize + 10] = 40;
    // Triangles are counted, not calls, because pairs that share an edge reach the log as one
    // call.
    EXPECT_EQ(Triangles(Logged([&] { DrawRoomFloorDisc(S(), 10.5, 10.5, 0.8, PackColor(9, 9, 9)); })), 30);
    // A negative position must be refused before it becomes a cell index.
    EXPECT_TRUE(Logged([&] { DrawRoomFloorDisc(S(), -3.0, 10.5, 0.8, PackColor(9, 9, 9)); }).empty());
    EXPECT_TRUE(Logged([&] { DrawRoomFloorDisc(S(), 250.0, 10.5, 0.8, PackColor(9, 9, 9)); }).empty());
}

TEST_F(EffectPrimitivesTest, PolygonOutlineOrFan) {
    // A negative first argument is a number of sides: -6 gives six lines, or six triangles when
    // the second argument asks for a filled shape. A picture handle gives one quad instead.
    const auto lines = Logged([] { DrawPolygonOutline(-6, 0, 0.1, 320, 240, 50, 50); });
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_EQ(CountKind(lines, "line"), 6);
    const auto fan = Logged([] { DrawPolygonOutline(-6, 1, 0.1, 320, 240, 50, 50); });
    EXPECT_EQ(fan.size(), 6u);
    EXPECT_EQ(CountKind(fan, "triangle"), 6);
    const auto quad = Logged([] { DrawPolygonOutline(LightballImages[0], 1, 0.0, 320, 240, 50, 30); });
    ASSERT_EQ(quad.size(), 1u);
    EXPECT_EQ(quad[0].kind, "quad");
    // The corners start on the right and go on a quarter turn each: 320 + 50, then 240 + 30, then
    // 320 - 50, then 240 - 30.
    EXPECT_EQ(quad[0].ints, (std::vector<int>{370, 240, 320, 270, 270, 240, 320, 210}));
}

TEST_F(EffectPrimitivesTest, BeamFirstLayerHasExactlyTheOuterColourAndStrength) {
    // The beam runs between two projection slots, so the test writes screen positions there
    // directly and needs no projection.
    FieldView.slots[0] = {100.0, 100.0};
    FieldView.slots[1] = {300.0, 160.0};
    const BeamColours c{200, 100, 50, 90, 10, 20, 30, 250, 2};
    const auto log = Logged([&] { DrawBeamBetweenSlots(3, c, 1.0, 0.5, 8.0); });
    ASSERT_EQ(log.size(), 3u);  // a layer's two triangles as one quadrilateral
    EXPECT_EQ(log[0].colour, PackColor(200, 100, 50));
    EXPECT_EQ(log[0].strength, 90);
    EXPECT_EQ(log[0].blendMode, 2);
    EXPECT_NE(log[2].strength, 250);  // the inner values are approached, never reached
    ExpectStateReset();
    // Both ends on one pixel: diamonds.
    FieldView.slots[1] = {100.4, 100.2};
    const auto dot = Logged([&] { DrawBeamBetweenSlots(2, c, 1.0, 0.75, 8.0); });
    EXPECT_EQ(CountKind(dot, "triangle"), 4);
}

TEST_F(EffectPrimitivesTest, SpinQuadsThreeLayersAndThePulse) {
    for (const double pulse : {0.0, 30.0, 90.0, 180.0}) {
        const auto log = Logged([&] { DrawFloorSpinQuads(660, 575, 100, pulse, 0, 0, 0); });
        ASSERT_EQ(log.size(), 3u);
        for (const DrawCall& c : log) {
            EXPECT_EQ(c.kind, "quad");
            EXPECT_EQ(c.transparent, 0);
            EXPECT_EQ(c.blendMode, 2);
            EXPECT_EQ(c.tint[0], 137);
        }
        EXPECT_EQ(log[0].handle, SroomCircleImages[0]);
        EXPECT_EQ(log[2].handle, SroomCircleImages[2]);
        // The pulse leaves the first layer at full strength; only the last one is checked against
        // it.
        EXPECT_EQ(log[0].strength, 255);
        // The strength swings between 150 and 210 and runs twice per turn: a pulse of 0 gives 30 +
        // 180, and 90 gives -30 + 180.
        EXPECT_EQ(log[2].strength,
                  static_cast<int>(TableCos(pulse / 180.0 * std::numbers::pi * 2.0) * 30.0 + 180.0));
        ExpectStateReset();
    }
}

TEST_F(EffectPrimitivesTest, SpecialRoomMarksOnlyForListedCodes) {
    // These codes lie between or just past the listed ones. The lookup must refuse them and the
    // glow must draw nothing, not fall back on some default colour.
    for (const int code : {157, 158, 159, 167, 168, 169, 173, 199}) {
        SpecialRoomColours c;
        EXPECT_FALSE(GetSpecialRoomColours(code, c)) << code;
        EXPECT_TRUE(Logged([&] { DrawPulsingGlow(10, 10, code); }).empty()) << code;
    }
    SpecialRoomColours c;
    ASSERT_TRUE(GetSpecialRoomColours(171, c));
    EXPECT_EQ(c.a[0], 225);
    EXPECT_EQ(c.b[1], 190);
    EXPECT_EQ(c.images, SroomMagicStoreImages);
    const auto log = Logged([] { DrawPulsingGlow(10, 10, 150); });
    EXPECT_EQ(log.size(), 1u + 18u + 2u);
    ExpectStateReset();
}

TEST_F(EffectPrimitivesTest, CurtainFanAndRectangle) {
    // The 20 fan triangles and the rectangle's two reach the kit in pairs.
    const auto log = Logged([] { DrawHalfDiscCurtain(kCameraX, kCameraY, 0.0, 1.0); });
    EXPECT_EQ(CountKind(log, "quadShape"), 11);
    // The total equals the number of quadrilaterals, so none of the 22 triangles was left without
    // a partner.
    EXPECT_EQ(log.size(), 11u);
}

TEST_F(EffectPrimitivesTest, TrianglesInPairsGiveTheSingleTrianglesFrames) {
    struct Blend {
        int mode, strength, r, g, b;
    };
    const Blend blends[] = {{2, 140, 255, 128, 40}, {3, 255, 255, 255, 255}, {1, 100, 30, 200, 90}};
    // Sizes (lengths of the bolt) from nothing to far past the screen, places round the view and off it.
    const double sizes[] = {0.0, 0.04, 0.25, 1.4, 9.0, -0.6};
    const double places[][3] = {{0.37, -0.21, 0.5}, {-3.9, 2.6, 3.0}, {4.8, -5.1, -1.0}, {1.3, 7.7, 0.2}};
    const BeamColours beam{200, 100, 50, 90, 10, 20, 30, 250, 0};
    // Draws one shape from a fixed starting picture, with or without pairing, and returns a copy
    // of the pixels. The copy matters, because the next call clears the same target.
    auto frame = [&](bool pairs, const Blend& b, auto draw) {
        PairEffectTriangles(pairs);
        SetBlendMode(0, 255);
        ClearDrawTarget();
        // The stripes give each blend mode something to change: subtracting from a black screen
        // would show nothing, and two wrong frames would look equal.
        for (int y = 0; y < 480; y += 12) DrawRectShape(0, y, 640, y + 5, PackColor(y / 2, 90, 255 - y / 2), 1);
        SetBlendMode(b.mode, b.strength);
        SetDrawTint(b.r, b.g, b.b);
        draw();
        SetDrawTint(255, 255, 255);
        // Pairing is a global switch, so it is put back on for whatever draws next.
        PairEffectTriangles(true);
        return kit::CurrentTarget().pixels;
    };
    int cases = 0;
    for (const Blend& b : blends) {
        for (const double r : sizes) {
            for (const auto& p : places) {
                const double x = kCameraX + p[0], y = kCameraY + p[1], h = p[2];
                BeamColours c = beam;
                // The table's blend mode 0 is only a filler; the beam takes the mode under test.
                c.blendMode = b.mode;
                // The shapes read cases by reference to vary their layers and seeds: at 7, the
                // projected beam gets 3 + 7 % 5 = 5 layers. The counter must therefore not change
                // between the two frames that are compared.
                const std::function<void()> shapes[] = {
                    [&] { DrawHalfDiscCurtain(x, y, h, r); },
                    [&] { DrawProjectedBeam(3 + cases % 5, c, 1.0 + r, x, y, h, kCameraX - p[1], kCameraY + p[0], 1.0, 0.3 + 0.1 * (cases % 5), 2.0 + 8.0 * r); },
                    [&] { DrawSoftBand(2 + cases % 4, c, 1.0, 320 + 40 * p[0], 240 + 30 * p[1], 320 - 50 * p[1], 200 + 60 * p[0], 30.0 * r); },
                    [&] { DrawProjectedBall(PackColor(90, 255, 30), x, y, h * r, r); },
                    [&] { DrawRoomFloorDisc(S(), x, y, r, PackColor(90, 255, 30)); },
                    [&] { DrawJitteredFan(cases, 200, 0, 7, PackColor(90, 255, 30), b.mode, 0, 0, -1.0, x, y, h, r, 0.5, 0.3); },
                };
                for (const auto& draw : shapes) {
                    const auto single = frame(false, b, draw);
                    const auto paired = frame(true, b, draw);
                    // Counts the pixels that differ: each unequal pair adds 1, so even one pixel
                    // fails the case.
                    const auto differing = std::inner_product(single.begin(), single.end(), paired.begin(), 0,
                                                              std::plus<>(), std::not_equal_to<>());
                    EXPECT_EQ(differing, 0) << "shape " << (&draw - shapes) << " mode " << b.mode << " size " << r
                                            << " at " << p[0] << ", " << p[1] << ", " << h;
                    ++cases;
                }
            }
        }
    }
    // 3 blends, 6 sizes, 4 places and 6 shapes make 432, so no part of the grid was skipped.
    EXPECT_EQ(cases, 432);
}

TEST_F(EffectPrimitivesTest, JitteredFanWithNegativeSeedStaysInTheTable) {
    // In C++ the remainder of a negative number is negative, so a seed used directly as a table
    // index would read in front of the table. The seeds run from just below zero to far below it,
    // with 5 as the ordinary case.
    for (const int seed : {-1, -128, -100000, 5}) {
        const auto log = Logged([&] {
            DrawJitteredFan(seed, 60, 70, 90, PackColor(255, 255, 255), 1, 255, 255, -1.0, kCameraX, kCameraY, 0.5,
                            0.8, 0.0, 1.0);
        });
        EXPECT_GE(log.size(), 16u);
        ExpectStateReset();
    }
}
}  // namespace
