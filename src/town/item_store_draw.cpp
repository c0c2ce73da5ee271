// Drawing the general store: the buy and sell lists (previews at the right
// of the top menu that slide left when chosen), the top menu, the quantity
// dialog with its burst of light after a trade, and the money box.
#include "town/item_store.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "core/random.h"
#include "items/item_table.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr char kTopMenuEntries[3][24] = {"アイテムを買う", "アイテムを売る", "所持品を確認"};
constexpr int kListWidth = 482;
// A preview that is fully in sits at x 320, beyond this limit, so it costs no drawing.
constexpr int kHiddenAt = 300;  // a list further right is not drawn
constexpr int kSparkleCount = 300;

double Ease(double t) { return std::sin(std::clamp(t, 0.0, 1.0) * kPi / 2); }
int Trunc(double v) { return static_cast<int>(v); }
uint32_t Grey() { return PackColor(100, 100, 100); }

// The point at `d` pixels along the border of the dialog's burst rectangle:
// the top edge rightwards, the right edge down, the bottom edge leftwards,
// the left edge up.
void BorderPoint(int d, double& x, double& y) {
    // The sides are 292 and 110, so the border is 804 pixels long and d must lie in 0 to 803. For
    // example, d = 300 is 8 pixels down the right edge, at (468, 165).
    constexpr int left = 176, top = 157, right = 468, bottom = 267;
    constexpr int w = right - left, h = bottom - top;
    if (d < w) {
        x = left + d, y = top;
    } else if (d < w + h) {
        x = right, y = top + (d - w);
    } else if (d < 2 * w + h) {
        x = right - (d - w - h), y = bottom;
    } else {
        x = left, y = bottom - (d - 2 * w - h);
    }
}
}  // namespace

void ItemStore::DrawTopMenu(int alpha) const {
    DrawWindowFrame(62, 29, 115, 21, alpha);
    DrawMenuList(63, 31, kTopMenuEntries[0], 3, sizeof kTopMenuEntries[0], 0, menuCursor, 0, alpha, 0);
}

void ItemStore::DrawListFrame(int x, const char* title, const char* header) const {
    DrawWindowFrame(x + 360, 30, 447, 202, 255);
    DrawStringWithFont(x + 379, 23, title, StandardColours.White, SmallFont);
    DrawStringWithFont(x + 787, 23, header, StandardColours.White, SmallFont);
}

// x shifts the whole list: 320 is hidden, 0 is the preview beside the top menu and -320 is the
// chosen list at the left.
void ItemStore::DrawBuyList(int x) const {
    if (x > kHiddenAt || stock == nullptr) return;
    DrawListFrame(x, "購入するアイテム", "所持数／在庫数");
    // Prices are drawn only for a chosen list, because unitPrices belongs to the list screen last
    // started. A preview also passes -1 in place of a cursor.
    const bool chosen = GameFloor >= kStoreList;
    DrawItemList(stock, listScroll[0], kStoreListRows, listLast[0] + 1, chosen ? listCursor[0] : -1, x + 360, 30,
                 255, nullptr, 0, kListWidth);
    SetBlendMode(0, 255);
    for (int r = 0; r < kStoreListRows; ++r) {
        const int i = listScroll[0] + r;
        if (i > listLast[0]) break;
        const int y = 65 + 21 * r;
        char text[32];
        std::snprintf(text, sizeof text, "x%2d", heldCounts[i]);
        // Grey marks an item the bag doesn't hold, and below it a price above the purse.
        DrawStringWithFont(x + 797, y, text, heldCounts[i] == 0 ? Grey() : StandardColours.White, MenuFont);
        if (!chosen) continue;
        std::snprintf(text, sizeof text, "%6dG", unitPrices[i]);
        DrawStringWithFont(x + 712, y, text, unitPrices[i] > *purse ? Grey() : StandardColours.White, MenuFont);
    }
}

// The factor fades only the item rows; the frame and the prices keep their full strength. Draw
// uses it to bring the rows back after a sort.
void ItemStore::DrawSellList(int x, double factor) const {
    if (x > kHiddenAt) return;
    DrawListFrame(x, "売却するアイテム", "Ａキーでソート");
    const bool chosen = GameFloor >= kStoreList;
    DrawItemList(bag, listScroll[1], kStoreListRows, listLast[1] + 1, chosen ? listCursor[1] : -1, x + 360, 30,
                 Trunc(255 * factor), nullptr, 0, kListWidth);
    SetBlendMode(0, 255);
    if (!chosen) return;
    for (int r = 0; r < kStoreListRows; ++r) {
        const int i = listScroll[1] + r;
        if (i > listLast[1]) break;
        char text[32];
        std::snprintf(text, sizeof text, "%6dG", unitPrices[i]);
        DrawStringWithFont(x + 712, 65 + 21 * r, text, StandardColours.White, MenuFont);
    }
}

void ItemStore::DrawTradeBurst(double burst) const {
    // The shop's seal, widening and flattening as the burst runs.
    SetBlendMode(2, std::min(Trunc(600 * (1 - burst)), 255));
    // Two copies of the seal spread at different speeds. At burst 0.5 they measure about 752 by 80
    // and 1060 by 160, both centred on (321, 212).
    const double widths[2] = {342 * (1 + 2.4 * burst), 342 * (1 + 4.2 * burst)};
    const double heights[2] = {160 * (1 - burst), 320 * (1 - burst)};
    for (int k = 0; k < 2; ++k) {
        DrawGraphStretched(Trunc(321 - widths[k] / 2), Trunc(212 - heights[k] / 2), Trunc(321 + widths[k] / 2),
                           Trunc(212 + heights[k] / 2), applyGraph, 0);
    }
}

// Serves the open dialog and its two ways out. Fade is the opacity, and a burst above 0 draws the
// seal in place of the window frame. The last digit of GameFloor names the list, which holds for
// the dialog codes as well as the list codes that follow them.
void ItemStore::DrawQuantityDialog(double fade, double burst) const {
    const int list = GameFloor % 10 == 1 ? 1 : 0;
    const ItemSlot& entry = (list == 0 ? stock : bag)[listCursor[list]];
    const int alpha = Trunc(255 * fade);
    if (burst > 0) {
        DrawTradeBurst(burst);
    } else {
        DrawWindowFrame(164, 145, 200, Trunc(30 * fade), alpha);
    }
    SetBlendMode(1, alpha);
    // An entry without a record shows no icon and no name, while the rest of the dialog is still
    // drawn.
    if (const ItemRecord* record = ItemRecordOf(entry.handle); record != nullptr) {
        if (record->icon < kItemIconCount) DrawGraphAt(194, 180, ItemIcons[record->icon], 1);
        char name[kItemNameTextSize];
        FormatItemName(entry.handle, name, sizeof name);
        DrawStringWithFont(232, 184, name, StandardColours.White, MenuFont);
    }
    DrawStringWithFont(241, 201, list == 0 ? "所持 + 購入" : "所持 - 売却", StandardColours.White, SmallFont);
    char text[48];
    if (list == 0) {
        std::snprintf(text, sizeof text, "%2d + %2d", heldCounts[listCursor[0]], menuCursor);
    } else {
        std::snprintf(text, sizeof text, "%2d - %2d", entry.count, menuCursor);
    }
    DrawStringWithFont(Trunc(218 + 38 * burst), 212, text, StandardColours.White, MenuFont);
    // The arrows jump 3 pixels outwards for the second half of each 30 frames.
    const int bob = SceneFrameCount % 30 >= 15 ? 3 : 0;
    // An arrow appears only if the quantity can still go that way, up to maxQuantity or down to 1.
    if (menuCursor < maxQuantity) DrawGraphRotated(322, 205 - bob, 1.0, 0.0, ListArrowImage, 1, 0);
    if (menuCursor > 1) DrawGraphRotated(322, 235 + bob, 1.0, kPi, ListArrowImage, 1, 0);
    // Swings from 0 to 200 and back in 30 frames, which turns the star and the word from yellow to
    // near white.
    const int v = Trunc(100 - 100 * std::cos(2 * kPi * SceneFrameCount / 30.0));
    SetBlendMode(2, alpha);
    SetDrawTint(255, 255, v);
    DrawGraphRotated(349, 218, 0.6, 2 * kPi * SceneFrameCount / 50.0, CursorStarImages[0], 1, 0);
    SetDrawTint(255, 255, 255);
    SetBlendMode(1, alpha);
    DrawStringWithFont(365, 210, list == 0 ? "購入" : "売却", PackColor(255, 255, v), MenuFont);
    DrawGraphAt(357, 186, ScorePlateImage, 1);
    // Multiplied in 64 bits, as a high price times the quantity may not fit an int: 50,000,000
    // times 99 is 4,950,000,000.
    const long long total = static_cast<long long>(unitPrices[listCursor[list]]) * menuCursor;
    std::snprintf(text, sizeof text, "%s%6lld", list == 0 ? "-" : "+", total);
    DrawStringWithFont(372, 186, text, StandardColours.White, MenuFont);
    if (burst > 0) {
        SetBlendMode(2, Trunc(255 * (1 - burst)));
        SetDrawTint(255, 120, 60);
        // Both counters advance together, so the difference stays the same through the burst. Each
        // sparkle then reads the same table entry every frame and keeps its starting point instead
        // of flickering about.
        const int stamp = SceneFrameCount - menuFrame;
        for (int j = 0; j < kSparkleCount; ++j) {
            // The mask wraps the index and needs a table size that is a power of two. The divisor
            // is 1, 2 or 3 as j passes 128 and 256, so sparkles further on get smaller values.
            const int value = RandomTable[(j + stamp) & (kRandomTableSize - 1)] / (j / 128 + 1);
            double sx = 0, sy = 0;
            BorderPoint(value % 804, sx, sy);
            // Scatters the point by up to 10 pixels to either side of the border.
            sx += (value % 337) / 337.0 * 20 - 10;
            sy += (value % 411) / 411.0 * 20 - 10;
            const double phi = std::atan2(sy - 211, sx - 320);
            // The sparkles fly outwards from about the middle of the dialog, 18 to 24 pixels by
            // the end of the burst, and 2.5 times as far sideways.
            const double r = (18 + 6.0 * (value % 114) / 114) * burst;
            DrawGraphRotated(Trunc(sx + 2.5 * r * std::cos(phi)), Trunc(sy + r * std::sin(phi)),
                             1.1 + 1.7 * (value % 77) / 77.0, kPi / 4, StardustImages[1], 0, 0);
        }
        SetDrawTint(255, 255, 255);
    }
    SetBlendMode(0, 255);
}

// Picks the picture from the screen code and menuFrame alone, so the ranges below must be tested
// in rising order. Each screen's opening also plays the closing of the one before it.
void ItemStore::Draw() {
    const int code = GameFloor;
    const double e = Ease(menuFrame / static_cast<double>(kStoreSlideFrames));
    // Only a fresh entry fades out the captured map; returns from other screens skip it.
    if (code == kStoreCode) {
        SetBlendMode(1, std::clamp((40 - menuFrame) * 255 / 40, 0, 255));
        DrawGraphAt(0, 0, WorkScreen, 0);
        SetBlendMode(0, 255);
    }
    const int list = code % 10 == 1 ? 1 : 0;
    auto drawList = [&](int x, double factor) {
        if (list == 0) {
            DrawBuyList(x);
        } else {
            DrawSellList(x, factor);
        }
    };
    if (code < kStoreList) {
        DrawTopMenu(Trunc(255 * e));
        int buyX = Trunc((1 - Ease(previewSlide[0] / static_cast<double>(kStoreSlideFrames))) * 320);
        int sellX = Trunc((1 - Ease(previewSlide[1] / static_cast<double>(kStoreSlideFrames))) * 320);
        // Coming back from a list, its preview is already fully out, so this moves it from -320 to
        // 0, the reverse of the way it went.
        if (code == kStoreMenuBack) buyX -= Trunc(320 * (1 - e));
        if (code == kStoreMenuBack + 1) sellX -= Trunc(320 * (1 - e));
        DrawBuyList(buyX);
        DrawSellList(sellX, 1.0);
    } else if (code < kStoreListCancelled) {
        DrawTopMenu(Trunc(255 * (1 - e)));
        // Carries the preview on from 0 to -320 while the top menu fades.
        drawList(Trunc(-320 * e), 1.0);
    } else if (code < kStoreListTraded) {
        drawList(-320, 1.0);
        // After a cancel the list stands still and the dialog fades out over it.
        DrawQuantityDialog(1 - e, 0);
    } else if (code < kStoreSellSorted - 1) {
        // After a trade the dialog fades in 18 frames, while the burst runs for 22.
        drawList(-320, 1.0);
        DrawQuantityDialog(1 - e, Ease(menuFrame / 22.0));
    } else if (code < kStoreDialog) {
        DrawSellList(-320, e);
    } else {
        drawList(-320, 1.0);
        DrawQuantityDialog(e, 0);
    }
    // The money box slides in from x 775 to 515 on entry and after the gear screen; elsewhere it
    // stays in place.
    const double k = code == kStoreCode || code == kStoreGearBack ? e : 1.0;
    DrawMoneyBox(Trunc(515 + 260 * (1 - k)), 336, 1.0);
}
