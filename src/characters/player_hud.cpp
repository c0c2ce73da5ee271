#include "characters/player_hud.h"

// The HUD comes with the heroine's own drawing; until then nothing is drawn.
void DrawPlayHud(Player*, DungeonSession*) {}
