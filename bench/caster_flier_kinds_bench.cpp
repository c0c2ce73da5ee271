// The casters and fliers at work: one frame of 50 engaged enemies of the
// witch, windy, Shark, Star and Uni kinds (five witches, each with her rod,
// casting whenever they decide; every Behave through Enemy::Update, the
// objects and effects cleared after each frame), the drawing of 30 of them
// in view with the generated pictures, and the windy lasers' path: the
// heads and 21-point trails of 12 lasers. Goals: 0.25 ms, 0.5 ms and 20 us
// on one core (median).
#include "characters/mg_record.h"
#include "enemies/windy_laser.h"
#include "enemies/witch.h"
#include "kinds_bench_floor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {
// Five witches among the 50; the rest Sharks, Stars, Unis and windies.
constexpr int kMix[] = {400, 480, 520, 560, 600, 521, 480, 520, 560, 600,
                        401, 480, 521, 560, 600, 520, 480, 521, 560, 600};

KindsFloor MakeFloor(int count, double spread) {
    KindsFloor f = MakeKindsFloor(kMix, count, spread, 4);
    for (Enemy* e : f.enemies) {
        if (auto* w = dynamic_cast<ENK_witch*>(e)) {  // a cast at every decision
            w->KindDb->CastChance = 1.0;
            w->KindDb->NearDistance = 0.0;
        }
    }
    return f;
}

void BM_CasterFlierKindsUpdate(benchmark::State& state) {
    state.SetLabel("goal 0.25 ms");
    KindsFloor f = MakeFloor(50, 1.4);
    DungeonSession* s = f.s();
    WarmKinds(s, 300);  // the witches out of their hats
    int casts = 0;
    for (auto _ : state) {
        StepKinds(s);
        for (const MgRecord& r : s->mgs) casts += r.type >= 0x5000000 && r.type <= 0x5FFFFFF ? 1 : 0;
        ClearKindsFrame(s);
    }
    state.counters["characters"] = static_cast<double>(f.enemies.size());
    state.counters["engaged"] = EngagedKinds(s);
    state.counters["casts"] = casts;
}

void BM_CasterFlierKindsDraw(benchmark::State& state) {
    state.SetLabel("goal 0.5 ms");
    KindsDrawKit kit(state);
    if (!kit.started()) return;
    KindsFloor f = MakeFloor(27, 0.9);  // 27 and their three rods
    DungeonSession* s = f.s();
    if (WitchImages[0][0] == -1 || WindyImages[0] == -1) {
        state.SkipWithError("the generated pictures are missing (scripts/make-assets.sh)");
        return;
    }
    WarmKinds(s, 200);  // into their actions
    for (auto _ : state) {
        for (Enemy* e : f.enemies) e->Draw(s, 0);
        benchmark::ClobberMemory();
    }
    state.counters["drawn"] = static_cast<double>(f.enemies.size());
}

void BM_WindyLaserPath(benchmark::State& state) {
    state.SetLabel("goal 20 us");
    BuildSinCosTable();
    MgRecord lasers[12];
    for (int i = 0; i < 12; ++i) {
        MgRecord& r = lasers[i];
        r.type = i < 4 ? 15080 : 15081;
        r.x = 30.5;
        r.y = 30.5;
        r.work1 = 2.0 * 3.14159265358979323846 * i / 12.0;
        r.work3 = 1.0;
        r.targetX = r.x + 2.0 * std::cos(r.work1);
        r.targetY = r.y + 2.0 * std::sin(r.work1);
        r.age = 40 + 7 * i;
    }
    double sum = 0.0;
    for (auto _ : state) {
        for (const MgRecord& r : lasers) {
            double x = 0.0, y = 0.0;
            GetWindyLaserPoint(&x, &y, r.age, r);  // the head
            sum += x + y;
            for (int k = 0; k <= 20; ++k) {  // the trail
                GetWindyLaserPoint(&x, &y, std::max(0, r.age - k), r);
                sum += x + y;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
}  // namespace

BENCHMARK(BM_CasterFlierKindsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CasterFlierKindsDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindyLaserPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
