// Drawing the diary: the captured map fading out, the lattice backdrop, the
// statistics window growing from its centre and the choice under it.
#include "town/home_diary.h"

#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "town/play_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
// DrawMenuList gets the table as a flat pointer with this row size, so both must agree.
constexpr int kChoiceSize = 24;
constexpr char kChoices[2][kChoiceSize] = {"セーブする", "キャンセル"};
constexpr int kDiaryList = 3;  // the cursor pulse of the choice list

double Ease(double x) { return std::sin(std::clamp(x, 0.0, 1.0) * std::numbers::pi / 2); }
}  // namespace

void HomeDiary::Draw() {
    // The captured map's opacity falls from 255 at frame 0 through 127 at frame 20 to 0 at frame
    // 40.
    SetBlendMode(1, std::clamp((40 - menuFrame) * 255 / 40, 0, 255));
    DrawGraphAt(0, 0, WorkScreen, 0);
    const double e = Ease(menuFrame / 22.0);
    SetDrawTint(170, 170, 170);
    DrawSpriteLattice(NOWCHARACTER == 1 ? 1 : 0, 0, 0, 640, 480, SceneFrameCount, static_cast<int>(160 * e));
    SetDrawTint(255, 255, 255);
    // The corner moves by half of what the size grows (190 of 380, 100.5 of 201), which holds the
    // centre still.
    DrawWindowFrame(static_cast<int>(259 - 190 * e), static_cast<int>(145 - 100.5 * e), static_cast<int>(380 * e),
                    static_cast<int>(201 * e), static_cast<int>(255 * e));
    SetBlendMode(1, static_cast<int>(255 * e));
    char line[kDiaryLineSize];
    for (int i = 0; i < kDiaryLineCount; ++i) {
        if (!FormatDiaryLine(i, PlayStatistics[i], line, sizeof line)) continue;
        // Centres the line on x 320 at 8.5 pixels a byte: 40 bytes give 170, so x is 150.
        const int x = 320 - static_cast<int>(std::strlen(line)) * 17 / 4;
        DrawStringToHandle(x, 93 + 21 * i, line, PackColor(255, 255, 255), MenuFont);
    }
    // Stays 0 until frame 40, the frame from which Z may choose, and reaches 1 at frame 80. Z
    // therefore already works while the choice is still growing.
    const double f = Ease((menuFrame - 40) / 40.0);
    DrawWindowFrame(static_cast<int>(259 - 54 * f), static_cast<int>(345 - 5.5 * f), static_cast<int>(108 * f),
                    static_cast<int>(11 * f), static_cast<int>(255 * f));
    DrawMenuList(220, 345, kChoices[0], 2, kChoiceSize, kDiaryList, cursor, 0, static_cast<int>(255 * f), 0);
    // Leaves plain blending for whatever is drawn next.
    SetBlendMode(0, 255);
}
