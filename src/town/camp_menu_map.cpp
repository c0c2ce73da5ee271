// The camp menu's whole floor map: its cursor and the legend under it.
#include "characters/player.h"
#include "core/input_state.h"
#include "core/sound_objects.h"
#include "dungeon/floor_cells.h"
#include "dungeon/minimap.h"
#include "dungeon/session.h"
#include "town/camp_menu_parts.h"
#include "town/facility_menu.h"

#include <cmath>

namespace {
constexpr int kFirstRepeat = 14;
constexpr int kNextRepeat = 2;
constexpr int kLegendMargin = 10;

bool Pressed(uint32_t b) { return IsButtonPressedNow(0, b, GameInput); }
bool Held(uint32_t b) { return (GameInput.ButtonsNow & b) != 0; }

// -1, 0 or +1 along one axis: a new press first, else a held key once the
// repeat is due.
int AxisStep(uint32_t minus, uint32_t plus, int repeat) {
    // Plus is asked before minus, so with both keys down the cursor moves right or down.
    if (Pressed(plus)) return 1;
    if (Pressed(minus)) return -1;
    if (repeat <= 0 && Held(plus)) return 1;
    if (repeat <= 0 && Held(minus)) return -1;
    return 0;
}
}  // namespace

void MoveFullMapCursor(CampMenu* m) {
    // The counter rests at -1. A first press sets it to 14, and a held key steps again when it
    // reaches 0, 14 frames later; it is then set to 2, giving a step every second frame. Both axes
    // share it, so a held diagonal stays diagonal.
    if (m->mapRepeat > -1) --m->mapRepeat;
    const int dy = AxisStep(BTN_UP, BTN_DOWN, m->mapRepeat);
    const int dx = AxisStep(BTN_LEFT, BTN_RIGHT, m->mapRepeat);
    m->mapCursorY += dy;
    m->mapCursorX += dx;
    if (dx != 0 || dy != 0) m->mapRepeat = m->mapRepeat == -1 ? kFirstRepeat : kNextRepeat;
}

void CampStepWholeMap(CampMenu* m) {
    // Each opening starts the cursor on her own cell, with the fraction of her position dropped.
    if (*m->frame == 0) {
        CloseMessageWindow();
        m->mapCursorX = static_cast<int>(m->player->x);
        m->mapCursorY = static_cast<int>(m->player->y);
    }
    MoveFullMapCursor(m);
    if (CampCancelPressed()) {
        CampRequestPool(kSeSysCancel);
        CampSetState(m, kCampMenuFromMap);
    }
}

const char* CampLegendAtCursor(const CampMenu* m) {
    const DungeonSession* s = m->dungeon;
    if (!s) return nullptr;
    const int x = m->mapCursorX, y = m->mapCursorY;
    // Cursor movement has no limits of its own, so the lookup is bounded here. On a floor 50 cells
    // wide, x from -10 to 59 goes on to the map check.
    if (x < -kLegendMargin || y < -kLegendMargin || x >= s->width + kLegendMargin || y >= s->height + kLegendMargin) {
        return nullptr;
    }
    // The legend follows the drawn map: a cell without a positive map value is not named.
    if (MiniMapValue(s, x, y) <= 0) return nullptr;
    return CampLegendText(GetFloorCell(s, x, y));
}
