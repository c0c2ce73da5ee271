// The floor service objects split by file behind the mine-spell dispatch.
#pragma once

#include "characters/mg_table.h"

// The counter of the rock lumps' sizes (0 … 5), advanced by every new lump.
extern int RockLumpCounter;

void UpdateBubbleMg(DungeonSession* session, int index);                              // 24920
void UpdateFloorWatcherMg(DungeonSession* session, int index, const MgOwner& owner);  // 24900 … 24925
