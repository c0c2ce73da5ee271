/*
 * Loads item files and checks what reaches ItemTable, ItemCount and MaxItemRank. A record takes
 * three lines: the fields, then two description lines. Most tests use a temporary game folder, and
 * the last one switches to the sample data, which must also cover every ID band and the listed
 * charge rules.
 */
#include "item_fixture.h"
#include "kit/folders.h"
#include "kit/text_codec.h"
#include "support/temp_game_folder.h"

#include <set>
#include <sstream>
#include <string>

using namespace testing_items;

namespace {
class ItemTableLoadTest : public ItemTest {
protected:
    // Writes data/item.ddb (bytes as given) and loads it.
    bool Load(const std::string& bytes) {
        folder_.Write("data/item.ddb", bytes);
        return LoadItemTable();
    }
    TempGameFolder folder_;
};

}  // namespace

TEST_F(ItemTableLoadTest, RecordsOfThreeLines) {
    // Blank lines and lines starting with ; are skipped between records but count as text inside
    // one. If the ring's blank second line were skipped, the Rod line would become its
    // description. CRLF and LF endings both work.
    ASSERT_TRUE(Load("// id name rank icon ring v1 v2 v3 price div max rule\r\n"
                     "100 'Big Potion' 1 12 0 30.0 0 0 50 4 12 100\r\n"
                     "  first line // a comment\r\n"
                     ";kept as it stands\r\n"
                     "\r\n"
                     ";skipped\r\n"
                     ",,12730 'Guard Ring' 4 40 3 80 0 0 300 9 9 9\r\n"
                     "ring text\r\n"
                     "\r\n"
                     "3000 Rod 0 50 0 0 1.5 0 100 -3 5 30\n"
                     "a\n"
                     "b\n"
                     "4000 Bottle 0 1 0 0 0 0 10 0 5 0\n"
                     "\n\n"
                     "5 Bread 2 7// the fourth field touches the comment\n"));
    ASSERT_EQ(ItemCount, 5);
    const ItemRecord& potion = ItemTable[0];
    EXPECT_EQ(potion.id, 100);
    EXPECT_STREQ(potion.name, "Big Potion");
    EXPECT_EQ(potion.chargeDivisor, 4);
    EXPECT_EQ(potion.maxCharges, 12);
    EXPECT_EQ(potion.chargeRule, 100);
    // Only the part from // on is cut, so the space before it stays.
    EXPECT_STREQ(potion.desc1, "first line ");
    EXPECT_STREQ(potion.desc2, ";kept as it stands");
    const ItemRecord& ring = ItemTable[1];
    EXPECT_EQ(ring.id, 12730);
    EXPECT_EQ(ring.ringIcon, 3);
    // The file gives 9 9 9, but an item in this ID range takes no charge fields.
    EXPECT_EQ(ring.chargeDivisor, 0);
    EXPECT_EQ(ring.maxCharges, 0);
    EXPECT_STREQ(ring.desc1, "ring text");
    EXPECT_STREQ(ring.desc2, "");
    EXPECT_EQ(ItemTable[2].chargeDivisor, 3);  // |-3|
    EXPECT_EQ(ItemTable[2].chargeRule, 30);
    // The file says 0 with a maximum of 5; raising it to 1 keeps divisions by the divisor valid.
    EXPECT_EQ(ItemTable[3].chargeDivisor, 1);  // at least 1 with charges
    EXPECT_STREQ(ItemTable[4].name, "Bread");
    EXPECT_EQ(ItemTable[4].icon, 7);
    EXPECT_STREQ(ItemTable[4].desc1, "");      // missing at the end of the file
    EXPECT_EQ(MaxItemRank, 4);
    EXPECT_EQ(ItemTable[5].id, -1);
    // The Rod is record 2, and 2 × 64 = 128.
    EXPECT_EQ(FindItemHandleById(ItemTable, 3000), 128);
}

TEST_F(ItemTableLoadTest, TheTableHoldsNineHundredRecords) {
    std::ostringstream file;
    // IDs equal the record index, so the 901st record has ID 900. It is dropped and the load still
    // succeeds.
    for (int i = 0; i < 901; ++i) file << i << " n" << i << " 0\nd\nd\n";
    ASSERT_TRUE(Load(file.str()));
    EXPECT_EQ(ItemCount, 900);
    EXPECT_EQ(ItemTable[899].id, 899);
    EXPECT_EQ(FindItemHandleById(ItemTable, 900), -1);
}

TEST_F(ItemTableLoadTest, MissingFileIsReportedAndLeavesAnEmptyTable) {
    // The old record shows that a failed load clears the table too, instead of leaving earlier
    // items in place.
    PutItem(0, {.id = 7});
    EXPECT_FALSE(LoadItemTable());
    EXPECT_EQ(ItemCount, 0);
    EXPECT_EQ(ItemTable[0].id, -1);
    EXPECT_EQ(FindItemHandleById(ItemTable, -1), -1);
}

TEST_F(ItemTableLoadTest, SampleDataMatchesItsSourceAndCoversEveryBand) {
    const std::string sjis = TempGameFolder::Read(GAMEDATA_DIR "/data/item.ddb");
    const std::string utf8 = TempGameFolder::Read(FIXTURE_DIR "/items/item.ddb.utf8");
    ASSERT_FALSE(sjis.empty());
    // The two copies must match byte for byte after conversion, so a change to one has to be made
    // in the other as well.
    EXPECT_EQ(sjis, kit::Utf8ToShiftJis(utf8));

    kit::SetGameFolder(GAMEDATA_DIR);
    ASSERT_TRUE(LoadItemTable());
    std::set<int> bands, rules;
    for (int i = 0; i < ItemCount; ++i) {
        const ItemRecord& r = ItemTable[i];
        const int id = r.id;
        // Maps each ID to one of seven bands; for example, 12730 falls in band 5.
        bands.insert(id < 2000 ? 0 : id < 3000 ? 1 : id < 4000 ? 2 : id < 8000 ? 3 : id < 10000 ? 4 : id < 20000 ? 5 : 6);
        // Rules up to 63 are fixed amounts and are folded into 0. Items without charges are left
        // out because their rule is not used.
        if (r.maxCharges != 0) rules.insert(r.chargeRule <= 63 ? 0 : r.chargeRule);
        EXPECT_GT(std::string(r.name).size(), 0u) << id;
    }
    EXPECT_EQ(bands.size(), 7u);
    for (int rule : {0, 100, 150, 210, 220, 230, 240, 201, 211, 221, 231, 10900}) {
        EXPECT_TRUE(rules.count(rule)) << rule;
    }
    EXPECT_NE(FindItemHandleById(ItemTable, 900), -1);
    EXPECT_NE(FindItemHandleById(ItemTable, 901), -1);
    // Dividing drops the charges from the handle and leaves the record index.
    const int guard = FindItemHandleById(ItemTable, 12730) / kChargesPerRecord;
    EXPECT_STREQ(ItemTable[guard].desc2, "");
}
