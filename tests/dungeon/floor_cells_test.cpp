/*
 * Checks how floor cells are read and classed: what lies beyond the edge, what blocks, which
 * circles are active, how searches settle ties and what the minimap records. The fixture lays a
 * floor of 10 × 8 road cells, and a test changes single codes or session values and asks again.
 * Changes within a test stay in force for the checks after them, so their order matters.
 */
#include "session_fixture.h"

#include "core/graphic_tables.h"
#include "dungeon/floor_cells.h"

using namespace testing_dungeon;

namespace {
class FloorCellsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        MakeFloor(10, 8, kCellRoad);
    }
    int Minimap(int x, int y) const {
        // The minimap reaches past the floor on each side. The margin shifts the index, so a floor
        // coordinate such as -10 can be read.
        return session_->minimap[(x + kMinimapMargin) * kMinimapSize + (y + kMinimapMargin)];
    }
};
}  // namespace

TEST_F(FloorCellsTest, OutsideTheFloor) {
    EXPECT_EQ(GetFloorCell(&S(), -1, 3), 0);
    // Without wall height the outside reads as a hole, 15, instead of a wall, 0.
    S().wall_height = 0.0;
    EXPECT_EQ(GetFloorCell(&S(), -1, 3), 15);
    EXPECT_EQ(GetFloorCell(&S(), 50, 50), 15);
    S().wall_height = 1.0;
    S().hole_floor = 3;
    SetCellCode(0, 3, 17);
    SetCellCode(9, 7, 0);
    // An outside cell takes after the nearest edge cell: (-5, 3) looks at (0, 3), which holds 17,
    // and (12, 9) at (9, 7), which holds 0. Only the well turns into a hole here.
    EXPECT_EQ(GetFloorCell(&S(), -5, 3), 15);  // beyond an edge well
    EXPECT_EQ(GetFloorCell(&S(), 12, 9), 0);   // beyond an edge wall
    EXPECT_EQ(GetFloorCell(&S(), 4, -2), 0);   // beyond edge road
    // Holes by the under-wall height and a loaded hole picture.
    S().hole_floor = 0;
    // A negative under-wall height is not enough by itself; the cell becomes a hole once picture 9
    // has a handle as well.
    S().under_wall_height[0] = -0.5;
    EXPECT_EQ(GetFloorCell(&S(), -5, 3), 0);
    MapChipImages[9] = 1234;
    EXPECT_EQ(GetFloorCell(&S(), -5, 3), 15);
    MapChipImages[9] = -1;
    // An empty floor reads nothing.
    S().hole_floor = 3;
    S().width = 0;
    EXPECT_EQ(GetFloorCell(&S(), 0, 0), 0);
    EXPECT_TRUE(IsCellBlocked(&S(), 0, 0));
}

TEST_F(FloorCellsTest, BlockingTests) {
    struct Case {
        int code;
        bool blocked, wallNotWell;
    };
    // The two tests are not opposites. A well (17) and the doors (91, 98) block without being
    // walls, while 20000 is a wall to the second test and does not block.
    const Case cases[] = {{-1, true, false}, {0, true, true},     {14, true, true},  {17, true, false},
                          {20, true, true},  {29, true, true},    {30, false, false}, {89, false, false},
                          {91, true, false}, {98, true, false},   {100, false, false}, {299, false, false},
                          {300, true, true}, {20000, false, true}};
    for (const Case& c : cases) {
        SetCellCode(2, 2, c.code);
        EXPECT_EQ(IsCellBlocked(&S(), 2, 2), c.blocked) << c.code;
        EXPECT_EQ(IsCellWallNotWell(&S(), 2, 2), c.wallNotWell) << c.code;
    }
    EXPECT_TRUE(IsCellBlocked(&S(), 10, 0));
    EXPECT_TRUE(IsCellWallNotWell(&S(), 10, 0));
    // The outside now reads as a hole, so it no longer counts as a wall.
    S().wall_height = 0.0;
    EXPECT_FALSE(IsCellWallNotWell(&S(), 10, 0));
    SetCellCode(3, 3, 50);
    EXPECT_TRUE(IsCellCode30To89(&S(), 3, 3));
    EXPECT_TRUE(IsRoomCell(&S(), 3, 3));
    EXPECT_FALSE(IsRoomCell(&S(), 30, 3));
}

TEST_F(FloorCellsTest, RoomCircles) {
    // The flags are cleared one after another and stay cleared. Code 250 shows the link most
    // plainly: active before sroomcircle_worp is cleared, inactive after.
    S().sroomcircle_switch = 0;
    S().sroomcircle_stup = 0;
    EXPECT_FALSE(IsRoomCircleActive(51, &S()));
    EXPECT_TRUE(IsRoomCircleActive(120, &S()));
    EXPECT_FALSE(IsRoomCircleActive(155, &S()));
    EXPECT_TRUE(IsRoomCircleActive(250, &S()));
    S().sroomcircle_worp = 0;
    EXPECT_FALSE(IsRoomCircleActive(250, &S()));
    S().sroomcircle_start_itembox = 0;
    EXPECT_FALSE(IsRoomCircleActive(72, &S()));
    EXPECT_TRUE(IsRoomCircleActive(121, &S()));
    EXPECT_TRUE(IsRoomCircleActive(171, &S()));
}

TEST_F(FloorCellsTest, DoorAndCodeSearches) {
    SetCellCode(2, 4, 90);
    SetCellCode(6, 4, 90);
    int x = -1, y = -1;
    ASSERT_TRUE(FindNearestYellowDoor(&S(), &x, &y, 4, 4));
    // Both doors are 2 cells away, so the later one replaces an equal earlier one.
    EXPECT_EQ(x, 6);  // the one scanned last
    SetCellCode(5, 2, 50);
    SetCellCode(5, 6, 50);
    SetCellCode(4, 4, 50);
    EXPECT_EQ(CountUnpressedSwitches(&S()), 3);
    ASSERT_TRUE(FindFarthestCellWithCode(&S(), &x, &y, 4, 4, 50));
    // Here the rule is the reverse: (5, 2) and (5, 6) are equally far from (4, 4), and the first
    // found is kept.
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 2);  // the first of equally far cells
    // A fresh floor removes the doors and the other switches, so both searches below must fail.
    MakeFloor(10, 8, kCellRoad);
    SetCellCode(4, 4, 50);
    EXPECT_FALSE(FindFarthestCellWithCode(&S(), &x, &y, 4, 4, 50));  // only at distance 0
    EXPECT_FALSE(FindNearestYellowDoor(&S(), &x, &y, 4, 4));
}

TEST_F(FloorCellsTest, MinimapMarksAndRefreshes) {
    // The result does not say whether a mark was made: (-10, 0) is recorded as 1 and still gives
    // false. Beyond the margin, at -11 or 20, the call must also give false.
    EXPECT_FALSE(MarkMiniMapCell(&S(), 0, -10, 0));
    EXPECT_EQ(Minimap(-10, 0), 1);
    EXPECT_FALSE(MarkMiniMapCell(&S(), 0, -11, 0));
    EXPECT_FALSE(MarkMiniMapCell(&S(), 0, 20, 0));
    EXPECT_TRUE(MarkMiniMapCell(&S(), 3, 1, 1));
    // The second argument is stored in the hundreds: 3 × 100 + 2. A wall gets a plain 1 without
    // it, as the next cell shows.
    EXPECT_EQ(Minimap(1, 1), 302);
    SetCellCode(1, 2, 0);
    EXPECT_FALSE(MarkMiniMapCell(&S(), 3, 1, 2));
    EXPECT_EQ(Minimap(1, 2), 1);
    // Writing a cell refreshes it only when it is revealed.
    SetFloorCell(&S(), 1, 1, 121);
    // The refresh writes the new kind alone, so the 300 from before is gone. The unrevealed cell
    // at (5, 5) takes its code but stays 0 on the minimap.
    EXPECT_EQ(Minimap(1, 1), 9);
    SetFloorCell(&S(), 5, 5, 121);
    EXPECT_EQ(Minimap(5, 5), 0);
    EXPECT_EQ(GetFloorCell(&S(), 5, 5), 121);
    SetFloorCell(&S(), 50, 5, 121);  // outside: nothing
    struct Kind {
        int code, kind;
    };
    const Kind kinds[] = {{50, 50}, {52, 52}, {51, 6}, {72, 3}, {99, 5}, {103, 4}, {122, 9}, {160, 3}, {230, 7},
                          {110, 2}, {300, 1}};
    for (const Kind& k : kinds) {
        SetCellCode(2, 2, k.code);
        // Marking the same cell again replaces its kind. Codes 50 and 52 are kept as they are,
        // while the others fall into small groups: 72 and 160 both become 3.
        MarkMiniMapCell(&S(), 0, 2, 2);
        EXPECT_EQ(Minimap(2, 2), k.kind) << k.code;
    }
}
