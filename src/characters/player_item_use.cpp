#include "characters/player_item_use.h"

// The usable-item flag comes with the heroine's item use; until then there
// is nothing to refresh.
void UpdateUsableItemFlag(Player&) {}
