#include "characters/character_effects.h"

// The room effects come with the characters' magic objects; until then a
// room effect does nothing.
void PlaceEffectAtCharacter(DungeonSession*, CharState*, int) {}
