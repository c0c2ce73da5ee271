// Item lists: fixed-size lists of ItemSlots (a handle with a count) that keep
// their used entries first, and short lists of bare handles (-1 free). The
// operations take the list and its length, so the bags, the store stock and
// the screens' lists share them.
#pragma once

#include "items/item_handle.h"

#include <cstdint>

constexpr int kBagSize = 900;
constexpr int kStoreStockSize = 100;
constexpr int kMaxStackCount = 99;

struct ItemSlot {
    ItemHandle handle = -1;  // -1: the entry is empty
    uint8_t count = 0;       // 1 … 99 for a used entry
};

extern ItemSlot DungeonBag[kBagSize];      // while a dungeon is played; not saved
extern ItemSlot HomeInventory[kBagSize];   // outside the dungeon; saved
extern ItemSlot TownStoreStock[kStoreStockSize];

// The bag of the current place: the dungeon's while a session exists.
ItemSlot* CurrentBag();

// Stacks `count` onto the entry holding `h` (up to 99) or puts them into the
// first empty entry. Returns how many were taken: what does not fit is
// refused, never dropped silently.
int AddToSlotList(ItemSlot* list, int length, ItemHandle h, int count);
// Takes `count` off entry `index`, removing the entry when none is left;
// returns how many were taken.
int RemoveFromSlot(ItemSlot* list, int length, int index, int count);
// Takes one of every listed handle (-1 skipped) off the slot list.
void RemoveEachFromSlotList(const ItemHandle* handles, int handleCount, ItemSlot* list, int length);
// Adds to the current bag and lets a gear item fill free gear slots. Returns
// how many were added; 0 when the bag has no empty entry or h is no item.
int AddItemToBag(ItemHandle h, int count);
// Removes from `list` (null: the current bag) and takes surplus copies out of
// the gear slots. Returns how many were removed (0: none present).
int RemoveItemFromBag(ItemHandle h, int count, ItemSlot* list = nullptr, int length = kBagSize);
// Writes h into up to `times` free (-1) entries of a handle list.
void FillFreeHandleSlots(ItemHandle h, ItemHandle* list, int length, int times);
// Copies the first n ring slots that hold a ring into free entries of a
// 10-entry handle list.
void CopyRingsToList(ItemHandle* list, int n);
// Clears the copies of each handle that `slots` no longer holds, then closes
// the gaps.
void DropUnheldFromList(ItemHandle* list, int length, const ItemSlot* slots, int slotCount = kBagSize);
// Moves the used entries with lo ≤ ID < hi behind the others, sorted by ID
// and then by handle; the others keep their order.
void SortSlotsById(ItemSlot* list, int length, int lo, int hi);
// Order for the store and item lists: higher base rank first, empty last.
int CompareItemsByRank(const ItemSlot& a, const ItemSlot& b);
// Index of the first entry holding h; -1 when none.
int FindPairByKey(const ItemSlot* list, int length, ItemHandle h);
int CountIntInArray(const int* list, int length, int value);
// Sum of the counts of the entries holding the same item, any charges.
int CountItemInSlots(const ItemSlot* list, int length, ItemHandle h);
// Gear slots holding the same item, any charges.
int CountItemInGear(ItemHandle h);
// Removes one entry of an int list: later entries move down, the last is -1.
void RemoveArrayEntry(int* list, int length, int index);
