// What one frame of the scene loop costs before any scene work: presenting
// the software frame, the sound requests, input, pacing bookkeeping and the
// window messages (no wait).
#include "core/frame_timing.h"
#include "core/input_state.h"
#include "kit/system.h"
#include "kit/testing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

static void BM_EndFrameOverhead(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::testing::UseScriptedInput(true);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    InitFrameTiming();
    InitInput();
    int frame = 0;
    for (auto _ : state) {
        const bool ok = EndFrame(false, true, (frame++ % 4) == 0 ? 4 : 0);
        benchmark::DoNotOptimize(ok);
    }
    EndKit();
}
BENCHMARK(BM_EndFrameOverhead);

BENCHMARK_MAIN();
