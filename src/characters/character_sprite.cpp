#include "characters/character_sprite.h"

// The sprite drawing comes with the heroine's drawing; until then nothing is
// drawn.
void DrawCharacterSprite(int, DungeonSession*, Player*, int*, int*, int, int, int, int*, double, double, double) {}
