// The material picker: picking one or two kinds, matching known recipes,
// discovering recipes completely or in part, and its edges.
#include "town/processing_fixture.h"

#include <gtest/gtest.h>

namespace {
using namespace testing_workshop;

// The helpers form one path: ToPicker, then Pick, then Guess, each starting from the place where
// the one before ended. A failed ASSERT inside a helper leaves that helper but not the calling
// test, so the first failure reported is the one to read.
class WorkshopPickerTest : public WorkshopTest {
protected:
    // From the top menu into the picker.
    void ToPicker() {
        // The bag needs at least one material by now, or the top menu refuses the Z and the
        // assertion fails.
        Open();
        Press(BTN_DOWN);
        Press(BTN_Z);
        ASSERT_EQ(GameFloor, kWorkshopPicker);
    }
    // Picks the entries `first` and `second` of the material list (cursor
    // moves by Down presses from where it stands).
    void Pick(int first, int second) {
        // `first` and `second` may be equal, which picks a single kind.
        MoveTo(first);
        Press(BTN_Z);
        ASSERT_EQ(menu_->pickStep, 1);
        MoveTo(second);
        Press(BTN_Z);
        ASSERT_EQ(GameFloor, kWorkshopPanelPair);
    }
    // `entry` must lie within the material list, because the loops end only when the cursor gets
    // there.
    void MoveTo(int entry) {
        while (menu_->materialCursor < entry) Press(BTN_DOWN);
        while (menu_->materialCursor > entry) Press(BTN_UP);
    }
    // Puts the numbers in (both unknown), starts and waits.
    void Guess(int a, int b) {
        // Counts are raised with Up alone, so neither number may be below the one already shown.
        // With a single kind `b` is 0.
        Processing& p = *menu_;
        // Field 0 is the first count and field 1 the second. If the first is already known the
        // panel opens on field 1, this block is passed over, and `a` must equal the fixed count.
        if (p.field == 0) {
            for (int i = 1; i < a; ++i) Press(BTN_UP);
            Press(BTN_RIGHT);
        }
        if (p.field == 1) {
            for (int i = p.quantityB; i < b; ++i) Press(BTN_UP);
        }
        ASSERT_EQ(p.quantityA, a);
        ASSERT_EQ(p.quantityB, b);
        // The first Z moves to the button, field 2, and the second starts the synthesis. The
        // result opens after kSynthesisWait more frames.
        Press(BTN_Z);
        ASSERT_EQ(p.field, 2);
        Frame(BTN_Z);
        for (int i = 1; i <= kSynthesisWait; ++i) Frame();
    }
};

// Both recipes use iron, but recipe 1 also needs fire. Iron picked twice counts as iron alone, so
// secondPick is -1 and the match is recipe 2.
TEST_F(WorkshopPickerTest, OneKindMatchesOnlyRecipesWithoutASecond) {
    Recipes("1 30 20000 2 20010 1\n1 1\n2 30 20000 1\n3000 1\n");
    Know(1);
    Know(2);
    Hold(kIron, 5);
    Hold(kFire, 5);
    HomeMoney = 100;
    ToPicker();
    Pick(0, 0);
    EXPECT_EQ(menu_->secondPick, -1);
    EXPECT_EQ(menu_->matchedKnown, KnownIndex(2));
    EXPECT_EQ(menu_->completelyKnown, 1);
    EXPECT_EQ(Message(1), "既知のレシピです。");
    // A completely known recipe skips the wait: the result opens in this very frame, with 1 of the
    // 5 irons spent.
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopResultPair);
    EXPECT_EQ(Held(kIron), 4);
    Frame();
    Frame(BTN_X);
    EXPECT_EQ(GameFloor, kWorkshopPickerResult);
}

TEST_F(WorkshopPickerTest, AKnownPairInTheOppositeOrderMatches) {
    Recipes("1 30 20000 2 20010 1\n1 1\n");
    Know(1);
    Hold(kIron, 5);
    Hold(kFire, 5);
    ToPicker();
    // Fire stands second in the bag and is picked first. The match ignores the order of picking,
    // and workingRecipe keeps the recipe's own order, with iron as material A.
    Pick(1, 0);
    EXPECT_EQ(menu_->matchedKnown, 0);
    EXPECT_EQ(menu_->workingRecipe.materialA.handle, H(kIron));
}

TEST_F(WorkshopPickerTest, ANewPairInTheOppositeOrderIsComparedInTheRecipesOrder) {
    Recipes("1 30 20000 2 20010 3\n1 1\n");
    Hold(kIron, 5);
    Hold(kFire, 5);
    HomeMoney = 100;
    ToPicker();
    Pick(1, 0);  // fire first
    EXPECT_EQ(menu_->unmatchedPair, 1);
    EXPECT_EQ(Message(1), "個数のわからないレシピは");
    // Compared in the order of picking, 3 would reach the 2 irons but 2 would miss the 3 fires,
    // and the recipe would be learnt only in part. Exchanged to 2 iron and 3 fire, both counts are
    // reached, and the quantities stay exchanged afterwards.
    Guess(3, 2);  // 3 fire, 2 iron
    EXPECT_EQ(GameFloor, kWorkshopResultLearnt);
    EXPECT_EQ(Message(1), "合成成功！");
    EXPECT_EQ(Message(2), "新しいレシピを手に入れた！");
    EXPECT_EQ(menu_->quantityA, 2);
    EXPECT_EQ(menu_->quantityB, 3);
    EXPECT_EQ(Held(kBread), 1);
    // A guess costs the flat 25, not the recipe's price of 30.
    EXPECT_EQ(HomeMoney, 75);
    ASSERT_EQ(KnownIndex(1), 0);
    EXPECT_EQ(KnownRecipeList[0].countAKnown, 1);
    EXPECT_EQ(KnownRecipeList[0].countBKnown, 1);
}

TEST_F(WorkshopPickerTest, AnIncompleteRecipeIsLearntAndItsCountFixed) {
    Recipes("1 30 20000 2 20010 3\n1 1\n");
    Hold(kIron, 5);
    Hold(kFire, 5);
    HomeMoney = 100;
    ToPicker();
    Pick(0, 1);
    // 2 iron reach the first count, 1 fire misses the 3 needed. The attempt fails, yet the recipe
    // enters the known list with its first count known and the second still open.
    Guess(2, 1);
    EXPECT_EQ(GameFloor, kWorkshopResultIncomplete);
    EXPECT_EQ(Message(1), "手応えがあったが失敗しました");
    EXPECT_EQ(Message(2), "不完全なレシピを手に入れた！");
    EXPECT_TRUE(Requested("procfailure"));
    EXPECT_EQ(Held(kLump), 2);  // ceil(3 / 2)
    ASSERT_EQ(KnownIndex(1), 0);
    EXPECT_EQ(KnownRecipeList[0].countAKnown, 1);
    EXPECT_EQ(KnownRecipeList[0].countBKnown, 0);

    // The next try: the first count is fixed and passed over.
    Press(BTN_Z);
    ASSERT_EQ(GameFloor, kWorkshopPickerResult);
    MoveTo(0);
    Press(BTN_Z);
    MoveTo(1);
    Press(BTN_Z);
    ASSERT_EQ(GameFloor, kWorkshopPanelPair);
    Processing& p = *menu_;
    EXPECT_EQ(p.matchedKnown, 0);
    // The panel opens on the second count, with the first fixed at the 2 learnt before.
    EXPECT_EQ(p.field, 1);
    EXPECT_EQ(p.quantityA, 2);
    EXPECT_EQ(p.quantityB, 1);
    // Left and Right now alternate between the second count and the button, and do not land on
    // field 0.
    Press(BTN_RIGHT);
    EXPECT_EQ(p.field, 2);
    Press(BTN_RIGHT);
    EXPECT_EQ(p.field, 1);
    Press(BTN_LEFT);
    EXPECT_EQ(p.field, 2);
    Press(BTN_LEFT);
    EXPECT_EQ(p.field, 1);
    // A known but incomplete recipe missed from the picker.
    Press(BTN_Z);
    Frame(BTN_Z);
    // 1 fire is still below 3. Missing a known recipe from the picker ends with the same words as
    // a pair that is no recipe at all.
    ASSERT_EQ(GameFloor, kWorkshopWaitPairMissed);
    for (int i = 1; i <= kSynthesisWait; ++i) Frame();
    EXPECT_EQ(GameFloor, kWorkshopResultNoRecipe);
    EXPECT_EQ(Message(1), "この組み合わせからは");
    EXPECT_EQ(Message(2), "何か生まれる気がまるでしない。");
}

TEST_F(WorkshopPickerTest, ARecipeWithNoCountReachedTeachesNothing) {
    Recipes("1 30 20000 2 20010 3\n1 1\n");
    Hold(kIron, 5);
    Hold(kFire, 5);
    HomeMoney = 100;
    ToPicker();
    Pick(0, 1);
    // 1 of 2 iron and 2 of 3 fire: neither count is reached. The player gets a hint to use more
    // and the recipe stays unknown, but the materials are spent and 1 + 2 gives 2 lumps, rounded
    // up.
    Guess(1, 2);
    EXPECT_EQ(GameFloor, kWorkshopResultNoCount);
    EXPECT_EQ(Message(1), "何か作れそうな気がする…");
    EXPECT_EQ(Message(2), "もっと量を多くしてみよう");
    EXPECT_EQ(KnownIndex(1), -1);
    EXPECT_EQ(Held(kIron), 4);
    EXPECT_EQ(Held(kFire), 3);
    EXPECT_EQ(Held(kLump), 2);
}

TEST_F(WorkshopPickerTest, APairThatIsNoRecipe) {
    Recipes("1 30 20000 2 20010 3\n1 1\n");
    Hold(kIron, 5);
    Hold(kIce, 5);
    HomeMoney = 100;
    ToPicker();
    Pick(0, 1);
    // Iron belongs to the recipe and ice does not, so one shared material teaches nothing. 4 + 3 =
    // 7 spent gives 4 lumps.
    Guess(4, 3);
    EXPECT_EQ(GameFloor, kWorkshopResultNoRecipe);
    EXPECT_EQ(Held(kLump), 4);
    EXPECT_EQ(KnownIndex(1), -1);
}

// The fire count is unknown and stays too low. The same miss started from the recipe list has its
// own waiting and result places, apart from those of the picker.
TEST_F(WorkshopPickerTest, TheSameRecipeMissedFromTheListFails) {
    Recipes("1 30 20000 2 20010 3\n1 1\n");
    Know(1, true, false);
    Hold(kIron, 5);
    Hold(kFire, 5);
    HomeMoney = 100;
    Open();
    Press(BTN_Z);
    Press(BTN_Z);
    ASSERT_EQ(GameFloor, kWorkshopPanelRecipe);
    Press(BTN_Z);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopWaitListMissed);
    for (int i = 1; i <= kSynthesisWait; ++i) Frame();
    EXPECT_EQ(GameFloor, kWorkshopResultListFailed);
}

TEST_F(WorkshopPickerTest, CancellingTheSecondPickTakesTheCursorsEntry) {
    Hold(kIron, 5);
    Hold(kFire, 5);
    Hold(kIce, 5);
    ToPicker();
    Press(BTN_Z);
    EXPECT_EQ(menu_->firstPick, 0);
    EXPECT_GT(menu_->menuFrame, 500);
    MoveTo(2);
    // Moving the cursor during the second step leaves the first pick alone; the X below is what
    // replaces it with the cursor's entry.
    EXPECT_EQ(menu_->firstPick, 0);
    Frame(BTN_X);
    EXPECT_TRUE(Requested("sys_cancel"));
    EXPECT_EQ(menu_->pickStep, 0);
    EXPECT_EQ(menu_->firstPick, 2);
    EXPECT_EQ(GameFloor, kWorkshopPicker);
    Frame();
    // Back in the first step, X leaves the picker for the top menu, with the cursor on the
    // material entry.
    Press(BTN_X);
    EXPECT_EQ(GameFloor, kWorkshopMenuMaterial);
    EXPECT_EQ(menu_->modeCursor, 1);
}

TEST_F(WorkshopPickerTest, BackFromThePanelAtTheSecondStep) {
    Hold(kIron, 5);
    Hold(kFire, 5);
    ToPicker();
    Pick(0, 1);
    Press(BTN_X);
    EXPECT_EQ(GameFloor, kWorkshopPickerSecond);
    EXPECT_EQ(menu_->pickStep, 1);
    // As after a first pick, menuFrame stands above 500 in the second step.
    EXPECT_EQ(menu_->menuFrame, 502);
    EXPECT_EQ(menu_->firstPick, 0);
}

// Iron occurs in 13 known recipes, more than relatedRecipes can hold, so every slot must be filled
// and none written beyond the end. Fire occurs in just two, 200 and 300.
TEST_F(WorkshopPickerTest, RelatedRecipesHoldAtMostTen) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += std::to_string(100 + i) + " 10 20000 " + std::to_string(i + 1) + "\n1 1\n";
    text += "200 10 20010 1 20000 1\n1 1\n300 10 20010 1\n1 1\n";
    Recipes(text);
    Know(300);
    Know(200);
    for (int i = 0; i < 12; ++i) Know(100 + i);
    Hold(kIron, 5);
    Hold(kFire, 5);
    ToPicker();
    Processing& p = *menu_;
    for (int i = 0; i < kRelatedRecipeCount; ++i) EXPECT_GE(p.relatedRecipes[i], 0) << i;
    EXPECT_EQ(p.relatedRecipes[0], 0);  // sorted: id 100 first
    Press(BTN_DOWN);
    // The slots hold indexes into the known list, in its sorted order although 300 was learnt
    // first. The -1 in the third slot shows that nothing of iron's longer list remains.
    EXPECT_EQ(p.relatedRecipes[0], KnownIndex(200));
    EXPECT_EQ(p.relatedRecipes[1], KnownIndex(300));
    EXPECT_EQ(p.relatedRecipes[2], -1);
    EXPECT_EQ(Message(1), "d1 20010");
}

TEST_F(WorkshopPickerTest, AnEmptiedPickerRefusesZ) {
    Recipes("1 30 20000 2\n3000 1\n");
    Know(1);
    Hold(kIron, 2);
    HomeMoney = 100;
    ToPicker();
    // The synthesis uses up both irons, so the picker reopens with an empty list. Z must then pick
    // nothing, and the money stays at the 70 left after the price of 30.
    Pick(0, 0);
    Frame(BTN_Z);
    ASSERT_EQ(GameFloor, kWorkshopResultPair);
    Frame();
    Frame(BTN_Z);
    ASSERT_EQ(GameFloor, kWorkshopPickerResult);
    ASSERT_EQ(menu_->materialLast, -1);  // the sword made is no material
    Frame();
    Frame(BTN_Z);
    EXPECT_TRUE(Requested("sys_boo"));
    EXPECT_EQ(Message(1), "合成できるアイテムを持っていません");
    EXPECT_EQ(menu_->pickStep, 0);
    EXPECT_EQ(HomeMoney, 70);
    EXPECT_EQ(GameFloor, kWorkshopPickerResult);
}
}  // namespace

namespace {
using namespace testing_workshop;

// Learning recipe 1 moves recipe 9 from index 0 to index 1, so an index into the known list does
// not outlive a synthesis that teaches something.
TEST_F(WorkshopPickerTest, ListsAreRebuiltAndSortedAfterASynthesis) {
    Recipes("9 30 20010 1\n1 1\n1 30 20000 1\n1 1\n");
    Know(9);
    Hold(kIron, 1);
    Hold(kFire, 1);
    HomeMoney = 100;
    ToPicker();
    Pick(0, 0);  // iron alone: recipe 1, not known yet
    Guess(1, 0);
    ASSERT_EQ(GameFloor, kWorkshopResultLearnt);
    EXPECT_EQ(RecipeTable[KnownRecipeList[0].recipe].id, 1);  // sorted in front of 9
    EXPECT_EQ(RecipeTable[KnownRecipeList[1].recipe].id, 9);
    EXPECT_EQ(menu_->recipeLast, 1);
    EXPECT_EQ(menu_->materialLast, 1);  // fire and the bread made
    EXPECT_EQ(ItemIdOf(menu_->materialList[0].handle), kFire);
    // Index 1 is recipe 9 by now: its 1 fire is still held, and 100 less the fee of 25 covers its
    // price of 30.
    EXPECT_EQ(menu_->canMake[1], 1);
}
}  // namespace
