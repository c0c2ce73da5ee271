// The camp menu's ring and find lists, the gear it lends the bag and what
// closing puts away.
#include "camp_fixture.h"

#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/floor_cells.h"

#include <vector>

using namespace testing_camp;

namespace {
// Drives the camp menu's ring and find lists with key taps, then reads the global bag, ring
// places, gear slots and floor. The lists are built from the bag when the menu opens, so a test
// fills the bag first, then opens a list, moves the cursor and presses keys. Wearing a ring
// changes the ring places and asks for the equip sound, so both are compared. The last tests close
// the menu, which takes lent gear back out of the bag and moves on what may not stay there.
class CampListTest : public CampTest {
protected:
    // Rings 0, 1, 2 one each and ring 3 twice, moss and ore.
    void FillBag() {
        // The order of these calls matters: the ring list comes out as rings 2, 0, 3, 1 and the
        // finds as moss, ore.
        AddToSlotList(DungeonBag, kBagSize, ring_[2], 1);
        AddToSlotList(DungeonBag, kBagSize, moss_, 3);
        AddToSlotList(DungeonBag, kBagSize, ring_[0], 1);
        AddToSlotList(DungeonBag, kBagSize, ring_[3], 2);
        AddToSlotList(DungeonBag, kBagSize, ore_, 1);
        AddToSlotList(DungeonBag, kBagSize, ring_[1], 1);
    }
    void OpenRingList() {
        OpenToMainMenu();
        Tap(BTN_DOWN);
        Tap(BTN_DOWN);
        Tap(BTN_Z);
        ASSERT_EQ(State(), kCampRingList);
    }
    // The list cursor on the ring with handle h.
    void Point(ItemHandle h) {
        for (int k = 0; k < menu_->listCount[kCampRingTab]; ++k) {
            if (menu_->ringList[k].handle == h) menu_->listCursor[kCampRingTab] = k;
        }
    }
    static std::vector<ItemHandle> Worn() { return {std::begin(RingSlots), std::end(RingSlots)}; }
    int Equips() { return SoundEffectNamed("equip")->requestCount; }
};
}  // namespace

TEST_F(CampListTest, ListsFollowTheBagOrderWithEachCursorOnTheLastAdded) {
    FillBag();
    OpenToMainMenu();
    EXPECT_EQ(menu_->listCount[kCampRingTab], 4);
    EXPECT_EQ(menu_->ringList[0].handle, ring_[2]);
    EXPECT_EQ(menu_->ringList[3].handle, ring_[1]);
    EXPECT_EQ(menu_->listCursor[kCampRingTab], 3);
    EXPECT_EQ(menu_->listCount[kCampFindTab], 2);
    EXPECT_EQ(menu_->materialList[0].handle, moss_);
    EXPECT_EQ(menu_->listCursor[kCampFindTab], 1);
}

TEST_F(CampListTest, WearingFillsFreePlacesThenPushesOutTheOldest) {
    FillBag();
    OpenRingList();
    EXPECT_STREQ(NewestLine(), "A ring.");  // the entry's description
    EXPECT_EQ(MessageWindow.pages[0].used ? 0 : 1, 0);
    for (const ItemHandle h : {ring_[0], ring_[1], ring_[2]}) {
        Point(h);
        Tap(BTN_Z);
    }
    EXPECT_EQ(Worn(), (std::vector<ItemHandle>{ring_[0], ring_[1], ring_[2], -1, -1}));
    EXPECT_EQ(Equips(), 3);
    Point(ring_[2]);
    Tap(BTN_Z);  // its one copy is worn: nothing
    EXPECT_EQ(Worn(), (std::vector<ItemHandle>{ring_[0], ring_[1], ring_[2], -1, -1}));
    EXPECT_EQ(Equips(), 3);
    Point(ring_[3]);
    Tap(BTN_Z);  // a fourth: the oldest falls off
    // Three of the array's five places are in use, so a further wear shifts the line down by one:
    // 0, 1, 2 becomes 1, 2, 3.
    EXPECT_EQ(Worn(), (std::vector<ItemHandle>{ring_[1], ring_[2], ring_[3], -1, -1}));
    Tap(BTN_Z);  // its second copy
    // The bag holds two of ring 3 and one was worn, so it can be worn again; ring 1 falls off.
    EXPECT_EQ(Worn(), (std::vector<ItemHandle>{ring_[2], ring_[3], ring_[3], -1, -1}));
    EXPECT_EQ(menu_->ringListIndex[0], 0);
    Point(ring_[2]);
    Tap(BTN_LSHIFT);  // off: later places move down
    EXPECT_EQ(Worn(), (std::vector<ItemHandle>{ring_[3], ring_[3], -1, -1, -1}));
    // Five wears and one removal; the refused tap made no sound.
    EXPECT_EQ(Equips(), 6);
}

TEST_F(CampListTest, HoldingLeftShiftFiftyFramesTakesEveryRingOffOnce) {
    FillBag();
    OpenToMainMenu();
    RingSlots[0] = ring_[0];
    RingSlots[4] = ring_[1];
    const int before = Equips();
    Steps(49, BTN_LSHIFT);
    EXPECT_EQ(RingSlots[0], ring_[0]);
    // The rings go once the hold reaches fifty frames; holding on to frame 79 must not repeat the
    // sound.
    Steps(30, BTN_LSHIFT);
    EXPECT_EQ(Worn(), (std::vector<ItemHandle>(5, -1)));
    EXPECT_EQ(Equips(), before + 1);
}

TEST_F(CampListTest, NoRingPlacesRefusesTheWear) {
    FillBag();
    OpenRingList();
    // The cursor stands on ring 1, which is in the bag and not worn, so the lack of places is the
    // one reason to refuse.
    PlayerStatBlock.RingSlotCount = 0;
    Tap(BTN_Z);
    EXPECT_EQ(Worn(), (std::vector<ItemHandle>(5, -1)));
    EXPECT_EQ(Equips(), 0);
}

TEST_F(CampListTest, LeavingTheRingListRebuildsTheStatsWithHpHeld) {
    FillBag();
    Heroine().hp = 1000;
    OpenRingList();
    PlayerStatBlock.HpFactor = 2.0;  // rebuilt from the heroine: back to 1.0
    Tap(BTN_X);
    EXPECT_EQ(State(), kCampMenuFromRings);
    EXPECT_EQ(PlayerStatBlock.HpFactor, 1.0);
    EXPECT_LE(Heroine().hp, 1000);
}

TEST_F(CampListTest, SortingKeepsTheCursorOnTheSameItem) {
    FillBag();
    OpenToMainMenu();
    // With six rows, Up wraps from 0 to 5, then goes to 4 and 3.
    Tap(BTN_UP);
    Tap(BTN_UP);
    Tap(BTN_UP);  // row 3, the finds
    Tap(BTN_Z);
    ASSERT_EQ(State(), kCampFindList);
    menu_->listCursor[kCampFindTab] = 0;  // moss, ID 20002
    const int enters = SoundEffectPool[kSeSysEnter].requestCount;
    Tap(BTN_A);
    EXPECT_EQ(SoundEffectPool[kSeSysEnter].requestCount, enters + 1);
    EXPECT_EQ(menu_->materialList[0].handle, ore_);  // 20001 first
    // Moss moved from entry 0 to 1 and the cursor went with it; left at 0 it would now point at
    // the ore.
    EXPECT_EQ(menu_->listCursor[kCampFindTab], 1);
    EXPECT_EQ(menu_->materialList[1].handle, moss_);
    EXPECT_STREQ(NewestLine(), "Soft moss.");
    // The newest message is on page 1 if that is used, else on page 0. Its face carries the item:
    // handle 7 would give -10007.
    EXPECT_EQ(MessageWindow.pages[MessageWindow.pages[1].used ? 1 : 0].face, -10000 - moss_);
}

TEST_F(CampListTest, AnEmptyListIgnoresItsKeys) {
    OpenRingList();
    const int selects = SoundEffectPool[kSeSysSelect].requestCount;
    // The bag was not filled, so there is no entry for the cursor to index and no key may act or
    // sound.
    for (const uint32_t key : {BTN_Z, BTN_LSHIFT, BTN_LEFT, BTN_RIGHT, BTN_DOWN}) Tap(key);
    EXPECT_EQ(State(), kCampRingList);
    EXPECT_EQ(menu_->listCursor[kCampRingTab], 0);
    EXPECT_EQ(SoundEffectPool[kSeSysSelect].requestCount, selects);
    EXPECT_EQ(Equips(), 0);
}

TEST_F(CampListTest, GearItemsAreLentToTheBagWhileOpen) {
    struct Case {
        int stacks;  // entries of 99 potions, or 0 for one entry of 5
        int freeEntries;
        int whileOpen, afterClosing;
    };
    // While the menu is open the potion in gear slot 0 counts in the bag: 5 + 1 = 6, or 99 + 1 =
    // 100 by starting a second stack. A bag full of bread has no entry for that stack, so the
    // count stays 99 and closing must not take one away.
    const Case cases[] = {{0, 1, 6, 5}, {1, 1, 100, 99}, {1, 0, 99, 99}};
    for (const Case& c : cases) {
        std::fill(std::begin(DungeonBag), std::end(DungeonBag), ItemSlot{});
        if (c.stacks == 0) {
            DungeonBag[0] = {potion_, 5};
        } else {
            DungeonBag[0] = {potion_, 99};
            // Without a free entry the bag is full of bread.
            if (c.freeEntries == 0) std::fill(DungeonBag + 1, DungeonBag + kBagSize, ItemSlot{bread_, 1});
        }
        // With 0 here, closing would pass the bag's potions on to the free gear slots and the
        // floor, and the counts would not come back.
        S().allow_sroomitembox = 1;
        GearSlots[0] = potion_;
        GearSlots[1] = -1;
        GearSlots[2] = -1;
        OpenToMainMenu();
        EXPECT_EQ(CountInBag(potion_), c.whileOpen);
        Close();
        EXPECT_EQ(CountInBag(potion_), c.afterClosing);
        EXPECT_EQ(GearSlots[0], potion_);
    }
}

TEST_F(CampListTest, ClosingPutsConsumablesIntoFreeGearSlotsThenOnFreeCells) {
    S().allow_sroomitembox = 0;
    GearSlots[0] = potion_;
    DungeonBag[0] = {bread_, 3};
    DungeonBag[1] = {ring_[0], 1};
    RingSlots[0] = ring_[0];
    RingSlots[1] = ring_[1];  // no longer in the bag
    OpenToMainMenu();
    Close();
    // Of the three breads, slots 1 and 2 take one each and the third is left for the floor.
    EXPECT_EQ(GearSlots[1], bread_);
    EXPECT_EQ(GearSlots[2], bread_);
    EXPECT_EQ(CountInBag(bread_), 0);
    EXPECT_EQ(DungeonBag[0].handle, ring_[0]);  // later entries moved up
    int dropped = 0;
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 40; ++y) dropped += S().floorObjects[x * kFloorGridSize + y] == bread_ + 10000 ? 1 : 0;
    }
    EXPECT_EQ(dropped, 1);
    bool recorded = false;
    for (const RecentDrop& d : S().recentDrops) {
        // The test of x comes first, so an entry with a negative x is not used as an index.
        recorded |= d.x >= 0 && S().floorObjects[d.x * kFloorGridSize + d.y] == bread_ + 10000;
    }
    EXPECT_TRUE(recorded);
    // Ring 0 still has its copy in the bag and stays on; ring 1 has none and is taken off.
    EXPECT_EQ(Worn(), (std::vector<ItemHandle>{ring_[0], -1, -1, -1, -1}));
}

TEST_F(CampListTest, AConsumableWithNowhereToGoStaysInTheBag) {
    S().allow_sroomitembox = 0;
    MakeFloor(40, 40, 1);  // walls only: no free cell
    GearSlots[0] = GearSlots[1] = GearSlots[2] = potion_;
    DungeonBag[0] = {bread_, 2};
    OpenToMainMenu();
    Close();
    EXPECT_EQ(CountInBag(bread_), 2);
}
