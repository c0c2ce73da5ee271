// The mask screen: one 640 × 480 plane that, while in use, lets drawing to the
// back buffer through where it holds 0 and blocks it where it holds 1.
// Mask images are pictures read as 1 where light (grey level 128 and up) and
// 0 where dark.
#pragma once

// Creates the plane, clears it to 0 and turns its use on.
int StartMaskScreen();
// Turns its use off and drops the plane; harmless without one.
int EndMaskScreen();
int SetMaskScreenUse(int use);
// Fills the whole plane with the value (0 or 1).
int ClearMaskScreen(int value);

// -1 when the file is missing or cannot be decoded.
int LoadMaskImage(const char* path);
// Writes the mask image into the plane with its top-left at (x, y): mode 1
// writes only its light pixels, mode 2 only its dark ones.
int DrawMaskHandle(int x, int y, int mask, int transMode);
// Fills [x1, x2) × [y1, y2) with the mask image repeated from the
// rectangle's top-left corner (every pixel written).
int TileMaskHandle(int x1, int y1, int x2, int y2, int mask);
int DeleteMaskHandle(int mask);
int DeleteAllMaskHandles();
