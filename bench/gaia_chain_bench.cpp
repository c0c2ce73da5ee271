// The Gaia's chain at work: one frame of the enemies (the Gaia and its
// fourteen bodies) on an open 40 x 40 floor, the pose changing every 200
// frames through all sixteen, so that the chain sinks, rises and crosses
// the floor. Goal: at most 30 us a frame (mean) on one core.
#include "enemies/gaia.h"
#include "kinds_bench_floor.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace {
constexpr int kPoses[] = {0,       0x1000,  0x5000,  0x30000, 0x31000, 0x32000, 0x33000, 0x35000,
                          0x36000, 0x50000, 0x51000, 0x60000, 0x61000, 0x90000, 0x6000,  0x2000};

void BM_GaiaChainFrame(benchmark::State& state) {
    state.SetLabel("goal 30 us (mean)");
    KindsFloor f = OpenKindsFloor(
        {.size = 40, .heroX = 24.5, .heroY = 24.5, .cameraX = 20.0, .cameraY = 20.0, .seed = 9, .area = 6});
    DungeonSession* s = f.s();
    Player& h = f.heroine();
    auto* g = dynamic_cast<ENK_Gaia*>(PutKind(s, 7000, 20, 20, false));
    if (!g) {
        state.SkipWithError("no Gaia (the sample enemy files are missing)");
        return;
    }
    g->state = 1;
    g->target = &h;
    long long frame = 0;
    for (auto _ : state) {
        if (frame % 200 == 0) g->actionCode = kPoses[(frame / 200) % std::size(kPoses)];
        if (g->state != 1) g->state = 1;
        StepKinds(s);
        ++frame;
        if (frame % 20 == 0) ClearKindsFrame(s);
        h.hp = kKindsHugeHp;
        h.state = 1;
    }
    state.counters["frames"] = static_cast<double>(frame);
}
BENCHMARK(BM_GaiaChainFrame)->MinTime(2.0);
}  // namespace
BENCHMARK_MAIN();
