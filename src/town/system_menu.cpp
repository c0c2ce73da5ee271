#include "town/system_menu.h"

#include "core/input_state.h"
#include "dungeon/map_effects.h"

uint8_t SystemMenuOpen = 0;
int SystemMenuState = 0;
uint8_t SystemMenuBlocked = 0;

namespace {
constexpr int kOpenedState = 0;
constexpr int kShownState = 1;
constexpr int kClosedState = -25;
}  // namespace

bool RunSystemMenu(EventSystem&) {
    FieldFadeLevel = 255;
    if (SystemMenuState == kOpenedState) {
        // The frame that opened the menu: the key that opened it does not close it.
        SystemMenuState = kShownState;
        return true;
    }
    if (IsButtonPressedNow(0, BTN_ESC, GameInput) || IsButtonPressedNow(0, BTN_X, GameInput)) {
        SystemMenuState = kClosedState;
        SystemMenuOpen = 0;
    }
    return true;
}

void DrawSystemMenu(EventSystem&) {}
