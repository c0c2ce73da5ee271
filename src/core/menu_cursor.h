// Menu cursors: one key-repeat rule for every menu of the game. A held key
// steps once, again after 14 frames, then every 6 frames.
#pragma once

extern int MenuRepeatVertical;
extern int MenuRepeatHorizontal;

// Moves *cursor between lo and hi (wrapping) with Down/Up (Up/Down when
// reversed); true when it moved. Requests the menu click sounds.
bool MoveMenuCursorVertical(int* cursor, int lo, int hi, bool reversed);
