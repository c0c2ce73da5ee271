// The play scene's town drawing: the whole town frame, the second result
// screen at its last count, the diary and the system menu's confirmation.
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "core/startup_data.h"
#include "dungeon/dungeon_info.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "items/item_handle.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "town/home_diary.h"
#include "town/play_scene.h"
#include "town/system_menu.h"
#include "town/wmap_draw.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// The kit, the interface pictures, the items and the sample town.
class TownBench {
public:
    // Loads step by step and sets ok only at the very end. After a failure the benchmark is
    // already marked as skipped and map() may have nothing to return, so callers must test ok
    // first.
    explicit TownBench(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        kit::SetGameFolder(GAMEDATA_DIR);
        if (StartKit() != 0 || !LoadUiGraphics(nullptr) || !LoadItemTable()) {
            state.SkipWithError("the kit, the interface or the items did not load (make-assets?)");
            return;
        }
        LoadNextDungeonTables();
        SeedRandomFrom(1);
        GameArea = -10;
        GameFloor = 0;
        PlayFrame = 0;
        SceneFrameCount = 0;
        EventFileName[0] = '\0';
        FrameTiming.FrameSkip = 1;
        map_ = new WMap();
        map_->LoadWMapBackground();
        map_->LoadWMapPoints();
        // The results of the two load calls are not looked at; an empty point list is what shows
        // that the town is missing.
        if (map_->pointCount == 0) {
            state.SkipWithError("the sample town did not load");
            return;
        }
        map_->CenterOnCurrentPoint();
        ok = true;
    }
    ~TownBench() {
        // The map is deleted through CurrentWMap, not map_, and before the kit it was loaded with
        // shuts down.
        delete CurrentWMap;
        EndKit();
    }
    WMap& map() { return *map_; }
    bool ok = false;

private:
    WMap* map_ = nullptr;
};

void BM_TownDrawPlay(benchmark::State& state) {
    state.SetLabel("goal 1.5 ms");
    TownBench bench(state);
    if (!bench.ok) return;
    WMap& map = bench.map();
    // The label, the next dungeon's squares and a new mark on her point.
    for (int i = 0; i < map.pointCount; ++i) {
        // The first named dungeon point is taken. The first byte of its label is an index into
        // map.dungeons, and the cast keeps a byte above 127 from becoming a negative index.
        if (map.points[i].isDungeon && map.points[i].nameLength >= 0) {
            map.currentPoint = i;
            map.points[i].isNew = 1;
            NextDungeonTable[0][0] = static_cast<uint8_t>(map.dungeons[static_cast<uint8_t>(map.points[i].label[0])].id);
            break;
        }
    }
    // The constructor centred on the old point, so the view has to follow the new currentPoint.
    map.CenterOnCurrentPoint();
    PlayFrame = 10;
    // PlayFrame is not advanced in this loop, so the benchmark does not step through the frames
    // itself.
    for (auto _ : state) DrawPlay();
}
BENCHMARK(BM_TownDrawPlay)->Unit(benchmark::kMicrosecond);

void BM_ResultScreenDraw(benchmark::State& state) {
    state.SetLabel("goal 1.5 ms");
    TownBench bench(state);
    if (!bench.ok) return;
    WMap& map = bench.map();
    for (int tab = 0; tab < 2; ++tab) {
        // The first list uses item records 1 to 7 and the second 8 to 14: tab 1, k = 2 gives
        // record 10 with a second field of 3.
        for (int k = 0; k < 7; ++k) map.resultLists[tab][k] = {(1 + k + tab * 7) * kChargesPerRecord, static_cast<uint8_t>(1 + k)};
        map.resultCounts[tab] = 7;
    }
    map.resultPoints = 12345;
    LoadDungeonInfo(2, CurrentDungeon);
    // Set after the load, which fills the same CurrentDungeon record.
    CurrentDungeon.depth = 2;
    GameFloor = kResultReturned - 1;
    PlayFrame = 298;
    for (auto _ : state) DrawDungeonPanel();
}
BENCHMARK(BM_ResultScreenDraw)->Unit(benchmark::kMicrosecond);

void BM_DiaryDraw(benchmark::State& state) {
    state.SetLabel("goal 1 ms");
    TownBench bench(state);
    if (!bench.ok) return;
    HomeDiary diary;
    // A fixed menuFrame lets the timing start well after frame 0 without stepping the diary there.
    diary.menuFrame = 62;
    for (auto _ : state) diary.Draw();
}
BENCHMARK(BM_DiaryDraw)->Unit(benchmark::kMicrosecond);

void BM_SystemMenuDraw(benchmark::State& state) {
    state.SetLabel("goal 0.5 ms");
    TownBench bench(state);
    if (!bench.ok) return;
    auto events = std::make_unique<EventSystem>();
    SystemMenuOpen = 1;
    SystemMenuState = kSystemMenuConfirm + 50;
    for (auto _ : state) DrawSystemMenu(*events);
    // The flag is global and would otherwise still be set for whatever runs next in this process.
    SystemMenuOpen = 0;
}
BENCHMARK(BM_SystemMenuDraw)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
