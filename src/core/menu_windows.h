// Window frames, label plates and the money box of the menus, built from the
// eleven message-frame pieces (MessageFrameImages, index 0 = file 0001).
// Every routine sets the blend mode back to none (and the tint to white)
// when it is done.
#pragma once

#include <cstdint>

// The window whose top-left corner piece sits at (x, y); w and h are the
// extra width and height over the smallest frame. alpha 0 … 255 (more is
// held to 255 by the kit). A darkened back panel (multiply), four edges and
// four corners.
void DrawWindowFrame(int x, int y, int w, int h, int alpha);

// A plate centred on cx with `text` in MenuFont; `n` sizes it (callers pass
// the text's length in bytes, or a fixed number). colour is a PackColor
// value, -1 for white; factor 0.0 … 1.0 grows it and fades it in.
void DrawLabelPlate(const char* text, int n, int cx, int y, int colour, double factor);

// MoneyShown as "%6d" on a label plate at (x, y) with the score plate over it.
void DrawMoneyBox(int x, int y, double factor);
