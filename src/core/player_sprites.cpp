#include "core/player_sprites.h"

int LoadPlayerSprites(int, bool, LOADDRAWER*) { return 2; }
void ResetPlayerSpriteHandles() {}
