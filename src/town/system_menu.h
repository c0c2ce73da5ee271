// The in-game system (pause) menu: while its open flag is set the event
// runner runs it instead of the event frame.
#pragma once

#include <cstdint>

class EventSystem;

extern uint8_t SystemMenuOpen;
extern int SystemMenuState;
// 1: Esc does not open the menu (set while a scene of its own holds the keys).
extern uint8_t SystemMenuBlocked;

// One frame of the system menu; false when the game is to end. The full menu
// will offer the options, the tutorial book and save-and-quit, keeping its
// cursors and screens in the event system; until it is built the menu shows
// nothing and closes at the first fresh Esc or X after the frame that opened
// it (state -25). Always true for now.
bool RunSystemMenu(EventSystem& events);
// Draws the system menu and its confirmation over the play frame. Nothing
// until the menu is built.
void DrawSystemMenu(EventSystem& events);
