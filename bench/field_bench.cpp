// One DrawField of a full window: floor, walls and their tops, the mirror
// pass and pits; then the same with the floor objects, 40 characters
// standing in with a sprite each, the small minimap and 20 floating texts.
#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_keys.h"
#include "dungeon/minimap.h"
#include "dungeon/session.h"
#include "items/item_table.h"
#include "kit/draw_graph.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/system.h"
#include "kit/testing.h"

#include "goals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {
constexpr int kSize = 40;

// A character of the field drawn as one sprite at its projected position.
class StandIn : public CharState {
public:
    void Draw(DungeonSession*, int) override {
        FieldView.Project(9, (x - FieldCamera.centreX) * 64 + 660, (y - FieldCamera.centreY) * 64 + 575, 0.5);
        DrawGraphRotated(FieldView.slots[9].x, FieldView.slots[9].y, 1.0, 0, LightballImages[1], 1, 0);
    }
};

struct Field {
    std::unique_ptr<DungeonSession> session = std::make_unique<DungeonSession>();
    std::vector<std::unique_ptr<StandIn>> standIns;
    CharStateDB enemyStats;
};

bool Start(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::testing::UseScriptedInput(true);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return false;
    }
    BuildSinCosTable();
    MakeStandardColours();
    SeedRandomFrom(7);
    if (!LoadUiGraphics(nullptr) || !LoadEffectGraphics(0)) {
        state.SkipWithError("no pictures (run scripts/make-assets.sh)");
        EndKit();
        return false;
    }
    LoadMapChipSet("fieldtest", nullptr);
    return true;
}

// Rooms with pillars of wall every few cells, a block of wells, the floor
// mirrored and pits under the wells: every face kind in the window.
void MakeFloor(DungeonSession& s) {
    GameArea = 1;
    GameFloor = 2;
    s.width = s.height = kSize;
    s.wall_height = 1.2;
    s.under_wall_height[0] = -1.0;
    s.under_wall_height[1] = 0.5;
    s.floor_mirror = 1;
    s.floor20anim = 14;
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            int code = (x % 4 == 1 && y % 3 == 1) ? 0 : ((x + y) % 5 == 0 ? 115 : 110);
            if (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1) code = 0;
            if (x >= 18 && x <= 19 && y >= 21 && y <= 22) code = 15;
            s.cells[x * kFloorGridSize + y] = code;
        }
    }
    FieldCamera.centreX = 20.5;
    FieldCamera.centreY = 20.5;
    s.player->x = 20.5;
    s.player->y = 20.5;
}

void AddObjects(Field& f) {
    DungeonSession& s = *f.session;
    // The golden fixture's objects: a switch, a box, the three doors, a warp
    // pair, an exit, an item with its ring, a heart and a magic circle.
    const int codes[] = {50, 70, 90, 99, 103, 201, 201, 121};
    for (int i = 0; i < 8; ++i) s.cells[(14 + 2 * i) * kFloorGridSize + 17] = codes[i];
    s.next_is_floor = 0;
    ItemTable[2] = ItemRecord{};
    ItemTable[2].id = 10001;
    ItemTable[2].icon = 3;
    ItemCount = 3;
    s.floorObjects[19 * kFloorGridSize + 24] = 10000 + 2 * 64;
    s.floorObjects[16 * kFloorGridSize + 24] = 100;
    s.floorObjects[22 * kFloorGridSize + 24] = 2001;
    f.enemyStats.ownerId = 3;
    for (int i = 0; i < 40; ++i) {
        auto c = std::make_unique<StandIn>();
        c->stats = &f.enemyStats;
        c->x = 13.5 + (i % 10) * 1.5;
        c->y = 14.2 + (i / 10) * 3.1;
        const int col = static_cast<int>(c->x) + kCellListColumnOffset;
        const int row = static_cast<int>(2 * c->y) + kCellListRowOffset;
        for (auto& entry : s.cellLists[col][row]) {
            if (!entry) {
                entry = c.get();
                ++s.cellListCounts[col][row];
                break;
            }
        }
        s.characters[10 + i] = c.get();
        f.standIns.push_back(std::move(c));
    }
    for (int i = 0; i < 20; ++i) {
        PlaceTextEffect(&s, i % 2 ? 10 : 11, "-123", 15.5 + i % 10, 16.5 + i / 10, 1.0, 100000, 0);
        s.textEffects[i].age = 10 + i;
    }
    RevealMiniMapAround(&s, 20, 20, 22, 0);
}

void Stop(Field& f) {
    for (CharState*& c : f.session->characters)
        if (c != f.session->player) c = nullptr;
    f.session.reset();
    ReleaseAllResources();
    EndKit();
}
}  // namespace

static void BM_DrawFieldWalls(benchmark::State& state) {
    if (!Start(state)) return;
    Field f;
    CurrentSession = f.session.get();
    MakeFloor(*f.session);
    for (auto _ : state) {
        ++PlayFrame;
        DrawField(f.session.get(), false);
    }
    state.SetLabel("goal 1.5 ms");
    CurrentSession = nullptr;
    Stop(f);
}
BENCHMARK(BM_DrawFieldWalls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_DrawFieldWithObjects(benchmark::State& state) {
    if (!Start(state)) return;
    Field f;
    CurrentSession = f.session.get();
    MakeFloor(*f.session);
    AddObjects(f);
    for (auto _ : state) {
        ++PlayFrame;
        DrawField(f.session.get(), false);
        DrawMiniMap(f.session.get(), 1, true, 0, 0, 0.666);
    }
    state.SetLabel(bench_goals::kFrame);
    CurrentSession = nullptr;
    Stop(f);
}
BENCHMARK(BM_DrawFieldWithObjects)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
