/*
 * Keeps one global generator state that the save writer and reader step in the same order, so
 * equal seeds and draw counts give both the same masking stream.
 */
#include "town/save_scrambler.h"

#include <utility>

using namespace save_format;

SaveScramblerState SaveScrambler = {kStartWords[0], kStartWords[1], kStartWords[2], kStartWords[3]};

uint32_t NextSaveScrambler() {
    SaveScramblerState& s = SaveScrambler;
    const uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

void SeedSaveScrambler(uint32_t c, uint32_t a, uint32_t b, uint32_t d) {
    SaveScrambler = {c, c + a, c + b, c + d};
    // Drops 7 to 19 draws: c = 90001 leaves 2 after the modulus, so 9 are dropped.
    const uint32_t warmup = c % kWarmupModulus + kWarmupMinimum;
    for (uint32_t i = 0; i < warmup; ++i) NextSaveScrambler();
}

void ShuffleSaveTable(int table[16]) {
    for (int round = 0; round < kShuffleRounds; ++round) {
        // Separate statements fix which draw is p and which is q.
        const uint32_t p = NextSaveScrambler();
        const uint32_t q = NextSaveScrambler();
        std::swap(table[p % 16], table[q % 16]);
    }
}
