// The ground kinds at work: one frame of 50 engaged enemies of a fixed mix
// of the eight kinds (every kind's Behave through Enemy::Update, their
// objects and effects cleared after each frame), and the drawing of 30 of
// them in view, lilies included, with the generated pictures. Goals: at
// most 0.25 ms and 0.5 ms a frame on one core (median).
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "core/startup.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "town/options.h"

#include "kinds_bench_floor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace {
// The mix: IDs in turn, nezume and slimes most.
constexpr int kMix[] = {100, 101, 102, 160, 161, 162, 120, 180, 200, 201, 221, 223, 320, 321, 360,
                        100, 160, 102, 161, 120, 200, 222, 320, 360, 162};

KindsFloor MakeFloor(int count, double spread) { return MakeKindsFloor(kMix, count, spread, 3); }

void BM_GroundKindsUpdate(benchmark::State& state) {
    state.SetLabel("goal 0.25 ms");
    kit::SetGameFolder(GAMEDATA_DIR);
    KindsFloor f = MakeFloor(50, 1.4);
    DungeonSession* s = f.session.get();
    for (auto _ : state) {
        UpdateAllEnemies(s);
        ++PlayFrame;
        ClearMapEffects(s, false);
        ClearMgTable(s);
        s->player->hp = 1000000000;
        s->player->state = 1;
    }
    int engaged = 0;
    for (int slot = 1; slot < kSessionCharacterCount; ++slot) {
        if (auto* e = dynamic_cast<Enemy*>(s->characters[slot])) engaged += e->state >= 100 ? 1 : 0;
    }
    state.counters["enemies"] = static_cast<double>(f.enemies.size());
    state.counters["engaged"] = engaged;
    RemoveAllEnemies(s);
    FreeEnemyDbCache(s);
    CurrentSession = nullptr;
}

void BM_GroundKindsDraw(benchmark::State& state) {
    state.SetLabel("goal 0.5 ms");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    MakeStandardColours();
    ReleaseAllResources();
    {
        KindsFloor f = MakeFloor(30, 0.9);
        DungeonSession* s = f.session.get();
        if (NezumeImages[0][0] == -1 || LilyImages[1][0] == -1) {
            state.SkipWithError("the generated pictures are missing (scripts/make-assets.sh)");
        } else {
            for (int i = 0; i < 120; ++i) {  // into their actions
                UpdateAllEnemies(s);
                ++PlayFrame;
                ClearMgTable(s);
            }
            for (auto _ : state) {
                for (Enemy* e : f.enemies) e->Draw(s, 0);
                benchmark::ClobberMemory();
            }
        }
        state.counters["drawn"] = static_cast<double>(f.enemies.size());
        RemoveAllEnemies(s);
        FreeEnemyDbCache(s);
        CurrentSession = nullptr;
    }
    ReleaseAllResources();
    EndKit();
}
}  // namespace

BENCHMARK(BM_GroundKindsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundKindsDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
