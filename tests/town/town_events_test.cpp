// Town features reached through the event runner.
#include "event/event_fixture.h"
#include "items/gear_view.h"
#include "items/item_fixture.h"
#include "support/temp_game_folder.h"
#include "town/config_file.h"
#include "town/facility_menu.h"
#include "town/known_recipes.h"
#include "town/options.h"
#include "town/recipes.h"

#include <gtest/gtest.h>

namespace {
// Items, known recipes and the menu factory are global, so they are cleared on both sides of a
// test; what this class set up is undone before the base class takes down its own part.
class TownEventsTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        testing_items::ClearItemState();
        ClearKnownRecipes();
    }
    void TearDown() override {
        SetFacilityMenuFactory(nullptr);
        ClearKnownRecipes();
        RecipeCount = 0;
        testing_items::ClearItemState();
        EventTest::TearDown();
    }
};

// The first recipe stands before the CATEG line and so belongs to no category; the second is under
// Smith. The list holds table positions counted from zero, with -1 after the last entry, so
// learning Smith gives 1 and then -1.
TEST_F(TownEventsTest, AddRecipeCategTeachesACategoryAndWithoutANameNothing) {
    testing_items::PutItem(0, {.id = 20000});
    testing_items::PutItem(1, {.id = 3000});
    folder_.Write("data/recipe.ddb", "1 1 20000 1\n3000 1\nCATEG Smith\n2 1 20000 2\n3000 1\n");
    LoadRecipeTable();
    ASSERT_EQ(RecipeCount, 2);
    WriteEvent("000001", "ADDRECIPECATEG\nGFB_PUT 1 1\n");
    Start("000001");
    ASSERT_TRUE(Frame());
    // The marker shows that the command without a name did not stop the event: the next line ran
    // in the same frame.
    EXPECT_EQ(GFB[1], 1);
    EXPECT_EQ(KnownRecipeList[0].recipe, -1);
    WriteEvent("000002", "ADDRECIPECATEG Smith\n");
    Start("000002");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(KnownRecipeList[0].recipe, 1);
    EXPECT_EQ(KnownRecipeList[0].countAKnown, 1);
    EXPECT_EQ(KnownRecipeList[1].recipe, -1);
}

// A stock handle is the item's table position times 64 plus its charges: position 1 with 28
// charges is 92, position 3 without any is 192. A handle of -1 is a free slot.
TEST_F(TownEventsTest, ReloadItemStoreFillsTheTownStockAndLeavesAFloorWithoutAStore) {
    // The items of gamedata's d02shop.ddb.
    testing_items::PutItem(0, {.id = 1});
    testing_items::PutItem(1, {.id = 100, .divisor = 4, .maxCharges = 28});
    testing_items::PutItem(2, {.id = 101, .divisor = 4, .maxCharges = 12});
    testing_items::PutItem(3, {.id = 900});
    folder_.Write("data/itemstore/d02shop.ddb", TempGameFolder::Read(GAMEDATA_DIR "/data/itemstore/d02shop.ddb"));
    WriteEvent("000001", "RELOAD_ITEMSTORE G d02shop 1\nGFB_PUT 1 1\n");
    Start("000001");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 1);
    EXPECT_EQ(TownStoreStock[0].handle, 0);
    EXPECT_EQ(TownStoreStock[0].count, 5);
    EXPECT_EQ(TownStoreStock[1].handle, 64 + 28);
    EXPECT_EQ(TownStoreStock[3].handle, 3 * 64);
    EXPECT_EQ(TownStoreStock[4].handle, -1);
    // In a dungeon whose floor has no store the line changes nothing.
    auto owned = std::make_unique<DungeonSession>();
    DungeonSession& session = *owned;
    CurrentSession = &session;
    // Neither value matches what the file would put there (handle 0, count 5), so a refill of the
    // town's stock would show.
    TownStoreStock[0] = ItemSlot{128, 7};
    // Cleared because the first run left it at 1; only the second run can set it again.
    GFB[1] = 0;
    Start("000001");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(GFB[1], 1);
    EXPECT_EQ(session.storeStock, nullptr);
    EXPECT_EQ(TownStoreStock[0].handle, 128);
    EXPECT_EQ(TownStoreStock[0].count, 7);
    // The pointer does not own the session, so it is cleared before the local object goes.
    CurrentSession = nullptr;
}

// A menu that closes on its third Update.
class ClosingMenu : public WmapSpecialMenu {
public:
    void Reset() override {}
    void Update() override {
        TakeScreenStart();
        // Zero in GameFloor closes the menu: the host drops it in the same step, and the event
        // runner stops waiting.
        if (++menuFrame == 3) GameFloor = 0;
    }
    void Draw() override {}
};

// Frame 1 only sets GameFloor, since the host has already had its turn. In frame 2 the host makes
// the menu and gives it its first Update, frame 3 brings the second, and in frame 4 the third one
// clears GameFloor. The runner comes after the host, so it sees the zero at once and goes on to
// the next line.
TEST_F(TownEventsTest, GameFloorWaitsForTheMenuAndTheNextLineRunsInTheFrameItCloses) {
    // Static, so that the factory can count without capturing anything, and set to 0 again in case
    // the test runs more than once.
    static int made = 0;
    made = 0;
    SetFacilityMenuFactory([](int) -> std::unique_ptr<WmapSpecialMenu> {
        ++made;
        return std::make_unique<ClosingMenu>();
    });
    std::unique_ptr<WmapSpecialMenu> menu;
    GearView view;
    WriteEvent("000001", "GAMEFLOOR 23000\nGFB_PUT 1 1\n");
    Start("000001");
    // The host's step comes before the runner's in a frame.
    auto frame = [&] {
        HostFacilityMenu(menu, view, PlayFrame);
        return Frame();
    };
    ASSERT_TRUE(frame());
    EXPECT_EQ(GameFloor, 23000);
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    EXPECT_NE(menu, nullptr);
    EXPECT_EQ(GFB[1], 0) << "the event waits while the menu is open";
    ASSERT_TRUE(frame());
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(GameFloor, 0);
    EXPECT_EQ(GFB[1], 1) << "the next line ran in the frame the menu closed";
    EXPECT_EQ(made, 1);
}

TEST_F(TownEventsTest, ChangeGameRankSavesTheRankAndTheMessageTypesOn) {
    // The same frame with and without the command leaves the message alike.
    struct Seen {
        std::string line;
        int typed, clock, timer;
    };
    // Each run starts from the same message, five characters typed, and lasts one frame. Both
    // events have two lines, so the only difference is the command itself.
    auto run = [&](const char* event) {
        ResetMessageWindow();
        MessageWindow.SetMessage("a long message still typing", "", kMessageTyped, 0, false);
        MessageWindow.typedCount = 5;
        WriteEvent("000001", event);
        Start("000001");
        // EXPECT and not ASSERT, because the lambda returns a value.
        EXPECT_TRUE(Frame());
        return Seen{MessageWindow.pages[0].line1, MessageWindow.typedCount, MessageWindow.typingClock,
                    MessageWindow.messageTimer};
    };
    const Seen plain = run("GFB_PUT 2 1\nGFB_PUT 1 1\n");
    const Seen ranked = run("CHANGE_GAMERANK 4\nGFB_PUT 1 1\n");
    EXPECT_EQ(GFB[1], 1);
    EXPECT_EQ(GameRank, 4);
    const std::string config = TempGameFolder::Read(folder_.str() + "/savedata/config.cfg");
    ASSERT_EQ(config.size(), kConfigFileSize);
    // The file stores an option with its own offset added, so rank 4 is not found as a plain 4.
    EXPECT_EQ(static_cast<uint8_t>(config[6]), static_cast<uint8_t>(4 + kConfigOptionOffsets[kOptDifficulty]));
    EXPECT_EQ(ranked.line, "a long message still typing");
    EXPECT_EQ(ranked.line, plain.line);
    EXPECT_EQ(ranked.typed, plain.typed);
    EXPECT_EQ(ranked.clock, plain.clock);
    EXPECT_EQ(ranked.timer, plain.timer);
    // GameRank is global and the fixture does not reset it.
    GameRank = 0;
}
}  // namespace
