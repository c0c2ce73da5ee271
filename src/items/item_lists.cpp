/*
 * Stores the two bags and the store stock, and edits slot lists and int lists in place. Used slots
 * must stay packed at the front: adding fills the first entry with handle -1, removing closes the
 * gap, and sorting stops at the first empty entry. Stacking and removal match the exact handle, so
 * one item with different charges takes several entries, while CountItemInSlots adds them all up.
 * Removing or sorting moves entries, so an index found earlier may no longer fit.
 */
#include "items/item_lists.h"

#include <algorithm>

ItemSlot DungeonBag[kBagSize];
ItemSlot HomeInventory[kBagSize];
ItemSlot TownStoreStock[kStoreStockSize];

namespace {
bool SameItem(ItemHandle a, ItemHandle b) {
    // Negative handles are ruled out first, since dividing a small one by 64 gives record 0.
    return a >= 0 && b >= 0 && HandleRecordIndex(a) == HandleRecordIndex(b);
}
}  // namespace

int AddToSlotList(ItemSlot* list, int length, ItemHandle h, int count) {
    if (!list || length <= 0 || h == -1 || count <= 0) return 0;
    const int found = FindPairByKey(list, length, h);
    if (found >= 0) {
        ItemSlot& slot = list[found];
        // Adding 5 to a stack of 97 takes 2. The other 3 are not put into a second entry; the
        // caller learns of them from the return value.
        const int taken = std::clamp(kMaxStackCount - slot.count, 0, count);
        slot.count = static_cast<uint8_t>(slot.count + taken);
        return taken;
    }
    // Empty entries hold -1, so the same search finds the first of them.
    const int empty = FindPairByKey(list, length, -1);
    if (empty < 0) return 0;
    const int taken = std::min(count, kMaxStackCount);
    list[empty] = {h, static_cast<uint8_t>(taken)};
    return taken;
}

int RemoveFromSlot(ItemSlot* list, int length, int index, int count) {
    if (!list || index < 0 || index >= length || count <= 0) return 0;
    ItemSlot& slot = list[index];
    if (slot.count > count) {
        slot.count = static_cast<uint8_t>(slot.count - count);
        return count;
    }
    // Asking for 5 from a stack of 3 returns 3. The entries behind move down in order, and the
    // last is reset because the move leaves its old content there.
    const int taken = slot.count;
    std::move(list + index + 1, list + length, list + index);
    list[length - 1] = ItemSlot{};
    return taken;
}

void RemoveEachFromSlotList(const ItemHandle* handles, int handleCount, ItemSlot* list, int length) {
    if (!handles || !list) return;
    for (int i = 0; i < handleCount; ++i) {
        // Without this, -1 would match an empty entry.
        if (handles[i] < 0) continue;
        // A handle not found gives index -1, which RemoveFromSlot ignores. A handle listed twice
        // loses two.
        RemoveFromSlot(list, length, FindPairByKey(list, length, handles[i]), 1);
    }
}

void SortSlotsById(ItemSlot* list, int length, int lo, int hi) {
    if (!list || length <= 0) return;
    ItemSlot* usedEnd = std::find_if(list, list + length, [](const ItemSlot& s) { return s.handle == -1; });
    auto inRange = [lo, hi](const ItemSlot& s) {
        const int id = ItemIdOf(s.handle);
        return id >= lo && id < hi;
    };
    // Entries outside the range go to the front in their old order, so the sort below touches only
    // those inside it.
    ItemSlot* taken = std::stable_partition(list, usedEnd, [&](const ItemSlot& s) { return !inRange(s); });
    std::sort(taken, usedEnd, [](const ItemSlot& a, const ItemSlot& b) {
        const int ia = ItemIdOf(a.handle), ib = ItemIdOf(b.handle);
        // Within one record the lower handle has fewer charges, so those come first.
        return ia != ib ? ia < ib : a.handle < b.handle;
    });
}

int CompareItemsByRank(const ItemSlot& a, const ItemSlot& b) {
    const ItemRecord* ra = ItemRecordOf(a.handle);
    const ItemRecord* rb = ItemRecordOf(b.handle);
    if (!ra) return rb ? 1 : 0;
    if (!rb) return -1;
    // Ranks compare as signed bytes: 255 counts as -1 and sorts behind 0. Ranks 5 and 3 give 3 - 5
    // = -2, which puts the 5 first.
    return static_cast<int8_t>(rb->baseRank) - static_cast<int8_t>(ra->baseRank);
}

int FindPairByKey(const ItemSlot* list, int length, ItemHandle h) {
    if (!list || length <= 0) return -1;
    const ItemSlot* end = list + length;
    const ItemSlot* it = std::find_if(list, end, [h](const ItemSlot& s) { return s.handle == h; });
    return it == end ? -1 : static_cast<int>(it - list);
}

int CountIntInArray(const int* list, int length, int value) {
    if (!list || length <= 0) return 0;
    return static_cast<int>(std::count(list, list + length, value));
}

int CountItemInSlots(const ItemSlot* list, int length, ItemHandle h) {
    if (!list || h < 0) return 0;
    int total = 0;
    for (int i = 0; i < length; ++i) {
        if (SameItem(list[i].handle, h)) total += list[i].count;
    }
    return total;
}

void RemoveArrayEntry(int* list, int length, int index) {
    if (!list || index < 0 || index >= length) return;
    std::move(list + index + 1, list + length, list + index);
    list[length - 1] = -1;
}
