// Resident memory on every floor of a sample dungeon: the dive stage
// (headless, virtual clock, fixed seed, the sample kinds) goes down floor by
// floor; on each, after the floor view has gone and the enemies have moved a
// while, the process's VmRSS is read. Counters: floors reached, the largest
// VmRSS over them (rss_kb) and the process's peak (hwm_kb, VmHWM; start-up
// and the floor builds included). One dungeon per process gives its own
// peak: scripts/idle-figures.sh runs them so. Goal 64 MB on each floor.
#include "characters/enemy_db.h"
#include "characters/player.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/random.h"
#include "core/sound_loading.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "support/dive_stage.h"
#include "support/temp_folder.h"
#include "town/options.h"
#include "town/system_menu.h"
#include "town/world_map.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {
constexpr int kFramesOnAFloor = 600;
constexpr int kFrameLimit = 20000;

// A "Vm…:" line of /proc/self/status, in kB.
long StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    }
    return -1;
}

void StartGameState() {
    BuildSinCosTable();
    InitFrameTiming();
    InitInput();
    MakeStandardColours();
    InitVoiceSlots();
    LoadItemTable();
    SetFixedRandomSeed(44);
    SeedRandomFrom(44);
    GameRank = 2;
    NOWCHARACTER = 0;
    GameMainStopped = 0;
    EventsSuspended = 0;
    FieldHidden = 0;
    SystemMenuOpen = 0;
    SystemMenuState = 0;
    EffectGraphicsLoaded = 0;
    InitPlayerStatBlock(PlayerStatBlock, nullptr);
    SetEnemyDbFactory(nullptr);
    SceneSelect = 1;
}

void BM_DiveResident(benchmark::State& state) {
    state.SetLabel("goal 64 MB a floor");
    const int area = static_cast<int>(state.range(0));
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempFolder writable;
    kit::SetGameFolder(GAMEDATA_DIR);
    kit::SetWritableFolder(writable.str());
    kit::testing::UseVirtualClock(true);
    kit::testing::UseScriptedInput(true);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    StartGameState();
    DungeonInfo info;
    if (!LoadDungeonInfo(area, info)) {
        state.SkipWithError("no such sample dungeon");
        EndKit();
        return;
    }
    DiveSetup setup;
    setup.area = area;
    setup.depth = info.depth;
    setup.name = "Resident";
    DiveStage::buildStepMicros = 100000;  // the next floor builds one step a frame
    long largest = 0;
    int floors = 0;
    for (auto _ : state) {
        auto stage = std::make_unique<DiveStage>(setup);
        if (!stage->Start()) break;
        int floor = 0, onFloor = 0;
        for (int f = 0; f < kFrameLimit; ++f) {
            if (!EndFrame(true, FrameTiming.DrawSkip == 0, SceneFrameCount % 4 == 0 ? 4 : 0)) break;
            stage->Step();
            if (SceneSelect != 1) break;
            if (!CurrentSession || GameFloor < 1 || DungeonFrameCounter < 1) continue;
            DungeonSession& s = *CurrentSession;
            s.player->hp = std::max(s.player->hp, 1);
            s.player->invulnerable = 1000;
            if (GameFloor != floor) {
                floor = GameFloor;
                onFloor = 0;
                ++floors;
            }
            if (++onFloor == kFramesOnAFloor) {
                largest = std::max(largest, StatusKb("VmRSS"));
                if (floor >= info.depth) break;
                s.exitRequested = 1;
            }
        }
        stage.reset();
    }
    state.counters["floors"] = floors;
    state.counters["rss_kb"] = static_cast<double>(largest);
    state.counters["hwm_kb"] = static_cast<double>(StatusKb("VmHWM"));
    if (floors < info.depth) state.SkipWithError("not every floor was reached");
    ReleaseAllResources();
    SceneSelect = 0;
    EndKit();
    kit::testing::UseScriptedInput(false);
    kit::testing::UseVirtualClock(false);
}
BENCHMARK(BM_DiveResident)
    ->ArgName("dungeon")
    ->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Arg(20)->Arg(80)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
