/*
 * Paints lists, rarity stars and item icons through the kit's blend mode and tint, which are
 * shared state, so the order of the calls matters. Text lists take their pulse from a timer of
 * their own, item lists from SceneFrameCount; both turn it into a green value that colours the
 * cursor line and its star. Item handles are resolved to records first, and icon numbers are
 * checked against their tables before the images are looked up.
 */
#include "core/menu_lists.h"

#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "items/item_handle.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

int MenuPulseTimers[kMenuPulseTimerCount] = {};

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kBlendNone = 0;
constexpr int kBlendAlpha = 1;
constexpr int kBlendAdd = 2;
constexpr int kMaxListLines = 30;
constexpr int kLineStep = 21;
constexpr int kRingIconCount = 47;

int* PulseTimer(int list) { return list >= 0 && list < kMenuPulseTimerCount ? &MenuPulseTimers[list] : nullptr; }

// The green part of the cursor line's pulsing yellow at pulse time t.
int PulseGreen(int t) { return static_cast<int>(100.0 - 100.0 * TableCos(kTwoPi * t / 30.0)); }

// The star that marks the cursor line, centred at (cx, cy); leaves the alpha
// blend at `alpha` and a white tint for the text that follows.
void DrawCursorStar(int cx, int cy, int t, int green, int alpha) {
    // Additive blending makes the star glow over the background. It turns once in 50 counts while
    // the colour pulse takes 30, so the two drift against each other.
    SetBlendMode(kBlendAdd, alpha);
    SetDrawTint(255, 255, green);
    DrawGraphRotated(cx, cy, 0.6, kTwoPi * t / 50.0, CursorStarImages[0], 0, 0);
    SetDrawTint(255, 255, 255);
    SetBlendMode(kBlendAlpha, alpha);
}

// A bit counts only when it is set now and was clear in the frame before; one such bit of the mask
// is enough.
bool NewlyPressed(uint32_t mask) { return (GameInput.ButtonsNow & ~GameInput.ButtonsPrevious & mask) != 0; }

// An index outside the table gives -1 instead of a read past its end.
int IconOf(int table, int count, const int* icons) { return table >= 0 && table < count ? icons[table] : -1; }

bool IsMarked(int index, const int* marked, int nmarked) {
    if (!marked) return false;
    // The marks are indexes into the whole list, not rows on the screen, so they stay right while
    // the list scrolls.
    for (int i = 0; i < nmarked; ++i) {
        if (marked[i] == index) return true;
    }
    return false;
}

// The band of the rarity stars.
bool ShowsRarity(int id) {
    return (id >= kMagicItemIdBegin && id < kWeaponItemIdEnd) || (id >= kRingIdBegin && id < 30000) || id == -1;
}
}  // namespace

void DrawMenuList(int x, int y, const char* texts, int n, int stride, int list, int cursor, int xoff, int alpha,
                  int xstep) {
    int* timer = PulseTimer(list);
    // The reset comes before the timer is read, so the frame of the key press already draws the
    // start of the pulse.
    if (timer && NewlyPressed(BTN_DOWN | BTN_UP | BTN_Z | BTN_X | BTN_ESC)) *timer = 0;
    const int t = timer ? *timer : 0;
    SetBlendMode(kBlendAlpha, alpha);
    // Null texts give no lines, but the blend mode is still reset and the timer still advances.
    const int lines = texts ? std::min(n, kMaxListLines) : 0;
    for (int i = 0; i < lines; ++i) {
        const int lx = x + xoff + 52 + i * xstep;
        const int ly = y + 32 + kLineStep * i;
        uint32_t colour = StandardColours.White;
        if (i == cursor) {
            // Green is 0 at t 0, 200 at t 15 and 0 again at t 30: the line goes from full yellow
            // to pale yellow and back.
            const int green = PulseGreen(t);
            colour = PackColor(255, 255, green);
            DrawCursorStar(lx - 16, ly + 6, t, green, alpha);
        }
        DrawStringWithFont(lx, ly, texts + static_cast<ptrdiff_t>(i) * stride, colour, MenuFont, 0, 0);
    }
    SetBlendMode(kBlendNone, 255);
    if (timer) *timer += FrameTiming.DrawInterval;
}

void DrawItemList(const ItemSlot* slots, int first, int lines, int n, int cursor, int x, int y, int alpha,
                  const int* marked, int nmarked, int width) {
    if (!slots) return;
    x += 52;
    SetBlendMode(kBlendAlpha, alpha);
    const int font = width < 200 ? SmallFont : MenuFont;
    const int t = SceneFrameCount;
    const int last = std::min(first + lines, n);
    int drawn = 0;
    // Rows are placed by k - first, so with first -2 and 10 lines, entries 0 … 7 start on the
    // third row.
    for (int k = std::max(first, 0); k < last; ++k, ++drawn) {
        const int ly = y + 32 + kLineStep * (k - first);
        const ItemSlot& slot = slots[k];
        const ItemRecord* record = LoadedItemRecordOf(slot.handle);
        uint32_t colour = StandardColours.White;
        if (k == cursor) {
            const int green = PulseGreen(t);
            colour = PackColor(255, 255, green);
            DrawCursorStar(x - 16, ly + 6, t, green, alpha);
        }
        // The row of an unloaded item stays empty but keeps its height, since `continue` still
        // raises `drawn`; a cursor star is already there.
        if (!record) continue;
        const bool isMarked = IsMarked(k, marked, nmarked);
        const uint32_t edge = isMarked ? StandardColours.MutedBlue : StandardColours.Black;
        // A ring icon from 1 up replaces the item icon; 0 falls through to the item icon at half
        // size.
        if (record->ringIcon >= 1) {
            DrawGraphAt(x - 4, ly, IconOf(record->ringIcon, kRingIconCount, RingIcons), 1);
        } else {
            DrawGraphRotated(x + 7, ly + 11, 0.5, 0.0, IconOf(record->icon, kItemIconCount, ItemIcons), 1, 0);
        }
        // The stars start at half the width but no further than 170: width 300 gives 150, width
        // 400 gives 170.
        DrawRarityStars(x + std::min(170, width / 2), 9.0, ly + 6, static_cast<int8_t>(record->baseRank), record->id);
        char text[kItemNameTextSize];
        FormatItemName(slot.handle, text, sizeof text);
        DrawStringWithFont(x + 14, ly, text, colour, font, edge, 0);
        std::snprintf(text, sizeof text, "x%2d", slot.count);
        DrawStringWithFont(x + width - 37, ly + 3, text, StandardColours.White, SmallFont, edge, 0);
        if (isMarked) DrawStringWithFont(x, ly + 1, "E", StandardColours.White, SmallFont, edge, 0);
    }
    // The top of the line below the last one drawn; the arrows jump 3 pixels
    // every 15 frames.
    const int below = y + 32 + kLineStep * drawn;
    const int bob = (SceneFrameCount % 30) / 15;
    const double arrowX = x + 0.45 * width;
    if (first > 0) DrawGraphRotated(arrowX, y + 27 - 3 * bob, 1.0, 0.0, ListArrowImage, 1, 0);
    // The down arrow is the up arrow's image turned by half a circle.
    if (first + lines < n) DrawGraphRotated(arrowX, below + 5 + 3 * bob, 1.0, std::numbers::pi, ListArrowImage, 1, 0);
    if (n > lines && n > 0) {
        const int barX = x + width - 8;
        const uint32_t white = StandardColours.White;
        DrawDot(barX, y + 30, white);
        DrawDot(barX, below - 1, white);
        const double span = below - 2 - (y + 32);
        // The bar covers the shown share of the list: with y 0, 10 of 40 entries and first 10, the
        // span is 208 and the bar runs from 84 to 136.
        const int top = y + 32 + static_cast<int>(span * std::max(first, 0) / n);
        const int bottom = y + 32 + static_cast<int>(span * std::min(first + lines, n) / n);
        DrawLineShape(barX, top, barX, bottom, white);
    }
    SetBlendMode(kBlendNone, 255);
}

void DrawRarityStars(double x, double step, int y, int stars, int id) {
    if (!ShowsRarity(id)) return;
    // A rank is a signed byte: no more stars than that can ask for.
    stars = std::min(stars, 127);
    for (int i = 0; i < stars; ++i, x += step) {
        // Set once at the eighth star, the tint holds for the rest; the first seven take the tint
        // the caller left. A count of 0 or less draws none.
        if (i == 7) SetDrawTint(255, 255, 90);
        DrawGraphAt(static_cast<int>(x), y, RarityStarImage, 1);
    }
    SetDrawTint(255, 255, 255);
}

void DrawItemEntry(int handle, int x, int y, bool bright, bool freeUse) {
    const ItemRecord* record = LoadedItemRecordOf(handle);
    if (!record) return;
    const int id = record->id;
    bool freeMark = false;
    if (id >= kMagicItemIdBegin && id < kWeaponItemIdEnd) {
        // An unusable item turns grey whatever the caller asked, and cannot get the infinity mark.
        if (!CanUseItem(handle)) {
            bright = false;
        } else if (freeUse && !IsWeaponId(id)) {
            freeMark = true;
        }
    }
    // This grey also holds for the mark or charges below unless they set a tint of their own.
    if (!bright) SetDrawTint(135, 135, 135);
    DrawGraphRotated(x, y, 1.0, 0.0, IconOf(record->icon, kItemIconCount, ItemIcons), 1, 0);
    if (freeMark) {
        // Blue for 4 counts, then 4 counts in the tint already set; that alternation is the
        // blinking.
        if (SceneFrameCount % 8 < 4) {
            if (bright) {
                SetDrawTint(107, 142, 255);
            } else {
                SetDrawTint(50, 70, 128);
            }
        }
        DrawGraphRotated(x, y - 2, 1.0, 0.0, HyperInfinityImage, 1, 0);
    } else if (GetMaxCharges(handle) > 0 && (!IsWeaponId(id) || HandleCharges(handle) > 0)) {
        char charges[kChargeTextSize];
        FormatItemCharges(handle, charges, sizeof charges);
        if (IsItemFull(handle)) {
            if (bright) {
                SetDrawTint(255, 255, 0);
            } else {
                SetDrawTint(135, 135, 0);
            }
        }
        if (IsWeaponId(id)) {
            // One byte more than the charge text, for the plus sign.
            char text[kChargeTextSize + 1];
            std::snprintf(text, sizeof text, "+%s", charges);
            DrawCellText(x + 6, y - CellFontMetrics[4].height + 16, text, 4);
        } else {
            // Cell font 3 up to the decimal point, the point and what follows
            // in the smaller font 4 (DrawCellText switches there).
            DrawCellText(x + 6, y - CellFontMetrics[3].height + 13, charges, 3);
        }
    }
    SetDrawTint(255, 255, 255);
}
