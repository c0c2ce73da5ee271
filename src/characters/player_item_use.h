// The heroine's use of her gear items.
#pragma once

class Player;

// Refreshes the heroine's flag that the item now in gear slot 0 can be used.
void UpdateUsableItemFlag(Player& player);
