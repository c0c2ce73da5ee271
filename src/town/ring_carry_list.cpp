/*
 * Defines the ring places, each written as -1 because zeros left by a shorter list would not mean
 * free.
 */
#include "town/ring_carry_list.h"

ItemHandle RingCarryList[kRingCarryCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
