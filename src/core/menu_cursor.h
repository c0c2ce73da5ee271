// Menu cursors: one key-repeat rule for every menu of the game. A held key
// steps once, again after 14 frames, then every 6 frames. Cursor moves request
// "sys_select"; the vertical routine also requests "sys_enter" for a new Z
// press and "sys_cancel" for a new X or Esc press.
#pragma once

// Frames until a held key repeats; -1 when no key was stepped yet. Menus that
// page left and right on their own use MenuRepeatHorizontal with the same rule.
extern int MenuRepeatVertical;
extern int MenuRepeatHorizontal;

// Moves *cursor between lo and hi (wrapping) with Down/Up (Up/Down when
// reversed); true when it moved. Requests the menu click sounds.
bool MoveMenuCursorVertical(int* cursor, int lo, int hi, bool reversed);

// Changes *value by `back` (Left) or `forward` (Right); with zShift the keys
// are left Shift (back) and Z (forward), which step only on new presses.
// Past an end the value wraps (wrap) or stops at the end; a stopped value
// requests no sound, every other change "sys_select". True when a key
// stepped, even when the value stayed at its end; false for lo above hi, no
// key or a delta of 0.
bool MoveMenuCursorHorizontal(int* value, int lo, int hi, int back, int forward, bool wrap, bool zShift);

// Scrolls *first so that *cursor lies within the `lines` lines shown from it;
// *first stays at least 0.
void ClampScrollToCursor(int* first, const int* cursor, int lines);
