/*
 * Copies tiny surfaces onto the back buffer and reads single pixels back to check clipping, texel
 * alpha, blend mode, strength and tint. The shared fixture resets the drawing state around each
 * test, so every test starts from a black screen.
 */
#include "draw_test_util.h"

namespace {
using drawtest::BackPixel;
using drawtest::DrawTest;

TEST_F(DrawTest, BlitUsesCoverageAndClips) {
    KitSurface text(3, 1, 0);
    text.pixels = {0xFFFF0000u, 0x80FF0000u, 0x00FF0000u};
    kit::BlitSurfaceToTarget(text, 638, 5);   // the last texel falls off the right edge
    EXPECT_EQ(BackPixel(638, 5), 0xFFFF0000u);
    EXPECT_TRUE(drawtest::NearColour(BackPixel(639, 5), 0xFF800000u));
    kit::BlitSurfaceToTarget(text, -2, -1);   // wholly outside vertically: nothing
    kit::BlitSurfaceToTarget(text, -2, 0);
    EXPECT_EQ(BackPixel(0, 0), 0xFF000000u);  // the transparent texel
}

TEST_F(DrawTest, BlitObeysBlendModeStrengthAndTint) {
    KitSurface dot(1, 1, 0xFF808080u);
    SetDrawTint(255, 0, 255);
    SetBlendMode(2, 255);
    kit::BlitSurfaceToTarget(dot, 10, 10);
    kit::BlitSurfaceToTarget(dot, 10, 10);
    // Red and blue reach 0x80 + 0x80 and stop at 0xFF; the tint removes green.
    EXPECT_TRUE(drawtest::NearColour(BackPixel(10, 10), 0xFFFF00FFu));
    SetBlendMode(1, 0);   // strength 0 draws nothing
    kit::BlitSurfaceToTarget(dot, 20, 20);
    EXPECT_EQ(BackPixel(20, 20), 0xFF000000u);
}
}  // namespace
