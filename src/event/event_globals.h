// The event runner's globals that the rest of the game writes or tests.
#pragma once

#include <cstdint>

class EventSystem;

// Name of the event to run or running; empty when none. Numeric events are
// written "%06d".
constexpr int kEventFileNameSize = 37;
extern char EventFileName[kEventFileNameSize];

// Frames the running event has run; -1 asks the runner to start the event
// named in EventFileName.
extern int eventframe;

// 1: the dungeon and world-map updates hold the game world still.
extern uint8_t GameMainStopped;
// 1 while a floor is built or the camp menu is open: the runner only
// animates the pictures and the sound fades.
extern uint8_t EventsSuspended;
// 1: the field and world-map drawing is skipped.
extern uint8_t FieldHidden;
// 1: the heroine's own messages, the map view and item use are withheld.
extern uint8_t MsgCmdInGameDenied;
extern uint8_t MapViewDenied;
extern uint8_t UseItemDenied;
// Set while the heroine falls or leaves the dungeon: Esc also ends a
// WAIT_BUTTON then.
extern uint8_t DiveEnding;

// The event system of the game in play; null outside the play scene.
extern EventSystem* CurrentEventSystem;
