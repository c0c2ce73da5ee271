/*
 * Tests the rank roll, the code a drop table yields, the choice of a random item and the jitter of
 * the weights. Tests that feed draws fix the outcome, and the draws must stand in the order in
 * which the tested code takes them. The mine level test instead rolls many times from a fixed seed
 * and compares shares.
 */
#include "item_fixture.h"
#include "items/drop_table.h"
#include "random_feed.h"

#include <array>

using namespace testing_items;

namespace {
class DropTableTest : public ItemTest {};

// With a single weight the entry draw cannot choose anything else, so a test controls the outcome
// by the entry alone.
DropTable OnlyEntry(int entry, uint16_t weight = 5) {
    DropTable t{};
    t[entry] = weight;
    return t;
}
}  // namespace

TEST_F(DropTableTest, RankRollWithInjectedDraws) {
    FeedRandom({WithRemainder(100000, 8000)});
    EXPECT_EQ(RollItemRank(3, 0.0), 3);
    // 9000 misses rank 3 but still hits rank 2; 60000 below misses every rank down to 0.
    FeedRandom({WithRemainder(100000, 9000)});
    EXPECT_EQ(RollItemRank(3, 0.0), 2);
    FeedRandom({WithRemainder(100000, 60000)});
    EXPECT_EQ(RollItemRank(3, 0.0), 0);
    EXPECT_EQ(RollItemRank(0, 5.0), 0);
    // The limit is two thirds of 100000, between 66666 and 66667, so the chance without luck is
    // one third.
    FeedRandom({WithRemainder(100000, 66666)});
    EXPECT_EQ(RollItemRank(1, 1.0), 1);  // luck 1 doubles every chance
    FeedRandom({WithRemainder(100000, 66667)});
    EXPECT_EQ(RollItemRank(1, 1.0), 0);
}

TEST_F(DropTableTest, MineLevelsOverManyRolls) {
    SeedRandomFrom(20261214u);
    const DropTable table = OnlyEntry(15);
    std::array<int, 6> levels{};
    constexpr int kRolls = 100000;
    for (int i = 0; i < kRolls; ++i) {
        const int code = RollDrop(table, 3, 3, 0.0);
        // Entry 15 gives 2000 + 100 × level, with levels 0 to 5.
        ASSERT_EQ(code % 100, 0);
        ASSERT_GE(code, 2000);
        ASSERT_LE(code, 2500);
        ++levels[(code - 2000) / 100];
    }
    for (int m = 0; m < 6; ++m) {
        // Four levels at 3/16 and two at 1/8 add up to 1. Over 100000 rolls the spread is about
        // 0.001, far inside the tolerance of 0.01.
        const double want = m < 4 ? 3.0 / 16.0 : 1.0 / 8.0;
        EXPECT_NEAR(levels[m] / static_cast<double>(kRolls), want, 0.01) << "level " << m;
    }
}

TEST_F(DropTableTest, OutcomesByEntry) {
    const int pickups[10] = {0, 100, 101, 102, 110, 111, 112, 120, 121, 122};
    for (int e = 1; e <= 9; ++e) EXPECT_EQ(RollDrop(OnlyEntry(e), 3, 3, 0.0), pickups[e]) << e;
    const int mineBases[6] = {2000, 2020, 2040, 2001, 2021, 2041};
    for (int j = 0; j < 6; ++j) {
        FeedRandom({0u, WithRemainder(4, 1), WithRemainder(4, 2)});  // entry draw, level 2
        EXPECT_EQ(RollDrop(OnlyEntry(15 + j), 3, 3, 0.0), mineBases[j] + 200);
    }
    // No weight at all gives 0, while a chosen kind without items gives -1 in the next test.
    EXPECT_EQ(RollDrop(DropTable{}, 3, 3, 0.0), 0);
    DropTable only0{};
    only0[0] = 50;  // the chance entry is no weight
    EXPECT_EQ(RollDrop(only0, 3, 3, 0.0), 0);
}

TEST_F(DropTableTest, RandomItemsByKindAndRank) {
    PutItem(0, {.id = 12730, .rank = 1});
    const ItemHandle ring0 = PutItem(1, {.id = 10000, .rank = 0});
    PutItem(2, {.id = 10001, .rank = 200});          // never drawn
    const ItemHandle scroll = PutItem(3, {.id = 2000, .divisor = 4, .maxCharges = 12, .rule = 8, .rank = 0});
    PutItem(4, {.id = 100, .rank = 0});
    // Rank 0: only the rank-0 ring can come.
    FeedRandom({0u, WithRemainder(100000, 99999), 0u});
    // An item comes back as 10000 plus its handle, which keeps it apart from pickup and mine
    // codes.
    EXPECT_EQ(RollDrop(OnlyEntry(12), 3, 3, 0.0), 10000 + ring0);
    // Kind 1 draws under the scroll limit and gets its starting charges.
    FeedRandom({0u, WithRemainder(100000, 0), 0u});
    EXPECT_EQ(RollDrop(OnlyEntry(11), 0, 5, 0.0), 10000 + scroll + 8);
    // No bomb exists at all.
    EXPECT_EQ(RollDrop(OnlyEntry(14), 3, 3, 0.0), -1);
    // Falling back to lower ranks; records past ItemCount are never picked.
    EXPECT_EQ(PickRandomItem(kKindRing, ItemTable, 5) / kChargesPerRecord <= 1, true);
    EXPECT_EQ(PickRandomItem(kKindRing, ItemTable, -1), -1);
    ItemTable[10] = ItemTable[1];
    EXPECT_NE(PickRandomItem(kKindRing, ItemTable, 0), 10 * kChargesPerRecord);
}

TEST_F(DropTableTest, WeightsAndJitter) {
    DropTable t{};
    t[0] = 9;
    t[1] = 1;
    t[2] = 60000;
    t[3] = 65535;
    // The sum is 125536, more than the 16 bits of a single weight.
    EXPECT_EQ(SumDropWeights(t), 1u + 60000u + 65535u);
    EXPECT_TRUE(RollOneIn(1));
    // A count of 0 gives false and must not be used as a divisor.
    EXPECT_FALSE(RollOneIn(0));
    FeedRandom({WithRemainder(10000, 9999), WithRemainder(10000, 9999), WithRemainder(10000, 9999)});
    JitterDropTable(t);
    EXPECT_EQ(t[0], 9);       // not a weight
    EXPECT_LE(t[1], 1);
    EXPECT_EQ(t[2], 65535);   // 60000 × 1.25 is held, never wrapped
    EXPECT_EQ(t[3], 65535);
    // An entry without weight gains none from the jitter.
    EXPECT_EQ(t[4], 0);
}
