/*
 * Defines the event globals once; they start with no event named and nothing stopped or denied.
 */
#include "event/event_globals.h"

char EventFileName[kEventFileNameSize] = {};
int eventframe = 0;
uint8_t GameMainStopped = 0;
uint8_t EventsSuspended = 0;
uint8_t FieldHidden = 0;
uint8_t MsgCmdInGameDenied = 0;
uint8_t MapViewDenied = 0;
uint8_t UseItemDenied = 0;
uint8_t DiveEnding = 0;
EventSystem* CurrentEventSystem = nullptr;
