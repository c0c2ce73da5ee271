// The mask screen: which value blocks, use on and off, mask images.
#include "draw_test_util.h"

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
    StartMaskScreen();
    DrawMaskHandle(0, 0, mask, 1);   // light pixels written: they block
    ClearMaskScreen(1);
    DrawMaskHandle(10, 0, mask, 2);   // dark pixels written: they let through
    ClearMaskScreen(0);
    DrawMaskHandle(0, 0, mask, 1);
    Fill();
    EXPECT_EQ(BackPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(BackPixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(BackPixel(1, 1), 0xFF000000u);
    ClearDrawTarget();
    ClearMaskScreen(1);
    DrawMaskHandle(10, 0, mask, 2);
    Fill();
    EXPECT_EQ(BackPixel(10, 0), 0xFF000000u);
    EXPECT_EQ(BackPixel(11, 0), 0xFFFFFFFFu);
    EXPECT_EQ(BackPixel(12, 0), 0xFF000000u);
    EXPECT_EQ(DrawMaskHandle(0, 0, -1, 1), -1);
    DrawMaskHandle(-5000, 700, mask, 1);   // off the plane: nothing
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
}  // namespace
