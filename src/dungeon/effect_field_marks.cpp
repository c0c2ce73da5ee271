// Field marks, types 1 … 16: explosions, warp circles, light curtains, box
// openings, special-room circles and bubbles.
#include "dungeon/map_effect_bodies.h"
#include "dungeon/map_effect_frame.h"

void DrawFieldMark(EffectFrame&) {}
