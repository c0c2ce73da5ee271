// The map's script names, its journeys, reloads, focus, areas and view.
#include "core/random.h"
#include "core/startup_data.h"
#include "kit/folders.h"
#include "script/eval.h"
#include "town/wmap_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Drives a whole map object through button steps and update calls, then checks where its marker,
// point and view end up. Most tests write map files, load them with a first update and wait in
// Settle until the free map accepts keys. Reloads, focus moves and area changes are asked for
// through globals that a later update picks up, so the number of steps between request and check
// matters. Var reads the values the map offers to scripts by evaluating their names.
class WMapJourneyTest : public WMapTest {
protected:
    static int Var(const char* name) { return EvalInt(name); }
};

TEST_F(WMapJourneyTest, BarTalksAndTheNextDungeon) {
    SetFixedRandomSeed(5);
    SeedRandomFrom(5);
    WMap& m = Make();
    EXPECT_EQ(Var("barended"), 1);
    // With no talks left, listening yields -1 and leaves barended at 1.
    EXPECT_EQ(Var("barlisten"), -1);
    EXPECT_EQ(Var("barended"), 1);
    m.barTalks[0] = {5, 0};
    m.barTalks[1] = {6, 0};
    m.barTalkCount = 2;
    EXPECT_EQ(Var("barended"), 0);
    // The order of the talks is random, so a set is compared: two listens must give both 5 and 6,
    // with no repeat.
    std::set<int> heard{Var("barlisten"), Var("barlisten")};
    EXPECT_EQ(heard, (std::set<int>{5, 6}));
    EXPECT_EQ(Var("barended"), 1);
    // The sample tables name dungeon 1 for phase 0 of both heroines.
    kit::SetGameFolder(GAMEDATA_DIR);
    LoadNextDungeonTables();
    for (int who : {0, 1}) {
        NOWCHARACTER = static_cast<int8_t>(who);
        EXPECT_EQ(Var("nextdgn"), 1);
    }
    // A character of 7, and then a phase of 16, must give 0 instead of a dungeon from the table.
    NOWCHARACTER = 7;
    EXPECT_EQ(Var("nextdgn"), 0);
    PHASE = 16;
    NOWCHARACTER = 0;
    EXPECT_EQ(Var("nextdgn"), 0);
    map_.reset();
    // The map is already destroyed here, so its address serves only for comparison: no listener
    // slot may still hold it.
    for (evalListener* slot : EvalListenerSlots) EXPECT_NE(slot, static_cast<evalListener*>(&m));
}

TEST_F(WMapJourneyTest, MarkerWalksOverTheBendInSeventyTwoUpdates) {
    WriteMap(kTwoPointMap);
    WriteDungeonNamed(1, "Cellar");
    WMap& m = Load();
    Step(BTN_RIGHT);  // too early: the free map waits for 20 frames
    EXPECT_EQ(m.currentRoad, -1);
    Step(0);
    Settle();
    Step(BTN_RIGHT);
    // The current point changes when the journey starts, long before the marker arrives.
    EXPECT_EQ(m.currentPoint, 1);
    EXPECT_EQ(Requests("sys_select"), 1);
    EXPECT_NEAR(m.cursorX, -220 + 2.8, 1e-9);
    int updates = 1;
    bool passedBend = false;
    while (m.currentRoad != -1 && updates < 200) {
        Step(0);
        ++updates;
        // The marker must land exactly on the bend. Each 100 pixel leg at 2.8 a step takes 36
        // updates, the last one shortened, which makes 72 for both legs.
        if (m.cursorX == -120 && m.cursorY == 60) passedBend = true;
    }
    EXPECT_TRUE(passedBend);
    EXPECT_EQ(updates, 72);
    EXPECT_DOUBLE_EQ(m.cursorX, -120);
    EXPECT_DOUBLE_EQ(m.cursorY, -40);
}

TEST_F(WMapJourneyTest, KeysDuringAJourneyActFromTheDestination) {
    WriteMap(kTwoPointMap);
    WriteDungeonNamed(1, "Cellar");
    WMap& m = Load();
    Settle();
    Step(BTN_RIGHT);
    for (int i = 0; i < 10; ++i) Step(0);
    // The marker is still on the road after ten more updates, yet Z opens the event of the
    // destination, with its id 1001 padded to six digits.
    Step(BTN_Z);
    EXPECT_STREQ(EventFileName, "001001");
    EXPECT_EQ(eventframe, -1);
    EXPECT_EQ(Requests("sys_enter"), 1);
    EventFileName[0] = '\0';
    // Down from point 1 leads back: the marker starts over from point 1.
    Step(BTN_DOWN);
    EXPECT_EQ(m.currentPoint, 0);
    EXPECT_EQ(m.travelReverse, 1);
    EXPECT_NEAR(m.cursorY, -40 + 2.8, 1e-9);
}

TEST_F(WMapJourneyTest, DeadEndsAndCyclesStartNoJourney) {
    // Point 0's road right leads to a road that ends nowhere; its road down
    // joins a square of roads.
    WriteMap("EVENT 100 100 1 a\nROAD 100 100 150 100\nROAD 150 100 150 50\n"
             "ROAD 100 100 100 200\nROAD 100 200 200 200\nROAD 200 200 200 300\nROAD 200 300 100 300\n"
             "ROAD 100 300 100 200\n");
    WMap& m = Load();
    Settle();
    for (uint32_t key : {BTN_RIGHT, BTN_DOWN}) {
        Step(key);
        EXPECT_EQ(m.currentRoad, -1);
        EXPECT_EQ(m.currentPoint, 0);
        // The key press still makes its selection sound although no journey starts.
        EXPECT_EQ(Requests("sys_select"), 1);
        // Road slot 2 is right and slot 3 is down. The search must give -1 for the loop of roads
        // as well, and so has to stop by itself.
        EXPECT_EQ(m.JourneyDestination(m.points[0].roads[key == BTN_RIGHT ? 2 : 3], false), -1);
        Step(0);
    }
}

TEST_F(WMapJourneyTest, ADungeonPointWithoutItsFileTakesNoZ) {
    WriteMap("DANGEON 100 100 4\n");
    WMap& m = Load();
    Settle();
    // A name length of -1 marks a dungeon whose record could not be loaded, and Z checks for it.
    ASSERT_EQ(m.points[0].nameLength, -1);
    Step(BTN_Z);
    EXPECT_EQ(GameFloor, 0);
    EXPECT_EQ(Requests("sys_enter"), 0);
}

TEST_F(WMapJourneyTest, ReloadKeepsThePointAndFocusMovesTheMarker) {
    WriteMap("EVENT 0 0 7 a\nDANGEON 50 0 2\nDANGEON 100 0 3\nEVENT 150 0 2 b\n");
    WriteDungeonNamed(2, "Two");
    WriteDungeonNamed(3, "Three");
    WMap& m = Load();
    m.currentPoint = 1;
    m.CenterOnCurrentPoint();
    // The file now lists the points in another order.
    WriteMap("EVENT 150 0 2 b\nDANGEON 100 0 3\nEVENT 0 0 7 a\nDANGEON 50 0 2\n");
    WMapReloadRequest = 1;
    Step(0);
    EXPECT_EQ(WMapReloadRequest, 0);
    // Id 2 belongs to an event and to a dungeon, so the point has to be found again by id and kind
    // together: the dungeon is now at index 3, the event at index 0.
    EXPECT_EQ(m.currentPoint, 3);
    EXPECT_DOUBLE_EQ(m.cursorX, 50 - 320);
    WMapMoveToDungeon = 1;
    WMapMoveToPoint = 3;
    Step(0);
    EXPECT_EQ(m.currentPoint, 1);
    EXPECT_EQ(WMapMoveToPoint, -1);
    EXPECT_DOUBLE_EQ(m.cursorX, 100 - 320);
}

TEST_F(WMapJourneyTest, FocusWaitsForThePoints) {
    WriteDungeonNamed(2, "Two");
    WMap& m = Make();
    WMapMoveToDungeon = 1;
    WMapMoveToPoint = 2;
    m.UpdateWorldMap();  // no file yet
    // The request stays pending while there are no points to search, and is not dropped.
    EXPECT_EQ(WMapMoveToPoint, 2);
    WriteMap("EVENT 0 0 7 a\nDANGEON 50 0 2\n");
    Step(0);  // loads
    Step(0);  // moves
    EXPECT_EQ(m.currentPoint, 1);
}

TEST_F(WMapJourneyTest, TheGateSwitchesAreasOnTheNextUpdate) {
    WriteMap("EVENT 0 0 1006 gate\n");
    WriteMap("EVENT 10 10 1100 back\nEVENT 20 20 5 other\n", 11);
    WMap& m = Load();
    ASSERT_EQ(m.points[0].id, 1006);
    // What GAMEAREA -11 does on the map.
    WMapPointsLoaded = WMapBackgroundLoaded = 0;
    GameArea = -11;
    Step(0);
    EXPECT_EQ(m.pointCount, 2);
    EXPECT_EQ(m.points[0].id, 1100);
}

TEST_F(WMapJourneyTest, TheViewFollowsThePointTwoAFrame) {
    WritePicture("graphic/WMap/big.jpg", 960, 720);
    WriteMap("BG big\nBGCENTER 480 360\nSCROLL 64\nEVENT 880 360 1 far\n");
    WMap& m = Make();
    int updates = 0;
    // The point lies 400 right of the map's centre, so a view of 176 shows it at x 576, 64 short
    // of 640. From 320 that is 144 pixels, or 72 updates at two each.
    while (m.viewX != 176 && updates < 200) {
        Step(0);
        ++updates;
    }
    EXPECT_EQ(m.bgWidth, 960);
    EXPECT_EQ(updates, 72);
    EXPECT_EQ(m.viewY, 240);
    Step(0);
    EXPECT_EQ(m.viewX, 176);
    m.scrollX = 10;
    m.scrollY = -20;
    for (int i = 0; i < 20; ++i) Step(0);
    // The view moves against the scroll offset: 176 - 10 = 166 and 240 + 20 = 260. Twenty updates
    // are more than the ten that the longer move needs.
    EXPECT_EQ(m.viewX, 166);
    EXPECT_EQ(m.viewY, 260);
}

TEST_F(WMapJourneyTest, AfterADiveTheNewMapOpensOnTheDungeonLeft) {
    WriteMap("EVENT 0 0 7 a\nDANGEON 50 0 2\n");
    WriteDungeonNamed(2, "Two");
    Load();
    // The dive: the map goes, its flags stay set.
    ASSERT_EQ(WMapPointsLoaded, 1);
    map_.reset();
    CurrentDungeon.id = 2;
    GameFloor = kResultReturned;
    WMap& m = Make();
    // Making the new map clears the flag left set by the old one; otherwise its points would count
    // as loaded already.
    EXPECT_EQ(WMapPointsLoaded, 0);
    Step(0);
    EXPECT_EQ(WMapBackgroundLoaded, 1);
    EXPECT_EQ(WMapPointsLoaded, 0);  // not during the results
    GameFloor = 0;
    PlayFrame = -100;
    Step(0);
    // The id of the dungeon just left picks the starting point, index 1, instead of the first
    // point in the file.
    EXPECT_EQ(m.currentPoint, 1);
    EXPECT_DOUBLE_EQ(m.cursorX, 50 - 320);
}

}  // namespace
