// The event runner's speed: a 10,000-line event of flag, IF and LABEL/GOTO
// lines run through RunEventFrame (lines per second as items per second),
// and the pre-load scan of a 2,000-line event naming 40 pictures that the
// picture cache already holds.
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/system_state.h"
#include "event/event_files.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "files/data_file.h"
#include "kit/file_source.h"
#include "kit/folders.h"
#include "kit/graph.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "script/eval.h"
#include "event/global_variables.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
constexpr int kEventLines = 10000;

struct Stage {
    TempFolder folder;
    std::unique_ptr<EventSystem> events;
    GlobalVariableProvider provider;

    Stage() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        kit::SetGameFolder(folder.str());
        kit::SetWritableFolder(folder.str());
        kit::testing::UseVirtualClock(true);
        kit::testing::UseScriptedInput(true);
        StartKit();
        InstallFileLayer();
        MakeStandardColours();
        InitSystemState();
        InitInput();
        EvalListenerSlots[3] = &provider;
        events = std::make_unique<EventSystem>();
        CurrentEventSystem = events.get();
        InitEventSystem();
    }
    ~Stage() {
        ShutdownEventSystem(*events);
        CurrentEventSystem = nullptr;
        EvalListenerSlots[3] = nullptr;
        EndKit();
    }
};

// LABEL top, then flag, IF and LABEL lines, and a GOTO back to the top: the
// line budget of one frame runs the whole file once.
std::string LoopingEvent() {
    std::string text = "LABEL top\n";
    for (int i = 1; i < kEventLines - 1; ++i) {
        const int flag = i % 150 + 20;
        switch (i % 3) {
            case 0: text += "GFB_PUT " + std::to_string(flag) + " 1\n"; break;
            case 1: text += "IF GFB[" + std::to_string(flag) + "] == 1 GFB_PUT 5 0\n"; break;
            default: text += "LABEL l" + std::to_string(i) + "\n"; break;
        }
    }
    text += "GOTO top\n";
    return text;
}

void BM_EventLines(benchmark::State& state) {
    Stage stage;
    stage.folder.Write("data/ev/bench.evt", LoopingEvent());
    std::strcpy(EventFileName, "bench");
    eventframe = -1;
    RunEventFrame();  // starts the event
    int64_t lines = 0;
    for (auto _ : state) {
        RunEventFrame();
        lines += stage.events->linesThisFrame;
    }
    state.SetItemsProcessed(lines);
    EventFileName[0] = '\0';
}
BENCHMARK(BM_EventLines)->Unit(benchmark::kMillisecond);

void BM_PreloadCachedPictures(benchmark::State& state) {
    Stage stage;
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        if (i % 50 == 0) text += "PIC " + std::to_string(i % 12) + " pic" + std::to_string(i / 50) + "\n";
        else if (i % 2 == 0) text += "GFB_PUT 3 1\n";
        else text += "WAIT 1\n";
    }
    stage.folder.Write("data/ev/scan.evt", text);
    EventSystem& es = *stage.events;
    for (int i = 0; i < 40; ++i) {
        const int g = CreateDrawableScreen(4, 4, 0);
        es.pictureCache.Insert(g, ("pic" + std::to_string(i)).c_str());
    }
    ScriptReader reader;
    reader.Open("data/ev/scan.evt");
    for (auto _ : state) PreloadEventResources(es, reader, "", "");
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PreloadCachedPictures)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
