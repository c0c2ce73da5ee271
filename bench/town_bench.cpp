// The world map: reading the sample town and a full map, one update during a
// journey, and the first frame of a dive's result over a full bag.
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/player_sprites.h"
#include "core/random.h"
#include "dungeon/dungeon_info.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "items/item_lists.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/graph.h"
#include "kit/system.h"
#include "support/temp_folder.h"
#include "town/options.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {
bool StartHeadless(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return false;
    }
    SeedRandomFrom(1);
    GameArea = -10;
    GameFloor = 0;
    EventFileName[0] = '\0';
    CurrentDungeon = DungeonInfo{};
    return true;
}

// Both passes again over the loaded sample town, as a reload does (the
// picture it names is in hand and kept).
void BM_WMapLoadSample(benchmark::State& state) {
    state.SetLabel("goal 1 ms");
    if (!StartHeadless(state)) return;
    auto map = std::make_unique<WMap>();
    for (auto _ : state) {
        map->LoadWMapBackground();
        map->LoadWMapPoints();
    }
    if (map->pointCount != 10) state.SkipWithError("the sample town did not load");
    map.reset();
    EndKit();
}
BENCHMARK(BM_WMapLoadSample)->Unit(benchmark::kMicrosecond);

// The first load: the background picture read and decoded as well.
void BM_WMapLoadSampleFirst(benchmark::State& state) {
    state.SetLabel("with the picture's decoding");
    if (!StartHeadless(state)) return;
    auto map = std::make_unique<WMap>();
    for (auto _ : state) {
        DeleteGraphHandle(map->bgGraph);
        map->bgGraph = -1;
        map->LoadWMapBackground();
        map->LoadWMapPoints();
    }
    if (map->pointCount != 10 || map->bgGraph == -1) state.SkipWithError("the sample town did not load");
    map.reset();
    EndKit();
}
BENCHMARK(BM_WMapLoadSampleFirst)->Unit(benchmark::kMicrosecond);

// The same passes with the background picture left out (its decode is the
// kit's and dominates the figure above): the reading, the records and the
// linking alone.
void BM_WMapLoadSampleTexts(benchmark::State& state) {
    state.SetLabel("the passes without the picture");
    if (!StartHeadless(state)) return;
    TempFolder folder;
    for (const char* name : {"data/wmap/10.wmap", "data/wmap/0001.dgn", "data/wmap/0002.dgn"}) {
        std::ifstream in(std::string(GAMEDATA_DIR "/") + name, std::ios::binary);
        folder.Write(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    kit::SetGameFolder(folder.str());
    auto map = std::make_unique<WMap>();
    for (auto _ : state) {
        map->LoadWMapBackground();
        map->LoadWMapPoints();
    }
    if (map->pointCount != 10 || map->dungeonCount != 2) state.SkipWithError("the sample town did not load");
    map.reset();
    kit::SetGameFolder(GAMEDATA_DIR);
    EndKit();
}
BENCHMARK(BM_WMapLoadSampleTexts)->Unit(benchmark::kMicrosecond);

void BM_WMapLoadFull(benchmark::State& state) {
    state.SetLabel("goal 3 ms");
    if (!StartHeadless(state)) return;
    TempFolder folder;
    // 30 points on a 6 × 5 grid, each joined to its right and lower
    // neighbours by a chain of roads; 800 roads in all.
    std::string text = "BGCENTER 320 240\nSCROLL 64\n";
    for (int i = 0; i < 30; ++i) {
        text += "EVENT " + std::to_string(i % 6 * 100) + " " + std::to_string(i / 6 * 100) + " " +
                std::to_string(1000 + i) + " p\n";
    }
    int roads = 0;
    for (int i = 0; roads < 800; i = (i + 1) % 30) {
        const int x = i % 6 * 100, y = i / 6 * 100;
        const int steps = 5;
        for (int s = 0; s < steps && roads < 800; ++s, ++roads) {
            text += "ROAD " + std::to_string(x + s * 20) + " " + std::to_string(y + roads) + " " +
                    std::to_string(x + s * 20 + 20) + " " + std::to_string(y + roads) + "\n";
        }
    }
    folder.Write("data/wmap/10.wmap", text);
    kit::SetGameFolder(folder.str());
    auto map = std::make_unique<WMap>();
    for (auto _ : state) {
        map->LoadWMapBackground();
        map->LoadWMapPoints();
    }
    if (map->pointCount != 30 || map->roadCount != 800) state.SkipWithError("the full map did not load");
    map.reset();
    kit::SetGameFolder(GAMEDATA_DIR);
    EndKit();
}
BENCHMARK(BM_WMapLoadFull)->Unit(benchmark::kMicrosecond);

void BM_WorldMapStep(benchmark::State& state) {
    state.SetLabel("goal 20 us");
    if (!StartHeadless(state)) return;
    LoadPlayerSprites(0, true, nullptr);  // the next dive's sprites are in
    auto map = std::make_unique<WMap>();
    WMap& m = *map;
    m.UpdateWorldMap();
    if (m.pointCount == 0) {
        state.SkipWithError("the sample town did not load");
        return;
    }
    m.mapFrame = 100;
    for (auto _ : state) {
        // Along the main street and back: a new journey whenever one ends.
        GameInput.ButtonsPrevious = GameInput.ButtonsNow;
        GameInput.ButtonsNow = m.currentRoad >= 0 ? 0u : m.currentPoint == 6 ? BTN_LEFT : BTN_RIGHT;
        m.UpdateWorldMap();
    }
    map.reset();
    EndKit();
}
BENCHMARK(BM_WorldMapStep)->Unit(benchmark::kMicrosecond);

void BM_DiveResultFirst(benchmark::State& state) {
    state.SetLabel("goal 0.5 ms");
    if (!StartHeadless(state)) return;
    LoadItemTable();
    AutoSaveOff = 1;
    // Rings and materials of the sample table, several charges each.
    std::vector<ItemHandle> finds;
    for (int i = 0; i < ItemCount; ++i) {
        const int id = ItemTable[i].id;
        if (id >= 10000 && id < 30000) {
            for (int c = 0; c < 30; ++c) finds.push_back(i * kChargesPerRecord + c);
        }
    }
    if (finds.empty()) {
        state.SkipWithError("no rings or materials in the item table");
        return;
    }
    CurrentDungeon.id = 1;
    CurrentDungeon.difficulty = 1;
    GameFloor = kResultReturned;
    auto map = std::make_unique<WMap>();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBagSize; ++i) DungeonBag[i] = {finds[i % finds.size()], 3};
        std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
        GameFloor = kResultReturned;
        PlayFrame = -100;
        DungeonMoney = 100;
        state.ResumeTiming();
        map->UpdateWorldMap();
    }
    map.reset();
    EndKit();
}
BENCHMARK(BM_DiveResultFirst)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
