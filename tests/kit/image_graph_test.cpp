// Graphic handles: loading, cells, sub-images, drawables and captures.
#include "draw_test_util.h"
#include "image_test_files.h"

#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/graph.h"
#include "kit/soft_image.h"
#include "kit/testing.h"

#include <algorithm>
#include <vector>

namespace {
using drawtest::BackPixel;

// Checks graphic handles by drawing them: picture files from files_ or drawable screens become
// integer handles, the handles are drawn, and words of the back buffer or of a graph's own surface
// are compared as 0xAARRGGBB. Handles, the draw target and the remembering of decoded pictures are
// state shared across the kit, so the fixture resets remembering and deletes the graphs before the
// base fixture shuts down. Refused calls are expected to give -1.
class GraphHandleTest : public drawtest::DrawTest {
protected:
    // Runs even when an ASSERT ends a test early, so neither live handles nor the remembering
    // switch reach the next test.
    void TearDown() override {
        kit::testing::RememberDecodedPictures(false);
        DeleteAllGraphs(0);
        DrawTest::TearDown();
    }
    drawtest::ImageFolder files_;
};

TEST_F(GraphHandleTest, LoadsPngWithAlphaAndJpegWithout) {
    KitSurface s(4, 2, 0xFF00FF00u);
    s.pixels[1] = 0x00000000u;
    const int png = LoadGraphFile(files_.Png("a.png", s, true).c_str(), 0);
    ASSERT_GT(png, 0);
    int w = 0, h = 0;
    EXPECT_EQ(QueryGraphSize(png, &w, &h), 0);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    // The red ground makes a skipped pixel visible: where the picture's alpha is 0, red must
    // remain.
    DrawRectShape(0, 0, 8, 8, PackColor(255, 0, 0), 1);
    DrawGraphAt(0, 0, png, 1);
    EXPECT_EQ(BackPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(1, 0), 0xFFFF0000u);   // alpha 0 left out
    KitSurface black(2, 1, 0xFF000000u);
    black.pixels[1] = 0xFFFFFFFFu;
    const int jpg = LoadGraphFile(files_.Jpeg("b.jpg", black).c_str(), 0);
    ASSERT_GT(jpg, 0);
    DrawGraphAt(0, 4, jpg, 1);   // no alpha: black keyed out
    EXPECT_EQ(BackPixel(0, 4), 0xFFFF0000u);
    // JPEG is lossy, so the white pixel is only held to a bound on its blue byte, not to an exact
    // word.
    EXPECT_GT(BackPixel(1, 4) & 0xFF, 0xF0u);
}

TEST_F(GraphHandleTest, MissingOrBadFilesGiveMinusOne) {
    files_.Raw("junk.png", "this is not a picture");
    EXPECT_EQ(LoadGraphFile("graphic\\none.png", 0), -1);
    EXPECT_EQ(LoadGraphFile("graphic\\junk.png", 0), -1);
    EXPECT_EQ(LoadGraphFile(nullptr, 0), -1);
    // Filled with 7 so that the -1 values below prove a failed load overwrites the array.
    int cells[3] = {7, 7, 7};
    EXPECT_EQ(LoadDividedGraphFile("graphic\\none.png", 3, 3, 1, 1, 1, cells, 1), -1);
    EXPECT_EQ(cells[0], -1);
    EXPECT_EQ(cells[2], -1);
}

TEST_F(GraphHandleTest, HandlesAreNeverZeroAndStaleOnesAreRefused) {
    const int a = drawtest::MakeGraph(1, 1, {0xFFFFFFFF}, false);
    EXPECT_GT(a, 0);
    EXPECT_EQ(DeleteGraphHandle(a), 0);
    EXPECT_EQ(DeleteGraphHandle(a), -1);
    EXPECT_EQ(DeleteGraphHandle(-1), -1);
    const int b = drawtest::MakeGraph(1, 1, {0xFFFFFFFF}, false);
    EXPECT_NE(a, b);   // serials are not reused at once
    // 99 marks both outputs: a refused query must leave them as they were.
    int w = 99, h = 99;
    EXPECT_EQ(QueryGraphSize(a, &w, &h), -1);
    EXPECT_EQ(w, 99);
    EXPECT_EQ(h, 99);
    // A handle of another kind is refused.
    KitSurface s(1, 1, 0xFFFFFFFFu);
    // This handle is live and above zero, so only its kind can make the graph calls refuse it.
    const int soft = LoadSoftImageFile(files_.Png("s.png", s, false).c_str());
    ASSERT_GT(soft, 0);
    EXPECT_EQ(DrawGraphAt(0, 0, soft, 0), -1);
    EXPECT_EQ(QueryGraphSize(soft, &w, &h), -1);
    DeleteSoftImage(soft);
    EXPECT_EQ(DeleteAllGraphs(0), 0);
    EXPECT_EQ(DrawGraphAt(0, 0, b, 0), -1);
}

TEST_F(GraphHandleTest, DividedCellsGoRowByRow) {
    KitSurface s(6, 4, 0);
    // Each texel carries its own index, y * 6 + x, in the low byte, so a drawn colour tells where
    // it was cut from.
    for (int i = 0; i < 24; ++i) s.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i);
    const std::string path = files_.Png("cells.png", s, false);
    int cells[5] = {};
    ASSERT_EQ(LoadDividedGraphFile(path.c_str(), 5, 3, 2, 2, 2, cells, 1), 0);
    for (int c : cells) EXPECT_GT(c, 0);
    // With three columns, cell 4 is row 1, column 1. Its 2x2 cut starts at 2 * 6 + 2 = 14 and ends
    // at texel (3, 3), which is 3 * 6 + 3 = 21.
    DrawGraphAt(0, 0, cells[4], 0);   // second row, second column: texel (2, 2)
    EXPECT_EQ(BackPixel(0, 0), 0xFF000000u | 14u);
    EXPECT_EQ(BackPixel(1, 1), 0xFF000000u | 21u);
    int bad[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(LoadDividedGraphFile(path.c_str(), 4, 4, 1, 2, 2, bad, 0), -1);   // 8 pixels across > 6
    EXPECT_EQ(bad[3], -1);
    EXPECT_EQ(LoadDividedGraphFile(path.c_str(), 7, 3, 2, 2, 2, bad, 0), -1);   // more cells than the grid
    // 100000 * 100000 cells is 10,000,000,000, more than 32 bits hold, so a wrapped product must
    // not let this grid pass.
    EXPECT_EQ(LoadDividedGraphFile(path.c_str(), 8, 100000, 100000, 1, 1, bad, 0), -1);   // a grid far too wide
}

TEST_F(GraphHandleTest, SubGraphsShareTheirSourcesPixels) {
    const int screen = CreateDrawableScreen(8, 8, 0);
    const int sub = CreateSubGraph(2, 2, 3, 3, screen);
    ASSERT_GT(sub, 0);
    SetDrawTargetScreen(screen);
    // Drawn after the cut was made, so it shows through only if pixels are shared. Screen (3, 3)
    // is (1, 1) in a cut starting at (2, 2), and lands on (11, 11) when the cut is drawn at (10,
    // 10).
    DrawDot(3, 3, PackColor(0, 0, 255));
    // -2 selects the back buffer again; without it the next draw would go into the screen itself.
    SetDrawTargetScreen(-2);
    DrawGraphAt(10, 10, sub, 0);
    EXPECT_EQ(BackPixel(11, 11), 0xFF0000FFu);
    int w = 0, h = 0;
    // The cut is clipped to its source: from x = 6 only 8 - 6 = 2 columns remain of 5, and 473
    // rows shrink to 8.
    const int clipped = CreateSubGraph(6, 0, 5, 473, screen);
    QueryGraphSize(clipped, &w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 8);
    // Starting at x = 9 on a source 8 wide leaves nothing to cut, which is refused rather than
    // clipped to an empty graph.
    EXPECT_EQ(CreateSubGraph(9, 0, 2, 2, screen), -1);
    DeleteGraphHandle(screen);   // the cut keeps the pixels alive
    EXPECT_EQ(DrawGraphAt(0, 0, sub, 0), 0);
    EXPECT_EQ(SetDrawTargetScreen(sub), -1);   // a cut is not a draw target
}

TEST_F(GraphHandleTest, DrawablesClearFillAndFallBack) {
    const int opaque = CreateDrawableScreen(45, 47, 0);   // not a whole number of clearing blocks
    // The flag counts when a screen is made, so it is raised only around this one: alpha clears to
    // 0 and opaque to 0xFF000000.
    SetDrawableAlphaFlag(1);
    const int alpha = MakeDrawableScreen(4, 4);
    SetDrawableAlphaFlag(0);
    ASSERT_EQ(SetDrawTargetScreen(alpha), 0);
    DrawDot(0, 0, PackColor(255, 255, 255));
    ClearDrawTarget();
    EXPECT_EQ(kit::detail::FindGraph(alpha)->surface->At(0, 0), 0u);
    ASSERT_EQ(SetDrawTargetScreen(opaque), 0);
    ClearDrawTarget();
    EXPECT_EQ(kit::detail::FindGraph(opaque)->surface->At(0, 0), 0xFF000000u);
    // Red 300 is clamped to 255 and blue 40 is 0x28, giving 0xFFFF0028.
    EXPECT_EQ(FillGraphColor(opaque, 300, 0, 40), 0);
    EXPECT_EQ(kit::detail::FindGraph(opaque)->surface->At(3, 3), 0xFFFF0028u);
    // Clearing after the fill means all 45 * 47 = 2115 pixels must be rewritten; a missed edge
    // would still hold the fill colour.
    ClearDrawTarget();
    const std::vector<uint32_t>& cleared = kit::detail::FindGraph(opaque)->surface->pixels;
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), 0xFF000000u), 45 * 47);
    DeleteGraphHandle(opaque);   // the target is gone: drawing returns to the back buffer
    DrawDot(1, 1, PackColor(9, 9, 9));
    EXPECT_EQ(BackPixel(1, 1), 0xFF090909u);
    EXPECT_EQ(SetDrawTargetScreen(12345), -1);
    EXPECT_EQ(CreateDrawableScreen(0, 5, 0), -1);
    EXPECT_EQ(PlayGraphMovie(alpha, 1, 0), -1);
}

TEST_F(GraphHandleTest, CaptureAfterPresentKeepsTheBackBuffer) {
    DrawRectShape(100, 100, 200, 150, PackColor(10, 200, 30), 1);
    // A copy, not a reference: the back buffer is cleared and redrawn before the last comparison.
    const auto before = kit::BackBuffer().pixels;
    PresentBackBuffer();
    EXPECT_EQ(kit::BackBuffer().pixels, before);
    const int work = CreateDrawableScreen(640, 480, 0);
    ASSERT_EQ(GetDrawScreenGraph(0, 0, 640, 480, work, 1), 0);
    EXPECT_EQ(kit::detail::FindGraph(work)->surface->pixels, before);
    ClearDrawTarget();
    DrawGraphAt(0, 0, work, 0);
    EXPECT_EQ(kit::BackBuffer().pixels, before);
    // A part capture lands at the graphic's top-left; what falls off the target is left alone.
    const int small = CreateDrawableScreen(20, 20, 0);
    FillGraphColor(small, 1, 1, 1);
    // Graph pixel (0, 0) comes from screen (190, 140), inside the rectangle; (10, 10) comes from
    // (200, 150), just past its exclusive right and bottom edges, and is black.
    GetDrawScreenGraph(190, 140, 210, 160, small, 1);
    // This reference is read again after the next fill and capture, so it relies on the surface
    // staying in place while the handle lives.
    const KitSurface& s = *kit::detail::FindGraph(small)->surface;
    EXPECT_EQ(s.At(0, 0), 0xFF0AC81Eu);
    EXPECT_EQ(s.At(10, 10), 0xFF000000u);
    FillGraphColor(small, 1, 1, 1);
    // The area starts 5 pixels off the screen, so graph pixel (5, 5) receives screen (0, 0), while
    // (0, 0) has no source and keeps the fill.
    GetDrawScreenGraph(-5, -5, 15, 15, small, 1);
    EXPECT_EQ(s.At(0, 0), 0xFF010101u);
    EXPECT_EQ(s.At(5, 5), 0xFF000000u);
    EXPECT_EQ(GetDrawScreenGraph(0, 0, 640, 480, -1, 1), -1);
}

// Remembered decodings are found by the file's bytes, never by its name: a
// file rewritten under the same name gives its new picture.
TEST_F(GraphHandleTest, RememberedPicturesFollowTheFilesBytes) {
    kit::testing::RememberDecodedPictures(true);
    const std::string red = files_.Png("a.png", KitSurface(2, 2, 0xFFFF0000u), false);
    const std::string green = files_.Png("b.png", KitSurface(3, 1, 0xFF00FF00u), false);
    // Loads, checks the width, draws over (0, 0) and drops the handle, so that a later call has to
    // load again. The pictures differ in width as well as colour, so a mix-up shows in either.
    auto firstPixel = [](const std::string& path, int expectWidth) {
        const int h = LoadGraphFile(path.c_str(), 0);
        int w = 0, ht = 0;
        QueryGraphSize(h, &w, &ht);
        EXPECT_EQ(w, expectWidth) << path;
        DrawGraphAt(0, 0, h, 0);
        DeleteGraphHandle(h);
        return BackPixel(0, 0);
    };
    EXPECT_EQ(firstPixel(red, 2), 0xFFFF0000u);
    EXPECT_EQ(firstPixel(green, 3), 0xFF00FF00u);
    EXPECT_EQ(firstPixel(red, 2), 0xFFFF0000u);
    files_.Png("a.png", KitSurface(5, 1, 0xFF0000FFu), false);
    EXPECT_EQ(firstPixel(red, 5), 0xFF0000FFu);
    kit::testing::RememberDecodedPictures(false);
    EXPECT_EQ(firstPixel(red, 5), 0xFF0000FFu);
}
}  // namespace
