// Font handles and Shift-JIS text drawing. Handles are positive ints; -1 is
// no font, and calls with a handle that is not a live font do nothing and
// return -1. Text is Shift-JIS (code page 932) bytes; a full-width character
// is one em wide, a half-width one half an em.
#pragma once

#include <cstdint>

// Font type bits.
constexpr int kFontEdged = 1;
constexpr int kFontAntialiased = 2;

// Makes a font. `face` null or empty is the kit's default Japanese gothic
// face; `size` is pixels per em; `thickness` 0 … 9 (-1 the default, 7 and more
// bold); `type` the bits above; `edgeSize` -1 is 1 pixel. The character set,
// handle and check arguments are accepted for the callers' sake and unused.
int CreateFontToHandle(const char* face, int size, int thickness, int type, int charset = -1,
                       int edgeSize = -1, int italic = 0, int handle = -1, int check = -1);
int DeleteFontHandle(int font);
// Frees every font.
int ResetAllFonts();

// Draws `text` with its top-left at (x, y) in `colour`; an edged font draws
// its edge in `edgeColour` (0 is black). Obeys the blend mode, strength and
// tint of the current draw target.
int DrawStringWithFont(int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour = 0,
                       int vertical = 0);
// The same, the rendered line scaled by (sx, sy) about (x, y).
int DrawStringScaledWithFont(int x, int y, double sx, double sy, const char* text, uint32_t colour, int font,
                             uint32_t edgeColour = 0, int vertical = 0);
// Width in pixels of the first `byteLength` bytes of `text` (the whole text
// when negative), as DrawStringWithFont lays it out; -1 for a bad font.
int MeasureStringWidth(const char* text, int byteLength, int font, int vertical = 0);

// Older name of DrawStringWithFont.
int DrawStringToHandle(int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour = 0);
// Draws `text` with the kit's default font (16 pixels, no edge).
int DrawString(int x, int y, const char* text, uint32_t colour);
