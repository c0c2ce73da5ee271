/*
 * Tests the shape drawing by reading pixels back from the back buffer, and the animation timing
 * and soft image blending by their returned values. The fixture resets drawing to the back buffer,
 * so Lit and LitCount see what a test has just drawn. Several tests also look at the blend mode
 * afterwards, because it is shared state that later drawing would inherit. Others pass NaN, empty
 * or out-of-range input, which must neither hang nor draw something unexpected.
 */
#include "core/draw_primitives.h"
#include "core/graphic_tables.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/soft_image.h"
#include "kit/surface.h"
#include "support/headless.h"
#include "services_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
// Has no alpha byte, which suits the masks below: they compare colour only.
const uint32_t kWhite = 0xFFFFFFu;

class DrawPrimitivesTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        ResetDrawingToBackBuffer();
    }
    static bool Lit(int x, int y) { return (kit::BackBuffer().At(x, y) & 0xFFFFFFu) != 0; }
    static int LitCount() {
        int n = 0;
        for (uint32_t p : kit::BackBuffer().pixels) n += (p & 0xFFFFFFu) != 0;
        return n;
    }
};
}  // namespace

TEST_F(DrawPrimitivesTest, ThickHorizontalLineCoversTwoPixelsEachSide) {
    DrawThickLine(PackColor(255, 255, 255), 100, 100, 110, 100, 4);
    // Width 4 around y = 100 gives rows 98 to 101: the upper edge is included, the lower one at
    // 102 is not.
    for (int y = 98; y <= 101; ++y) EXPECT_TRUE(Lit(105, y)) << y;
    EXPECT_FALSE(Lit(105, 97));
    EXPECT_FALSE(Lit(105, 102));
    EXPECT_FALSE(Lit(111, 100));
}

TEST_F(DrawPrimitivesTest, ThinLineIsAKitLine) {
    DrawThickLine(kWhite, 100, 100, 110, 100, 1);
    EXPECT_TRUE(Lit(105, 100));
    EXPECT_FALSE(Lit(105, 99));
    EXPECT_FALSE(Lit(105, 101));
}

TEST_F(DrawPrimitivesTest, TriangleDegradesToLineOrPixel) {
    DrawTriangleOrPoint(50, 50, 50, 50, 50, 50, kWhite);
    EXPECT_EQ(LitCount(), 1);
    EXPECT_TRUE(Lit(50, 50));
    // Cleared between cases, or pixels of the last shape could satisfy the next check.
    ClearDrawTarget();
    DrawTriangleOrPoint(10, 10, 20, 10, 10, 10, kWhite);  // A = C: the line B–C
    EXPECT_TRUE(Lit(15, 10));
    EXPECT_FALSE(Lit(15, 11));
    ClearDrawTarget();
    DrawTriangleOrPoint(10, 10, 30, 10, 10, 30, kWhite);
    // This point is on no edge, so it is lit only if the triangle is filled.
    EXPECT_TRUE(Lit(14, 14));
}

TEST_F(DrawPrimitivesTest, RingCoversItsBandOnly) {
    DrawRing(kWhite, 200, 200, 30, 30, 4);  // radii 24 … 32
    // The sampled distances from the centre are 28 twice, in the middle of the band, then 0, 35
    // and 20, which fall in the hole or beyond the rim.
    EXPECT_TRUE(Lit(228, 200));
    EXPECT_TRUE(Lit(200, 172));
    EXPECT_FALSE(Lit(200, 200));
    EXPECT_FALSE(Lit(235, 200));
    EXPECT_FALSE(Lit(220, 200));
}

TEST_F(DrawPrimitivesTest, ArcBandAndSectorRefuseEndlessWork) {
    // Each call only has to return; pixels are not checked. A loop that adds a step until it
    // passes the end angle might never finish with such values: doubles near 1e20 lie 16384 apart,
    // so adding 1 changes nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    DrawArcBand(kWhite, 100, 100, 10, 10, 0, nan, 2);
    DrawArcBand(kWhite, 100, 100, 10, 10, 1, 0.5, 2);       // backward by less than a step: one segment
    DrawArcBand(kWhite, 100, 100, 10, 10, 0, -10, 2);       // backward: nothing
    DrawArcBand(kWhite, 100, 100, 1e-9, 1e-9, 0, 1e9, 2);    // segment count held
    DrawFilledSector(kWhite, 100, 100, 10, 0, nan);
    DrawFilledSector(kWhite, 100, 100, 10, 1e20, 1e20 + 1);  // α + step = α
    SUCCEED();
}

TEST_F(DrawPrimitivesTest, SectorPastAFullTurnIsAWholeDisc) {
    // 7 radians is more than 2π, about 6.28. The samples lie at radius 15 every 22.5 degrees, well
    // inside 20, so a missing wedge would show.
    DrawFilledSector(kWhite, 300, 300, 20, 0, 7);
    for (double a = 0; a < 2 * kPi; a += kPi / 8) {
        EXPECT_TRUE(Lit(300 + static_cast<int>(15 * std::cos(a)), 300 + static_cast<int>(15 * std::sin(a)))) << a;
    }
    EXPECT_FALSE(Lit(300, 323));
}

TEST_F(DrawPrimitivesTest, LatticeOfAnUnknownKindDrawsNothing) {
    // An unusual mode and strength are set first, so finding them unchanged shows that an unknown
    // kind leaves the blend state alone.
    SetBlendMode(2, 77);
    DrawSpriteLattice(2, 0, 0, 640, 480, 5, 255);
    EXPECT_EQ(kit::CurrentDrawState().mode, 2);
    EXPECT_EQ(kit::CurrentDrawState().strength, 77);
    // Kind 0 draws this image. It is solid white, so opposite corners of the screen show whether
    // the lattice covers everything.
    MenuBackdropImages[0] = CreateDrawableScreen(128, 128, 0);
    FillGraphColor(MenuBackdropImages[0], 255, 255, 255);
    DrawSpriteLattice(0, 0, 0, 640, 480, 5, 255);
    EXPECT_EQ(kit::CurrentDrawState().mode, 0);
    EXPECT_TRUE(Lit(0, 0));
    EXPECT_TRUE(Lit(639, 479));
    DeleteGraphEntry(MenuBackdropImages[0]);
}

TEST_F(DrawPrimitivesTest, BackdropsAndGradientLeaveBlendingOff) {
    DrawCircleBackdropA(120, 1.0);
    EXPECT_EQ(kit::CurrentDrawState().mode, 0);
    EXPECT_GT(LitCount(), 640 * 480 / 2);
    DrawCircleBackdropB(77, 1.0);
    EXPECT_EQ(kit::CurrentDrawState().mode, 0);
    DrawScreenGradient(62, 0, 0, 255, 0, 0, 0, 0, 255);
    EXPECT_EQ(kit::BackBuffer().At(5, 5) & 0xFFFFFFu, 0u);
    // The samples are taken in bands of 15 rows, and red rises to 62 by band 31: band 10 gives 62
    // × 10 / 31 = 20.
    EXPECT_EQ((kit::BackBuffer().At(5, 15 * 10) >> 16) & 0xFF, 20u);
    EXPECT_EQ((kit::BackBuffer().At(5, 15 * 31) >> 16) & 0xFF, 62u);
    EXPECT_EQ(kit::CurrentDrawState().mode, 0);
}

TEST(AnimFrame, LoopsOverTheTailFrames) {
    struct Case {
        int loopStart, elapsed, expected, clockAfter;
    };
    // With 4 frames of 5 counts, a pass takes 20. After it, loop start 2 repeats frames 2 and 3,
    // so 25 gives frame 3 and 30 gives frame 2 again. Start 9 is held to the last frame, 3. A
    // negative start means no loop: the result is -2 and the clock becomes the start without its
    // sign, here 7.
    for (const Case& c : {Case{2, 19, 3, 19}, Case{2, 20, 2, 20}, Case{2, 25, 3, 25}, Case{2, 30, 2, 30},
                          Case{-7, 20, -2, 7}, Case{2, -5, 0, -5}, Case{9, 20, 3, 20}}) {
        // The clock is a copy of the elapsed count, so it differs afterwards only if the function
        // wrote to it.
        int clock = c.elapsed;
        EXPECT_EQ(ComputeAnimFrame(c.loopStart, c.elapsed, 5, 4, &clock, nullptr), c.expected) << c.elapsed;
        EXPECT_EQ(clock, c.clockAfter) << c.elapsed;
    }
}

TEST(AnimFrame, EdgesOfTheRange) {
    int clock = 0;
    EXPECT_EQ(ComputeAnimFrame(0, 10, 0, 4, &clock, nullptr), 0);   // no frame length
    EXPECT_EQ(ComputeAnimFrame(-1, 10, 5, 0, &clock, nullptr), 0);  // no frames
    EXPECT_EQ(ComputeAnimFrame(-1, 10, 5, -3, &clock, nullptr), 0);
    const int map[4] = {40, 41, 42, 43};
    // 7 / 5 is frame 1, and the map turns that into 41.
    EXPECT_EQ(ComputeAnimFrame(0, 7, 5, 4, &clock, map), 41);
    // Past 2384 counts the clock drops its whole cycles and keeps its phase.
    clock = 2403;
    // 2403 is 120 whole cycles of 20 plus 3, so the clock becomes 3 and the frame is still 0.
    EXPECT_EQ(ComputeAnimFrame(0, 2403, 5, 4, &clock, nullptr), 0);
    EXPECT_EQ(clock, 3);
    const int images[2] = {70, 71};
    clock = 1234;
    // A frame count of 0 gives the first image whatever the clock says, or 0 when there is no
    // image list.
    EXPECT_EQ(GetAnimFrameAt(&clock, 0, nullptr, images, 5, 0), 70);
    EXPECT_EQ(GetAnimFrameAt(&clock, 0, nullptr, nullptr, 5, 0), 0);
    clock = 6;
    EXPECT_EQ(GetAnimFrameAt(&clock, 2, nullptr, images, 5, 0), 71);
    clock = 10;
    // Two frames of 5 counts end at 10, and with no loop the answer is -2, not an image.
    EXPECT_EQ(GetAnimFrameAt(&clock, 2, nullptr, images, 5, -1), -2);
}

TEST_F(DrawPrimitivesTest, SoftImageComposition) {
    const auto file = (folder_.path() / "soft.png").string();
    const int g = CreateDrawableScreen(3, 1, 0);
    ASSERT_EQ(SaveGraphPng(g, file.c_str()), 0);
    // The same file is loaded twice to get two separate images of 3 × 1 pixels.
    const int src = LoadSoftImageFile("soft.png");
    const int dst = LoadSoftImageFile("soft.png");
    ASSERT_NE(src, -1);
    // The three source pixels are nearly opaque, half clear and weaker still, one for each way of
    // composing.
    SetSoftImagePixel(src, 0, 0, 10, 20, 30, 250);
    SetSoftImagePixel(src, 1, 0, 100, 100, 100, 128);
    SetSoftImagePixel(src, 2, 0, 200, 0, 0, 100);
    SetSoftImagePixel(dst, 0, 0, 0, 0, 0, 0);
    SetSoftImagePixel(dst, 1, 0, 0, 0, 0, 0);
    SetSoftImagePixel(dst, 2, 0, 0, 0, 200, 255);
    // Without blending, alpha 250 is enough to be written, and as 255, while alpha 128 is skipped.
    EXPECT_EQ(CompositeSoftImage(0, 0, 3, 1, src, dst, false, false), 0);
    int r, gr, b, a;
    GetSoftImagePixel(dst, 0, 0, &r, &gr, &b, &a);
    EXPECT_EQ(a, 255);  // written opaque
    GetSoftImagePixel(dst, 1, 0, &r, &gr, &b, &a);
    EXPECT_EQ(a, 0);    // left without blend
    EXPECT_EQ(CompositeSoftImage(0, 0, 3, 1, src, dst, true, false), 0);
    GetSoftImagePixel(dst, 1, 0, &r, &gr, &b, &a);
    EXPECT_EQ(r, 100);  // onto a clear pixel: copied
    EXPECT_EQ(a, 128);
    GetSoftImagePixel(dst, 2, 0, &r, &gr, &b, &a);
    // k = 155 × 255 / 255 = 155: red (100 × 200 + 155 × 0) / 255 = 78.
    EXPECT_EQ(r, 78);
    // Blue is what remains of the old pixel: 155 × 200 / 255 = 121.
    EXPECT_EQ(b, 121);
    EXPECT_EQ(a, 255);
    // Columns 2 and 3 are asked for, but the last column is 2, so the whole call is refused. An
    // empty area counts as success.
    EXPECT_EQ(CompositeSoftImage(2, 0, 2, 1, src, dst, true, true), -1);  // outside the image
    EXPECT_EQ(CompositeSoftImage(0, 0, 0, 1, src, dst, true, true), 0);
    DeleteSoftImage(src);
    DeleteSoftImage(dst);
}
