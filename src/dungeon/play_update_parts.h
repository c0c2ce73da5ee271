// The pieces of PlayUpdate shared by its files (play_update.cpp,
// play_frame.cpp, floor_entry.cpp, floor_viewer.cpp).
#pragma once

#include "dungeon/play_update.h"

class DungeonSession;
class MAP;

namespace play_update {
// Reports a step to the test watcher, if any.
void Report(PlayStep step, int value = 0);
// MAP::LoadFloorData and CollectFloorItemList, reported.
void LoadFloorFiles(MAP& map, int floor);
// `floorLeft` is the floor the items lie on (reported).
void CarryItemsOver(DungeonSession& session, int floorLeft);
// Captures the whole screen into WorkScreen (the loading view's backdrop).
void CaptureScreen();
// Starts FloorLoadingView with the two flags, if there is one.
void StartFloorView(int iris, int own);
// C and then D: enters the floor under the loading view and plays a frame.
bool EnterFloorAndPlay(DungeonSession& session);
// D: one frame of play and what follows it (gear, exit, frame count).
bool PlayOneFrame(DungeonSession& session);
// A: the generator viewer.
bool RunViewer(DungeonSession& session);
// A target floor held to 1 … 99.
int HoldFloorNumber(int floor);
}  // namespace play_update
