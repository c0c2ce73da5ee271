// The general store's screens: entry, the top menu, the lists, the gear
// screen's return, screen switches within a frame, and the voices.
#include "town/item_store_fixture.h"

#include "dungeon/session.h"
#include "kit/sound.h"
#include "town/facility_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {
// Walks the store's screens by button presses and checks the screen code in GameFloor together
// with the cursors, preview slides, messages and voices the store keeps. Tests that need a dungeon
// point CurrentSession at a local session before Open, and drop the store and clear that pointer
// before the session goes out of scope. Voice tests write the sound files and set GFC[24] to 0
// before Open, since SetUp leaves the voices off.
class ItemStoreScreensTest : public ItemStoreTest {
protected:
    // The ten voice lines as four-second chords (they play on while checked).
    void WriteVoices() const {
        const std::string tone = TempGameFolder::Read(FIXTURE_DIR "/kit/music_chord.ogg");
        for (int k = 0; k < kStoreVoiceCount; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "sound/vo/11m%d.ogg", k);
            folder_.Write(name, tone);
        }
    }
    // The voice lines playing now, as a bit set.
    int Playing() const {
        int bits = 0;
        for (int k = 0; k < kStoreVoiceCount; ++k) {
            if (store_->voices[k] && IsSoundPlaying(store_->voices[k]->handle) == 1) bits |= 1 << k;
        }
        return bits;
    }
};

// Nothing has been updated yet, so the stock is already chosen while the seal picture is still
// unloaded at -1.
TEST_F(ItemStoreScreensTest, TheGameMakesTheStoreForItsCode) {
    auto menu = CreateFacilityMenu(kStoreCode);
    auto* store = dynamic_cast<ItemStore*>(menu.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->stock, TownStoreStock);
    EXPECT_EQ(store->applyGraph, -1);
}

TEST_F(ItemStoreScreensTest, TheEntryResetsWelcomesAndLoadsTheSeal) {
    WritePicture("graphic/F_msg/shopapply.jpg", 342, 160);
    Stock({{bread_, 3}, {potion_ + 28, 2}});
    Bag({{bread_, 4}});
    GameFloor = kStoreCode;
    store_ = std::make_unique<ItemStore>();
    // Values a fresh store would not have, so that the zeros below prove the entry frame resets
    // them.
    store_->listCursor[0] = 7;
    store_->menuCursor = 2;
    Frame(0);
    EXPECT_EQ(store_->menuCursor, 0);
    EXPECT_EQ(store_->listCursor[0], 0);
    // The last index is the entry count less one: two stock entries give 1, one bag entry gives 0.
    EXPECT_EQ(store_->listLast[0], 1);
    EXPECT_EQ(store_->listLast[1], 0);
    // Held counts follow the stock entries, not the bag: four breads are held for entry 0, and no
    // potion with 28 charges for entry 1.
    EXPECT_EQ(store_->heldCounts[0], 4);
    EXPECT_EQ(store_->heldCounts[1], 0);
    EXPECT_EQ(Message(), "いらっしゃい！");
    EXPECT_NE(store_->applyGraph, -1);
    EXPECT_EQ(store_->previewSlide[0], 18);
    EXPECT_EQ(store_->previewSlide[1], 0);
    EXPECT_EQ(store_->menuFrame, 1);
    // Reset runs once: the cursor moved on the next frame stays.
    Press(BTN_DOWN);
    EXPECT_EQ(store_->menuCursor, 1);
    // The two frames of Press move each slide by one step of 2: the buy preview goes from 18 to 16
    // and the sell preview from 0 to 2.
    EXPECT_EQ(store_->previewSlide[0], 16);
    EXPECT_EQ(store_->previewSlide[1], 2);
    Press(BTN_X);
    EXPECT_EQ(GameFloor, 0);
    EXPECT_EQ(store_->applyGraph, -1);
}

// Entry 0 shows the buy preview, entry 1 the sell preview and entry 2 neither. A full slide of 18
// takes nine steps of 2, so thirty frames are more than enough, and they also show that the slides
// stop at 0 and 18.
TEST_F(ItemStoreScreensTest, BothPreviewsSlideOutOnTheThirdEntry) {
    Stock({{bread_, 3}});
    Bag({{bread_, 1}});
    Open();
    Press(BTN_DOWN);
    for (int i = 0; i < 30; ++i) Frame(0);
    EXPECT_EQ(store_->previewSlide[0], 0);
    EXPECT_EQ(store_->previewSlide[1], 18);
    Press(BTN_DOWN);
    EXPECT_EQ(store_->previewSlide[0], 0);
    EXPECT_EQ(store_->previewSlide[1], 16);
    for (int i = 0; i < 30; ++i) Frame(0);
    EXPECT_EQ(store_->previewSlide[1], 0);
}

// With a session set, the store takes its stock from there instead of from the town. This session
// has none, so the first Update already sets GameFloor to 0.
TEST_F(ItemStoreScreensTest, AFloorWithoutAStoreClosesAtOnce) {
    auto owned = std::make_unique<DungeonSession>();
    DungeonSession& session = *owned;
    CurrentSession = &session;
    Open();
    EXPECT_EQ(store_->stock, nullptr);
    EXPECT_EQ(GameFloor, 0);
    store_.reset();
    CurrentSession = nullptr;
}

// ToList cannot be used here, as it asserts that the list opens. A refusal keeps the entry code
// and only changes the message.
TEST_F(ItemStoreScreensTest, EmptyListsAreRefused) {
    Open();
    Press(BTN_Z);
    EXPECT_EQ(GameFloor, kStoreCode);
    EXPECT_EQ(Message(), "買える品物がありません。");
    Press(BTN_DOWN);
    Press(BTN_Z);
    EXPECT_EQ(GameFloor, kStoreCode);
    EXPECT_EQ(Message(), "売れるものがありません。");
}

TEST_F(ItemStoreScreensTest, LeavingTheBuyListComesBackToItsEntry) {
    Stock({{bread_, 3}});
    ToList(0);
    EXPECT_EQ(store_->unitPrices[0], 20);
    Press(BTN_X);
    EXPECT_EQ(GameFloor, kStoreMenuBack);
    EXPECT_EQ(store_->menuCursor, 0);
    EXPECT_EQ(store_->previewSlide[0], 18);
    EXPECT_EQ(store_->previewSlide[1], 0);
}

// Were the list to see the same edge, a single press would run on through it into the quantity
// dialog.
TEST_F(ItemStoreScreensTest, TheSwitchingKeyActsOnce) {
    Stock({{bread_, 3}});
    Open();
    Frame(BTN_Z);
    // The list took its first step in the same frame without seeing Z again.
    EXPECT_EQ(GameFloor, kStoreList);
    EXPECT_EQ(store_->menuFrame, 1);
    // The input was read again: Z now counts as held from the frame before.
    EXPECT_NE(GameInput.ButtonsPrevious & BTN_Z, 0u);
}

TEST_F(ItemStoreScreensTest, TheDescriptionFollowsTheCursor) {
    // The texts go into record 1, while the list entry is the handle potion_ + 28: the description
    // belongs to the record whatever the charges, but the face number below is built from the full
    // handle.
    std::strcpy(ItemTable[1].desc1, "first line");
    std::strcpy(ItemTable[1].desc2, "second line");
    Stock({{bread_, 3}, {potion_ + 28, 2}});
    ToList(0, 1);
    EXPECT_EQ(Message(1), "first line");
    EXPECT_EQ(Message(2), "second line");
    EXPECT_EQ(MessageWindow.pages[MessageWindow.pages[1].used ? 1 : 0].face, -10000 - (potion_ + 28));
}

TEST_F(ItemStoreScreensTest, PagingClampsAtTheEndWithoutASound) {
    for (int i = 0; i < 20; ++i) TownStoreStock[i] = {bread_ + 0, 1};
    // Different charges give twenty different handles, all within the potion's maximum of 28.
    for (int i = 0; i < 20; ++i) TownStoreStock[i].handle = potion_ + i;
    ToList(0);
    Frame(BTN_RIGHT);
    // A page is twelve rows. From 0 the cursor goes to 12, and the view scrolls by one to keep it
    // on the last row. The next page would be 24 and is held at 19, with the scroll at 19 - 11 =
    // 8. Going back gives 19 - 12 = 7, now on the top row.
    EXPECT_EQ(store_->listCursor[0], 12);
    EXPECT_EQ(store_->listScroll[0], 1);
    EXPECT_EQ(Requests("sys_select"), 1);
    Frame(0);
    Frame(BTN_RIGHT);
    EXPECT_EQ(store_->listCursor[0], 19);
    EXPECT_EQ(store_->listScroll[0], 8);
    EXPECT_EQ(Requests("sys_select"), 0);
    Frame(0);
    Frame(BTN_LEFT);
    EXPECT_EQ(store_->listCursor[0], 7);
    EXPECT_EQ(store_->listScroll[0], 7);
}

// Ring, potion, bread becomes bread, potion, ring. The potion under the cursor is the middle entry
// before and after, hence index 1.
TEST_F(ItemStoreScreensTest, SortingTheSellListKeepsTheCursorOnItsItem) {
    Bag({{ring_, 1}, {potion_ + 28, 2}, {bread_, 5}});
    ToList(1, 1);
    Frame(BTN_A);
    EXPECT_EQ(GameFloor, kStoreSellSorted);
    EXPECT_EQ(HomeInventory[0].handle, bread_);
    EXPECT_EQ(HomeInventory[1].handle, potion_ + 28);
    EXPECT_EQ(HomeInventory[2].handle, ring_);
    EXPECT_EQ(store_->listCursor[1], 1);
}

TEST_F(ItemStoreScreensTest, TheGearScreenHandsBackToTheThirdEntry) {
    Stock({{bread_, 3}});
    Open();
    Press(BTN_DOWN);
    Press(BTN_DOWN);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kStoreGearScreen);
    // A stale cursor that the return has to clear. The test itself writes the return code,
    // standing in for the gear screen, which the store does not run in its own Update here.
    store_->listCursor[0] = 5;
    GameFloor = kStoreGearBack;  // the gear screen's X
    Frame(0);
    EXPECT_EQ(store_->menuCursor, 2);
    EXPECT_EQ(store_->listCursor[0], 0);
    EXPECT_EQ(store_->previewSlide[0], 0);
    EXPECT_EQ(Message(), "ほかにごようは？");
}

TEST_F(ItemStoreScreensTest, TheShopkeeperSpeaksOnlyInTownAndWhenAllowed) {
    WriteVoices();
    GFC[24] = 0;
    Stock({{bread_, 3}});
    Open();
    ASSERT_TRUE(store_->voicesOn);
    EXPECT_NE(Playing() & 0b11, 0);
    EXPECT_EQ(Playing() & ~0b11, 0);
    Press(BTN_Z);  // to the buy list: line 2, the welcome stopped
    EXPECT_EQ(Playing(), 1 << 2);
    Press(BTN_X);  // back: line 9
    EXPECT_EQ(Playing(), 1 << 9);
    store_.reset();
    GFC[24] = 1;
    Open();
    EXPECT_FALSE(store_->voicesOn);
    EXPECT_EQ(store_->voices[0], nullptr);
    store_.reset();
    GFC[24] = 0;
    auto owned = std::make_unique<DungeonSession>();
    DungeonSession& session = *owned;
    // The session gets a stock so that the store really opens, and the silence comes from being in
    // a dungeon rather than from closing at once.
    session.storeStock = new ItemSlot[kStoreStockSize];
    CurrentSession = &session;
    Open();
    EXPECT_FALSE(store_->voicesOn);
    EXPECT_EQ(store_->voices[0], nullptr);
    store_.reset();
    CurrentSession = nullptr;
}

TEST_F(ItemStoreScreensTest, AMissingVoiceSilencesTheStore) {
    WriteVoices();
    std::filesystem::remove(folder_.path() / "sound/vo/11m7.ogg");
    GFC[24] = 0;
    Open();
    EXPECT_FALSE(store_->voicesOn);
    EXPECT_EQ(Playing(), 0);
}
}  // namespace
