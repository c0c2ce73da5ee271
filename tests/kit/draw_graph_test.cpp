// Picture drawing: positions, rotation and mirror conventions, stretch, quads.
#include "draw_test_util.h"

#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/graph.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {
using drawtest::BackPixel;

class GraphDrawTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        texels_ = drawtest::Gradient(4, 2);
        image_ = drawtest::MakeGraph(4, 2, texels_, false);
    }
    void TearDown() override {
        DeleteGraphHandle(image_);
        DrawTest::TearDown();
    }
    uint32_t Texel(int x, int y) const { return texels_[static_cast<size_t>(y) * 4 + x]; }

    std::vector<uint32_t> texels_;
    int image_ = -1;
};

// The back buffer's pixels, to compare two ways of drawing.
std::vector<uint32_t> Snapshot() { return kit::BackBuffer().pixels; }

TEST_F(GraphDrawTest, PlainDrawPlacesTopLeftAndClips) {
    DrawGraphAt(-1, 478, image_, 0);
    EXPECT_EQ(BackPixel(0, 478), Texel(1, 0));
    EXPECT_EQ(BackPixel(2, 479), Texel(3, 1));
    EXPECT_EQ(BackPixel(3, 479), 0xFF000000u);
}

TEST_F(GraphDrawTest, AngleZeroEqualsThePlainDraw) {
    const int odd = drawtest::MakeGraph(3, 3, drawtest::Gradient(3, 3), false);
    // onEdge: corners fall on pixel centres, where a turn's rounding may go either way.
    struct Case { double x, y; int handle, w, h; bool onEdge; };
    for (const Case& c : {Case{20, 30, image_, 4, 2, false}, Case{20.7, 30.2, image_, 4, 2, false},
                          Case{50, 60, odd, 3, 3, true}}) {
        drawtest::ResetDrawing();
        DrawGraphAt(static_cast<int>(std::ceil(c.x - c.w / 2.0 - 0.5)), static_cast<int>(std::ceil(c.y - c.h / 2.0 - 0.5)),
                    c.handle, 0);
        const auto plain = Snapshot();
        drawtest::ResetDrawing();
        DrawGraphRotated(c.x, c.y, 1.0, 0.0, c.handle, 0, 0);
        EXPECT_EQ(Snapshot(), plain) << c.x << "," << c.y;
        if (c.onEdge) continue;
        // Through the general path too: a turn by a full circle.
        drawtest::ResetDrawing();
        DrawGraphRotated(c.x, c.y, 1.0, 2 * std::numbers::pi, c.handle, 0, 0);
        EXPECT_EQ(Snapshot(), plain) << c.x << "," << c.y;
    }
    DeleteGraphHandle(odd);
}

TEST_F(GraphDrawTest, QuarterTurnIsClockwise) {
    DrawGraphRotated(10, 10, 1.0, std::numbers::pi / 2, image_, 0, 0);
    // The 4 × 2 picture stands as 2 × 4 in [9, 11) × [8, 12); its left column is the top row.
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 2; ++bx) EXPECT_EQ(BackPixel(9 + bx, 8 + by), Texel(by, 1 - bx)) << bx << "," << by;
    EXPECT_EQ(BackPixel(8, 10), 0xFF000000u);
    EXPECT_EQ(BackPixel(11, 10), 0xFF000000u);
}

TEST_F(GraphDrawTest, RotatedAboutPlacesThePivot) {
    DrawGraphRotatedAbout(100, 100, 0, 0, 2.0, 0.0, image_, 0, 0);   // pivot = top-left corner
    EXPECT_EQ(BackPixel(100, 100), Texel(0, 0));
    EXPECT_EQ(BackPixel(107, 103), Texel(3, 1));
    EXPECT_EQ(BackPixel(99, 100), 0xFF000000u);
}

TEST_F(GraphDrawTest, MirrorFlipsBeforeTurning) {
    DrawGraphRotated(10, 10, 1.0, 0.0, image_, 0, 1);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(BackPixel(8 + x, 9), Texel(3 - x, 0));
    // Upside down = half a turn with the mirror toggled (the event pictures rely on it).
    DrawGraphRotated(30, 10, 1.0, std::numbers::pi, image_, 0, 1);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(BackPixel(28 + x, 9), Texel(x, 1));
}

TEST_F(GraphDrawTest, StretchMirrorsWithReversedCorners) {
    DrawGraphStretched(14, 0, 10, 2, image_, 0);   // x2 < x1
    for (int x = 0; x < 4; ++x) EXPECT_EQ(BackPixel(10 + x, 0), Texel(3 - x, 0));
    DrawGraphStretched(20, 4, 24, 2, image_, 0);   // negative height flips
    EXPECT_EQ(BackPixel(20, 2), Texel(0, 1));
    EXPECT_EQ(BackPixel(20, 3), Texel(0, 0));
    DrawGraphStretched(30, 10, 38, 14, image_, 0);   // doubled
    EXPECT_EQ(BackPixel(31, 11), Texel(0, 0));
    EXPECT_EQ(BackPixel(37, 13), Texel(3, 1));
    EXPECT_EQ(BackPixel(38, 13), 0xFF000000u);
}

TEST_F(GraphDrawTest, PartDrawCutsAndMirrors) {
    DrawGraphPart(0, 0, 1, 0, 2, 2, image_, 0, 0);
    EXPECT_EQ(BackPixel(0, 0), Texel(1, 0));
    EXPECT_EQ(BackPixel(1, 1), Texel(2, 1));
    EXPECT_EQ(BackPixel(2, 0), 0xFF000000u);
    DrawGraphPart(10, 0, 1, 0, 2, 2, image_, 0, 1);
    EXPECT_EQ(BackPixel(10, 0), Texel(2, 0));
    EXPECT_EQ(BackPixel(11, 0), Texel(1, 0));
    DrawGraphPart(20, 0, 2, 0, 5, 1, image_, 0, 1);   // reaches past the picture: only texels 2, 3
    EXPECT_EQ(BackPixel(23, 0), Texel(3, 0));
    EXPECT_EQ(BackPixel(24, 0), Texel(2, 0));
    EXPECT_EQ(BackPixel(22, 0), 0xFF000000u);
}

TEST_F(GraphDrawTest, QuadOnTheRectangleEqualsThePlainDraw) {
    const int big = drawtest::MakeGraph(16, 12, drawtest::Gradient(16, 12), false);
    for (int mode : {0, 1}) {
        drawtest::ResetDrawing();
        SetBlendMode(mode, 128);
        DrawGraphAt(5, 7, big, 0);
        const auto plain = Snapshot();
        drawtest::ResetDrawing();
        SetBlendMode(mode, 128);
        DrawGraphQuad(5, 7, 21, 7, 21, 19, 5, 19, big, 0);   // no pixel blended twice along the seam
        EXPECT_EQ(Snapshot(), plain) << mode;
    }
    DeleteGraphHandle(big);
}

TEST_F(GraphDrawTest, ShearedStripsBlendEachPixelOnce) {
    // Strips of a turning page: parallelograms, leaning either way and
    // mirrored, blended at half strength over black.
    const int white = drawtest::MakeGraph(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu), false);
    const int strips[][8] = {{10, 10, 25, 4, 25, 40, 10, 46}, {60, 4, 45, 10, 45, 46, 60, 40},
                             {70, 20, 71, 5, 71, 41, 70, 56}};
    for (const auto& q : strips) {
        drawtest::ResetDrawing();
        SetBlendMode(1, 128);
        DrawGraphQuad(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], white, 0);
        int drawn = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
                const uint32_t p = BackPixel(x, y) & 0xFF;
                if (p == 0) continue;
                ++drawn;
                EXPECT_NEAR(static_cast<int>(p), 128, 1) << x << "," << y;
            }
        }
        // The area of the parallelogram, give or take its edges.
        const int area = std::abs((q[2] - q[0]) * (q[7] - q[1]) - (q[3] - q[1]) * (q[6] - q[0]));
        EXPECT_NEAR(drawn, area, std::abs(q[2] - q[0]) + 36);
    }
    DeleteGraphHandle(white);
}

TEST_F(GraphDrawTest, BilinearOnlyWhenAsked) {
    const int pair = drawtest::MakeGraph(2, 1, {0xFF000000, 0xFFFFFFFF}, false);
    DrawGraphStretched(0, 0, 8, 1, pair, 0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(BackPixel(x, 0), x < 4 ? 0xFF000000u : 0xFFFFFFFFu);
    SetDrawBilinear(1);
    DrawGraphStretched(0, 1, 8, 2, pair, 0);
    const uint32_t middle = BackPixel(4, 1) & 0xFF;
    EXPECT_GT(middle, 0x20u);
    EXPECT_LT(middle, 0xE0u);
    DeleteGraphHandle(pair);
    // Transparent neighbours do not darken the edge of what they surround.
    const int edge = drawtest::MakeGraph(2, 1, {0xFFFFFFFF, 0x00000000}, true);
    DrawRectShape(0, 4, 8, 5, PackColor(255, 255, 255), 1);
    DrawGraphStretched(0, 4, 8, 5, edge, 1);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(BackPixel(x, 4), 0xFFFFFFFFu) << x;
    DeleteGraphHandle(edge);
}

TEST_F(GraphDrawTest, FarOffAndNonFiniteCoordinatesAreSafe) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    DrawGraphRotated(nan, 10, 1.0, 0.5, image_, 0, 0);
    DrawGraphRotated(10, 10, inf, 0.5, image_, 0, 0);
    DrawGraphRotated(10, 10, 1e300, 0.5, image_, 0, 0);
    DrawGraphRotated(1e300, -1e300, 7.4, 0.5, image_, 0, 0);
    DrawGraphRotatedAbout(10, 10, nan, 0, 2.0, 1.0, image_, 0, 0);
    DrawGraphQuad(INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, image_, 0);
    DrawGraphStretched(INT_MIN, INT_MIN, INT_MAX, INT_MAX, image_, 0);
    DrawGraphAt(INT_MAX, INT_MIN, image_, 0);
    DrawGraphPart(INT_MAX, 0, INT_MIN, 0, INT_MAX, 2, image_, 0, 1);
    // The huge quad and stretch cover the screen with some texel; no garbage.
    EXPECT_EQ(BackPixel(320, 240) >> 24, 0xFFu);
}

TEST_F(GraphDrawTest, InvalidHandlesAreRefused) {
    for (int handle : {-1, 0, 12345, image_ + 1000}) {
        EXPECT_EQ(DrawGraphAt(0, 0, handle, 0), -1);
        EXPECT_EQ(DrawGraphPart(0, 0, 0, 0, 1, 1, handle, 0, 0), -1);
        EXPECT_EQ(DrawGraphStretched(0, 0, 5, 5, handle, 0), -1);
        EXPECT_EQ(DrawGraphRotated(5, 5, 1, 0, handle, 0, 0), -1);
        EXPECT_EQ(DrawGraphRotatedAbout(5, 5, 0, 0, 1, 0, handle, 0, 0), -1);
        EXPECT_EQ(DrawGraphQuad(0, 0, 5, 0, 5, 5, 0, 5, handle, 0), -1);
    }
    EXPECT_EQ(BackPixel(1, 1), 0xFF000000u);
}
}  // namespace

namespace {
// Every pixel a turned draw writes holds the texel under its centre, as the
// inverse of the turn gives it (held to the picture at its very edges).
TEST_F(GraphDrawTest, TurnedDrawsSampleTheTexelUnderEachPixelCentre) {
    const int w = 13, h = 7;
    const auto texels = drawtest::Gradient(w, h);
    const int image = drawtest::MakeGraph(w, h, texels, false);
    struct Case { double x, y, scale, angle; int mirror; };
    const Case cases[] = {{100.3, 80.6, 3.7, 0.61, 0}, {-4.5, 10.2, 5.0, -2.3, 1}, {630.1, 470.9, 2.2, 4.0, 0},
                          {300, 200, 0.6, 1.1, 1}, {50, 300, 9.5, 3.14159, 0}};
    for (const Case& c : cases) {
        DrawRectShape(0, 0, 640, 480, PackColor(255, 0, 255), 1);
        DrawGraphRotated(c.x, c.y, c.scale, c.angle, image, 0, c.mirror);
        const double cs = std::cos(c.angle), sn = std::sin(c.angle), m = c.mirror ? -1.0 : 1.0;
        int drawn = 0;
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 640; ++px) {
                const uint32_t got = BackPixel(px, py);
                if (got == 0xFFFF00FFu) continue;
                ++drawn;
                const double dx = px + 0.5 - c.x, dy = py + 0.5 - c.y;
                const double u = w / 2.0 + m * (dx * cs + dy * sn) / c.scale, v = h / 2.0 + (-dx * sn + dy * cs) / c.scale;
                const int iu = std::clamp(static_cast<int>(std::floor(u)), 0, w - 1);
                const int iv = std::clamp(static_cast<int>(std::floor(v)), 0, h - 1);
                const bool nearSeam = std::fabs(u - std::round(u)) < 1e-3 || std::fabs(v - std::round(v)) < 1e-3;
                if (nearSeam) continue;
                EXPECT_EQ(got, texels[static_cast<size_t>(iv) * w + iu]) << px << "," << py;
            }
        EXPECT_GT(drawn, 0);
    }
    DeleteGraphHandle(image);
}
}  // namespace

namespace {
// Perspective corners can land very far off screen; the part of the quad on
// screen keeps its true shape (corners are not pulled in).
TEST_F(GraphDrawTest, FarQuadCornersKeepTheEdgesOnScreen) {
    const int big = drawtest::MakeGraph(16, 16, drawtest::Gradient(16, 16), false);
    // The top edge runs from (0, 0) at a slope of ½ towards a corner two billion pixels away.
    DrawGraphQuad(0, 0, 2000000000, 1000000000, 2000000000, 2000000000, 0, 480, big, 0);
    EXPECT_EQ(BackPixel(600, 297), 0xFF000000u);
    EXPECT_NE(BackPixel(600, 302), 0xFF000000u);
    EXPECT_EQ(BackPixel(200, 97), 0xFF000000u);
    EXPECT_NE(BackPixel(200, 102), 0xFF000000u);
    // Opposite corners both far to the left: their sums pass the int range.
    ClearDrawTarget();
    EXPECT_EQ(DrawGraphQuad(-2000000000, 0, 320, 100, -2000000000, 400, 100, 300, big, 0), 0);
    EXPECT_NE(BackPixel(50, 200), 0xFF000000u);
    EXPECT_EQ(BackPixel(600, 50), 0xFF000000u);
    DeleteGraphHandle(big);
}
}  // namespace
