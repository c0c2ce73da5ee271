// Effects placed on a character: the room effects of the special cells.
#pragma once

class Player;
class DungeonSession;

// The effect of room code `code` (150 … 169) on the character.
void PlaceEffectAtCharacter(DungeonSession* session, Player* heroine, int code);
