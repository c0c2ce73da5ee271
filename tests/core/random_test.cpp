/*
 * Checks the random generator through its shared globals: a seeding fills RandomTable and sets
 * XorshiftState, and NextRandom and ShuffleArray then advance that state. The tests compare the
 * global words directly, so each one seeds or sets them first and does not depend on the test
 * order.
 */
#include "core/random.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, SeedFromZeroGivesTheKnownTable) {
    SeedRandomFrom(0);
    EXPECT_EQ(RandomTable[0], 18161851);
    EXPECT_EQ(RandomTable[1], 75952921);
    EXPECT_EQ(RandomTable[2], 1412446246);
    EXPECT_EQ(RandomTable[3], 10698484);
    EXPECT_EQ(RandomTable[127], 1661631797);
    for (int v : RandomTable) {
        EXPECT_GE(v, 0);
        EXPECT_LT(static_cast<uint32_t>(v), kRandomTableModulus);
    }
    EXPECT_EQ(NextRandom(), 928158911u);
}

TEST(Random, MarsagliaStartGivesThePublishedFirstValue) {
    XorshiftState = {123456789u, 362436069u, 521288629u, 88675123u};
    EXPECT_EQ(NextRandom(), 3701687786u);
}

TEST(Random, TwoSeedingsInOneSecondDiffer) {
    SeedRandom();
    std::vector<int> first(RandomTable, RandomTable + kRandomTableSize);
    SeedRandom();
    std::vector<int> second(RandomTable, RandomTable + kRandomTableSize);
    EXPECT_NE(first, second);
}

TEST(Random, AFixedSeedRepeatsAndStillCounts) {
    SetFixedRandomSeed(42);
    // Read after the seed is fixed and compared before SeedRandomFrom runs, so the difference
    // covers just the two SeedRandom calls.
    const uint32_t calls = SeedCallCounter;
    SeedRandom();
    const uint32_t first = NextRandom();
    SeedRandom();
    EXPECT_EQ(NextRandom(), first);
    EXPECT_EQ(SeedCallCounter, calls + 2);
    SeedRandomFrom(42);
    EXPECT_EQ(NextRandom(), first);
    // With the seed still fixed, the last two draws would be equal and later tests would repeat
    // too.
    ClearFixedRandomSeed();
    SeedRandom();
    const uint32_t clocked = NextRandom();
    SeedRandom();
    EXPECT_NE(NextRandom(), clocked);
}

TEST(Random, ShuffleDrawsTwoValuesPerSwapAndKeepsTheElements) {
    SeedRandomFrom(7);
    // Both runs start from these words, so 46 draws by hand must end where the shuffle does.
    XorshiftWords before = XorshiftState;
    int pair[2] = {1, 2};
    ShuffleArray(pair, 2, sizeof(int));
    // 23 swaps of two draws each.
    XorshiftState = before;
    for (int i = 0; i < 46; ++i) NextRandom();
    XorshiftWords expected = XorshiftState;
    SeedRandomFrom(7);
    ShuffleArray(pair, 2, sizeof(int));
    EXPECT_EQ(XorshiftState.w, expected.w);
    EXPECT_EQ(std::set<int>(pair, pair + 2), (std::set<int>{1, 2}));

    int values[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ShuffleArray(values, 10, sizeof(int));
    EXPECT_EQ(std::set<int>(values, values + 10).size(), 10u);
    // One element has nothing to swap with, so no draw may be used up.
    const XorshiftWords untouched = XorshiftState;
    ShuffleArray(values, 1, sizeof(int));
    EXPECT_EQ(XorshiftState.w, untouched.w);
}
