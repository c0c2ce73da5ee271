// The enemy shot family split by file: the blasts and lines (15100, 15110,
// 15120) behind the shot dispatch.
#pragma once

#include "characters/mg_table.h"

void UpdateEnemyBlastMg(DungeonSession* session, int index, const MgOwner& owner);
