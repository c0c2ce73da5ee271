// The heroine's use of her front gear item (Player::UseItem and
// Player::RecordEnemyMagic are members; see player.h).
#pragma once

class DungeonSession;
class Player;
struct ItemRecord;

// Refreshes the heroine's flag that the item now in gear slot 0 can be used;
// without it and without own magic objects her lock-on drops.
void UpdateUsableItemFlag(Player& player);

// What the items of the other bands do (player_item_bands.cpp): result 2 when
// used, 0 when nothing happened, 3 for a recorder that turned into a scroll
// (no charge taken, no use effect).
// The side ID 6502 looks at first for her facing (0 west, 1 north, 2 east,
// 3 south): the facing is wrapped, so every value names a side.
int FirstSwitchSide(double bodyFacing);
int UseItemBand(Player& player, DungeonSession* session, int id, const ItemRecord& record);
