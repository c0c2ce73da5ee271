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

// The event system of the game in play; null outside the play scene.
extern EventSystem* CurrentEventSystem;

// 1: the heroine's own messages (hunger, pickups, action-key hints) are not
// put into the message window; set while an event runs.
extern uint8_t MsgCmdInGameDenied;
