#include "dungeon/session.h"

DungeonSession* CurrentSession = nullptr;
int DungeonFrameCounter = -100;
