/*
 * Holds the item table with its record count and largest rank, and searches or resets its records.
 * The three globals belong together and are cleared together.
 */
#include "items/item_table.h"

#include <algorithm>
#include <iterator>

ItemRecord ItemTable[kItemTableSize];
int ItemCount = 0;
int MaxItemRank = 0;

void ClearItemTable() {
    std::fill(std::begin(ItemTable), std::end(ItemTable), ItemRecord{});
    ItemCount = 0;
    MaxItemRank = 0;
}

int FindItemHandleById(const ItemRecord* table, int id) {
    if (!table) return -1;
    // Only loaded records: the empty ones all carry id -1.
    const int count = std::clamp(ItemCount, 0, kItemTableSize);
    for (int i = 0; i < count; ++i) {
        // Index times 64 is the handle with 0 charges. The first of several equal IDs wins.
        if (table[i].id == id) return i * 64;
    }
    return -1;
}

// Walks kItemTableSize records whatever ItemCount says, so `table` must be that long.
void ResetItemRanks(ItemRecord* table, int lo, int hi) {
    if (!table) return;
    for (int i = 0; i < kItemTableSize; ++i) {
        ItemRecord& r = table[i];
        if (r.id >= lo && r.id < hi) r.rank = r.baseRank;
    }
}
