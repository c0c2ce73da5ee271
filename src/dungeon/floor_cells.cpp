#include "dungeon/floor_cells.h"

int GetFloorCell(const DungeonSession*, int, int) { return 0; }

bool IsRoomCircleActive(int, const DungeonSession*) { return true; }
