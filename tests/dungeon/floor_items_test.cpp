/*
 * Checks how CollectFloorItemList fills the town store from the items lying on the floor, or from
 * the worn gear and rings once the player is down. A handle is the record index times
 * kChargesPerRecord plus the charges, and a floor object adds kDroppedItemBase to it. The tests
 * load records with PutItem, place handles, run the collection and read TownStoreStock, where a
 * handle of -1 marks an empty entry.
 */
#include "session_fixture.h"

#include "characters/char_state.h"
#include "items/drop_table.h"
#include "items/equipment.h"

#include <algorithm>

using namespace testing_dungeon;
using testing_items::ItemSpec;
using testing_items::PutItem;

namespace {
class CarryOverTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        S().width = 30;
        S().height = 30;
    }
    void Drop(int x, int y, ItemHandle h) { S().floorObjects[x * kFloorGridSize + y] = kDroppedItemBase + h; }
    int StoreEntries() const {
        return static_cast<int>(std::count_if(std::begin(TownStoreStock), std::end(TownStoreStock),
                                              [](const ItemSlot& s) { return s.handle != -1; }));
    }
    int StoreCountOf(ItemHandle h) const {
        for (const ItemSlot& s : TownStoreStock) {
            if (s.handle == h) return s.count;
        }
        return 0;
    }
};
}  // namespace

TEST_F(CarryOverTest, EmptyFloorAddsNothing) {
    CollectFloorItemList(&S());
    EXPECT_EQ(StoreEntries(), 0);
}

TEST_F(CarryOverTest, TheFiveBestItemsGoWithHalfTheirCharges) {
    // Weapons (IDs 3000 …) charge in single steps, so halving is exact.
    for (int i = 0; i < 12; ++i) {
        // Ranks run from 1 to 12, so the best five are i = 7 to 11. Each is dropped with 20
        // charges and must arrive as a single item with 10.
        const ItemHandle h = PutItem(i, {.id = 3000 + i, .divisor = 1, .maxCharges = 60, .rank = i + 1});
        Drop(2 + i, 3 + i % 4, h + 20);
    }
    const ItemHandle plain = PutItem(20, {.id = 100, .rank = 0});
    Drop(20, 20, plain);
    SetFixedRandomSeed(7);
    SeedRandom();
    CollectFloorItemList(&S());
    EXPECT_EQ(StoreEntries(), 5);
    for (int i = 7; i < 12; ++i) EXPECT_EQ(StoreCountOf(i * kChargesPerRecord + 10), 1) << i;
    EXPECT_EQ(StoreCountOf(plain), 0);
    // Sorted by ID.
    for (int i = 0; i + 1 < 5; ++i) {
        EXPECT_LT(ItemTable[TownStoreStock[i].handle / kChargesPerRecord].id,
                  ItemTable[TownStoreStock[i + 1].handle / kChargesPerRecord].id);
    }
}

TEST_F(CarryOverTest, BadPickupValuesAreSkipped) {
    const ItemHandle h = PutItem(0, {.id = 3000, .divisor = 1, .maxCharges = 60, .rank = 2});
    Drop(1, 1, h);
    Drop(2, 2, 899 * kChargesPerRecord);  // no record loaded there
    Drop(3, 3, 5000 * kChargesPerRecord);  // past the table
    CollectFloorItemList(&S());
    EXPECT_EQ(StoreEntries(), 1);
    EXPECT_EQ(StoreCountOf(h), 1);
}

TEST_F(CarryOverTest, AfterAFallHalfTheGearAndRingsAreCarried) {
    const ItemHandle gear[3] = {PutItem(0, {.id = 3000, .divisor = 1, .maxCharges = 60, .rank = 1}) + 30,
                                PutItem(1, {.id = 3001, .divisor = 1, .maxCharges = 60, .rank = 1}) + 12,
                                PutItem(2, {.id = 3002, .divisor = 1, .maxCharges = 60, .rank = 1}) + 5};
    ItemHandle rings[5];
    for (int i = 0; i < 5; ++i) {
        rings[i] = PutItem(3 + i, {.id = 10000 + i, .divisor = 1, .maxCharges = 10, .rank = 1}) + 3;
    }
    std::copy(std::begin(gear), std::end(gear), GearSlots);
    std::copy(std::begin(rings), std::end(rings), RingSlots);
    S().player->Downed = 1;
    constexpr int kRuns = 2000;
    int gearCarried[3] = {};
    int ringsCarried[5] = {};
    for (int seed = 1; seed <= kRuns; ++seed) {
        // The store is emptied for every run, as leftovers would be counted again. Seeds 1 to 2000
        // make the tally repeatable, and an even chance should give about 1000, with 100 allowed
        // either way.
        std::fill(std::begin(TownStoreStock), std::end(TownStoreStock), ItemSlot{});
        SeedRandomFrom(static_cast<uint32_t>(seed));
        CollectFloorItemList(&S());
        // Gear is looked up with its charges taken off, so it must arrive empty, while rings are
        // looked up by their full handle and must keep their 3 charges.
        for (int i = 0; i < 3; ++i) gearCarried[i] += StoreCountOf(gear[i] - gear[i] % kChargesPerRecord);
        for (int i = 0; i < 5; ++i) ringsCarried[i] += StoreCountOf(rings[i]);
        for (int i = 0; i + 1 < kStoreStockSize && TownStoreStock[i + 1].handle != -1; ++i) {
            // Strictly rising handles also rule out two entries for the same item.
            ASSERT_LT(TownStoreStock[i].handle, TownStoreStock[i + 1].handle);
        }
    }
    for (int n : gearCarried) EXPECT_NEAR(n, kRuns / 2, kRuns / 20);
    for (int n : ringsCarried) EXPECT_NEAR(n, kRuns / 2, kRuns / 20);
}
