// Shapes: extents, outlines, far-off coordinates, blending.
#include "draw_test_util.h"

#include "kit/draw_shape.h"

#include <climits>

namespace {
using drawtest::BackPixel;

class ShapeTest : public drawtest::DrawTest {};

// Compares whole pixels, alpha included, so callers pass the opaque form: PackColor(10, 20, 30) is
// counted as 0xFF0A141E.
int CountColour(uint32_t colour) {
    int n = 0;
    for (uint32_t p : kit::BackBuffer().pixels) n += p == colour;
    return n;
}

TEST_F(ShapeTest, FilledRectangleEndsAreExclusive) {
    DrawRectShape(0, 0, 640, 480, PackColor(10, 20, 30), 1);
    EXPECT_EQ(CountColour(0xFF0A141Eu), 640 * 480);
    ClearDrawTarget();
    // Sorted, the corners span columns 2 to 11 and rows 4 to 9, so x = 12 and y = 10 stay out and
    // 10 x 6 pixels are filled.
    DrawRectShape(12, 10, 2, 4, PackColor(255, 0, 0), 1);   // corners in either order
    EXPECT_EQ(CountColour(0xFFFF0000u), 10 * 6);
    EXPECT_EQ(BackPixel(2, 4), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(12, 4), 0xFF000000u);
}

TEST_F(ShapeTest, RectangleOutlineAndFarOffCorners) {
    DrawRectShape(10, 10, 14, 13, PackColor(0, 255, 0), 0);
    // Rows 10 and 12 have four pixels each and row 11 only its two ends. The exclusive far corner
    // (14, 13) puts the last frame pixel at (13, 12).
    EXPECT_EQ(CountColour(0xFF00FF00u), 4 + 4 + 2);   // a 4 × 3 frame
    EXPECT_EQ(BackPixel(11, 11), 0xFF000000u);
    EXPECT_EQ(BackPixel(13, 12), 0xFF00FF00u);
    ClearDrawTarget();
    DrawRectShape(-800, -800, 1440, 1280, PackColor(1, 1, 1), 1);
    EXPECT_EQ(CountColour(0xFF010101u), 640 * 480);
    DrawRectShape(INT_MIN, INT_MIN, INT_MAX, INT_MAX, PackColor(2, 2, 2), 0);   // the frame lies off screen
    EXPECT_EQ(CountColour(0xFF010101u), 640 * 480);
}

TEST_F(ShapeTest, LineLeavesItsEndPointOut) {
    DrawLineShape(5, 5, 10, 5, PackColor(255, 255, 255), 1);
    // Columns 5 to 9 are drawn.
    EXPECT_EQ(CountColour(0xFFFFFFFFu), 5);
    EXPECT_EQ(BackPixel(10, 5), 0xFF000000u);
    ClearDrawTarget();
    DrawLineShape(0, 0, 4, 4, PackColor(255, 255, 255), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BackPixel(i, i), 0xFFFFFFFFu);
    DrawLineShape(INT_MIN, 100, INT_MAX, 100, PackColor(0, 0, 255), 1);   // quick: only on-screen steps
    EXPECT_EQ(CountColour(0xFF0000FFu), 640);
}

TEST_F(ShapeTest, ThickLineIsABand) {
    // The band is centred on the line: rows 19, 20 and 21, columns 10 to 29.
    DrawLineShape(10, 20, 30, 20, PackColor(255, 255, 255), 3);
    EXPECT_EQ(CountColour(0xFFFFFFFFu), 20 * 3);
    EXPECT_EQ(BackPixel(10, 19), 0xFFFFFFFFu);
    EXPECT_EQ(BackPixel(10, 21), 0xFFFFFFFFu);
}

TEST_F(ShapeTest, CirclesAndEllipses) {
    DrawCircleShape(50, 50, 2, PackColor(255, 0, 0), 1);
    EXPECT_EQ(CountColour(0xFFFF0000u), 21);   // 3 + 5 + 5 + 5 + 3
    EXPECT_EQ(BackPixel(52, 50), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(52, 52), 0xFF000000u);
    ClearDrawTarget();
    DrawCircleShape(50, 50, 5, PackColor(255, 0, 0), 0);
    EXPECT_EQ(BackPixel(50, 50), 0xFF000000u);
    EXPECT_EQ(BackPixel(55, 50), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(50, 45), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(56, 50), 0xFF000000u);
    ClearDrawTarget();
    // Radii count outward from the centre pixel and their ends are included: 100 + 4 and 100 + 1
    // are drawn, 100 + 2 is not. This differs from a rectangle's exclusive far corner.
    DrawEllipseShape(100, 100, 4, 1, PackColor(0, 255, 0), 1);
    EXPECT_EQ(BackPixel(104, 100), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(100, 101), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(100, 102), 0xFF000000u);
    DrawCircleShape(320, 240, 768 * 40, PackColor(0, 0, 9), 1);   // a huge ring covers the screen
    EXPECT_EQ(CountColour(0xFF000009u), 640 * 480);
    // A negative radius draws nothing, so the pixel keeps the big circle's colour.
    DrawCircleShape(10, 10, -3, PackColor(255, 255, 255), 1);
    EXPECT_EQ(BackPixel(10, 10), 0xFF000009u);
}

TEST_F(ShapeTest, TrianglesAndDots) {
    DrawTriangleShape(0, 0, 10, 0, 0, 10, PackColor(255, 255, 255), 1);
    // Row 0 has ten pixels and row 9 has one, which sums to 55. That includes centres lying
    // exactly on the slanted edge, such as (9.5, 0.5); without them the count would be 45.
    EXPECT_EQ(CountColour(0xFFFFFFFFu), 55);   // pixel centres inside the half square
    ClearDrawTarget();
    DrawTriangleShape(0, 0, 5, 5, 10, 10, PackColor(255, 255, 255), 1);   // three points on one line
    EXPECT_EQ(CountColour(0xFFFFFFFFu), 0);
    DrawTriangleShape(20, 20, 30, 20, 20, 30, PackColor(0, 255, 0), 0);
    EXPECT_EQ(BackPixel(20, 20), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(22, 22), 0xFF000000u);
    // The screen's last pixel is drawn; the two dots just beyond its right and left edges must
    // neither appear nor wrap onto another row.
    DrawDot(639, 479, PackColor(1, 2, 3));
    DrawDot(640, 0, PackColor(1, 2, 3));
    DrawDot(-1, 0, PackColor(1, 2, 3));
    EXPECT_EQ(CountColour(0xFF010203u), 1);
}

// Corners a quarter of a million pixels away (a loading view's iris star at
// its largest) and at the ends of the int range: no overflow, no gap.
TEST_F(ShapeTest, HugeTrianglesCoverTheScreenExactly) {
    const uint32_t c = PackColor(9, 9, 9);
    DrawTriangleShape(460, 330 - 243760, 460 + 240000, 330 + 79000, 460 - 240000, 330 + 79000, c, 1);
    EXPECT_EQ(CountColour(0xFF090909u), 640 * 480);
    ClearDrawTarget();
    // The width INT_MAX - INT_MIN does not fit an int, so edge arithmetic on these corners needs a
    // wider type.
    DrawTriangleShape(0, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, c, 1);
    EXPECT_EQ(CountColour(0xFF090909u), 640 * 480);
    ClearDrawTarget();
    // Two far triangles sharing the diagonal through the screen: no seam.
    DrawTriangleShape(-200000, -150000, 200000, 150000, 200000, -150000, c, 1);
    // The shared edge has slope 3/4 and runs through (0, 0) and (640, 480), so a pixel missed by
    // both triangles would lower the count.
    DrawTriangleShape(-200000, -150000, 200000, 150000, -200000, 150000, c, 1);
    EXPECT_EQ(CountColour(0xFF090909u), 640 * 480);
}

TEST_F(ShapeTest, ShapesObeyBlendAndTint) {
    DrawRectShape(0, 0, 4, 4, PackColor(100, 100, 100), 1);
    SetBlendMode(2, 255);
    SetDrawTint(255, 0, 128);
    DrawRectShape(0, 0, 2, 2, PackColor(100, 100, 100), 1);
    // Mode 2 adds the tinted colour: red 100 + 100 = 0xC8, green 100 + 0 = 0x64, blue 100 + 50 =
    // 0x96.
    EXPECT_TRUE(drawtest::NearColour(BackPixel(0, 0), 0xFFC86496u));
    SetBlendMode(1, 128);
    SetDrawTint(255, 255, 255);
    DrawDot(3, 3, PackColor(255, 255, 255));
    // White at 128/255 over grey 100 gives 100 + 155 x 128 / 255, about 178 or 0xB2. Pixel (3, 3)
    // lies outside the additive square, so it still held 100.
    EXPECT_TRUE(drawtest::NearColour(BackPixel(3, 3), 0xFFB2B2B2u));
}

TEST(PackColorTest, ClampsItsParts) {
    EXPECT_EQ(PackColor(0, 0, 0), 0u);
    // 300 becomes 0xFF, -4 becomes 0 and 128 is 0x80; the packed value has no alpha bits.
    EXPECT_EQ(PackColor(300, -4, 128), 0xFF0080u);
    EXPECT_EQ(PackColor(1, 2, 3), 0x010203u);
}
}  // namespace
