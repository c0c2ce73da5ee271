/*
 * Checks the item panel by comparing pixels: a test draws the panel, keeps some of its pixels,
 * clears the target and rebuilds the expected picture from simpler drawing calls. Both pictures
 * must start from the same grey background, because the half-open panel is blended with what lies
 * below it. The fixture loads one item record, and the tests vary the opening amount, the count,
 * the scene frame and the handle.
 */
#include "core/item_panel.h"
#include "core/menu_windows.h"
#include "items/item_handle.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
constexpr int kX = 320, kY = 240;

class ItemPanelTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        ClearItemTable();
        ItemRecord& r = ItemTable[3];
        r.id = 150;
        std::strcpy(r.name, "Herb");
        std::strcpy(r.desc1, "Heals a little.");
        std::strcpy(r.desc2, "Tastes bitter.");
        r.baseRank = r.rank = 0;
        ItemCount = 4;
        // A handle is the record index times kChargesPerRecord, so this one names record 3, the
        // last that ItemCount = 4 takes in.
        handle_ = 3 * kChargesPerRecord;
        Background();
    }
    void TearDown() override {
        ClearItemTable();
        UiDrawingTest::TearDown();
    }
    // The panel leaves alpha blending on: the background is drawn without.
    static void Background() {
        SetBlendMode(0, 255);
        DrawRectShape(0, 0, 640, 480, PackColor(80, 80, 80), 1);
    }
    // Returns a copy, so a frame taken before a draw can be compared with the one after it.
    static std::vector<uint32_t> Frame() { return kit::BackBuffer().pixels; }
    // The pixels of a rectangle of the frame.
    static std::vector<Rgb> Region(int x1, int y1, int x2, int y2) {
        std::vector<Rgb> out;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) out.push_back(PixelAt(x, y));
        }
        return out;
    }
    ItemHandle handle_ = -1;
};
}  // namespace

TEST_F(ItemPanelTest, ClosedPanelDrawsNothingVisible) {
    const auto before = Frame();
    DrawItemEntryWithIcon(handle_, 5, kX, kY, 0.0);
    EXPECT_TRUE(Frame() == before);
}

TEST_F(ItemPanelTest, HalfOpenPanelHasAHalfSizeFrameAndFullSizeContents) {
    DrawItemEntryWithIcon(handle_, 5, kX, kY, 0.5);
    const auto panelPiece0 = Region(kX - 105, kY - 20, kX - 95, kY - 10);
    const auto panelPiece1 = Region(kX + 195, kY + 95, kX + 205, kY + 105);
    const Rgb icon = PixelAt(kX - 145, kY + 17);
    // The frame alone: 210 × 40 at the corner (x − 105, y − 20), strength 127.
    ClearDrawTarget();
    Background();
    // The open frame is 420 × 80 at (x − 210, y − 40). Half open halves both about the same
    // centre, and 255 × 0.5 is cut to 127.
    DrawWindowFrame(kX - 105, kY - 20, 210, 40, 127);
    EXPECT_EQ(Region(kX - 105, kY - 20, kX - 95, kY - 10), panelPiece0);
    EXPECT_EQ(Region(kX + 195, kY + 95, kX + 205, kY + 105), panelPiece1);
    // The icon centred at (x − 145, y + 17), unscaled, at strength 127.
    ClearDrawTarget();
    Background();
    SetBlendMode(1, 127);
    DrawGraphRotated(kX - 145, kY + 17, 1.0, 0.0, ItemIcons[0], 1, 0);
    SetBlendMode(0, 255);
    EXPECT_EQ(PixelAt(kX - 145, kY + 17), icon);
    EXPECT_FALSE(icon == (Rgb{80, 80, 80}));
    EXPECT_FALSE(icon == (Rgb{255, 255, 255}));
    ClearDrawTarget();
    Background();
    DrawItemEntryWithIcon(handle_, 5, kX, kY, 0.5);
    // The icon keeps its full 24 pixels: x − 145 − 12 = x − 157 is the first column and x − 145 +
    // 11 = x − 134 the last. One pixel further out is background again.
    EXPECT_EQ(PixelAt(kX - 157, kY + 5), icon);
    EXPECT_EQ(PixelAt(kX - 134, kY + 28), icon);
    EXPECT_EQ(PixelAt(kX - 158, kY + 5), (Rgb{80, 80, 80}));
    EXPECT_EQ(PixelAt(kX - 133, kY + 28), (Rgb{80, 80, 80}));
}

TEST_F(ItemPanelTest, CountPrintsWithAFieldOfTwo) {
    struct Case {
        int count;
        const char* text;
    };
    // One digit is padded to two places; three digits widen the field instead of being cut.
    for (const Case& c : {Case{5, "x 5"}, Case{123, "x123"}}) {
        ClearDrawTarget();
        Background();
        DrawItemEntryWithIcon(handle_, c.count, kX, kY, 1.0);
        const auto panel = Region(kX + 170, kY + 5, kX + 240, kY + 32);
        ClearDrawTarget();
        Background();
        DrawWindowFrame(kX - 210, kY - 40, 420, 80, 255);
        SetBlendMode(1, 255);
        DrawStringWithFont(kX + 175, kY + 10, c.text, StandardColours.White, MenuFont, StandardColours.Black, 0);
        SetBlendMode(0, 255);
        EXPECT_EQ(Region(kX + 170, kY + 5, kX + 240, kY + 32), panel) << c.text;
    }
}

TEST_F(ItemPanelTest, NameEdgeBlinksBlueEveryFourFrames) {
    const Rgb blue{70, 100, 200};
    for (int frame = 0; frame < 16; ++frame) {
        SceneFrameCount = frame;
        ClearDrawTarget();
        Background();
        DrawItemEntryWithIcon(handle_, 1, kX, kY, 1.0);
        const int edge = CountColour(kX - 112, kY - 4, kX - 40, kY + 24, blue);
        // Frames 0 to 3 are plain, 4 to 7 blue, 8 to 11 plain again.
        if ((frame / 4) % 2 == 0) {
            EXPECT_EQ(edge, 0) << frame;
        } else {
            EXPECT_GT(edge, 10) << frame;
        }
    }
}

TEST_F(ItemPanelTest, NoItemOrAHandleBeyondTheTableDrawsNothing) {
    const auto before = Frame();
    DrawItemEntryWithIcon(-1, 1, kX, kY, 1.0);
    DrawItemEntryWithIcon(4 * kChargesPerRecord, 1, kX, kY, 1.0);   // past the loaded records
    // The three handles stand for no item, for record 4 when only 0 to 3 are loaded, and for an
    // index equal to kItemTableSize.
    DrawItemEntryWithIcon(kItemTableSize * kChargesPerRecord, 1, kX, kY, 1.0);
    EXPECT_TRUE(Frame() == before);
}
