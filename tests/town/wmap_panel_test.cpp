// The dungeon panel and the start of a dive.
#include "core/gear_ring.h"
#include "core/loading_view.h"
#include "dungeon/loading_views.h"
#include "town/wmap_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each test three ring items and three gear items and drives the panel through Step, which
// runs one frame with the given keys. Most results are read from the game's globals: GameFloor
// holds the screen code, PlayFrame the frame count, RingCarryList and GearSlots the order of what
// is carried.
class WMapPanelTest : public WMapTest {
protected:
    // The base set-up runs first. Rings take slots 0 to 2 and gear 3 to 5, so the two groups do
    // not overwrite each other.
    void SetUp() override {
        WMapTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            r_[i] = testing_items::PutItem(i, {.id = 10000 + i});
            g_[i] = testing_items::PutItem(3 + i, {.id = 100 + i});
        }
    }
    // Dungeon 1 (equip_max, item_max) beside dungeons 2 and 3, the marker on 1.
    WMap& OpenPanel(int equipMax, int itemMax) {
        WriteDungeonNamed(1, "One", "equip_max " + std::to_string(equipMax) + "\nitem_max " +
                                        std::to_string(itemMax) + "\n");
        WriteDungeonNamed(2, "Two");
        WriteDungeonNamed(3, "Three");
        WriteMap("DANGEON 100 100 1\nDANGEON 200 100 2\nDANGEON 300 100 3\n");
        WMap& m = Load();
        Settle();
        Step(BTN_Z);
        // The key only asks for the panel. Its first frame has not run yet, and the next Step
        // takes PlayFrame from -100 to 1.
        EXPECT_EQ(GameFloor, kPanelCode);
        EXPECT_EQ(PlayFrame, -100);
        EXPECT_EQ(m.panelCursor, 0);
        return m;
    }
    static void Carry(std::vector<ItemHandle> rings) {
        // Unused places hold -1, so the list is cleared before the copy. The copy has no bound of
        // its own: the rings given must fit the list.
        std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
        std::copy(rings.begin(), rings.end(), RingCarryList);
    }
    // Asking for one more than the number of rings also shows the -1 that follows them.
    static std::vector<ItemHandle> Carried(int n) { return {RingCarryList, RingCarryList + n}; }

    ItemHandle r_[3] = {}, g_[3] = {};
};

TEST_F(WMapPanelTest, FirstFramePacksGearAndShowsTheCarriedStats) {
    // Slot 1 is left empty so that the packing shows: the piece in slot 2 moves down to 1. Packing
    // does not cut to item_max, as two pieces stay although it is 1. The rings shown do stop at
    // equip_max, here 2.
    GearSlots[0] = g_[0];
    GearSlots[2] = g_[2];
    Carry({r_[0], r_[1], r_[2]});
    OpenPanel(2, 1);
    Step(0);
    EXPECT_EQ(PlayFrame, 1);
    EXPECT_EQ(GearSlots[0], g_[0]);
    EXPECT_EQ(GearSlots[1], g_[2]);
    EXPECT_EQ(GearSlots[2], -1);
    EXPECT_EQ(RingSlots[0], r_[0]);
    EXPECT_EQ(RingSlots[1], r_[1]);
    EXPECT_EQ(RingSlots[2], -1);
}

TEST_F(WMapPanelTest, RingOrderTurnsBothWays) {
    Carry({r_[0], r_[1], r_[2]});
    OpenPanel(3, 3);
    Step(0);
    // Left sends the first ring to the end, so 0 1 2 becomes 1 2 0.
    Step(BTN_LEFT);
    EXPECT_EQ(Carried(4), (std::vector<ItemHandle>{r_[1], r_[2], r_[0], -1}));
    EXPECT_EQ(Requests("sys_enter"), 1);
    Step(0);
    Step(BTN_LSHIFT);
    EXPECT_EQ(Carried(3), (std::vector<ItemHandle>{r_[2], r_[0], r_[1]}));
    // The order is set afresh, so the result of Right does not depend on the turns before: the
    // last ring comes to the front.
    Carry({r_[0], r_[1], r_[2]});
    Step(BTN_RIGHT);
    EXPECT_EQ(Carried(4), (std::vector<ItemHandle>{r_[2], r_[0], r_[1], -1}));
    // With a single ring there is nothing to turn: the list stays as it is and no sound is asked
    // for.
    Carry({r_[0]});
    Step(0);
    Step(BTN_LEFT);
    EXPECT_EQ(Carried(2), (std::vector<ItemHandle>{r_[0], -1}));
    EXPECT_EQ(Requests("sys_enter"), 0);
}

TEST_F(WMapPanelTest, ChoicesWrapAndKeysLeave) {
    WMap& m = OpenPanel(0, 3);
    Step(0);
    // The choices are 0 and 1, so Up from 0 wraps to 1 and Down from 1 wraps to 0.
    Step(BTN_UP);
    EXPECT_EQ(m.panelCursor, 1);
    Step(0);
    Step(BTN_DOWN);
    EXPECT_EQ(m.panelCursor, 0);
    Step(0);
    GearSlots[0] = g_[0];
    GearSlots[1] = g_[1];
    Step(BTN_C);
    EXPECT_EQ(GearTurn, 9);  // asked for a turn and stepped once
    EXPECT_EQ(GearSlots[0], g_[1]);
    // Ends the turn under way by hand before the leaving keys are tried.
    GearTurn = 0;
    for (uint32_t key : {BTN_X, BTN_ESC}) {
        Step(0);
        // The pass before left GameFloor at 0, so the panel's code is put back for each key.
        GameFloor = kPanelCode;
        Step(key);
        EXPECT_EQ(GameFloor, 0);
        EXPECT_EQ(PlayFrame, 1);  // 0, then counted
    }
    // Z on the cancel choice.
    GameFloor = kPanelCode;
    m.panelCursor = 1;
    Step(BTN_Z);
    EXPECT_EQ(GameFloor, 0);
}

TEST_F(WMapPanelTest, TheEntryEventRunsBeforeTheDive) {
    WMap& m = OpenPanel(0, 3);
    Step(0);
    Step(BTN_Z);
    EXPECT_EQ(GameFloor, kEntryCode + 0);
    EXPECT_EQ(PlayFrame, -1);
    EXPECT_STREQ(EventFileName, "002101");
    EXPECT_EQ(eventframe, -1);
    // While EventFileName still holds a name, the entry waits and PlayFrame counts down by one a
    // frame, from -2 to -4 here. Emptying the name is what lets the dive go on.
    for (int i = 2; i <= 4; ++i) {
        Step(0);
        EXPECT_EQ(GameFloor, kEntryCode);
        EXPECT_EQ(PlayFrame, -i);
    }
    EventFileName[0] = '\0';  // the event ended
    Step(0);
    EXPECT_EQ(GameArea, 1);
    EXPECT_EQ(GameFloor, 0);
    EXPECT_EQ(CurrentDungeon.id, 1);
    EXPECT_EQ(m.currentPoint, 0);
}

TEST_F(WMapPanelTest, CodesPastTheRecordsGoBackToTheFreeMap) {
    WMap& m = OpenPanel(0, 3);
    ASSERT_EQ(m.dungeonCount, 3);
    // Three records have the indices 0 to 2, so the codes ending in 3 are one past the last and
    // 1500 is far past it.
    for (int code : {1500, 2003, 1003}) {
        GameFloor = code;
        PlayFrame = -100;
        Step(0);
        EXPECT_EQ(GameFloor, 0) << code;
        EXPECT_EQ(GameArea, -10) << code;
    }
}

TEST_F(WMapPanelTest, TheDiveTakesTheChosenRingsAndGear) {
    for (int i = 0; i < 3; ++i) {
        // All six items start at home, so what the dive takes can be told from what it leaves.
        HomeInventory[i] = {r_[i], 1};
        HomeInventory[3 + i] = {g_[i], 1};
    }
    Carry({r_[0], r_[1], r_[2]});
    std::copy(g_, g_ + 3, GearSlots);
    WMap& m = OpenPanel(2, 1);
    m.viewX = 300;
    m.viewY = 250;
    LOADVIEW2 view;
    FloorLoadingView = &view;
    GameArea = -10;
    // With equip_max 2 and item_max 1 the first two rings move from home to the bag and only the
    // first piece of gear goes along. The rest stay at home, and their gear slots become -1.
    EnterChosenDungeon(m, m.dungeons[0]);
    // The view is a local of this test, so the global pointer to it is cleared before the second
    // dive and before the view goes out of scope.
    FloorLoadingView = nullptr;
    EXPECT_EQ(CountItemInSlots(DungeonBag, kBagSize, r_[0]), 1);
    EXPECT_EQ(CountItemInSlots(DungeonBag, kBagSize, r_[1]), 1);
    EXPECT_EQ(CountItemInSlots(DungeonBag, kBagSize, r_[2]), 0);
    EXPECT_EQ(CountItemInSlots(HomeInventory, kBagSize, r_[0]), 0);
    EXPECT_EQ(CountItemInSlots(HomeInventory, kBagSize, r_[1]), 0);
    EXPECT_EQ(CountItemInSlots(HomeInventory, kBagSize, r_[2]), 1);
    EXPECT_EQ(CountItemInSlots(HomeInventory, kBagSize, g_[0]), 0);
    EXPECT_EQ(CountItemInSlots(HomeInventory, kBagSize, g_[1]), 1);
    EXPECT_EQ(GearSlots[0], g_[0]);
    EXPECT_EQ(GearSlots[1], -1);
    EXPECT_EQ(GearSlots[2], -1);
    EXPECT_EQ(DiveGearSlots[0], g_[0]);
    EXPECT_EQ(DiveGearSlots[1], -1);
    EXPECT_EQ(DiveGearSlots[2], -1);
    EXPECT_EQ(preField, 10);
    EXPECT_EQ(GameArea, 1);
    EXPECT_EQ(GameFloor, 0);
    // The iris opens at the dungeon's point on the screen: its position from the map centre plus
    // the view offset, 80 across and 110 down.
    EXPECT_EQ(view.irisX, 100 - 320 + 300);
    EXPECT_EQ(view.irisY, 100 - 240 + 250);
    EXPECT_EQ(VisitedDungeonList[0], 1);
    EXPECT_EQ(VisitedDungeonList[1], 0);
    EnterChosenDungeon(m, m.dungeons[0]);
    EXPECT_EQ(VisitedDungeonList[1], 0);  // once
}

TEST_F(WMapPanelTest, IdsPastAByteNeverJoinTheVisitedList) {
    WriteDungeonNamed(300, "Far");
    WriteMap("DANGEON 100 100 300\n");
    WMap& m = Load();
    ASSERT_EQ(m.points[0].isNew, 1);
    EnterChosenDungeon(m, m.dungeons[0]);
    // 300 does not fit in a byte and would be stored as 44, another dungeon's id. The list is left
    // alone, while GameArea still takes the full id.
    EXPECT_EQ(VisitedDungeonList[0], 0);
    EXPECT_EQ(GameArea, 300);
}

}  // namespace
