// The game's chance: Marsaglia's xorshift-128, seeded from the clock, with a
// table of 128 values that cheap per-frame choices index by a frame counter.
#pragma once

#include <cstdint>

struct XorshiftWords {
    uint32_t x, y, z, w;
};
extern XorshiftWords XorshiftState;

constexpr int kRandomTableSize = 128;
constexpr uint32_t kRandomTableModulus = 2147483000u;
extern int RandomTable[kRandomTableSize];
extern uint32_t SeedCallCounter;

// Seeds from the clock (plus the call count) and refills RandomTable.
void SeedRandom();
// Tests only (the game never sets it): while a fixed seed is set, SeedRandom
// seeds from it instead of the clock; the call counter still counts.
void SetFixedRandomSeed(uint32_t seed);
void ClearFixedRandomSeed();
// The seeding step itself, from a given s.
void SeedRandomFrom(uint32_t s);
uint32_t NextRandom();
// Mixes `count` elements of `elementSize` bytes in place.
void ShuffleArray(void* array, int count, int elementSize);
