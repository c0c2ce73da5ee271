// The BAKETSU's fight: one frame of the BAKETSU in a volley, eight cannon
// balls rolling and six ghosts (two of them high up with warp searches
// that fail) on an open 60 × 60 floor, through UpdateAllEnemies; and their
// drawing with shadows, footprints and both hands, with the generated
// pictures. Goals: 0.1 ms and 0.4 ms a frame on one core (median).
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
#include "enemies/baketsu.h"
#include "enemies/bk_cannon.h"
#include "enemies/ghost.h"
#include "kit/draw_target.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/surface.h"
#include "kit/system.h"
#include "town/options.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {
struct Fight {
    std::unique_ptr<DungeonSession> session;
    std::vector<Enemy*> enemies;
    ENK_BAKETSU* boss = nullptr;
};

Enemy* Put(DungeonSession* s, int id, double x, double y) {
    int entry = -1;
    if (SpawnEnemyGroup(s, -1, id, 1, static_cast<int>(x), static_cast<int>(y), 0, nullptr, nullptr, &entry) <= 0)
        return nullptr;
    auto* e = dynamic_cast<Enemy*>(s->characters[entry]);
    if (e) {
        e->x = e->prevX = x;
        e->y = e->prevY = y;
        e->hp = e->maxHp = 1000000000;
    }
    return e;
}

Fight MakeFight() {
    Fight f;
    BuildSinCosTable();
    SetFixedRandomSeed(9);
    SeedRandom();
    EffectsReduced = 0;
    GameRank = 2;
    GameArea = 5;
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
    f.boss = dynamic_cast<ENK_BAKETSU*>(Put(s, 6000, 30.5, 24.5));
    if (!f.boss) return f;
    f.boss->target = &h;
    f.boss->Behave(s);
    f.enemies.push_back(f.boss);
    for (int i = 0; i < 8; ++i) {
        Enemy* ball = f.boss->SpawnLinked(s, 6040, true, false, nullptr, 26.5 + i, 26.5 + (i % 3), 0.0);
        if (!ball) continue;
        ball->facing = 0.05 * i;
        ball->target = &h;
        f.enemies.push_back(ball);
    }
    for (int i = 0; i < 6; ++i) {
        Enemy* g = Put(s, 5000 + i % 4, 24.5 + 2.0 * i, 34.5 + (i % 2));
        if (!g) continue;
        g->state = 110;
        g->target = i < 2 ? nullptr : &h;  // the first two search and fail high up
        if (i < 2) g->z = 30.0;
        f.enemies.push_back(g);
    }
    return f;
}

// Keeps the fight as it was: the BAKETSU in its volley before a ball, the
// high ghosts high.
void Rewind(Fight& f) {
    f.boss->state = 310;
    f.boss->actionTimer = 60;
    f.boss->actionCode = 0x7000 | 60;
    for (Enemy* e : f.enemies) {
        if (e->z > 20.0 || (dynamic_cast<ENK_ghost*>(e) && !e->target)) e->z = 30.0;
        if (auto* ball = dynamic_cast<ENK_BkCannon*>(e)) {
            ball->kindValue1 = 1;
            ball->hp = 1000000000;
        }
    }
}

void BM_BaketsuGhostUpdate(benchmark::State& state) {
    state.SetLabel("goal 0.1 ms");
    kit::SetGameFolder(GAMEDATA_DIR);
    Fight f = MakeFight();
    DungeonSession* s = f.session.get();
    if (!f.boss) {
        state.SkipWithError("no BAKETSU");
        return;
    }
    Rewind(f);
    for (auto _ : state) {
        UpdateAllEnemies(s);
        ++PlayFrame;
        state.PauseTiming();
        ClearMapEffects(s, false);
        ClearMgTable(s);
        s->player->hp = 1000000000;
        s->player->state = 1;
        Rewind(f);
        state.ResumeTiming();
    }
    state.counters["enemies"] = static_cast<double>(f.enemies.size());
    RemoveAllEnemies(s);
    FreeEnemyDbCache(s);
    CurrentSession = nullptr;
}

void BM_BaketsuGhostDraw(benchmark::State& state) {
    state.SetLabel("goal 0.4 ms");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    MakeStandardColours();
    ReleaseAllResources();
    ShadowImage = LoadGraphFile("graphic\\C_shadow\\0000.jpg");
    {
        Fight f = MakeFight();
        DungeonSession* s = f.session.get();
        if (!f.boss || GhostImages[0] == -1 || BaketsuImages[6] == -1) {
            state.SkipWithError("the generated pictures are missing (scripts/make-assets.sh)");
        } else {
            for (int i = 0; i < 60; ++i) {
                UpdateAllEnemies(s);
                ++PlayFrame;
                ClearMgTable(s);
                Rewind(f);
            }
            auto drawAll = [&] {
                for (Enemy* e : f.enemies) e->DrawShadow(s);
                for (Enemy* e : f.enemies) e->Draw(s, 0);
            };
            ClearDrawTarget();
            const KitSurface& frame = kit::CurrentTarget();
            const std::vector<uint32_t> empty = frame.pixels;
            drawAll();
            long long drawn = 0;
            for (size_t i = 0; i < empty.size(); ++i) drawn += frame.pixels[i] != empty[i] ? 1 : 0;
            state.counters["pixels"] = static_cast<double>(drawn);
            for (auto _ : state) {
                drawAll();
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

BENCHMARK(BM_BaketsuGhostUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaketsuGhostDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
