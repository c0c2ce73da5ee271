// The save files' generator.
#include "town/save_scrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

TEST(SaveScramblerTest, StepsAsXorshift128) {
    // The generator's published first output from its published start.
    SaveScrambler = {123456789u, 362436069u, 521288629u, 88675123u};
    EXPECT_EQ(NextSaveScrambler(), 3701687786u);
    // A step moves the words down by one: the old w becomes z, and the number drawn becomes the
    // new w.
    EXPECT_EQ(SaveScrambler.z, 88675123u);
    EXPECT_EQ(SaveScrambler.w, 3701687786u);
}

TEST(SaveScramblerTest, SeedSetsTheWordsThenWarmsUp) {
    const uint32_t c = 1000;
    SeedSaveScrambler(c, 1, 2, 3);
    const SaveScramblerState seeded = SaveScrambler;
    SaveScrambler = {c, c + 1, c + 2, c + 3};
    // The length of the warm-up depends on the seed itself: its remainder plus a fixed minimum, so
    // there are at least that many draws.
    const uint32_t warmup = c % save_format::kWarmupModulus + save_format::kWarmupMinimum;
    for (uint32_t i = 0; i < warmup; ++i) NextSaveScrambler();
    EXPECT_EQ(SaveScrambler.x, seeded.x);
    EXPECT_EQ(SaveScrambler.w, seeded.w);
    // The same seed draws the same sequence.
    SeedSaveScrambler(c, 1, 2, 3);
    const uint32_t first = NextSaveScrambler();
    SeedSaveScrambler(c, 1, 2, 3);
    EXPECT_EQ(NextSaveScrambler(), first);
}

TEST(SaveScramblerTest, ShuffleKeepsEveryEntryAndFollowsTheDraws) {
    int table[16];
    std::iota(table, table + 16, 0);
    SeedSaveScrambler(42, 7, 8, 9);
    // Shuffling moves the global generator on, so its state is kept here for the replay below.
    const SaveScramblerState before = SaveScrambler;
    ShuffleSaveTable(table);
    int sorted[16];
    std::copy(table, table + 16, sorted);
    std::sort(sorted, sorted + 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(sorted[i], i);
    // Replayed by hand from the same state.
    SaveScrambler = before;
    int expected[16];
    std::iota(expected, expected + 16, 0);
    for (int r = 0; r < save_format::kShuffleRounds; ++r) {
        // The draws are separate statements because their order matters, and inside one call the
        // order of evaluation would be open. If both pick the same place, the swap changes
        // nothing.
        const uint32_t p = NextSaveScrambler();
        const uint32_t q = NextSaveScrambler();
        std::swap(expected[p % 16], expected[q % 16]);
    }
    EXPECT_TRUE(std::equal(table, table + 16, expected));
}

TEST(SaveScramblerTest, ConstantsKeepMaskedBytesInRange) {
    using namespace save_format;
    static_assert(kSetModulus <= 256 && kClearModulus <= 256 && kRedrawModulus <= 256 && kRedrawModulus >= 2);
    static_assert(16 * kCounterStep <= 255);
    static_assert(kSettingAddend + 2 <= 255 && kRingAddend + 10 <= 255);
    // A remainder is at most one less than its modulus: 156 plus a count of 99 is 255, and 252
    // plus two flag bits, at most 3, is 255 too.
    static_assert(kHomeCountModulus <= 157 && kStockCountModulus <= 157 && kRecipeFlagModulus <= 253);
    EXPECT_EQ(std::count(std::begin(kFlagChecks), std::end(kFlagChecks), kFlagChecks[0]), 1);
    EXPECT_EQ(std::set<uint32_t>(std::begin(kFlagChecks), std::end(kFlagChecks)).size(), 4u);
}
