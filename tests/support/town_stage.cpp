#include "support/town_stage.h"

#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "dungeon/loading_views.h"
#include "dungeon/play_update.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_layers.h"
#include "event/event_system.h"
#include "kit/frame.h"
#include "kit/testing.h"
#include "support/dive_stage.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

#include <cstdlib>
#include <new>

namespace {
// The floor view, each of its frames charged on the virtual clock.
class TimedFloorView final : public LOADVIEW2 {
public:
    bool Step() override {
        if (DiveStage::viewStepMicros) kit::testing::AdvanceClock(DiveStage::viewStepMicros);
        return LOADVIEW2::Step();
    }
};

// A menu that asks for its set-up is built in the same frame; a bound keeps
// a test's bad state from looping.
constexpr int kUpdatePasses = 4;
}  // namespace

TownStage::TownStage() = default;

TownStage::~TownStage() {
    delete CurrentSession;
    CurrentSession = nullptr;
    map_.reset();
    if (events_) {
        ShutdownEventSystem(*events_);
        if (CurrentEventSystem == events_.get()) CurrentEventSystem = nullptr;
    }
    delete FloorLoadingView;
    FloorLoadingView = nullptr;
    ChargeBuildSteps(0);
}

bool TownStage::Start() {
    events_ = std::make_unique<EventSystem>();
    CurrentEventSystem = events_.get();
    InitEventSystem();
    delete FloorLoadingView;
    auto* view = new TimedFloorView();
    view->counter = LOADDRAWER::kLoadViewIdle;
    view->irisX = 460;
    view->irisY = 330;
    FloorLoadingView = view;
    WMapReloadRequest = WMapBackgroundLoaded = WMapPointsLoaded = WMapMoveToDungeon = 0;
    WMapMoveToPoint = -1;
    EventsSuspended = 0;
    DiveEnding = 0;
    ChargeBuildSteps(DiveStage::buildStepMicros);
    return true;
}

void TownStage::End() {
    updateFailed = true;
    SceneSelect = kTownStageEnded;
}

bool TownStage::UpdateOnce() {
    if (GameArea <= -10) {
        if (!map_) {
            std::srand(0);
            SeedRandom();
            map_.reset(new (std::nothrow) WMap);
            if (!map_) return End(), true;
        }
        map_->UpdateWorldMap();
        if (GameArea > -10) {
            map_.reset();
            ++divesStarted;
            return false;
        }
    } else {
        if (!CurrentSession) {
            std::srand(0);
            SeedRandom();
            CurrentSession = new (std::nothrow) DungeonSession();
            if (!CurrentSession) return End(), true;
        }
        if (!PlayUpdate()) return End(), true;
        if (GameArea <= -10) {
            delete CurrentSession;
            CurrentSession = nullptr;
            ++divesEnded;
            lastResult = GameFloor;
            return false;
        }
    }
    UpdateMoneyShown();
    if (!RunEventFrame()) return End(), true;
    return !(CurrentSession == nullptr && GameFloor >= 20000 && PlayFrame < 0);
}

void TownStage::Step() {
    ++frame;
    for (int pass = 0; pass < kUpdatePasses && !UpdateOnce(); ++pass) {
    }
    if (updateFailed) return;
    if (afterUpdate) afterUpdate(frame);
    DecideDrawSkip();
    if (FrameTiming.DrawSkip == 0) {
        ClearDrawTarget();
        DrawEventOverlay();
        DrawEventLayer();
        if (CurrentSession && GameArea > 0 && GameFloor > 0) AdvanceFloorBuild();
        if (FloorLoadingView) FloorLoadingView->Step();
    }
    if (afterFrame) afterFrame(frame);
    if (maxFrames > 0 && frame >= maxFrames) SceneSelect = kTownStageEnded;
}
