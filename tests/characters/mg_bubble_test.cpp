// The bubble companion without its gear screen: hidden until called, the
// arrival, and the floor-clear gathering of the best three floor items.
#include "core/input_state.h"
#include "items/item_fixture.h"
#include "items/item_handle.h"
#include "mg_objects_fixture.h"

#include <algorithm>

using namespace testing_characters;

namespace {
// Each test spawns the bubble with Make, sets up the buttons or S().switchLock, and steps it with
// Run before reading its age, its position, the bag or the floor cells. Buttons, floor number and
// item state are globals shared with other tests, so they are reset both before and after each
// case.
class BubbleTest : public MgObjectTest {
protected:
    void SetUp() override {
        MgObjectTest::SetUp();
        testing_items::ClearItemState();
        Heroine().stats = &PlayerStatBlock;
        PlayerStatBlock.radius = 0.15;
        GameFloor = 2;
        Heroine().state = 150;  // busy: the gear screen stays shut
        GameInput.ButtonsPrevious = GameInput.ButtonsNow = 0;
    }
    void TearDown() override {
        GameInput.ButtonsPrevious = GameInput.ButtonsNow = 0;
        GameFloor = 0;
        testing_items::ClearItemState();
        MgObjectTest::TearDown();
    }
    // Five items of ranks 1 … 5 lying at (40 + k, 40), far from her.
    std::vector<ItemHandle> LayItems() {
        std::vector<ItemHandle> handles;
        for (int k = 0; k < 5; ++k) {
            testing_items::ItemSpec spec{100 + k};
            spec.rank = k + 1;
            const ItemHandle h = testing_items::PutItem(k, spec);
            handles.push_back(h);
            // A cell's index is x * kFloorGridSize + y, and an item on the floor is stored as its
            // handle plus 10000, with 0 for an empty cell. Item k = 2 therefore lies at 42 *
            // kFloorGridSize + 40.
            S().floorObjects[(40 + k) * kFloorGridSize + 40] = 10000 + h;
        }
        return handles;
    }
    bool InBag(ItemHandle h) {
        return std::any_of(std::begin(DungeonBag), std::end(DungeonBag), [&](const ItemSlot& s) { return s.handle == h; });
    }
};

TEST_F(BubbleTest, StaysHiddenUntilZIsPressedWhileXIsHeldThenArrivesOverFifteenFrames) {
    const int i = Make(24920, 0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    GameInput.ButtonsPrevious = GameInput.ButtonsNow = BTN_X;
    Run(i, 20);
    EXPECT_EQ(M(i).age, 1) << "hidden: held at 0, then aged";
    // X is down in both the previous and the current buttons while Z is only in the current ones,
    // which makes Z the fresh press.
    GameInput.ButtonsNow = BTN_X | BTN_Z;
    Run(i);
    EXPECT_EQ(M(i).age, 201);
    EXPECT_DOUBLE_EQ(M(i).x, Heroine().x - 9.0);
    GameInput.ButtonsPrevious = GameInput.ButtonsNow = 0;
    // The calling frame only places the bubble 9 cells away at age 201. The fifteen frames of
    // travel come after it, so 14 still leave a gap.
    Run(i, 14);
    EXPECT_GT(std::fabs(M(i).x - Heroine().x), 0.1);
    Run(i);
    EXPECT_NEAR(M(i).x, Heroine().x, 1e-12);
    EXPECT_NEAR(M(i).z, Heroine().z + 2.5, 1e-12);
}

TEST_F(BubbleTest, FloorClearPutsTheThreeBestItemsInTheBagAndClearsExactlyTheirCells) {
    const std::vector<ItemHandle> h = LayItems();
    const int i = Make(24920, 0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    Run(i);
    EXPECT_FALSE(InBag(h[4])) << "nothing before the floor is cleared";
    S().switchLock = -1;
    Run(i);
    for (int k = 0; k < 5; ++k) {
        // Rank is k + 1, so k >= 2 picks ranks 3, 4 and 5.
        const bool taken = k >= 2;
        EXPECT_EQ(InBag(h[k]), taken) << k;
        EXPECT_EQ(S().floorObjects[(40 + k) * kFloorGridSize + 40] == 0, taken) << k;
    }
    // switchLock is still -1 here and ranks 1 and 2 still lie on the floor, so a repeated
    // gathering would show.
    Run(i, 3);
    EXPECT_FALSE(InBag(h[1])) << "it gathers once";
}

TEST_F(BubbleTest, FullBagLeavesEveryItemOnTheFloor) {
    const std::vector<ItemHandle> h = LayItems();
    const ItemHandle other = testing_items::PutItem(9, {999});
    for (ItemSlot& s : DungeonBag) s = {other, 99};
    const int i = Make(24920, 0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    S().switchLock = -1;
    Run(i);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(S().floorObjects[(40 + k) * kFloorGridSize + 40], 10000 + h[k]) << k;
}
}  // namespace
