// The heaviest title frame: the menu's intro while the sparks fly, the logo
// glows and the menu window opens (frames 60 … 89 of state 0), over the
// generated pictures.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/system.h"
#include "town/title_draw.h"
#include "town/title_scene.h"

#include "goals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {
void BM_TitleMenuFrame(benchmark::State& state) {
    state.SetLabel(bench_goals::kFrame);
    // The last argument 0 leaves a driver already set in the environment alone, so a run can still
    // choose a real one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    BuildSinCosTable();
    // A fixed seed starts the random sequence at the same place in every run, which keeps timings
    // comparable.
    SeedRandomFrom(12345);
    MakeStandardColours();
    ReleaseAllResources();
    LoadUiGraphics(nullptr);
    auto title = std::make_unique<scTitle>();
    title->backgroundGraph = LoadGraphFile("graphic\\screen\\titlebkg0000.jpg");
    title->logoGraphs[0] = LoadGraphFile("graphic\\screen\\titlelogo0.png");
    title->logoGraphs[1] = LoadGraphFile("graphic\\screen\\titlelogo1.png");
    // There is no return here: after SkipWithError the loop makes no pass, and control still
    // reaches the clean-up that ends the kit.
    if (title->backgroundGraph <= 0 || title->logoGraphs[1] <= 0) state.SkipWithError("placeholders not generated");
    int frame = 0;
    for (auto _ : state) {
        // The timer wraps while SceneFrameCount keeps growing: passes 0, 29 and 30 give 60, 89 and
        // 60 again.
        title->stateTimer = 60 + frame % 30;
        SceneFrameCount = frame++;
        ClearDrawTarget();
        DrawTitleMenu(*title, true);
    }
    // The scene is destroyed while the kit is still running.
    title.reset();
    ReleaseAllResources();
    EndKit();
}
BENCHMARK(BM_TitleMenuFrame)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
