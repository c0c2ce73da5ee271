// Effects placed on a character: the room effects of the special cells.
#pragma once

class CharState;
class DungeonSession;

// The effect of room code `code` (150 … 169) on the character.
void PlaceEffectAtCharacter(DungeonSession* session, CharState* character, int code);
