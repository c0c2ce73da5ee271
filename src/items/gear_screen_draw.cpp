// The gear screen's drawing: the tab window sliding in and out on the left,
// the three stacked item windows, and beside the open page the gear ring or
// the worn rings.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "core/rounding.h"
#include "items/equipment.h"
#include "items/gear_view.h"
#include "town/ring_carry_list.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"

#include <algorithm>
#include <iterator>
#include <numbers>

namespace {
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr int kBlendNone = 0;
constexpr int kBlendAlpha = 1;
constexpr int kFadeFrames = 40;
// Six bytes for the longest name plus its terminating zero. The menu list gets the first name and
// this stride, so the two must change together.
constexpr int kTabNameStride = 7;
// "消費", "リング", "素材" in Shift-JIS, written out so that the array's
// size holds whatever the compiler's execution character set.
constexpr char kTabNames[kGearTabCount][kTabNameStride] = {
    "\x8F\xC1\x94\xEF", "\x83\x8A\x83\x93\x83\x4F", "\x91\x66\x8D\xDE"};
// The ring page can mark as many lines as there are carried rings, more than the gear page's three
// slots, so the mark array takes this size.
constexpr int kMaxMarks = kRingCarryCount;

int I(double v) { return TruncToInt(v); }

void DrawBackground(const GearView& v) {
    if (v.backgroundStyle == 0) {
        // At frame 10 the opacity is 30 × 255 / 40 = 191, and from frame 40 it is 0. The clamp is
        // needed because the frame count runs on after the fade.
        SetBlendMode(kBlendAlpha, std::clamp((kFadeFrames - v.frame) * 255 / kFadeFrames, 0, 255));
        DrawGraphAt(0, 0, WorkScreen, 0);
    } else {
        SetBlendMode(kBlendNone, 255);
        DrawGraphAt(0, 0, WorkScreen, 0);
        SetBlendMode(kBlendAlpha, std::clamp(v.frame * 255 / kFadeFrames, 0, 255));
        // Drawn over the opaque capture with rising opacity: 63 at frame 10, 255 from frame 40 on.
        DrawGraphAt(0, 0, WorkScreenAlpha, 1);
    }
    // Blend settings stay in force for later draws, so the windows that follow need them put back
    // to opaque.
    SetBlendMode(kBlendNone, 255);
}

// The lines of `list` holding each handle (-1 for none or not found).
int MarkLines(const ItemSlot* list, int count, const ItemHandle* handles, int n, int* marks) {
    // Keeps the writes inside the caller's array of kMaxMarks entries.
    n = std::clamp(n, 0, kMaxMarks);
    for (int i = 0; i < n; ++i) marks[i] = handles[i] == -1 ? -1 : FindPairByKey(list, count, handles[i]);
    return n;
}

void DrawText(double x, double y, const char* text, int font) {
    DrawStringWithFont(I(x), I(y), text, StandardColours.White, font, 0, 0);
}

void DrawWornRings(const GearView& v, double x, double yr) {
    DrawWindowFrame(I(x + 632), I(yr), 55, 173, 255);
    DrawText(x + 642, yr + 280, "Zで装着、左シフトで外す", SmallFont);
    const int n = v.RingPlaces();
    double line = yr + 32;
    for (int i = 0; i < n; ++i) {
        const ItemRecord* r = ItemRecordOf(v.ringList[i]);
        if (!r) continue;
        double nameX = x + 660;
        // A ring without a usable icon number keeps its name at the icon's position; otherwise the
        // name moves 18 to the right.
        if (r->ringIcon > 0 && r->ringIcon < static_cast<int>(std::size(RingIcons))) {
            DrawGraphAt(I(x + 660), I(line), RingIcons[r->ringIcon], 1);
            nameX = x + 678;
        }
        DrawText(nameX, line, r->name, MenuFont);
        // Reached only for a place that has a record, so empty places leave no gaps in the list.
        line += 21;
    }
}
}  // namespace

void DrawGearScreen(const GearView& v, const int* clock) {
    if (!clock || GameFloor < kGearScreenFirst || GameFloor > kGearScreenLast) return;
    const int d = GameFloor % 10;
    // Only the ones digit counts: 20002 and 20012 both show page 1. Digits 0 and 4 … 9 give -1, no
    // open page.
    const int page = d >= 1 && d <= kGearTabCount ? d - 1 : -1;
    DrawBackground(v);

    // The tab window rises into place as the screen opens and slides out to
    // the left while a page is open.
    const double opened = std::max(v.openAmount[0], v.openAmount[1]) / 12.0;
    double x;
    double y;
    if (d == 0) {
        const double a = std::clamp(*clock / 30.0, 0.0, 1.0);
        // Falls from 400 at clock 0 to about 117 at clock 15 and 0 from clock 30 on.
        y = 400.0 * (1.0 - TableSin(a * kHalfPi));
        // As a closed page's panels count down from 12 to 0, x returns from -175 to 0, quickly at
        // first and then slowing.
        x = 175.0 * (TableSin(std::clamp(1.0 - opened, 0.0, 1.0) * kHalfPi) - 1.0);
    } else {
        y = 0.0;
        x = -175.0 * TableSin(std::clamp(opened, 0.0, 1.0) * kHalfPi);
    }
    DrawWindowFrame(I(x + 42), I(y + 90), 28, 46, 255);
    DrawMenuList(I(x + 42), I(y + 90), kTabNames[0], kGearTabCount, kTabNameStride, 0, v.tab, 0, 255, 0);
    DrawMoneyBox(I(x + 84), I(y + 259), 1.0);

    int marks[kMaxMarks];
    int markCount = 0;
    if (page == 0) markCount = MarkLines(v.tabs[0], v.tabCount[0], GearSlots, kGearSlotCount, marks);
    if (page == 1) markCount = MarkLines(v.tabs[1], v.tabCount[1], v.ringList, v.RingPlaces(), marks);

    for (int t = 0; t < kGearTabCount; ++t) {
        // The spacing of 348 matches the scroll target of 30 - 348 × tab, so the chosen window
        // settles at y = 30: for tab 1, -318 + 348.
        const int yt = I(v.pageScroll) + 348 * t;
        const bool shown = t == page;
        DrawWindowFrame(I(x + 180), yt, 340, 202, 255);
        DrawItemList(v.tabs[t], v.firstLine[t], kGearPageLines, v.tabCount[t], shown ? v.cursor[t] : -1, I(x + 180),
                     yt, 255, shown ? marks : nullptr, shown ? markCount : 0, 380);
        if (shown) DrawText(x + 500, yt - 7, "Ａキーでソート", SmallFont);
    }

    // The ring is placed relative to pageScroll, so it travels with the first page's window, and
    // it stays until the panel count has run down to 0.
    if (v.openAmount[0] > 0) {
        DrawText(x + 660, v.pageScroll + 68, "Zで装着、左シフトで外す", SmallFont);
        DrawItemGearRing(nullptr, x + 710, v.pageScroll + 136, 0.0);
    }
    // The extra 348 sets the worn rings beside the second window.
    if (v.openAmount[1] > 1) DrawWornRings(v, x, v.pageScroll + 348);
    SetBlendMode(kBlendNone, 255);
}
