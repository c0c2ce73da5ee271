// The workshop's lists, top menu, places, messages and voices.
#include "town/processing_fixture.h"

#include "dungeon/session.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/sound_testing.h"
#include "kit/text_codec.h"
#include "support/temp_game_folder.h"
#include "town/facility_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {
using namespace testing_workshop;

// Adds two voice helpers to the shared workshop fixture. The tests drive `menu_` one frame at a
// time through buttons, then compare GameFloor, the lists, the messages and the voices that sound.
class WorkshopListsTest : public WorkshopTest {
protected:
    // The 17 voices as short tones in the game folder.
    void WriteVoices() const {
        // One tone serves for all the voices. It is read in binary mode, so that no newline
        // translation can alter the ogg bytes, and the number in each file name is the index that
        // Playing reports.
        std::ifstream in(std::string(FIXTURE_DIR) + "/kit/effect_tone.ogg", std::ios::binary);
        std::stringstream tone;
        tone << in.rdbuf();
        for (int i = 0; i < kWorkshopVoiceCount; ++i) folder_.Write("sound/vo/14m" + std::to_string(i) + ".ogg", tone.str());
    }
    // The voices that play now.
    std::vector<int> Playing() const {
        // Indexes come out in ascending order, so a test can compare the whole vector. That also
        // proves that no other voice sounds. `menu_` must exist.
        std::vector<int> out;
        for (int i = 0; i < kWorkshopVoiceCount; ++i) {
            kit::testing::SoundSettings s;
            // The null check comes first because an empty slot has no handle to read, and `s`
            // counts only when InspectSound succeeds.
            if (menu_->voices[i] && kit::testing::InspectSound(menu_->voices[i]->handle, s) && s.playing) out.push_back(i);
        }
        return out;
    }
};

// One bag and money situation. Each `setUp` makes exactly one recipe known, so `canMake0` is about
// that recipe.
struct ListCase {
    const char* name;
    std::function<void()> setUp;  // known recipes, bag and money
    int canMake0;                  // canMake of the first (sorted) entry
};

TEST_F(WorkshopListsTest, CanMakeNeedsTheKnownCountsAndTheFee) {
    // The limits are inclusive: iron 2, fire 3 and money 40 pass, while fire 2 or money 39 fails.
    // Where a count is unknown, 1 of that material is enough and the fee is 25 instead of the
    // price. The lambdas capture nothing, so their helpers cannot depend on the fixture object.
    const std::vector<ListCase> cases = {
        {"complete, both counts and the price", [] { Know(20); Hold(kIron, 2); Hold(kFire, 3); HomeMoney = 40; }, 1},
        {"complete, one short of the second", [] { Know(20); Hold(kIron, 2); Hold(kFire, 2); HomeMoney = 40; }, 0},
        {"complete, money below the price", [] { Know(20); Hold(kIron, 2); Hold(kFire, 3); HomeMoney = 39; }, 0},
        {"second count unknown: 1 of it and the flat fee", [] { Know(20, true, false); Hold(kIron, 2); Hold(kFire, 1); HomeMoney = 25; }, 1},
        {"second count unknown, money below the flat fee", [] { Know(20, true, false); Hold(kIron, 2); Hold(kFire, 1); HomeMoney = 24; }, 0},
        {"no count known: 1 of each", [] { Know(20, false, false); Hold(kIron, 1); Hold(kFire, 1); HomeMoney = 25; }, 1},
        {"first material missing", [] { Know(20, false, false); Hold(kFire, 1); HomeMoney = 25; }, 0},
        {"one kind, price 0 and no money", [] { Know(10); Hold(kIce, 1); }, 1},
        {"counted across charges", [] { Know(30); Hold(kIron, 1); Hold(kIron, 1, 5); HomeMoney = 30; }, 1},
    };
    Recipes(kThreeRecipes);
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearKnownRecipes();
        // Cases must not inherit from each other: iron left over from an earlier one would hide
        // "first material missing", and left-over money would spoil the case with price 0.
        std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
        HomeMoney = 0;
        GameFloor = kWorkshopCode;
        c.setUp();
        Processing& p = Open();
        // Proves that entry 0 is the sole entry before its flag is read.
        EXPECT_EQ(p.recipeLast, 0);
        EXPECT_EQ(p.canMake[0], c.canMake0);
    }
}

// recipeLast is an index, not a count, so an empty list gives -1 and three recipes give 2. They
// are learnt as 30, 20, 10 to show that BuildLists does the sorting.
TEST_F(WorkshopListsTest, RecipeLastIsTheLastSortedEntry) {
    Recipes(kThreeRecipes);
    Processing& p = Open();
    EXPECT_EQ(p.recipeLast, -1);
    Know(30);
    Know(20, false, false);
    Know(10);
    p.BuildLists();
    EXPECT_EQ(p.recipeLast, 2);
    // The known list itself is sorted, and its `recipe` field is an index into RecipeTable, so the
    // id has to be looked up there.
    EXPECT_EQ(RecipeTable[KnownRecipeList[0].recipe].id, 10);
    EXPECT_EQ(RecipeTable[KnownRecipeList[1].recipe].id, 20);
    EXPECT_EQ(RecipeTable[KnownRecipeList[2].recipe].id, 30);
}

// Ring, potion, ore and sword drop out. The rest keep their bag order and are not sorted by id:
// bread, id 1, stays behind iron, id 20000.
TEST_F(WorkshopListsTest, MaterialListKeepsMaterialsInBagOrder) {
    for (const int id : {kRing, kIron, kPotion, kOre, kBread, kSword, kLump, kHerb, kScale}) Hold(id, 2);
    Processing& p = Open();
    std::vector<int> ids;
    for (int i = 0; i <= p.materialLast; ++i) ids.push_back(ItemIdOf(p.materialList[i].handle));
    EXPECT_EQ(ids, (std::vector<int>{kIron, kBread, kLump, kHerb, kScale}));
    // A handle of -1 ends the list right behind its last entry.
    EXPECT_EQ(p.materialList[p.materialLast + 1].handle, -1);
    EXPECT_EQ(p.materialList[0].count, 2);
}

TEST_F(WorkshopListsTest, InputIsTakenFromTheSecondFrameOn) {
    Recipes(kThreeRecipes);
    // Made by hand instead of through Open, because the very first frame is what is tested here.
    menu_ = std::make_unique<Processing>();
    Frame(BTN_Z);  // the first frame sets the screen up
    EXPECT_EQ(GameFloor, kWorkshopCode);
    EXPECT_EQ(menu_->menuFrame, 1);
    EXPECT_EQ(Message(1), "いらっしゃい。");
    Frame();
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopRecipeList);
    EXPECT_EQ(menu_->menuFrame, 1);  // its set-up ran in the same frame
    // The first X leads from the list back to the top menu, which now asks a different question
    // than at the entry. The second X, on the top menu itself, sets GameFloor to 0.
    Press(BTN_X);
    EXPECT_EQ(GameFloor, kWorkshopMenuRecipe);
    EXPECT_EQ(menu_->modeCursor, 0);
    EXPECT_EQ(Message(1), "他に用はあるか？");
    Press(BTN_X);
    EXPECT_EQ(GameFloor, 0);
}

TEST_F(WorkshopListsTest, GearScreenAndItsReturn) {
    Hold(kIron, 1);
    Processing& p = Open();
    Press(BTN_DOWN);
    Press(BTN_DOWN);
    EXPECT_EQ(p.modeCursor, 2);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopGearScreen);
    // menuFrame is already negative in the frame that hands over to the gear screen.
    EXPECT_LT(p.menuFrame, 0);
    // The gear screen hands back; the bag changed meanwhile.
    Hold(kHerb, 1);
    // The test plays the gear screen's part by setting the return code itself. The cursor must
    // survive the rebuild, and the greeting is that of a fresh entry.
    GameFloor = kWorkshopGearBack;
    Frame();
    EXPECT_EQ(p.modeCursor, 2);
    EXPECT_EQ(p.materialLast, 1);  // Reset rebuilt the lists
    EXPECT_EQ(Message(1), "いらっしゃい。");
}

TEST_F(WorkshopListsTest, MaterialModeWithNothingToPick) {
    // A ring is no material, so the material list is empty and the top menu refuses Z without
    // changing the place.
    Hold(kRing, 1);
    Open();
    Press(BTN_DOWN);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopCode);
    EXPECT_TRUE(Requested("sys_boo"));
    EXPECT_FALSE(Requested("sys_enter"));
    EXPECT_EQ(Message(1), "合成できるアイテムを持っていません");
}

TEST_F(WorkshopListsTest, VoicesInTown) {
    WriteVoices();
    Recipes(kThreeRecipes);
    Know(30);  // its description has no voice
    Hold(kIron, 1);
    Processing& p = Open();
    EXPECT_EQ(p.speaker, 0);
    EXPECT_EQ(p.voicesOn, 1);
    EXPECT_TRUE(Playing().empty());  // the greeting has no voice
    Frame(BTN_Z);
    // Opening the recipe list starts voice 0, going back 16, entering the picker 1 and the first
    // pick 2. Each start has to silence the voice before it.
    EXPECT_EQ(Playing(), std::vector<int>{0});
    Frame(BTN_X);
    EXPECT_EQ(GameFloor, kWorkshopMenuRecipe);
    EXPECT_EQ(Playing(), std::vector<int>{16});  // the others stopped
    Frame();
    Press(BTN_DOWN);
    Frame(BTN_Z);
    EXPECT_EQ(Playing(), std::vector<int>{1});
    Frame();
    Frame(BTN_Z);
    EXPECT_EQ(Playing(), std::vector<int>{2});
    kit::testing::SoundSettings s;
    ASSERT_TRUE(kit::testing::InspectSound(p.voices[2]->handle, s));
    EXPECT_EQ(s.pan, 0);
}

TEST_F(WorkshopListsTest, AMissingVoiceSilencesThemAll) {
    WriteVoices();
    // The file goes before Open, because voicesOn is settled by the time Open returns. Voice 0
    // then stays silent too, although its own file is present.
    std::filesystem::remove(folder_.path() / "sound/vo/14m5.ogg");
    Processing& p = Open();
    EXPECT_EQ(p.voicesOn, 0);
    Press(BTN_Z);
    EXPECT_TRUE(Playing().empty());
}

// Inside a session the workshop works on the dungeon's bag and money, has another speaker with
// other lines, and keeps its voices off even though all the files exist.
TEST_F(WorkshopListsTest, InADungeon) {
    WriteVoices();
    auto session = std::make_unique<DungeonSession>();
    CurrentSession = session.get();
    Recipes(kThreeRecipes);
    Know(30);
    AddToSlotList(DungeonBag, kBagSize, H(kIron), 4);
    Hold(kIron, 50);  // the home inventory is not the workshop's here
    DungeonMoney = 100;
    Processing& p = Open();
    EXPECT_EQ(p.speaker, 1);
    EXPECT_EQ(p.voicesOn, 0);
    EXPECT_EQ(p.bag, DungeonBag);
    EXPECT_EQ(Message(1), "いらっしゃいませ");
    Press(BTN_Z);
    Press(BTN_Z);
    // 4 iron at 2 each allow 2, and 100 money at 30 each allows 3, so the bag decides. Had the 50
    // irons at home counted, the answer would be 3. Making one leaves 2 iron and 70 money.
    EXPECT_EQ(p.maxRepeats, 2);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopResultList);
    EXPECT_EQ(DungeonMoney, 70);
    EXPECT_EQ(CountItemInSlots(DungeonBag, kBagSize, H(kIron)), 2);
    EXPECT_EQ(Held(kIron), 50);
    Press(BTN_Z);
    Press(BTN_X);
    EXPECT_EQ(Message(1), "ほかにご用は？");
    EXPECT_TRUE(Playing().empty());
    // The session is a local and dies before the fixture's members do. The menu, whose `bag`
    // points at the dungeon bag, therefore goes first, and the global pointer is cleared after it.
    menu_.reset();
    CurrentSession = nullptr;
}

TEST_F(WorkshopListsTest, TheGameMakesTheWorkshopAtItsEntryCode) {
    auto menu = CreateFacilityMenu(kWorkshopCode);
    EXPECT_NE(dynamic_cast<Processing*>(menu.get()), nullptr);
}

TEST_F(WorkshopListsTest, UnnamedCodeClosesTheWorkshop) {
    Open();
    // A code in the workshop's number range that names no place ends in 0, just as X on the top
    // menu does.
    GameFloor = 21300;
    Frame();
    EXPECT_EQ(GameFloor, 0);
}

TEST(WorkshopSamples, TheFailureLumpIsInTheSampleItems) {
    TempGameFolder folder;
    kit::SetGameFolder(GAMEDATA_DIR);
    ASSERT_TRUE(LoadItemTable());
    const ItemHandle lump = FindItemHandleById(ItemTable, FailureLump);
    // An assertion rather than an expectation, since the lines below look the record up by this
    // handle and a negative one names no item.
    ASSERT_GE(lump, 0);
    EXPECT_EQ(GetMaxCharges(lump), 0);
    EXPECT_STREQ(ItemRecordOf(lump)->name, "失敗作のかたまり");
    EXPECT_GT(std::string(ItemRecordOf(lump)->desc1).size(), 0u);
    ClearItemTable();
}

TEST(WorkshopSamples, TheGeneratedDataHoldsTheVoices) {
    const std::filesystem::path data(GAMEDATA_DIR);
    // The voices exist only after the data has been generated, so without the marker file the test
    // is skipped instead of failing.
    if (!std::filesystem::exists(data / "graphic/.placeholders")) GTEST_SKIP() << "placeholders not generated";
    for (int i = 0; i < kWorkshopVoiceCount; ++i) {
        EXPECT_TRUE(std::filesystem::exists(data / ("sound/vo/14m" + std::to_string(i) + ".ogg"))) << i;
    }
}
}  // namespace
