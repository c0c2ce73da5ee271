// Fonts and pictures that many screens share. -1 until loaded.
#pragma once

extern int MenuFont;
extern int SmallFont;
extern int LargeFont;

// 1 once the effect pictures of a dive have been loaded.
extern int EffectGraphicsLoaded;
