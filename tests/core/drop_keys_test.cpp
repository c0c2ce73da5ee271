/*
 * Checks what one script line does to a drop table, and what RoundHalfUp makes of doubles near its
 * edges. Parsed tokenizes the line and hands ParseItemDropKey a table filled with 9, so a test can
 * tell the entries a key wrote from those it left alone, and an unknown key must leave the whole
 * table at 9.
 */
#include "core/drop_keys.h"
#include "core/rounding.h"
#include "script/script_tokens.h"

#include <gtest/gtest.h>

namespace {
DropTable Parsed(const char* line, bool& matched) {
    DropTable table{};
    table.fill(9);
    TokenizeLine(line, " ,\t|");
    matched = ParseItemDropKey(table);
    return table;
}
}  // namespace

TEST(DropKeys, KeysFillTheirEntries) {
    bool matched = false;
    DropTable t = Parsed("item_ring 3*4", matched);
    EXPECT_TRUE(matched);
    EXPECT_EQ(t[12], 12);
    t = Parsed("ITEM_RING 3*4", matched);
    EXPECT_TRUE(matched);
    EXPECT_EQ(t[12], 12);
    t = Parsed("item_rev 5", matched);
    EXPECT_EQ(t[0], 5);
    t = Parsed("redmine2 7", matched);
    EXPECT_EQ(t[20], 7);
    t = Parsed("maxhp 100", matched);
    EXPECT_FALSE(matched);
    DropTable untouched{};
    untouched.fill(9);
    EXPECT_EQ(t, untouched);
}

TEST(DropKeys, ValuesAreHeldToTheEntryRange) {
    bool matched = false;
    EXPECT_EQ(Parsed("item_hs 70000", matched)[1], 65535);
    // The value is worked out as an expression: 0-1 gives -1, which is held to 0, just as 70000
    // above is held to 65535.
    EXPECT_EQ(Parsed("item_hs 0-1", matched)[1], 0);
    EXPECT_EQ(Parsed("item_hs 65535", matched)[1], 65535);
}

TEST(Rounding, HalfUpByTheFirstDecimal) {
    EXPECT_EQ(RoundHalfUp(2.45), 2);
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(-0.5), 0);
    EXPECT_EQ(RoundHalfUp(2.96), 3);
    EXPECT_EQ(RoundHalfUp(0.049), 0);
    EXPECT_EQ(RoundHalfUp(-2.7), -2);
    EXPECT_EQ(RoundHalfUp(3e9), 2147483647);  // no int overflow
}
