#include "support/dive_stage.h"

#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/field_draw.h"
#include "dungeon/floor_build.h"
#include "dungeon/loading_views.h"
#include "dungeon/map_effects.h"
#include "dungeon/play_update.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_layers.h"
#include "event/event_system.h"
#include "kit/frame.h"
#include "kit/testing.h"
#include "town/options.h"
#include "town/system_menu.h"

#include <cstring>
#include <new>

namespace {
uint64_t g_buildStepMicros = 0;

void ChargeOneStep() { kit::testing::AdvanceClock(g_buildStepMicros); }

// The floor view, charging the time each of its Steps takes on the virtual
// clock (a real frame of the view takes time too).
class StageFloorView final : public LOADVIEW2 {
public:
    bool Step() override {
        if (DiveStage::viewStepMicros) kit::testing::AdvanceClock(DiveStage::viewStepMicros);
        return LOADVIEW2::Step();
    }
};

void CopyText(char* out, size_t size, const std::string& text) {
    std::memset(out, 0, size);
    std::strncpy(out, text.c_str(), size - 1);
}
}  // namespace

LOADDRAWER* NewTimedFloorView() { return new StageFloorView(); }

void ChargeBuildSteps(uint64_t micros) {
    g_buildStepMicros = micros;
    SetBuildStepHook(micros ? &ChargeOneStep : nullptr);
}

DiveStage::DiveStage(DiveSetup s) : setup(std::move(s)) {}

DiveStage::~DiveStage() {
    EndPlaySession();
    if (events_) {
        ShutdownEventSystem(*events_);
        if (CurrentEventSystem == events_.get()) CurrentEventSystem = nullptr;
    }
    delete FloorLoadingView;
    FloorLoadingView = nullptr;
    ChargeBuildSteps(0);
}

DungeonSession* DiveStage::session() const { return CurrentSession; }

void DiveStage::StartDive(const DiveSetup& setup) {
    CurrentDungeon = DungeonInfo{};
    CopyText(CurrentDungeon.name, sizeof CurrentDungeon.name, setup.name);
    CopyText(CurrentDungeon.floor_view, sizeof CurrentDungeon.floor_view, setup.floorView);
    CopyText(CurrentDungeon.last_floor, sizeof CurrentDungeon.last_floor, setup.lastFloor);
    CurrentDungeon.depth = static_cast<int16_t>(setup.depth);
    CurrentDungeon.id = static_cast<int16_t>(setup.area);
    preField = static_cast<uint16_t>(setup.preField);
    GameArea = setup.area;
    GameFloor = 0;
}

bool DiveStage::Start() {
    events_ = std::make_unique<EventSystem>();
    CurrentEventSystem = events_.get();
    InitEventSystem();
    delete FloorLoadingView;
    auto* view = new StageFloorView();
    view->counter = LOADDRAWER::kLoadViewIdle;
    view->irisX = 460;
    view->irisY = 330;
    FloorLoadingView = view;
    EventsSuspended = 0;
    DiveEnding = 0;
    ChargeBuildSteps(buildStepMicros);
    StartDive(setup);
    return true;
}

void DiveStage::Step() {
    ++frame;
    if (CurrentSession == nullptr && GameArea > -10) {
        SeedRandom();
        CurrentSession = new (std::nothrow) DungeonSession();
    }
    if (CurrentSession) {
        if (!PlayUpdate()) {
            updateFailed = true;
            SceneSelect = kDiveStageEnded;
            return;
        }
        if (GameArea <= -10) {
            EndPlaySession();
            ++divesEnded;
            lastDepth = CurrentDungeon.depth;
            lastResult = GameFloor;
            if (onDiveEnd) onDiveEnd(*this);
            if (diveAgain) StartDive(setup);
        }
    }
    if (!RunEventFrame()) {
        updateFailed = true;
        SceneSelect = kDiveStageEnded;
        return;
    }
    if (afterUpdate) afterUpdate(frame);
    DecideDrawSkip();
    if (FrameTiming.DrawSkip == 0) {
        DungeonSession* s = CurrentSession;
        if (s && GameArea < 0) {
            if (GameArea == kViewerStepArea || GameArea == kViewerRoomsArea) ClearDrawTarget();
        } else if (s && GameFloor > 0) {
            if (FieldFadeLevel == 255) ClearDrawTarget();
            DrawField(s, SystemMenuOpen && GameRank >= 3);
            DrawEventOverlay();
            DrawHudThenCampMenu();
            DrawEventLayer();
            AdvanceFloorBuild();
        } else if (!s) {
            DrawEventOverlay();
            DrawEventLayer();
        }
        DrawBgmTitle();
        if (FloorLoadingView) FloorLoadingView->Step();
    }
    if (afterFrame) afterFrame(frame);
    if (maxFrames > 0 && frame >= maxFrames) SceneSelect = kDiveStageEnded;
}
