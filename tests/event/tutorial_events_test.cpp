/*
 * Puts the globals and the player in a chosen state, calls PickTutorialEvent and checks which
 * event name it leaves in EventFileName. The fixture resets the globals around each test because
 * they outlive the session that a test owns. A case sets the floor and the player's state, calls
 * Name to say which event is current, then calls Pick, which returns the newly named event or an
 * empty string. A successful pick overwrites the current name, so a later case that needs another
 * starting point has to call Name again.
 */
#include "characters/char_state.h"
#include "core/game_state.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/tutorial_events.h"
#include "items/item_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class TutorialEventsTest : public ::testing::Test {
protected:
    // The session is a member and is built before SetUp runs, so these values win over whatever
    // its construction may leave in the globals.
    void SetUp() override {
        GameArea = 10;
        NOWCHARACTER = 0;
        GameFloor = 1;
        Name("");
        DungeonFrameCounter = 0;
    }
    void TearDown() override {
        GameArea = 0;
        GameFloor = 0;
        EventFileName[0] = '\0';
        eventframe = 0;
        GFC[0] = GFC[1] = 0;
        ClearItemTable();
        DungeonFrameCounter = -100;
    }
    static void Name(const char* name) {
        std::snprintf(EventFileName, kEventFileNameSize, "%s", name);
        eventframe = 5;
    }
    // The event the call named, or "" when it named none.
    std::string Pick(int code = 0, int objectCode = 0) {
        // 5 is only a marker: a pick that names an event turns eventframe into -1, and any other
        // value afterwards counts as no pick.
        eventframe = 5;
        const std::string before = EventFileName;
        PickTutorialEvent(session_.get(), code, objectCode);
        if (eventframe != -1) {
            EXPECT_EQ(before, EventFileName);
            return "";
        }
        return EventFileName;
    }

    // Must stay declared before heroine_, which is bound to the session's player during
    // construction.
    std::unique_ptr<DungeonSession> session_ = std::make_unique<DungeonSession>();
    Player& heroine_ = *session_->player;  // the session makes and owns its heroine
};

TEST_F(TutorialEventsTest, FirstFloorWithNoEventAlwaysStartsTheTutorial) {
    for (int i = 0; i < 3; ++i) {
        // Reset in each round, since the pick before left 100000 as the current name.
        Name("");
        EXPECT_EQ(Pick(), "100000");
    }
    Name("-00001");
    EXPECT_EQ(Pick(), "100000");
}

TEST_F(TutorialEventsTest, UseCodeWinsOverTheBarrierScan) {
    Name("100001");
    heroine_.useCode = 1050;
    EXPECT_EQ(Pick(), "100003");
    // The use code is still 1050, so an event that is already current is not named a second time.
    Name("100003");
    EXPECT_EQ(Pick(), "");
}

TEST_F(TutorialEventsTest, BarrierIsLookedForInEightCellsRoundTheHeroine) {
    for (const auto& d : kTutorialBarrierCells) {
        // The lookup answers 99 for one cell only, so each listed offset has to be found by
        // itself.
        EXPECT_TRUE(RedBarrierAround(10, 20, [&](int x, int y) { return x == 10 + d[0] && y == 20 + d[1] ? 99 : 0; }));
    }
    // Direct neighbours, a cell two steps off diagonally and the heroine's own cell are not looked
    // at.
    for (const auto& d : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {2, 2}, {0, 0}}) {
        EXPECT_FALSE(RedBarrierAround(10, 20, [&](int x, int y) { return x == 10 + d.first && y == 20 + d.second ? 99 : 0; }));
    }
    EXPECT_FALSE(RedBarrierAround(10, 20, [](int, int) { return 98; }));
    // Until the floor grid exists no cell is a barrier: only the target names an event.
    Name("100001");
    EXPECT_EQ(Pick(), "");
}

TEST_F(TutorialEventsTest, SwitchAndExitTargetsOfTheFirstFloor) {
    Name("100004");
    heroine_.useCode = 1051;
    session_->switchLock = 199;  // as entered: one switch unpressed
    EXPECT_EQ(Pick(), "");  // the switch lock still stands
    // Name and use code stay as they were, so the lock alone turns no event into 100005.
    session_->switchLock = 99;
    EXPECT_EQ(Pick(), "100005");
    Name("100005");
    heroine_.useCode = 1121;
    EXPECT_EQ(Pick(), "100006");
    Name("100006");
    EXPECT_EQ(Pick(), "");
}

TEST_F(TutorialEventsTest, TutorialAreasDependOnTheHeroine) {
    const struct {
        int area, heroine;
        bool tutorial;
    } cases[] = {{10, 0, true}, {10, 1, false}, {11, 1, true}, {11, 0, false}, {90, 0, true}, {90, 1, true}, {12, 0, false}};
    for (const auto& c : cases) {
        GameArea = c.area;
        NOWCHARACTER = static_cast<int8_t>(c.heroine);
        Name("");
        EXPECT_EQ(Pick(), c.tutorial ? "100000" : "") << c.area << " " << c.heroine;
    }
}

TEST_F(TutorialEventsTest, NothingDuringOwnScenesOrTownEvents) {
    heroine_.state = 2000;
    EXPECT_EQ(Pick(), "");
    heroine_.state = 0;
    for (int floor = 1; floor <= 5; ++floor) {
        GameFloor = floor;
        // Code 1000 names 100013 on floor 2 when 100010 is current, so here it is the current name
        // 020500 that holds the pick back.
        Name("020500");
        EXPECT_EQ(Pick(1000, 1070), "") << floor;
    }
}

TEST_F(TutorialEventsTest, SecondFloorPickups) {
    GameFloor = 2;
    EXPECT_EQ(Pick(), "100010");
    const struct {
        int code;
        const char* event;
    } cases[] = {{100, "100011"}, {102, "100011"}, {110, "100012"}, {112, "100012"}, {120, "100017"},
                 {1000, "100013"}, {1001, "100014"}, {1002, "100015"}, {103, ""}, {999, ""}};
    // The codes sit on the edges of their ranges: 102 still gives 100011, 103 gives nothing.
    for (const auto& c : cases) {
        Name("100010");
        EXPECT_EQ(Pick(c.code), c.event) << c.code;
    }
    GFC[0] = 1;
    Name("100010");
    EXPECT_EQ(Pick(101), "");
    Name("100017");
    EXPECT_EQ(Pick(120), "");
}

TEST_F(TutorialEventsTest, SecondFloorItemPickupsByItemId) {
    GameFloor = 2;
    ClearItemTable();
    const int ids[] = {5, 2500, 20001};
    for (int i = 0; i < 3; ++i) ItemTable[i].id = ids[i];
    ItemCount = 3;
    const struct {
        int handle;
        const char* event;
    } cases[] = {{0 * 64 + 3, "100016"}, {1 * 64, ""}, {2 * 64 + 1, "100018"}, {3 * 64, ""}, {899 * 64, ""},
                 {2000000000, ""}};
    // A handle holds the table slot times 64 plus low bits that do not matter: 2 * 64 + 1 is slot
    // 2, whose id 20001 gives 100018. Slot 3 equals ItemCount and is already outside, as are the
    // two larger handles.
    for (const auto& c : cases) {
        Name("100010");
        EXPECT_EQ(Pick(10000 + c.handle), c.event) << c.handle;
    }
}

TEST_F(TutorialEventsTest, ThirdFourthAndFifthFloors) {
    GameFloor = 3;
    EXPECT_EQ(Pick(), "100020");
    Name("100021");
    EXPECT_EQ(Pick(-49), "");
    EXPECT_EQ(Pick(-50), "100022");

    GameFloor = 4;
    Name("");
    // The floor's first event is named only while the counter is below 10: 10 gives nothing, 9
    // gives 100030.
    DungeonFrameCounter = 10;
    EXPECT_EQ(Pick(), "");
    DungeonFrameCounter = 9;
    EXPECT_EQ(Pick(), "100030");
    Name("100030");
    heroine_.useCode = 1072;
    EXPECT_EQ(Pick(), "100031");
    Name("100031");
    // The use code is still 1072 here; the step to 100032 comes from the object code argument.
    EXPECT_EQ(Pick(0, 1073), "100032");
    Name("100032");
    EXPECT_EQ(Pick(0, 1073), "");

    GameFloor = 5;
    Name("100040");
    EXPECT_EQ(Pick(), "100103");
    Name("100103");
    EXPECT_EQ(Pick(), "");
}

}  // namespace
