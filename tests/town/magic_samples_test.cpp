// The sample item table's records for the magic shop: the spell crystal, the
// smithy's rod chain and its two ores load with their values, and each
// service finds its work among them.
#include "items/item_fixture.h"
#include "kit/folders.h"
#include "kit/text_codec.h"
#include "support/temp_game_folder.h"
#include "town/magic_services.h"

#include <gtest/gtest.h>

namespace {
class MagicSamplesTest : public testing_items::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        kit::SetGameFolder(GAMEDATA_DIR);  // folder_ puts the previous one back
        ASSERT_TRUE(LoadItemTable());
    }
    TempGameFolder folder_;
    static ItemHandle Id(int id) { return FindItemHandleById(ItemTable, id); }
    static const ItemRecord& Record(int id) { return *ItemRecordOf(Id(id)); }
};

TEST_F(MagicSamplesTest, TheShopsRecordsStandTogetherAndTheFileMatchesItsSource) {
    const std::string sjis = TempGameFolder::Read(GAMEDATA_DIR "/data/item.ddb");
    EXPECT_EQ(sjis, kit::Utf8ToShiftJis(TempGameFolder::Read(FIXTURE_DIR "/items/item.ddb.utf8")));
    // The shop's seven records stand together after every older record, so
    // no earlier handle moved when they were added.
    int first = 0;
    while (first < ItemCount && ItemTable[first].id != 21000) ++first;
    ASSERT_LE(first + 7, ItemCount);
    EXPECT_EQ(ItemTable[first + 6].id, 22310);
    EXPECT_EQ(ItemTable[first - 1].id, 8018);
    EXPECT_EQ(Record(21000).maxCharges, 0);
    EXPECT_STREQ(Record(21000).name, "術式結晶");
    EXPECT_EQ(Record(22300).value1, 4.0);
    EXPECT_EQ(Record(22310).value1, 12.0);
    const struct { int id, maximum; } rods[] = {{3001, 8}, {3003, 12}, {3005, 20}, {3007, 24}};
    for (const auto& r : rods) {
        EXPECT_EQ(Record(r.id).maxCharges, r.maximum) << r.id;
        EXPECT_EQ(Record(r.id).chargeDivisor, 1) << r.id;
    }
}

TEST_F(MagicSamplesTest, EachServiceWorksOnTheSamples) {
    MSS_POWERUP power;
    ASSERT_TRUE(power.SetTarget(Id(100) + 4));
    const int crystals[] = {Id(900) + 16, Id(900) + 16};
    power.ComputeResult(crystals, 2, false);
    EXPECT_EQ(power.result, Id(100) + 28);

    MSS_FORCEUP force;
    ASSERT_TRUE(force.SetTarget(Id(2000) + 8));
    const int spell[] = {Id(21000)};
    force.ComputeResult(spell, 1, false);
    EXPECT_EQ(force.result, Id(2010) + 8);

    // Full rods of the first two tiers rise with three of the stronger ore;
    // the third tier's cost of 24 is more than one ore gives; the last tier
    // stays full.
    MSS_BLACKSMITH smith;
    const int ores[] = {Id(22310), Id(22310), Id(22310)};
    for (const int id : {3001, 3003, 3005}) {
        const ItemHandle full = Id(id) + Record(id).maxCharges;
        ASSERT_TRUE(smith.SetTarget(full)) << id;
        smith.ComputeResult(ores, 3, false);
        EXPECT_EQ(ItemIdOf(smith.result), id == 3005 ? id : id + 2) << id;
    }
    EXPECT_DOUBLE_EQ(smith.shownPower, -1.0);
    EXPECT_FALSE(smith.SetTarget(Id(3007) + 24));
}
}  // namespace
