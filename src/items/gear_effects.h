// What rings and gear items do: whenever the heroine's stat block is rebuilt,
// each ring in use and each gear item changes it once, by its item ID and its
// values A, B and C (value1 … value3).
#pragma once

#include "characters/player_stats.h"
#include "items/item_handle.h"

// Applies one ring or gear item to a stat block. Nothing for a negative
// handle, a handle without a record or an ID without an effect.
void ApplyGearEffect(ItemHandle h, PlayerStats& block);

// The elemental rings: 12000 + 100 e + m with element e 0 … 6 and m 10 … 29.
bool IsElementalRingId(int id);
