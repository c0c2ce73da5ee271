// What the heroine has at hand: the three quick-use gear items of the gear
// ring (slot 0 the selected one) and her five ring places.
#pragma once

#include "items/item_handle.h"

#include <cstdint>

constexpr int kGearSlotCount = 3;
constexpr int kRingSlotCount = 5;

// Copies of handles held in the current bag; -1 free.
extern ItemHandle GearSlots[kGearSlotCount];
// Worn rings; -1 empty.
extern ItemHandle RingSlots[kRingSlotCount];

// Gear-item uses not charged yet, parallel to the heroine's own magic
// objects: (uses - 1) × 8 + gear slot (0 … 2), -1 empty.
constexpr int kQuickUseLogSize = 16;
extern int8_t QuickUseLog[kQuickUseLogSize];
// Pays one entry: its uses come off its gear slot (an item used up leaves
// the slot, -1); an entry naming no gear slot is cleared unpaid. The entry
// becomes -1.
void PayQuickUseEntry(int8_t& entry);
