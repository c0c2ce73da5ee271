// The rings the heroine takes into her next dive, chosen in town on the gear
// screen (which shows them as its ten ring places) and saved with the game.
#pragma once

#include "items/item_handle.h"

constexpr int kRingCarryCount = 10;

// -1 free.
extern ItemHandle RingCarryList[kRingCarryCount];
