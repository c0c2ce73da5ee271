/*
 * Defines the shared equipment arrays, with each place starting empty at -1.
 */
#include "items/equipment.h"

ItemHandle GearSlots[kGearSlotCount] = {-1, -1, -1};
ItemHandle RingSlots[kRingSlotCount] = {-1, -1, -1, -1, -1};
int8_t QuickUseLog[kQuickUseLogSize] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
