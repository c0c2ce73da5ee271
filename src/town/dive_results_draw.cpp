// The second and third result screens of a dive: the window growing from
// the centre, the lines one by one, the two lists and the counting total.
#include "town/wmap_draw.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/draw_primitives.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "dungeon/dungeon_info.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "items/item_table.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "town/world_map.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {
constexpr double kTurn = 2 * std::numbers::pi;
constexpr int kLineSize = 80;  // 79 bytes and the terminator
constexpr int kColumn = 109;   // c
constexpr int kPointsX = 446;
constexpr int kListRows = 7;
constexpr int kUnknownItemIcon = kItemIconCount - 1;

enum Outcome { kCleared = 0, kFell = 1, kReturned = 2 };

// Point values are computed in 64 bits but printed with %d, so they are pinned to the int range
// rather than wrapped.
int Held(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

uint32_t White() { return PackColor(255, 255, 255); }

void Text(int x, int y, const char* text, int font = MenuFont, uint32_t colour = 0xFFFFFFFF) {
    // 0xFFFFFFFF stands for "no colour given" and is replaced by the packed white at the time of
    // the call.
    DrawStringToHandle(x, y, text, colour == 0xFFFFFFFF ? White() : colour, font);
}

// The format must take exactly one int, as Held returns one.
void Points(int x, int y, int64_t points, const char* format = "%6dpts.") {
    char text[kLineSize];
    FormatBounded(text, sizeof text, format, Held(points));
    Text(x, y, text);
}

uint32_t HeadlineColour(int outcome, int t) {
    switch (outcome) {
    // The green part falls from 255 in steps of 22 and restarts every 12 frames; its lowest value
    // is 255 - 22 * 11 = 13, so it needs no clamp.
    case kCleared: return PackColor(255, 255 - 22 * (t % 12), 0);
    case kFell: return PackColor(160, 0, static_cast<int>(110 + 60 * std::cos(kTurn * t / 64)));
    // The wave peaks at 220 + 40 = 260, hence the cap at 255.
    default: return PackColor(100, 170, std::min(255, static_cast<int>(220 + 40 * std::cos(kTurn * t / 230))));
    }
}

void DrawHeadline(int outcome, int t, int y) {
    char floor[kLineSize];
    FormatFloorText(floor, sizeof floor, CurrentDungeon.floor_view, CurrentDungeon.depth);
    char name[sizeof CurrentDungeon.name];
    CopyShiftJisBounded(name, sizeof name, CurrentDungeon.name);
    char text[kLineSize];
    if (outcome == kCleared) {
        FormatBounded(text, sizeof text, "「%s」をクリアした！", name);
    } else if (outcome == kFell) {
        FormatBounded(text, sizeof text, "「%s」の %s にて力尽きた…。", name, floor);
    } else {
        FormatBounded(text, sizeof text, "「%s」の %s から帰還した。", name, floor);
    }
    const uint32_t colour = HeadlineColour(outcome, t);
    Text(106, y, text, MenuFont, colour);
    // The underline grows from x 102 to 549 over 139 frames. The frame count runs far beyond that,
    // so EaseIn has to hold its end value.
    DrawThickLine(colour, 102, y + 18, 102 + 447 * EaseIn(t / 139.0), y + 18, 1);
}

void DrawMoneyLine(int y) {
    char text[kLineSize];
    FormatBounded(text, sizeof text, "●　　　 x%2d", 10);
    Text(kColumn, y, text);
    DrawGraphAt(kColumn + 20, y, ScorePlateImage, 1);
    // The clamp guarantees three digit characters, each a valid index into DigitsMedium; a minus
    // sign would index before the array. The points at the end of the line still come from the
    // full amount.
    FormatBounded(text, sizeof text, "%03d", std::clamp(DungeonMoney, 0, 999));
    int cell = 0, h = 0;
    QueryGraphSize(DigitsMedium[0], &cell, &h);
    for (int i = 0; text[i] != '\0'; ++i) DrawGraphAt(kColumn + 40 + i * cell, y, DigitsMedium[text[i] - '0'], 1);
    // The 64-bit factor makes the product wide before Points limits it.
    Points(kPointsX, y, 10LL * DungeonMoney);
}

void DrawGearLine(int slot, int y) {
    const ItemHandle h = GearSlots[slot];
    const ItemRecord* r = h != -1 ? ItemRecordOf(h) : nullptr;
    // An empty slot and a handle without a record both show the dash. After a fall
    // FirstResultFrame has emptied the slots, so all three lines do.
    if (r == nullptr) {
        Text(kColumn + 60, y, " - ", SmallFont);
        return;
    }
    char name[kItemNameTextSize];
    FormatItemName(h, name, sizeof name);
    Text(kColumn + 60, y, name, SmallFont);
    // An icon number past the table falls back to its last image.
    const int icon = r->icon < kItemIconCount ? r->icon : kUnknownItemIcon;
    DrawGraphRotated(kColumn + 38, y + 8, 0.6, 0.0, ItemIcons[icon], 1, 0);
    Points(kPointsX, y, 5LL * r->price);
}

void SetStarTint(int t) {
    // Blue swings between 0 and 200 once every 30 frames, from yellow towards white. The tint
    // stays set, so callers put it back to 255.
    SetDrawTint(255, 255, std::clamp(static_cast<int>(100 - 100 * std::cos(kTurn * t / 30)), 0, 255));
}

void DrawTabs(const WMap& map, int outcome, int t, int y) {
    Text(kColumn + 64, y, "リング");
    Text(kColumn + 294, y, "素材");
    if (outcome == kFell) return;
    // The star sits 11 pixels left of the chosen heading: x 162 for tab 0, 392 for tab 1.
    const int x = (map.resultTab == 0 ? kColumn + 64 : kColumn + 294) - 11;
    SetBlendMode(2, 255);
    SetStarTint(t);
    DrawGraphRotated(x, y + 6, 0.6, kTurn * t / 50, CursorStarImages[0], 1, 0);
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
}

void DrawList(const WMap& map, int outcome, int t, int tab, int y8) {
    const int x = kColumn + 230 * tab;
    // After a fall neither frame is lit, matching StepResults, which then takes no cursor input.
    const bool lit = outcome != kFell && map.resultTab == tab;
    if (lit) {
        SetBlendMode(2, 255);
        SetStarTint(t);
    }
    DrawRectShape(x, y8, x + 200, y8 + 152, White(), 0);
    // Tint and blending are restored before the items are drawn, so that only the frame pulses.
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
    DrawItemList(map.resultLists[tab], map.resultTops[tab], kListRows, map.resultCounts[tab], map.resultCursors[tab],
                 x - 43, y8 - 29, 255, nullptr, 0, 190);
    Points(kColumn + 120 + 230 * tab, y8 + 156, map.resultValues[tab]);
}

// All animation here follows from t alone, with nothing kept between calls, so a large t gives the
// finished picture at once.
void DrawBlock(const WMap& map, int outcome, int t, int y) {
    const double w = EaseIn(t / 36.0);
    // The offsets 208 and 170 are half of 416 and 340, which makes the window spread evenly from
    // (262, y).
    DrawWindowFrame(static_cast<int>(262 - 208 * w), static_cast<int>(y - 170 * w), static_cast<int>(416 * w),
                    static_cast<int>(340 * w), static_cast<int>(255 * w));
    const int last = std::min(t / 20, 11);
    const int y0 = y - 138;
    const int y8 = y + 34;
    auto lineY = [&](int k) { return k == 0 ? y0 : std::min(y0 + 25 + 21 * (k - 1), y8); };
    for (int k = 0; k <= last; ++k) {
        const int ly = lineY(k);
        switch (k) {
        case 0: DrawHeadline(outcome, t, ly); break;
        case 1: DrawMoneyLine(ly); break;
        case 2: Text(kColumn, ly, "●持ち帰った消費アイテム："); break;
        case 3: case 4: case 5: DrawGearLine(k - 3, ly); break;
        case 6: Text(kColumn, ly, "●持ち帰ったその他のアイテム："); break;
        case 7: DrawTabs(map, outcome, t, ly); break;
        case 8: case 9: DrawList(map, outcome, t, k - 8, y8); break;
        case 10:
            DrawThickLine(White(), kColumn + 443, y8 + 178, kColumn - 4 + 447 * (1 - EaseIn((t - 200) / 139.0)),
                          y8 + 178, 1);
            break;
        default: {
            // The total stands at 0 until frame 245, then rises in 53 steps. For 5300 points, t =
            // 271 gives n = 26 and shows 2600.
            const int64_t n = std::clamp(t - 245, 0, 53);
            Points(kColumn + 325, y8 + 184, static_cast<int64_t>(map.resultPoints) * n / 53, "%7dpts.");
            break;
        }
        }
    }
}
}  // namespace

void DrawResultScreen() {
    const WMap* map = CurrentWMap;
    if (map == nullptr) return;
    const int code = GameFloor;
    const int outcome = ResultOutcome(code);
    if (code == kResultCleared - 1 || code == kResultFell - 1 || code == kResultReturned - 1) {
        DrawBlock(*map, outcome, PlayFrame, 183);
    } else if ((code == -10200 || code == -10210 || code == -10220) && PlayFrame < 30) {
        // The closing screen passes t = 10000 so that the block is complete while it slides down
        // 480 pixels in 30 frames; after that nothing is drawn.
        DrawBlock(*map, outcome, 10000, static_cast<int>(183 + 480 * EaseIn(PlayFrame / 30.0)));
    }
}
