// Drawing the assignment pages.
#include "core/game_state.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "town/key_assign.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
// Draws the key or pad assignment page from the menu's state and the live assignment, changing
// neither. One opacity, worked out from pageFrame, goes to the window frame, the label list and
// the text, so they fade in together. The columns set the backed-up values beside those taken so
// far, and the key page adds the defaults.
constexpr int kFrameX = 45, kFrameY = 76, kFrameW = 440, kFrameH = 200;
constexpr int kRowStep = 21;
constexpr int kLabelSize = 16;
constexpr int kButtonWordX = 136;
constexpr int kHeadingX = 222, kHeadingY = 76;
constexpr int kOldX = 222, kNewX = 282, kDefaultX = 342;  // screen columns
constexpr int kAssignPulseList = 6;
constexpr int kOpenFrames = 22;

// DrawMenuList gets the first label and kLabelSize, so the labels must stay in equal 16-byte
// cells, in the order of the steps.
constexpr char kLabels[kAssignSteps][kLabelSize] = {
    "　↑", "　↓", "　←", "　→", "決定", "アイテム", "回転", "マップ", "スロー", "小部屋", "ポーズ",
};
constexpr const char* kDefaults[kAssignSteps] = {
    "矢印↑", "矢印↓", "矢印←", "矢印→", "Zキー", "Xキー", "Cキー", "Aキー", "左SHIFT", "Sキー", "ESC",
};
}  // namespace

void DrawKeyAssignPage(const OptionsMenu& o) {
    const int n = o.pageFrame;
    if (n < 0) return;
    const double t = std::clamp(n / static_cast<double>(kOpenFrames), 0.0, 1.0);
    // A quarter sine rises fast and then settles: frame 11 gives t = 0.5 and an opacity of 180,
    // frame 22 gives 255.
    const int a = static_cast<int>(255 * std::sin(std::numbers::pi / 2 * t));
    const bool keys = o.page == kKeyAssignPage;
    DrawWindowFrame(kFrameX, kFrameY, kFrameW, kFrameH, a);
    const int step = std::clamp(o.cursor, 0, kAssignSteps);
    // At the decision step, 11, no row is current and -1 is passed.
    DrawMenuList(kFrameX, kFrameY, kLabels[0], kAssignSteps, kLabelSize, kAssignPulseList,
                 step < kAssignSteps ? step : -1, 0, a, 0);
    SetBlendMode(1, a);
    const uint32_t white = StandardColours.White, yellow = StandardColours.Yellow;  // the current step's row
    const int top = kFrameY + 32;
    for (int row = 4; row < kAssignSteps; ++row) {
        DrawStringWithFont(kFrameX + kButtonWordX, top + kRowStep * row, "ボタン", white, MenuFont);
    }
    DrawStringWithFont(kHeadingX, kHeadingY, " Old", white, MenuFont);
    DrawStringWithFont(kNewX, kHeadingY, "New", white, MenuFont);
    if (keys) DrawStringWithFont(kDefaultX, kHeadingY, "Default", white, MenuFont);
    char text[16];
    for (int row = 0; row < kAssignSteps; ++row) {
        const int y = top + kRowStep * row;
        // Pads show an index into kPadMaskTable, -1 for a mask the table lacks; keys show the key
        // code.
        std::snprintf(text, sizeof text, "%3d", keys ? o.keyBackup[row] : o.padBackup[row]);
        DrawStringWithFont(kOldX, y, text, white, MenuFont);
        // Steps not taken yet show a full-width space: nothing to draw.
        if (row < o.cursor) {
            std::snprintf(text, sizeof text, "%3d", keys ? GameInput.Assignment.keys[row] : o.padNewIndex[row]);
            DrawStringWithFont(kNewX, y, text, row == o.cursor ? yellow : white, MenuFont);
        }
        if (keys) DrawStringWithFont(kDefaultX, y, kDefaults[row], white, MenuFont);
    }
    // Left out on the key page, where Escape is itself a key to assign.
    if (!keys) DrawStringWithFont(332, 41, "ESCキーでキャンセル", white, MenuFont);
    SetBlendMode(0, 255);
}
