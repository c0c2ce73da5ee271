// The mask screen: which value blocks, use on and off, mask images.
#include "draw_test_util.h"

#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/graph.h"
#include "kit/folders.h"
#include "kit/image_load.h"
#include "kit/mask.h"
#include "support/temp_folder.h"

namespace {
using drawtest::BackPixel;

class MaskTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        kit::SetGameFolder(folder_.str());
    }
    void TearDown() override {
        DeleteAllMaskHandles();
        DrawTest::TearDown();
    }
    // A picture file: light where `pattern` has '#'.
    void WriteMask(const char* name, int w, int h, const char* pattern) {
        KitSurface s(w, h);
        for (int i = 0; i < w * h; ++i) s.pixels[i] = pattern[i] == '#' ? 0xFFFFFFFFu : 0xFF000000u;
        std::filesystem::create_directories(folder_.path() / "graphic" / "Mask");
        ASSERT_EQ(kit::SaveSurfacePng(s, (folder_.path() / "graphic" / "Mask" / name).c_str(), false), 0);
    }
    void Fill() { DrawRectShape(0, 0, 640, 480, PackColor(255, 255, 255), 1); }

    TempFolder folder_;
};

TEST_F(MaskTest, ZeroPassesOneBlocksWhileInUse) {
    StartMaskScreen();   // cleared to 0 and in use
    Fill();
    EXPECT_EQ(BackPixel(5, 5), 0xFFFFFFFFu);
    ClearDrawTarget();
    ClearMaskScreen(1);
    Fill();
    EXPECT_EQ(BackPixel(5, 5), 0xFF000000u);
    const int picture = drawtest::MakeGraph(2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, false);
    DrawGraphAt(4, 4, picture, 0);                     // the plain copy is masked too
    DrawGraphRotated(5.5, 5.5, 1.5, 0.3, picture, 0, 0);   // and the mapped one
    EXPECT_EQ(BackPixel(5, 5), 0xFF000000u);
    DeleteGraphHandle(picture);
    SetMaskScreenUse(0);
    Fill();
    EXPECT_EQ(BackPixel(5, 5), 0xFFFFFFFFu);
    ClearDrawTarget();
    EndMaskScreen();
    SetMaskScreenUse(1);   // no mask screen: nothing to test against
    Fill();
    EXPECT_EQ(BackPixel(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(EndMaskScreen(), 0);   // harmless twice
    EXPECT_EQ(ClearMaskScreen(0), -1);
}

TEST_F(MaskTest, OnlyTheBackBufferIsMasked) {
    StartMaskScreen();
    ClearMaskScreen(1);
    const int screen = CreateDrawableScreen(8, 8, 0);
    SetDrawTargetScreen(screen);
    Fill();
    SetDrawTargetScreen(-2);
    EXPECT_EQ(kit::detail::FindGraph(screen)->surface->At(3, 3), 0xFFFFFFFFu);
    DeleteGraphHandle(screen);
}

TEST_F(MaskTest, MaskImagesWriteLightOrDarkPixels) {
    WriteMask("m.png", 2, 2, "#..#");
    const int mask = LoadMaskImage("graphic\\Mask\\m.png");
    ASSERT_GT(mask, 0);
    EXPECT_EQ(LoadMaskImage("graphic\\Mask\\none.png"), -1);
    constexpr uint32_t kHidden = 0xFF000000u, kShown = 0xFFFFFFFFu;
    // Mode 1 writes only light pixels (1, blocking), mode 2 only dark ones (0, passing).
    struct Case { int mode, clearTo; uint32_t expected[4]; };
    const Case cases[] = {
        {1, 0, {kHidden, kShown, kShown, kHidden}},
        {1, 1, {kHidden, kHidden, kHidden, kHidden}},
        {2, 1, {kHidden, kShown, kShown, kHidden}},
        {2, 0, {kShown, kShown, kShown, kShown}},
    };
    StartMaskScreen();
    for (const Case& c : cases) {
        ClearDrawTarget();
        ClearMaskScreen(c.clearTo);
        DrawMaskHandle(10, 20, mask, c.mode);
        Fill();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(BackPixel(10 + k % 2, 20 + k / 2), c.expected[k]) << c.mode << " " << c.clearTo << " " << k;
    }
    EXPECT_EQ(DrawMaskHandle(0, 0, -1, 1), -1);
    EXPECT_EQ(DrawMaskHandle(-5000, 700, mask, 1), 0);   // off the plane: nothing
}

TEST_F(MaskTest, TilingRepeatsFromTheRectangleCorner) {
    WriteMask("t.png", 2, 1, "#.");
    const int mask = LoadMaskImage("graphic\\Mask\\t.png");
    StartMaskScreen();
    ClearMaskScreen(1);
    TileMaskHandle(3, 0, 8, 2, mask);
    Fill();
    EXPECT_EQ(BackPixel(3, 0), 0xFF000000u);
    EXPECT_EQ(BackPixel(4, 1), 0xFFFFFFFFu);
    EXPECT_EQ(BackPixel(6, 0), 0xFFFFFFFFu);
    EXPECT_EQ(BackPixel(7, 0), 0xFF000000u);
    EXPECT_EQ(BackPixel(8, 0), 0xFF000000u);   // outside the rectangle: still 1
    EXPECT_EQ(DeleteMaskHandle(mask), 0);
    EXPECT_EQ(DeleteMaskHandle(mask), -1);
    EXPECT_EQ(TileMaskHandle(0, 0, 4, 4, mask), -1);
}

TEST_F(MaskTest, TilingClipsAtTheEdgesKeepingThePhase) {
    // A 3 × 2 mask: each plane cell holds the mask cell at its offset from
    // the rectangle's corner, modulo the mask's size, wherever the rectangle
    // is clipped (corners given in either order).
    WriteMask("p.png", 3, 2, "#..##.");
    const int mask = LoadMaskImage("graphic\\Mask\\p.png");
    const char* pattern = "#..##.";
    struct Rect {
        int x1, y1, x2, y2;
    };
    for (const Rect& r : {Rect{-7, -5, 20, 9}, Rect{630, 470, 700, 500}, Rect{15, 12, 2, 1}, Rect{-4, 300, 645, 303}}) {
        StartMaskScreen();
        ClearMaskScreen(0);
        TileMaskHandle(r.x1, r.y1, r.x2, r.y2, mask);
        ClearDrawTarget();
        Fill();
        const int left = std::min(r.x1, r.x2), top = std::min(r.y1, r.y2);
        const int right = std::max(r.x1, r.x2), bottom = std::max(r.y1, r.y2);
        for (int y = std::max(top - 1, 0); y < std::min(bottom + 1, 480); ++y) {
            for (int x = std::max(left - 1, 0); x < std::min(right + 1, 640); ++x) {
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                const bool blocks = inside && pattern[((y - top) % 2) * 3 + (x - left) % 3] == '#';
                ASSERT_EQ(BackPixel(x, y), blocks ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
            }
        }
        EndMaskScreen();
    }
}
}  // namespace

namespace {
// The square transition's first mask hides everything and its last shows
// everything (an in-transition not yet started shows image 0, a finished one
// the last). Checked against the game's mask set when it has been generated.
TEST_F(MaskTest, SquareMaskSetRunsFromHiddenToShown) {
    const std::filesystem::path folder = std::filesystem::path(GAMEDATA_DIR) / "graphic" / "Mask";
    if (!std::filesystem::exists(folder / "square_0000.png") || !std::filesystem::exists(folder / "square_0011.png"))
        GTEST_SKIP() << "the mask pictures have not been generated (scripts/make-assets.sh)";
    kit::SetGameFolder(GAMEDATA_DIR);
    struct Case { const char* path; int shownPixels; };
    for (const Case& c : {Case{"graphic\\Mask\\square_0000.png", 0}, Case{"graphic\\Mask\\square_0011.png", 640 * 480}}) {
        const int mask = LoadMaskImage(c.path);
        ASSERT_GT(mask, 0) << c.path;
        StartMaskScreen();
        TileMaskHandle(0, 0, 640, 480, mask);
        ClearDrawTarget();
        Fill();
        int shown = 0;
        for (uint32_t p : kit::BackBuffer().pixels) shown += p == 0xFFFFFFFFu;
        EXPECT_EQ(shown, c.shownPixels) << c.path;
        EndMaskScreen();
    }
}
}  // namespace
