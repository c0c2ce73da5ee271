// A sample dungeon dived headless for the benchmarks: the kit on the dummy
// drivers with the generated pictures, a temporary writable folder, the
// virtual clock and scripted input; the game's state as a new dive finds it,
// with the fixed seed every floor is built from (`DiveBenchKit`). `DiveFrame`
// runs one whole frame of the dive stage (the frame's end with its present,
// then the play scene's update and drawing).
#pragma once

#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/dungeon_info.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "support/game_reset.h"
#include "support/dive_stage.h"
#include "support/temp_folder.h"
#include "town/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

constexpr unsigned kDiveBenchSeed = 44;

class DiveBenchKit {
public:
    // Starts the kit and loads dungeon `area`'s record; skips the benchmark
    // when either fails.
    DiveBenchKit(benchmark::State& state, int area) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        kit::SetGameFolder(GAMEDATA_DIR);
        kit::SetWritableFolder(writable_.str());
        kit::testing::UseVirtualClock(true);
        kit::testing::UseScriptedInput(true);
        started_ = StartKit() == 0;
        if (!started_) {
            state.SkipWithError("the kit did not start");
            return;
        }
        StartGameState();
        if (!LoadDungeonInfo(area, info)) {
            state.SkipWithError("no such sample dungeon");
            return;
        }
        setup.area = area;
        setup.depth = info.depth;
        setup.name = "Bench";
        ready_ = true;
    }
    ~DiveBenchKit() {
        kit::testing::ReleaseAllKeys();
        if (started_) {
            ReleaseAllResources();
            SceneSelect = 0;
            EndKit();
        }
        kit::testing::UseScriptedInput(false);
        kit::testing::UseVirtualClock(false);
    }
    DiveBenchKit(const DiveBenchKit&) = delete;
    DiveBenchKit& operator=(const DiveBenchKit&) = delete;
    bool ready() const { return ready_; }

    DungeonInfo info;
    DiveSetup setup;

private:
    static void StartGameState() {
        LoadItemTable();
        ResetGameStateForDive(kDiveBenchSeed);
    }

    TempFolder writable_;
    bool started_ = false;
    bool ready_ = false;
};

// The end of the last frame (its present and the input of the next), as the
// scene loop runs it; false when the window closed.
inline bool EndDiveFrame() {
    return EndFrame(true, FrameTiming.DrawSkip == 0, SceneFrameCount % 4 == 0 ? 4 : 0);
}

// One whole frame of the dive stage; false once the stage has ended.
inline bool DiveFrame(DiveStage& stage) {
    if (!EndDiveFrame()) return false;
    stage.Step();
    return SceneSelect == 1;
}
