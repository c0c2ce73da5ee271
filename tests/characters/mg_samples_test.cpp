// The sample scrolls and weapons of the spell families, and the pool copies
// of the sounds the behaviours request one free copy of.
#include "core/graphic_tables.h"
#include "core/sound_names.h"
#include "items/item_fixture.h"
#include "kit/folders.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Reads the shipped item table instead of a made-up one, so these checks fail when the data files
// lose or reorder the sample records.
class SpellSamplesTest : public testing_items::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        // The folder has to be set before the load, which reads from it.
        kit::SetGameFolder(GAMEDATA_DIR);
        ASSERT_TRUE(LoadItemTable());
    }
    // Members are constructed before SetUp runs, so the game folder chosen in SetUp is the later
    // setting.
    TempGameFolder folder_;
};

TEST_F(SpellSamplesTest, OneScrollOfEachFamilyAndOneWeaponOfEachGroupStandLast) {
    const int ids[] = {2100, 2200, 2300, 2400, 2500, 2540, 3101, 3201, 3301, 3401};
    int first = 0;
    while (first < ItemCount && ItemTable[first].id != 2100) ++first;
    // This also guards the loop below: if id 2100 were missing, first would equal ItemCount and
    // the indexes would run past the last record.
    ASSERT_EQ(first + 10, ItemCount);
    EXPECT_EQ(ItemTable[first - 1].id, 29999);  // after every older record
    for (int k = 0; k < 10; ++k) {
        const ItemRecord& r = ItemTable[first + k];
        EXPECT_EQ(r.id, ids[k]);
        EXPECT_GT(std::strlen(r.name), 0u);
        EXPECT_GT(std::strlen(r.desc1), 0u) << r.id;
        EXPECT_LT(r.icon, kItemIconCount);
        // Only the four weapons, ids 3101 to 3401, need a reach and a timing; the scrolls are not
        // held to it.
        if (r.id >= 3000) {
            EXPECT_GT(r.value1, 0.0) << r.id;  // reach
            EXPECT_GT(r.value3, 0.0) << r.id;  // timing
        }
    }
}

TEST(SpellSoundPoolTest, PooledSoundsHaveTheCopiesTheBehavioursAssume) {
    const struct {
        const char* name;
        int copies;
    } pools[] = {{"mg_iceneedle", 5}, {"hitfreeze", 5},     {"mg_meteorfall", 4}, {"mg_meteorbreak", 4},
                 {"mg_firecolumn", 5}, {"mg_thunder3", 3},  {"mg_holyray", 2}};
    for (const auto& p : pools) {
        // A name absent from the table leaves -1, which no pool expects, so a missing sound fails
        // like a wrong count.
        int found = -1;
        for (int i = 0; i < kSoundEffectRunCount; ++i) {
            if (std::strcmp(kSoundEffectRuns[i].name, p.name) == 0) found = kSoundEffectRuns[i].copies;
        }
        EXPECT_EQ(found, p.copies) << p.name;
    }
}
}  // namespace
