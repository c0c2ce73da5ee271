// The minimap: margins, the heroine's view ahead, large rooms, the three
// layouts and the held A button, markers only inside the floor.
#include "dungeon/field_fixture.h"

#include "dungeon/floor_cells.h"
#include "dungeon/minimap.h"
#include "kit/surface.h"

#include <algorithm>
#include <random>

namespace {
using testing_field::kFloorH;
using testing_field::kFloorW;
using kit::testing::DrawCall;

class MinimapTest : public testing_field::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        S().ApplyDarknessLevel(0);   // sight ranges 8, 10, 5, 6
    }
    int Value(int x, int y) { return MiniMapValue(&S(), x, y); }
    bool Revealed(int x, int y) { return Value(x, y) > 0; }
    std::vector<DrawCall> LogMap(int mode, bool onHeroine = true, double cx = 0, double cy = 0) {
        kit::testing::StartDrawLog();
        DrawMiniMap(&S(), mode, onHeroine, cx, cy, 0.666);
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    static bool HasRect(const std::vector<DrawCall>& log, std::vector<int> corners) {
        return std::any_of(log.begin(), log.end(), [&](const DrawCall& c) { return c.kind == "rect" && c.ints == corners; });
    }
};

TEST_F(MinimapTest, MarginCellsStoreOneAndBeyondNothing) {
    ASSERT_EQ(S().sightRanges[0], 8);
    EXPECT_FALSE(MarkMiniMapCell(&S(), 0, -10, 3));
    EXPECT_EQ(Value(-10, 3), 1);
    EXPECT_FALSE(MarkMiniMapCell(&S(), 0, -11, 3));
    EXPECT_EQ(Value(-11, 3), 0);
    EXPECT_FALSE(MarkMiniMapCell(&S(), 0, kFloorW + 10, 3));
    EXPECT_EQ(Value(kFloorW + 10, 3), 0);
}

TEST_F(MinimapTest, ViewAheadLeavesNoLevelsAndLooksTheRightWay) {
    RevealAreaOnMiniMap(&S(), 7, 6, 3.0);   // between two octants: diagonal to (+x, -y)
    for (int x = -10; x < kFloorW + 10; ++x)
        for (int y = -10; y < kFloorH + 10; ++y) ASSERT_LE(Value(x, y), 99) << x << "," << y;
    EXPECT_TRUE(Revealed(12, 3));
    EXPECT_TRUE(Revealed(9, 2));
    EXPECT_FALSE(Revealed(4, 8));
    EXPECT_FALSE(Revealed(7, 8));
    std::fill(std::begin(S().minimap), std::end(S().minimap), 0);
    RevealAreaOnMiniMap(&S(), 3, 6, 2.5);   // straight ahead to -y
    for (int x = -10; x < kFloorW + 10; ++x)
        for (int y = -10; y < kFloorH + 10; ++y) ASSERT_LE(Value(x, y), 99);
    EXPECT_TRUE(Revealed(3, 2));
    EXPECT_EQ(Value(3, 0), 1);       // the wall that stops the view
    EXPECT_FALSE(Revealed(10, 3));
    EXPECT_FALSE(Revealed(3, 8));
    // Facing the wells: the blocked cell ahead stops the view at once.
    std::fill(std::begin(S().minimap), std::end(S().minimap), 0);
    RevealAreaOnMiniMap(&S(), 7, 6, 2.5);
    EXPECT_EQ(Value(7, 5), 1);
    EXPECT_FALSE(Revealed(7, 2));
    // Sight ranges out of the ordinary reveal nothing and stay inside the grid.
    std::fill(std::begin(S().minimap), std::end(S().minimap), 0);
    S().sightRanges[0] = 0;
    RevealAreaOnMiniMap(&S(), 7, 6, 2.5);
    EXPECT_FALSE(Revealed(7, 5));
}

TEST_F(MinimapTest, LargeRoomCellsGoRoundTheirStepsAndTheRingFallsBack) {
    UpdateRoomCellsNear(&S(), 7, 6);
    EXPECT_EQ(Cell(7, 6), 113);   // 110 → 111 → 112 → 113
    EXPECT_EQ(Cell(7, 1), 110);   // on the ring at distance 5: not revealed again
    EXPECT_EQ(Cell(2, 6), 110);
    EXPECT_EQ(Cell(1, 6), 113);   // beyond the ring, still within reach
    EXPECT_EQ(Cell(3, 2), 118);   // the alternative floor: 115 → 118
    EXPECT_EQ(Cell(1, 1), 110);   // distance 11: out of reach
    EXPECT_TRUE(Revealed(7, 5));
    UpdateRoomCellsNear(&S(), 7, 6);   // standing on 113: nothing to start from
    EXPECT_EQ(Cell(7, 6), 113);
}

TEST_F(MinimapTest, LayoutsOfTheThreeModes) {
    MarkMiniMapCell(&S(), 0, -10, -10);   // kind 1 in the margin
    heroine_.x = 7.5;
    heroine_.y = 6.5;
    auto small = LogMap(1);
    EXPECT_TRUE(HasRect(small, {420, 240, 425, 245}));   // (395, 210) + 5 × (cell − (centre − 22))
    const auto tile = std::find_if(small.begin(), small.end(), [](const DrawCall& c) { return c.kind == "rect"; });
    EXPECT_EQ(tile->strength, 78);   // alpha 120 × 0.65 for kind 1
    EXPECT_TRUE(HasRect(LogMap(2), {145, 80, 155, 90}));
    EXPECT_TRUE(HasRect(LogMap(-1, false, 7.0, 6.0), {198, 158, 205, 165}));
}

TEST_F(MinimapTest, HoldingAShowsTheLargeMapOverACover) {
    MarkMiniMapCell(&S(), 0, -10, -10);
    ButtonHoldCounters.A = 31;
    auto log = LogMap(1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].ints, (std::vector<int>{0, 0, 640, 480}));
    EXPECT_EQ(log[0].strength, 6);
    EXPECT_TRUE(HasRect(log, {145, 80, 155, 90}));   // mode 2
    ButtonHoldCounters.A = 60;
    EXPECT_EQ(LogMap(1)[0].strength, 200);
    ButtonHoldCounters.A = 400;
    EXPECT_EQ(LogMap(1)[0].strength, 200);
}

TEST_F(MinimapTest, MarkersStayInsideTheFloorAndHideInTheDark) {
    RevealMiniMapAround(&S(), 0, 0, 12, 0);
    Object(0, 0) = 10000;
    S().revealFlags[1] = 1;
    auto log = LogMap(2);
    auto outlines = std::count_if(log.begin(), log.end(), [](const DrawCall& c) { return c.kind == "rect" && c.filled == 0; });
    EXPECT_EQ(outlines, 1);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const DrawCall& c) { return c.kind == "circle"; }));
    heroine_.statusTimers[5] = 10;
    log = LogMap(2);
    EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const DrawCall& c) { return c.kind == "circle" || c.filled == 0; }));
}

// Tiles merged into rows give the frame of tiles drawn one by one in the
// cells' order, markers reaching into later tiles included.
TEST_F(MinimapTest, MergedTileRowsGiveTheTileByTileFrame) {
    struct Case {
        int mode;
        int playFrame;     // the heroine's circle at both sizes, the blinking kinds at both colours
        bool dark;         // her darkness status hides the markers
        bool allMarkers;   // items and characters shown at any distance
    };
    const Case cases[] = {{1, 0, false, false}, {1, 15, false, true}, {2, 4, false, true},
                          {2, 20, true, false}, {-1, 7, false, true}, {0, 30, false, false}};
    const int kinds[] = {0, 1, 1, 1, 2, 3, 4, 5, 6, 7, 9, 50, 52, 8};
    std::mt19937 random(17);
    for (const Case& c : cases) {
        for (int& v : S().minimap) v = kinds[random() % std::size(kinds)];
        for (int x = 0; x < kFloorW; ++x)
            for (int y = 0; y < kFloorH; ++y) Object(x, y) = random() % 5 == 0 ? 10000 : 0;
        for (auto& column : S().cellListCounts)
            for (auto& count : column) count = 0;
        // Characters in runs of neighbouring cells, down and across, and past the floor's edge.
        for (const auto& [x, y] : {std::pair{2, 2}, {2, 3}, {3, 3}, {9, 5}, {10, 5}, {10, 6}, {-2, 4}, {13, 11}})
            S().cellListCounts[x + kCellListColumnOffset][2 * y + kCellListRowOffset] = 1;
        PlayFrame = c.playFrame;
        DungeonFrameCounter = c.playFrame;
        heroine_.statusTimers[5] = c.dark ? 10 : -1;
        S().revealFlags[1] = S().revealFlags[2] = c.allMarkers ? 1 : 0;
        std::vector<uint32_t> frames[3];
        for (const int k : {0, 1, 2}) {
            UseMergedMiniMapTiles(k == 2);
            std::mt19937 background(3);
            for (uint32_t& p : kit::BackBuffer().pixels) p = static_cast<uint32_t>(background()) | 0xFF000000u;
            if (k > 0) DrawMiniMap(&S(), c.mode, true, 0, 0, 0.8);
            frames[k] = kit::BackBuffer().pixels;
        }
        UseMergedMiniMapTiles(true);
        size_t drawn = 0, differing = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) {
            drawn += frames[0][i] != frames[1][i];
            differing += frames[1][i] != frames[2][i];
        }
        EXPECT_GT(drawn, 5000u) << "mode " << c.mode;
        EXPECT_EQ(differing, 0u) << "mode " << c.mode << ", frame " << c.playFrame;
    }
}

TEST_F(MinimapTest, WarpLinksCoverEveryPairCode) {
    const int codes[] = {200, 239, 240, 299};
    int x = 1;
    for (int code : codes) {
        Cell(x, 1) = code;
        Cell(x, 10) = code;
        x += 3;
    }
    RevealMiniMapAround(&S(), 7, 6, 20, 0);
    auto log = LogMap(-1, false, 7.0, 6.0);
    // DrawThickLine fills each link: one shape per pair at least.
    const auto blue = PackColor(0, 0, 255);
    EXPECT_GE(std::count_if(log.begin(), log.end(), [&](const DrawCall& c) { return c.colour == blue; }), 4);
}

TEST_F(MinimapTest, DarknessClosesInAndLightsOpenIt) {
    DarkenImage = 2002;
    auto strengths = [&](int darkness) {
        S().darkness = darkness;
        kit::testing::StartDrawLog();
        DrawDarknessOverlay(&S());
        kit::testing::StopDrawLog();
        std::vector<int> out;
        for (const DrawCall& c : kit::testing::DrawLog())
            if (c.handle == 2002) out.push_back(c.strength);
        return out;
    };
    EXPECT_TRUE(strengths(0).empty());
    EXPECT_EQ(strengths(60), (std::vector<int>{255}));
    EXPECT_EQ(strengths(120), (std::vector<int>{255}));   // only the smaller circle
    S().lightTimers[0].age = 100;                           // a light: 60 less
    EXPECT_EQ(strengths(120), (std::vector<int>{255}));
    S().lightTimers[1].age = 100;
    EXPECT_TRUE(strengths(120).empty());
}
}  // namespace
