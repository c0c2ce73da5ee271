/*
 * Runs dives through the play scene's own update and draw, steered by hooks that Start installs
 * and the destructor removes. Start must come before Step: it builds the event system and floor
 * view, registers the stage the hooks reach through g_stage, and sets the globals from which the
 * next UpdatePlay begins a dive. When a dive ends, DiveSwapped records its result and may set up
 * another within the same update.
 */
#include "support/dive_stage.h"

#include "core/game_state.h"
#include "core/loading_view.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/floor_build.h"
#include "dungeon/loading_views.h"
#include "dungeon/play_update.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "kit/testing.h"
#include "town/play_scene.h"

#include <cstring>

namespace {
uint64_t g_buildStepMicros = 0;
DiveStage* g_stage = nullptr;

// The hook takes no arguments, so its cost travels through g_buildStepMicros.
void ChargeOneStep() { kit::testing::AdvanceClock(g_buildStepMicros); }

// The floor view, charging the time each of its Steps takes on the virtual
// clock (a real frame of the view takes time too).
class TimedFloorView final : public LOADVIEW2 {
public:
    bool Step() override {
        // The time is charged before the base Step, which therefore runs with the clock already
        // advanced.
        if (DiveStage::viewStepMicros) kit::testing::AdvanceClock(DiveStage::viewStepMicros);
        return LOADVIEW2::Step();
    }
};

void CopyText(char* out, size_t size, const std::string& text) {
    std::memset(out, 0, size);
    // The last byte stays zero from the memset, so long text is cut but still terminated: an
    // 8-byte field keeps 7 characters. size must be at least 1.
    std::strncpy(out, text.c_str(), size - 1);
}

// Inside UpdatePlay, right after an ended dive was deleted: the next dive,
// when asked for, is built in the same update.
void DiveSwapped(bool toDive) {
    if (g_stage == nullptr || toDive) return;
    DiveStage& stage = *g_stage;
    ++stage.divesEnded;
    // Both results are saved before StartDive below overwrites CurrentDungeon and sets GameFloor
    // to 0.
    stage.lastDepth = CurrentDungeon.depth;
    stage.lastResult = GameFloor;
    if (stage.onDiveEnd) stage.onDiveEnd(stage);
    // Tested after onDiveEnd, so the callback can still change setup or diveAgain for this swap.
    if (stage.diveAgain) DiveStage::StartDive(stage.setup);
}
}  // namespace

LOADDRAWER* NewTimedFloorView() { return new TimedFloorView(); }

void ChargeBuildSteps(uint64_t micros) {
    g_buildStepMicros = micros;
    SetBuildStepHook(micros ? &ChargeOneStep : nullptr);
}

void PutTimedFloorView() {
    delete FloorLoadingView;
    auto* view = new TimedFloorView();
    view->counter = LOADDRAWER::kLoadViewIdle;
    view->irisX = 460;
    view->irisY = 330;
    FloorLoadingView = view;
}

DiveStage::DiveStage(DiveSetup s) : setup(std::move(s)) {}

DiveStage::~DiveStage() {
    EndPlaySession();
    if (events_) {
        ShutdownEventSystem(*events_);
        // A system that someone else has made current since Start is left in place.
        if (CurrentEventSystem == events_.get()) CurrentEventSystem = nullptr;
    }
    delete FloorLoadingView;
    FloorLoadingView = nullptr;
    ChargeBuildSteps(0);
    if (g_stage == this) {
        g_stage = nullptr;
        PlayHooks.swapWatcher = nullptr;
        PlayHooks.diveOnly = false;
    }
}

DungeonSession* DiveStage::session() const { return CurrentSession; }

void DiveStage::StartDive(const DiveSetup& setup) {
    // Starting from an empty DungeonInfo keeps fields of the previous dive from leaking into this
    // one.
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
    PutTimedFloorView();
    EventsSuspended = 0;
    DiveEnding = 0;
    ChargeBuildSteps(buildStepMicros);
    g_stage = this;
    PlayHooks.swapWatcher = &DiveSwapped;
    PlayHooks.diveOnly = true;
    StartDive(setup);
    return true;
}

void DiveStage::Step() {
    ++frame;
    if (!UpdatePlay()) {
        updateFailed = true;
        // A failed update skips drawing and both callbacks, though the frame has already been
        // counted.
        SceneSelect = kDiveStageEnded;
        return;
    }
    if (afterUpdate) afterUpdate(frame);
    DrawPlay();
    if (afterFrame) afterFrame(frame);
    // Checked last, so with maxFrames 3 the third frame is still drawn and reported.
    if (maxFrames > 0 && frame >= maxFrames) SceneSelect = kDiveStageEnded;
}
