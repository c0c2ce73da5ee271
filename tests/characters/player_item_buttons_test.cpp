// The front item through the buttons: X released after a short hold, heroine
// 0's Z tap, the knocked-down rule, and the pickup on Z's release.
#include "player_fixture.h"

#include "event/event_globals.h"
#include "items/item_fixture.h"

using testing_items::PutItem;

namespace {
class PlayerItemButtonsTest : public testing_characters::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        GameRank = 2;
        UseItemDenied = 0;
        ManualPickup = 0;
        FieldCamera.centreX = FieldCamera.centreY = 10.5;
    }
    int Live() {
        int n = 0;
        for (const MgRecord& r : S().mgs) n += r.type != 0;
        return n;
    }
    // Holds X for `frames`, releases it, and one more frame.
    void TapX(int frames) {
        for (int i = 0; i < frames; ++i) Frame(BTN_X);
        Frame(0);
        Frame(0);
    }
};

TEST_F(PlayerItemButtonsTest, XReleasedAfterOneToTwentyFiveFramesUsesTheFrontItem) {
    for (int hold : {5, 25, 26}) {
        ClearMgTable(&S());
        Place(10.5, 10.5, KEIRA);
        GearSlots[0] = PutItem(1, {.id = 2000, .name = "scroll"});
        Heroine().Fullness = 1000;
        TapX(hold);
        EXPECT_EQ(Live() > 0, hold <= 25) << hold;
    }
}

TEST_F(PlayerItemButtonsTest, AZPressUsesTheFrontItemForHeroineZeroOnly) {
    for (int heroine : {MORINE, KEIRA}) {
        ClearMgTable(&S());
        Place(10.5, 10.5, heroine);
        GearSlots[0] = PutItem(1, {.id = 3050, .name = "wand"});
        Frame(BTN_Z);
        Frame(0);
        EXPECT_EQ(Live() > 0, heroine == MORINE) << heroine;
    }
}

TEST_F(PlayerItemButtonsTest, KnockedDownOnlyTheAlwaysUsableItem) {
    ClearMgTable(&S());
    Place(10.5, 10.5, KEIRA);
    Player& h = Heroine();
    GearSlots[0] = PutItem(1, {.id = 2000, .name = "scroll"});
    AlwaysUsableItemHandle = -1;
    h.state = -200;
    h.PoseTimer = 0;
    h.hp = 500;
    h.UseHoldCount = -5;
    ButtonHoldCounters.X = -5;
    h.Downed = 1;  // cannot use
    Frame(0);
    EXPECT_EQ(Live(), 0);
}

TEST_F(PlayerItemButtonsTest, AutomaticPickupHappensOnZsRelease) {
    Place(10.5, 10.5, KEIRA);
    Player& h = Heroine();
    const int code = 10000 + PutItem(2, {.id = 10005, .name = "herb"});
    S().floorObjects[10 * kFloorGridSize + 10] = code;
    h.CellObjectCode = -code;
    Frame(BTN_Z);
    Frame(BTN_Z);
    EXPECT_EQ(S().floorObjects[10 * kFloorGridSize + 10], code);
    Frame(0);
    EXPECT_EQ(S().floorObjects[10 * kFloorGridSize + 10], 0);
}

// Once the front item is used up, the gear item lying under her takes its place.
TEST_F(PlayerItemButtonsTest, AUsedUpFrontItemMakesWayForTheItemUnderHer) {
    ClearMgTable(&S());
    Place(10.5, 10.5, KEIRA);
    Player& h = Heroine();
    h.Fullness = 1000;
    GearSlots[0] = PutItem(1, {.id = 5510, .name = "haste"});  // used up at once
    const ItemHandle wand = PutItem(2, {.id = 3010, .name = "wand"});
    int& under = S().floorObjects[10 * kFloorGridSize + 10];
    under = 10000 + wand;
    h.CellObjectCode = -under;  // seen and held back: the front slot was full
    TapX(5);
    EXPECT_TRUE(h.StatusRuns(kStatusSpeedUp));
    EXPECT_EQ(GearSlots[0], wand);
    EXPECT_EQ(under, 0);
}
}  // namespace
