#include "item_fixture.h"

#include <string>

using namespace testing_items;

namespace {
class ItemFieldTest : public ItemTest {
protected:
    ItemRecord Parse(const std::string& line, int expectFields = -1) {
        ItemRecord r;
        const int n = ParseItemFieldLine(line.c_str(), r, maxRank);
        if (expectFields >= 0) {
            EXPECT_EQ(n, expectFields) << line;
        }
        return r;
    }
    int maxRank = 0;
};
}  // namespace

TEST_F(ItemFieldTest, FullLineFillsEveryField) {
    const ItemRecord r = Parse("100 'Big Potion' 1 12 0 30.0 0 0 50 4 12 100", 12);
    EXPECT_EQ(r.id, 100);
    EXPECT_STREQ(r.name, "Big Potion");
    EXPECT_EQ(r.baseRank, 1);
    EXPECT_EQ(r.rank, 1);
    EXPECT_EQ(r.icon, 12);
    EXPECT_EQ(r.ringIcon, 0);
    EXPECT_DOUBLE_EQ(r.value1, 30.0);
    EXPECT_EQ(r.price, 50);
    EXPECT_EQ(r.chargeDivisor, 4);
    EXPECT_EQ(r.maxCharges, 12);
    EXPECT_EQ(r.chargeRule, 100);
    EXPECT_EQ(maxRank, 1);
}

TEST_F(ItemFieldTest, RingsAndMaterialsIgnoreTheChargeFields) {
    const ItemRecord r = Parse("10005 'Big Potion' 1 12 0 30.0 0 0 50 4 12 100");
    EXPECT_EQ(r.id, 10005);
    EXPECT_EQ(r.chargeDivisor, 0);
    EXPECT_EQ(r.maxCharges, 0);
    EXPECT_EQ(r.chargeRule, 0);
}

TEST_F(ItemFieldTest, SeparatorsQuotesAndCommas) {
    const ItemRecord a = Parse("7\t\t'A | B'||3 , 9", 5);
    EXPECT_STREQ(a.name, "A | B");
    EXPECT_EQ(a.baseRank, 3);
    EXPECT_EQ(a.icon, 0);         // "," is a field of its own, atoi gives 0
    EXPECT_EQ(a.ringIcon, 9);
    const ItemRecord b = Parse("8 x,y 2", 3);
    EXPECT_STREQ(b.name, "x,y");  // a comma belongs to the field
    Parse("'' ''", 0);            // quoted empty fields are no fields
    Parse("   ", 0);
    const ItemRecord c = Parse("9 n 1 2 3 4 5 6 7 8 9 10 11 12 13", 15);
    EXPECT_EQ(c.chargeRule, 10);  // fields past 11 are ignored
    EXPECT_EQ(maxRank, 3);
}

TEST_F(ItemFieldTest, DoubleByteNamesStayWhole) {
    // "表" is 0x95 0x5C in Shift-JIS: its second byte is never a separator,
    // and "ソ" (0x83 0x5C) likewise.
    const ItemRecord r = Parse("50 表ソ|2", 3);
    EXPECT_STREQ(r.name, "表ソ");
    EXPECT_EQ(r.baseRank, 2);
    const std::string space = "51 '\x81\x40x' 1";  // a double-byte space inside quotes
    EXPECT_STREQ(Parse(space, 3).name, "\x81\x40x");
}

TEST_F(ItemFieldTest, LongNamesAreCutOnACharacterBoundary) {
    std::string name60;
    for (int i = 0; i < 30; ++i) name60 += "薬";  // 60 bytes
    const ItemRecord r = Parse("10 " + name60 + " 1");
    EXPECT_EQ(std::string(r.name).size(), 38u);  // 19 characters; the 20th would need byte 40
    EXPECT_EQ(std::string(r.name), name60.substr(0, 38));
    const ItemRecord a = Parse("11 x" + name60 + " 1");
    EXPECT_EQ(std::string(a.name).size(), 39u);  // "x" and 19 characters
    const ItemRecord b = Parse("12 " + std::string(60, 'a') + " 1");
    EXPECT_EQ(std::string(b.name), std::string(39, 'a'));
    EXPECT_EQ(b.baseRank, 1);
}

TEST_F(ItemFieldTest, LookupsSeeOnlyLoadedRecords) {
    PutItem(0, {.id = 5});
    PutItem(1, {.id = 7});
    PutItem(2, {.id = 9});
    PutItem(3, {.id = 0});
    PutItem(4, {.id = 7});
    EXPECT_EQ(FindItemHandleById(ItemTable, 0), 192);
    EXPECT_EQ(FindItemHandleById(ItemTable, 7), 64);  // the first of repeated IDs
    EXPECT_EQ(FindItemHandleById(ItemTable, 42), -1);
    EXPECT_EQ(FindItemHandleById(ItemTable, -1), -1);  // the empty records are not items
    EXPECT_EQ(FindItemHandleById(nullptr, 5), -1);
}

TEST_F(ItemFieldTest, RanksResetWithinBounds) {
    PutItem(0, {.id = 100, .rank = 2});
    PutItem(1, {.id = 12730, .rank = 3});
    ItemTable[0].rank = ItemTable[1].rank = 127;
    ResetItemRanks(ItemTable, 10000, 20000);
    EXPECT_EQ(ItemTable[0].rank, 127);
    EXPECT_EQ(ItemTable[1].rank, 3);
    ResetItemRanks(ItemTable, 0, 65535);
    EXPECT_EQ(ItemTable[0].rank, 2);
}
