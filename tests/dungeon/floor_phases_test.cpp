// The build phases at their edges: a full special list, fixed starts, large
// rooms that cannot be laid, the walled-in cell, the linking rounds, the
// wells, the live road codes and the next floor's start door.
#include "floor_build_fixture.h"

#include "dungeon/floor_cells.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace testing_dungeon;

namespace {

class FloorPhasesTest : public FloorBuildTest {
protected:
    MAP& M() { return S().map; }
    // Floor 1 of area 1 from the test's own files.
    void Load(const std::string& mapdata, const std::string& mapf = "", uint32_t seed = 1) {
        game_.Write("data/map/00101.mapdata", mapdata);
        if (!mapf.empty()) game_.Write("data/map/00101.mapf", mapf);
        GameArea = 1;
        GameFloor = 1;
        SetFixedRandomSeed(seed);
        SeedRandomFrom(seed);
        S().ResetFloorState();
        M().LoadFloorData(1);
    }
    // Steps (without a session) while `more` holds; the steps taken.
    template <typename F>
    int StepWhile(F more, int limit = 200000) {
        int steps = 0;
        for (; steps < limit && more(); ++steps) BuildFloor(nullptr, M(), 1, 0, nullptr);
        return steps;
    }
    int GenCell(int x, int y) { return M().GetCell(x, y); }
    int CountGen(int code) {
        int n = 0;
        for (int x = 0; x < M().width; ++x)
            for (int y = 0; y < M().height; ++y) n += GenCell(x, y) == code;
        return n;
    }
};

TEST_F(FloorPhasesTest, TwentyWarpPairsFillTheSpecialListAndTheUnpairedWarpBecomesAHall) {
    Load("<MAP>\nx 180\ny 180\nlroom 0\nsroom_switch 19\nsroom_worp 20\nsroom_worp_min 20\n");
    BuildFloor(nullptr, M(), 1, 0, nullptr);
    ASSERT_EQ(M().phase, 11);
    const int* special = M().special;
    EXPECT_EQ(std::count(special, special + kMapSpecialCount, 50), 19);
    EXPECT_EQ(std::count(special, special + kMapSpecialCount, 200), 39);  // the 40th warp finds no entry
    EXPECT_EQ(special[kMapSpecialCount - 1], 200);
    StepWhile([&] { return M().phase < 20; });
    ASSERT_EQ(M().phase, 20);
    std::vector<const RoomRecord*> warps;
    for (const RoomRecord& r : M().rooms)
        if (r.used && r.w == 0 && GenCell(r.x, r.y) >= 200 && GenCell(r.x, r.y) <= 299) warps.push_back(&r);
    ASSERT_EQ(warps.size(), 39u);
    const RoomRecord& last = *warps.back();
    const int cx = last.x, cy = last.y;
    BuildFloor(nullptr, M(), 1, 0, nullptr);
    EXPECT_EQ(M().phase, 21);
    EXPECT_EQ(last.x, cx - 3);
    EXPECT_EQ(last.y, cy - 3);
    EXPECT_EQ(last.w, 7);
    EXPECT_EQ(last.h, 7);
    for (int x = last.x; x < last.x + 7; ++x)
        for (int y = last.y; y < last.y + 7; ++y) EXPECT_EQ(GenCell(x, y), kGenPlainFloor) << x << "," << y;
    std::map<int, int> codes;
    for (int x = 0; x < M().width; ++x)
        for (int y = 0; y < M().height; ++y)
            if (GenCell(x, y) >= 200 && GenCell(x, y) <= 299) ++codes[GenCell(x, y)];
    for (const auto& [code, count] : codes) EXPECT_EQ(count, 2) << "warp " << code;
}

// A floor filled with a wall the small rooms cannot take.
constexpr const char* kFilledFloor = "<START> 1\nSEEK 0 0\nRECTA 1 0 0 40 30 0 0\n";

TEST_F(FloorPhasesTest, AScriptFixingOnlyTheStartXDrawsYAndSkipsTheSpaceTest) {
    Load("<MAP>\nx 40\ny 30\nlroom 0\nsroom_switch 0\n", std::string(kFilledFloor) + "SEEK 5 -1 1\nSTARTPOINT\n");
    StepWhile([&] { return M().phase < 12; });
    ASSERT_EQ(M().phase, 12);
    EXPECT_EQ(M().start.x, 5);
    EXPECT_GE(M().start.y, 3);
    EXPECT_LE(M().start.y, 26);
    EXPECT_EQ(GenCell(5, M().start.y), 120);
    EXPECT_EQ(M().tries, 1);  // placed at the first try, without the space test
}

TEST_F(FloorPhasesTest, WithNoSpaceTheStartAndEndTakeTheirTriesAndTheOtherRoomsEnd) {
    Load("<MAP>\nx 40\ny 30\nlroom 0\nsroom_switch 2\n", kFilledFloor);
    const int steps = StepWhile([&] { return M().phase < 20; });
    ASSERT_EQ(M().phase, 20);
    EXPECT_LE(steps, 610);  // 601 tries for the start, then the end and the end of the rooms
    EXPECT_EQ(CountGen(120), 1);
    EXPECT_EQ(CountGen(121), 1);
    EXPECT_EQ(GenCell(M().start.x, M().start.y), 120);
    EXPECT_EQ(GenCell(M().end.x, M().end.y), 121);
    EXPECT_EQ(CountGen(50), 0);
    EXPECT_EQ(M().tries, 0);
}

TEST_F(FloorPhasesTest, ALargeRoomOverTwoSeparateAreasIsRefusedAndTheGridKept) {
    // Every rectangle (4 or more wide) covers two empty columns with a wall between.
    Load("<MAP>\nx 40\ny 40\nlroom 5\nlroom_smin 20\nlroom_smax 30\nlroom_hmin 4\nlroom_mergerate 0\n");
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) M().SetCell(x, y, x % 2 ? 1 : 0, false);
    const std::vector<int> before(std::begin(M().grid), std::end(M().grid));
    M().SetBuildPhase(21, true, true);
    const int steps = StepWhile([&] { return M().phase == 21; });
    EXPECT_EQ(M().phase, 30);
    EXPECT_EQ(steps, 602);  // 601 tries, then the phase ends
    EXPECT_EQ(std::vector<int>(std::begin(M().grid), std::end(M().grid)), before);
    for (const RoomRecord& r : M().rooms) EXPECT_FALSE(r.used);
}

// The most rounding rounds a file may ask for, deep and with long skips: the
// corners of every room are eaten far in, and the grid is the one kept under
// golden/ (written with POMURA_UPDATE_GOLDEN=1 only on purpose).
TEST_F(FloorPhasesTest, ThirtyThousandRoundingRoundsGiveTheKeptGrid) {
    Load("<MAP>\nx 40\ny 40\nlroom 4\nlroom_smin 120\nlroom_smax 260\nlroom_hmin 8\nlroom_mergerate 0\n"
         "lroom_marumenum 30000\nlroom_marumelgt 14\nlroom_marumeskiplgt 5\n",
         "", 7);
    M().SetBuildPhase(21, true, true);
    StepWhile([&] { return M().phase == 21; });
    ASSERT_EQ(M().phase, 30);
    std::string got;
    int rooms = 0;
    for (const RoomRecord& r : M().rooms) {
        if (!r.used) continue;
        ++rooms;
        got += "room " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
               std::to_string(r.h) + "\n";
    }
    for (int y = 0; y < M().height; ++y) {
        for (int x = 0; x < M().width; ++x) got += (x ? " " : "") + std::to_string(GenCell(x, y));
        got += "\n";
    }
    EXPECT_EQ(rooms, 4);
    ExpectDungeonGolden(got, "golden/rounded_rooms_seed7.txt");
}

TEST_F(FloorPhasesTest, RoomWallsGiveUpAFloorCellWalledInOnEverySide) {
    Load("<MAP>\nx 20\ny 20\n");
    struct Case {
        int x, y;
        int neighbours[4];  // -x, -y, +x, +y
        int want;           // the cell once the walls are drawn
    };
    const Case cases[] = {
        {3, 3, {10, 10, 10, 10}, 0},    // posts on every side
        {8, 3, {10, 21, 12, 0}, 0},     // posts, a wall and nothing
        {13, 3, {10, 10, 10, 111}, kGenPlainFloor},  // floor beside it
        {3, 9, {10, 90, 10, 10}, kGenPlainFloor},    // a door beside it
        {8, 9, {10, 10, 24999, 10}, kGenPlainFloor}, // a road beside it
        {13, 9, {10, 101, 10, 10}, kGenPlainFloor},  // a small room beside it
    };
    for (const Case& c : cases) {
        M().SetCell(c.x, c.y, 110, false);
        for (int d = 0; d < 4; ++d) {
            static constexpr int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
            M().SetCell(c.x + dx[d], c.y + dy[d], c.neighbours[d], false);
        }
    }
    M().SetBuildPhase(30, true, true);
    StepWhile([&] { return M().phase == 30; });
    EXPECT_EQ(M().phase, 31);
    for (const Case& c : cases) EXPECT_EQ(GenCell(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(FloorPhasesTest, ConnectingStartsWithAFloodAndLinkedRoomsEndTheLinking) {
    UseSampleData();
    EnterDungeon(1, 3, "The Quiet Cellar");
    int connections = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameFloor = 2;
        SetFixedRandomSeed(seed);
        SeedRandomFrom(seed);
        S().ResetFloorState();
        M().LoadFloorData(2);
        // Step by step: the first step of phase 46 returns to the flood.
        for (int i = 0; i < 2000000 && M().phase != 46 && M().phase < 50; ++i) BuildFloor(&S(), M(), 1, 0, nullptr);
        if (M().phase != 46) continue;
        ++connections;
        BuildFloor(&S(), M(), 1, 0, nullptr);
        EXPECT_EQ(M().phase, 37);
        // Once every room is linked, the linking round ends the connecting.
        StepWhile([&] { return M().phase != 42; });
        ASSERT_EQ(M().phase, 42);
        for (RoomRecord& r : M().rooms)
            if (r.used) r.linked = 1;
        BuildFloor(nullptr, M(), 1, 0, nullptr);
        EXPECT_EQ(M().phase, 50);
    }
    EXPECT_GT(connections, 0);
    // A floor whose first roads reach every room goes from 41 straight to 50.
    GameFloor = 1;
    SetFixedRandomSeed(1);
    SeedRandomFrom(1);
    S().ResetFloorState();
    M().LoadFloorData(1);
    StepWhile([&] { return M().phase != 41; });
    ASSERT_EQ(M().phase, 41);
    for (RoomRecord& r : M().rooms)
        if (r.used) r.linked = 1;
    BuildFloor(nullptr, M(), 1, 0, nullptr);
    EXPECT_EQ(M().phase, 50);
}

TEST_F(FloorPhasesTest, WallwellMinusOneMakesEveryLeftoverWallAWell) {
    Load("<MAP>\nx 40\ny 36\nlroom 3\nsroom_switch 1\nwallwell -1\n");
    StepWhile([&] { return M().phase < kBuildLivePhase; });
    ASSERT_EQ(M().phase, kBuildLivePhase);
    int wells = 0;
    for (int x = 0; x < M().width; ++x)
        for (int y = 0; y < M().height; ++y) {
            const int c = GenCell(x, y);
            wells += c == 15;
            EXPECT_FALSE(c == 0 || (c >= 20 && c <= 29) || (c >= 10000 && c <= 19999)) << c << " at " << x << "," << y;
        }
    EXPECT_GT(wells, 0);
}

TEST_F(FloorPhasesTest, AQuarterOfTheRoadCellsTakeTheSecondRoadTile) {
    // Floor 1-2 asks "floor20rev_road 4".
    UseSampleData();
    EnterDungeon(1, 3, "The Quiet Cellar");
    int plain = 0, second = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        ASSERT_TRUE(Build(2, seed));
        for (int x = 0; x < S().width; ++x)
            for (int y = 0; y < S().height; ++y) {
                plain += Cell(x, y) == 100;
                second += Cell(x, y) == 108;
            }
    }
    ASSERT_GT(plain + second, 500);
    const double share = static_cast<double>(second) / (plain + second);
    EXPECT_NEAR(share, 0.25, 0.03);
}

TEST_F(FloorPhasesTest, AGoalWithDoorsOnTwoSidesGivesEitherStartDirectionHalfTheTime) {
    EnterDungeon(1, 3, "The Quiet Cellar");
    GameFloor = 1;
    MakeFloor(30, 30, 0);
    SetCellCode(10, 10, 121);
    SetCellCode(10, 12, 90);  // below the goal
    SetCellCode(12, 10, 102);  // to its right
    S().goalX = 10;
    S().goalY = 10;
    M().area = 1;
    M().floor = 1;
    std::map<int, int> directions;
    constexpr int kRuns = 400;
    for (int i = 0; i < kRuns; ++i) {
        M().phase = 99;
        floor_build::Finish(S(), M(), nullptr);
        ++directions[M().startdir];
    }
    ASSERT_EQ(directions.size(), 2u);
    for (const auto& [dir, count] : directions) EXPECT_NEAR(count, kRuns / 2, kRuns / 10) << "startdir " << dir;
}

}  // namespace
