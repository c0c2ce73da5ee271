/*
 * Every draw advances one global state of four words. Seeding sets that state from a single number
 * and refills the table from it, so a seed fixes the table, all later draws and the shuffles made
 * with them.
 */
#include "core/random.h"

#include <cstring>
#include <ctime>
#include <vector>

XorshiftWords XorshiftState = {123456789u, 362436069u, 521288629u, 88675123u};
int RandomTable[kRandomTableSize] = {};
uint32_t SeedCallCounter = 0;

uint32_t NextRandom() {
    auto& s = XorshiftState;
    const uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

void SeedRandomFrom(uint32_t s) {
    // The different offsets keep the four words from all being zero, a state xorshift could never
    // leave.
    XorshiftState = {s, s + 123456789u, s + 362436069u, s + 521288629u};
    // Four draws replace all four seeded words before the table is filled.
    for (int i = 0; i < 4; ++i) NextRandom();
    for (int& entry : RandomTable) entry = static_cast<int>(NextRandom() % kRandomTableModulus);
}

namespace {
bool g_fixedSeedSet = false;
uint32_t g_fixedSeed = 0;
}  // namespace

void SetFixedRandomSeed(uint32_t seed) {
    g_fixedSeedSet = true;
    g_fixedSeed = seed;
}

void ClearFixedRandomSeed() { g_fixedSeedSet = false; }

void SeedRandom() {
    const uint32_t s =
        g_fixedSeedSet ? g_fixedSeed : static_cast<uint32_t>(std::time(nullptr)) + SeedCallCounter;
    // Counting up makes two clock seedings within the same second differ.
    ++SeedCallCounter;
    SeedRandomFrom(s);
}

void ShuffleArray(void* array, int count, int elementSize) {
    if (count <= 1 || elementSize <= 0 || !array) return;
    auto* bytes = static_cast<unsigned char*>(array);
    std::vector<unsigned char> temp(static_cast<size_t>(elementSize));
    // Ten elements get 23 * 9 = 207 random pairs. Elements move as raw bytes, so their type must
    // be trivially copyable.
    const int swaps = 23 * (count - 1);
    for (int i = 0; i < swaps; ++i) {
        const uint32_t a = NextRandom() % static_cast<uint32_t>(count);
        const uint32_t b = NextRandom() % static_cast<uint32_t>(count);
        // memcpy must not be given overlapping blocks, which equal indexes would cause.
        if (a == b) continue;
        unsigned char* pa = bytes + static_cast<size_t>(a) * elementSize;
        unsigned char* pb = bytes + static_cast<size_t>(b) * elementSize;
        std::memcpy(temp.data(), pa, temp.size());
        std::memcpy(pa, pb, temp.size());
        std::memcpy(pb, temp.data(), temp.size());
    }
}
