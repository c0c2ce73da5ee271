/*
 * Tests the floor searches against a session's cell grid: clear lines, object placement, the
 * outward search for a free cell, remembered drops, spawn points and wall deflection. Each test
 * begins on a 30 by 30 floor of road and changes single cells, or walls everything and carves what
 * it needs. The searches read the codes back through S(), so a cell set early in a test still
 * shapes its later checks. The random seed is fixed for each test.
 */
#include "session_fixture.h"

#include "characters/char_state.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_search.h"
#include "support/test_character.h"

#include <cmath>

using namespace testing_dungeon;

namespace {
class FloorSearchTest : public SessionTest {
protected:
    // recentDropCursor lives outside the session, so a drop remembered by one test would move the
    // entry that another expects.
    void SetUp() override {
        SessionTest::SetUp();
        MakeFloor(30, 30, kCellRoad);
        recentDropCursor = 0;
        SeedRandomFrom(1);
    }
    // Code 0 goes into every cell of the 30 by 30 floor, the middle included, so a test must carve
    // its road after this call.
    void WallAround() {
        for (int x = 0; x < 30; ++x) {
            for (int y = 0; y < 30; ++y) SetCellCode(x, y, 0);
        }
    }
};

// A plain enemy for the table and the lists.
class Dummy : public TestCharacter {};
}  // namespace

TEST_F(FloorSearchTest, LinesBetweenNeighbours) {
    SetCellCode(3, 2, 0);
    EXPECT_TRUE(IsLineClear(&S(), 2.5, 2.5, 3.5, 2.5, true));  // the end cell is not tested
    // The same two cells in reverse: the line now starts in the walled cell (3, 2). The start cell
    // does count, so the test is not symmetric.
    EXPECT_FALSE(IsLineClear(&S(), 3.5, 2.5, 2.5, 2.5, true));
    // A diagonal step is blocked only when both flanking cells block.
    SetCellCode(3, 2, kCellRoad);
    // From cell (3, 3) to (4, 4) the flanking cells are (3, 4) and (4, 3). One walled flank still
    // leaves a way past.
    SetCellCode(3, 4, 0);
    EXPECT_TRUE(IsLineClear(&S(), 3.5, 3.5, 4.5, 4.5, true));
    SetCellCode(4, 3, 0);
    EXPECT_FALSE(IsLineClear(&S(), 3.5, 3.5, 4.5, 4.5, true));
    // Two cells straight ahead test the middle one.
    EXPECT_FALSE(IsLineClear(&S(), 4.5, 2.5, 4.5, 4.5, true));
}

TEST_F(FloorSearchTest, LongLinesAndWells) {
    SetCellCode(10, 10, 17);
    EXPECT_FALSE(IsLineClear(&S(), 5.5, 10.5, 15.5, 10.5, true));
    EXPECT_TRUE(IsLineClear(&S(), 5.5, 10.5, 15.5, 10.5, false));  // flying passes wells
    // The first line below ends at y 10.7 and never leaves row 10. The second climbs 0.2 per cell,
    // so at x 12.5 it is at y 11.9, inside the walled cell (12, 11).
    SetCellCode(12, 11, 0);
    EXPECT_TRUE(IsLineClear(&S(), 5.5, 10.5, 15.5, 10.7, false));
    EXPECT_FALSE(IsLineClear(&S(), 5.5, 10.5, 15.5, 12.5, false));
    // A line leaving the floor on its minor axis is stopped there, also
    // within the first cell past the edge (-0.5 lies in cell -1).
    EXPECT_FALSE(IsLineClear(&S(), 0.5, 5.5, -0.9, 20.5, true));
    EXPECT_TRUE(IsLineClear(&S(), 0.9, 5.5, 0.1, 20.5, true));
    // The switch frees only lines asked with a last argument of false; the same line with true is
    // still stopped.
    S().no_hit_wall = 1;
    EXPECT_TRUE(IsLineClear(&S(), 12.5, 11.5, 20.5, 20.5, false));  // even from inside a wall
    EXPECT_FALSE(IsLineClear(&S(), 12.5, 11.5, 20.5, 20.5, true));
}

TEST_F(FloorSearchTest, PlacementModes) {
    SetCellCode(5, 5, 120);
    SetCellCode(7, 5, 101);
    SetCellCode(9, 5, 102);
    SetCellCode(11, 5, 103);
    EXPECT_FALSE(CanPlaceObjectAt(&S(), 5, 5, 1));
    EXPECT_TRUE(CanPlaceObjectAt(&S(), 5, 5, 0));
    EXPECT_FALSE(CanPlaceObjectAt(&S(), 7, 5, 1));
    EXPECT_TRUE(CanPlaceObjectAt(&S(), 9, 5, 1));
    EXPECT_TRUE(CanPlaceObjectAt(&S(), 11, 5, 1));
    // These codes refuse an object in every mode from -2 to 2, unlike 120, which mode 0 accepts.
    for (int code : {30, 50, 89}) {
        SetCellCode(20, 20, code);
        for (int mode = -2; mode <= 2; ++mode) EXPECT_FALSE(CanPlaceObjectAt(&S(), 20, 20, mode)) << code;
    }
    // Exits and doors nearby.
    SetCellCode(15, 15, 121);
    // The cell touches the exit only at a corner, and that is enough for mode -1 to refuse it;
    // mode -2 does not mind.
    EXPECT_FALSE(CanPlaceObjectAt(&S(), 16, 16, -1));
    EXPECT_TRUE(CanPlaceObjectAt(&S(), 16, 16, -2));
    EXPECT_FALSE(CanPlaceObjectAt(&S(), 10, 5, 0));  // beside the open door
    EXPECT_TRUE(CanPlaceObjectAt(&S(), 10, 5, -1));
    // An object already lying there refuses the cell even in mode -2. Equal x and y give the same
    // index whichever axis comes first.
    S().floorObjects[25 * kFloorGridSize + 25] = 100;
    EXPECT_FALSE(CanPlaceObjectAt(&S(), 25, 25, -2));
    EXPECT_FALSE(CanPlaceObjectAt(&S(), -1, 25, -2));
}

TEST_F(FloorSearchTest, TheDetourTestKeepsCorridorsOpen) {
    WallAround();
    // A corridor one cell wide from x 2 to 9. An object at x 5 would cut 2 to 4 off from 6 to 9,
    // which mode 1 refuses and mode 0 allows.
    for (int x = 2; x < 10; ++x) SetCellCode(x, 5, kCellRoad);
    const int before = GetFloorCell(&S(), 5, 5);
    EXPECT_FALSE(CanPlaceObjectAt(&S(), 5, 5, 1));
    EXPECT_EQ(GetFloorCell(&S(), 5, 5), before);  // restored
    EXPECT_TRUE(CanPlaceObjectAt(&S(), 5, 5, 0));
    EXPECT_TRUE(CanPlaceObjectAt(&S(), 9, 5, 1));  // the corridor's end cuts nothing
    MakeFloor(30, 30, kCellRoad);
    // On open road the neighbours of the cell still reach each other round it, so the same mode
    // now accepts.
    EXPECT_TRUE(CanPlaceObjectAt(&S(), 5, 5, 1));
}

TEST_F(FloorSearchTest, SpiralOrderAndLimit) {
    WallAround();
    // Free cells are added in reverse order of preference: (10, 9) beats (11, 10), then (10, 11)
    // beats both, and the centre itself beats them all.
    SetCellCode(10, 9, kCellRoad);
    SetCellCode(11, 10, kCellRoad);
    int x = -1, y = -1;
    ASSERT_TRUE(FindFreeCellSpiral(&S(), 10, 10, -2, &x, &y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 9);
    SetCellCode(10, 11, kCellRoad);
    ASSERT_TRUE(FindFreeCellSpiral(&S(), 10, 10, -2, &x, &y));
    EXPECT_EQ(y, 11);
    SetCellCode(10, 10, kCellRoad);
    ASSERT_TRUE(FindFreeCellSpiral(&S(), 10, 10, -2, &x, &y));
    EXPECT_EQ(y, 10);
    WallAround();
    // The search reaches 7 cells out: x 18 is missed from x 10, x 17 is found.
    SetCellCode(18, 10, kCellRoad);
    EXPECT_FALSE(FindFreeCellSpiral(&S(), 10, 10, -2, &x, &y));  // 8 away
    SetCellCode(17, 10, kCellRoad);
    ASSERT_TRUE(FindFreeCellSpiral(&S(), 10, 10, -2, &x, &y));
    EXPECT_EQ(x, 17);
}

TEST_F(FloorSearchTest, RememberedDrops) {
    int x = -1, y = -1;
    ASSERT_TRUE(PlaceObjectNear(&S(), 4, 4, 110, -2, false, &x, &y));
    EXPECT_EQ(x, -1);  // not asked to remember: nothing reported
    EXPECT_EQ(recentDropCursor, 0);
    EXPECT_EQ(S().recentDrops[1].x, -1);
    EXPECT_EQ(S().floorObjects[4 * kFloorGridSize + 4], 110);
    // Cell (4, 4) is taken by the first drop, so this one lands on (4, 5), the next cell in the
    // spiral. The cursor moves to 1 and that entry holds the place.
    ASSERT_TRUE(PlaceObjectNear(&S(), 4, 4, 111, -2, true, &x, &y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(recentDropCursor, 1);
    EXPECT_EQ(S().recentDrops[1].x, 4);
    EXPECT_EQ(S().recentDrops[1].y, 5);
    WallAround();
    EXPECT_FALSE(PlaceObjectNear(&S(), 4, 4, 111, -2, true, &x, &y));
}

TEST_F(FloorSearchTest, SpawnPointsForTheHeroineIgnoreTheEnemyRules) {
    MakeFloor(30, 30, 120);
    S().player->x = 15;
    S().player->y = 15;
    double x = 0, y = 0;
    // No cell of a 30 by 30 floor is 100 away from its middle, so success shows that the distance
    // is not applied to the heroine.
    EXPECT_TRUE(FindSpawnPositionAround(&S(), -65536, &x, &y, 100, true, 15.0, 15.0, 0.0));
    EXPECT_FALSE(FindSpawnPositionAround(&S(), 10 - 65536, &x, &y, 0, false, 15.0, 15.0, 0.0));
    MakeFloor(30, 30, 101);
    EXPECT_FALSE(FindSpawnPositionAround(&S(), 10 - 65536, &x, &y, 0, true, 15.0, 15.0, 0.0));
    EXPECT_TRUE(FindSpawnPositionAround(&S(), -65536, &x, &y, 0, true, 15.0, 15.0, 0.0));
    MakeFloor(30, 30, kCellRoad);
    EXPECT_FALSE(FindSpawnPositionAround(&S(), 10 - 65536, &x, &y, 100, false, 15.0, 15.0, 0.0));
    ASSERT_TRUE(FindSpawnPositionAround(&S(), 10 - 65536, &x, &y, 3, false, 15.0, 15.0, 0.0));
    // The distance is the sum of both axis offsets, not the straight line.
    EXPECT_GT(std::fabs(x - 15) + std::fabs(y - 15), 3.0);
    // A full list refuses enemies, not the heroine.
    S().width = 1;
    S().height = 1;
    Dummy crowd[2 * kCellListCapacity];  // both halves of the one cell
    // i % 2 alternates between the halves, so each receives exactly kCellListCapacity characters.
    for (int i = 0; i < 2 * kCellListCapacity; ++i) S().MoveCharacterInCells(&crowd[i], 0, 0, 0, i % 2, true);
    EXPECT_FALSE(FindSpawnPositionAround(&S(), 10 - 65536, &x, &y, 0, false, 0.5, 0.75, 0.0));
    EXPECT_TRUE(FindSpawnPositionAround(&S(), -65536, &x, &y, 0, false, 0.5, 0.75, 0.0));
    // The crowd is local to this test, so the session must let go of it before the array is
    // destroyed.
    S().ResetCharacters(false);
}

TEST_F(FloorSearchTest, RandomFreePositions) {
    Dummy d;
    d.x = 10.5;
    d.y = 10.5;
    d.facing = 0.0;
    double x = 0, y = 0;
    ASSERT_TRUE(PickRandomFreePosition(&S(), &d, 3.0, &x, &y));
    EXPECT_LE(std::hypot(x - 15.5, y - 10.5), 3.0 + 1e-9);  // around the aim point 5 cells ahead
    WallAround();
    EXPECT_FALSE(PickRandomFreePosition(&S(), &d, 3.0, &x, &y));
}

TEST_F(FloorSearchTest, MoversTurnOffWalls) {
    double speed = 0.2, facing = 0.1;
    // Angles count in whole turns. With no wall near, the mover turns back by half a turn, 0.1 -
    // 0.5 = -0.4, and the last argument scales the speed, 0.2 * 0.5 = 0.1.
    AdjustMoveForWalls(&S(), speed, facing, 10.5, 10.5, 0.5);
    EXPECT_DOUBLE_EQ(facing, -0.4);
    EXPECT_DOUBLE_EQ(speed, 0.1);
    // Against a wall on the +x side the x component is mirrored.
    SetCellCode(11, 10, 0);
    speed = 0.2;
    facing = 0.1;
    // Mirroring x turns 0.1 into 0.5 - 0.1 = 0.4. The wall counts although the step itself, about
    // 0.16 along x, would end near 10.96, short of cell 11.
    AdjustMoveForWalls(&S(), speed, facing, 10.8, 10.5, 1.0);
    EXPECT_NEAR(facing, 0.4, 1e-6);
    EXPECT_NEAR(speed, 0.2, 1e-6);
}
