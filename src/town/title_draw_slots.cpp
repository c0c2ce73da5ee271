// The save-slot list: eight lines with the heroines' icons, the panel of the
// selected slot, the submenu and the delete confirmation.
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "town/title_draw.h"
#include "town/title_scene.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// DrawMenuList gets the first line's address and this stride, so the row size of the array and the
// stride passed along must stay the same constant.
constexpr int kLineStride = 32;
constexpr int kSubStride = 24;
// The order is what the cursor indexes: entry 2 is the delete line that stays marked while the
// confirmation is open.
constexpr char kSubmenuTexts[4][kSubStride] = {"ゲームスタート", " 名前をかえる ", " 　削除する　 ", "　キャンセル　"};
constexpr int kConfirmStride = 32;
constexpr char kConfirmTexts[2][kConfirmStride] = {"はい、削除します", "いいえ、削除しません"};

// Slot names are stored as four cell indices into nameTable, not as text, so each byte is looked
// up and the results are joined.
std::string SlotName(const scTitle& t, int s) {
    std::string name;
    for (uint8_t c : t.slotNames[s]) name += NameCharacterText(t.nameTable, c);
    return name;
}

// e opens the frame and p brings in the text. The left edge moves as the width grows, which pins
// the right edge at 490: at e = 0.5 the frame is at x 430 with width 60 and height 53.
void DrawPanel(const scTitle& t, double e, double p) {
    DrawWindowFrame(490 - static_cast<int>(120 * e), 43, static_cast<int>(120 * e), static_cast<int>(106 * e),
                    static_cast<int>(255 * e));
    SetBlendMode(kit::kBlendAlpha, static_cast<int>(255 * p));
    const uint32_t white = StandardColours.White;
    const int s = t.slot;
    if (t.IsSaveSlotEmpty(s)) {
        DrawStringWithFont(static_cast<int>(431 - 30 * (1 - p)), 138, "- New Game -", white, MenuFont);
        return;
    }
    // Each line starts 30 pixels to one side and lands on its base at p = 1. At p = 0.5,
    // slide(410, -1) gives 395 and slide(477, 1) gives 492.
    const auto slide = [p](int base, int side) { return static_cast<int>(base + side * 30 * (1 - p)); };
    DrawStringWithFont(slide(410, -1), 80, SlotName(t, s).c_str(), PackColor(255, 255, 130), MenuFont);
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.slotTimes[s][0], t.slotTimes[s][1], t.slotTimes[s][2]);
    DrawStringWithFont(slide(477, 1), 117, text, white, MenuFont);
    if (t.slotPhase[s] == 0) std::snprintf(text, sizeof text, "プロローグ");
    else std::snprintf(text, sizeof text, "第%2d章", t.slotPhase[s]);
    DrawStringWithFont(slide(477, -1), 139, text, white, MenuFont);
    std::snprintf(text, sizeof text, "→%s", t.slotPlaces[s]);
    DrawStringWithFont(slide(484, 1), 161, text, white, MenuFont);
}
}  // namespace

void DrawSaveSlotList(const scTitle& t) {
    const int f = t.stateTimer;
    const double e = TitleEase(f / 22.0);
    // The panel's text runs on pulseTimer rather than stateTimer, so it can come in anew without
    // the frames opening again.
    const double p = TitleEase(t.pulseTimer / 22.0);
    DrawCircleBackdropB(f, e);
    DrawWindowFrame(20, 30, static_cast<int>(140 * e), static_cast<int>(186 * e), static_cast<int>(255 * e));
    char lines[kTitleSlotCount][kLineStride];
    for (int i = 0; i < kTitleSlotCount; ++i) {
        if (t.IsSaveSlotEmpty(i)) {
            std::snprintf(lines[i], kLineStride, "%2d: 　- - - -", i);
            continue;
        }
        std::snprintf(lines[i], kLineStride, "%2d: 　%s", i, SlotName(t, i).c_str());
        // Only the two heroines have an icon.
        const int heroine = t.slotHeroine[i];
        // The test also keeps the value within the two entries of CursorCharaImages that are used
        // here.
        if (heroine == 0 || heroine == 1) {
            SetBlendMode(kit::kBlendAlpha, static_cast<int>(255 * e));
            DrawGraphAt(108, 62 + 21 * i, CursorCharaImages[heroine], 1);
        }
    }
    SetBlendMode(kit::kBlendNone, 255);
    DrawMenuList(20, 30, lines[0], kTitleSlotCount, kLineStride, 1, t.slot, 0, static_cast<int>(255 * e), 0);
    DrawPanel(t, e, p);
    SetBlendMode(kit::kBlendNone, 255);
    // subCursor holds two cursors in one: below 100 it is the submenu's line, from 100 on the
    // confirmation's answer, so 101 marks the second answer.
    const bool confirming = t.subCursor >= 100;
    if (t.panelTimer > 0 || confirming) {
        // Once the confirmation is open, panelTimer drives that window's opening, so the submenu
        // is held fully open with its delete line marked.
        const double e3 = confirming ? 1.0 : TitleEase(t.panelTimer / 12.0);
        const int cursor = confirming ? 2 : t.subCursor;
        DrawWindowFrame(static_cast<int>(263 - 52.5 * e3), static_cast<int>(200 - 24 * e3), static_cast<int>(105 * e3),
                        static_cast<int>(48 * e3), static_cast<int>(255 * e3));
        DrawMenuList(211, 176, kSubmenuTexts[0], 4, kSubStride, 2, cursor, 0, static_cast<int>(255 * e3), 0);
    }
    if (confirming) {
        const double e4 = TitleEase(t.panelTimer / 12.0);
        // Half the width is taken off x, so the window grows from the centre 283: at e4 = 0.5 it
        // is at x 244 with width 77.
        DrawWindowFrame(static_cast<int>(283 - 77.5 * e4), 250, static_cast<int>(155 * e4), 0,
                        static_cast<int>(255 * e4));
        DrawMenuList(206, 250, kConfirmTexts[0], 2, kConfirmStride, 3, t.subCursor - 100, 0,
                     static_cast<int>(255 * e4), 0);
        SetBlendMode(kit::kBlendNone, 255);
        DrawStringWithFont(203, 220, "このセーブデータを削除してよろしいですか？", StandardColours.White, MenuFont);
    }
    // WorkScreen holds the screen captured when the state changed. Drawn last, over the whole
    // list, it fades out during the first 20 frames and so blends the old screen into this one.
    SetBlendMode(kit::kBlendAlpha, static_cast<int>(255 * TitleEase(1 - f / 20.0)));
    DrawGraphAt(0, 0, WorkScreen, 0);
    SetBlendMode(kit::kBlendNone, 255);
}
