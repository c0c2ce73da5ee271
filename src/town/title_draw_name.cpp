// The name entry: the character grid with its cursor star, the name plate
// and the four name places.
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_windows.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "town/title_draw.h"
#include "town/title_scene.h"

#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;

// Where a cell's character stands: columns run right to left from cell 0 at
// (531, 176), with wider gaps after columns 5, 10, 15, 17 and 18.
void CellPlace(int cell, int& x, int& y) {
    const NameColumn c = NameColumnOf(cell);
    const int row = cell - c.first;
    int gaps = 0;
    // Each entry is the first column index beyond a gap: column 4 stands at x = 455 and column 5
    // at 428, 27 pixels away instead of 19.
    for (int after : {5, 10, 15, 17, 18}) gaps += c.column >= after ? 1 : 0;
    x = 531 - 19 * c.column - 8 * gaps;
    // Ten-row columns are split into two halves of five, so row 5 starts at y = 279; shorter
    // columns have no split.
    y = 176 + 19 * row + (c.rows == 10 && row >= 5 ? 8 : 0);
}
}  // namespace

void DrawNameEntry(const scTitle& t, int n, double b) {
    const int F = SceneFrameCount;
    // n opens the screen over 22 frames, while b is a separate strength that lets a caller fade
    // the opened screen out.
    const double e = TitleEase(n / 22.0);
    if (b != 0) DrawCircleBackdropB(F, b);
    DrawWindowFrame(static_cast<int>(257 - 211 * e), static_cast<int>(220 - 92 * e), static_cast<int>(422 * e),
                    static_cast<int>(184 * e), static_cast<int>(255 * e * b));
    const int gridAlpha = static_cast<int>(255 * e * b);
    const uint32_t white = StandardColours.White;
    // Swings between 0 and 200 every 30 frames. Used as the blue part, it turns the star and the
    // marked place from yellow towards white together.
    const int v = static_cast<int>(100 - 100 * TableCos(2 * kPi * F / 30));
    for (int cell = 0; cell < kNameTableSize; ++cell) {
        int x = 0;
        int y = 0;
        CellPlace(cell, x, y);
        SetBlendMode(kit::kBlendAlpha, gridAlpha);
        SetDrawTint(255, 255, 255);
        DrawStringWithFont(x, y, t.nameTable[cell], white, SmallFont);
        if (cell == t.cursor) {
            SetBlendMode(kit::kBlendAdd, static_cast<int>(255 * e));
            SetDrawTint(255, 255, v);
            DrawGraphRotated(x + 6, y + 6, 0.82, 2 * kPi * F / 50, CursorStarImages[1], 1, 0);
        }
        if (cell == kNameEndButton) DrawGraphAt(x - 4, y - 3, NameRegistEndImage, 1);
        else DrawStringWithFont(x, y, t.nameTable[cell], white, SmallFont);
    }
    SetBlendMode(kit::kBlendNone, 255);
    SetDrawTint(255, 255, 255);
    // The text is empty but the length is given as 13, so the plate is drawn bare and the four
    // name places are written over it below.
    DrawLabelPlate("", 13, 302, 103, static_cast<int>(white), e * b);
    SetBlendMode(kit::kBlendAlpha, static_cast<int>(255 * b));
    const uint32_t marked = PackColor(255, 255, v);
    for (int i = 0; i < 4; ++i) {
        const int x = 290 + 24 * i;
        const uint32_t colour = i == t.subCursor ? marked : white;
        DrawStringWithFont(x - 22, 90, NameCharacterText(t.nameTable, t.nameEntered[i]), colour, t.nameFont);
        DrawLineShape(x - 23, 112, x, 112, colour, i == t.subCursor ? 3 : 1);
    }
    // WorkScreen covers everything at n = 0 and is gone from n = 22, so the entry appears from
    // beneath it. It must be drawn last.
    SetBlendMode(kit::kBlendAlpha, static_cast<int>(255 * TitleEase(1 - e)));
    DrawGraphAt(0, 0, WorkScreen, 0);
    SetBlendMode(kit::kBlendNone, 255);
}
