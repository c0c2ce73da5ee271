// The dungeon's per-frame update: the start of a dive, building and entering
// floors under the floor loading view, one frame of play (enemies, heroine,
// magic objects, map effects, timers) with the camp menu, the system menu and
// a focused object taking parts of it over, the exit to the next floor, the
// end of the dive, and the floor-generator viewer. The next floor is built in
// the background after each drawn frame.
#pragma once

class DungeonSession;
class MAP;

// The generator viewer's areas ("data/KT.txt" names them in GameParams[2]):
// -1 steps the build one step a frame, -2 shows the rooms before the roads.
constexpr int kViewerStepArea = -1;
constexpr int kViewerRoomsArea = -2;
// The view counter the next floor is pre-built to while a floor is entered.
constexpr int kEntryPrebuildCount = 25;
// The background build's time budget after a drawn frame, µs.
constexpr int kBackgroundBuildMicros = 8000;
// The viewer's full build presents a frame after this much time per frame skip.
constexpr int kViewerFrameMicros = 12000;
// Frames between the floor's extra enemy groups.
constexpr int kExtraGroupPeriod = 1960;
// A light's frames before it goes out.
constexpr int kLightFrames = 1900;
// The highest floor a dive or the viewer can name.
constexpr int kMaxFloorNumber = 99;

// One update of the dungeon in play (CurrentSession must exist). False when a
// loading view asked to stop, a floor could not be entered, or the window
// closed during the viewer's full build; the play scene then stops at once.
// After a true result with GameArea at -10 or below, the play scene deletes
// the session (EndPlaySession).
bool PlayUpdate();

// Deletes CurrentSession. A camp menu still open closes as if left first (the
// gear and rings it lent, the stopped game and the message window go back).
void EndPlaySession();

// After a drawn frame: builds the next floor (phases below 80) until 8000 µs
// plus the frame remainder have passed since the frame's time stamp.
void AdvanceFloorBuild();

// Rebuilds the dive from floor 1 up to `target` (1 … 99) without showing
// the floors, carrying each floor's items over; the MAP then holds the target
// prepared (phase 1). GameArea and GameFloor are kept. False when a floor
// could not be entered.
bool ReplayFloorsTo(DungeonSession* session, MAP& map, int target);

// The steps of one play frame in their order, and the floor changes,
// reported to a watcher that a test may install (none in the game).
enum class PlayStep {
    FloorDataLoaded,  // value: the floor whose files were read
    ItemsCarried,     // value: the floor left
    ExtraGroup,
    Tutorial,
    DropAges,
    SwitchLock,
    Lights,
    MapEffects,
    Enemies,
    Heroine,
    MagicObjects,
    PlayFrameAdvanced,
    GearRotation,
    ExitTest,
    FrameCounted,
};
using PlayStepWatcher = void (*)(PlayStep step, int value);
void SetPlayStepWatcher(PlayStepWatcher watcher);
