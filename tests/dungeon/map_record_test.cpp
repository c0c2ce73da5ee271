/*
 * Checks the floor map record held by the session: its reset on loading a floor, the repeatable
 * random state, the build phase with its waiting script block, and also the distance list and the
 * floor name font. The map tests dirty the record or set a known phase, make a call and read the
 * fields back. Input, area and random seed are globals, so each test sets those it depends on
 * before the call.
 */
#include "session_fixture.h"

#include "core/input_state.h"
#include "kit/font.h"

#include <algorithm>
#include <cstring>

using namespace testing_dungeon;

namespace {
class MapRecordTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        S().ResetFloorState();
        ResetInputState(GameInput);
    }
    void TearDown() override {
        ResetInputState(GameInput);
        SessionTest::TearDown();
    }
    MAP& M() { return S().map; }
};
}  // namespace

TEST_F(MapRecordTest, LoadFloorDataPreparesTheFloor) {
    GameArea = 3;
    // These fields are made dirty first, so the checks below can't pass merely because the record
    // was already reset.
    M().grid[5] = 77;
    M().rooms[4].used = 1;
    M().diggers[9].state = 31;
    M().filter[0] = 110;
    M().LoadFloorData(7);
    EXPECT_STREQ(M().mapId, "00307");
    EXPECT_EQ(M().area, 3);
    EXPECT_EQ(M().floor, 7);
    EXPECT_EQ(M().grid[5], 0);
    EXPECT_EQ(M().special[59], -1);
    EXPECT_EQ(M().start.x, -1);
    EXPECT_EQ(M().end.y, -1);
    EXPECT_EQ(M().rooms[4].used, 0);
    EXPECT_EQ(M().diggers[9].state, -1);
    EXPECT_EQ(M().filter[0], -1);
    EXPECT_EQ(M().nr, -1);
    EXPECT_EQ(M().df, -1);
    EXPECT_EQ(M().phase, 1);
    EXPECT_EQ(M().blockPhase, -2);  // no script
    EXPECT_FALSE(M().IsBuildComplete());
}

TEST_F(MapRecordTest, TheFixedSeedRepeatsTheGeneratorState) {
    SetFixedRandomSeed(1234);
    SeedRandom();
    ResetMapForFloor(M(), &S());
    M().LoadFloorData(1);
    const XorshiftWords first = XorshiftState;
    const int startdir = M().startdir;
    // Seeding again and resetting the map restore the starting point, so the second load must draw
    // the same numbers.
    SeedRandom();
    ResetMapForFloor(M(), &S());
    M().LoadFloorData(1);
    EXPECT_EQ(std::memcmp(&first, &XorshiftState, sizeof first), 0);
    EXPECT_EQ(M().startdir, startdir);
    ClearFixedRandomSeed();
    M().LoadFloorData(1);
    const XorshiftWords a = XorshiftState;
    M().LoadFloorData(1);
    EXPECT_NE(std::memcmp(&a, &XorshiftState, sizeof a), 0);
}

TEST_F(MapRecordTest, PhaseChangesWakeTheWaitingBlock) {
    M().phase = 20;
    // With blockAtStart 0 the block waits for phase 20 to end, so the step to 21 wakes it. With 1
    // it waits for phase 30 to begin: entering 30 wakes it, leaving for 31 does not.
    M().blockPhase = 20;
    M().blockAtStart = 0;
    M().SetBuildPhase(21, false, false);
    EXPECT_EQ(M().mapfActive, 1);
    M().mapfActive = 0;
    M().blockPhase = 30;
    M().blockAtStart = 1;
    M().stepCounters[1] = 5;
    M().SetBuildPhase(30, true, false);
    EXPECT_EQ(M().mapfActive, 1);
    EXPECT_EQ(M().stepCounters[1], 0);
    M().mapfActive = 0;
    M().SetBuildPhase(31, false, false);
    EXPECT_EQ(M().mapfActive, 0);
}

TEST_F(MapRecordTest, TheViewerWaitsForAFreshZWhileShiftIsHeld) {
    GameArea = -1;
    GameInput.ButtonsPrevious = BTN_LSHIFT;
    // Z is fresh when it is down now and was not in the previous state; shift alone holds the
    // phase at 5.
    GameInput.ButtonsNow = BTN_LSHIFT;
    M().phase = 5;
    M().SetBuildPhase(6, false, false);
    EXPECT_EQ(M().phase, 5);
    M().SetBuildPhase(6, false, true);  // forced
    EXPECT_EQ(M().phase, 6);
    GameInput.ButtonsNow = BTN_LSHIFT | BTN_Z;
    M().SetBuildPhase(7, false, false);
    EXPECT_EQ(M().phase, 7);
    GameInput.ButtonsPrevious = BTN_LSHIFT | BTN_Z;  // Z held, not fresh
    M().SetBuildPhase(8, false, false);
    EXPECT_EQ(M().phase, 7);
    GameArea = 1;  // not the viewer
    M().SetBuildPhase(8, false, false);
    EXPECT_EQ(M().phase, 8);
}

TEST_F(MapRecordTest, DistanceListKeepsAFullListUnchanged) {
    DistanceList list;
    // Distances are stored in sixteenths: 2.5 becomes 40. Entries 0, 1 and 2 end up with 40, 16
    // and 32, which the comparisons at the end rely on.
    AddDistanceEntry(list, 3, 4, 2.5);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.entries[0].distance, 40);
    for (int i = 1; i < kDistanceListSize; ++i) AddDistanceEntry(list, i, i, i);
    const DistanceList before = list;
    AddDistanceEntry(list, 1, 1, 1.0);
    EXPECT_EQ(list.count, kDistanceListSize);
    EXPECT_EQ(std::memcmp(&before, &list, sizeof list), 0);
    EXPECT_LT(CompareDistanceEntries(list.entries[1], list.entries[2]), 0);
    EXPECT_GT(CompareDistanceEntries(list.entries[0], list.entries[2]), 0);
}

TEST_F(MapRecordTest, EveryFloorKeepsTheOneNameFontUntilTheFloorIsReleased) {
    const int font = S().floorNameFont;
    ResetMapForFloor(M(), &S());
    S().ResetFloorState();
    EXPECT_EQ(S().floorNameFont, font);
    if (font != -1) EXPECT_GT(MeasureStringWidth("B1F", -1, font), 0);
    S().ReleaseFloorResources();
    EXPECT_EQ(S().floorNameFont, -1);
    S().ResetFloorState();
    // Only whether a font exists is compared, since the new handle may differ from the released
    // one.
    EXPECT_EQ(S().floorNameFont == -1, font == -1);
}
