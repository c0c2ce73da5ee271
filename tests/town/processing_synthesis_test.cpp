// Making recipes from the list: completely known ones at once, guessed ones
// after the wait; the mends at the edges of taking, giving and paying.
#include "town/processing_fixture.h"

#include <gtest/gtest.h>

namespace {
using namespace testing_workshop;

// A guessed recipe goes through ToPanel, Raise and Synthesise. A completely known one needs no
// Synthesise, since a single Z on its panel makes it in the same frame.
class WorkshopSynthesisTest : public WorkshopTest {
protected:
    // From the top menu to the panel of the list entry `entry`.
    void ToPanel(int entry = 0) {
        // GameFloor must be the entry code, and the chosen entry must be makeable, because the
        // list refuses Z on any other.
        Open();
        Press(BTN_Z);
        for (int i = 0; i < entry; ++i) Press(BTN_DOWN);
        Press(BTN_Z);
        ASSERT_EQ(GameFloor, kWorkshopPanelRecipe);
    }
    // Sets the guessed quantity of the current field by Up presses.
    void Raise(int times) {
        // Up goes back to 1 after the highest quantity, so `times` should stay below the distance
        // to it.
        for (int i = 0; i < times; ++i) Press(BTN_UP);
    }
    // Z on the button and the 133-frame wait; the frame of the Z is the
    // first Update, the result opens on the 133rd after it.
    void Synthesise() {
        Press(BTN_Z);  // to the button
        Frame(BTN_Z);
        // Which waiting place opens depends on whether the guess is right, so the whole range of
        // codes is accepted.
        ASSERT_GE(GameFloor, 21400);
        ASSERT_LT(GameFloor, 21500);
        EXPECT_EQ(Message(1), "合成中です…");
        // These are frames 1 to 132; the one after the loop is the 133rd and has no button down,
        // so no key can act on the result as it opens.
        for (int i = 1; i < kSynthesisWait; ++i) {
            Frame(i % 2 ? BTN_X : BTN_Z);  // no input during the wait
            ASSERT_LT(GameFloor, 21500) << i;
        }
        Frame();
    }
};

// The amounts held and the repeats expected from them. `recipe` also labels the case in a failure.
struct RepeatCase {
    const char* recipe;
    int iron, fire, money, maxRepeats;
};

// The smallest limit wins, each division rounding down. In the second case iron allows 7 / 2 = 3,
// fire 5 / 2 = 2 and money 1000 / 30 = 33, which makes 2.
TEST_F(WorkshopSynthesisTest, MaxRepeatsByMaterialsMoneyAndRoom) {
    const RepeatCase cases[] = {
        {"1 30 20000 2\n1 1\n", 7, 0, 100, 3},            // 7 / 2 and 100 / 30
        {"1 30 20000 2 20010 2\n1 1\n", 7, 5, 1000, 2},   // the second material: 5 / 2
        {"1 0 20000 2\n1 1\n", 9, 0, 0, 4},               // price 0: no money limit
        {"1 1 20000 1\n1 40\n", 9, 0, 100, 2},            // 99 / 40 made at most
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.recipe);
        // Known entries are indexes into RecipeTable, so they are dropped before another table is
        // loaded.
        ClearKnownRecipes();
        std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
        Recipes(c.recipe);
        Know(1);
        Hold(kIron, c.iron);
        if (c.fire) Hold(kFire, c.fire);
        HomeMoney = c.money;
        // The case before ended on the panel, and ToPanel has to start from the entry.
        GameFloor = kWorkshopCode;
        ToPanel();
        EXPECT_EQ(menu_->maxRepeats, c.maxRepeats);
        // A completely known recipe has one field, the number of repeats. A guessed one opens on
        // field 0 instead.
        EXPECT_EQ(menu_->field, 3);
    }
}

TEST_F(WorkshopSynthesisTest, ACompletelyKnownRecipeIsMadeAtOnce) {
    Recipes("1 30 20000 2\n1 1\n");
    Know(1);
    Hold(kIron, 7);
    HomeMoney = 100;
    ToPanel();
    Processing& p = *menu_;
    EXPECT_EQ(Message(1), "個数を決定して下さい。");
    Raise(2);
    // quantityA counts repeats here, not irons: 3 repeats take 6 of the 7 irons and 90 of the 100
    // money.
    EXPECT_EQ(p.quantityA, 3);
    Press(BTN_UP);
    EXPECT_EQ(p.quantityA, 1);  // wraps at maxRepeats
    Press(BTN_DOWN);
    EXPECT_EQ(p.quantityA, 3);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopResultList);
    EXPECT_EQ(Held(kIron), 1);
    EXPECT_EQ(HomeMoney, 10);
    EXPECT_EQ(MoneyShown, 0);  // the box catches up
    EXPECT_EQ(Held(kBread), 3);
    EXPECT_EQ(p.resultCount, 3);
    EXPECT_EQ(Message(1), "合成成功！");
    EXPECT_TRUE(Requested("getitembig"));
    EXPECT_TRUE(Requested("worpend"));
    Frame();
    Frame(BTN_ESC);
    EXPECT_EQ(GameFloor, kWorkshopRecipeListResult);
}

// In one case 1 iron is short of 2, in the other 10 money is short of 30. The list and the panel
// each check for themselves, and neither may take anything when it refuses.
TEST_F(WorkshopSynthesisTest, LacksAreShownAndRefused) {
    struct Case {
        int iron, money;
        const char* line2;
    };
    for (const Case& c : {Case{1, 100, "材料が足りないみたいだ…"}, Case{2, 10, "お金が足りないみたいだ…"}}) {
        SCOPED_TRACE(c.line2);
        ClearKnownRecipes();
        std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
        Recipes("1 30 20000 2\n1 1\n9 1 20020 1\n1 1\n");
        Know(1);
        Know(9);
        Hold(kIron, c.iron);
        Hold(kIce, 1);  // the second entry can be made
        HomeMoney = c.money;
        GameFloor = kWorkshopCode;
        Open();
        Press(BTN_Z);
        // The list refuses the first; the panel of it, reached anyway, too.
        Frame(BTN_Z);
        EXPECT_TRUE(Requested("sys_boo"));
        EXPECT_EQ(GameFloor, kWorkshopRecipeList);
        Frame();
        // Forces the list to let the entry through, so that the panel's own check is reached.
        menu_->canMake[0] = 1;
        Press(BTN_Z);
        ASSERT_EQ(GameFloor, kWorkshopPanelRecipe);
        EXPECT_EQ(Message(1), "この素材から合成するには");
        EXPECT_EQ(Message(2), c.line2);
        Frame(BTN_Z);
        EXPECT_TRUE(Requested("sys_boo"));
        EXPECT_FALSE(Requested("sys_enter"));
        EXPECT_EQ(GameFloor, kWorkshopPanelRecipe);
        EXPECT_EQ(Held(kIron), c.iron);
        EXPECT_EQ(HomeMoney, c.money);
    }
}

// Reaching the count is enough, it need not be exact: all 5 irons go although 3 would do, and the
// division rounds down to one batch of 2 bread. The flat fee of 25 is paid instead of the price of
// 30.
TEST_F(WorkshopSynthesisTest, AGuessedListRecipeReached) {
    Recipes("1 30 20000 3\n1 2\n");
    Know(1, false, false);
    Hold(kIron, 5);
    HomeMoney = 100;
    ToPanel();
    Processing& p = *menu_;
    EXPECT_EQ(Message(2), "一律 25Gです。");
    EXPECT_EQ(p.field, 0);
    Raise(4);
    EXPECT_EQ(p.quantityA, 5);
    Press(BTN_UP);
    EXPECT_EQ(p.quantityA, 1);  // over 1 … held
    Press(BTN_DOWN);
    Synthesise();
    EXPECT_EQ(GameFloor, kWorkshopResultListGuessed);
    EXPECT_EQ(p.resultCount, 2);  // 2 × (5 / 3)
    EXPECT_EQ(Held(kIron), 0);
    EXPECT_EQ(Held(kBread), 2);
    EXPECT_EQ(HomeMoney, 75);
    EXPECT_EQ(KnownRecipeList[0].countAKnown, 1);
    // The second count is marked as known as well, although this recipe has no second material.
    EXPECT_EQ(KnownRecipeList[0].countBKnown, 1);
}

TEST_F(WorkshopSynthesisTest, AGuessedListRecipeMissed) {
    Recipes("1 30 20000 3\n1 2\n");
    Know(1, false, false);
    Hold(kIron, 5);
    HomeMoney = 100;
    ToPanel();
    Raise(1);
    Synthesise();
    EXPECT_EQ(GameFloor, kWorkshopResultListFailed);
    EXPECT_EQ(Message(1), "合成に失敗しました。");
    EXPECT_TRUE(Requested("procfailure"));
    EXPECT_FALSE(Requested("getitembig"));
    // With a single kind the lumps equal the amount spent, 2 for 2, and are not halved as they are
    // for two kinds. The fee is paid for a failure too, and the count stays unknown.
    EXPECT_EQ(Held(kLump), 2);
    EXPECT_EQ(Held(kIron), 3);
    EXPECT_EQ(HomeMoney, 75);
    EXPECT_EQ(KnownRecipeList[0].countAKnown, 0);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopRecipeListResult);
}

TEST_F(WorkshopSynthesisTest, TwoKindsMissedGiveHalfTheirSumInLumps) {
    Recipes("1 30 20000 5 20010 5\n1 1\n");
    Know(1, false, false);
    Hold(kIron, 3);
    Hold(kFire, 4);
    HomeMoney = 100;
    ToPanel();
    Processing& p = *menu_;
    // From the starting 1 each, two presses give 3 iron and three give 4 fire, both below the 5
    // needed.
    Raise(2);
    Press(BTN_RIGHT);
    EXPECT_EQ(p.field, 1);
    Raise(3);
    EXPECT_EQ(p.quantityA, 3);
    EXPECT_EQ(p.quantityB, 4);
    Synthesise();
    EXPECT_EQ(GameFloor, kWorkshopResultListFailed);
    EXPECT_EQ(Held(kLump), 4);  // ceil(7 / 2)
    EXPECT_EQ(Held(kIron), 0);
    EXPECT_EQ(Held(kFire), 0);
}

TEST_F(WorkshopSynthesisTest, MaterialsAreTakenAcrossEntriesOfTheItem) {
    Recipes("1 30 20000 2\n1 1\n");
    Know(1);
    Hold(kIron, 1);
    Hold(kIron, 1, 3);  // the same item with charges
    HomeMoney = 100;
    ToPanel();
    // Amounts are counted by item across its entries, whatever their charges. Neither entry alone
    // would cover the 2 needed.
    EXPECT_EQ(menu_->heldA, 2);
    EXPECT_EQ(menu_->maxRepeats, 1);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopResultList);
    EXPECT_EQ(Held(kIron), 0);
    EXPECT_EQ(Held(kBread), 1);
    EXPECT_EQ(HomeMoney, 70);
}

// The bag holds 2 + 3 = 5. A request for 6 fails and changes nothing. A request for 3 empties the
// plain entry and takes 1 of the charged one, which moves up to slot 0 with 2 left; its handle is
// the item's plus the charges.
TEST_F(WorkshopSynthesisTest, TakeMaterialRestoresNothingItCannotTake) {
    Hold(kIron, 2);
    Hold(kIron, 3, 5);
    EXPECT_FALSE(TakeMaterial(HomeInventory, H(kIron), 6));
    EXPECT_EQ(Held(kIron), 5);
    EXPECT_TRUE(TakeMaterial(HomeInventory, H(kIron), 3));
    EXPECT_EQ(HomeInventory[0].handle, H(kIron) + 5);
    EXPECT_EQ(HomeInventory[0].count, 2);
}

TEST_F(WorkshopSynthesisTest, AGearCopyGoesWithItsMaterial) {
    Recipes("1 30 1 2\n20000 1\n");  // bread × 2 → iron
    Know(1);
    Hold(kBread, 2);
    // Both gear slots refer to the bread that is about to be used up. They must be cleared with
    // it, or they would name an item that is no longer in the bag.
    GearSlots[0] = GearSlots[1] = H(kBread);
    HomeMoney = 100;
    ToPanel();
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopResultList);
    EXPECT_EQ(GearSlots[0], -1);
    EXPECT_EQ(GearSlots[1], -1);
}

// 95 + 10 bread would exceed 99. The panel still opens, so room in the bag is judged only at the
// Z, and before any material or money is taken.
TEST_F(WorkshopSynthesisTest, AResultThatDoesNotFitIsRefusedBeforeAnything) {
    Recipes("1 5 20020 1\n1 10\n");
    Know(1);
    Hold(kIce, 1);
    Hold(kBread, 95);
    HomeMoney = 100;
    ToPanel();
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopPanelRecipe);
    EXPECT_EQ(Message(1), "アイテムの数が多過ぎます。");
    EXPECT_EQ(Message(2), "アイテムを減らして下さい。");
    EXPECT_EQ(Held(kIce), 1);
    EXPECT_EQ(Held(kBread), 95);
    EXPECT_EQ(HomeMoney, 100);
}

TEST_F(WorkshopSynthesisTest, AChargedResultIntoAFullBagIsRefused) {
    Recipes("1 5 20020 1\n3000 1\n");
    Know(1);
    // Two ice, so that using one does not free the slot. With ore in all the others, the sword has
    // nowhere to go.
    HomeInventory[0] = {H(kIce), 2};
    for (int i = 1; i < kBagSize; ++i) HomeInventory[i] = {H(kOre), 1};
    HomeMoney = 100;
    ToPanel();
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopPanelRecipe);
    EXPECT_EQ(Message(1), "アイテムの数が多過ぎます。");
    EXPECT_EQ(HomeInventory[0].count, 2);
    EXPECT_EQ(HomeMoney, 100);
}

TEST_F(WorkshopSynthesisTest, AChargedResultIsRolledAndGiven) {
    Recipes("1 5 20020 1\n3000 1\n");
    Know(1);
    Hold(kIce, 1);
    HomeMoney = 100;
    ToPanel();
    Frame(BTN_Z);
    ASSERT_EQ(GameFloor, kWorkshopResultList);
    EXPECT_EQ(menu_->resultHandle, RollInitialCharges(H(kSword)));
    // The search is for the whole handle, charges included. It turns up in slot 0, which the only
    // ice has just left.
    EXPECT_EQ(FindPairByKey(HomeInventory, kBagSize, menu_->resultHandle), 0);
}

TEST_F(WorkshopSynthesisTest, APriceOfZeroChargesNothing) {
    Recipes(kThreeRecipes);
    Know(10);
    Hold(kIce, 3);
    ToPanel();
    // The 3 ice alone set this limit. Three repeats at 2 bread each give 6, and the money stays at
    // 0 instead of going negative.
    EXPECT_EQ(menu_->maxRepeats, 3);
    Raise(2);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kWorkshopResultList);
    EXPECT_EQ(Held(kBread), 6);
    EXPECT_EQ(HomeMoney, 0);
}

TEST_F(WorkshopSynthesisTest, WithoutTheLumpAFailureGivesNothingAndGoesBack) {
    ItemTable[10].id = 12345;  // no item 29999
    Recipes("1 30 20000 3\n1 2\n");
    Know(1, false, false);
    Hold(kIron, 5);
    HomeMoney = 100;
    ToPanel();
    Synthesise();
    // With no item to show, the result place is passed over and the recipe list returns at once.
    // The 1 iron guessed is spent all the same.
    EXPECT_EQ(GameFloor, kWorkshopRecipeListResult);
    EXPECT_STREQ(MessageWindow.pages[0].line1, "合成に失敗しました。");
    EXPECT_EQ(Held(kIron), 4);
    EXPECT_EQ(menu_->resultHandle, -1);
    EXPECT_EQ(menu_->materialLast, 0);
}

TEST_F(WorkshopSynthesisTest, DescriptionsOfTheListEntries) {
    Recipes(kThreeRecipes);
    Know(10);
    Know(20, true, false);
    Hold(kIce, 1);
    Open();
    Press(BTN_Z);
    // A completely known entry shows the first description line of its product, bread with id 1,
    // and the product takes the place of the face. An incomplete one shows the general text about
    // unknown counts.
    EXPECT_EQ(Message(1), "d1 1");
    EXPECT_EQ(Face(), -10000 - H(kBread));
    Press(BTN_DOWN);
    EXPECT_EQ(Message(1), "個数のわからないレシピは");
    EXPECT_EQ(menu_->heldA, 0);
    EXPECT_EQ(menu_->heldB, 0);
}

TEST_F(WorkshopSynthesisTest, PagesMoveByTwelveAndStopAtTheEnds) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += std::to_string(100 + i) + " 10 20000 1\n1 1\n";
    Recipes(text);
    for (int i = 0; i < 20; ++i) Know(100 + i);
    Open();
    Press(BTN_Z);
    Processing& p = *menu_;
    Press(BTN_RIGHT);
    // A page moves the cursor by 12 but scrolls by just 1.
    EXPECT_EQ(p.recipeCursor, 12);
    EXPECT_EQ(p.recipeScroll, 1);
    Frame(BTN_RIGHT);
    // 12 + 12 would pass the last entry, so the cursor stops at 19. This shortened step moves
    // without the selection sound. Back again, 19 - 12 = 7, and the next page stops at 0.
    EXPECT_EQ(p.recipeCursor, 19);
    EXPECT_FALSE(Requested("sys_select"));
    Frame();
    Press(BTN_LEFT);
    EXPECT_EQ(p.recipeCursor, 7);
    Press(BTN_LEFT);
    EXPECT_EQ(p.recipeCursor, 0);
    EXPECT_EQ(p.recipeScroll, 0);
}
}  // namespace
