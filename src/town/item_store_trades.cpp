// The general store's prices, counts and trades.
#include "town/item_store.h"

#include "core/game_state.h"
#include "core/menu_cursor.h"
#include "items/equipment.h"
#include "items/item_table.h"
#include "town/ring_carry_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {
// Counts up to the first entry with handle -1, so used entries must stand together at the front.
// An empty list gives -1.
int LastUsed(const ItemSlot* list, int length) {
    int last = -1;
    while (last + 1 < length && list[last + 1].handle != -1) ++last;
    return last;
}

// The cursor held to 0 … last (0 for an empty list), the scroll keeping it
// within the visible rows.
void HoldCursor(int& cursor, int& scroll, int last) {
    cursor = std::clamp(cursor, 0, std::max(last, 0));
    ClampScrollToCursor(&scroll, &cursor, kStoreListRows);
}

// Takes 64 bits so that a large total is cut to the cap before it is narrowed to int.
int HeldMoney(int64_t money, int cap) { return static_cast<int>(std::clamp<int64_t>(money, 0, cap)); }

// Drops surplus copies of h from a handle list: while it holds more copies
// than the first bag entry of h counts, its first copy goes.
void DropSurplusCopies(ItemHandle* list, int length, const ItemSlot* bag, ItemHandle h) {
    const int first = FindPairByKey(bag, kBagSize, h);
    // If the last copy was sold the count is 0 and every copy leaves the list; with 2 left in the
    // bag and 3 in the list, one goes.
    const int held = first < 0 ? 0 : bag[first].count;
    while (CountIntInArray(list, length, h) > held) {
        RemoveArrayEntry(list, length, static_cast<int>(std::find(list, list + length, h) - list));
    }
}
}  // namespace

int UnitValue(ItemHandle h) {
    const ItemRecord* record = ItemRecordOf(h);
    if (record == nullptr) return 0;
    // Also keeps the division below from dividing by 0.
    if (record->maxCharges == 0) return record->price;
    // At a price of 1000, 4 of 4 charges give 1500, 2 of 4 give 1000 and none give 500.
    const double scale = HandleCharges(h) / static_cast<double>(std::abs(record->maxCharges)) + 0.5;
    const double value = record->price * scale;
    // Far-off prices from data stay within an int.
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

void ItemStore::Reset() {
    menuCursor = maxQuantity = 0;
    listCursor[0] = listCursor[1] = listScroll[0] = listScroll[1] = 0;
    listLast[0] = listLast[1] = 0;
    previewSlide[0] = previewSlide[1] = 0;
    CountHeldStock();
}

// Must run after each change to the bag or the stock. heldCounts looks at the first bag entry of a
// handle only, the same entry that Buy checks for room.
void ItemStore::CountHeldStock() {
    std::fill(std::begin(heldCounts), std::end(heldCounts), 0);
    listLast[0] = -1;
    for (int i = 0; stock != nullptr && i < kStoreStockSize && stock[i].handle != -1; ++i) {
        const int first = FindPairByKey(bag, kBagSize, stock[i].handle);
        heldCounts[i] = first < 0 ? 0 : bag[first].count;
        listLast[0] = i;
    }
    // Needs the new listLast: if a trade emptied the last entry, the cursor steps back from 5 to
    // 4.
    HoldCursor(listCursor[0], listScroll[0], listLast[0]);
    listLast[1] = LastUsed(bag, kBagSize);
    HoldCursor(listCursor[1], listScroll[1], listLast[1]);
}

// The purse in use decides the cap, so this also holds for a store inside a dungeon.
int ItemStore::MoneyCap() const { return purse == &DungeonMoney ? kDungeonMoneyCap : kHomeMoneyCap; }

// Reads unitPrices, so the list asked about must be the one on screen. With 20 in stock, 1000
// money, a price of 300 and room for 2 more, buying gives min(20, 3, 2) = 2. A price of 0 puts no
// limit on money.
int ItemStore::QuantityLimit(int list) const {
    const int cursor = listCursor[list];
    const int price = unitPrices[cursor];
    if (list == 0) {
        int limit = stock[cursor].count;
        if (price > 0) limit = std::min(limit, *purse / price);
        return std::max(0, std::min(limit, kMaxStackCount - heldCounts[cursor]));
    }
    int limit = bag[cursor].count;
    // A sale never earns past the cap: nothing of its price is lost.
    if (price > 0) limit = std::min(limit, std::max(0, MoneyCap() - *purse) / price);
    return std::max(limit, 0);
}

const char* ItemStore::Buy(int n) {
    const int i = listCursor[0];
    const ItemHandle h = stock[i].handle;
    const int first = FindPairByKey(bag, kBagSize, h);
    // Goes on if there is an empty entry or the existing stack has room; the refusal comes before
    // anything is changed.
    if (FindPairByKey(bag, kBagSize, -1) < 0 && (first < 0 || bag[first].count >= kMaxStackCount)) {
        return "アイテムが一杯で購入できません。";
    }
    *purse = HeldMoney(static_cast<int64_t>(*purse) - static_cast<int64_t>(n) * unitPrices[i], MoneyCap());
    AddToSlotList(bag, kBagSize, h, n);
    RemoveFromSlot(stock, kStoreStockSize, i, n);
    return nullptr;
}

const char* ItemStore::Sell(int n) {
    const int i = listCursor[1];
    // The handle and id are read now because RemoveFromSlot may empty this entry, and both are
    // needed after it.
    const ItemHandle h = bag[i].handle;
    const int id = ItemIdOf(h);
    const int first = FindPairByKey(stock, kStoreStockSize, h);
    if (FindPairByKey(stock, kStoreStockSize, -1) < 0 && (first < 0 || stock[first].count >= kMaxStackCount)) {
        return "これ以上売却できません。";
    }
    // The stock keeps at most 99; the player is paid for all n.
    AddToSlotList(stock, kStoreStockSize, h, n);
    RemoveFromSlot(bag, kBagSize, i, n);
    // Runs after the bag has shrunk, so that gear slots and the ring list hold no more copies than
    // its first stack still counts.
    if (id >= 0 && id < kGearIdEnd) {
        DropSurplusCopies(GearSlots, kGearSlotCount, bag, h);
    } else if (id >= kRingIdBegin && id < kMaterialIdBegin) {
        DropSurplusCopies(RingCarryList, kRingCarryCount, bag, h);
    }
    *purse = HeldMoney(static_cast<int64_t>(*purse) + static_cast<int64_t>(n) * unitPrices[i], MoneyCap());
    return nullptr;
}
