/*
 * Tests DrawCellText by giving each cell of a font its own solid colour, so that one pixel read
 * back tells which cell was drawn there. SetUp fills the global cell tables and spacings, and each
 * test draws a string and samples it with CellAt. Font numbers choose the table: 0 the 8 × 15
 * sheet, 2 to 4 the large, medium and small digits.
 */
#include "core/graphic_tables.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/surface.h"
#include "support/headless.h"
#include "services_test_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {
// Cells of solid colours: cell i has the colour (i + 1, 40, 80).
class CellTextTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        ResetDrawingToBackBuffer();
        Fill(CharCells8x15, 96, 8, 15);
        Fill(DigitsLarge, 10, 4, 4);
        Fill(DigitsMedium, 10, 10, 11);
        Fill(DigitsSmall, 12, 7, 8);
        CellFontMetrics[0] = {8, 15};
        CellFontMetrics[2] = {53, 108};
        CellFontMetrics[3] = {9, 11};
        // Small digits are 7 wide but advance 6, so neighbours overlap by one column.
        CellFontMetrics[4] = {6, 8};
    }
    static void Fill(int* cells, int n, int w, int h) {
        for (int i = 0; i < n; ++i) {
            cells[i] = CreateDrawableScreen(w, h, 0);
            FillGraphColor(cells[i], i + 1, 40, 80);
        }
    }
    // The cell index whose colour is at (x, y), or -1 for black.
    static int CellAt(int x, int y) {
        // The mask drops the alpha byte, and the index is the red byte less one.
        const uint32_t p = kit::BackBuffer().At(x, y) & 0xFFFFFFu;
        return p == 0 ? -1 : static_cast<int>((p >> 16) & 0xFF) - 1;
    }
};
}  // namespace

TEST_F(CellTextTest, SmallDigitsDrawPlusAndDigitsSixPixelsApart) {
    DrawCellText(100, 100, "+12", 4);
    EXPECT_EQ(CellAt(100, 100), 11);
    EXPECT_EQ(CellAt(106, 100), 1);
    EXPECT_EQ(CellAt(112, 100), 2);
    // The last cell starts at 112 and covers 112 to 118, so 119 is already black.
    EXPECT_EQ(CellAt(118, 107), 2);
    EXPECT_EQ(CellAt(119, 100), -1);
}

TEST_F(CellTextTest, LatinCodesMapOntoTheSheet) {
    struct Case {
        const char* text;
        int cell;
    };
    // "A" lands at its code less 0x20, but "#" and "/" have fixed places of their own, and codes
    // outside the printable range share cell 13.
    for (const Case& c : {Case{"!", 1}, Case{"#", 1}, Case{"/", 13}, Case{"\x80", 13}, Case{"\x1f", 13},
                          Case{"A", 0x41 - 0x20}}) {
        // Each case draws at the same spot, so the last one must be wiped.
        ClearDrawTarget();
        DrawCellText(10, 10, c.text, 0);
        EXPECT_EQ(CellAt(10, 10), c.cell) << c.text;
    }
}

TEST_F(CellTextTest, LargeDigitsClampOtherCharacters) {
    // "A" lies above "9" and is held to 9; the space lies below "0" and is held to 0.
    DrawCellText(0, 0, "7A ", 2);
    EXPECT_EQ(CellAt(0, 0), 7);
    EXPECT_EQ(CellAt(53, 0), 9);
    EXPECT_EQ(CellAt(106, 0), 0);
}

TEST_F(CellTextTest, MediumDigitsSwitchToSmallAfterThePoint) {
    DrawCellText(0, 0, "12.5", 3);
    EXPECT_EQ(CellAt(0, 0), 1);
    EXPECT_EQ(CellAt(9, 0), 2);
    // "." and "5" from the small digits, 3 pixels lower and 6 apart.
    EXPECT_EQ(CellAt(20, 2), -1);
    // The point starts at 2 × 9 = 18 and the 5 at 18 + 6 = 24.
    EXPECT_EQ(CellAt(20, 3), 10);
    EXPECT_EQ(CellAt(26, 3), 5);
}

TEST_F(CellTextTest, FontNumbersOutsideTheTablesAreHeldToThem) {
    DrawCellText(0, 0, "1", 9);
    EXPECT_EQ(CellAt(0, 0), 1);  // the small digits
    ClearDrawTarget();
    DrawCellText(0, 0, "!", -3);
    EXPECT_EQ(CellAt(0, 0), 1);  // the 8 × 15 sheet
}

TEST_F(CellTextTest, StopsAfterTwoHundredFiftySixCharacters) {
    const std::string text(300, '1');
    // Starting at -1500 brings the limit into view: character 256 stands at -1500 + 255 × 6 = 30.
    // It covers 30 to 36, so 37 must be black.
    DrawCellText(-6 * 250, 0, text.c_str(), 4);
    EXPECT_EQ(CellAt(6 * 5, 0), 1);   // the 256th character
    EXPECT_EQ(CellAt(6 * 6 + 1, 0), -1);
}
