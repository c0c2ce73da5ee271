// The element-coloured building blocks, types 100 … 1298.
#include "dungeon/map_effect_bodies.h"
#include "dungeon/map_effect_frame.h"

void DrawElementBlock(EffectFrame&) {}
bool IsOneFrameElementBlock(int type) { return type >= 1260 && type <= 1298; }
