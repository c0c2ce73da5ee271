#include "kit/font.h"

// No font is made until the font renderer exists, so every handle is refused.
int DrawStringToHandle(int, int, const char*, uint32_t, int, uint32_t) { return -1; }
int DrawString(int, int, const char*, uint32_t) { return -1; }
