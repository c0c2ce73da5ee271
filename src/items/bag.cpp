// The current bag, the gear slots that hold copies of its gear items, and the
// short handle lists kept beside it.
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/item_lists.h"

#include <algorithm>

namespace {
constexpr int kRingCarryListSize = 10;
}

ItemSlot* CurrentBag() { return CurrentSession ? DungeonBag : HomeInventory; }

int AddItemToBag(ItemHandle h, int count) {
    ItemSlot* bag = CurrentBag();
    // Without a slot whose key is -1 the add is refused, even when the bag already holds this
    // item.
    if (FindPairByKey(bag, kBagSize, -1) < 0) return 0;
    // The handle returned here, not `h`, goes into both bag and gear, because RemoveItemFromBag
    // later looks for the same value in both.
    const ItemHandle clamped = SetItemCharges(h, HandleCharges(h));
    if (clamped == -1) return 0;
    const int added = AddToSlotList(bag, kBagSize, clamped, count);
    const int id = ItemIdOf(clamped);
    if (id >= 0 && id < kGearIdEnd) FillFreeHandleSlots(clamped, GearSlots, kGearSlotCount, added);
    return added;
}

int RemoveItemFromBag(ItemHandle h, int count, ItemSlot* list, int length) {
    if (h == -1) return 0;
    // A null list means the current bag, and the caller's length is then ignored.
    if (!list) {
        list = CurrentBag();
        length = kBagSize;
    }
    const int index = FindPairByKey(list, length, h);
    if (index < 0 || count <= 0) return 0;
    const int before = list[index].count;
    const int removed = RemoveFromSlot(list, length, index, count);
    // Removing 2 of 3 leaves 1, so gear copies beyond the first are taken out; asking for more
    // than the slot has leaves 0.
    const int left = std::max(before - count, 0);
    // The gear never holds more copies than the bag.
    while (CountIntInArray(GearSlots, kGearSlotCount, h) > left) {
        const int slot = static_cast<int>(std::find(GearSlots, GearSlots + kGearSlotCount, h) - GearSlots);
        RemoveArrayEntry(GearSlots, kGearSlotCount, slot);
    }
    return removed;
}

// -1 marks a free slot. Copies that find no room are dropped without notice.
void FillFreeHandleSlots(ItemHandle h, ItemHandle* list, int length, int times) {
    if (h == -1 || !list) return;
    for (int i = 0; i < times; ++i) {
        ItemHandle* end = list + length;
        ItemHandle* free = std::find(list, end, -1);
        if (free == end) return;
        *free = h;
    }
}

void CopyRingsToList(ItemHandle* list, int n) {
    if (!list) return;
    // `n` limits the ring slots looked at, not the list, which must have room for
    // kRingCarryListSize entries whatever `n` is.
    const int count = std::clamp(n, 0, kRingSlotCount);
    for (int i = 0; i < count; ++i) {
        if (RingSlots[i] == -1) continue;
        FillFreeHandleSlots(RingSlots[i], list, kRingCarryListSize, 1);
    }
}

void DropUnheldFromList(ItemHandle* list, int length, const ItemSlot* slots, int slotCount) {
    if (!list || length <= 0) return;
    for (int i = 0; i < length; ++i) {
        const ItemHandle h = list[i];
        if (h < 0) continue;
        const int index = FindPairByKey(slots, slotCount, h);
        const int held = index >= 0 ? slots[index].count : 0;
        // Surplus copies are cleared from the front. With one 5 and one 7 held, {5, 7, 5, 5} has
        // two 5s too many and becomes {-1, 7, -1, 5}, then {7, 5, -1, -1} after the closing step.
        int surplus = CountIntInArray(list, length, h) - held;
        for (int j = 0; j < length && surplus > 0; ++j) {
            if (list[j] == h) {
                list[j] = -1;
                --surplus;
            }
        }
    }
    // Moves the remaining handles forward in their order and marks the tail free.
    ItemHandle* end = std::remove(list, list + length, -1);
    std::fill(end, list + length, -1);
}

int CountItemInGear(ItemHandle h) {
    if (h < 0) return 0;
    return static_cast<int>(std::count_if(GearSlots, GearSlots + kGearSlotCount, [h](ItemHandle g) {
        // Compares record indexes, not whole handles, so differing handles of one record count
        // together. The sign test keeps empty slots out.
        return g >= 0 && HandleRecordIndex(g) == HandleRecordIndex(h);
    }));
}
