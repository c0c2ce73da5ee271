// Drawing the workshop, checked on the frame and on the log of drawing calls.
#include "town/processing_fixture.h"

#include "kit/draw_shape.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using namespace testing_workshop;
using kit::testing::DrawCall;

// The tests look either at pixels of the frame or at the log of drawing calls, which also tells
// texts, picture handles and blending. Texts are compared whole, so padding spaces count.
class WorkshopDrawTest : public WorkshopTest {
protected:
    void SetUp() override {
        WorkshopTest::SetUp();
        WorkScreen = Solid(640, 480, {200, 0, 200});
        StardustImages[0] = Solid(8, 8, {255, 255, 255});
        ItemIcons[176] = Solid(24, 24, {250, 40, 250});  // the unknown item
    }
    // Draws the menu at this code and frame into a cleared frame, logging.
    std::vector<DrawCall> DrawAt(int code, int frame) {
        // Code and frame are set without an Update, so a chosen moment of the menu can be drawn
        // directly. The code stays set afterwards, and a later Press is handled in it.
        GameFloor = code;
        menu_->menuFrame = frame;
        ClearDrawTarget();
        kit::testing::StartDrawLog();
        menu_->Draw();
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    static std::vector<DrawCall> Texts(const std::vector<DrawCall>& log, const std::string& text) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : log) {
            if ((c.kind == "string" || c.kind == "stringScaled") && c.text == text) out.push_back(c);
        }
        return out;
    }
    static int CountPictures(const std::vector<DrawCall>& log, int handle) {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [handle](const DrawCall& c) { return c.handle == handle; }));
    }
    // The position comes from the real arguments of a rotated call and from the integer ones
    // otherwise. The result is empty when no plate was drawn, so check that before indexing it.
    static std::vector<int> ScorePlateAt(const std::vector<DrawCall>& log) {
        for (const DrawCall& c : log) {
            if (c.handle == ScorePlateImage) return c.kind == "rotated" ? std::vector<int>{int(c.reals[0]), int(c.reals[1])} : c.ints;
        }
        return {};
    }
};

TEST_F(WorkshopDrawTest, TheCaptureFadesAndTheMoneyBoxSlidesIn) {
    Open();
    // The capture is a flat picture with red 200. At frame 1 its strength is 248, which leaves 200
    // × 248 / 255, about 194; at frame 40 only the cleared frame is left.
    DrawAt(kWorkshopCode, 1);
    EXPECT_NEAR(PixelAt(5, 470).r, 194, 2);  // (40 − 1) × 255 / 40 of the capture
    DrawAt(kWorkshopCode, 40);
    EXPECT_EQ(PixelAt(5, 470), (Rgb{0, 0, 0}));
    const std::vector<int> start = ScorePlateAt(DrawAt(kWorkshopCode, 0));
    const std::vector<int> in = ScorePlateAt(DrawAt(kWorkshopCode, 18));
    const std::vector<int> later = ScorePlateAt(DrawAt(kWorkshopRecipeList, 5));
    ASSERT_FALSE(start.empty());
    // By frame 18 the box has moved 260 pixels to the left, and at frame 5 of the recipe list it
    // already stands there: it slides in only once.
    EXPECT_EQ(start[0] - in[0], 260);
    EXPECT_EQ(in, later);
}

TEST_F(WorkshopDrawTest, AnEmptyRecipeListShowsFramesAndTitlesOnly) {
    Recipes(kThreeRecipes);
    Open();
    // No recipe is known yet, so the three in the table leave no trace, not even a row of question
    // marks.
    const auto log = DrawAt(kWorkshopRecipeList, 100);
    EXPECT_EQ(Texts(log, "完成予定アイテム").size(), 1u);
    EXPECT_EQ(Texts(log, "←　 使用するアイテム").size(), 1u);
    EXPECT_TRUE(Texts(log, "　？？？？").empty());
    EXPECT_TRUE(Texts(log, "    25").empty());
}

TEST_F(WorkshopDrawTest, RowsOfKnownAndUnknownRecipes) {
    Recipes(kThreeRecipes);
    Know(10);
    // With one of its two flags false the recipe counts as not fully known: its row hides the name
    // but still shows the fee.
    Know(20, true, false);
    Open();
    MoneyShown = 123;
    const auto log = DrawAt(kWorkshopRecipeList, 100);
    ASSERT_EQ(Texts(log, "　？？？？").size(), 1u);
    EXPECT_EQ(Texts(log, "    25").size(), 1u);
    EXPECT_EQ(Texts(log, "     0").size(), 1u);   // the price of the known one
    EXPECT_EQ(Texts(log, "x2").size(), 1u);       // its result count
    EXPECT_EQ(Texts(log, "item1").size(), 1u);    // its result's name
    // The row of recipe 20 comes second, one step of 21 below the first at 62, so at 83.
    EXPECT_EQ(Texts(log, "　？？？？")[0].ints[1], 30 + 32 + 21);
}

TEST_F(WorkshopDrawTest, TheScrollBarComesWithTheThirteenthRecipe) {
    std::string text;
    for (int i = 0; i < 13; ++i) text += std::to_string(100 + i) + " 10 20000 1\n1 1\n";
    Recipes(text);
    for (int i = 0; i < 12; ++i) Know(100 + i);
    Open();
    const auto bar = [](const std::vector<DrawCall>& log) {
        return std::count_if(log.begin(), log.end(), [](const DrawCall& c) { return c.kind == "line" && c.ints[0] == 40 + 269; });
    };
    EXPECT_EQ(bar(DrawAt(kWorkshopRecipeList, 100)), 0);
    // The open menu works on lists it has already built; BuildLists has to run again before the
    // thirteenth recipe gets its row.
    Know(112);
    menu_->BuildLists();
    EXPECT_EQ(bar(DrawAt(kWorkshopRecipeList, 100)), 1);
}

TEST_F(WorkshopDrawTest, AHeldCountBelowTheKnownCountIsRed) {
    Recipes(kThreeRecipes);
    Know(20, true, false);
    Hold(kIron, 1);
    Open();
    Press(BTN_Z);  // the list: held counts of the entry
    menu_->pickTimer[0] = 40;
    const auto log = DrawAt(kWorkshopRecipeListBack, 100);
    // Recipe 20 takes 2 iron and 3 fire. One iron is below the known 2, so it is red. The hidden
    // count of fire is treated as 1: none held is red, and one held turns white further down
    // although 3 are needed.
    const auto first = Texts(log, " 1 -  2");
    const auto second = Texts(log, " 0 - ？");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].colour, PackColor(170, 60, 60));
    EXPECT_EQ(second[0].colour, PackColor(170, 60, 60));  // below 1 of an unknown count
    // The material's name in the colour of its band.
    const auto name = Texts(log, "item20000");
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name[0].tint[0], 255);
    EXPECT_EQ(name[0].tint[1], 245);
    EXPECT_EQ(name[0].tint[2], 180);
    Hold(kFire, 1);
    Press(BTN_DOWN);  // the same entry again: the counts anew
    menu_->pickTimer[0] = 40;
    EXPECT_EQ(Texts(DrawAt(kWorkshopRecipeListBack, 100), " 1 - ？")[0].colour, PackColor(255, 255, 255));
}

TEST_F(WorkshopDrawTest, RelatedRecipesScrollBeyondSix) {
    std::string text;
    // All seven recipes use iron, in amounts from 1 to 7, so all are related to it, and the text
    // "item20000 x 1" fits the first row alone, whose height can then be followed.
    for (int i = 0; i < 7; ++i) text += std::to_string(100 + i) + " 10 20000 " + std::to_string(i + 1) + "\n1 1\n";
    Recipes(text);
    for (int i = 0; i < 6; ++i) Know(100 + i);
    Hold(kIron, 5);
    Open();
    Press(BTN_DOWN);
    Press(BTN_Z);
    // DrawAt sets the code itself, so only this check proves that the presses led to the picker.
    ASSERT_EQ(GameFloor, kWorkshopPicker);
    menu_->pickTimer[0] = 40;
    const auto rowY = [&](int frame) {
        SceneFrameCount = frame;
        const auto rows = Texts(DrawAt(kWorkshopPicker, 100), "item20000 x 1");
        return rows.empty() ? -1 : rows[0].ints[1];
    };
    EXPECT_EQ(rowY(10), 30 + 69);
    EXPECT_EQ(rowY(90), 30 + 69);
    Know(106);
    menu_->BuildLists();
    Press(BTN_DOWN);  // the only material again: the related list anew
    menu_->pickTimer[0] = 40;
    // The scroll follows SceneFrameCount, so the 20 frames from 100 to 120 move the row up by 10.
    const int early = rowY(100), late = rowY(120);
    EXPECT_NE(early, late);
    EXPECT_EQ(early - late, 10);  // a pixel every second frame
}

TEST_F(WorkshopDrawTest, TheBurstHasItsSparklesForSeventySixFrames) {
    Open();
    // The result is put in by hand, as no synthesis is run. A success throws 250 sparkles in
    // frames 0 to 75, a failure 100, and the result reached from the recipe list none.
    menu_->resultHandle = H(kBread);
    menu_->resultCount = 1;
    EXPECT_EQ(CountPictures(DrawAt(kWorkshopResultList, 0), StardustImages[0]), 250);
    EXPECT_EQ(CountPictures(DrawAt(kWorkshopResultList, 75), StardustImages[0]), 250);
    EXPECT_EQ(CountPictures(DrawAt(kWorkshopResultList, 76), StardustImages[0]), 0);
    EXPECT_EQ(CountPictures(DrawAt(kWorkshopResultListFailed, 10), StardustImages[0]), 100);
    EXPECT_EQ(CountPictures(DrawAt(kWorkshopRecipeListResult, 10), StardustImages[0]), 0);
    // Frame 38 is half of the 76, far enough for the fade to show in the strength.
    const auto log = DrawAt(kWorkshopResultList, 38);
    const auto sparkle = std::find_if(log.begin(), log.end(), [](const DrawCall& c) { return c.handle == StardustImages[0]; });
    ASSERT_NE(sparkle, log.end());
    EXPECT_EQ(sparkle->blendMode, 2);
    EXPECT_LT(sparkle->strength, 255);
}

TEST_F(WorkshopDrawTest, TheUnknownResultOfTheConfirmationPanel) {
    Recipes(kThreeRecipes);
    Know(20, false, false);
    // One of each is less than the 2 iron and 3 fire of the recipe, yet the panel opens: with both
    // counts unknown, one of each is enough to try. The money covers the fee of 25.
    Hold(kIron, 1);
    Hold(kFire, 1);
    HomeMoney = 100;
    Open();
    Press(BTN_Z);
    Press(BTN_Z);
    ASSERT_EQ(GameFloor, kWorkshopPanelRecipe);
    const auto log = DrawAt(kWorkshopPanelRecipe, 100);
    EXPECT_EQ(Texts(log, "？？？？？？").size(), 1u);
    EXPECT_EQ(CountPictures(log, ItemIcons[176]), 1);
    EXPECT_EQ(Texts(log, "    25").size(), 2u);  // the panel's fee and the row's
    EXPECT_EQ(Texts(log, "合成！").size(), 1u);
}
}  // namespace
