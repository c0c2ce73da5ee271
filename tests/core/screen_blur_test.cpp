/*
 * Checks the blur by the pixels it leaves. The first two tests blur plain white, once from graphic
 * to graphic and once from the back buffer into the shared work screens, and accept a range at the
 * centre. The last one blurs noise and demands equality with sixteen separate draws. Draw target
 * and blend mode are shared state, so the order of the calls that set them matters.
 */
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "core/screen_blur.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/surface.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {
class ScreenBlurTest : public HeadlessKitTest {
protected:
    void TearDown() override {
        ReleaseAllResources();
        HeadlessKitTest::TearDown();
    }
    // The red part of a graphic's pixel, read back by drawing it.
    static int RedOf(int graph, int x, int y) {
        // Reading back wipes the back buffer and leaves it as the target with blending off, so a
        // picture kept there is lost.
        SetDrawTargetScreen(-2);
        SetBlendMode(0, 255);
        ClearDrawTarget();
        DrawGraphAt(0, 0, graph, 0);
        return static_cast<int>((kit::BackBuffer().At(x, y) >> 16) & 0xFF);
    }
};
}  // namespace

TEST_F(ScreenBlurTest, SixteenFaintCopiesOverBlack) {
    const int source = CreateDrawableScreen(640, 480, 0);
    FillGraphColor(source, 255, 255, 255);
    const int target = CreateDrawableScreen(640, 480, 0);
    FillGraphColor(target, 0, 255, 0);
    DrawBlurredImage(target, source);
    EXPECT_EQ(kit::CurrentTargetScreen(), -2);
    EXPECT_EQ(kit::CurrentDrawState().mode, 0);
    const int centre = RedOf(target, 320, 240);
    EXPECT_GT(centre, 120);  // 1 − (242/255)^16 of white, about 145
    EXPECT_LT(centre, 170);
    // Copies shifted right or down miss pixel (0, 0), which leaves 8 of the 16: 1 − (242/255)^8 of
    // white is about 87.
    EXPECT_LT(RedOf(target, 0, 0), centre);  // fewer copies reach the corner
}

TEST_F(ScreenBlurTest, ScreenBlurCapturesIntoTheWorkScreens) {
    ASSERT_TRUE(LoadUiGraphics(nullptr));
    SetDrawTargetScreen(-2);
    SetBlendMode(0, 255);
    DrawRectShape(0, 0, 640, 480, PackColor(255, 255, 255), 1);
    DrawScreenBlur();
    EXPECT_EQ(RedOf(WorkScreen, 320, 240), 255);
    const int blurred = RedOf(WorkScreenAlpha, 320, 240);
    EXPECT_GT(blurred, 120);
    EXPECT_LT(blurred, 170);
}

// The blur is sixteen plain alpha-13 draws of the picture onto opaque black,
// the four radii 6, 4.5, 3 and 1.5 in the directions 0, ¼, ½ and ¾ turn,
// copied into the target; the one-pass drawing must give those very pixels.
TEST_F(ScreenBlurTest, OnePassEqualsSixteenSeparateDraws) {
    // The fixed seed repeats the same noise in each run. Noise makes a copy shifted by one pixel
    // visible, which a plain colour would hide.
    std::mt19937 random(99);
    std::vector<uint32_t> noise(640 * 480);
    for (uint32_t& v : noise) v = static_cast<uint32_t>(random());
    const int source = CreateDrawableScreen(640, 480, 0);
    SetDrawTargetScreen(source);
    kit::CurrentTarget().pixels = noise;
    SetDrawTargetScreen(-2);
    const int target = CreateDrawableScreen(640, 480, 1);
    DrawBlurredImage(target, source);
    SetDrawTargetScreen(target);
    // A copy, because CurrentTarget means another picture after the next SetDrawTargetScreen.
    const std::vector<uint32_t> blurred = kit::CurrentTarget().pixels;

    const int reference = CreateDrawableScreen(640, 480, 0);
    SetDrawTargetScreen(reference);
    FillGraphColor(reference, 0, 0, 0);
    SetBlendMode(1, 13);
    // The order of the radii counts, as each faint draw dims those before it.
    for (double r : {6.0, 4.5, 3.0, 1.5}) {
        for (int d = 0; d < 4; ++d) {
            const double a = d * std::numbers::pi / 2;
            // Floor and a bare cast differ below zero: -4.5 becomes -5 here, while 4.5 becomes 4.
            DrawGraphAt(static_cast<int>(std::floor(r * TableCos(a))), static_cast<int>(std::floor(r * TableSin(a))),
                        source, 0);
        }
    }
    SetBlendMode(0, 255);
    EXPECT_TRUE(kit::CurrentTarget().pixels == blurred);
    SetDrawTargetScreen(-2);
    for (int h : {source, target, reference}) DeleteGraphHandle(h);
}
