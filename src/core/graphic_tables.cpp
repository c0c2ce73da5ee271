#include "core/graphic_tables.h"

int MenuFont = -1;
int SmallFont = -1;
int LargeFont = -1;
int EffectGraphicsLoaded = 0;
