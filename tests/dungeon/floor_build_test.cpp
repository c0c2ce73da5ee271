// Whole floors from the sample data: every floor, many seeds.
#include "floor_build_fixture.h"

#include "characters/char_state.h"
#include "dungeon/floor_cells.h"

#include <map>
#include <ostream>
#include <queue>
#include <vector>

using namespace testing_dungeon;

namespace {

// Where to find a floor and the size it must have once built. The depth decides whether it is the
// last one.
struct SampleFloor {
    int area, floor, depth, width, height;
    const char* name;
};
constexpr SampleFloor kSampleFloors[] = {
    {1, 1, 3, 40, 36, "The Quiet Cellar"}, {1, 2, 3, 52, 44, "The Quiet Cellar"},
    {1, 3, 3, 50, 46, "The Quiet Cellar"}, {2, 1, 2, 44, 44, "The Moss Caves"},
    {2, 2, 2, 40, 40, "The Moss Caves"}, {20, 1, 1, 36, 32, "The Trial Cave"},
};

// The codes the player must be able to get to, checked against the flood fill below.
bool IsSpecialTarget(int c) { return (c >= 50 && c <= 89) || (c >= 120 && c <= 299); }
// Walkable cells (objects included) and doors.
bool IsPassable(int c) { return IsWalkableCode(c) || (c >= 90 && c <= 99); }

// The cells reachable from the start over floors, doors and warp pairs.
std::vector<uint8_t> Reachable(const DungeonSession& s, int sx, int sy) {
    // A breadth-first flood fill. Cells are numbered x × kFloorGridSize + y, as in the session's
    // own array, so the result can be indexed in the same way.
    std::vector<uint8_t> seen(kFloorCellCount, 0);
    // Warp cells are grouped by code beforehand, because cells with the same code lead to each
    // other wherever they lie.
    std::map<int, std::vector<int>> warps;
    for (int i = 0; i < kFloorCellCount; ++i)
        if (s.cells[i] >= 200 && s.cells[i] <= 299) warps[s.cells[i]].push_back(i);
    std::queue<int> open;
    open.push(sx * kFloorGridSize + sy);
    seen[open.front()] = 1;
    const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
    while (!open.empty()) {
        const int i = open.front();
        open.pop();
        const int x = i / kFloorGridSize, y = i % kFloorGridSize;
        auto visit = [&](int j) {
            // A cell is marked when it is queued, not when it is taken out, so it enters the queue
            // once at most and the loop ends even though warps lead back and forth.
            if (!seen[j] && IsPassable(s.cells[j])) seen[j] = 1, open.push(j);
        };
        for (int d = 0; d < 4; ++d) {
            const int nx = x + dx[d], ny = y + dy[d];
            // The array is larger than the floor. Without this test a step over the edge would run
            // into unused cells, or to a wrong column when y is -1.
            if (nx < 0 || ny < 0 || nx >= s.width || ny >= s.height) continue;
            visit(nx * kFloorGridSize + ny);
        }
        const int c = s.cells[i];
        if (c >= 200 && c <= 299)
            for (int j : warps[c]) visit(j);
    }
    return seen;
}

bool TouchesReached(const DungeonSession& s, const std::vector<uint8_t>& seen, int x, int y) {
    const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
    // The target need not be passable itself: it is enough to stand on it or on one of its four
    // neighbours. Diagonal cells do not count.
    if (seen[x * kFloorGridSize + y]) return true;
    for (int d = 0; d < 4; ++d) {
        const int nx = x + dx[d], ny = y + dy[d];
        if (nx >= 0 && ny >= 0 && nx < s.width && ny < s.height && seen[nx * kFloorGridSize + ny]) return true;
    }
    return false;
}

// GoogleTest finds this by its name and argument type, and uses it to print the parameter of a
// failing case.
void PrintTo(const SampleFloor& f, std::ostream* os) {
    *os << "area " << f.area << " floor " << f.floor << " of " << f.depth << ", " << f.width << " x " << f.height;
}

class SampleFloorProperties : public FloorBuildTest, public ::testing::WithParamInterface<SampleFloor> {};

TEST_P(SampleFloorProperties, EverySeedGivesAPlayableFloor) {
    const SampleFloor f = GetParam();
    UseSampleData();
    EnterDungeon(f.area, f.depth, f.name);
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Each seed builds the floor anew. ASSERT is used where later checks would be senseless
        // without the result, EXPECT where the remaining ones can still tell something.
        ASSERT_TRUE(Build(f.floor, seed));
        ASSERT_TRUE(S().map.IsBuildComplete());
        ASSERT_EQ(S().width, f.width);
        ASSERT_EQ(S().height, f.height);
        std::map<int, int> counts;
        int startX = -1, startY = -1;
        for (int x = 0; x < S().width; ++x)
            for (int y = 0; y < S().height; ++y) {
                const int c = Cell(x, y);
                ++counts[c];
                if (c == 120) startX = x, startY = y;
                // These codes, and any from 10000 up, must not be left over in a finished floor.
                EXPECT_TRUE(c >= 0 && c < 10000 && c != 22 && !(c >= 111 && c <= 114) && !(c >= 116 && c <= 119))
                    << c << " at " << x << "," << y;
            }
        // Exactly one start cell. This also guarantees that startX and startY were set before they
        // are used as indices below.
        ASSERT_EQ(counts[120], 1);
        const CharState* heroine = S().characters[0];
        ASSERT_NE(heroine, nullptr);
        // The heroine stands in the middle of the start cell, hence the half.
        EXPECT_DOUBLE_EQ(heroine->x, startX + 0.5);
        EXPECT_DOUBLE_EQ(heroine->y, startY + 0.5);
        const bool last = f.floor == f.depth;
        // The last floor has one cell of 122 in place of 121. Reading a missing code from the map
        // gives 0, so the second line works for codes that never occurred.
        EXPECT_EQ(counts[last ? 122 : 121], 1);
        EXPECT_EQ(counts[last ? 121 : 122], 0);
        // An even count lets each warp cell have a partner; the flood fill relies on equal codes
        // to join them.
        for (int w = 200; w <= 299; ++w) EXPECT_EQ(counts[w] % 2, 0) << "warp " << w;
        const MAP& m = S().map;
        EXPECT_EQ(counts[50], m.sroom_switch);
        EXPECT_EQ(counts[52], m.sroom_itembox_lock);
        // Codes 70 to 73 together are the item boxes. Of these 72 and 73 are the locked ones, and
        // their number must equal that of the 52 cells.
        EXPECT_EQ(counts[70] + counts[71] + counts[72] + counts[73], m.sroom_itembox);
        EXPECT_EQ(counts[72] + counts[73], m.sroom_itembox_lock);
        const std::vector<uint8_t> seen = Reachable(S(), startX, startY);
        for (int x = 0; x < S().width; ++x)
            for (int y = 0; y < S().height; ++y) {
                const int c = Cell(x, y);
                if (IsSpecialTarget(c) || c == 110 || c == 115) {
                    EXPECT_TRUE(TouchesReached(S(), seen, x, y)) << c << " at " << x << "," << y;
                }
            }
        std::map<int, int> pickups;
        for (int i = 0; i < kFloorCellCount; ++i)
            if (S().floorObjects[i] >= 1000 && S().floorObjects[i] <= 1002) ++pickups[S().floorObjects[i]];
        // One of each of the three pickups, or none of them when the map is already known.
        for (int p = 1000; p <= 1002; ++p) EXPECT_EQ(pickups[p], m.mapalready ? 0 : 1) << p;
        const std::string floorText = last ? "Depths" : "B" + std::to_string(f.floor) + "F";
        EXPECT_EQ(std::string(S().floorName), std::string(f.name) + " " + floorText);
        // Stops after the first bad seed, so that one fault does not repeat its messages for the
        // rest of the hundred.
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleFloorProperties, ::testing::ValuesIn(kSampleFloors),
                         [](const auto& info) {
                             // Joins area and floor into a name: area 2, floor 1 gives Floor201,
                             // and area 20, floor 1 gives Floor2001. GoogleTest needs these to be
                             // unique, which holds while floors stay below 100.
                             return "Floor" + std::to_string(info.param.area * 100 + info.param.floor);
                         });

}  // namespace

// The grid a floor is given does not depend on how finely its build is cut
// into steps: a cell (or digger move, or room) a step gives the whole build's grid.
TEST_F(FloorBuildTest, StepSizeDoesNotChangeTheGrid) {
    UseSampleData();
    EnterDungeon(1, 3, "The Quiet Cellar");
    for (uint32_t seed : {3u, 9u, 32u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<int> grids[2];
        // The loop value is both the step size and the index of the grid: 0 sets no limit and 1
        // takes the smallest steps.
        for (int cells : {0, 1}) {
            GameFloor = 2;
            // Both runs must start from the same random state, or the grids would differ for that
            // reason alone.
            SetFixedRandomSeed(seed);
            SeedRandomFrom(seed);
            S().ResetFloorState();
            MAP& m = S().map;
            m.LoadFloorData(2);
            // The bound keeps a build that never finishes from hanging the test; the ASSERT below
            // then reports the phase it stuck in.
            for (int i = 0; i < 5000000 && m.phase < kBuildLivePhase; ++i) BuildFloor(nullptr, m, 1, cells, nullptr);
            ASSERT_EQ(m.phase, kBuildLivePhase);
            grids[cells].assign(std::begin(m.grid), std::end(m.grid));
        }
        EXPECT_EQ(grids[0], grids[1]);
    }
}
