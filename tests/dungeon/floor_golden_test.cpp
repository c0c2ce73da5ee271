// Golden grids: the sample floors built with fixed seeds give the live
// cells and floor objects kept under tests/fixtures/dungeon/golden. The files
// are rewritten only on purpose, with POMURA_UPDATE_GOLDEN=1.
#include "floor_build_fixture.h"

#include <sstream>
#include <string>

using namespace testing_dungeon;

namespace {

struct GoldenFloor {
    int area, floor, depth;
    uint32_t seed;
};
constexpr GoldenFloor kGoldenFloors[] = {
    {1, 1, 3, 1}, {1, 2, 3, 2}, {1, 3, 3, 3}, {2, 1, 2, 4}, {2, 2, 2, 5},
};

std::string GoldenName(const GoldenFloor& f) {
    char name[40];
    std::snprintf(name, sizeof name, "%05d_seed%u.txt", f.area * 100 + f.floor, f.seed);
    return name;
}

// The live floor as text: a line of codes per row, then the floor objects.
std::string FloorText(const DungeonSession& s) {
    std::ostringstream out;
    out << "size " << s.width << " " << s.height << "\n";
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) out << (x ? " " : "") << s.cells[x * kFloorGridSize + y];
        out << "\n";
    }
    for (int x = 0; x < s.width; ++x)
        for (int y = 0; y < s.height; ++y)
            if (const int o = s.floorObjects[x * kFloorGridSize + y]) out << "object " << x << " " << y << " " << o << "\n";
    out << "goal " << s.goalX << " " << s.goalY << "\n";
    return out.str();
}

void PrintTo(const GoldenFloor& f, std::ostream* os) {
    *os << "area " << f.area << " floor " << f.floor << " seed " << f.seed;
}

class GoldenFloorTest : public FloorBuildTest, public ::testing::WithParamInterface<GoldenFloor> {
protected:
    void Enter(const GoldenFloor& f) {
        UseSampleData();
        const SampleDungeon& d = kSampleDungeons[f.area - 1];
        EnterDungeon(d.area, d.depth, d.name);
    }
};

TEST_P(GoldenFloorTest, TheFloorMatchesItsGoldenGrid) {
    const GoldenFloor f = GetParam();
    Enter(f);
    ASSERT_TRUE(Build(f.floor, f.seed));
    ExpectDungeonGolden(FloorText(S()), "golden/" + GoldenName(f));
}

// Built a cell (or digger move, or room) a step without a session up to the
// live floor, then finished in the loading rounds: the same floor as the
// loading rounds alone give.
TEST_P(GoldenFloorTest, SingleStepsThenTheLoadingRoundsGiveTheSameFloor) {
    const GoldenFloor f = GetParam();
    Enter(f);
    ASSERT_TRUE(Build(f.floor, f.seed));
    const std::string whole = FloorText(S());

    GameFloor = f.floor;
    SetFixedRandomSeed(f.seed);
    SeedRandomFrom(f.seed);
    S().ResetFloorState();
    MAP& m = S().map;
    m.LoadFloorData(f.floor);
    for (int i = 0; i < 5000000 && m.phase < kBuildLivePhase; ++i) BuildFloor(nullptr, m, 1, 1, nullptr);
    ASSERT_EQ(m.phase, kBuildLivePhase);
    BuildFloor(nullptr, m, 1, 1, nullptr);  // waits without a session
    ASSERT_EQ(m.phase, kBuildLivePhase);
    ASSERT_TRUE(BuildFloorWithProgress(&S(), m, nullptr));
    ASSERT_TRUE(m.IsBuildComplete());
    EXPECT_EQ(FloorText(S()), whole);
}

INSTANTIATE_TEST_SUITE_P(Samples, GoldenFloorTest, ::testing::ValuesIn(kGoldenFloors), [](const auto& info) {
    return "Floor" + std::to_string(info.param.area * 100 + info.param.floor) + "Seed" +
           std::to_string(info.param.seed);
});

}  // namespace
