// Start-up: from the game's start to its first frame on the screen, with all
// the first screen loads (fonts, interface pictures, the system sounds), in a
// fresh process as a player meets it (one cold run; the process's own loading
// of its libraries comes on top). Headless by default; with
// SDL_VIDEODRIVER=x11 and DISPLAY set it opens a real window.
#include "core/startup.h"
#include "kit/folders.h"
#include "kit/testing.h"
#include "kit/timing.h"

#include "goals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
void BM_StartUpToFirstFrame(benchmark::State& state) {
    state.SetLabel(bench_goals::kStartUp);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/pomura-startup-XXXXXX";
    const char* writable = mkdtemp(pattern);
    if (!writable) {
        state.SkipWithError("no temporary folder");
        return;
    }
    kit::SetGameFolder(GAMEDATA_DIR);
    kit::SetWritableFolder(writable);
    for (auto _ : state) {
        kit::testing::ResetCloseRequest();
        const int before = kit::testing::PresentCount();
        const uint64_t start = GetTickMicros(0);
        uint64_t firstFrame = 0;
        kit::testing::SetMessagePumpHook([&](int) {
            if (kit::testing::PresentCount() == before) return;
            if (firstFrame == 0) firstFrame = GetTickMicros(0) - start;
            kit::testing::RequestClose();
        });
        if (GameMain() != 0) state.SkipWithError("the game did not start");
        state.SetIterationTime(static_cast<double>(firstFrame) / 1e6);
    }
    kit::testing::SetMessagePumpHook(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
}
}  // namespace
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
