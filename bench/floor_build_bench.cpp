// The floor build on a 180 x 180 fixture floor (200 large rooms, roads,
// switches, warps, boxes, wells; no pictures): a whole floor with a session,
// from reading its files to the finished build (seeds 1-10 in turn), and the
// longest single background step (one step, one cell a step, no session) of
// each phase with the frames needed to reach phase 80 at 8 ms a frame; and
// a floor that asks for the most corner rounding on every large-room try.
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/floor_build.h"
#include "dungeon/session.h"
#include "kit/system.h"
#include "kit/timing.h"
#include "support/temp_game_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

struct Stage {
    TempGameFolder folder;
    std::unique_ptr<DungeonSession> session;
    Stage() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        StartKit();
        std::ifstream in(FIXTURE_DIR "/dungeon/bench180.mapdata", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        folder.Write("data/map/01801.mapdata", text.str());
        GameArea = 18;
        CurrentDungeon = DungeonInfo{};
        CurrentDungeon.depth = 5;
        session = std::make_unique<DungeonSession>();
        CurrentSession = session.get();
    }
    void Load(uint32_t seed) {
        GameFloor = 1;
        SetFixedRandomSeed(seed);
        SeedRandomFrom(seed);
        session->ResetFloorState();
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void BM_WholeFloor(benchmark::State& state) {
    Stage& s = TheStage();
    uint32_t seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.Load(seed % 10 + 1);
        ++seed;
        state.ResumeTiming();
        s.session->map.LoadFloorData(1);
        BuildFloorWithProgress(s.session.get(), s.session->map, nullptr);
        benchmark::DoNotOptimize(s.session->cells[0]);
    }
}
BENCHMARK(BM_WholeFloor)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BackgroundSteps(benchmark::State& state) {
    Stage& s = TheStage();
    std::map<int, double> longest;  // phase -> ms
    double frames = 0;
    for (auto _ : state) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            s.Load(seed);
            MAP& map = s.session->map;
            map.LoadFloorData(1);
            double frameMs = 0.0;
            int floorFrames = 1;
            for (int steps = 0; map.phase < kBuildLivePhase && steps < 10000000; ++steps) {
                const int phase = map.phase;
                const uint64_t t0 = GetTickMicros(0);
                BuildFloor(nullptr, map, 1, 1, nullptr);
                const double ms = static_cast<double>(GetTickMicros(0) - t0) / 1000.0;
                longest[phase] = std::max(longest[phase], ms);
                if (frameMs + ms > 8.0) ++floorFrames, frameMs = 0.0;
                frameMs += ms;
            }
            frames += floorFrames;
        }
    }
    double worst = 0.0;
    for (auto [phase, ms] : longest) {
        std::printf("phase %3d: longest step %.3f ms\n", phase, ms);
        worst = std::max(worst, ms);
    }
    state.counters["longest_step_ms"] = worst;
    state.counters["frames_to_phase_80"] = frames / (10.0 * state.iterations());
}
BENCHMARK(BM_BackgroundSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

// Builds floor `floor` of the stage's area whole in each timed iteration.
void BuildWholeFloorEachIteration(benchmark::State& state, int floor) {
    Stage& s = TheStage();
    for (auto _ : state) {
        state.PauseTiming();
        s.Load(1);
        GameFloor = floor;
        state.ResumeTiming();
        s.session->map.LoadFloorData(floor);
        BuildFloorWithProgress(s.session.get(), s.session->map, nullptr);
        benchmark::DoNotOptimize(s.session->cells[0]);
    }
}

// A 40 x 36 floor whose script lets no large-room cell be written: each of
// the 600 large-room tries rounds its corners 30,000 times, the most a file
// may ask for.
void BM_RoundingEveryRefusedRoom(benchmark::State& state) {
    Stage& s = TheStage();
    s.folder.Write("data/map/01802.mapdata",
                   "<MAP>\nx 40\ny 36\nlroom 3\nlroom_marumenum 30000\nlroom_marumelgt 1\n");
    s.folder.Write("data/map/01802.mapf", "<START> 21\nFILTER 5\n");
    BuildWholeFloorEachIteration(state, 2);
}
BENCHMARK(BM_RoundingEveryRefusedRoom)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 40 x 36 floor with separators and small rooms recorded at a free cursor
// a million cells off the grid: the linking tests the path from each of them
// to every linked room for separators.
void BM_FarOffRoomsAcrossSeparators(benchmark::State& state) {
    Stage& s = TheStage();
    s.folder.Write("data/map/01803.mapdata", "<MAP>\nx 40\ny 36\nlroom 3\n");
    s.folder.Write("data/map/01803.mapf",
                   "<START> 21\nSEEK 2147483647 2147483647 1\nSROOM\nD_SROOM\n"
                   "SEEK -2147483647 -2147483647 1\nSROOM\nD_SROOM\nFRAMEFULL 13 -1000000 0 0\n");
    BuildWholeFloorEachIteration(state, 3);
}
BENCHMARK(BM_FarOffRoomsAcrossSeparators)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
