// The in-game system (pause) menu: while its open flag is set the event
// runner runs it instead of the event frame.
#pragma once

#include <cstdint>

class EventSystem;

extern uint8_t SystemMenuOpen;
extern int SystemMenuState;

// One frame of the system menu; false when the game is to end. The full menu
// will offer the options, the tutorial book and save-and-quit, keeping its
// cursors and screens in the event system; until then the menu is never
// open and a frame of it closes it and goes on.
bool RunSystemMenu(EventSystem& events);
