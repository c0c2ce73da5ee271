/*
 * Draws the gear ring into the headless back buffer and judges it by its pixels. SetUp puts an
 * item with a plain red, green or blue icon into each of the three slots, so that Centre can find
 * an icon by its colour alone. Draw renders the ring around (100, 100) on black and returns the
 * whole screen. The tests steer the picture through globals, namely the slots, the hold counter of
 * X and GearTurn, and through the heroine's curse timer.
 */
#include "characters/char_state.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "items/item_fixture.h"
#include "kit/draw_state.h"
#include "kit/graph.h"
#include "kit/surface.h"
#include "support/headless.h"
#include "services_test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
using testing_items::PutItem;

// Solid 5 × 5 icons: red, green and blue.
constexpr uint32_t kIconColours[3] = {0xFF0000u, 0x00FF00u, 0x0000FFu};

class GearRingDrawTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        BuildSinCosTable();
        MakeStandardColours();
        testing_items::ClearItemState();
        ASSERT_TRUE(LoadUiGraphics(nullptr));  // the fonts; the pictures are missing here
        for (int i = 0; i < 3; ++i) {
            ItemIcons[i] = CreateDrawableScreen(5, 5, 0);
            FillGraphColor(ItemIcons[i], (kIconColours[i] >> 16) & 255, (kIconColours[i] >> 8) & 255,
                           kIconColours[i] & 255);
            ItemRecord& r = ItemTable[i];
            GearSlots[i] = PutItem(i, {.id = 1 + i, .name = "Gear item"});
            r.icon = static_cast<uint8_t>(i);
            std::strcpy(r.desc1, "First line");
            std::strcpy(r.desc2, "Second line");
        }
        GearTurn = 0;
        ButtonHoldCounters = HoldCounters{};
    }
    void TearDown() override {
        testing_items::ClearItemState();
        // The graphics go before the base class takes its fixture down, the reverse of the order
        // in SetUp.
        ReleaseAllResources();
        ButtonHoldCounters = HoldCounters{};
        HeadlessKitTest::TearDown();
    }
    // Draws the ring on a black screen and returns the pixels.
    std::vector<uint32_t> Draw(const Player* heroine) {
        ResetDrawingToBackBuffer();
        DrawItemGearRing(heroine, 100.0, 100.0, 0.0);
        const auto& pixels = kit::BackBuffer().pixels;
        // A copy, so a picture taken earlier stays as it was when the next Draw overwrites the
        // back buffer.
        return {pixels.begin(), pixels.end()};
    }
    // The mean position of the pixels whose colour has only the given
    // channel (any strength); {-1, -1} when there are none.
    static std::pair<double, double> Centre(const std::vector<uint32_t>& pixels, uint32_t channelMask) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint32_t rgb = pixels[y * 640 + x] & 0xFFFFFFu;
                // Dimmed shades count too: 0x008700 has no bit outside the green mask 0x00FF00.
                // White or grey pixels are left out because they have bits in the other channels.
                if (rgb != 0 && (rgb & ~channelMask) == 0) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        return n ? std::make_pair(sx / n, sy / n) : std::make_pair(-1.0, -1.0);
    }
};
}  // namespace

TEST_F(GearRingDrawTest, ItemsStandAroundTheWheelAndFreeSlotsStayEmpty) {
    const auto pixels = Draw(nullptr);
    // Three places a third of a turn apart, about 27 pixels from (100, 100). The front one is 30
    // degrees below the horizontal: 27 * cos 30 is about 23 and 27 * sin 30 about 13, which gives
    // (123, 113).
    const double want[3][2] = {{123, 113}, {100, 73}, {76, 113}};
    for (int i = 0; i < 3; ++i) {
        const auto [x, y] = Centre(pixels, kIconColours[i]);
        EXPECT_NEAR(x, want[i][0], 1.0) << i;
        EXPECT_NEAR(y, want[i][1], 1.0) << i;
    }
    // Only the front item is bright.
    EXPECT_EQ(pixels[113 * 640 + 123] & 0xFFFFFFu, 0xFF0000u);
    // The green icon was filled with 255 and shows as 0x87, or 135, so items behind the front one
    // are drawn at about half strength.
    EXPECT_EQ(pixels[73 * 640 + 100] & 0xFFFFFFu, 0x008700u);

    // -1 is a free slot. The blue item after it must still appear, so a free slot may not end the
    // drawing.
    GearSlots[1] = -1;
    const auto without = Draw(nullptr);
    EXPECT_EQ(Centre(without, kIconColours[1]).first, -1.0);
    EXPECT_NE(Centre(without, kIconColours[2]).first, -1.0);
}

TEST_F(GearRingDrawTest, TheDescriptionFadesInWhileXIsHeld) {
    Player heroine;
    // Finds the topmost lit row to the right of the wheel, or -1 if there is none, and the highest
    // low byte there, which serves as the brightness of the text.
    auto changedRows = [&](int held, int& first, int& brightest) {
        ButtonHoldCounters.X = held;
        const auto pixels = Draw(&heroine);
        first = -1;
        brightest = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 160; x < 640; ++x) {  // right of the wheel
                const uint32_t rgb = pixels[y * 640 + x] & 0xFFFFFFu;
                if (rgb == 0) continue;
                if (first < 0) first = y;
                brightest = std::max<int>(brightest, rgb & 255);
            }
        }
    };
    int first = 0, brightest = 0;
    // At 25 frames nothing shows yet. At 26 the text is faint, about 15 of 255, and its top lies
    // in rows 74 to 83. At 36 it has full strength and starts in rows 94 to 103, where it still is
    // at 90.
    changedRows(25, first, brightest);
    EXPECT_EQ(first, -1);
    changedRows(26, first, brightest);
    EXPECT_GE(first, 74);
    EXPECT_LT(first, 84);
    EXPECT_NEAR(brightest, 15, 1);
    changedRows(36, first, brightest);
    EXPECT_GE(first, 94);
    EXPECT_LT(first, 104);
    EXPECT_EQ(brightest, 255);
    changedRows(90, first, brightest);
    EXPECT_GE(first, 94);
    EXPECT_LT(first, 104);
}

TEST_F(GearRingDrawTest, TheCurseCrossesTheWheel) {
    CrossImage = CreateDrawableScreen(9, 9, 0);
    FillGraphColor(CrossImage, 255, 255, 255);
    Player heroine;
    // With the slots free, no icon can light the pixel at the centre of the wheel.
    GearSlots[0] = GearSlots[1] = GearSlots[2] = -1;
    EXPECT_EQ(Draw(&heroine)[100 * 640 + 100] & 0xFFFFFFu, 0u);
    // A timer of 0 already counts as cursed, while a default Player shows no cross, so 0 must not
    // be used for "no curse". The white cross reads 160 and not 255 because it is blended over
    // black.
    heroine.statusTimers[kStatusCurse] = 0;
    EXPECT_EQ(Draw(&heroine)[100 * 640 + 100] & 0xFFu, 160u);
    // Without a heroine there is no timer to read, and no cross is drawn.
    EXPECT_EQ(Draw(nullptr)[100 * 640 + 100] & 0xFFFFFFu, 0u);
}

TEST_F(GearRingDrawTest, ATurnSwingsTheItemsBackIntoPlace) {
    GearTurn = 10;
    RotateItemGear();  // the slots turn at once; the picture follows over ten frames
    const auto mid = Draw(nullptr);
    // At GearTurn 9 the ring stands most of a third of a turn back, so the new
    // front item (green) is still near the place it came from.
    const auto [x, y] = Centre(mid, kIconColours[1]);
    EXPECT_LT(y, 100);
    // Nine more calls take GearTurn from 9 to 0, and green ends its way from the top place at
    // (100, 73) to the front one at (123, 113).
    for (int i = 0; i < 9; ++i) RotateItemGear();
    const auto rest = Draw(nullptr);
    const auto [rx, ry] = Centre(rest, kIconColours[1]);
    EXPECT_NEAR(rx, 123, 1.0);
    EXPECT_NEAR(ry, 113, 1.0);
}
