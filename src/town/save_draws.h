// The draws the slot and general files share between their writer and
// their reader: the flag pairs, the counter tables and every reseed. Both
// sides call these in the same order, so a file reads back only through the
// very draws that wrote it.
#pragma once

#include <cstdint>

constexpr int kSaveCheckRun = 133;  // check bytes after the statistics and the stock
constexpr int kHomeCheckRun = 21;
constexpr int kRingCheckRun = 4;

// Seeds the slot file's generator from the play time of its head.
void SeedFromPlayTime(uint32_t t);
// Seeds the general file's generator.
void SeedGeneralFile();

// The 200 flag pairs and the start pair, drawn after the slot's seed.
struct SaveFlagPairs {
    uint8_t set[200];
    uint8_t clear[200];
    int start;
};
void DrawSaveFlagPairs(SaveFlagPairs& pairs);
// Draws and shuffles one counter's 16 strictly rising values.
void DrawSaveCounterTable(int table[16]);
// Skip count of an empty gear slot.
int GearSkipCount(int slot);
// The reseeds after each plain value.
void ReseedAfterGear(int id, int charges);
void ReseedAfterRing(int id, int charges);
void ReseedAfterMoney(int money);
void ReseedAfterHomeEntry(int id, int charges, int count);
void ReseedAfterRecipe(int id, int firstFlag, int secondFlag);
void ReseedAfterStatistic(uint32_t value);
void ReseedAfterStockEntry(int id, int charges, int count);
// One check byte drawn with the common modulus.
uint8_t DrawCheckByte();
