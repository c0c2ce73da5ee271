#include "dungeon/session.h"

DungeonSession* CurrentSession = nullptr;
