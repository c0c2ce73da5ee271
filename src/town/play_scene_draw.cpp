// The play scene's drawing order.
#include "town/play_scene.h"

#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/loading_view.h"
#include "dungeon/field_draw.h"
#include "dungeon/map_effects.h"
#include "dungeon/play_update.h"
#include "dungeon/session.h"
#include "event/event_layers.h"
#include "kit/frame.h"
#include "town/options.h"
#include "town/system_menu.h"
#include "town/wmap_draw.h"
#include "town/world_map.h"

namespace {
// Called just before the step it names, so a watcher sees the order even if the step draws
// nothing.
void Note(PlayDraw step) {
    if (PlayHooks.drawWatcher) PlayHooks.drawWatcher(step);
}

// Later steps paint over earlier ones: the event overlay lies on the map but under the dungeon
// panel, and the event layer covers all three.
void DrawTown() {
    Note(PlayDraw::Clear);
    ClearDrawTarget();
    Note(PlayDraw::WorldMap);
    DrawWorldMap();
    Note(PlayDraw::EventOverlay);
    DrawEventOverlay();
    Note(PlayDraw::DungeonPanel);
    DrawDungeonPanel();
    Note(PlayDraw::EventLayer);
    DrawEventLayer();
}

void DrawDive(DungeonSession* session) {
    // A negative area draws none of the dive; only the two viewer areas clear the target.
    if (GameArea < 0) {
        if (GameArea == kViewerStepArea || GameArea == kViewerRoomsArea) {
            Note(PlayDraw::Clear);
            ClearDrawTarget();
        }
        return;
    }
    // Without a floor the build below is not advanced either.
    if (GameFloor <= 0) return;
    // Below 255 the target is not cleared, so its earlier contents stay beneath the field.
    if (FieldFadeLevel == 255) {
        Note(PlayDraw::Clear);
        ClearDrawTarget();
    }
    // From difficulty 3 up, opening the system menu switches to the reduced field.
    const bool reduced = SystemMenuOpen && GameRank >= 3;
    Note(reduced ? PlayDraw::FieldReduced : PlayDraw::Field);
    DrawField(session, reduced);
    Note(PlayDraw::EventOverlay);
    DrawEventOverlay();
    Note(PlayDraw::HudAndCampMenu);
    DrawHudThenCampMenu();
    Note(PlayDraw::EventLayer);
    DrawEventLayer();
    Note(PlayDraw::FloorBuild);
    AdvanceFloorBuild();
}
}  // namespace

void DrawPlay() {
    DecideDrawSkip();
    // Leaves before the views are stepped, so the views and the floor build advance here only on
    // drawn frames.
    if (FrameTiming.DrawSkip) return;
    if (CurrentWMap != nullptr && GameArea <= -10) {
        DrawTown();
    } else if (CurrentSession != nullptr) {
        DrawDive(CurrentSession);
    } else {
        Note(PlayDraw::EventOverlay);
        DrawEventOverlay();
        Note(PlayDraw::EventLayer);
        DrawEventLayer();
    }
    Note(PlayDraw::BgmTitle);
    DrawBgmTitle();
    if (PlayStartView != nullptr) {
        Note(PlayDraw::StartView);
        PlayStartView->Step();
        // A view back at its idle count has run out. The floor view below is not deleted this way;
        // it stays until the scene's destructor.
        if (PlayStartView->counter <= LOADDRAWER::kLoadViewIdle) {
            delete PlayStartView;
            PlayStartView = nullptr;
        }
    }
    if (FloorLoadingView != nullptr) {
        Note(PlayDraw::FloorView);
        FloorLoadingView->Step();
    }
    if (TitleLoadingView != nullptr) {
        Note(PlayDraw::TitleView);
        // This stepping moves the count that scPlay::Step compares with kQuitViewHandOver.
        TitleLoadingView->Step();
    }
}
