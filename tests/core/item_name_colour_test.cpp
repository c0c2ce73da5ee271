// Item names take the colour of their ID band.
#include "core/menu_lists.h"

#include "items/item_fixture.h"
#include "kit/font.h"
#include "kit/testing.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {
class ItemNameColourTest : public UiDrawingTest {
protected:
    void TearDown() override {
        testing_items::ClearItemState();
        UiDrawingTest::TearDown();
    }
};

TEST_F(ItemNameColourTest, TheTintFollowsTheBand) {
    testing_items::ClearItemState();
    struct Case {
        int id;
        std::array<int, 3> tint;
    };
    // The IDs 2000, 3000, 8000, 10000 and 20000 each expect another tint than the case before
    // them, and 29999 still has the tint of 20000.
    const Case cases[] = {
        {1, {255, 255, 255}},      {2000, {170, 210, 255}}, {3000, {255, 215, 170}},
        {8000, {255, 255, 255}},   {10000, {190, 255, 190}}, {20000, {255, 245, 180}},
        {29999, {255, 245, 180}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ItemHandle h = testing_items::PutItem(index++, {.id = c.id});
        kit::testing::StartDrawLog();
        SetItemNameColour(h);
        // The string colour is the same white for each case, so a difference in the logged tint
        // comes from SetItemNameColour alone.
        DrawStringWithFont(0, 0, "n", 0xFFFFFF, MenuFont);
        kit::testing::StopDrawLog();
        const auto& call = kit::testing::DrawLog().back();
        EXPECT_EQ((std::array<int, 3>{call.tint[0], call.tint[1], call.tint[2]}), c.tint);
    }
    // The loop ends on the tint {255, 245, 180}. Green 255 after this call therefore shows that a
    // handle of -1 puts white back instead of keeping the last item's tint.
    SetItemNameColour(-1);
    kit::testing::StartDrawLog();
    DrawStringWithFont(0, 0, "n", 0xFFFFFF, MenuFont);
    kit::testing::StopDrawLog();
    EXPECT_EQ(kit::testing::DrawLog().back().tint[1], 255);
}
}  // namespace
