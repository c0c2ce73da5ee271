// Drawing the heroine's sprite from the tables of PlayerSpriteHandles.
#pragma once

class DungeonSession;
class Player;

// Draws the heroine's sprite for the animation code (action × 4096 plus the
// frames elapsed in its low 12 bits; 0x10000 running, 0x41000 the "ya" pose)
// at screen point (x, y) with the given strength and scale; it may advance the
// codes it is given. The session, the heroine object and the output pair may
// be null.
void DrawCharacterSprite(int heroine, DungeonSession* session, Player* player, int* animCode, int* animCode2,
                         int direction, int strength, int flag, int* output, double x, double y, double scale);
