// Drop tables: what a defeated enemy leaves and what lies in a floor's item
// areas. Entries 1 … 20 weigh fixed outcomes; entry 0 is a chance that the
// table's owner reads (one in that many).
#pragma once

#include "items/item_handle.h"

#include <array>
#include <cstdint>

constexpr int kDropTableSize = 21;
using DropTable = std::array<uint16_t, kDropTableSize>;

// Entries by meaning.
constexpr int kDropChanceEntry = 0;
constexpr int kFirstPickupEntry = 1;      // 1 … 9: pickups
constexpr int kFirstRandomItemEntry = 10; // 10 … 14: random items of kinds 0 … 4
constexpr int kFirstMineEntry = 15;       // 15 … 20: mines
constexpr int kDroppedItemBase = 10000;   // RollDrop gives 10000 + a handle for an item

// Random item kinds.
enum ItemKind : int { kKindConsumable = 0, kKindMagicOrWeapon = 1, kKindRing = 2, kKindMaterial = 3, kKindBomb = 4 };

// Sum of entries 1 … 20.
unsigned int SumDropWeights(const DropTable& table);
// A chance of one in `entry`; never for 0.
bool RollOneIn(uint16_t entry);
// Scales each weight by its own random factor in [0.75, 1.25), held to 65535.
void JitterDropTable(DropTable& table);
// A rank from n down to 1, higher ranks rarer, or 0; luck makes them likelier.
int RollItemRank(int n, double luck);
// A random item of the kind whose current rank is `rank`, falling back to
// lower ranks; -1 when none exists.
ItemHandle PickRandomItem(int kind, const ItemRecord* table, int rank);
// Draws one outcome: 0 nothing, -1 no item of the wanted kind, a pickup code
// 100 … 122, a mine code 2000 … 2541, or 10000 + an item handle.
int RollDrop(const DropTable& table, uint8_t itemRankLimit, uint8_t scrollRankLimit, double luck);
