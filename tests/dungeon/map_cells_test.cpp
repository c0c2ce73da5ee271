/*
 * Exercises cell writing, shape filling and separator path checks of the session's MAP on a 40 ×
 * 30 area inside a larger square grid. Tests put codes straight into the grid to set a scene, call
 * the method under test, then read back with GetCell or with the set that CellsWith gathers. That
 * set covers the whole grid, so a write that strays outside the used size changes the counts too.
 * Cases within one test share the same map, so Fill wipes it wherever an earlier shape would be
 * counted again.
 */
#include "session_fixture.h"

#include <set>
#include <utility>

using namespace testing_dungeon;

namespace {
class MapCellsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Smaller than the grid on purpose: columns 40 and up exist in memory but lie outside the
        // map, which the bounds and clipping tests depend on.
        M().width = 40;
        M().height = 30;
        // A filter entry makes SetCell refuse cells whose code is not listed, so each test starts
        // without one.
        M().ClearFilterList();
    }
    MAP& M() { return S().map; }
    // Overwrites the whole grid, including cells beyond width and height.
    void Fill(int code) {
        for (int& c : M().grid) c = code;
    }
    // The cells holding `code`.
    std::set<std::pair<int, int>> CellsWith(int code) {
        std::set<std::pair<int, int>> cells;
        for (int x = 0; x < kMapGridSize; ++x) {
            for (int y = 0; y < kMapGridSize; ++y) {
                // The grid is stored column by column: x picks the block of kMapGridSize cells and
                // y the cell within it. Swapping the two would mirror every expected position.
                if (M().grid[x * kMapGridSize + y] == code) cells.insert({x, y});
            }
        }
        return cells;
    }
};
}  // namespace

TEST_F(MapCellsTest, ReadsOutsideGiveMinusOne) {
    M().grid[3 * kMapGridSize + 4] = 111;
    EXPECT_EQ(M().GetCell(3, 4), 111);
    EXPECT_EQ(M().GetCell(-1, 4), -1);
    // Valid x runs from 0 to 39, so 40 is the first column refused.
    EXPECT_EQ(M().GetCell(40, 4), -1);  // outside the used size, inside the 200 × 200 grid
    M().SetCell(40, 4, 5, false);
    // Reads the raw grid because GetCell gives -1 here whether or not the write landed.
    EXPECT_EQ(M().grid[40 * kMapGridSize + 4], 0);
}

TEST_F(MapCellsTest, FilterLetsWritesOnlyOntoItsCodes) {
    // One listed code is enough to switch filtering on: the cell holding 0 keeps its value, and
    // the one holding 110 takes the 21.
    M().filter[0] = 110;
    M().grid[1 * kMapGridSize + 1] = 0;
    M().grid[2 * kMapGridSize + 2] = 110;
    M().SetCell(1, 1, 21, false);
    M().SetCell(2, 2, 21, false);
    EXPECT_EQ(M().GetCell(1, 1), 0);
    EXPECT_EQ(M().GetCell(2, 2), 21);
}

TEST_F(MapCellsTest, NoWallInFrontOfADoor) {
    M().grid[5 * kMapGridSize + 5] = 102;
    // The neighbour (5, 5) holds 102. With protection on, code 1 is refused beside it while 111
    // goes through, so the outcome depends on the code being written and not only on the target
    // cell.
    M().SetCell(4, 5, 1, true);
    EXPECT_EQ(M().GetCell(4, 5), 0);
    M().SetCell(4, 5, 111, true);
    EXPECT_EQ(M().GetCell(4, 5), 111);
    // Protected cells refuse every write with protection, not without.
    const int protectedCodes[] = {-1, 5, 14, 20, 50, 99, 101, 103, 110, 120, 299};
    for (int code : protectedCodes) {
        M().grid[10 * kMapGridSize + 10] = code;
        EXPECT_TRUE(M().IsCellWriteBlocked(10, 10, 100)) << code;
    }
    // The two lists meet at the edges of the blocked ranges: 5 and 14 are blocked but 4 and 15 are
    // free, 50 and 99 against 49 and 100, 120 and 299 against 119 and 300. Moving a range by one
    // breaks a case here.
    const int freeCodes[] = {0, 4, 15, 21, 49, 100, 104, 111, 119, 300};
    for (int code : freeCodes) {
        M().grid[10 * kMapGridSize + 10] = code;
        EXPECT_FALSE(M().IsCellWriteBlocked(10, 10, 100)) << code;
    }
}

TEST_F(MapCellsTest, CutRectangles) {
    // Centre form: half sizes 2 and 2 give 5 × 5 = 25 cells, and a cut of 1 removes the four
    // corners, leaving 21.
    M().FillCutRect(10, 10, 21, 2, 2, 1, true, false);
    EXPECT_EQ(CellsWith(21).size(), 21u);
    EXPECT_EQ(M().GetCell(8, 8), 0);
    Fill(0);
    // Without filling only the outline is written: 25 cells less the inner 3 × 3 leaves 16.
    M().FillCutRect(10, 10, 21, 2, 2, 0, false, false);
    const auto border = CellsWith(21);
    EXPECT_EQ(border.size(), 16u);
    EXPECT_EQ(border.count({10, 10}), 0u);
    EXPECT_EQ(border.count({8, 8}), 1u);
    // The corner form: the same rectangle from its corner.
    Fill(0);
    M().FillCutRectAt(8, 8, 21, 5, 5, 1, true, false);
    EXPECT_EQ(CellsWith(21).size(), 21u);
    Fill(0);
    M().FillCutRectAt(8, 8, 21, 5, 5, 0, false, false);
    EXPECT_EQ(CellsWith(21), border);
    Fill(0);
    // A width of zero writes nothing, even with a height of 5.
    M().FillCutRectAt(8, 8, 21, 0, 5, 0, true, false);
    EXPECT_TRUE(CellsWith(21).empty());
}

TEST_F(MapCellsTest, HugeSizesReturnAtOnce) {
    // The shape must be clipped to the map before looping; stepping through a billion columns
    // would hang the test. Clipped, it covers all 40 × 30 cells.
    M().FillCutRect(10, 10, 21, 1000000000, 1000000000, 0, true, false);
    EXPECT_EQ(CellsWith(21).size(), 40u * 30u);
    Fill(0);
    // These calls have no expectation of their own; they pass by returning. Their corners and cuts
    // stay close to the int limit, so sums of position and size need care.
    M().FillCutRect(10, 10, 21, 1000000000, 1000000000, 1999999990, false, false);
    M().FillCutRectAt(-1000000000, 5, 21, 2000000000, 3, -5, false, false);
    M().FillCutRectAt(5, 5, 21, 2000000000, 2000000000, 2000000000, true, false);
    M().DrawCellLine(3, 3, 1000000000, 7, 22, true, false, nullptr, nullptr);
    M().DrawCellLine(3, 3, -1000000000, -1000000000, 22, true, false, nullptr, nullptr);
    int exitX = 0, exitY = 0;
    M().DrawCellLine(3, 3, 1000000000, 0, 23, false, false, &exitX, &exitY);
    EXPECT_EQ(exitX, 40);
    EXPECT_EQ(exitY, 3);
    // From x = 3 up to the last column, 39, is 37 cells; the reported exit is the first position
    // outside, x = 40.
    EXPECT_EQ(CellsWith(23).size(), 37u);
}

TEST_F(MapCellsTest, LinesAndTheirCorners) {
    M().DrawCellLine(5, 5, 3, 2, 22, false, false, nullptr, nullptr);
    // Three steps in x share a rise of 2, rounded to the nearest cell: 2/3 gives 1, 4/3 gives 1,
    // 6/3 gives 2.
    const std::set<std::pair<int, int>> line = {{5, 5}, {6, 6}, {7, 6}, {8, 7}};
    EXPECT_EQ(CellsWith(22), line);
    Fill(0);
    M().DrawCellLine(5, 5, 3, 2, 22, true, false, nullptr, nullptr);
    auto withCorners = line;
    // Each diagonal step gets one extra cell so that the line joins edge to edge: (6, 5) between
    // (5, 5) and (6, 6), and (7, 7) between (7, 6) and (8, 7).
    withCorners.insert({6, 5});
    withCorners.insert({7, 7});
    EXPECT_EQ(CellsWith(22), withCorners);
    Fill(0);
    // Starts at a value the line cannot produce, so an exit that was never written would show.
    int exitX = -5, exitY = -5;
    M().DrawCellLine(38, 10, 4, 0, 22, false, false, &exitX, &exitY);
    EXPECT_EQ(exitX, 40);
    EXPECT_EQ(exitY, 10);
}

TEST_F(MapCellsTest, LargeRoomsGetWalls) {
    M().FillCutRectAt(10, 10, 110, 3, 2, 0, true, false);
    M().WallLargeRooms(10, 10, 3, 2);
    // The ring round a 3 × 2 room is 5 × 4 less 6 cells, which is 14, and 10 once the four corners
    // are left out.
    EXPECT_EQ(CellsWith(21).size(), 10u);  // the ring without its corners
    EXPECT_EQ(M().GetCell(9, 9), 0);
    EXPECT_EQ(M().GetCell(9, 10), 21);
    M().WallLargeRooms(-1000000000, -1000000000, 2000000000, 2000000000);
}

TEST_F(MapCellsTest, SeparatorsBetweenDiagonalNeighbours) {
    // The path passes exactly through the corner shared by (5, 5) and (6, 6). One separator beside
    // that corner leaves it open; it closes when (6, 5) and (5, 6) both hold one.
    M().grid[6 * kMapGridSize + 5] = 13;
    EXPECT_TRUE(M().IsPathClearOfSeparators(false, 5.5, 5.5, 6.5, 6.5));
    M().grid[5 * kMapGridSize + 6] = 13;
    EXPECT_FALSE(M().IsPathClearOfSeparators(false, 5.5, 5.5, 6.5, 6.5));
    EXPECT_FALSE(M().IsPathClearOfSeparators(false, 5.5, 5.5, 7.5, 5.5));  // through the middle
    EXPECT_FALSE(M().IsPathClearOfSeparators(false, 6.5, 5.5, 20.5, 5.5));  // from a separator
    EXPECT_TRUE(M().IsPathClearOfSeparators(false, 10.5, 10.5, 20.5, 14.5));
    // The path rises 4 over 10 columns, so at x = 15.5 it is at y = 12.5, the middle of this cell.
    M().grid[15 * kMapGridSize + 12] = 13;
    EXPECT_FALSE(M().IsPathClearOfSeparators(false, 10.5, 10.5, 20.5, 14.5));
    // With true as the first argument the same separator no longer blocks.
    EXPECT_TRUE(M().IsPathClearOfSeparators(true, 10.5, 10.5, 20.5, 14.5));
    EXPECT_TRUE(M().IsSeparatorCell(15, 12));
    EXPECT_FALSE(M().IsFloorOrRoadCell(15, 12));
}

TEST_F(MapCellsTest, SeparatorPathsFromFarOffTheGrid) {
    // A wall across the grid at x = 20, then one at y = 15.
    struct Case {
        double x1, y1, x2, y2;
        bool clear;
    };
    // Covers the full used height, so a path that changes sides within the map has to meet it.
    for (int y = 0; y < 30; ++y) M().grid[20 * kMapGridSize + y] = 13;
    const Case acrossX[] = {
        {-1000000.5, 10.5, 30.5, 12.5, false}, {-1000000.5, 10.5, 10.5, 12.5, true},
        {1000000.5, 12.5, 5.5, 11.5, false},   {1000000.5, 12.5, 25.5, 11.5, true},
        {-3.5, 10.5, 30.5, 14.5, false},       {-1000000.5, -1000000.5, 30.5, 12.5, false},
        {-1000.5, -500.5, -10.5, 50.5, true},  {30.5, 12.5, 1000000.5, -3.5, true},
    };
    for (const Case& c : acrossX) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        EXPECT_EQ(M().IsPathClearOfSeparators(false, c.x1, c.y1, c.x2, c.y2), c.clear);
        // Swapping the ends must not change the answer, though the walk then starts on the map and
        // leaves it instead of coming in from far off.
        EXPECT_EQ(M().IsPathClearOfSeparators(false, c.x2, c.y2, c.x1, c.y1), c.clear);
    }
    Fill(0);
    // The same checks with the axes exchanged. The long diagonal case meets this row at x = 15,
    // well inside the map.
    for (int x = 0; x < 40; ++x) M().grid[x * kMapGridSize + 15] = 13;
    const Case acrossY[] = {
        {10.5, -1000000.5, 12.5, 30.5, false},
        {10.5, 1000000.5, 12.5, 5.5, false},
        {10.5, 1000000.5, 12.5, 25.5, true},
        {-1000000.5, -1000000.5, 1000000.5, 1000000.5, false},
    };
    for (const Case& c : acrossY) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        EXPECT_EQ(M().IsPathClearOfSeparators(false, c.x1, c.y1, c.x2, c.y2), c.clear);
        EXPECT_EQ(M().IsPathClearOfSeparators(false, c.x2, c.y2, c.x1, c.y1), c.clear);
    }
}
