// The scroll cast objects (2000-2999, 18000), split by family.
#pragma once

#include "characters/mg_table.h"

// Upgraded scroll (the item ID + 10 of a family).
inline int ScrollTier(int type) { return type % 20 >= 10 ? 1 : 0; }

void UpdateIceBeamScroll(DungeonSession* s, int index);     // 2100, 2110
void UpdateWhiteRayScroll(DungeonSession* s, int index);    // 2400, 2410
void UpdateSpinBladeScroll(DungeonSession* s, int index);   // 2420, 2430
void UpdateHolyRayScroll(DungeonSession* s, int index);     // 2440, 2450
void UpdateDarkMistScroll(DungeonSession* s, int index);    // 2520, 2530
