/*
 * Loads small item list files and checks the resulting list of handles and counts. Each test
 * writes its text under data/itemstore in a temporary folder, has LoadStoreFile read it into
 * list_, and then compares entries from the front up to the handle -1 that ends the list. A line
 * gives an item ID, a count and charges; a SCRIPT line pulls in another file. The last test
 * switches to the real game folder and item table instead.
 */
#include "town/store_file.h"

#include "items/item_fixture.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/text_codec.h"
#include "support/temp_game_folder.h"

#include <string>

using namespace testing_items;

namespace {
class StoreFileTest : public ItemTest {
protected:
    // The base set-up runs before the three records are placed. PutItem returns the handle for no
    // charges, and adding n to it gives the same item with n charges, so potion_ + 8 is a potion
    // with 8 charges.
    void SetUp() override {
        ItemTest::SetUp();
        potion_ = PutItem(0, {.id = 100, .divisor = 4, .maxCharges = 28});
        bread_ = PutItem(1, {.id = 1});
        sword_ = PutItem(2, {.id = 2000, .divisor = 1, .maxCharges = 40});
    }
    void Write(const std::string& name, const std::string& text) {
        folder_.Write("data/itemstore/" + name + ".ddb", text);
    }
    TempGameFolder folder_;
    ItemHandle potion_ = -1, bread_ = -1, sword_ = -1;
    ItemSlot list_[kStoreStockSize];
};

TEST_F(StoreFileTest, ItemLinesAreSortedByIdWithChargesCut) {
    // The comment line is skipped and the others come out by ID: 1, 100, 2000. In "2000 1 10" the
    // count is 1 and the charges are 10, hence sword_ + 10.
    Write("shop", "; a small shop\n2000 1 10\n100 3 9\n1 5 0\n");
    LoadStoreFile(list_, "shop", true);
    EXPECT_EQ(list_[0].handle, bread_);
    EXPECT_EQ(list_[0].count, 5);
    EXPECT_EQ(list_[1].handle, potion_ + 8);  // 9 charges cut to whole uses of 4
    EXPECT_EQ(list_[1].count, 3);
    EXPECT_EQ(list_[2].handle, sword_ + 10);
    EXPECT_EQ(list_[3].handle, -1);
}

TEST_F(StoreFileTest, TheSameInstanceTwiceKeepsTheLargerCountOnce) {
    // All three lines name the handle potion_ + 4. Their counts 3, 7 and 2 leave 7, the largest,
    // and not the sum of 12.
    Write("shop", "100 3 4\n100 7 4\n100 2 4\n");
    LoadStoreFile(list_, "shop", true);
    EXPECT_EQ(list_[0].handle, potion_ + 4);
    EXPECT_EQ(list_[0].count, 7);
    EXPECT_EQ(list_[1].handle, -1);
}

TEST_F(StoreFileTest, BadLinesAreDropped) {
    // unknown ID, zero and negative counts; a count above 99 is held to 99
    Write("shop", "555 1 0\n1 0 0\n1 -3 0\n2000 300 0\n");
    LoadStoreFile(list_, "shop", true);
    EXPECT_EQ(list_[0].handle, sword_);
    EXPECT_EQ(list_[0].count, 99);
    EXPECT_EQ(list_[1].handle, -1);
}

TEST_F(StoreFileTest, ClearOrKeepAndMissingFiles) {
    list_[0] = {sword_, 2};
    // A missing file adds nothing, and the last argument alone decides the result: false keeps the
    // list, true empties it.
    LoadStoreFile(list_, "nothing", false);
    EXPECT_EQ(list_[0].handle, sword_);
    LoadStoreFile(list_, "nothing", true);
    EXPECT_EQ(list_[0].handle, -1);
    Write("shop", "1 1 0\n");
    list_[0] = {sword_, 2};
    LoadStoreFile(list_, "shop", false);
    // The kept sword moves to the second place because new and old entries are sorted together,
    // and bread has the lower ID.
    EXPECT_EQ(list_[0].handle, bread_);
    EXPECT_EQ(list_[1].handle, sword_);
    // a name longer than 16 bytes reads nothing
    Write("a_name_of_17bytes", "1 1 0\n");
    LoadStoreFile(list_, "a_name_of_17bytes", true);
    EXPECT_EQ(list_[0].handle, -1);
}

TEST_F(StoreFileTest, IncludesReadIntoTheSameListAndEndOnSelfInclusion) {
    Write("base", "1 2 0\n");
    Write("shop", "SCRIPT base\n100 1 0\n");
    LoadStoreFile(list_, "shop", true);
    EXPECT_EQ(list_[0].handle, bread_);
    EXPECT_EQ(list_[1].handle, potion_);
    // The file names itself after its only item. Loading must come to an end and leave one bread
    // entry.
    Write("loop", "1 1 0\nSCRIPT loop\n");
    LoadStoreFile(list_, "loop", true);
    EXPECT_EQ(list_[0].handle, bread_);
    EXPECT_EQ(list_[0].count, 1);
}

TEST_F(StoreFileTest, AFullListDropsNewItems) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        // Records 3 to 102 fill all 100 places of the list.
        PutItem(3 + i, {.id = 3000 + i});
        text += std::to_string(3000 + i) + " 1 0\n";
    }
    // Bread is new to the full list and is dropped; with its low ID it would otherwise sort to the
    // front. Item 3005 is already listed, so its count can still rise from 1 to 4.
    text += "1 1 0\n3005 4 0\n";
    Write("big", text);
    LoadStoreFile(list_, "big", true);
    EXPECT_EQ(list_[0].handle, 3 * kChargesPerRecord);
    EXPECT_EQ(list_[5].count, 4);
    EXPECT_EQ(list_[99].handle, 102 * kChargesPerRecord);
}
TEST_F(StoreFileTest, SameIdWithOtherChargesKeepsTwoEntriesAndChargesAreHeldToTheMaximum) {
    // Entries merge by handle and not by ID, so 8, 12 and 28 charges stay apart.
    Write("shop", "100 2 8\n100 3 12\n100 1 63\n");
    LoadStoreFile(list_, "shop", true);
    EXPECT_EQ(list_[0].handle, potion_ + 8);
    EXPECT_EQ(list_[0].count, 2);
    EXPECT_EQ(list_[1].handle, potion_ + 12);
    EXPECT_EQ(list_[1].count, 3);
    EXPECT_EQ(list_[2].handle, potion_ + 28);  // 63 on a maximum of 28
    EXPECT_EQ(list_[2].count, 1);
    EXPECT_EQ(list_[3].handle, -1);
}

TEST_F(StoreFileTest, AnIncludeReadsAtItsPlaceAndTheListEndsSorted) {
    // The included file puts in 4 potions with 4 charges and 2 bread. The line after the include
    // names the same potion with a count of 6, which replaces the 4.
    Write("extra", "100 4 4\n1 2 0\n");
    Write("shop", "2000 1 0\nSCRIPT extra\n100 6 4\n");
    LoadStoreFile(list_, "shop", true);
    EXPECT_EQ(list_[0].handle, bread_);
    EXPECT_EQ(list_[1].handle, potion_ + 4);
    EXPECT_EQ(list_[1].count, 6);  // the larger of the two lines
    EXPECT_EQ(list_[2].handle, sword_);
    EXPECT_EQ(list_[3].handle, -1);
}

TEST_F(StoreFileTest, FilesNamingEachOtherAreReadOnce) {
    // ping includes pong, which names ping again in capitals. Reading must end there and go on
    // with ping's line after the include, which adds the potion.
    Write("ping", "1 1 0\nSCRIPT pong\n100 1 0\n");
    Write("pong", "2000 1 0\nSCRIPT PING\n");
    LoadStoreFile(list_, "ping", true);
    EXPECT_EQ(list_[0].handle, bread_);
    EXPECT_EQ(list_[0].count, 1);
    EXPECT_EQ(list_[1].handle, potion_);
    EXPECT_EQ(list_[2].handle, sword_);
    EXPECT_EQ(list_[2].count, 1);
    EXPECT_EQ(list_[3].handle, -1);
}

TEST_F(StoreFileTest, AChainOfNineFilesKeepsTheItemsOfTheFirstEight) {
    // Each file holds one item and includes the next; chain8 has no include. Files 0 to 7 are
    // read, so item 5008 from the ninth is absent and the list ends at index 8.
    for (int f = 0; f < 9; ++f) {
        PutItem(10 + f, {.id = 5000 + f});
        Write("chain" + std::to_string(f),
              std::to_string(5000 + f) + " 1 0\n" + (f < 8 ? "SCRIPT chain" + std::to_string(f + 1) + "\n" : ""));
    }
    LoadStoreFile(list_, "chain0", true);
    for (int f = 0; f < 8; ++f) EXPECT_EQ(list_[f].handle, (10 + f) * kChargesPerRecord) << f;
    EXPECT_EQ(list_[8].handle, -1);
}

TEST_F(StoreFileTest, LongNamesAreCutToSixteenBytesOnACharacterBoundary) {
    Write("sixteen_bytes_ab", "1 3 0\n");
    // The 17-byte name is cut to the 16 bytes of the file just written.
    LoadStoreFile(list_, "sixteen_bytes_abc", true);
    EXPECT_EQ(list_[0].handle, bread_);
    EXPECT_EQ(list_[0].count, 3);
    // 15 ASCII bytes and a double-byte character: the character is left out.
    Write("fifteen_bytes_a", "2000 1 0\n");
    // The character takes bytes 16 and 17, so a cut at 16 would leave half of it in the name.
    // Dropping it whole leaves the 15-byte name that exists.
    LoadStoreFile(list_, "fifteen_bytes_a\x83\x41", true);
    EXPECT_EQ(list_[0].handle, sword_);
}
TEST_F(StoreFileTest, TheTownSampleFilesMatchTheirSourcesAndLoad) {
    for (const std::string name : {"town", "town_extra"}) {
        const std::string sjis = TempGameFolder::Read(GAMEDATA_DIR "/data/itemstore/" + name + ".ddb");
        const std::string utf8 = TempGameFolder::Read(FIXTURE_DIR "/town/" + name + ".ddb.utf8");
        // Stops here on an empty read, so that two empty strings cannot pass as a match.
        ASSERT_FALSE(sjis.empty()) << name;
        EXPECT_EQ(sjis, kit::Utf8ToShiftJis(utf8)) << name;
    }
    // Both the item table and the included file are looked up in the game folder, so it points at
    // the real data for the load and goes back to the temporary folder afterwards. The loaded
    // table is why the checks below go by ID and not by the fixture's handles.
    kit::SetGameFolder(GAMEDATA_DIR);
    ASSERT_TRUE(LoadItemTable());
    LoadStoreFile(list_, "town", true);
    kit::SetGameFolder(folder_.Root());
    // id, charges, count: the town's lines, the extra potions' larger count,
    // sorted by ID.
    const int expected[][3] = {{1, 0, 20},    {100, 28, 8},   {110, 4, 3}, {2000, 32, 1},
                               {3000, 30, 1}, {4010, 8, 2}, {20000, 0, 15}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ItemIdOf(list_[i].handle), expected[i][0]) << i;
        EXPECT_EQ(HandleCharges(list_[i].handle), expected[i][1]) << i;
        EXPECT_EQ(list_[i].count, expected[i][2]) << i;
    }
    EXPECT_EQ(list_[7].handle, -1);
}
}  // namespace
