// The save files' own pseudo-random generator (xorshift-128 with the shifts
// 11, 19 and 8) and every constant of the masking it drives. The slot and
// general files are written and read through the same draws, so each
// constant here is part of the file format: changing one makes every
// existing save fail its check bytes.
#pragma once

#include <cstdint>

struct SaveScramblerState {
    uint32_t x, y, z, w;
};
extern SaveScramblerState SaveScrambler;

// x = c, y = c + a, z = c + b, w = c + d, then a warm-up whose draws are
// dropped.
void SeedSaveScrambler(uint32_t c, uint32_t a, uint32_t b, uint32_t d);
// One step; the draw (the new w).
uint32_t NextSaveScrambler();
// Swaps entries [p % 16] and [q % 16] for kSaveShuffleRounds draw pairs.
void ShuffleSaveTable(int table[16]);

namespace save_format {
// Generator.
constexpr uint32_t kWarmupModulus = 13;
constexpr uint32_t kWarmupMinimum = 7;
constexpr int kShuffleRounds = 24;
constexpr uint32_t kStartWords[4] = {0x1234567Bu, 0x0BADF00Du, 0x5EED5EEDu, 0x600DCAFEu};

// Slot seed from the play time t.
constexpr uint32_t kTimeSeedModulus = 65521;
constexpr uint32_t kTimeSeedMultiplier = 2654435761u;
constexpr uint32_t kTimeSeedAddend = 0x9E3779B9u;
constexpr uint32_t kTimeSeedA = 0x6A09E667u, kTimeSeedB = 0xBB67AE85u, kTimeSeedD = 0x3C6EF372u;

// GFB flag pairs and their four check bytes.
constexpr uint32_t kSetModulus = 251;    // M1
constexpr uint32_t kClearAddend = 97;    // A1
constexpr uint32_t kClearModulus = 256;  // M2
constexpr uint32_t kRedrawAddend = 13;   // A2
constexpr uint32_t kRedrawModulus = 256; // M3
constexpr uint32_t kFlagChecks[4] = {256, 251, 241, 239};  // C1 … C4

// GFC tables: 16 running sums of 1 + draw % kCounterStep (16 × 15 = 240).
constexpr uint32_t kCounterStep = 15;  // M4
constexpr int kSettingAddend = 77;

// Gear: empty slots skip draws, first kGearSkip then kGearSkipStep more each.
constexpr int kGearSkip = 3;
constexpr int kGearSkipStep = 2;
constexpr uint32_t kGearSeedC = 0x1F3D5B79u, kGearSeedA = 40009, kGearSeedB = 50021, kGearSeedD = 0x7C0FFEE1u;
constexpr uint32_t kCheckModulus = 256;  // C, every later check byte

constexpr int kRingAddend = 90;
constexpr uint32_t kRingSeedC = 0x2545F491u, kRingSeedA = 30011, kRingSeedB = 60013, kRingSeedD = 0x4F1BBCDCu;

constexpr uint32_t kMoneySeedC = 0x68E31DA4u, kMoneySeedA = 0x1B56C4E9u, kMoneySeedB = 20011, kMoneySeedD = 0x3A8F05C5u;

constexpr uint32_t kHomeCountModulus = 157;  // M5
constexpr uint32_t kHomeSeedC = 70001, kHomeSeedA = 0x2F7A1E43u, kHomeSeedMul = 0x9D2C5681u, kHomeSeedB = 0x0CA6B3F1u,
                   kHomeSeedD = 80021;

constexpr uint32_t kRecipeFlagModulus = 253;  // M6
constexpr uint32_t kRecipeSeedC = 90001, kRecipeSeedA = 0x7E95761Eu, kRecipeMulA = 0x5851F42Du,
                   kRecipeMulB = 0x14057B7Fu, kRecipeSeedB = 0x61C88647u, kRecipeSeedD = 100003;

constexpr uint32_t kStatSeedA = 110017, kStatSeedB = 120011, kStatSeedD = 130021;

// The general file.
constexpr uint32_t kGeneralWords[4] = {0x47454E31u, 0x13579BDFu, 0x2468ACE0u, 0x0F1E2D3Cu};
constexpr uint32_t kStockCountModulus = 149;  // M7
constexpr uint32_t kStockSeedC = 140009, kStockSeedA = 0x3C6EF35Fu, kStockSeedMul = 0x6C078965u, kStockSeedB = 0x0B2D3F17u,
                   kStockSeedD = 150001;
}  // namespace save_format
