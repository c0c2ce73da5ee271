// The Gaia's chain at work: one frame of the enemies (the Gaia and its
// fourteen bodies) on an open 40 x 40 floor, the pose changing every 200
// frames through all sixteen, so that the chain sinks, rises and crosses
// the floor. Goal: at most 30 us a frame (mean) on one core.
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "enemies/gaia.h"
#include "kit/folders.h"
#include "town/options.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

namespace {
constexpr int kPoses[] = {0,       0x1000,  0x5000,  0x30000, 0x31000, 0x32000, 0x33000, 0x35000,
                          0x36000, 0x50000, 0x51000, 0x60000, 0x61000, 0x90000, 0x6000,  0x2000};

void BM_GaiaChainFrame(benchmark::State& state) {
    state.SetLabel("goal 30 us (mean)");
    kit::SetGameFolder(GAMEDATA_DIR);
    BuildSinCosTable();
    SetFixedRandomSeed(9);
    SeedRandom();
    EffectsReduced = 0;
    GameRank = 2;
    PlayFrame = 0;
    PlayerStatBlock.ownerId = -1;
    SetEnemyDbFactory(nullptr);
    auto session = std::make_unique<DungeonSession>();
    DungeonSession* s = session.get();
    CurrentSession = s;
    s->width = s->height = 40;
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 40; ++y) s->cells[x * kFloorGridSize + y] = kCellRoad;
    }
    FieldCamera.centreX = FieldCamera.centreY = 20.0;
    Player& h = *s->player;
    h.InitBase();
    h.stats = &PlayerStatBlock;
    h.state = 1;
    h.hp = h.maxHp = 1000000000;
    h.x = h.y = 24.5;
    h.prevX = h.prevY = 24.5;
    h.radius = 0.15;
    s->MoveCharacterInCells(&h, 0, 0, 24, 49, true);
    int entry = -1;
    SpawnEnemyGroup(s, -1, 7000, 1, 20, 20, 0, nullptr, nullptr, &entry);
    auto* g = entry >= 0 ? dynamic_cast<ENK_Gaia*>(s->characters[entry]) : nullptr;
    if (!g) {
        state.SkipWithError("no Gaia (the sample enemy files are missing)");
        return;
    }
    g->hp = g->maxHp = 1000000000;
    g->state = 1;
    g->target = &h;
    long long frame = 0;
    for (auto _ : state) {
        if (frame % 200 == 0) g->actionCode = kPoses[(frame / 200) % std::size(kPoses)];
        if (g->state != 1) g->state = 1;
        UpdateAllEnemies(s);
        ++PlayFrame;
        ++frame;
        if (frame % 20 == 0) {
            ClearMapEffects(s, false);
            ClearMgTable(s);
        }
        h.hp = 1000000000;
        h.state = 1;
    }
    state.counters["frames"] = static_cast<double>(frame);
    RemoveAllEnemies(s);
    FreeEnemyDbCache(s);
    CurrentSession = nullptr;
}
BENCHMARK(BM_GaiaChainFrame)->MinTime(2.0);
}  // namespace
BENCHMARK_MAIN();
