/*
 * Checks the lists that hold item handles: the bag, shop-like slot arrays, gear, rings and plain
 * handle arrays. SetUp registers five items, and the tests then work on local arrays or on the
 * global ones that the fixture has emptied. A free entry has handle -1, and adding or removing
 * reports how many pieces really moved. Only the potion has charges, so `potion + 4` and `potion +
 * 8` are one item under two handles.
 */
#include "item_fixture.h"

#include <memory>
#include <vector>

using namespace testing_items;

namespace {
class ItemListTest : public ItemTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first, because it clears ItemTable and would wipe records put
        // there earlier.
        ItemTest::SetUp();
        potion = PutItem(0, {.id = 100, .divisor = 4, .maxCharges = 12, .rank = 1});
        bread = PutItem(1, {.id = 5, .rank = 3});
        ring = PutItem(2, {.id = 12730, .rank = 2});
        ringB = PutItem(3, {.id = 10000, .rank = 0});
        ore = PutItem(4, {.id = 20001});
    }
    ItemHandle potion = -1, bread = -1, ring = -1, ringB = -1, ore = -1;
};

// Leaves the counts out, so comparisons with it check only which items are listed and in what
// order.
std::vector<ItemHandle> Handles(const ItemSlot* list, int n) {
    std::vector<ItemHandle> out;
    for (int i = 0; i < n; ++i) out.push_back(list[i].handle);
    return out;
}
}  // namespace

TEST_F(ItemListTest, StackingStopsAt99AndReportsTheRest) {
    ItemSlot list[4];
    EXPECT_EQ(AddToSlotList(list, 4, bread, 60), 60);
    // The stack holds 60 and may reach 99, so 39 fit. The rest does not spill into the next free
    // slot.
    EXPECT_EQ(AddToSlotList(list, 4, bread, 60), 39);  // 21 refused
    EXPECT_EQ(list[0].count, 99);
    EXPECT_EQ(list[1].handle, -1);
    EXPECT_EQ(AddToSlotList(list, 4, ore, 150), 99);   // never wraps the count byte
    EXPECT_EQ(list[1].count, 99);
    EXPECT_EQ(AddToSlotList(list, 4, ring, 0), 0);
    EXPECT_EQ(AddToSlotList(list, 4, -1, 3), 0);
    ItemSlot full[2] = {{bread, 1}, {ore, 1}};
    EXPECT_EQ(AddToSlotList(full, 2, ring, 1), 0);
    EXPECT_EQ(Handles(full, 2), (std::vector<ItemHandle>{bread, ore}));
}

TEST_F(ItemListTest, BagAddReportsWhatWasTaken) {
    // Without a session the bag is HomeInventory; once CurrentSession is set below, the same call
    // fills DungeonBag.
    EXPECT_EQ(AddItemToBag(bread, 60), 60);
    EXPECT_EQ(AddItemToBag(bread, 60), 39);
    EXPECT_EQ(HomeInventory[0].count, 99);
    EXPECT_EQ(AddItemToBag(-1, 1), 0);
    EXPECT_EQ(AddItemToBag(potion + 7, 1), 1);  // charges clamped to the unit on the way in
    EXPECT_EQ(HomeInventory[1].handle, potion + 4);
    auto session = std::make_unique<DungeonSession>();
    CurrentSession = session.get();
    EXPECT_EQ(CurrentBag(), DungeonBag);
    EXPECT_EQ(AddItemToBag(ore, 2), 2);
    EXPECT_EQ(DungeonBag[0].handle, ore);
    // CurrentSession does not own the session, so it is cleared before the unique_ptr destroys the
    // object at the end of the test.
    CurrentSession = nullptr;
}

TEST_F(ItemListTest, FullBagRefusesEvenAStackableItem) {
    for (int i = 0; i < kBagSize; ++i) HomeInventory[i] = {ore, 1};
    HomeInventory[5] = {bread, 1};
    // The bread stack has room for 98 more, but AddItemToBag wants a free slot and refuses without
    // one.
    EXPECT_EQ(AddItemToBag(bread, 1), 0);
    EXPECT_EQ(HomeInventory[5].count, 1);
}

TEST_F(ItemListTest, GearItemsFillFreeGearSlots) {
    GearSlots[0] = ring;  // a stand-in occupant
    // Each piece takes one free gear slot, so two breads fill slots 1 and 2 and the occupied slot
    // 0 is left alone.
    EXPECT_EQ(AddItemToBag(bread, 2), 2);
    EXPECT_EQ(GearSlots[1], bread);
    EXPECT_EQ(GearSlots[2], bread);
    GearSlots[2] = -1;
    EXPECT_EQ(AddItemToBag(potion, 5), 5);
    EXPECT_EQ(GearSlots[2], potion);
    EXPECT_EQ(AddItemToBag(ore, 1), 1);  // materials never go to the gear
    EXPECT_EQ(CountItemInGear(ore), 0);
}

TEST_F(ItemListTest, RemovingKeepsUsedEntriesFirstAndTrimsTheGear) {
    AddToSlotList(HomeInventory, kBagSize, ore, 1);
    AddToSlotList(HomeInventory, kBagSize, ring, 3);
    AddToSlotList(HomeInventory, kBagSize, ringB, 1);
    EXPECT_EQ(RemoveItemFromBag(ring, 3), 3);
    // Taking all three rings empties the middle slot, and ringB moves up to close the gap.
    EXPECT_EQ(Handles(HomeInventory, 3), (std::vector<ItemHandle>{ore, ringB, -1}));

    AddToSlotList(HomeInventory, kBagSize, bread, 2);
    // AddToSlotList does not touch the gear here, so the slots are set by hand. With one bread
    // left in the bag, only one gear slot may still name it; the first is kept and the later ones
    // are cleared.
    GearSlots[0] = GearSlots[1] = GearSlots[2] = bread;
    EXPECT_EQ(RemoveItemFromBag(bread, 1), 1);
    EXPECT_EQ(HomeInventory[2].count, 1);
    EXPECT_EQ(GearSlots[0], bread);
    EXPECT_EQ(GearSlots[1], -1);
    EXPECT_EQ(GearSlots[2], -1);
    // Asking for more than is there removes what there is and says so.
    EXPECT_EQ(RemoveItemFromBag(bread, 5), 1);
    EXPECT_EQ(GearSlots[0], -1);
    EXPECT_EQ(RemoveItemFromBag(bread, 1), 0);
    EXPECT_EQ(RemoveItemFromBag(ore, 0), 0);
    EXPECT_EQ(RemoveItemFromBag(-1, 1), 0);
}

TEST_F(ItemListTest, SortByIdBandMovesTheBandBehind) {
    ItemSlot list[6] = {{ring, 1}, {bread, 1}, {ringB + 0, 1}, {potion + 8, 1}, {potion + 4, 1}, {}};
    // Only the entries inside the band are sorted. The others keep their order, which is why
    // potion + 8 still stands before potion + 4 after this call. The upper bound is exclusive: in
    // the second call ringB, with ID 10000, stays outside the band.
    SortSlotsById(list, 6, 10000, 20000);
    EXPECT_EQ(Handles(list, 6), (std::vector<ItemHandle>{bread, potion + 8, potion + 4, ringB, ring, -1}));
    SortSlotsById(list, 6, 0, 10000);  // equal IDs: fewer charges first
    EXPECT_EQ(Handles(list, 6), (std::vector<ItemHandle>{ringB, ring, bread, potion + 4, potion + 8, -1}));
}

TEST_F(ItemListTest, RankOrderPutsRareFirstAndEmptyLast) {
    std::vector<ItemSlot> list = {{}, {potion, 1}, {bread, 1}, {}, {ringB, 1}, {ring, 1}};
    // std::sort needs a strict order, so two empty slots must not each come before the other.
    std::sort(list.begin(), list.end(), [](const ItemSlot& a, const ItemSlot& b) { return CompareItemsByRank(a, b) < 0; });
    EXPECT_EQ(Handles(list.data(), 6), (std::vector<ItemHandle>{bread, ring, potion, ringB, -1, -1}));
}

TEST_F(ItemListTest, CountsAndLookups) {
    ItemSlot list[4] = {{potion + 4, 2}, {bread, 5}, {potion + 8, 3}, {}};
    // Counting ignores charges, so 2 + 3 pieces match potion + 12. FindPairByKey compares the
    // whole handle and finds only the exact one.
    EXPECT_EQ(CountItemInSlots(list, 4, potion + 12), 5);
    EXPECT_EQ(CountItemInSlots(list, 4, -1), 0);
    EXPECT_EQ(FindPairByKey(list, 4, potion + 8), 2);
    EXPECT_EQ(FindPairByKey(list, 0, bread), -1);
    EXPECT_EQ(FindPairByKey(nullptr, 4, bread), -1);
    // A free slot holds -1, and -1 / kChargesPerRecord is 0 in C++, the potion's index, so free
    // slots must be ruled out before the division.
    GearSlots[0] = bread;  // the first record's item is potion: free slots do not count
    EXPECT_EQ(CountItemInGear(potion), 0);
    GearSlots[1] = potion + 4;
    EXPECT_EQ(CountItemInGear(potion + 8), 1);
    int ints[5] = {3, 1, 3, -1, 3};
    EXPECT_EQ(CountIntInArray(ints, 5, 3), 3);
    // Later entries move one place left and the last becomes -1; the -1 already in the middle
    // moves along like any value.
    RemoveArrayEntry(ints, 5, 1);
    EXPECT_EQ(std::vector<int>(ints, ints + 5), (std::vector<int>{3, 3, -1, 3, -1}));
    RemoveArrayEntry(ints, 5, 9);  // out of range: nothing
    EXPECT_EQ(ints[4], -1);
}

TEST_F(ItemListTest, HandleListsFollowTheBag) {
    ItemSlot stock[3] = {{ring, 2}, {bread, 1}, {}};
    const ItemHandle sold[3] = {ring, -1, bread};
    // Each listed handle takes one piece, and -1 is passed over: ring goes from 2 to 1, and bread
    // from 1 to a free slot.
    RemoveEachFromSlotList(sold, 3, stock, 3);
    EXPECT_EQ(stock[0].count, 1);
    EXPECT_EQ(stock[1].handle, -1);

    ItemHandle carry[10] = {ring, ringB, ring, -1, -1, -1, -1, -1, -1, -1};
    ItemSlot inventory[kBagSize];
    inventory[0] = {ring, 1};
    inventory[1] = {ringB, 1};
    // The list names ring twice but the inventory holds one, so the earlier entry goes and the
    // later one stays.
    DropUnheldFromList(carry, 10, inventory);
    EXPECT_EQ(carry[0], ringB);
    EXPECT_EQ(carry[1], ring);
    EXPECT_EQ(carry[2], -1);

    ItemHandle list[10];
    std::fill(std::begin(list), std::end(list), -1);
    list[0] = ore;
    RingSlots[0] = ring;
    RingSlots[2] = ringB;
    RingSlots[4] = ring;  // beyond n
    // Rings are added behind the entries already there, and the empty RingSlots[1] leaves no gap.
    CopyRingsToList(list, 3);
    EXPECT_EQ(std::vector<ItemHandle>(list, list + 4), (std::vector<ItemHandle>{ore, ring, ringB, -1}));
}
