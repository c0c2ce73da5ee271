#include "dungeon/field_draw.h"

// The field drawing comes with the floor renderer; until then nothing is
// drawn.
void DrawField(DungeonSession*, bool) {}
