// Reading the recipe file and the known-recipe list.
#include "town/known_recipes.h"
#include "town/recipes.h"

#include "items/item_fixture.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/text_codec.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using testing_items::PutItem;

// The materials and results the cases name, by item ID.
constexpr int kIron = 20000, kFireStone = 20010, kIceStone = 20020, kScale = 20100, kRod = 3000, kBook = 2000,
              kBomb = 8000;

// Each case writes a recipe file into a temporary game folder, loads it and looks at the global
// recipe, category and known-recipe tables. Those tables outlive a test, so SetUp and TearDown
// both clear what is known, and TearDown also sets the recipe count back to 0.
class RecipeTest : public testing_items::ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        int i = 0;
        // Seven items fill rows 0 to 6 of the item table. A recipe names its items by ID, so any
        // ID outside this list, such as 99999, stands for an unknown item.
        for (const int id : {kIron, kFireStone, kIceStone, kScale, kRod, kBook, kBomb}) PutItem(i++, {.id = id});
        ClearKnownRecipes();
    }
    void TearDown() override {
        ClearKnownRecipes();
        RecipeCount = 0;
        ItemTest::TearDown();
    }
    // A recipe takes two lines: ID, price, first material and count, with an optional second
    // material and count; then the result, its count and an optional not-saved mark. Each call
    // replaces the file and loads it again.
    void Load(const std::string& text) {
        folder_.Write("data/recipe.ddb", text);
        LoadRecipeTable();
    }
    static ItemHandle H(int id) { return FindItemHandleById(ItemTable, id); }
    // Gives the first entry of that name. -2 means no such name, which keeps it apart from the -1
    // of an unused entry.
    static int CategoryAt(const char* name) {
        for (const RecipeCategory& c : RecipeCategoryTable) {
            if (std::string(c.name) == name) return c.firstRecipe;
        }
        return -2;
    }
    // Packs each entry into one number so that a whole list compares at once: recipe 1 with both
    // counts known is 1 * 10 + 2 + 1 = 13, with only the second 11. Reading stops at the first -1,
    // the end of the list.
    static std::vector<int> Known() {
        std::vector<int> out;
        for (const KnownRecipe& k : KnownRecipeList) {
            if (k.recipe == -1) break;
            out.push_back(k.recipe * 10 + k.countAKnown * 2 + k.countBKnown);
        }
        return out;
    }

    TempGameFolder folder_;
};

struct FileCase {
    const char* name;
    std::string text;
    std::function<void()> check;
};

TEST_F(RecipeTest, TheFileAsRead) {
    // The literal is split before "abc" and "d" because a hex escape takes in every hex digit that
    // follows; joined, the letters would become part of the byte before them.
    const std::string twenty = "\x88\xa0\x88\xa0\x88\xa0\x88\xa0" "abc\x88\xa0\x88\xa0\x88\xa0" "d";  // 20 bytes
    const std::vector<FileCase> cases = {
        {"a first material naming no item drops both lines; the category starts at the next kept",
         "1 10 20000 1\n3000 1\nCATEG Fire\n2 10 99999 1\n3000 1\n3 10 20010 2\n2000 1\n",
         [] {
             // ID 2 is dropped for its material 99999, so ID 3 moves up to index 1, and "Fire",
             // which stood before the dropped recipe, points there.
             EXPECT_EQ(RecipeCount, 2);
             EXPECT_EQ(RecipeTable[1].id, 3);
             EXPECT_EQ(CategoryAt("Fire"), 1);
         }},
        {"an unknown second material leaves one",
         "7 40 20000 2 55555 4\n3000 1\n",
         [] {
             ASSERT_EQ(RecipeCount, 1);
             EXPECT_EQ(RecipeTable[0].materialB.handle, -1);
             EXPECT_EQ(RecipeTable[0].materialB.count, 0);
             EXPECT_EQ(RecipeTable[0].price, 40);
             // The call says the second count is not known, yet the entry has it as known: without
             // a second material there is nothing left to learn.
             EXPECT_EQ(AddKnownRecipe(0, true, false), 0);
             EXPECT_EQ(KnownRecipeList[0].countBKnown, 1);
         }},
        {"counts below 1 read as 1, above 255 as 255",
         "8 0 20000 0 20010 -3\n2000 300 1\n",
         [] {
             ASSERT_EQ(RecipeCount, 1);
             const RecipeRecord& r = RecipeTable[0];
             EXPECT_EQ(r.materialA.count, 1);
             EXPECT_EQ(r.materialB.count, 1);
             EXPECT_EQ(r.materialB.handle, H(kFireStone));
             EXPECT_EQ(r.result.count, 255);
             EXPECT_EQ(r.notSaved, 1);
         }},
        {"a comment or empty line between the two lines is the second line",
         "9 5 20000 1\n// note\n11 5 20000 1\n3000 1\n10 5 20000 1\n\n3000 1\n",
         [] {
             // "// note" is taken as the second line of recipe 9 and the empty line as that of
             // recipe 10, so both are lost. The last "3000 1" then stands as a first line and
             // gives no recipe either.
             EXPECT_EQ(RecipeCount, 1);
             EXPECT_EQ(RecipeTable[0].id, 11);
         }},
        {"the keyword in lower case opens a category; two with nothing between share an index",
         "categ low\n1 1 20000 1\n3000 1\nCATEG A\nCATEG B\n2 1 20010 1\n2000 1\nCATEG\n3 1 20020 1\n2000 1\n",
         [] {
             EXPECT_EQ(CategoryAt("low"), 0);
             EXPECT_EQ(CategoryAt("A"), 1);
             EXPECT_EQ(CategoryAt("B"), 1);
             EXPECT_EQ(RecipeCategoryTable[3].firstRecipe, -1) << "a CATEG without a name is ignored";
             LearnRecipeCategory("B");
             EXPECT_TRUE(Known().empty()) << "the second name teaches nothing";
             // A and B both start at index 1. The name listed first gets the recipes from there to
             // the end of the table, indices 1 and 2, both fully known: 13 and 23.
             LearnRecipeCategory("A");
             EXPECT_EQ(Known(), (std::vector<int>{13, 23}));
         }},
        {"a 20-byte name is cut on a character boundary",
         "CATEG " + twenty + "\n",
         [twenty] {
             const std::string kept = RecipeCategoryTable[0].name;
             EXPECT_TRUE(kept.size() == 16 || kept.size() == 17) << kept.size();
             EXPECT_EQ(kept, twenty.substr(0, kept.size()));
             EXPECT_EQ(kept.size(), 17u) << "\"abc\" leaves the cut between two characters after 17 bytes";
         }},
        {"501 recipes keep 500",
         [] {
             std::string t;
             // The IDs run from 0 to 500 and equal the indices, so an ID of 499 in the last row
             // shows that the recipe at the end was the one left out.
             for (int i = 0; i < 501; ++i) t += std::to_string(i) + " 1 20000 1\n3000 1\n";
             return t;
         }(),
         [] {
             EXPECT_EQ(RecipeCount, 500);
             EXPECT_EQ(RecipeTable[499].id, 499);
         }},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Known entries hold table indices, and a new file gives the same indices to other
        // recipes.
        ClearKnownRecipes();
        Load(c.text);
        c.check();
    }
}

TEST_F(RecipeTest, AMissingFileLeavesEmptyTables) {
    // The first load fills the tables, so that the load without a file has something to clear.
    Load("1 1 20000 1\n3000 1\nCATEG x\n");
    std::remove((folder_.Root() + "/data/recipe.ddb").c_str());
    LoadRecipeTable();
    EXPECT_EQ(RecipeCount, 0);
    for (const RecipeCategory& c : RecipeCategoryTable) {
        EXPECT_EQ(c.firstRecipe, -1);
        EXPECT_STREQ(c.name, "");
    }
    // This row held a recipe a moment ago; -1 shows that the row itself was emptied, not only the
    // count.
    EXPECT_EQ(RecipeTable[0].result.handle, -1);
}

TEST_F(RecipeTest, KnowledgeOnlyGrows) {
    Load("1 1 20000 1 20010 1\n3000 1\n2 1 20000 1\n2000 1\n");
    // The two indices just outside the table: one below the first and one past the last, here 2.
    for (const int bad : {-1, RecipeCount}) {
        EXPECT_EQ(AddKnownRecipe(bad, true, true), -1);
        EXPECT_TRUE(Known().empty());
    }
    EXPECT_EQ(AddKnownRecipe(0, false, true), 0);
    EXPECT_EQ(AddKnownRecipe(1, false, false), 1);
    EXPECT_EQ(AddKnownRecipe(0, true, false), 0);
    // Passing false for both must not take back what the earlier calls taught: recipe 0 stays at 0
    // * 10 + 2 + 1 = 3.
    EXPECT_EQ(AddKnownRecipe(0, false, false), 0);
    EXPECT_EQ(Known(), (std::vector<int>{3, 11})) << "recipe 1 has no second material: its B count is known";
}

TEST_F(RecipeTest, ACategoryNameTwoCategoriesShareTeachesBothCompletely) {
    Load("CATEG Smith\n1 1 20000 1\n3000 1\n2 1 20000 2\n3000 1\n"
         "CATEG Magic\n3 1 20010 1 20020 1\n2000 1\n"
         "CATEG Smith\n4 1 20100 1 20000 1\n3000 1\n");
    // Recipes 3 and 1 are partly known beforehand, in that order. Learning the category raises
    // them where they stand and appends recipe 0, which gives 33, 13, 3; recipe 2 belongs to
    // "Magic" and stays out.
    AddKnownRecipe(3, false, false);
    AddKnownRecipe(1, true, false);
    // The line end must not count as part of the name, or nothing would match "Smith".
    LearnRecipeCategory("Smith\r\n");
    EXPECT_EQ(Known(), (std::vector<int>{33, 13, 3})) << "each recipe once, partly known ones raised";
    LearnRecipeCategory("smith");
    EXPECT_EQ(Known().size(), 3u) << "case counts";
}

TEST_F(RecipeTest, SortingOrdersByUnsignedIdKeepingEqualIdsInOrder) {
    Load("65535 1 20000 1\n3000 1\n7 1 20000 1\n3000 1\n7 1 20010 1\n3000 1\n2 1 20020 1\n3000 1\n");
    // The two recipes with ID 7 go in as 2 before 1 and must come out that way. ID 65535 must sort
    // last; read as a signed 16-bit number it would be -1 and come first.
    for (const int r : {0, 2, 1, 3}) AddKnownRecipe(r, true, true);
    SortKnownRecipes();
    std::vector<int> order;
    for (const KnownRecipe& k : KnownRecipeList) order.push_back(k.recipe);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{3, 2, 1, 0, -1}));
}

TEST_F(RecipeTest, TheSampleFileMatchesItsSourceAndLoadsWhole) {
    const std::string sjis = TempGameFolder::Read(GAMEDATA_DIR "/data/recipe.ddb");
    const std::string utf8 = TempGameFolder::Read(FIXTURE_DIR "/town/recipe.ddb.utf8");
    ASSERT_FALSE(sjis.empty());
    EXPECT_EQ(sjis, kit::Utf8ToShiftJis(utf8));
    kit::SetGameFolder(GAMEDATA_DIR);
    // Recipes find their items by ID in the item table, so the real items have to be loaded before
    // the real recipes.
    ASSERT_TRUE(LoadItemTable());
    LoadRecipeTable();
    EXPECT_EQ(RecipeCount, 7);
    int twoMaterials = 0, notSaved = 0, many = 0;
    for (int r = 0; r < RecipeCount; ++r) {
        twoMaterials += RecipeTable[r].materialB.handle != -1;
        notSaved += RecipeTable[r].notSaved;
        many += RecipeTable[r].result.count > 1;
    }
    EXPECT_EQ(twoMaterials, 3);
    EXPECT_EQ(notSaved, 1);
    EXPECT_EQ(many, 2);
    LearnRecipeCategory("鍛冶");  // the literal is Shift-JIS already
    EXPECT_EQ(Known().size(), 4u) << "both categories of the name, to the end of the file";
}
}  // namespace
