// The gear screen's drawing: background fades, the panels' slide and the
// worn rings, on solid test pictures.
#include "items/gear_view.h"
#include "items/item_fixture.h"
#include "support/ui_fixture.h"
#include "town/ring_carry_list.h"

#include <memory>

using namespace testing_items;

namespace {
class GearDrawTest : public UiDrawingTest {
protected:
    static constexpr Rgb kCapture{200, 100, 40};
    static constexpr Rgb kDimmed{0, 0, 200};

    void SetUp() override {
        UiDrawingTest::SetUp();
        ClearItemState();
        std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
        WorkScreen = Solid(640, 480, kCapture);
        WorkScreenAlpha = Solid(640, 480, kDimmed);
        FramePanelImages[2] = Solid(60, 60, {70, 60, 120});
        view_ = std::make_unique<GearView>();
        GameFloor = 20000;
        view_->Prepare();
        view_->pageScroll = 30.0;
    }
    void TearDown() override {
        view_.reset();
        GameFloor = 0;
        std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
        ClearItemState();
        UiDrawingTest::TearDown();
    }
    void Draw(int clock) {
        ClearDrawTarget();
        DrawGearScreen(*view_, &clock);
    }
    // The top-left corner piece of a window frame (solid, 88 × 88) at (x, y).
    static bool FrameCornerAt(int x, int y) { return PixelAt(x + 2, y + 2) == PieceColour(0); }

    std::unique_ptr<GearView> view_;
};

TEST_F(GearDrawTest, CapturedScreenFadesOutOrStaysUnderTheDimmedOne) {
    view_->frame = 20;
    Draw(30);
    const Rgb half{100, 50, 20};  // (40 - 20) × 255 / 40 = 127 of the capture over black
    const Rgb p = PixelAt(636, 200);
    EXPECT_NEAR(p.r, half.r, 1);
    EXPECT_NEAR(p.g, half.g, 1);
    EXPECT_NEAR(p.b, half.b, 1);
    view_->frame = 40;
    Draw(30);
    EXPECT_EQ(PixelAt(636, 200), (Rgb{0, 0, 0}));

    view_->backgroundStyle = 1;
    view_->frame = 0;
    Draw(30);
    EXPECT_EQ(PixelAt(636, 200), kCapture);
    view_->frame = 40;
    Draw(30);
    EXPECT_EQ(PixelAt(636, 200), kDimmed);
    GameFloor = 20100;  // outside the range nothing is drawn
    Draw(30);
    EXPECT_EQ(PixelAt(636, 200), (Rgb{0, 0, 0}));
}

TEST_F(GearDrawTest, TabWindowRisesAndSlidesAway) {
    Draw(30);  // in place: the window at (42, 90)
    EXPECT_TRUE(FrameCornerAt(42, 90));
    Draw(15);  // half way: Y = 400 × (1 - sin(π/4)) = 117
    EXPECT_TRUE(FrameCornerAt(42, 90 + 117));
    EXPECT_FALSE(FrameCornerAt(42, 90));
    // A page open six of twelve steps: X = -175 × sin(π/4) = -123.
    GameFloor = 20001;
    view_->openAmount[0] = 6;
    Draw(0);
    EXPECT_TRUE(FrameCornerAt(180 - 123, 30));  // the item window moved with it
    // Back on the tab selection with the page's panels still out.
    GameFloor = 20000;
    Draw(30);
    // X = 175 × (sin(π/4) - 1) = -51.3: the corner piece covers x -9 … 78.
    EXPECT_EQ(PixelAt(78, 92), PieceColour(0));
    EXPECT_NE(PixelAt(79, 92), PieceColour(0));
}

TEST_F(GearDrawTest, WornRingsBesideTheRingsPage) {
    PutItem(1, {.id = 12730, .name = "ring"});
    PutItem(2, {.id = 19006, .name = "ring two"});
    ItemTable[1].ringIcon = 3;
    AddToSlotList(HomeInventory, kBagSize, 64, 1);
    AddToSlotList(HomeInventory, kBagSize, 128, 1);
    view_->Build();
    RingCarryList[0] = 64;
    RingCarryList[2] = 64;
    RingCarryList[5] = 128;
    GameFloor = 20002;
    view_->pageScroll = 30.0 - 348.0;
    view_->openAmount[1] = 12;  // X = -175
    Draw(0);
    const int yr = 30;
    EXPECT_EQ(PixelAt(-175 + 660 + 5, yr + 32 + 5), kRingColour);       // first line
    EXPECT_EQ(PixelAt(-175 + 660 + 5, yr + 32 + 21 + 5), kRingColour);  // second
    EXPECT_NE(PixelAt(-175 + 660 + 5, yr + 32 + 42 + 5), kRingColour);  // the third has no icon
    view_->ringCount = 400;  // held to the ten carried rings
    Draw(0);
    EXPECT_EQ(PixelAt(-175 + 660 + 5, yr + 32 + 5), kRingColour);
    view_->openAmount[1] = 1;  // not yet out
    Draw(0);
    EXPECT_NE(PixelAt(-175 + 660 + 5, yr + 32 + 5), kRingColour);
}
}  // namespace
