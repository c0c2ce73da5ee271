// The ground kinds at work: one frame of 50 engaged enemies of a fixed mix
// of the eight kinds (every kind's Behave through Enemy::Update, their
// objects and effects cleared after each frame), and the drawing of 30 of
// them in view, lilies included, with the generated pictures. Goals: at
// most 0.25 ms and 0.5 ms a frame on one core (median).
#include "kinds_bench_floor.h"

#include <benchmark/benchmark.h>

namespace {
// The mix: IDs in turn, nezume and slimes most.
constexpr int kMix[] = {100, 101, 102, 160, 161, 162, 120, 180, 200, 201, 221, 223, 320, 321, 360,
                        100, 160, 102, 161, 120, 200, 222, 320, 360, 162};

KindsFloor MakeFloor(int count, double spread) { return MakeKindsFloor(kMix, count, spread, 3); }

void BM_GroundKindsUpdate(benchmark::State& state) {
    state.SetLabel("goal 0.25 ms");
    KindsFloor f = MakeFloor(50, 1.4);
    DungeonSession* s = f.s();
    for (auto _ : state) {
        StepKinds(s);
        ClearKindsFrame(s);
    }
    state.counters["enemies"] = static_cast<double>(f.enemies.size());
    state.counters["engaged"] = EngagedKinds(s);
}

void BM_GroundKindsDraw(benchmark::State& state) {
    state.SetLabel("goal 0.5 ms");
    KindsDrawKit kit(state);
    if (!kit.started()) return;
    KindsFloor f = MakeFloor(30, 0.9);
    DungeonSession* s = f.s();
    if (NezumeImages[0][0] == -1 || LilyImages[1][0] == -1) {
        state.SkipWithError("the generated pictures are missing (scripts/make-assets.sh)");
        return;
    }
    WarmKinds(s, 120);  // into their actions
    for (auto _ : state) {
        for (Enemy* e : f.enemies) e->Draw(s, 0);
        benchmark::ClobberMemory();
    }
    state.counters["drawn"] = static_cast<double>(f.enemies.size());
}
}  // namespace

BENCHMARK(BM_GroundKindsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundKindsDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
