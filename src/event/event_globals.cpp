#include "event/event_globals.h"

char EventFileName[kEventFileNameSize] = {};
int eventframe = 0;
EventSystem* CurrentEventSystem = nullptr;
uint8_t MsgCmdInGameDenied = 0;
