// The dungeon panel over the map (1000 … 2999) and the hosted screens
// drawn last.
#include "town/wmap_draw.h"

#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "event/event_globals.h"
#include "items/item_handle.h"
#include "items/item_table.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "town/facility_menu.h"
#include "town/ring_carry_list.h"
#include "town/world_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
// Draws the chosen dungeon's panel over the map, then the result screens and the hosted menu.
// DrawPanel turns PlayFrame into one progress value s from 0 to 1, and its windows take their
// places from s, so they slide in together. On the way into the dungeon the same formula, shifted
// by one, slides them out again as PlayFrame falls below zero. The dungeon's item_max and
// equip_max decide which gear slots and ring rows are crossed out.
constexpr double kTurn = 2 * std::numbers::pi;
constexpr int kPanelTextSize = 50;  // 49 bytes and the terminator
constexpr int kChoiceSize = 24;
// Rows of fixed width lie one after the other in memory, so DrawMenuList can be given the first
// row and the step kChoiceSize.
constexpr char kChoices[2][kChoiceSize] = {" 挑戦する ", "キャンセル"};
constexpr int kPanelList = 2;  // the cursor pulse of the choice list

// Changes between 100 and 140 every four frames. Gear crosses and ring crosses both use it and so
// blink in step.
int BlinkStrength() { return (PlayFrame / 4) % 2 ? 140 : 100; }

void DrawLine(int x, int y, const char* text, uint32_t colour) {
    DrawStringToHandle(x, y, text, colour, MenuFont);
}

// 0 and -1 are shown as words and positive values as stars; any other negative value draws
// nothing.
void DrawDifficulty(int x, int y, int difficulty) {
    if (difficulty == 0) {
        DrawLine(x, y, "チュートリアル", PackColor(249, 126, 132));
    } else if (difficulty == -1) {
        DrawLine(x, y, "トライアル", PackColor(255, 99, 182));
    } else if (difficulty > 0) {
        char stars[10 * 4 + 1];
        // Stars go in groups of up to ten, which is what the buffer is sized for, each group 13
        // pixels right of and 10 below the last. A difficulty of 23 gives 10, 10 and 3 stars at
        // offsets (0, 0), (13, 10) and (26, 20).
        for (int group = 0; group * 10 < difficulty; ++group) {
            const int n = std::min(10, difficulty - group * 10);
            stars[0] = '\0';
            for (int k = 0; k < n; ++k) std::strcat(stars, "★");
            DrawLine(x + 13 * group, y + 10 * group, stars, PackColor(249, 126, 132));
        }
    }
}

void DrawInfoLines(const DungeonInfo& d, int x, double s) {
    char text[kPanelTextSize];
    auto lineX = [&](int k) { return static_cast<int>(x + 34 + 30 * k * (1 - s)); };
    auto lineY = [](int k) { return 107 + 21 * k + (k >= 5 ? 14 : 0); };
    const uint32_t white = PackColor(255, 255, 255);
    CopyShiftJisBounded(text, sizeof text, d.name);
    DrawLine(lineX(0), lineY(0), text, PackColor(255, 255, 100));
    DrawLine(lineX(1), lineY(1), "　 難易度:", white);
    DrawDifficulty(lineX(1) + 104, lineY(1), d.difficulty);
    FormatBounded(text, sizeof text, "　 階層：%2d", d.depth);
    DrawLine(lineX(2), lineY(2), text, white);
    FormatBounded(text, sizeof text, "　 持込可能消費アイテム数：%2d", d.item_max);
    DrawLine(lineX(3), lineY(3), text, white);
    FormatBounded(text, sizeof text, "　 持込可能リング数：%2d", d.equip_max);
    DrawLine(lineX(4), lineY(4), text, white);
    for (int k = 0; k < 3; ++k) {
        CopyShiftJisBounded(text, sizeof text, d.description[k]);
        DrawLine(lineX(5 + k), lineY(5 + k), text, PackColor(70, 87, 180));
    }
}

void DrawGearCrosses(const DungeonInfo& d, double cx, double cy) {
    SetBlendMode(1, BlinkStrength());
    // Crosses the slots that may not be filled: item_max 1 marks slots 1 and 2, and 3 marks none.
    for (int k = std::max<int>(d.item_max, 0); k <= 2; ++k) {
        // Slots lie a third of a turn apart: slot 0 at the lower right, slot 1 at the top, slot 2
        // at the lower left.
        const double a = (1.0 / 12 - k / 3.0) * kTurn;
        DrawGraphRotated(cx + 27 * std::cos(a), cy + 27 * std::sin(a), 0.7, 0.0, CrossImage, 1, 0);
    }
    SetBlendMode(0, 255);
}

int RingIconOf(const ItemRecord& r) {
    return r.ringIcon < std::size(RingIcons) ? RingIcons[r.ringIcon] : RingPlateImage;
}

void DrawRingWindow(const DungeonInfo& d, double s) {
    // The window travels from (-232, 368), left of the screen, to (58, 228).
    const int x = static_cast<int>(290 * s - 232);
    const int y = static_cast<int>(368 - 140 * s);
    DrawWindowFrame(x, y, 55, 143, 255);
    const int slots = PlayerStatBlock.RingSlotCount;
    for (int i = 0; i < kRingCarryCount; ++i) {
        const int rowY = y + 22 + 18 * i;
        const ItemRecord* r = RingCarryList[i] != -1 ? ItemRecordOf(RingCarryList[i]) : nullptr;
        if (r != nullptr) {
            int textX = x + 28;
            if (r->ringIcon != 0) {
                DrawGraphAt(x + 28, rowY, RingIconOf(*r), 1);
                textX = x + 46;
            }
            char name[kItemNameTextSize];
            FormatItemName(RingCarryList[i], name, sizeof name);
            // A ring counts as worn only if its row is below both the heroine's slot count and the
            // dungeon's limit: with 4 slots and equip_max 2, only rows 0 and 1 get the blue edge.
            const bool worn = i < slots && i < d.equip_max;
            DrawStringToHandle(textX, rowY, name, PackColor(255, 255, 255), MenuFont,
                               worn ? PackColor(70, 100, 200) : PackColor(0, 0, 0));
        }
        // Rows past the limit are crossed whether or not they hold a ring.
        if (i >= d.equip_max) {
            SetBlendMode(1, BlinkStrength());
            DrawGraphStretched(x + 37, rowY, x + 137, rowY + 17, CrossImage, 1);
            SetBlendMode(0, 255);
        }
    }
}

void DrawPanel(const WMap& map) {
    // Gives the dungeon index for the panel and for the entry alike, which relies on kPanelCode
    // and kEntryCode both being multiples of 1000.
    const int d = GameFloor % 1000;
    if (d < 0 || d >= map.dungeonCount) return;
    const DungeonInfo& info = map.dungeons[d];
    const bool entering = GameFloor >= kEntryCode;
    // While entering, StepPanel has set PlayFrame to -1, so s starts just under 1 and reaches 0 at
    // -20.
    const double s = entering ? EaseIn(1 + PlayFrame / 20.0) : EaseIn(PlayFrame / 20.0);
    if (s <= 0) return;
    const int x = static_cast<int>(640 - 375 * s);
    DrawWindowFrame(x, 75, 245, 190, 255);
    if (map.thumbGraph >= 0) {
        // On opening, the picture stays unseen until frame 10 and is full at 40; frame 25 gives
        // 127.
        SetBlendMode(1, entering ? 255 : std::clamp((PlayFrame - 10) * 255 / 30, 0, 255));
        DrawGraphAt(x + 19, 217, map.thumbGraph, 1);
        SetBlendMode(0, 255);
    }
    DrawInfoLines(info, x, s);
    const int choiceX = static_cast<int>(220 * s - 190);
    DrawWindowFrame(choiceX, 133, 110, 0, 255);
    DrawMenuList(choiceX, 133, kChoices[0], 2, kChoiceSize, kPanelList, map.panelCursor, 0, 255, 0);
    const double cx = 297 * s - 155, cy = 118 * s - 52;
    DrawItemGearRing(nullptr, cx, cy, 0.0);
    DrawGearCrosses(info, cx, cy);
    DrawRingWindow(info, s);
}
}  // namespace

void DrawDungeonPanel() {
    const WMap* map = CurrentWMap;
    if (map == nullptr) return;
    // FieldHidden hides the panel and the results but not the hosted menu.
    if (!FieldHidden) {
        if (GameFloor >= kPanelCode && GameFloor < 3000) DrawPanel(*map);
        DrawResultScreen();
    }
    DrawHostedFacilityMenu(map->openMenu, map->gearView, PlayFrame);
}
