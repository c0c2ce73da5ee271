#include "core/frame_timing.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "items/item_handle.h"
#include "kit/draw_shape.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {
class MenuDrawingTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        std::fill(std::begin(MenuPulseTimers), std::end(MenuPulseTimers), 0);
        FrameTiming.DrawInterval = 1;
        ClearItemTable();
        NOWCHARACTER = MORINE;
    }
    void TearDown() override {
        ClearItemTable();
        UiDrawingTest::TearDown();
    }
    static void WhiteBackground() {
        DrawRectShape(0, 0, 640, 480, PackColor(255, 255, 255), 1);
    }
    static ItemHandle PutItem(int index, int id, int rank = 0, int maxCharges = 0, int divisor = 0) {
        ItemRecord& r = ItemTable[index];
        r = ItemRecord{};
        r.id = id;
        std::strcpy(r.name, "item");
        r.baseRank = r.rank = static_cast<uint8_t>(rank);
        r.maxCharges = static_cast<int8_t>(maxCharges);
        r.chargeDivisor = static_cast<int8_t>(divisor);
        ItemCount = std::max(ItemCount, index + 1);
        return index * kChargesPerRecord;
    }
    // Multiplying rounds within one step.
    static void ExpectNear(Rgb got, Rgb want, int piece) {
        EXPECT_NEAR(got.r, want.r, 1) << piece;
        EXPECT_NEAR(got.g, want.g, 1) << piece;
        EXPECT_NEAR(got.b, want.b, 1) << piece;
    }
    // Bounding box of the pixels of one colour.
    struct Box {
        int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    };
    static Box BoxOf(Rgb c, int x1 = 0, int y1 = 0, int x2 = 640, int y2 = 480) {
        Box b;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) {
                if (!(PixelAt(x, y) == c)) continue;
                b.x1 = std::min(b.x1, x);
                b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x + 1);
                b.y2 = std::max(b.y2, y + 1);
            }
        }
        return b;
    }
};
}  // namespace

TEST_F(MenuDrawingTest, FramePiecesLandWhereTheFrameTableSays) {
    WhiteBackground();
    DrawWindowFrame(100, 50, 110, 21, 255);
    // A pixel of each piece that no later piece covers.
    const struct {
        int piece, x, y;
    } probes[] = {
        {7, 300, 180}, {7, 104, 170}, {4, 250, 63}, {5, 112, 150}, {5, 314, 100}, {6, 200, 163},
        {0, 120, 70},  {1, 300, 150}, {2, 310, 62}, {3, 115, 164},
    };
    for (const auto& p : probes) ExpectNear(PixelAt(p.x, p.y), PieceColour(p.piece), p.piece);
    // The back panel's corners: (x + 2, y − 10) … (x + w + 111, y + h + 115), exclusive.
    ExpectNear(PixelAt(102, 40), PieceColour(7), 7);
    EXPECT_EQ(PixelAt(101, 40), (Rgb{255, 255, 255}));
    ExpectNear(PixelAt(320, 185), PieceColour(7), 7);
    EXPECT_EQ(PixelAt(321, 185), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelAt(320, 186), (Rgb{255, 255, 255}));
    // Edge and corner bounds.
    EXPECT_EQ(PixelAt(187, 61), PieceColour(0));  // inside corner 0 (88 × 88)
    EXPECT_EQ(PixelAt(188, 61), PieceColour(4));  // the top edge from x + 87 on, past the corner
    EXPECT_EQ(PixelAt(296, 64), PieceColour(4));
    EXPECT_EQ(PixelAt(297, 64), PieceColour(2));  // corner 2 at (x + w + 87, y + 9)
    EXPECT_EQ(PixelAt(255, 125), PieceColour(1)); // corner 1 at (x + w + 45, y + h + 54)
    EXPECT_EQ(PixelAt(111, 159), PieceColour(3)); // corner 3 at (x + 11, y + h + 88)

    // The label plate places the last three pieces.
    ClearDrawTarget();
    WhiteBackground();
    DrawLabelPlate("AB", 2, 320, 300, -1, 1.0);  // W 14, left 263, top 280
    // Piece 10 multiplies white at strength 130.
    const Rgb p10 = PieceColour(10);
    auto mul = [](int c) { return static_cast<int>(255 * (1.0 - (1.0 - c / 255.0) * 130 / 255.0)); };
    ExpectNear(PixelAt(340, 300), {mul(p10.r), mul(p10.g), mul(p10.b)}, 10);
    EXPECT_EQ(PixelAt(270, 290), PieceColour(8));
    EXPECT_EQ(PixelAt(390, 300), PieceColour(9));
    EXPECT_EQ(PixelAt(338, 289), PieceColour(4));
    EXPECT_EQ(PixelAt(338, 316), PieceColour(6));
}

TEST_F(MenuDrawingTest, MenuListDrawsThirtyLinesWithAPulsingCursor) {
    char texts[35][8];
    for (auto& t : texts) std::strcpy(t, "ABCD");
    // Lines i at y + 32 + 21 i: put lines 28 … 30 on the screen.
    const int y = -300;
    DrawMenuList(0, y, texts[0], 35, 8, 0, -1, 0, 255, 0);
    auto lineTop = [&](int i) { return y + 32 + 21 * i; };
    EXPECT_GT(LitIn(52, lineTop(28), 120, lineTop(28) + 18), 0);
    EXPECT_GT(LitIn(52, lineTop(29), 120, lineTop(29) + 18), 0);
    EXPECT_EQ(LitIn(0, lineTop(30) - 2, 640, 480), 0);  // no line 30
    // 21 pixels apart: the same glyphs one line lower.
    for (int dy = 0; dy < 18; ++dy) {
        for (int x = 52; x < 120; ++x) EXPECT_EQ(PixelAt(x, lineTop(28) + dy), PixelAt(x, lineTop(29) + dy));
    }
}

TEST_F(MenuDrawingTest, CursorLinePulsesAndItsStarSitsLeftOfIt) {
    const char texts[3][8] = {"ABCD", "ABCD", "ABCD"};
    const int cursor = 1;
    const int lx = 100 + 52, ly = 60 + 32 + 21 * cursor;
    DrawMenuList(100, 60, texts[0], 3, 8, 2, cursor, 0, 255, 0);
    EXPECT_GT(CountColour(lx, ly, lx + 60, ly + 18, {255, 255, 0}), 10);
    EXPECT_EQ(CountColour(0, 0, 640, ly - 2, {255, 255, 0}), 0);  // other lines stay white
    EXPECT_GT(CountColour(lx, ly - 21, lx + 60, ly - 3, {255, 255, 255}), 10);
    // The star, additive and tinted (255, 255, 0), centred at (lx − 16, ly + 6).
    const Box star = BoxOf({100, 100, 0});
    ASSERT_GT(star.x2, star.x1);
    EXPECT_NEAR((star.x1 + star.x2) / 2.0, lx - 16, 1.0);
    EXPECT_NEAR((star.y1 + star.y2) / 2.0, ly + 6, 1.0);

    EXPECT_EQ(MenuPulseTimers[2], 1);
    ClearDrawTarget();
    MenuPulseTimers[2] = 15;
    DrawMenuList(100, 60, texts[0], 3, 8, 2, cursor, 0, 255, 0);
    EXPECT_GT(CountColour(lx, ly, lx + 60, ly + 18, {255, 255, 200}), 10);
    EXPECT_EQ(CountColour(lx, ly, lx + 60, ly + 18, {255, 255, 0}), 0);
}

TEST_F(MenuDrawingTest, PulseTimerGrowsByTheDrawIntervalAndRestartsOnAPress) {
    const char texts[2][8] = {"A", "B"};
    FrameTiming.DrawInterval = 2;
    for (int k = 1; k <= 3; ++k) {
        DrawMenuList(0, 0, texts[0], 2, 8, 4, 0, 0, 255, 0);
        EXPECT_EQ(MenuPulseTimers[4], 2 * k);
    }
    GameInput.ButtonsNow = BTN_DOWN;
    DrawMenuList(0, 0, texts[0], 2, 8, 4, 0, 0, 255, 0);
    EXPECT_EQ(MenuPulseTimers[4], 2);  // 0, then this draw's interval
    // A list number without a timer touches none and pulses from 0.
    DrawMenuList(0, 0, texts[0], 2, 8, 10, 0, 0, 255, 0);
    DrawMenuList(0, 0, texts[0], 2, 8, -1, 0, 0, 255, 0);
    EXPECT_EQ(MenuPulseTimers[4], 2);
}

TEST_F(MenuDrawingTest, ChoiceWindowShowsEachOfItsThreeLines) {
    char choices[3][50] = {};
    std::strcpy(choices[0], "はい");
    std::strcpy(choices[1], "いいえ");
    std::strcpy(choices[2], "後で");
    DrawMenuList(200, 200, choices[0], 3, 50, 0, 0, 0, 255, 0);
    for (int i = 0; i < 3; ++i) {
        const int top = 200 + 32 + 21 * i;
        EXPECT_GT(LitIn(252, top, 330, top + 18), 20) << i;
    }
}

TEST_F(MenuDrawingTest, ItemListDrawsTheDownArrowAndTheScrollBar) {
    ItemSlot slots[15];
    for (int i = 0; i < 15; ++i) slots[i] = {PutItem(i, 100 + i), 1};
    const int x = 20, y = 0, width = 300;
    DrawItemList(slots, 0, 12, 15, -1, x, y, 255, nullptr, 0, width);
    const int barX = x + 52 + width - 8;
    const Rgb white{255, 255, 255};
    for (int yy = y + 33; yy < y + 231; ++yy) EXPECT_EQ(PixelAt(barX, yy), white) << yy;
    for (int yy = y + 234; yy < y + 280; ++yy) EXPECT_FALSE(PixelAt(barX, yy) == white) << yy;
    EXPECT_EQ(PixelAt(barX, y + 30), white);        // the top dot
    EXPECT_EQ(PixelAt(barX, y + 32 + 252 - 1), white);  // the bottom dot at B − 1
    // The down arrow centred below the last line; no up arrow.
    const Box down = BoxOf(kArrowColour);
    ASSERT_GT(down.x2, down.x1);
    EXPECT_NEAR((down.x1 + down.x2) / 2.0, x + 52 + 0.45 * width, 1.0);
    EXPECT_NEAR((down.y1 + down.y2) / 2.0, y + 32 + 252 + 5, 1.0);
    EXPECT_EQ(CountColour(0, 0, 640, y + 40, kArrowColour), 0);
    // Scrolled to the end: the up arrow and no down arrow.
    ClearDrawTarget();
    DrawItemList(slots, 3, 12, 15, -1, x, y, 255, nullptr, 0, width);
    const Box up = BoxOf(kArrowColour);
    ASSERT_GT(up.x2, up.x1);
    EXPECT_NEAR((up.y1 + up.y2) / 2.0, y + 27, 1.0);
    EXPECT_EQ(CountColour(0, y + 100, 640, 480, kArrowColour), 0);
}

TEST_F(MenuDrawingTest, ItemListSkipsEmptyAndUnloadedEntries) {
    ItemSlot slots[3] = {{-1, 1}, {PutItem(0, 100) + 5 * kChargesPerRecord, 1}, {kItemTableSize * 64, 1}};
    DrawItemList(slots, 0, 12, 3, -1, 20, 0, 255, nullptr, 0, 300);
    EXPECT_EQ(LitIn(0, 0, 640, 480), 0);
}

TEST_F(MenuDrawingTest, RarityStarsOnlyForTheirBandsAndTintedFromTheEighth) {
    DrawRarityStars(10, 9.0, 10, 9, 100);
    EXPECT_EQ(LitIn(0, 0, 640, 480), 0);
    DrawRarityStars(10.7, 9.0, 10, 9, 2500);
    for (int i = 0; i < 9; ++i) {
        const Rgb expected = i >= 7 ? Rgb{255, 255, 90} : Rgb{255, 255, 255};
        EXPECT_EQ(PixelAt(10 + 9 * i + 2, 12), expected) << i;
    }
    EXPECT_EQ(PixelAt(10 + 9 * 9 + 2, 12), (Rgb{0, 0, 0}));
    // Rings, materials and the ID -1 show stars too.
    for (int id : {10000, 29999, -1}) {
        ClearDrawTarget();
        DrawRarityStars(10, 9.0, 10, 1, id);
        EXPECT_GT(LitIn(0, 0, 640, 480), 0) << id;
    }
}

TEST_F(MenuDrawingTest, ItemEntryIsGreyForAnItemTheHeroineCannotUse) {
    const ItemHandle magic = PutItem(0, 2500);
    const ItemHandle herb = PutItem(1, 100);
    DrawItemEntry(magic, 100, 100, true, false);
    EXPECT_EQ(PixelAt(100, 100), (Rgb{135, 135, 135}));
    DrawItemEntry(herb, 200, 100, true, false);
    EXPECT_EQ(PixelAt(200, 100), (Rgb{255, 255, 255}));
    DrawItemEntry(herb, 300, 100, false, false);
    EXPECT_EQ(PixelAt(300, 100), (Rgb{135, 135, 135}));
    NOWCHARACTER = KEIRA;
    ClearDrawTarget();
    DrawItemEntry(magic, 100, 100, true, false);
    EXPECT_EQ(PixelAt(100, 100), (Rgb{255, 255, 255}));
    // No item, or a handle past the loaded records: nothing.
    ClearDrawTarget();
    DrawItemEntry(-1, 100, 100, true, false);
    DrawItemEntry(5 * kChargesPerRecord, 100, 100, true, false);
    EXPECT_EQ(LitIn(0, 0, 640, 480), 0);
}

TEST_F(MenuDrawingTest, ItemEntryShowsChargesAndTheFreeUseMark) {
    NOWCHARACTER = KEIRA;
    const ItemHandle wand = PutItem(0, 2500, 0, 40, 4) + 40;  // full: 10 uses, tinted yellow
    DrawItemEntry(wand, 100, 100, true, false);
    // Cell font 3 digits from (x + 6, y − 11 + 13).
    EXPECT_EQ(PixelAt(116, 104), (Rgb{255, 255, 0}));
    ClearDrawTarget();
    SceneFrameCount = 1;  // blinking blue on frames 0 … 3 of 8
    DrawItemEntry(wand, 100, 100, true, true);
    EXPECT_EQ(PixelAt(116, 104), (Rgb{0, 0, 0}));  // no charges with the mark
    const Rgb mark = PixelAt(100, 98);  // the infinity mark, tinted blue
    EXPECT_GT(mark.b, mark.r);
    EXPECT_GT(mark.b, 200);
    // An icon number outside the table draws no icon.
    ItemTable[0].icon = 200;
    ClearDrawTarget();
    DrawItemEntry(wand - 40, 100, 100, true, false);
    EXPECT_EQ(PixelAt(100, 100), (Rgb{0, 0, 0}));
}

TEST_F(MenuDrawingTest, MarkedEntriesAndRingIcons) {
    ItemSlot slots[2] = {{PutItem(0, 100), 3}, {PutItem(1, 10005), 1}};
    ItemTable[1].ringIcon = 4;
    const int marked[] = {1};
    const int x = 20, y = 0, width = 300;
    DrawItemList(slots, 0, 12, 2, -1, x, y, 255, marked, 1, width);
    const Rgb blue{70, 100, 200};
    const int line0 = y + 32, line1 = y + 53;
    EXPECT_EQ(CountColour(0, line0, 640, line0 + 20, blue), 0);
    EXPECT_GT(CountColour(x + 52 + 14, line1, x + 52 + 120, line1 + 20, blue), 5);  // the name's edge
    EXPECT_GT(CountColour(x + 52, line1, x + 52 + 10, line1 + 18, blue), 2);        // the "E"
    // The ring icon with its corner at (x − 4, ly), the item icon half size at (x + 7, ly + 11).
    EXPECT_EQ(PixelAt(x + 52 - 4, line1), kRingColour);
    EXPECT_EQ(PixelAt(x + 52 - 5, line1), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(x + 52 + 7 - 6, line0 + 11 - 6), kIconColour);
    EXPECT_EQ(PixelAt(x + 52 + 7 - 7, line0 + 11 - 7), (Rgb{0, 0, 0}));
}

TEST_F(MenuDrawingTest, MoneyBoxShowsTheMoneyOnAPlate) {
    MoneyShown = 1234;
    WhiteBackground();
    DrawMoneyBox(300, 200, 1.0);
    // The score plate's corner at (x − 30, y − 9), drawn last.
    EXPECT_EQ(PixelAt(270, 191), (Rgb{30, 60, 90}));
    EXPECT_EQ(PixelAt(269, 191), PieceColour(8));
    // A closed box leaves the screen as it was.
    ClearDrawTarget();
    WhiteBackground();
    DrawMoneyBox(300, 200, 0.0);
    EXPECT_EQ(LitIn(0, 0, 640, 480), 640 * 480);
    EXPECT_EQ(CountColour(0, 0, 640, 480, {255, 255, 255}), 640 * 480);
    MoneyShown = 0;
}
