// The general store's prices and trades: what the quantity dialog allows,
// what a trade moves, and every refusal.
#include "town/item_store_fixture.h"

#include "dungeon/session.h"
#include "items/equipment.h"

#include <gtest/gtest.h>

namespace {
// Checks the price functions directly, then the limits of the quantity dialog, then whole trades
// made by pressing Z in it. In the dialog menuCursor is the chosen quantity, starting at 1 and
// bounded by maxQuantity. A trade is judged by everything it touches: money, stock, bag, gear
// slots and the ring carry list. Without a session the town's stock and HomeMoney are used; with
// one, the session's stock, DungeonBag and DungeonMoney.
struct PriceCase {
    int price, maxCharges, charges, buying, selling;
};

// With charges the buying price is half the table price plus the table price times charges over
// maximum: 50 at 28 of 28 gives 25 + 50 = 75. A maximum of 0 leaves the table price. Selling gives
// half the buying price rounded down, so 75 gives 37 and 1 gives 0.
TEST_F(ItemStoreTest, PricesFollowTheCharges) {
    const PriceCase cases[] = {
        {100, 4, 2, 100, 50}, {100, 4, 0, 50, 25}, {100, 4, 4, 150, 75},  // with charges
        {20, 0, 0, 20, 10},   {35, 0, 0, 35, 17},  {1, 0, 0, 1, 0},       // without, half rounded down
        {50, 28, 28, 75, 37}, {100, -4, 2, 100, 50},                       // a negative maximum counts as its size
    };
    for (const PriceCase& c : cases) {
        testing_items::PutItem(6, {.id = 77});
        ItemTable[6].price = c.price;
        ItemTable[6].maxCharges = static_cast<int8_t>(c.maxCharges);
        // A record's handles lie side by side, one for each charge count, so adding the charges to
        // its first handle picks the charged item.
        const ItemHandle h = 6 * kChargesPerRecord + c.charges;
        EXPECT_EQ(StoreBuyingPrice(h), c.buying) << c.price << " " << c.charges;
        EXPECT_EQ(StoreSellingPrice(h), c.selling) << c.price << " " << c.charges;
    }
    // The handle -1 marks an empty entry and is worth nothing.
    EXPECT_EQ(UnitValue(-1), 0);
}

struct LimitCase {
    int stockCount, held, money, expected;
};

TEST_F(ItemStoreTest, TheBuyingDialogAllowsWhatStockMoneyAndBagAllow) {
    // The potion costs 75 and an entry holds 99 at most. The smallest limit wins: 99 - 95 = 4 by
    // the bag, 3 by the stock, 160 / 75 = 2 and 75 / 75 = 1 by the money.
    const LimitCase cases[] = {{10, 95, 100000, 4}, {3, 0, 100000, 3}, {10, 0, 160, 2}, {10, 0, 75, 1}};
    for (const LimitCase& c : cases) {
        std::fill(std::begin(TownStoreStock), std::end(TownStoreStock), ItemSlot{});
        std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
        Stock({{potion_ + 28, static_cast<uint8_t>(c.stockCount)}});
        if (c.held > 0) Bag({{potion_ + 28, static_cast<uint8_t>(c.held)}});
        HomeMoney = c.money;
        ToDialog(0);
        EXPECT_EQ(store_->maxQuantity, c.expected) << c.stockCount << " " << c.held << " " << c.money;
        EXPECT_EQ(Message(), "いくつ買いますか？");
        // Without this, the assignment in Open would build the next store while the old one is
        // still alive.
        store_.reset();
    }
}

// Left and right move by ten and stop at the ends: 1, 11, then 20 instead of 21. Up and down move
// by one and wrap, from 20 to 1 and from 1 to 20.
TEST_F(ItemStoreTest, TheQuantityStopsAtTheMaximumAndUpWrapsThere) {
    Stock({{bread_, 20}});
    ToDialog(0);
    ASSERT_EQ(store_->maxQuantity, 20);
    Press(BTN_RIGHT);
    EXPECT_EQ(store_->menuCursor, 11);
    Frame(0);
    Frame(BTN_RIGHT);
    EXPECT_EQ(store_->menuCursor, 20);
    EXPECT_EQ(Requests("sys_select"), 0);  // held at the end: no sound
    Press(BTN_UP);
    EXPECT_EQ(store_->menuCursor, 1);
    Press(BTN_DOWN);
    EXPECT_EQ(store_->menuCursor, 20);
    Press(BTN_LEFT);
    EXPECT_EQ(store_->menuCursor, 10);
}

TEST_F(ItemStoreTest, RefusalsOnTheBuyList) {
    Stock({{bread_, 5}, {potion_ + 28, 2}});
    Bag({{bread_, 99}});
    // Enough for a bread at 20, so its refusal comes from the 99 already held, but too little for
    // the potion at 75.
    HomeMoney = 50;
    ToList(0);
    Press(BTN_Z);
    EXPECT_EQ(GameFloor, kStoreList);
    EXPECT_EQ(Message(), "これ以上買うことができません");
    Press(BTN_DOWN);
    Press(BTN_Z);
    EXPECT_EQ(GameFloor, kStoreList);
    EXPECT_EQ(Message(), "お金が足りません…");
}

// The dialog still opens, because the limit does not count free entries; the missing room is found
// only when Z confirms. Money and stock must then be untouched.
TEST_F(ItemStoreTest, AFullBagWithoutTheItemRefusesTheTrade) {
    Stock({{bread_, 5}});
    for (auto& slot : HomeInventory) slot = {potion_ + 4, 1};
    ToDialog(0);
    Press(BTN_Z);
    EXPECT_EQ(GameFloor, kStoreDialog);
    EXPECT_EQ(Message(), "アイテムが一杯で購入できません。");
    EXPECT_EQ(HomeMoney, 10000);
    EXPECT_EQ(TownStoreStock[0].count, 5);
}

TEST_F(ItemStoreTest, BuyingTakesTheMoneyAndMovesTheItems) {
    Stock({{bread_, 3}, {potion_ + 28, 5}});
    Bag({{potion_ + 28, 1}});
    HomeMoney = 1000;
    ToDialog(0);
    Press(BTN_UP);
    Press(BTN_UP);
    ASSERT_EQ(store_->menuCursor, 3);
    // Frame rather than Press, since the release frame would clear the two sound requests checked
    // below.
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kStoreListTraded);
    EXPECT_EQ(Requests("getitembig"), 1);
    EXPECT_EQ(Requests("worpend"), 1);
    // Three breads at 20 cost 60.
    EXPECT_EQ(HomeMoney, 940);
    EXPECT_EQ(HomeInventory[1].handle, bread_);
    EXPECT_EQ(HomeInventory[1].count, 3);
    // The emptied entry went and the list closed up.
    EXPECT_EQ(TownStoreStock[0].handle, potion_ + 28);
    EXPECT_EQ(TownStoreStock[1].handle, -1);
    EXPECT_EQ(store_->listLast[0], 0);
    // Entry 0 is now the potion, of which one is held, so the counts were taken again after the
    // list closed up.
    EXPECT_EQ(store_->heldCounts[0], 1);
    for (const ItemHandle g : GearSlots) EXPECT_EQ(g, -1);  // never into the gear slots
    Frame(0);
    Press(BTN_Z);
    Press(BTN_Z);
    // The list after a trade takes Z like the first one. One potion at 75 leaves 940 - 75 = 865
    // and joins the bag entry with the same charges.
    EXPECT_EQ(HomeMoney, 865);
    EXPECT_EQ(HomeInventory[0].count, 2);
    EXPECT_EQ(TownStoreStock[0].count, 4);
}

// The scroll draws the warning for MORINE and the rod for KEIRA, while KEIRA gets the usual
// question for the scroll. It is only a warning: ToDialog asserts that the dialog opened each
// time.
TEST_F(ItemStoreTest, TheFirstHeroineIsWarnedOfABookSheCannotUse) {
    Stock({{scroll_ + 32, 1}, {rod_ + 30, 1}});
    NOWCHARACTER = MORINE;
    ToDialog(0);
    EXPECT_EQ(Message(1), "このアイテムは買っても使えませんが、");
    EXPECT_EQ(Message(2), "購入しますか？");
    store_.reset();
    NOWCHARACTER = KEIRA;
    ToDialog(0, 1);
    EXPECT_EQ(Message(1), "このアイテムは買っても使えませんが、");
    store_.reset();
    ToDialog(0);
    EXPECT_EQ(Message(1), "いくつ買いますか？");
}

// The stock has room for four more breads, yet all ten may be sold at 10 each. The entry stops at
// 99, the other six vanish, and the full 100 is paid.
TEST_F(ItemStoreTest, SellingIntoAnAlmostFullEntryPaysForAll) {
    Stock({{bread_, 95}});
    Bag({{bread_, 10}});
    HomeMoney = 0;
    ToDialog(1);
    ASSERT_EQ(store_->maxQuantity, 10);
    Press(BTN_DOWN);  // 1 wraps to 10
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kStoreListTraded + 1);
    EXPECT_EQ(HomeMoney, 100);
    EXPECT_EQ(TownStoreStock[0].count, 99);
    EXPECT_EQ(HomeInventory[0].handle, -1);
}

// The gear slots may not name more copies than the bag still holds. With one potion sold, one of
// its two slots goes, the first, and the rest close up to bread, potion. With both sold only the
// bread remains.
TEST_F(ItemStoreTest, SellingTakesSurplusCopiesOutOfTheGearSlots) {
    for (const int sold : {1, 2}) {
        store_.reset();
        std::fill(std::begin(TownStoreStock), std::end(TownStoreStock), ItemSlot{});
        Bag({{potion_ + 8, 2}, {bread_, 1}});
        GearSlots[0] = potion_ + 8;
        GearSlots[1] = bread_;
        GearSlots[2] = potion_ + 8;
        ToDialog(1);
        if (sold == 2) Press(BTN_UP);
        Frame(BTN_Z);
        ASSERT_EQ(GameFloor, kStoreListTraded + 1);
        EXPECT_EQ(GearSlots[0], bread_);
        EXPECT_EQ(GearSlots[1], sold == 1 ? potion_ + 8 : -1);
        EXPECT_EQ(GearSlots[2], -1);
    }
}

TEST_F(ItemStoreTest, SellingBothCopiesOfACarriedRingEmptiesBothEntries) {
    Bag({{ring_, 2}});
    RingCarryList[0] = ring_;
    RingCarryList[1] = ring_;
    ToDialog(1);
    // Raises the quantity from 1 to 2. The ring sells for 200, so the pair adds 400 to the 10000
    // from SetUp.
    Press(BTN_UP);
    Frame(BTN_Z);
    EXPECT_EQ(RingCarryList[0], -1);
    EXPECT_EQ(RingCarryList[1], -1);
    EXPECT_EQ(HomeMoney, 10400);
}

TEST_F(ItemStoreTest, AFullStockWithoutTheItemRefusesTheSale) {
    // Fills every entry with something other than bread, leaving neither an entry to add to nor a
    // free one. The remainder by 29 keeps the charges within 0 to 28.
    for (int i = 0; i < kStoreStockSize; ++i) TownStoreStock[i] = {potion_ + (i % 29), 1};
    TownStoreStock[99] = {rod_, 1};
    Bag({{bread_, 3}});
    ToDialog(1);
    Press(BTN_Z);
    EXPECT_EQ(GameFloor, kStoreDialog + 1);
    EXPECT_EQ(Message(), "これ以上売却できません。");
    EXPECT_EQ(HomeInventory[0].count, 3);
}

TEST_F(ItemStoreTest, ADungeonSaleNeverPassesTheCap) {
    auto owned = std::make_unique<DungeonSession>();
    DungeonSession& session = *owned;
    session.storeStock = new ItemSlot[kStoreStockSize];
    CurrentSession = &session;
    Priced(6, {.id = 20000}, 10);  // sells for 5
    DungeonBag[0] = {6 * kChargesPerRecord, 20};
    DungeonMoney = 990;
    ToDialog(1);
    // From 990 one sale at 5 gives 995, but a second would give 1000, so only one of the twenty is
    // allowed.
    EXPECT_EQ(store_->maxQuantity, 1);
    Frame(BTN_Z);
    EXPECT_EQ(DungeonMoney, 995);
    EXPECT_EQ(session.storeStock[0].count, 1);
    store_.reset();
    // At 999 not even one fits, and the refusal comes on the list, before any dialog opens.
    DungeonMoney = 999;
    ToList(1);
    Press(BTN_Z);
    EXPECT_EQ(GameFloor, kStoreList + 1);
    EXPECT_EQ(Message(), "これ以上売却できません。");
    EXPECT_EQ(DungeonBag[0].count, 19);
    EXPECT_EQ(DungeonMoney, 999);
    store_.reset();
    CurrentSession = nullptr;
}

// A sale at 0 adds no money, so a full purse sets no limit. A limit found by dividing the
// remaining room by the price would divide by zero here.
TEST_F(ItemStoreTest, AFreeItemSellsWhole) {
    Bag({{free_, 40}});
    HomeMoney = kHomeMoneyCap;
    ToDialog(1);
    EXPECT_EQ(store_->maxQuantity, 40);
}
}  // namespace
