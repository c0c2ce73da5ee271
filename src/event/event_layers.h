// The event system's two layers of the play frame. The play scene draws the
// world map or the dungeon field, then DrawEventOverlay (the darkening box
// and pictures 0 … 3), then the world map's panel or the dungeon's heads-up
// display, then DrawEventLayer (pictures 4 … 11, the choice window and the
// message window). So pictures 0 … 3 lie under the panels and 4 … 11 over
// them, with the windows on top.
//
// While A is held the choice and message windows are hidden so the player
// can look at the pictures, except while the dungeon runs (the game world
// not held by an event) or a town facility menu is open.
#pragma once

// The lower layer; nothing without an event system.
void DrawEventOverlay();
// The upper layer; nothing without an event system.
void DrawEventLayer();
// The picture and sound cache lists over a dark box; only while the debug
// display is on (never in this edition).
void DrawEventDebugList();

// The choice window's frame for a choice state and count: alpha, width and
// height of a window centred on (264, 180) as it opens and closes.
struct ChoiceWindowFrame {
    int alpha = 0;
    int width = 0;
    int height = 0;
};
ChoiceWindowFrame ChoiceWindowFrameOf(int choiceState, int count);

class EventSystem;
// The choice drawn as the cursor line: none (-1) while a wait is pending
// (frames, a button, the floor, a movie) or the player may not act.
int ShownChoiceCursor(const EventSystem& events);
// Whether A now hides the choice and message windows.
bool EventWindowsHiddenByA();
