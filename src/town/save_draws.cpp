/*
 * Produces the numbers and seeds that the save files are built on. One generator from the
 * scrambler is the shared state: the two Seed functions start it, Draw takes its next number, and
 * the Reseed functions draw first and then seed it again from those draws and the value just
 * handled. Every result therefore depends on all calls since the last starting seed, and one draw
 * more, fewer or out of order changes what follows.
 */
#include "town/save_draws.h"

#include "town/save_scrambler.h"

using namespace save_format;

namespace {
uint32_t Draw() { return NextSaveScrambler(); }
}  // namespace

// Only the remainder of the play time counts, so times a multiple of kTimeSeedModulus apart give
// the same seed.
void SeedFromPlayTime(uint32_t t) {
    SeedSaveScrambler((t % kTimeSeedModulus) * kTimeSeedMultiplier + kTimeSeedAddend, kTimeSeedA, kTimeSeedB,
                      kTimeSeedD);
}

void SeedGeneralFile() { SeedSaveScrambler(kGeneralWords[0], kGeneralWords[1], kGeneralWords[2], kGeneralWords[3]); }

// One array fills upwards and the other downwards: the first round sets set[0] and clear[199].
void DrawSaveFlagPairs(SaveFlagPairs& pairs) {
    for (int r = 0; r < 200; ++r) {
        const uint32_t p = Draw();
        const uint32_t q = Draw();
        pairs.set[r] = static_cast<uint8_t>(p % kSetModulus);
        pairs.clear[199 - r] = static_cast<uint8_t>((q + kClearAddend) % kClearModulus);
    }
    // This needs both arrays complete, since clear[r] comes from round 199 - r. Equal values could
    // not tell set from clear, so set is drawn again until they differ; these extra draws also
    // advance the generator.
    for (int r = 0; r < 200; ++r) {
        while (pairs.set[r] == pairs.clear[r]) pairs.set[r] = static_cast<uint8_t>((Draw() + kRedrawAddend) % kRedrawModulus);
    }
    pairs.start = static_cast<int>(Draw() % 200);
}

// Each step adds at least 1, so the 16 values are distinct: steps 4, 1 and 7 give 4, 5 and 12
// before the shuffle.
void DrawSaveCounterTable(int table[16]) {
    int sum = 0;
    for (int k = 0; k < 16; ++k) {
        sum += 1 + static_cast<int>(Draw() % kCounterStep);
        table[k] = sum;
    }
    ShuffleSaveTable(table);
}

int GearSkipCount(int slot) { return kGearSkip + slot * kGearSkipStep; }

// The draws go into p and q first because C++ does not fix the order in which arguments are
// evaluated; two Draw calls inside the argument list could swap. The other reseeds keep to this
// too.
void ReseedAfterGear(int id, int charges) {
    const uint32_t p = Draw();
    const uint32_t q = Draw();
    SeedSaveScrambler(static_cast<uint32_t>(id + charges) + kGearSeedC, q % kGearSeedA, p % kGearSeedB, kGearSeedD);
}

void ReseedAfterRing(int id, int charges) {
    const uint32_t p = Draw();
    const uint32_t q = Draw();
    SeedSaveScrambler(static_cast<uint32_t>(id + charges) + kRingSeedC, q % kRingSeedA, p % kRingSeedB, kRingSeedD);
}

// Takes a single draw, unlike its neighbours; the money itself feeds two of the four seeds.
void ReseedAfterMoney(int money) {
    const uint32_t p = Draw();
    const auto m = static_cast<uint32_t>(money);
    SeedSaveScrambler(m + kMoneySeedC, m + kMoneySeedA, p % kMoneySeedB, kMoneySeedD);
}

void ReseedAfterHomeEntry(int id, int charges, int count) {
    const uint32_t p = Draw();
    const uint32_t q = Draw();
    SeedSaveScrambler(q % kHomeSeedC, static_cast<uint32_t>(id + charges) + kHomeSeedA,
                      static_cast<uint32_t>(count) * kHomeSeedMul + kHomeSeedB, p % kHomeSeedD);
}

void ReseedAfterRecipe(int id, int firstFlag, int secondFlag) {
    const uint32_t p = Draw();
    const uint32_t q = Draw();
    SeedSaveScrambler(q % kRecipeSeedC, static_cast<uint32_t>(id) + kRecipeSeedA,
                      static_cast<uint32_t>(firstFlag) * kRecipeMulA + static_cast<uint32_t>(secondFlag) * kRecipeMulB +
                          kRecipeSeedB,
                      p % kRecipeSeedD);
}

// Takes three draws and uses them in reverse, the last one first.
void ReseedAfterStatistic(uint32_t value) {
    const uint32_t p = Draw();
    const uint32_t q = Draw();
    const uint32_t r = Draw();
    SeedSaveScrambler(value, r % kStatSeedA, q % kStatSeedB, p % kStatSeedD);
}

void ReseedAfterStockEntry(int id, int charges, int count) {
    const uint32_t p = Draw();
    const uint32_t q = Draw();
    SeedSaveScrambler(q % kStockSeedC, static_cast<uint32_t>(id + charges) + kStockSeedA,
                      static_cast<uint32_t>(count) * kStockSeedMul + kStockSeedB, p % kStockSeedD);
}

uint8_t DrawCheckByte() { return static_cast<uint8_t>(Draw() % kCheckModulus); }
