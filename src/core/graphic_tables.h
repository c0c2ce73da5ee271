// Fonts and pictures that many screens share. -1 until loaded.
#pragma once

extern int MenuFont;
extern int SmallFont;
extern int LargeFont;
