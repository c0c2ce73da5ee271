// The result of a dive on a fresh map: what comes home, the statistics, the
// save and the three screens.
#include "core/menu_cursor.h"
#include "town/message_codes.h"
#include "town/wmap_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Plays the end of a dive against a fresh world map and checks what the first frame of the result
// settles: where items go, the statistics, the money and the save. The fixture prices six items in
// fixed table rows; a test then fills the bag, slots and money globals and calls Ended, which sets
// GameFloor to a result code and steps once. Anything the result should count has to be in place
// before that call. Further steps move an ordinary result from its own code to code - 1, then to
// code - 200, and at last to GameFloor 0.
class DiveResultsTest : public WMapTest {
protected:
    void SetUp() override {
        WMapTest::SetUp();
        ring_ = Priced(0, 10005, 100);
        material_ = Priced(1, 20000, 50);
        gear_ = Priced(2, 100, 20);
        r1_ = Priced(3, 10001, 300);
        r2_ = Priced(4, 10002, 400);
        found_ = Priced(5, 1, 10);
        WriteMap("EVENT 0 0 5 a\n");
        CurrentDungeon = DungeonInfo{};
        CurrentDungeon.id = 1;
        CurrentDungeon.difficulty = 1;
        // Slot 8 names no save slot, so a test that wants a file on disk has to choose slot 0 and
        // create the savedata folder itself.
        CurrentSaveSlot = 8;
    }
    static ItemHandle Priced(int index, int id, int price) {
        const ItemHandle h = testing_items::PutItem(index, {.id = id});
        ItemTable[index].price = price;
        return h;
    }
    // A fresh map whose first update is the result's first frame.
    WMap& Ended(int code) {
        GameFloor = code;
        WMap& m = Make();
        // This step is frame 1 of the result, which is why the frame loops in the tests start
        // counting at 2.
        Step(0);
        return m;
    }
    static int Home(ItemHandle h) { return CountItemInSlots(HomeInventory, kBagSize, h); }
    static int Bag(ItemHandle h) { return CountItemInSlots(DungeonBag, kBagSize, h); }
    static std::string Message() {
        // A second message waits on page 1 while page 0 is still in use, so page 1 holds the newer
        // text whenever it is used.
        const MessagePage& page = MessageWindow.pages[MessageWindow.pages[1].used ? 1 : 0];
        return page.line1;
    }
    std::string SlotPath() const { return folder_.str() + "/savedata/00.sdd"; }

    ItemHandle ring_ = -1, material_ = -1, gear_ = -1, r1_ = -1, r2_ = -1, found_ = -1;
};

TEST_F(DiveResultsTest, AReturnBringsEverythingHomeAndSavesOnce) {
    DungeonBag[0] = {ring_, 2};
    DungeonBag[1] = {material_, 1};
    DungeonBag[2] = {found_, 3};
    GearSlots[0] = gear_;
    DungeonMoney = 30;
    HomeMoney = 100;
    AutoSaveOff = 0;
    CurrentSaveSlot = 0;
    std::filesystem::create_directories(folder_.path() / "savedata");
    WMap& m = Ended(kResultReturned);
    // The value counts an entry's price once, not per piece: two rings at 100 give 100, while the
    // list entry keeps its count of 2. The found item comes home but appears in neither list.
    EXPECT_EQ(m.resultValues[0], 100);
    EXPECT_EQ(m.resultValues[1], 50);
    EXPECT_EQ(m.resultPoints, 550);
    EXPECT_EQ(m.resultCounts[0], 1);
    EXPECT_EQ(m.resultCounts[1], 1);
    EXPECT_EQ(m.resultLists[0][0].count, 2);
    EXPECT_EQ(PlayStatistics[2], 1u);
    EXPECT_EQ(PlayStatistics[3], 1u);
    EXPECT_EQ(PlayStatistics[4], 0u);
    EXPECT_EQ(PlayStatistics[5], 30u);
    EXPECT_EQ(HomeMoney, 130);
    EXPECT_EQ(MoneyShown, 130);
    UpdateMoneyShown();
    EXPECT_EQ(MoneyShown, 130);
    EXPECT_EQ(Home(ring_), 2);
    EXPECT_EQ(Home(material_), 1);
    EXPECT_EQ(Home(found_), 3);
    EXPECT_EQ(Home(gear_), 1);
    EXPECT_EQ(Bag(ring_), 0);
    EXPECT_EQ(DiveGearSlots[0], -1);
    EXPECT_TRUE(std::filesystem::exists(SlotPath()));
    std::filesystem::remove(SlotPath());
    // Frame 41 switches to the second screen, so 60 more steps cross that change too. The file was
    // removed just before, so a second save would show up as a new file.
    for (int i = 0; i < 60; ++i) Step(0);
    EXPECT_FALSE(std::filesystem::exists(SlotPath()));
    EXPECT_EQ(PlayStatistics[5], 30u);  // counted once
    EXPECT_EQ(HomeMoney, 130);
}

TEST_F(DiveResultsTest, NoSaveWithAutoSaveOff) {
    // Slot and folder are both usable here, so only the auto-save setting can keep the file away.
    // The test takes that setting as SetUp leaves it.
    CurrentSaveSlot = 0;
    std::filesystem::create_directories(folder_.path() / "savedata");
    Ended(kResultReturned);
    EXPECT_FALSE(std::filesystem::exists(SlotPath()));
}

TEST_F(DiveResultsTest, ACarriedRingComesHomeUnlisted) {
    CurrentDungeon.equip_max = 2;
    RingCarryList[0] = r1_;
    RingCarryList[1] = r2_;
    DungeonBag[0] = {r1_, 1};
    DungeonBag[1] = {r2_, 1};
    DungeonBag[2] = {ring_, 1};
    RingSlots[0] = r2_;
    RingSlots[1] = ring_;
    WMap& m = Ended(kResultCleared);
    EXPECT_EQ(m.resultCounts[0], 1);
    EXPECT_EQ(m.resultLists[0][0].handle, ring_);
    // 300 + 400 + 100: the two carried rings are missing from the list but still count.
    EXPECT_EQ(m.resultValues[0], 800);  // their prices stay in the score
    EXPECT_EQ(Home(r1_), 1);
    EXPECT_EQ(Home(r2_), 1);
    // The carry list is rewritten from the rings worn at the end. r1_ was only in the bag, so it
    // drops out, and ring_, found on this dive, moves in.
    EXPECT_EQ(RingCarryList[0], r2_);
    EXPECT_EQ(RingCarryList[1], ring_);
    EXPECT_EQ(RingCarryList[2], -1);
}

TEST_F(DiveResultsTest, AFallLosesEverything) {
    RingCarryList[0] = r1_;
    RingSlots[0] = r1_;
    GearSlots[0] = gear_;
    DungeonBag[0] = {ring_, 2};
    DungeonMoney = 40;
    HomeMoney = 100;
    Ended(kResultFell);
    EXPECT_EQ(Bag(ring_), 0);
    EXPECT_EQ(Home(ring_), 0);
    EXPECT_EQ(GearSlots[0], -1);
    EXPECT_EQ(RingCarryList[0], -1);
    EXPECT_EQ(RingSlots[0], -1);
    EXPECT_EQ(PlayStatistics[2], 1u);
    EXPECT_EQ(PlayStatistics[4], 1u);
    EXPECT_EQ(PlayStatistics[3], 0u);
    // The 40 carried in the dungeon is dropped, not banked: home money stays at 100.
    EXPECT_EQ(HomeMoney, 100);
    EXPECT_EQ(DungeonMoney, 0);
}

TEST_F(DiveResultsTest, ATrialGivesBackWhatItTook) {
    // Difficulty -1 marks a trial. The ring and gear taken in come home, while the finds and the
    // 25 money are lost and no statistic moves.
    CurrentDungeon.difficulty = -1;
    CurrentDungeon.equip_max = 1;
    RingCarryList[0] = r1_;
    RingCarryList[1] = r2_;
    DiveGearSlots[0] = gear_;
    DungeonBag[0] = {r1_, 1};
    DungeonBag[1] = {found_, 4};
    DungeonMoney = 25;
    HomeMoney = 7;
    Ended(kResultReturned);
    for (uint32_t s : PlayStatistics) EXPECT_EQ(s, 0u);
    EXPECT_EQ(Bag(found_), 0);
    EXPECT_EQ(Home(found_), 0);
    EXPECT_EQ(Home(r1_), 1);
    EXPECT_EQ(Home(r2_), 0);
    EXPECT_EQ(Home(gear_), 1);
    EXPECT_EQ(GearSlots[0], gear_);
    EXPECT_EQ(DungeonMoney, 0);
    EXPECT_EQ(HomeMoney, 7);
    for (int frame = 2; frame <= 40; ++frame) {
        Step(0);
        ASSERT_EQ(GameFloor, kResultReturned) << frame;
    }
    // Frame 41 would take an ordinary dive to its second screen; a trial goes straight back to the
    // map.
    Step(0);
    EXPECT_EQ(GameFloor, 0);
}

TEST_F(DiveResultsTest, AStackPastNinetyNineTakesAFreeEntry) {
    HomeInventory[0] = {material_, 50};
    DungeonBag[0] = {material_, 60};
    Ended(kResultReturned);
    EXPECT_EQ(HomeInventory[0].handle, material_);
    // 50 + 60 makes 110: the existing entry fills to 99 and the remaining 11 open the next free
    // entry.
    EXPECT_EQ(HomeInventory[0].count, 99);
    EXPECT_EQ(HomeInventory[1].handle, material_);
    EXPECT_EQ(HomeInventory[1].count, 11);
}

TEST_F(DiveResultsTest, AFailedSaveShowsItsCode) {
    AutoSaveOff = 0;
    CurrentSaveSlot = 8;  // no slot: code 1
    Ended(kResultReturned);
    char text[128];
    FormatMessageCode(1, text, sizeof text);
    EXPECT_EQ(Message(), std::string(text));
}

TEST_F(DiveResultsTest, ScreenTiming) {
    for (int code : {kResultCleared, kResultFell, kResultReturned}) {
        SCOPED_TRACE(code);
        WMap& m = Ended(code);
        for (int frame = 2; frame <= 40; ++frame) {
            Step(0);
            ASSERT_EQ(GameFloor, code);
        }
        Step(0);
        ASSERT_EQ(GameFloor, code - 1);
        EXPECT_EQ(PlayFrame, 1);
        // A key this early does not leave the screen; it only jumps the frame counter ahead.
        Step(BTN_Z);
        EXPECT_EQ(PlayFrame, 10000);  // 9999, then counted
        EXPECT_EQ(GameFloor, code - 1);
        PlayFrame = 297;
        Step(0);
        Step(BTN_X);
        EXPECT_EQ(GameFloor, code - 200);
        EXPECT_EQ(m.panelCursor, -1);
        EXPECT_EQ(DungeonMoney, 0);
        Step(0);
        Step(BTN_ESC);
        EXPECT_EQ(GameFloor, 0);
        // -100 marks a screen that has yet to start; the next step turns it into frame 1.
        EXPECT_EQ(PlayFrame, -100);
        EXPECT_EQ(Requests("sys_enter"), 1);
        Step(0);
        EXPECT_EQ(PlayFrame, 1);  // the free map began
    }
}

TEST_F(DiveResultsTest, TabsAndCursorOnTheSecondScreen) {
    for (int i = 0; i < 10; ++i) {
        const ItemHandle h = Priced(10 + i, 10100 + i, 1);
        DungeonBag[i] = {h, 1};
    }
    WMap& m = Ended(kResultReturned);
    ASSERT_EQ(m.resultCounts[0], 10);
    GameFloor = kResultReturned - 1;
    PlayFrame = 0;
    // Right held: one step, then again after 14 frames and every 6.
    std::vector<int> steps;
    for (int f = 1; f <= 27; ++f) {
        ClearRequests();
        Step(BTN_RIGHT);
        if (Requests("sys_select") > 0) steps.push_back(f);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 15, 21, 27}));
    EXPECT_EQ(m.resultTab, 0);  // four steps over two tabs
    Step(0);
    for (int i = 0; i < 8; ++i) {
        Step(BTN_DOWN);
        // The idle step releases the key, so each press counts as a new one and the hold-repeat
        // delay never applies.
        Step(0);
    }
    EXPECT_EQ(m.resultCursors[0], 8);
    // With entry 2 on top, the cursor on entry 8 stands in the seventh visible row. Moving up to 7
    // stays inside that view, so the top does not follow.
    EXPECT_EQ(m.resultTops[0], 2);
    Step(BTN_UP);
    Step(0);
    EXPECT_EQ(m.resultTops[0], 2);
    for (int i = 0; i < 3; ++i) {
        Step(BTN_DOWN);
        Step(0);
    }
    EXPECT_EQ(m.resultCursors[0], 0);  // 8, 9, then wrapped
    EXPECT_EQ(m.resultTops[0], 0);
}

TEST_F(DiveResultsTest, CodesNamingNoScreenGoBack) {
    // Such a code is cleared by the very first update, with no screen shown in between.
    for (int code : {-10100, -10005, -10219}) {
        Ended(code);
        EXPECT_EQ(GameFloor, 0) << code;
    }
}

}  // namespace
