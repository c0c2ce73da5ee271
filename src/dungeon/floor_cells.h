// What the rest of the game asks of the live floor's cells.
#pragma once

class DungeonSession;

// The code of the live floor cell at (x, y) in whole cells (FloorCellCode:
// walls 0 … 29, rooms 30 … 299, roads 20000 … 29999). Until the floor grid
// exists this is 0 everywhere; the field's version answers a cell outside
// the floor with the code of the floor's edge rules.
int GetFloorCell(const DungeonSession* session, int x, int y);

// Whether the heroine may rest at a cell of that code on this floor. Until
// the floor's settings exist every code allows it; the field's version asks
// the floor's rest settings for switches (50 … 52), chests and the start
// (70 … 73, 120), room effects (150 … 169) and warps (200 … 299).
bool IsRoomCircleActive(int cellCode, const DungeonSession* session);
