// Drawing the options screen.
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "town/key_assign.h"
#include "town/option_texts.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr int kFrameX = 45, kFrameW = 320, kFrameH = 215;
constexpr int kValueX = 274;
constexpr int kRowStep = 21;
constexpr int kBarX = 265, kBarStep = 8, kBarEndX = 425;
constexpr int kArrowLeftX = 261, kArrowRightX = 441;
constexpr int kMarkerX = 459;
constexpr int kCrossFadeFrames = 14;
// The list number of the page's cursor pulse.
constexpr int kOptionPulseList = 7;

struct BarColour {
    int r, g, b;
};
// Indexed by row - kOptBgm, so the three volume rows must stay next to each other and in this
// order.
constexpr BarColour kBarColours[3] = {{137, 233, 155}, {252, 194, 136}, {252, 153, 174}};

// The window drops in from above and settles at 31.
int FrameTop(int n) {
    // The curve falls from -356 at frame 0 to 1 at frame 21, overshoots to 38 at frame 22, swings
    // up to 13 at frame 27 and is back at 22 by frame 30, before the fixed 31.
    if (n < 22) return static_cast<int>(0.55 * (n + 5) * (n + 5) - 370);
    if (n < 31) return 13 + (n - 27) * (n - 27);
    return 31;
}

void DrawVolume(int row, int value, int y) {
    const BarColour& c = kBarColours[row - kOptBgm];
    const uint32_t colour = PackColor(c.r, c.g, c.b);
    // Each volume step is 8 pixels and 5 percent: value 12 draws a bar of 96 pixels and "60%". The
    // thin line under it is 160 pixels long, the length of value 20.
    DrawRectShape(kBarX, y + 2, kBarX + kBarStep * value, y + 14, colour, 1);
    SetBlendMode(1, 128);
    DrawLineShape(kBarX, y + 14, kBarEndX, y + 14, colour, 1);
    SetBlendMode(0, 255);
    char text[8];
    std::snprintf(text, sizeof text, "%02d%%", value * 5);
    DrawStringWithFont(kBarX + 6, y, text, StandardColours.White, MenuFont);
}

void DrawValue(const OptionsMenu& o, int row, int y) {
    if (row >= kOptBgm && row <= kOptVoice) {
        DrawVolume(row, o.option[row], y);
        return;
    }
    // The clamp keeps the column inside the text table whatever the option holds; a choice without
    // a text draws nothing.
    const int v = std::clamp<int>(o.option[row], 0, kOptionMaxChoices - 1);
    if (const char* text = kOptionValueTexts[row][v]) DrawStringWithFont(kValueX, y, text, StandardColours.White, MenuFont);
}

void DrawArrows(const OptionsMenu& o, int y) {
    // During play the window mode row takes no input (see StepOptionPage), so it shows a picture
    // in place of the arrows.
    if (o.cursor == kOptWindowMode && SceneSelect == 1) {
        DrawGraphAt(130, y - 16, o.cannotChangeGraph, 1);
        return;
    }
    // Both arrows stand 4 pixels further out during the second half of every 30 frames.
    const int out = o.pageFrame % 30 >= 15 ? 4 : 0;
    DrawGraphRotated(kArrowLeftX - out, y + 7, 1.0, -kPi / 2, ListArrowImage, 1, 0);
    DrawGraphRotated(kArrowRightX + out, y + 7, 1.0, kPi / 2, ListArrowImage, 1, 0);
}
}  // namespace

void DrawOptionPage(const OptionsMenu& o) {
    // Every position on the page is derived from top, so labels, values and arrows drop in
    // together with the window.
    const int top = FrameTop(o.pageFrame);
    DrawWindowFrame(kFrameX, top, kFrameW, kFrameH, 255);
    const int first = std::clamp(o.firstVisibleRow, 0, kOptionRowCount - 1);
    const int shown = std::min(kOptionVisibleRows, kOptionRowCount - first);
    // The labels are passed from the first visible row on, so the cursor has to be made relative
    // to that row too.
    DrawMenuList(kFrameX, top, kOptionRowLabels[first], shown, kOptionLabelSize, kOptionPulseList, o.cursor - first,
                 0, 255, 0);
    for (int k = 0; k < shown; ++k) {
        const int row = first + k;
        const int y = top + 33 + kRowStep * k;
        // Rows from kOptionCount on are actions such as the key pages and leaving; they have no
        // entry in o.option and must not reach DrawValue.
        if (row < kOptionCount) DrawValue(o, row, y);
        if (row == o.cursor && row < kOptionCount) DrawArrows(o, y);
    }
    const int listTop = top + 33;
    const int listBottom = listTop + kRowStep * kOptionVisibleRows;
    if (first > 0) DrawGraphRotated(kFrameX + 180, listTop - 6, 1.0, 0.0, ListArrowImage, 1, 0);
    if (first + kOptionVisibleRows < kOptionRowCount) {
        DrawGraphRotated(kFrameX + 180, listBottom + 2, 1.0, kPi, ListArrowImage, 1, 0);
    }
    const int span = listBottom - listTop;
    // The marker covers the visible share of all rows. Multiplying before dividing matters, as
    // first / kOptionRowCount alone would be 0 in whole numbers.
    DrawLineShape(kMarkerX, listTop + span * first / kOptionRowCount, kMarkerX,
                  listTop + span * (first + shown) / kOptionRowCount, StandardColours.White, 2);
}

void DrawOptionsMenu(const OptionsMenu& o) {
    DrawGraphAt(0, 0, o.backgroundGraph, 0);
    if (o.page == kKeyAssignPage || o.page == kPadAssignPage) {
        DrawKeyAssignPage(o);
    } else {
        DrawOptionPage(o);
    }
    const int n = o.pageFrame;
    if (n < kCrossFadeFrames && o.page <= 0) {
        // The captured screen fades out over the page: alpha 255 at frame 0, about 180 at frame 7,
        // none from 14. The clamp holds it at full for the negative frame numbers that RowAction
        // sets, when FrameTop gives no usable position yet.
        const double u = std::clamp(1.0 - static_cast<double>(n) / kCrossFadeFrames, 0.0, 1.0);
        SetBlendMode(1, static_cast<int>(255 * std::sin(kPi / 2 * u)));
        DrawGraphAt(0, 0, WorkScreen, 0);
        SetBlendMode(0, 255);
    }
}
