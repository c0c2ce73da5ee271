// The play scene (scene 1): from the moment the title has written or read a
// save slot until the player quits to the title. It owns the event system
// for the whole scene and, chosen every frame by GameArea, either the world
// map (CurrentWMap, GameArea -10 or below) or a dive (CurrentSession); a
// dive that starts or ends swaps the two inside one update, so a frame always
// ends with the object that matches GameArea. Both are built lazily by the
// first update that needs them (after srand(0) and SeedRandom).
//
// The quit: the system menu leaves a LOADVIEW3 in TitleLoadingView; while it
// runs Z does nothing, and at its count 162 the scene hands over to the title
// (SceneSelect 0), which takes the view over while it loads.
#pragma once

#include "core/scene.h"

class DungeonSession;
class LOADDRAWER;
struct DungeonInfo;

// The quit view's count at which the title takes over.
constexpr int kQuitViewHandOver = 162;
// The count the start-of-play view of a new game is stepped to inside Start.
constexpr int kNewGameViewCount = 450;
// A frame's update reruns at most this often (a swap or a menu set-up).
constexpr int kUpdatePassLimit = 8;

class scPlay final : public Scene {
public:
    scPlay() = default;
    // Frees the dive, the map, the event system (ShutdownEventSystem), the
    // music, the effect pictures' flag and both views.
    ~scPlay() override;
    // A fresh play state under the start-of-play view; false ends the program
    // (the window closed while the sounds loaded: TitleMessageCode 1000).
    bool Start() override;
    void Step() override;
};

// The start-of-play view (LOADVIEW4 for a new story, else LOADVIEW1); null
// once it has run out or on a start from "data/KT.txt".
extern LOADDRAWER* PlayStartView;

// One update of the map or the dive and one event frame; false stops this
// frame's drawing (and, with SceneSelect still 1, returns to the title).
bool UpdatePlay();
// Draws the frame, honouring frame skip, then steps the views.
void DrawPlay();
// Deletes the dive, the map and the event system (after ShutdownEventSystem),
// in that order, leaving their pointers null.
void DeletePlayObjects();
// The empty dive record: id 0xFFFF, texts empty, limits 0, depth 1.
void ClearPlayRecord(DungeonInfo& info);

// The drawing steps of DrawPlay, in the order they run (for a watcher).
enum class PlayDraw {
    Clear, WorldMap, EventOverlay, DungeonPanel, EventLayer, Field, FieldReduced, HudAndCampMenu, FloorBuild,
    BgmTitle, StartView, FloorView, TitleView,
};

// Test seams: the dive maker (null: a new DungeonSession), the floor view
// maker (null: a LOADVIEW2), a watcher of DrawPlay's steps and a call before
// each Step of the new game's start view inside Start (a virtual clock
// moves there).
struct PlaySceneHooks {
    DungeonSession* (*makeSession)() = nullptr;
    LOADDRAWER* (*makeFloorView)() = nullptr;
    void (*drawWatcher)(PlayDraw) = nullptr;
    void (*beforeStartViewStep)() = nullptr;
    // Called inside UpdatePlay when one play object was deleted for the
    // other: toDive true after the map went, false after the dive went (its
    // result then in GameFloor for the map's first update).
    void (*swapWatcher)(bool toDive) = nullptr;
    // Dives alone: with GameArea -10 or below no map is built and the update
    // runs only the event frame (a watcher may set the next dive up).
    bool diveOnly = false;
};
extern PlaySceneHooks PlayHooks;
