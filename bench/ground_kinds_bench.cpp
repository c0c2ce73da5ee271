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

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace {
// The mix: IDs in turn, nezume and slimes most.
constexpr int kMix[] = {100, 101, 102, 160, 161, 162, 120, 180, 200, 201, 221, 223, 320, 321, 360,
                        100, 160, 102, 161, 120, 200, 222, 320, 360, 162};

struct Floor {
    std::unique_ptr<DungeonSession> session;
    std::vector<Enemy*> enemies;
};

Floor MakeFloor(int count, double spread) {
    Floor f;
    BuildSinCosTable();
    SetFixedRandomSeed(5);
    SeedRandom();
    EffectsReduced = 0;
    GameRank = 2;
    GameArea = 3;
    PlayFrame = 0;
    PlayerStatBlock.ownerId = -1;
    SetEnemyDbFactory(nullptr);
    f.session = std::make_unique<DungeonSession>();
    DungeonSession* s = f.session.get();
    CurrentSession = s;
    s->width = s->height = 60;
    for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 60; ++y) s->cells[x * kFloorGridSize + y] = kCellRoad;
    }
    FieldCamera.centreX = FieldCamera.centreY = 30.0;
    Player& h = *s->player;
    h.InitBase();
    h.stats = &PlayerStatBlock;
    h.state = 1;
    h.hp = h.maxHp = 1000000000;
    h.x = h.y = 30.5;
    h.prevX = h.prevY = 30.5;
    h.radius = 0.15;
    s->MoveCharacterInCells(&h, 0, 0, 30, 61, true);
    for (int i = 0; i < count; ++i) {
        const int id = kMix[i % std::size(kMix)];
        int entry = -1;
        const int cx = 30 + static_cast<int>((i % 10 - 5) * spread), cy = 30 + static_cast<int>((i / 10 - 2) * spread);
        if (SpawnEnemyGroup(s, -1, id, 1, cx, cy, 0, nullptr, nullptr, &entry) <= 0) continue;
        auto* e = dynamic_cast<Enemy*>(s->characters[entry]);
        if (!e) continue;
        e->hp = e->maxHp = 1000000000;
        e->target = &h;
        if (e->state < 100) {
            e->state = 100;
            e->actionTimer = -1;
        }
        f.enemies.push_back(e);
    }
    return f;
}

void BM_GroundKindsUpdate(benchmark::State& state) {
    state.SetLabel("goal 0.25 ms");
    kit::SetGameFolder(GAMEDATA_DIR);
    Floor f = MakeFloor(50, 1.4);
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
        Floor f = MakeFloor(30, 0.9);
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
