// The floor-generator viewer (GameArea -1 and -2, named by "data/KT.txt"):
// builds the floor GameParams[2] / GameFloor on screen step by step, lets R
// build it again, Up and Down change the floor, F finish it at once, and Z,
// X or Esc enter the finished floor.
#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/startup_data.h"
#include "dungeon/floor_build.h"
#include "dungeon/play_update_parts.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "kit/input.h"
#include "kit/timing.h"

#include <cstdint>

namespace {
constexpr int kRoomsShownFrom = 30;
constexpr int kRoomsShownTo = 35;
constexpr int kFullBuildBatch = 1000;
// A frame of the rooms view ends long before this; it only bounds a build
// that makes no progress.
constexpr int kMaxRoomsSteps = 1000000;

bool KeyPressedNow(int key) { return GameInput.KeysNow[key] != 0 && GameInput.KeysPrevious[key] == 0; }

// Prepares the viewer's floor: the floors below it are played through.
bool Prepare(DungeonSession& s) {
    EventsSuspended = 1;
    const int area = GameArea;
    GameArea = GameParams[2];
    DungeonFrameCounter = 0;
    GameFloor = play_update::HoldFloorNumber(GameFloor);
    const bool ok = ReplayFloorsTo(&s, s.map, GameFloor);
    GameArea = area;
    UpdateInput(GameInput);
    return ok;
}

void ReleaseForRebuild(DungeonSession& s) {
    FadeOutAllBgm();
    s.ReleaseFloorResources();  // the floor font, enemy images, floor set, sounds, the MAP's variables
    ReleaseEffectGraphics();
}

void BuildRoomsView(DungeonSession& s) {
    BuildFloor(&s, s.map, 2, 0, nullptr);
    for (int i = 0; i < kMaxRoomsSteps && !s.map.IsBuildComplete(); ++i) {
        if (s.map.phase >= kRoomsShownFrom && s.map.phase <= kRoomsShownTo) break;
        BuildFloor(&s, s.map, 1, 0, nullptr);
    }
}

// F: the whole floor, presenting a frame whenever one is due. False when
// the window closes meanwhile.
bool BuildToTheEnd(DungeonSession& s) {
    while (!s.map.IsBuildComplete()) {
        BuildFloor(&s, s.map, kFullBuildBatch, 0, nullptr);
        const auto& t = FrameTiming;
        const int64_t spent = static_cast<int64_t>(GetTickMicros(0)) - static_cast<int64_t>(t.LastFrameStamp);
        if (spent >= static_cast<int64_t>(t.FrameSkip) * kViewerFrameMicros + t.WaitRemainder) {
            if (!EndFrame(false, true, 0)) return false;
        }
    }
    return true;
}
}  // namespace

namespace play_update {
bool RunViewer(DungeonSession& s) {
    if (DungeonFrameCounter < 0 && !Prepare(s)) return false;
    if (GameArea == kViewerRoomsArea) {
        BuildRoomsView(s);
    } else {
        BuildFloor(&s, s.map, (GameInput.ButtonsNow & BTN_C) ? 4 : 1, 0, nullptr);
    }
    if (KeyPressedNow(KEY_R)) {
        UpdateInput(GameInput);
        ReleaseForRebuild(s);
        LoadGameParams();
        GameFloor = GameParams[3];
        if (!Prepare(s)) return false;
    } else if (IsButtonPressedNow(0, BTN_UP, GameInput) || IsButtonPressedNow(0, BTN_DOWN, GameInput)) {
        const int step = IsButtonPressedNow(0, BTN_UP, GameInput) ? 1 : -1;
        GameFloor = HoldFloorNumber(GameFloor + step);
        GameParams[3] = GameFloor;
        ReleaseForRebuild(s);
        if (!Prepare(s)) return false;
    } else if (KeyPressedNow(KEY_F)) {
        if (!BuildToTheEnd(s)) return false;
    }
    if (s.map.IsBuildComplete() && (IsButtonPressedNow(0, BTN_Z, GameInput) || IsButtonPressedNow(0, BTN_X, GameInput) ||
                                       IsButtonPressedNow(0, BTN_ESC, GameInput))) {
        CaptureScreen();
        StartFloorView(1, 1);
        if (!LoadEffectGraphics(NOWCHARACTER)) return false;
        GameArea = GameParams[2];
        EventsSuspended = 0;
        return EnterFloorAndPlay(s);
    }
    ++DungeonFrameCounter;
    return true;
}
}  // namespace play_update
