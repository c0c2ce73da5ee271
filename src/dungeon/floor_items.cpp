// What a floor leaves behind goes to the town store: the best five items
// lying on it, and after a fall about half of the heroine's gear and rings.
#include "dungeon/session.h"

#include "characters/char_state.h"
#include "core/random.h"
#include "items/drop_table.h"
#include "items/equipment.h"
#include "items/item_handle.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kCarriedItemCount = 5;
constexpr int kStoreIdEnd = 30000;

// An empty slot, -1, adds nothing, so callers may pass ring slots unchecked.
void AddOneToStore(ItemHandle h) {
    if (h != -1) AddToSlotList(TownStoreStock, kStoreStockSize, h, 1);
}
}  // namespace

void CollectFloorItemList(DungeonSession* session) {
    if (!session) return;
    std::array<ItemSlot, kBagSize> found;
    int used = 0;
    const int w = std::clamp(session->width, 0, kFloorGridSize);
    const int h = std::clamp(session->height, 0, kFloorGridSize);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const int v = session->floorObjects[x * kFloorGridSize + y];
            if (v < kDroppedItemBase) continue;
            const ItemHandle item = v - kDroppedItemBase;
            // A value that names no loaded record is no item.
            const ItemRecord* record = LoadedItemRecordOf(item);
            if (!record || record->baseRank == 0) continue;
            // Integer division: 9 charges become 4. The list takes items in scan order until the
            // bag size is reached; later ones are left out.
            const ItemHandle halved = SetItemCharges(item, HandleCharges(item) / 2);
            if (halved >= 0 && used < kBagSize) found[used++] = {halved, 1};
        }
    }
    // Shuffling before the stable sort puts items of equal rank in random order, so the place on
    // the floor does not decide which of them make the five. The shuffle also moves unused slots,
    // hence the -1 test below.
    ShuffleArray(found.data(), kBagSize, sizeof(ItemSlot));
    std::stable_sort(found.begin(), found.end(),
                     [](const ItemSlot& a, const ItemSlot& b) { return CompareItemsByRank(a, b) < 0; });
    int carried = 0;
    for (const ItemSlot& slot : found) {
        if (carried == kCarriedItemCount) break;
        if (slot.handle == -1) continue;
        AddOneToStore(slot.handle);
        ++carried;
    }
    if (session->player && session->player->Downed) {
        for (const ItemHandle gear : GearSlots) {
            // The draw comes before the empty test, so an empty slot uses up a random number too.
            // Gear goes to the store with 0 charges, while rings below keep their handle
            // unchanged.
            if (NextRandom() % 10 < 5 && gear != -1) AddOneToStore(SetItemCharges(gear, 0));
        }
        for (const ItemHandle ring : RingSlots) {
            if (NextRandom() % 10 < 5) AddOneToStore(ring);
        }
    }
    // Sorted once, after all additions.
    SortSlotsById(TownStoreStock, kStoreStockSize, 0, kStoreIdEnd);
}
