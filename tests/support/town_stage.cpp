/*
 * Runs the play scene as a test scene: Start creates the event system, resets the map requests and
 * installs a watcher, Step runs one update and draw, and the destructor undoes the set-up. The
 * watcher is a free function, so it finds the stage through g_stage, which holds one stage at a
 * time.
 */
#include "support/town_stage.h"

#include "core/game_state.h"
#include "core/loading_view.h"
#include "dungeon/loading_views.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "kit/testing.h"
#include "support/dive_stage.h"
#include "town/play_scene.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

namespace {
TownStage* g_stage = nullptr;

void CountSwap(bool toDive) {
    if (g_stage == nullptr) return;
    if (toDive) {
        ++g_stage->divesStarted;
    } else {
        ++g_stage->divesEnded;
        // Copied at the moment of the swap, before later updates can change GameFloor.
        g_stage->lastResult = GameFloor;
    }
}
}  // namespace

TownStage::TownStage() = default;

TownStage::~TownStage() {
    DeletePlayObjects();
    delete FloorLoadingView;
    FloorLoadingView = nullptr;
    ChargeBuildSteps(0);
    // A newer stage may have taken over the watcher; then it must stay installed.
    if (g_stage == this) {
        g_stage = nullptr;
        PlayHooks.swapWatcher = nullptr;
    }
}

WMap* TownStage::map() const { return CurrentWMap; }
EventSystem* TownStage::events() const { return CurrentEventSystem; }

bool TownStage::Start() {
    CurrentEventSystem = new EventSystem();
    InitEventSystem();
    PutTimedFloorView();
    WMapReloadRequest = WMapBackgroundLoaded = WMapPointsLoaded = WMapMoveToDungeon = 0;
    WMapMoveToPoint = -1;
    EventsSuspended = 0;
    DiveEnding = 0;
    ChargeBuildSteps(DiveStage::buildStepMicros);
    g_stage = this;
    PlayHooks.swapWatcher = &CountSwap;
    return true;
}

void TownStage::Step() {
    ++frame;
    if (!UpdatePlay()) {
        updateFailed = true;
        // A failed update ends the scene without drawing or calling either hook.
        SceneSelect = kTownStageEnded;
        return;
    }
    if (afterUpdate) afterUpdate(frame);
    DrawPlay();
    if (afterFrame) afterFrame(frame);
    if (maxFrames > 0 && frame >= maxFrames) SceneSelect = kTownStageEnded;
}
