// PlayUpdate's dispatch: the viewer, the start of a dive and the floor jumps,
// entering a floor and a frame of play.
#include "dungeon/play_update.h"

#include "core/bgm.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "dungeon/play_update_parts.h"
#include "dungeon/session.h"
#include "kit/graph.h"

#include <algorithm>

namespace {
PlayStepWatcher g_watcher = nullptr;

constexpr int kFirstJump = -299;
constexpr int kLastJump = -101;
constexpr int kPlainJumpEnd = -200;  // -299 … -200 enter with the plain view
}  // namespace

void SetPlayStepWatcher(PlayStepWatcher watcher) { g_watcher = watcher; }

namespace play_update {
void Report(PlayStep step, int value) {
    if (g_watcher) g_watcher(step, value);
}

void LoadFloorFiles(MAP& map, int floor) {
    map.LoadFloorData(floor);
    Report(PlayStep::FloorDataLoaded, floor);
}

void CarryItemsOver(DungeonSession& session, int floorLeft) {
    CollectFloorItemList(&session);
    Report(PlayStep::ItemsCarried, floorLeft);
}

void CaptureScreen() { GetDrawScreenGraph(0, 0, 640, 480, WorkScreen, 1); }

void StartFloorView(int iris, int own) {
    if (FloorLoadingView) FloorLoadingView->Start(iris, own);
}

int HoldFloorNumber(int floor) { return std::clamp(floor, 1, kMaxFloorNumber); }
}  // namespace play_update

bool PlayUpdate() {
    using namespace play_update;
    DungeonSession* session = CurrentSession;
    if (session == nullptr) return true;
    DungeonSession& s = *session;
    if (GameArea < 0) {
        if (GameArea == kViewerStepArea || GameArea == kViewerRoomsArea) return RunViewer(s);
        ++DungeonFrameCounter;
        return true;
    }
    if (GameFloor == 0) {
        // The start of a dive.
        DungeonFrameCounter = 0;
        s.ResetFloorState();
        StartFloorView(1, 1);
        FloorReached = 0;  // a new dive: nothing reached yet
        GameFloor = 1;
        LoadFloorFiles(s.map, 1);
        return EnterFloorAndPlay(s);
    }
    if (GameFloor >= kFirstJump && GameFloor <= kLastJump) {
        // A jump to floor -GameFloor mod 100; floor 0 (-200) is held to 1.
        const int target = HoldFloorNumber(-GameFloor % 100);
        FadeOutAllBgm();
        CaptureScreen();
        StartFloorView(GameFloor <= kPlainJumpEnd ? 0 : 1, 1);
        s.ReleaseFloorResources();
        if (!ReplayFloorsTo(&s, s.map, target)) return false;
        GameFloor = target;
        return EnterFloorAndPlay(s);
    }
    if (GameFloor < 0) {
        ++DungeonFrameCounter;
        return true;
    }
    if (DungeonFrameCounter >= 0) return PlayOneFrame(s);
    return EnterFloorAndPlay(s);
}
