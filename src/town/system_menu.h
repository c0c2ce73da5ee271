// The in-game system (pause) menu: the tutorial book of the place, the
// options, a way back and the quit to the title (saving first in town).
// While its open flag is set the event runner steps it instead of the event
// frame and the event layer draws it, so the game stands still behind it.
//
// States: 0 just opened (cursors on "戻る" / "いいえ"), 1 … 100 the menu,
// 1000 … 1100 the tutorial book, 2000 … 2100 the options, 4000 … 4100 the
// quit confirmation, -25 closed. The count within a state stops at 100.
#pragma once

#include <cstdint>

class EventSystem;

extern uint8_t SystemMenuOpen;
extern int SystemMenuState;
// 1: Esc does not open the menu (set while a scene of its own holds the keys).
extern uint8_t SystemMenuBlocked;

constexpr int kSystemMenuOpened = 0;
constexpr int kSystemMenuBook = 1000;
constexpr int kSystemMenuOptions = 2000;
constexpr int kSystemMenuConfirm = 4000;
constexpr int kSystemMenuClosed = -25;

// The menu's rows: tutorial, options, back, quit.
constexpr int kSystemRowTutorial = 0, kSystemRowOptions = 1, kSystemRowBack = 2, kSystemRowQuit = 3;

// One frame of the menu; always true (the runner then skips its own frame).
// The quit leaves a started LOADVIEW3 in TitleLoadingView; the play scene
// ends when it has run.
bool RunSystemMenu(EventSystem& events);
// Draws the menu, its confirmation, the book or the options by state.
void DrawSystemMenu(EventSystem& events);
