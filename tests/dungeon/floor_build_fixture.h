// Floors built from their files, as the game builds them on entry: the
// sample data (or a test's own files) with a fixed seed.
#pragma once

#include "dungeon/dungeon_info.h"
#include "dungeon/floor_build.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "session_fixture.h"

#include <cstring>
#include <string>

namespace testing_dungeon {

struct SampleDungeon {
    int area;
    int depth;
    const char* name;
};
constexpr SampleDungeon kSampleDungeons[] = {{1, 3, "The Quiet Cellar"}, {2, 2, "The Moss Caves"}};

class FloorBuildTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        testing_items::ClearItemState();
        CurrentSession = session_.get();
    }
    void UseSampleData() {
        kit::SetGameFolder(GAMEDATA_DIR);
        LoadItemTable();
    }
    void EnterDungeon(int area, int depth, const char* name) {
        GameArea = area;
        CurrentDungeon = DungeonInfo{};
        CurrentDungeon.depth = static_cast<int16_t>(depth);
        std::strncpy(CurrentDungeon.name, name, sizeof CurrentDungeon.name - 1);
        std::strncpy(CurrentDungeon.floor_view, "B%dF", sizeof CurrentDungeon.floor_view - 1);
        std::strncpy(CurrentDungeon.last_floor, "Depths", sizeof CurrentDungeon.last_floor - 1);
    }
    // Reads floor `floor`'s files and builds it whole with the seed.
    bool Build(int floor, uint32_t seed) {
        GameFloor = floor;
        SetFixedRandomSeed(seed);
        SeedRandomFrom(seed);
        S().ResetFloorState();
        S().map.LoadFloorData(floor);
        return BuildFloorWithProgress(&S(), S().map, nullptr);
    }
    int Cell(int x, int y) const { return session_->cells[x * kFloorGridSize + y]; }
};

}  // namespace testing_dungeon
