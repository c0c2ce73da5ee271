// The field's indicators and floating texts: switch counter, boss bars,
// floor name, numbers, banners; the pickup bounce and the HUD dispatch.
#include "dungeon/field_fixture.h"

#include "dungeon/map_effect_draw.h"
#include "items/item_handle.h"

#include <algorithm>
#include <cmath>

namespace {
using kit::testing::DrawCall;
using testing_items::ItemSpec;
using testing_items::PutItem;
using Log = std::vector<DrawCall>;

// Gives each picture a made-up handle of its own, so a logged draw call tells which picture was
// drawn: 5000 plus the digit for large digits, 5100 plus the digit for medium ones. No image file
// is needed.
class FieldIndicatorsTest : public testing_field::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        for (int i = 0; i < 10; ++i) {
            DigitsLarge[i] = 5000 + i;
            DigitsMedium[i] = 5100 + i;
        }
        // The cell widths decide the spacing the tests expect: large digits stand 53 pixels apart
        // (424, then 477), while medium ones advance by 9 times their scale.
        CellFontMetrics[2] = {53, 64};
        CellFontMetrics[3] = {9, 11};
        SwitchImage = 5200;
        BossTitleImage = 5201;
        CriticalImage = 5202;
    }
    // Drawing is not free of side effects: a call also moves the shown boss hit points one step
    // on. Tests that call this twice see two steps. The log is returned as a copy, so a later
    // recording leaves it alone.
    Log LogIndicators() {
        kit::testing::StartDrawLog();
        DrawFieldIndicators(&S());
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    Log LogTexts() {
        kit::testing::StartDrawLog();
        DrawTextEffects(&S());
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    // The pointer leads into the log passed in. With a temporary log, as in Find(LogIndicators(),
    // 5001)->strength, it is good until the end of that full expression and must not be stored.
    static const DrawCall* Find(const Log& log, int handle) {
        auto it = std::find_if(log.begin(), log.end(), [&](const DrawCall& c) { return c.handle == handle; });
        return it == log.end() ? nullptr : &*it;
    }
    static std::vector<DrawCall> Rects(const Log& log) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : log)
            if (c.kind == "rect") out.push_back(c);
        return out;
    }
    // A boss in slot 10 with the given hit points, shown from `shown`.
    void Boss(int hp, int maxHp, int shown) {
        // Real and shown hit points are set apart from each other, because the bar runs after the
        // real value in steps and a test needs to choose where it begins.
        boss_.hp = hp;
        boss_.maxHp = maxHp;
        boss_.state = 0;
        S().characters[10] = &boss_;
        S().bossAlive = 1;
        S().bossTable.bossSlots[0] = 10;
        S().bossTable.shownHp[0] = shown;
    }
    void TearDown() override {
        // Slot 10 may hold the address of boss_, a member of this fixture. It is emptied before
        // the base teardown so the session keeps no pointer to it.
        S().characters[10] = nullptr;
        FieldTest::TearDown();
    }
    CharState boss_;
};

TEST_F(FieldIndicatorsTest, SwitchCounterShowsTheCountWithItsIcon) {
    // The number shown is the value divided by 100, so 1299 reads 12, and the last two digits
    // drive the fade.
    S().switchLock = 1299;
    const Log log = LogIndicators();
    std::vector<const DrawCall*> digits;
    for (const DrawCall& c : log)
        if (c.handle >= 5000 && c.handle <= 5009) digits.push_back(&c);
    ASSERT_EQ(digits.size(), 4u);   // "12", then its glow
    EXPECT_EQ(digits[0]->handle, 5001);
    EXPECT_EQ(digits[0]->ints, (std::vector<int>{424, 25}));
    EXPECT_EQ(digits[1]->handle, 5002);
    EXPECT_EQ(digits[1]->ints, (std::vector<int>{477, 25}));
    EXPECT_EQ(digits[0]->strength, 0);   // last two digits 99: not yet shown
    // The glow repeats both digits after the plain ones, so entry 2 is the "1" again, in blend
    // mode 2.
    EXPECT_EQ(digits[2]->blendMode, 2);
    EXPECT_EQ(digits[2]->tint[1], 180);
    const DrawCall* icon = Find(log, 5200);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->ints, (std::vector<int>{424, 79}));
    S().switchLock = 1249;
    EXPECT_EQ(Find(LogIndicators(), 5001)->strength, 5);   // (50 - 49) / 50 × 255
    // This is the edge of the fade: a remainder of 50 gives (50 - 50) / 50 = 0, and anything above
    // it stays at 0 too, as 99 did.
    S().switchLock = 1250;
    EXPECT_EQ(Find(LogIndicators(), 5001)->strength, 0);
    S().switchLock = 399;
    // The count is set against a right edge at 530. Two digits begin at 530 - 2 × 53 = 424, where
    // the icon stood before; with one digit the icon goes 17 pixels left of 530 - 53, to 460.
    EXPECT_EQ(Find(LogIndicators(), 5200)->ints, (std::vector<int>{530 - 53 - 17, 79}));
}

TEST_F(FieldIndicatorsTest, BossBarsGrowByTheStepAndOpenOverAHundredFrames) {
    // The step is maxHp / 150, so 300 gives 2 and the shown value goes 50, 52, 54. With maxHp 100
    // the whole-number division would give 0.
    Boss(100, 300, 50);
    LogIndicators();
    EXPECT_EQ(S().bossTable.shownHp[0], 52);
    LogIndicators();
    EXPECT_EQ(S().bossTable.shownHp[0], 54);
    // Below 150 hit points the step is 1, not 0: the bar fills.
    Boss(100, 100, 0);
    LogIndicators();
    EXPECT_EQ(S().bossTable.shownHp[0], 1);
    // Frame 40 is the last without a bar. The bar opens evenly about x = 520: 3 pixels to each
    // side at frame 41, 98 at frame 140.
    DungeonFrameCounter = 40;
    EXPECT_TRUE(Rects(LogIndicators()).empty());
    DungeonFrameCounter = 41;
    auto rects = Rects(LogIndicators());
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].ints, (std::vector<int>{517, 69, 523, 73}));
    DungeonFrameCounter = 140;
    // Set to full by hand, since the few calls so far have raised it by only 1 each and the fill
    // would be a sliver.
    S().bossTable.shownHp[0] = 100;
    rects = Rects(LogIndicators());
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].ints, (std::vector<int>{422, 69, 618, 73}));
    EXPECT_EQ(rects[1].ints, (std::vector<int>{424, 70, 616, 72}));   // 192 pixels full
    EXPECT_EQ(rects[1].strength, 220);
    // No bar for a boss of no hit points.
    Boss(0, 0, 0);
    // With hp at 1 the boss is not dead, which leaves the maxHp of 0 as the reason for drawing no
    // bar.
    boss_.hp = 1;
    EXPECT_TRUE(Rects(LogIndicators()).empty());
}

TEST_F(FieldIndicatorsTest, BossTitleFadesInOverFiftyFrames) {
    // Half of 255 is 127.5, and the two cases pin its rounding: 128 at frame 25 of 50, and 127
    // when the frame count is long past the fade and a switchLock of 70 sets the strength.
    Boss(100, 300, 100);
    DungeonFrameCounter = 25;
    S().switchLock = 500;
    EXPECT_EQ(Find(LogIndicators(), 5201)->strength, 128);
    DungeonFrameCounter = 200;
    S().switchLock = 70;
    EXPECT_EQ(Find(LogIndicators(), 5201)->strength, 127);
}

TEST_F(FieldIndicatorsTest, FloorNameGhostsOnTheFirstFloorAndBlinksLater) {
    auto names = [&] {
        std::vector<const DrawCall*> out;
        // The log is static because the returned pointers lead into it. Each call of names()
        // replaces it, so pointers from an earlier call must not be used afterwards.
        static Log log;
        log = LogIndicators();
        for (const DrawCall& c : log)
            if (c.kind == "string" && c.text == "B3F") out.push_back(&c);
        return out;
    };
    GameFloor = 1;
    DungeonFrameCounter = 0;
    auto ghosts = names();
    ASSERT_EQ(ghosts.size(), 8u);
    // The name is centred on x = 320 with a width of 80, so it starts at 280. At frame 0 the first
    // copy lies 12 pixels up and left of that place and the fifth 24.
    const int x = 320 - 80 / 2, y = 231;
    EXPECT_EQ(ghosts[0]->ints, (std::vector<int>{x - 12, y - 12}));
    EXPECT_EQ(ghosts[4]->ints, (std::vector<int>{x - 24, y - 24}));
    DungeonFrameCounter = 39;
    ghosts = names();
    ASSERT_EQ(ghosts.size(), 8u);
    EXPECT_EQ(ghosts[0]->ints, (std::vector<int>{x, y}));   // closed in
    DungeonFrameCounter = 40;
    EXPECT_EQ(names().size(), 1u);
    GameFloor = 2;
    S().floorNameColour = PackColor(10, 20, 30);
    DungeonFrameCounter = 100;
    // At frame 100 the name still blinks: SceneFrameCount 0 gives white and 3 gives the floor's
    // own colour.
    SceneFrameCount = 0;
    EXPECT_EQ(names()[0]->colour, StandardColours.White);
    SceneFrameCount = 3;
    EXPECT_EQ(names()[0]->colour, PackColor(10, 20, 30));
    // The same count that gave white at frame 100 now gives the floor's colour, so the blinking
    // has ended by frame 120 and the name rests in its corner.
    SceneFrameCount = 0;
    DungeonFrameCounter = 120;
    EXPECT_EQ(names()[0]->colour, PackColor(10, 20, 30));
    EXPECT_EQ(names()[0]->ints, (std::vector<int>{20, 453}));
    // Both coordinates are the mean of the two ends: x = (280 + 20) / 2 = 150 and y = (231 + 453)
    // / 2 = 342.
    DungeonFrameCounter = 70;   // half way down to the corner
    EXPECT_EQ(names()[0]->ints, (std::vector<int>{static_cast<int>(280 * 0.5 + 10), 342}));
}

TEST_F(FieldIndicatorsTest, OnlyTheTextsWhileTheSystemMenuIsOpen) {
    S().switchLock = 1299;
    PlaceTextEffect(&S(), 10, "7", 7.5, 6.5, 1.0, 60, 0);
    // The age is set directly, so the number is up without running any updates.
    S().textEffects[0].age = 10;
    SystemMenuOpen = 1;
    const Log log = LogIndicators();
    // Needed before the loop, which would pass on an empty log without having checked anything.
    ASSERT_FALSE(log.empty());
    for (const DrawCall& c : log) EXPECT_EQ(c.handle, 5107);
}

TEST_F(FieldIndicatorsTest, NumbersPopInAfterTheirDelayAndShrink) {
    PlaceTextEffect(&S(), 10, "25", 7.5, 6.5, 1.0, 60, 10);
    PlaceTextEffect(&S(), 11, "25", 7.5, 6.5, 1.0, 60, 10);
    PlaceTextEffect(&S(), 10, "-25", 7.5, 6.5, 1.0, 60, 10);
    // The effects were placed with a delay of 10, so each of the ten draws before an update must
    // be empty. Drawing does not age them; UpdateMapEffects does.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(LogTexts().empty()) << i;
        UpdateMapEffects(&S());
    }
    Log log = LogTexts();
    // Two digits for each of the three texts. Entries 0, 2 and 4 are therefore the first digits of
    // the types 10, 11 and 10 again, and type 11 is 2.6 times as large.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_DOUBLE_EQ(log[0].reals[2], 4.2);
    EXPECT_DOUBLE_EQ(log[2].reals[2], 4.2 * 2.6);
    EXPECT_EQ(log[4].handle, 5102);   // "-25": the minus sign is not drawn
    EXPECT_EQ(log[5].handle, 5105);
    EXPECT_EQ(log[4].blendMode, 2);
    for (int i = 0; i < 5; ++i) UpdateMapEffects(&S());
    log = LogTexts();
    // Five updates bring the scale from 4.2 down to 1.2. The digits then stand trunc(10.8) = 10
    // pixels apart.
    EXPECT_DOUBLE_EQ(log[0].reals[2], 1.2);
    EXPECT_EQ(log[1].reals[0] - log[0].reals[0], 10);   // advance trunc(9 × 1.2)
}

TEST_F(FieldIndicatorsTest, BannersStackAndTypeOutTheirNames) {
    const ItemHandle a = PutItem(2, ItemSpec{.id = 20001, .name = "abcdef"});
    const ItemHandle b = PutItem(3, ItemSpec{.id = 20002, .name = "xyz"});
    // A type of 10000 or more is a banner for the item whose handle is added to it. The text stays
    // empty because the name comes from the item.
    PlaceTextEffect(&S(), 10000 + a, "", 7.5, 6.5, 1.1, 140, 0);
    PlaceTextEffect(&S(), 10000 + b, "", 7.5, 6.5, 1.1, 140, 0);
    S().textEffects[0].age = S().textEffects[1].age = 30;
    auto nameRows = [&] {
        std::vector<int> ys;
        // Letters are drawn one by one, and x = 458 is the place of the first, so this picks one
        // entry for each name and gives its row.
        for (const DrawCall& c : LogTexts())
            if (c.kind == "string" && c.ints[0] == 458) ys.push_back(c.ints[1]);
        return ys;
    };
    EXPECT_EQ(nameRows(), (std::vector<int>{128, 154}));
    // Fifteen characters typed by age 30: both names whole; "abcdef" at 7 pixels a byte.
    int letters = 0;
    for (const DrawCall& c : LogTexts()) letters += c.kind == "string" && c.ints[1] == 128;
    EXPECT_EQ(letters, 6);
    // With descriptions on, the second banner moves from 26 to 64 pixels below the first. Further
    // strings may start in the same column, so only the first two rows are compared.
    AutoItemDescription = 1;
    auto rows = nameRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 2), (std::vector<int>{128, 192}));
    // Twice the time with descriptions: still up at 150, gone without them.
    S().textEffects[0].age = 150;
    // Drawing frees an expired banner by setting its type to 0; no update is needed. With
    // descriptions the life of 140 becomes 280, so age 150 survives this draw and not the next
    // one.
    LogTexts();
    EXPECT_NE(S().textEffects[0].type, 0);
    AutoItemDescription = 0;
    LogTexts();
    EXPECT_EQ(S().textEffects[0].type, 0);
}

TEST_F(FieldIndicatorsTest, BadRecordsAreFreedOrLeftWithoutDrawing) {
    const ItemHandle big = PutItem(2, ItemSpec{.id = 20001, .name = "odd"});
    ItemTable[2].icon = 200;   // no such icon
    PlaceTextEffect(&S(), 12, "x", 7.5, 6.5, 1.0, 10, 0);
    PlaceTextEffect(&S(), 10000 + 500 * 64, "", 7.5, 6.5, 1.0, 10, 0);   // no loaded item
    PlaceTextEffect(&S(), 10000 + big, "", 7.5, 6.5, 1.0, 100, 0);
    // Age 50 is far past the life of 10, so a type the drawing handled would be freed here. Type
    // 12 stays.
    S().textEffects[0].age = 50;
    const Log log = LogTexts();
    EXPECT_EQ(S().textEffects[0].type, 12);   // type 12: neither drawn nor freed
    EXPECT_EQ(S().textEffects[1].type, 0);
    EXPECT_NE(S().textEffects[2].type, 0);
    for (const DrawCall& c : log) EXPECT_NE(c.kind, "rotated");   // no icon for number 200
}

TEST_F(FieldIndicatorsTest, PickupsBounceAfterTheyDrop) {
    // A recent drop is a cell and an age. The bounce starts large at age 1 and has sunk to 0.55 by
    // age 23.
    S().recentDrops[0] = {4, 5, 1};
    EXPECT_NEAR(GetPickupScale(&S(), 4, 5), 1.7385, 1e-12);
    S().recentDrops[0].age = 23;
    EXPECT_NEAR(GetPickupScale(&S(), 4, 5), 0.55, 1e-12);
    S().recentDrops[0].age = 4;
    // GetPickupScale also changes the blend mode as a side effect. Resetting it first proves that
    // the 2 read afterwards came from this call.
    SetBlendMode(0, 255);
    GetPickupScale(&S(), 4, 5);
    EXPECT_EQ(kit::CurrentDrawState().mode, 2);   // the flashing half of every 8 frames
    SetBlendMode(0, 255);
    PlayFrame = 10;
    // Ages 0 and 49 lie outside the bounce, so the steady pulse applies: between 0.45 and 0.85, at
    // 58/170 of a turn with PlayFrame 10.
    const double pulse = 0.65 + 0.2 * TableCos(2 * 3.141592653589793 * (10 + 20 + 5 + 23) / 170);
    for (int age : {0, 49}) {
        S().recentDrops[0].age = age;
        EXPECT_NEAR(GetPickupScale(&S(), 4, 5), pulse, 1e-9) << age;
    }
}

TEST_F(FieldIndicatorsTest, HudDispatchRespectsTheHiddenField) {
    FieldHidden = 1;
    kit::testing::StartDrawLog();
    DrawHudThenCampMenu();
    kit::testing::StopDrawLog();
    EXPECT_TRUE(kit::testing::DrawLog().empty());
    FieldHidden = 0;
    // The calls with the field shown, with and without a session, check no result; they pass by
    // returning. The session is put back because CurrentSession is global and outlives the test
    // body.
    DrawHudThenCampMenu();
    CurrentSession = nullptr;
    DrawHudThenCampMenu();
    CurrentSession = session_.get();
}
}  // namespace
