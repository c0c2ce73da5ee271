// The heroine's HUD over the dungeon field.
#pragma once

class DungeonSession;
class Player;

void DrawPlayHud(Player* player, DungeonSession* session);
