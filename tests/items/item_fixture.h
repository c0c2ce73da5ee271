// A small hand-made item table for the item tests, with empty bags and gear.
#pragma once

#include "core/game_state.h"
#include "characters/player_stats.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/item_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace testing_items {
struct ItemSpec {
    int id;
    int divisor = 0;
    int maxCharges = 0;
    int rule = 0;
    int rank = 0;
    double v1 = 0.0, v2 = 0.0, v3 = 0.0;
    const char* name = "item";
};

// Puts a record at `index` (ItemCount grows to cover it); its handle with 0 charges.
inline ItemHandle PutItem(int index, const ItemSpec& s) {
    ItemRecord& r = ItemTable[index];
    r = ItemRecord{};
    r.id = s.id;
    std::strncpy(r.name, s.name, kItemNameSize - 1);
    r.baseRank = r.rank = static_cast<uint8_t>(s.rank);
    r.value1 = s.v1;
    r.value2 = s.v2;
    r.value3 = s.v3;
    r.chargeDivisor = static_cast<int8_t>(s.divisor);
    r.maxCharges = static_cast<int8_t>(s.maxCharges);
    r.chargeRule = static_cast<uint16_t>(s.rule);
    ItemCount = std::max(ItemCount, index + 1);
    return index * kChargesPerRecord;
}

inline void ClearItemState() {
    ClearItemTable();
    std::fill(std::begin(DungeonBag), std::end(DungeonBag), ItemSlot{});
    std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
    std::fill(std::begin(TownStoreStock), std::end(TownStoreStock), ItemSlot{});
    std::fill(std::begin(GearSlots), std::end(GearSlots), -1);
    std::fill(std::begin(RingSlots), std::end(RingSlots), -1);
    PlayerStatBlock = PlayerStats{};
    PlayerStatBlock.ownerId = -1;  // the heroine's mark, as the game's own reset leaves it
    NOWCHARACTER = MORINE;
    CurrentSession = nullptr;
}

class ItemTest : public ::testing::Test {
protected:
    void SetUp() override { ClearItemState(); }
    void TearDown() override { ClearItemState(); }
};
}  // namespace testing_items
