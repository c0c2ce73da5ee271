// The event runner's speed: a 10,000-line event of flag, IF and LABEL/GOTO
// lines run through RunEventFrame (lines per second as items per second),
// and the pre-load scan of a 2,000-line event naming 40 pictures that the
// picture cache already holds. The event layers' frame: twelve shown
// pictures, a five-choice window and a typed message; and the dispatch of
// lines whose keywords stand last in the keyword order.
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/system_state.h"
#include "event/event_files.h"
#include "event/event_globals.h"
#include "event/event_layers.h"
#include "event/event_system.h"
#include "event/message_window.h"
#include "files/data_file.h"
#include "kit/file_source.h"
#include "kit/folders.h"
#include "kit/graph.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "script/eval.h"
#include "event/global_variables.h"
#include "support/temp_folder.h"
#include "support/ui_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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

void BM_EventLayersFrame(benchmark::State& state) {
    Stage stage;
    UiDrawingTest::FillUiTables();
    EventSystem& es = *stage.events;
    for (int i = 0; i < kEvPictureCount; ++i) {
        const bool background = i == 0 || i == 4;
        const int g = CreateDrawableScreen(background ? 640 : 320, background ? 480 : 240, 0);
        FillGraphColor(g, 40 + 15 * i, 80, 200 - 10 * i);
        SetEvPictureState(es.pictures[i], background ? kPicBackground : kPicImage, g, -1);
    }
    es.choiceCount = 5;
    for (int i = 0; i < 5; ++i) std::snprintf(es.choiceTexts[i], kChoiceTextSize, "choice %d", i);
    es.choiceState = 20;
    MessageWindow.SetMessage("C3The quick brown fox jumps", "over the lazy dog, twice.", kMessageTyped, 0, true);
    MessageWindow.openAmount = 40;
    for (auto _ : state) {
        ++SceneFrameCount;
        DrawEventOverlay();
        DrawEventLayer();
    }
    ResetMessageWindow();
    ReleaseAllResources();
}
BENCHMARK(BM_EventLayersFrame)->Unit(benchmark::kMillisecond);

// Lines of the last ten keywords of the order, each found after every row
// before it: the dispatch's worst case.
void BM_LastKeywordDispatch(benchmark::State& state) {
    Stage stage;
    stage.folder.Write("data/ev/open.evt", "; stored commands act on this file\n");
    EventSystem& es = *stage.events;
    es.reader.Open("data/ev/open.evt");
    es.reader.SeekEnd();
    const char* const lines[] = {"PICTURE ..", "BOSSBUCCIEND -1", "TIMELINE_DS", "<LOAD>", "<NOLOAD>",
                                 "<CHECK> here", "TALKER_DEFINE Ann 1 2 3", "MYTKSND_DEFINE 3",
                                 "CLEAR_PIC_CACHE 0", "CLEAR_SOUND_CACHE 0"};
    int64_t n = 0;
    for (auto _ : state) {
        for (const char* line : lines) benchmark::DoNotOptimize(es.ExecuteLine(line, es.reader));
        n += 10;
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_LastKeywordDispatch);
}  // namespace

BENCHMARK_MAIN();
