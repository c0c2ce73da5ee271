// The gear screen's states, gear and ring choices, sorting and descriptions.
#include "items/gear_screen_fixture.h"

#include <cstring>
#include <vector>

using namespace testing_items;

// Stands at global scope, outside the unnamed namespace below, so that the comparisons inside
// std::vector and gtest find it by argument-dependent lookup.
inline bool operator==(const ItemSlot& a, const ItemSlot& b) { return a.handle == b.handle && a.count == b.count; }

namespace {
// Leaving from the tab selection depends on the code the screen was opened with. 20000 to 20030
// move GameFloor to the case's own target and set the clock back to -100; 20040 and 20090 leave
// both as they are, though the cancel sound is still requested.
TEST_F(GearScreenTest, TabSelectionExits) {
    // code goes into GameFloor before the view opens; after and clock are the values expected once
    // key has been down for one frame.
    struct Case {
        int code, after, clock;
        int key;
    };
    for (const Case c : {Case{20000, 0, -100, KEY_X}, Case{20010, 21050, -100, KEY_X},
                         Case{20020, 22050, -100, KEY_ESCAPE}, Case{20030, 23050, -100, KEY_X},
                         Case{20040, 20040, 0, KEY_X}, Case{20090, 20090, 0, KEY_ESCAPE}}) {
        SCOPED_TRACE(c.code);
        Open(c.code);
        // The preparing frame inside Open has already raised the clock from -100 to 0, so a -100
        // seen further down was written by the exit itself.
        EXPECT_EQ(clock_, 0);
        Frame({c.key});
        EXPECT_EQ(GameFloor, c.after);
        EXPECT_EQ(clock_, c.clock);
        // Frame zeroes the request counts before it updates the screen, so Requests tells of the
        // latest frame alone.
        EXPECT_EQ(Requests(kSeSysCancel), 1);
        // The press was read again: the owner does not see it as new.
        EXPECT_FALSE(IsButtonPressedNow(0, BTN_X | BTN_ESC, GameInput));
    }
}

// An empty tab is refused only for materials: consumables and rings open without a line in them,
// since their pages still act on the gear slots and ring places.
TEST_F(GearScreenTest, ZOpensAPageUnlessTheMaterialsTabIsEmpty) {
    Open();
    Frame({KEY_DOWN});
    // A frame without keys between two presses makes the second one a new press; held down, the
    // key would have to wait for the repeat.
    Frame({});
    Frame({KEY_DOWN});
    Frame({});
    EXPECT_EQ(view_->tab, 2);
    Frame({KEY_Z});
    EXPECT_EQ(GameFloor, 20000);
    EXPECT_EQ(Requests(kSeSysBoo), 1);
    EXPECT_EQ(Requests(kSeSysEnter), 0);  // the refusal replaces the click

    for (const int tab : {0, 1}) {  // empty consumables and rings tabs open
        SCOPED_TRACE(tab);
        OpenPage(tab);
        EXPECT_EQ(GameFloor, 20001 + tab);
        EXPECT_EQ(clock_, 0);
        // Counts the page's frames so far: one for the frame with Z and one for the keyless frame
        // that ends OpenPage.
        EXPECT_EQ(view_->openAmount[tab], 2);
        Frame({KEY_X});
        EXPECT_EQ(GameFloor, 20000);
        // Returning from a page puts the clock at 2000 and not at a negative value, so the tab
        // selection is not prepared afresh as it is on opening.
        EXPECT_EQ(clock_, 2000);
    }

    AddToSlotList(HomeInventory, kBagSize, H(kIron), 3);
    // OpenPage makes a new view, which is how the iron just added to the bag reaches the materials
    // tab.
    OpenPage(2);
    EXPECT_EQ(GameFloor, 20003);
    Frame({KEY_X});
    Frame({});
    // Pages at codes 4 … 9 only count frames.
    GameFloor = 20005;
    // Kept before the frame because the frame counter is the only thing expected to move at such a
    // code, even with X down.
    const int frame = view_->frame;
    Frame({KEY_X});
    EXPECT_EQ(GameFloor, 20005);
    EXPECT_EQ(view_->frame, frame + 1);
    GameFloor = 20100;  // outside the range nothing runs
    Frame({KEY_X});
    EXPECT_EQ(view_->frame, frame + 1);
}

TEST_F(GearScreenTest, ZOnTheTabSelectionEntersThePageInTheSameFrame) {
    AddToSlotList(HomeInventory, kBagSize, H(kPotion, 28), 2);
    Open();
    Frame({KEY_Z});
    EXPECT_EQ(GameFloor, 20001);
    EXPECT_EQ(clock_, 0);
    EXPECT_EQ(view_->openAmount[0], 1);
    EXPECT_STREQ(MessageWindow.pages[0].line1, "desc1 of 1");
    // Z was the page's "just entered" frame: no gear change.
    EXPECT_EQ(GearSlots[0], -1);
}

// The copies in the bag limit how many slots may hold the same item. Z fills the lowest free slot,
// or slot 0 when none is free; left shift empties the highest slot that holds the item under the
// cursor.
TEST_F(GearScreenTest, GearSlotsFollowZAndLeftShift) {
    const ItemHandle potion = H(kPotion, 28);
    AddToSlotList(HomeInventory, kBagSize, potion, 2);
    AddToSlotList(HomeInventory, kBagSize, H(kBread), 1);
    AddToSlotList(HomeInventory, kBagSize, H(kSmoke), 1);
    // With slot 1 taken beforehand, the first Z has to pick slot 0, and the two copies in the bag
    // are then both in use.
    GearSlots[1] = potion;
    OpenPage(0);

    Frame({KEY_Z});  // the second copy goes on, into the first free slot
    EXPECT_EQ(GearSlots[0], potion);
    EXPECT_EQ(GearSlots[1], potion);
    EXPECT_EQ(Requests(kSeSysSelect), 1);
    Frame({});
    Frame({KEY_Z});  // no third copy: nothing changes, no click of its own
    EXPECT_EQ(CountIntInArray(GearSlots, 3, potion), 2);
    EXPECT_EQ(GearSlots[2], -1);
    EXPECT_EQ(Requests(kSeSysSelect), 0);
    Frame({});
    Frame({KEY_LSHIFT});  // the last copy comes off
    EXPECT_EQ(GearSlots[0], potion);
    EXPECT_EQ(GearSlots[1], -1);
    EXPECT_EQ(Requests(kSeSysSelect), 1);
    Frame({});

    // Slots now read potion, bread, potion, so the smoke ball finds no free place.
    GearSlots[1] = H(kBread);
    GearSlots[2] = potion;
    Frame({KEY_DOWN, KEY_DOWN});
    Frame({});
    Frame({KEY_DOWN});
    Frame({});
    ASSERT_EQ(view_->tabs[0][view_->cursor[0]].handle, H(kSmoke));
    Frame({KEY_Z});  // all three taken: slot 0 is replaced
    EXPECT_EQ(GearSlots[0], H(kSmoke));
    EXPECT_EQ(GearSlots[1], H(kBread));
    EXPECT_EQ(GearSlots[2], potion);
}

// A turn moves each slot's item one place down and slot 0's item to slot 2. The slots change at
// once, while GearTurn starts at 9 and loses one a frame.
TEST_F(GearScreenTest, CTurnsTheGearRingInTheSameFrame) {
    AddToSlotList(HomeInventory, kBagSize, H(kPotion, 28), 1);
    AddToSlotList(HomeInventory, kBagSize, H(kBread), 1);
    GearSlots[0] = H(kPotion, 28);
    GearSlots[1] = H(kBread);
    OpenPage(0);
    Frame({KEY_C});
    EXPECT_EQ(GearTurn, 9);
    EXPECT_EQ(GearSlots[0], H(kBread));
    EXPECT_EQ(GearSlots[2], H(kPotion, 28));
    EXPECT_EQ(Requests(kSeItemGear), 1);
    for (int i = 0; i < 9; ++i) Frame({});
    EXPECT_EQ(GearTurn, 0);
    Frame({KEY_C, KEY_Z});  // C does not turn while Z is held
    EXPECT_EQ(GearTurn, 0);
    // An empty consumables page still turns.
    std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
    OpenPage(0);
    Frame({KEY_C});
    EXPECT_EQ(GearTurn, 9);
}

// The clearing belongs to the frame on which the hold counter reaches 50, not to those after it,
// so a key kept down acts once.
TEST_F(GearScreenTest, HoldingLeftShiftFiftyFramesClearsTheGearOnce) {
    AddToSlotList(HomeInventory, kBagSize, H(kSmoke), 1);
    const ItemHandle gear[3] = {H(kPotion, 28), H(kBread), H(kPotion, 20)};
    std::copy(std::begin(gear), std::end(gear), GearSlots);
    // With nothing to take off for the item under the cursor, the first frame of the press leaves
    // the gear alone and only the long hold can change it.
    OpenPage(0);  // the cursor is on the smoke ball, which no slot holds
    for (int held = 1; held <= 49; ++held) {
        Frame({KEY_LSHIFT});
        ASSERT_EQ(std::vector<int>(GearSlots, GearSlots + 3), std::vector<int>(gear, gear + 3)) << held;
        ASSERT_EQ(Requests(kSeSysEnter), 0);
    }
    Frame({KEY_LSHIFT});
    EXPECT_EQ(ButtonHoldCounters.LShift, 50);
    EXPECT_EQ(std::vector<int>(GearSlots, GearSlots + 3), std::vector<int>(3, -1));
    EXPECT_EQ(Requests(kSeSysEnter), 1);
    // The gear is put back while the key stays down; had the hold acted from 50 frames onward, the
    // next frame would empty it again.
    std::copy(std::begin(gear), std::end(gear), GearSlots);
    for (int held = 51; held <= 120; ++held) Frame({KEY_LSHIFT});
    EXPECT_EQ(std::vector<int>(GearSlots, GearSlots + 3), std::vector<int>(gear, gear + 3));
}

TEST_F(GearScreenTest, RingsFillTenPlacesInTown) {
    // Twelve copies are more than the places, so it is the ten places and not the bag that stop
    // the eleventh press.
    AddToSlotList(HomeInventory, kBagSize, H(kDamageRing), 12);
    OpenPage(1);
    EXPECT_EQ(view_->ringCount, 10);
    EXPECT_EQ(view_->ringList, RingCarryList);
    for (int i = 0; i < 11; ++i) {
        Frame({KEY_Z});
        Frame({});
    }
    EXPECT_EQ(CountIntInArray(RingCarryList, kRingCarryCount, H(kDamageRing)), 10);
    Frame({KEY_LSHIFT});  // the last place holding it is emptied
    EXPECT_EQ(RingCarryList[9], -1);
    EXPECT_EQ(RingCarryList[8], H(kDamageRing));
}

// With a session running, the ring page works on RingSlots with three usable places, and a change
// there is followed by a rebuild of the stat block.
TEST_F(GearScreenTest, RingsInADungeonFillTheWornPlacesAndRebuildTheStats) {
    EnterDungeon();
    AddToSlotList(DungeonBag, kBagSize, H(kDamageRing), 5);
    AddToSlotList(DungeonBag, kBagSize, H(kDeployRing), 1);
    OpenPage(1);
    EXPECT_EQ(view_->ringCount, 3);
    EXPECT_EQ(view_->ringList, RingSlots);
    // Each worn guard ring multiplies by 0.8: 0.8, 0.64, 0.512. The fourth press finds no usable
    // place, so the factor stays at 0.512.
    const double expected[] = {0.8, 0.8 * 0.8, 0.8 * 0.8 * 0.8, 0.8 * 0.8 * 0.8};
    for (const double factor : expected) {
        Frame({KEY_Z});
        Frame({});
        EXPECT_DOUBLE_EQ(PlayerStatBlock.DamageTakenFactor, factor);
    }
    EXPECT_EQ(RingSlots[3], -1);
    EXPECT_EQ(RingSlots[4], -1);

    // Taking a ring off closes up the places behind it.
    RingSlots[2] = H(kDeployRing);
    Frame({KEY_LSHIFT});
    EXPECT_EQ(RingSlots[0], H(kDamageRing));
    EXPECT_EQ(RingSlots[1], H(kDeployRing));
    EXPECT_EQ(RingSlots[2], -1);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.DamageTakenFactor, 0.8);
    // The magic ring was written straight into its place, so its effect shows up only because
    // taking off the other ring rebuilt the stats.
    EXPECT_EQ(PlayerStatBlock.ExtraDeployCount, 1);
}

TEST_F(GearScreenTest, HoldingLeftShiftFiftyFramesEmptiesEveryRingPlaceOnce) {
    EnterDungeon();
    // The fed ring gives the page a line for the cursor, and as it is not worn, the start of the
    // hold takes nothing off.
    AddToSlotList(DungeonBag, kBagSize, H(kFedRing), 1);
    const ItemHandle worn[3] = {H(kDamageRing), H(kDeployRing), H(kDamageRing)};
    std::copy(std::begin(worn), std::end(worn), RingSlots);
    OpenPage(1);
    for (int held = 1; held <= 49; ++held) Frame({KEY_LSHIFT});
    EXPECT_EQ(std::vector<int>(RingSlots, RingSlots + 3), std::vector<int>(worn, worn + 3));
    Frame({KEY_LSHIFT});
    EXPECT_EQ(std::vector<int>(RingSlots, RingSlots + 3), std::vector<int>(3, -1));
    EXPECT_EQ(Requests(kSeSysEnter), 1);
    // Back at the neutral factor: the long hold rebuilds the stats too, otherwise the two guard
    // rings would still count as 0.64.
    EXPECT_DOUBLE_EQ(PlayerStatBlock.DamageTakenFactor, 1.0);
    std::copy(std::begin(worn), std::end(worn), RingSlots);
    for (int held = 51; held <= 80; ++held) Frame({KEY_LSHIFT});
    EXPECT_EQ(std::vector<int>(RingSlots, RingSlots + 3), std::vector<int>(worn, worn + 3));
}

// Sorting goes by item id and rewrites the bag as well as the tab. The cursor follows the ring's
// handle; the fed ring is the middle one in both orders, so its line stays 1 while its neighbours
// change places.
TEST_F(GearScreenTest, SortingKeepsTheCursorOnItsRing) {
    const ItemHandle bag[] = {H(kDeployRing), H(kBread), H(kFedRing), H(kIron), H(kDamageRing)};
    for (const ItemHandle h : bag) AddToSlotList(HomeInventory, kBagSize, h, 1);
    OpenPage(1);
    Frame({KEY_DOWN});
    Frame({});
    ASSERT_EQ(view_->tabs[1][view_->cursor[1]].handle, H(kFedRing));  // line 1 of 19006, 16000, 12730
    Frame({KEY_A});
    EXPECT_EQ(view_->cursor[1], 1);  // 12730, 16000, 19006
    EXPECT_EQ(view_->tabs[1][0].handle, H(kDamageRing));
    EXPECT_EQ(view_->tabs[1][2].handle, H(kDeployRing));
    EXPECT_EQ(Requests(kSeSysEnter), 1);
    // Only the rings moved in the bag: behind the others, sorted.
    const ItemHandle sorted[] = {H(kBread), H(kIron), H(kDamageRing), H(kFedRing), H(kDeployRing)};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(HomeInventory[i].handle, sorted[i]) << i;
    Frame({});
    Frame({KEY_UP});
    Frame({});
    // A list already in order comes out the same, with the cursor still on its first ring.
    Frame({KEY_A});
    EXPECT_EQ(view_->cursor[1], 0);
    EXPECT_EQ(view_->tabs[1][0].handle, H(kDamageRing));
}

TEST_F(GearScreenTest, PagingByTwelveLines) {
    // Different charges give different handles, so the thirty potions make thirty lines and do not
    // pile up in one entry.
    for (int c = 0; c < 30; ++c) AddToSlotList(HomeInventory, kBagSize, H(kPotion, c), 1);
    OpenPage(0);
    Frame({KEY_RIGHT});
    EXPECT_EQ(view_->cursor[0], 12);
    EXPECT_EQ(view_->firstLine[0], 1);
    EXPECT_EQ(Requests(kSeSysSelect), 1);
    EXPECT_STREQ(MessageWindow.pages[1].line1, "desc1 of 1");
    Frame({});
    Frame({KEY_RIGHT});
    Frame({});
    Frame({KEY_RIGHT});  // 36 is held to 29: no click
    EXPECT_EQ(view_->cursor[0], 29);
    EXPECT_EQ(Requests(kSeSysSelect), 0);
    EXPECT_EQ(view_->firstLine[0], 18);
    // Held, it repeats after 14 frames, then every 6 (once the repeat
    // counter has run down).
    for (int i = 0; i < 20; ++i) Frame({});
    std::vector<int> cursors;
    for (int i = 0; i < 21; ++i) {
        Frame({KEY_LEFT});
        cursors.push_back(view_->cursor[0]);
    }
    // Element i is the cursor after i + 1 frames with the key down. The press gives 29 - 12 = 17,
    // the first repeat at element 14 gives 5, and the next, six frames later, would give -7 and is
    // held to 0.
    EXPECT_EQ(cursors[0], 17);
    EXPECT_EQ(cursors[13], 17);
    EXPECT_EQ(cursors[14], 5);
    EXPECT_EQ(cursors[19], 5);
    EXPECT_EQ(cursors[20], 0);
}

TEST_F(GearScreenTest, EnteredPageDescribesTheItemAndLeavingClearsIt) {
    AddToSlotList(HomeInventory, kBagSize, H(kBread), 1);
    AddToSlotList(HomeInventory, kBagSize, H(kPotion, 12), 1);
    Open();
    view_->cursor[0] = 1;
    GameFloor = 20001;  // an owner entering the page itself
    clock_ = -5;
    Frame({});
    EXPECT_EQ(clock_, 0);
    const MessagePage& page = MessageWindow.pages[0];
    EXPECT_STREQ(page.line1, "desc1 of 1");
    EXPECT_STREQ(page.line2, "desc2 of 1");
    // The message's face field carries the item as -10000 minus its handle, charges included.
    EXPECT_EQ(page.face, -10000 - H(kPotion, 12));
    EXPECT_EQ(MessageWindow.messageTimer, kMessageHeld);

    // Lets the text begin typing, so that leaving the page has a message in progress to end.
    for (int i = 0; i < 5; ++i) MessageWindow.Update();
    Frame({KEY_X});
    EXPECT_EQ(GameFloor, 20000);
    EXPECT_EQ(MessageWindow.messageTimer, 0);
    EXPECT_GE(MessageWindow.typingClock, 65536);

    // A page without an item shows nothing.
    ResetMessageWindow();
    std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
    // The view keeps its own tabs, so the emptied bag shows only after they are built again.
    view_->Build();
    GameFloor = 20001;
    clock_ = -1;
    Frame({});
    EXPECT_EQ(MessageWindow.messageTimer, 0);
    EXPECT_EQ(MessageWindow.pages[0].used, 0);
}

// Preparing in a dungeon charges the gear ring's quick uses.
class GearPrepareTest : public GearScreenTest {
protected:
    // The session must exist before Open, because a GearView picks its bag when it is constructed:
    // DungeonBag with a session, HomeInventory without one.
    void SetUp() override {
        GearScreenTest::SetUp();
        EnterDungeon();
    }
    // The first six entries are enough for the few items these tests add, with some empty ones
    // behind them to show that the list closed up.
    std::vector<ItemSlot> Bag() const { return {DungeonBag, DungeonBag + 6}; }
};

// A log entry is the slot number, plus 8 when it stands for two uses. 9 is thus slot 1 twice, and
// at 4 charges a use the potion goes from 28 to 20.
TEST_F(GearPrepareTest, QuickUsesAreChargedToTheGearItems) {
    AddToSlotList(DungeonBag, kBagSize, H(kBread), 2);
    AddToSlotList(DungeonBag, kBagSize, H(kPotion, 28), 1);
    AddToSlotList(DungeonBag, kBagSize, H(kSmoke), 1);
    GearSlots[0] = H(kBread);
    GearSlots[1] = H(kPotion, 28);
    QuickUseLog[0] = 9;  // two uses of slot 1
    // Entries 1 and 2 are still -1, so an empty entry must not end the reading of the log.
    QuickUseLog[3] = 0;  // one use of slot 0
    Open();
    EXPECT_EQ(GearSlots[1], H(kPotion, 20));
    // The slot is emptied although a second bread remains in the bag; the gear is not refilled
    // from it.
    EXPECT_EQ(GearSlots[0], -1);  // bread has no charges: used up
    // The old potion entry goes and the smoke ball moves up before the spent copy is added, which
    // puts the potion with 20 charges last.
    const std::vector<ItemSlot> expected = {{H(kBread), 1}, {H(kSmoke), 1}, {H(kPotion, 20), 1}, {}, {}, {}};
    EXPECT_EQ(Bag(), expected);
    // Clearing the log keeps the next preparation from charging the same uses again.
    for (const int8_t entry : QuickUseLog) EXPECT_EQ(entry, -1);
    EXPECT_EQ(view_->tabCount[0], 3);
}

TEST_F(GearPrepareTest, EntriesOutsideTheGearSlotsAreClearedWithoutCharging) {
    AddToSlotList(DungeonBag, kBagSize, H(kPotion, 28), 3);
    GearSlots[1] = H(kPotion, 28);
    const std::vector<ItemSlot> before = Bag();
    // 8 + 5, that is two uses of a slot past the three gear slots.
    QuickUseLog[0] = 13;   // slot 5
    QuickUseLog[1] = 7;    // slot 7
    QuickUseLog[2] = -2;   // 254 read unsigned
    QuickUseLog[3] = -128;
    Open();
    EXPECT_EQ(GearSlots[1], H(kPotion, 28));
    EXPECT_EQ(GearSlots[0], -1);
    EXPECT_EQ(GearSlots[2], -1);
    EXPECT_EQ(Bag(), before);
    for (const int8_t entry : QuickUseLog) EXPECT_EQ(entry, -1);
}

TEST_F(GearPrepareTest, AFullBagLosesNothing) {
    // 900 different entries; the gear potion's entry holds two, so taking one
    // out frees no entry for the spent copy.
    int n = 0;
    for (int index = 1; n < kBagSize; ++index) {
        for (int c = 0; c < kChargesPerRecord && n < kBagSize; ++c) {
            // Two uses turn 28 charges into 20. Leaving that handle out of the bag means the spent
            // copy has no entry to join and needs a place of its own.
            if (index == kPotion && c == 20) continue;
            DungeonBag[n++] = {H(index, c), 1};
        }
    }
    const int potion = FindPairByKey(DungeonBag, kBagSize, H(kPotion, 28));
    // Taking one copy out would leave the entry in use by the other, so the bag stays full.
    DungeonBag[potion].count = 2;
    const std::vector<ItemSlot> before(DungeonBag, DungeonBag + kBagSize);
    GearSlots[1] = H(kPotion, 28);
    QuickUseLog[0] = 9;
    Open();
    EXPECT_EQ(GearSlots[1], H(kPotion, 28));  // those uses stay uncharged
    EXPECT_EQ(std::vector<ItemSlot>(DungeonBag, DungeonBag + kBagSize), before);
    // The log is cleared even when the charge could not be made, so those uses are not tried again
    // at the next opening.
    EXPECT_EQ(QuickUseLog[0], -1);

    // With one copy the old entry makes room and the spent copy goes in.
    DungeonBag[potion].count = 1;
    QuickUseLog[0] = 9;
    Open();
    EXPECT_EQ(GearSlots[1], H(kPotion, 20));
    // Removing the old entry moves the ones behind it up and frees the last place, where the spent
    // copy goes.
    EXPECT_EQ(DungeonBag[kBagSize - 1].handle, H(kPotion, 20));
    EXPECT_EQ(FindPairByKey(DungeonBag, kBagSize, H(kPotion, 28)), -1);
}

// A ring with v1 = 50 halves the maximum of 1000 to 500, and the current 900 hit points are held
// down to it.
TEST_F(GearPrepareTest, PreparingRebuildsAndHoldsTheStats) {
    // Index 10 lies just past the fixture's last record, so none of its items is replaced.
    PutItem(10, {.id = 19100, .v1 = 50, .v2 = 100});
    RingSlots[0] = H(10);
    session_->player->hp = 900;
    Open();
    EXPECT_EQ(session_->player->hp, 500);
    EXPECT_EQ(PlayerStatBlock.HpFactor, 0.5);
}

// RingPlaces holds ringCount between 0 and the length of the list that ringList points to, and
// gives 0 while there is no list.
TEST_F(GearScreenTest, RingPlacesNeverPassTheirList) {
    GearView v;
    EXPECT_EQ(v.RingPlaces(), 0);  // no list yet
    v.ringCount = 40;
    v.ringList = RingSlots;
    EXPECT_EQ(v.RingPlaces(), kRingSlotCount);
    v.ringList = RingCarryList;
    EXPECT_EQ(v.RingPlaces(), kRingCarryCount);
    v.ringCount = -3;
    EXPECT_EQ(v.RingPlaces(), 0);
    // A count too large for the ring slots clears only the slots.
    EnterDungeon();
    AddToSlotList(DungeonBag, kBagSize, H(kDamageRing), 1);
    OpenPage(1);
    // Set after OpenPage because building the view assigns the count. Clearing 40 places by this
    // number alone would write past the end of RingSlots.
    view_->ringCount = 40;
    std::fill(std::begin(RingSlots), std::end(RingSlots), H(kDeployRing));
    for (int held = 1; held <= 50; ++held) Frame({KEY_LSHIFT});
    EXPECT_EQ(std::vector<int>(RingSlots, RingSlots + kRingSlotCount), std::vector<int>(kRingSlotCount, -1));
    EXPECT_EQ(view_->ringCount, 3);  // the rebuild gave it the worn count again
}

// A view chooses its bag from the session at construction. While gearMerged is set, the bag also
// counts the worn gear, and destroying the view takes one copy per gear slot out again.
TEST_F(GearScreenTest, ViewSetUpAndUnmerging) {
    GearView town;
    EXPECT_EQ(town.bag, HomeInventory);
    EXPECT_EQ(town.gearMerged, 0);
    EXPECT_EQ(town.backgroundStyle, 0);
    EXPECT_EQ(town.tabs[2][899].handle, -1);
    EnterDungeon();
    // Allocated with new because DestroyGearView takes over the view and ends its life.
    auto* view = new GearView;
    EXPECT_EQ(view->bag, DungeonBag);

    AddToSlotList(DungeonBag, kBagSize, H(kBread), 3);
    AddToSlotList(DungeonBag, kBagSize, H(kPotion, 8), 1);
    AddToSlotList(DungeonBag, kBagSize, H(kSmoke), 1);
    GearSlots[0] = H(kBread);
    GearSlots[1] = H(kPotion, 8);
    GearSlots[2] = H(kPotion, 4);  // not in the bag: passed over
    view->UnmergeGear();          // flag clear: nothing
    EXPECT_EQ(DungeonBag[0].count, 3);
    view->gearMerged = 1;
    DestroyGearView(view);
    // One bread comes off the three. The single potion with 8 charges leaves its entry empty, so
    // the smoke ball closes up from entry 2 to entry 1.
    EXPECT_EQ(DungeonBag[0], (ItemSlot{H(kBread), 2}));
    EXPECT_EQ(DungeonBag[1], (ItemSlot{H(kSmoke), 1}));
    EXPECT_EQ(DungeonBag[2].handle, -1);
    DestroyGearView(nullptr);
}
}  // namespace
