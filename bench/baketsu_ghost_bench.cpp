// The BAKETSU's fight: one frame of the BAKETSU in a volley, eight cannon
// balls rolling and six ghosts (two of them high up with warp searches
// that fail) on an open 60 × 60 floor, through UpdateAllEnemies; and their
// drawing with shadows, footprints and both hands, with the generated
// pictures. Goals: 0.1 ms and 0.4 ms a frame on one core (median).
#include "enemies/baketsu.h"
#include "enemies/bk_cannon.h"
#include "enemies/ghost.h"
#include "kinds_bench_floor.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/surface.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
struct Fight {
    KindsFloor floor;
    ENK_BAKETSU* boss = nullptr;
};

Fight MakeFight() {
    Fight f;
    KindsFloorPlan plan;
    plan.seed = 9;
    plan.area = 5;
    f.floor = OpenKindsFloor(plan);
    DungeonSession* s = f.floor.s();
    Player& h = f.floor.heroine();
    std::vector<Enemy*>& enemies = f.floor.enemies;
    f.boss = dynamic_cast<ENK_BAKETSU*>(PutKind(s, 6000, 30.5, 24.5));
    if (!f.boss) return f;
    f.boss->target = &h;
    f.boss->Behave(s);
    enemies.push_back(f.boss);
    for (int i = 0; i < 8; ++i) {
        Enemy* ball = f.boss->SpawnLinked(s, 6040, true, false, nullptr, 26.5 + i, 26.5 + (i % 3), 0.0);
        if (!ball) continue;
        ball->facing = 0.05 * i;
        ball->target = &h;
        enemies.push_back(ball);
    }
    for (int i = 0; i < 6; ++i) {
        Enemy* g = PutKind(s, 5000 + i % 4, 24.5 + 2.0 * i, 34.5 + (i % 2));
        if (!g) continue;
        g->state = 110;
        g->target = i < 2 ? nullptr : &h;  // the first two search and fail high up
        if (i < 2) g->z = 30.0;
        enemies.push_back(g);
    }
    return f;
}

// Keeps the fight as it was: the BAKETSU in its volley before a ball, the
// high ghosts high.
void Rewind(Fight& f) {
    f.boss->state = 310;
    f.boss->actionTimer = 60;
    f.boss->actionCode = 0x7000 | 60;
    for (Enemy* e : f.floor.enemies) {
        if (e->z > 20.0 || (dynamic_cast<ENK_ghost*>(e) && !e->target)) e->z = 30.0;
        if (auto* ball = dynamic_cast<ENK_BkCannon*>(e)) {
            ball->kindValue1 = 1;
            ball->hp = 1000000000;
        }
    }
}

void BM_BaketsuGhostUpdate(benchmark::State& state) {
    state.SetLabel("goal 0.1 ms");
    Fight f = MakeFight();
    DungeonSession* s = f.floor.s();
    if (!f.boss) {
        state.SkipWithError("no BAKETSU");
        return;
    }
    Rewind(f);
    for (auto _ : state) {
        StepKinds(s);
        state.PauseTiming();
        ClearKindsFrame(s);
        Rewind(f);
        state.ResumeTiming();
    }
    state.counters["enemies"] = static_cast<double>(f.floor.enemies.size());
}

void BM_BaketsuGhostDraw(benchmark::State& state) {
    state.SetLabel("goal 0.4 ms");
    KindsDrawKit kit(state);
    if (!kit.started()) return;
    ShadowImage = LoadGraphFile("graphic\\C_shadow\\0000.jpg");
    Fight f = MakeFight();
    DungeonSession* s = f.floor.s();
    if (!f.boss || GhostImages[0] == -1 || BaketsuImages[6] == -1) {
        state.SkipWithError("the generated pictures are missing (scripts/make-assets.sh)");
        return;
    }
    WarmKinds(s, 60, [&] { Rewind(f); });
    Rewind(f);
    auto drawAll = [&] {
        for (Enemy* e : f.floor.enemies) e->DrawShadow(s);
        for (Enemy* e : f.floor.enemies) e->Draw(s, 0);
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
    state.counters["drawn"] = static_cast<double>(f.floor.enemies.size());
}
}  // namespace

BENCHMARK(BM_BaketsuGhostUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaketsuGhostDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
