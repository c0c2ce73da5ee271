// Resident memory on every floor of a sample dungeon: the dive stage
// (headless, virtual clock, fixed seed, the sample kinds) goes down floor by
// floor; on each, after the floor view has gone and the enemies have moved a
// while, the process's VmRSS is read. Counters: floors reached, the largest
// VmRSS over them (rss_kb) and the process's peak (hwm_kb, VmHWM; start-up
// and the floor builds included). One dungeon per process gives its own
// peak: scripts/idle-figures.sh runs them so. Goal 64 MB on each floor.
#include "characters/player.h"
#include "dungeon/session.h"

#include "dive_bench_kit.h"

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

void BM_DiveResident(benchmark::State& state) {
    state.SetLabel("goal 64 MB a floor");
    DiveBenchKit dive(state, static_cast<int>(state.range(0)));
    if (!dive.ready()) return;
    const DungeonInfo& info = dive.info;
    const DiveSetup& setup = dive.setup;
    DiveStage::buildStepMicros = 100000;  // the next floor builds one step a frame
    long largest = 0;
    int floors = 0;
    for (auto _ : state) {
        auto stage = std::make_unique<DiveStage>(setup);
        if (!stage->Start()) break;
        int floor = 0, onFloor = 0;
        for (int f = 0; f < kFrameLimit; ++f) {
            if (!DiveFrame(*stage)) break;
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
}
BENCHMARK(BM_DiveResident)
    ->ArgName("dungeon")
    ->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Arg(20)->Arg(80)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
