// Font handles and Shift-JIS text drawing. -1 is no font.
#pragma once

#include <cstdint>

// Draws `text` (Shift-JIS) at (x, y) with a font handle in `colour`.
int DrawStringToHandle(int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour = 0);
// Draws `text` with the kit's default font.
int DrawString(int x, int y, const char* text, uint32_t colour);
