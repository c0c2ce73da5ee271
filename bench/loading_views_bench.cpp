// What the loading views cost the loads they show: a Step that finds no
// frame due, one drawn frame of each view (drawn over the scene's frame, so
// without a present), a full title-view Step with its present, and the whole
// start-up to the title's first frame over the generated sample data.
#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/sound_loading.h"
#include "core/startup.h"
#include "core/system_state.h"
#include "dungeon/loading_views.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/mask.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "kit/timing.h"
#include "support/game_reset.h"

#include "goals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {
// The kit over the sample data, with the work screens and the interface set.
bool StartHeadless(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::testing::UseScriptedInput(true);
    kit::SetGameFolder(GAMEDATA_DIR);
    if (StartKit() != 0) {
        state.SkipWithError("the kit did not start");
        return false;
    }
    ResetStartedGameTables();
    if (!LoadUiGraphics(nullptr)) {
        state.SkipWithError("no interface pictures (run scripts/make-assets.sh)");
        EndKit();
        return false;
    }
    return true;
}

void StopHeadless() {
    ReleaseAllResources();
    EndKit();
}
}  // namespace

static void BM_StepWithNoFrameDue(benchmark::State& state) {
    if (!StartHeadless(state)) return;
    LOADVIEW2 view;
    view.Start(1, 1);
    FrameTiming.LastFrameStamp = GetTickMicros(0) + 3600ull * 1000000;  // never due
    for (auto _ : state) benchmark::DoNotOptimize(view.Step());
    StopHeadless();
}
BENCHMARK(BM_StepWithNoFrameDue);

// One frame of a view drawn over the scene's frame at count c.
template <class View, class Prepare>
void DrawFramesAt(benchmark::State& state, View& view, int c, Prepare&& prepare) {
    prepare(view);
    for (auto _ : state) {
        view.counter = c >= 0 ? c - FrameTiming.DrawInterval : c + FrameTiming.DrawInterval;
        benchmark::DoNotOptimize(view.Step());
    }
}

static void BM_PrologueWipeFrame(benchmark::State& state) {
    if (!StartHeadless(state)) return;
    {
        LOADVIEW1 view;
        DrawFramesAt(state, view, static_cast<int>(state.range(0)), [](LOADVIEW1& v) {
            v.Start(0, 1);
            v.End();
        });
    }
    StopHeadless();
}
BENCHMARK(BM_PrologueWipeFrame)->Arg(-5)->Arg(-12)->Unit(benchmark::kMicrosecond);

static void BM_FloorViewFrame(benchmark::State& state) {
    if (!StartHeadless(state)) return;
    {
        LOADVIEW2 view;
        DrawFramesAt(state, view, static_cast<int>(state.range(0)), [](LOADVIEW2& v) { v.Start(1, 0); });
    }
    StopHeadless();
}
BENCHMARK(BM_FloorViewFrame)->Arg(20)->Arg(199)->Arg(300)->Unit(benchmark::kMicrosecond);

static void BM_LeavingViewFrame(benchmark::State& state) {
    if (!StartHeadless(state)) return;
    SceneSelect = 1;  // over the play scene's frames
    {
        LOADVIEW3 view;
        DrawFramesAt(state, view, static_cast<int>(state.range(0)), [](LOADVIEW3& v) { v.Start(0, 0); });
    }
    SceneSelect = 0;
    StopHeadless();
}
BENCHMARK(BM_LeavingViewFrame)->Arg(3)->Arg(20)->Arg(145)->Unit(benchmark::kMicrosecond);

static void BM_OpeningFadeFrame(benchmark::State& state) {
    if (!StartHeadless(state)) return;
    {
        LOADVIEW4 view;
        DrawFramesAt(state, view, -5, [](LOADVIEW4& v) {
            v.Start(2, 1);
            v.End();
        });
    }
    StopHeadless();
}
BENCHMARK(BM_OpeningFadeFrame)->Unit(benchmark::kMicrosecond);

// The title's full view with the ring full: drawing and presenting.
static void BM_TitleViewStepWithPresent(benchmark::State& state) {
    if (!StartHeadless(state)) return;
    {
        LOADVIEW0 view;
        view.Start(1, 1);
        view.steps = 300;
        for (auto _ : state) {
            view.steps = 300;
            benchmark::DoNotOptimize(view.Step());
        }
    }
    StopHeadless();
}
BENCHMARK(BM_TitleViewStepWithPresent)->Unit(benchmark::kMicrosecond);

// From the program's start to the title's first frame after its load.
static void BM_StartupToTitle(benchmark::State& state) {
    state.SetLabel(bench_goals::kStartUp);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(GAMEDATA_DIR);
    kit::testing::UseScriptedInput(true);
    for (auto _ : state) {
        // The kit's clock (started with the kit) counts on across its restarts.
        const uint64_t start = GetTickMicros(0);
        double toTitle = 0;
        kit::testing::ResetCloseRequest();
        kit::testing::SetMessagePumpHook([&](int) {
            // The title's view reports its Steps when it is deleted.
            if (SysState.DebugLog1 > 0 && toTitle == 0) {
                toTitle = static_cast<double>(GetTickMicros(0) - start) / 1e6;
                kit::testing::RequestClose();
            }
        });
        benchmark::DoNotOptimize(GameMain());
        kit::testing::SetMessagePumpHook(nullptr);
        state.SetIterationTime(toTitle);
        state.counters["steps"] = SysState.DebugLog1;
    }
    kit::testing::ResetCloseRequest();
}
BENCHMARK(BM_StartupToTitle)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
