/*
 * Exercises placing, freeing and clearing map effects and floating texts on a new session per
 * test. A placement has to pass the reduced-effects and distance checks, then takes a free slot
 * searched from its group's cursor, and outside the overlay it also enters the list of its row.
 * Groups own a hundred slots each, so group 1 starts at 100 and the overlay, group 3, at 300.
 * Record and row list must agree, which is why the tests count list entries as well as read
 * records. Camera, frame counter and effect options are globals that outlive a session.
 */
#include "dungeon/map_effects.h"

#include "core/game_state.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {
class MapEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<DungeonSession>();
        FieldCamera = FieldCameraRecord{};
        FieldCamera.centreX = 50.0;
        FieldCamera.centreY = 50.0;
        EffectsReduced = 0;
        PlayFrame = 1000;
    }
    void TearDown() override { EffectsReduced = 0; }
    int Place(int group, int type, double x, double y, bool skippable = false) {
        return PlaceMapEffect(session_.get(), group, type, x, y, 0.0, 0, 0, skippable);
    }
    int ListedCount(int layer, int row) {
        int n = 0;
        // Adding the offset keeps negative rows such as -20 inside the array.
        for (uint16_t e : session_->mapEffectRows.entries[layer][row + kMapEffectRowOffset])
            n += e != kMapEffectRowEmpty;
        return n;
    }
    std::unique_ptr<DungeonSession> session_;
};

TEST_F(MapEffectTest, PlacementFillsTheRecordAndListsItsRow) {
    // y 48.25 gives row 48, and the start frame is PlayFrame plus the delay: 1000 + 3 = 1003.
    const int slot = PlaceMapEffect(session_.get(), 1, 720, 50.5, 48.25, 0.5, 7, 3, false);
    ASSERT_EQ(slot, 100);
    const MapEffect& e = session_->mapEffects[slot];
    EXPECT_EQ(e.type, 720);
    EXPECT_EQ(e.parameter, 7);
    EXPECT_EQ(e.delay, 3);
    EXPECT_EQ(e.startFrame, 1003);
    EXPECT_EQ(e.age, 0);
    EXPECT_EQ(e.listedRow, 48);
    EXPECT_EQ(session_->mapEffectRows.entries[1][48 + kMapEffectRowOffset][0], 100);
    EXPECT_EQ(session_->mapEffectCursors[1], 100);
}

TEST_F(MapEffectTest, SkippableEffectsAreRefusedWhileReduced) {
    EffectsReduced = 1;
    EXPECT_EQ(Place(0, 100, 50, 50, true), -1);
    EXPECT_EQ(Place(0, 100, 50, 50, false), 0);
}

TEST_F(MapEffectTest, FarEffectsAreCulledExceptSceneTypes) {
    EXPECT_EQ(Place(0, 100, 60, 57), -1);  // 10 + 7 = 17 cells
    EXPECT_GE(Place(0, 3500, 60, 57), 0);
    EXPECT_GE(Place(0, 100, 60, 56.5), 0);
    EXPECT_GE(Place(3, 100, 160, 160), 300);  // the overlay is not culled
}

TEST_F(MapEffectTest, RowsOutsideTheListsAreRefused) {
    FieldCamera.centreX = 0.0;
    struct Case { double y; bool placed; };
    // The camera stands 5 cells from the edge being tested, so a refusal comes from the row range,
    // -20 to 219, and not from distance. Truncating -20.01 would give the valid row -20, so the
    // value must not be rounded toward zero before the check.
    FieldCamera.centreY = -15.0;
    for (Case c : {Case{-20.0, true}, Case{-20.01, false}}) EXPECT_EQ(Place(0, 3000, 0, c.y) >= 0, c.placed) << c.y;
    FieldCamera.centreY = 215.0;
    for (Case c : {Case{219.99, true}, Case{220.0, false}}) EXPECT_EQ(Place(0, 3000, 0, c.y) >= 0, c.placed) << c.y;
    EXPECT_EQ(ListedCount(0, -20), 1);
    EXPECT_EQ(ListedCount(0, 219), 1);
}

TEST_F(MapEffectTest, AFullGroupSpillsUpwardAndTheCursorReturns) {
    // With the cursor at 50 the search starts at 51 and finds the rest of group 0 taken. It goes
    // on to slot 100 although 0 to 50 are free, and the group's cursor returns to 0, which lets
    // later searches reach them.
    for (int i = 51; i < 100; ++i) session_->mapEffects[i].type = 1;
    session_->mapEffectCursors[0] = 50;
    EXPECT_EQ(Place(0, 100, 50, 50), 100);
    EXPECT_EQ(session_->mapEffectCursors[0], 0);
}

TEST_F(MapEffectTest, AFullRowListSendsTheNextToTheNextLayer) {
    // 120 entries of row 50 in layer 0, though layer 0 has only 100 slots:
    // fill the list by hand to the brim.
    for (int i = 0; i < kMapEffectRowEntries; ++i)
        session_->mapEffectRows.entries[0][50 + kMapEffectRowOffset][i] = 99;
    // Layer 0 has free slots, but row 50 has no room to list them, so the placement moves on to a
    // slot of group 1 and is listed there. The cursor returns as it does after a full group.
    const int slot = Place(0, 100, 50, 50.5);
    EXPECT_GE(slot, 100);
    EXPECT_LT(slot, 200);
    EXPECT_EQ(ListedCount(1, 50), 1);
    EXPECT_EQ(session_->mapEffectCursors[0], 0);
}

TEST_F(MapEffectTest, EveryGroupWrapsToItsOwnFirstSlotAtLast) {
    // Slot 5 lies below the cursor, so it is found only after the search above 40 has failed and
    // started over at the group's first slot.
    for (int i = 0; i < kMapEffectCount; ++i) session_->mapEffects[i].type = (i == 5 ? 0 : 1);
    session_->mapEffectCursors[0] = 40;
    EXPECT_EQ(Place(0, 100, 50, 50), 5);
    EXPECT_EQ(Place(0, 100, 50, 50), -1);
    EXPECT_EQ(Place(1, 100, 50, 50), -1);  // group 1 never goes below 100
}

TEST_F(MapEffectTest, FreeingUnlistsFromTheListedRowAfterAMove) {
    const int slot = Place(0, 100, 50, 50);
    session_->mapEffects[slot].y = 52.0;  // the effect moved
    FreeMapEffect(session_.get(), slot);
    EXPECT_EQ(ListedCount(0, 50), 0);
    EXPECT_EQ(session_->mapEffects[slot].type, 0);
    // The freed slot is taken again and listed once.
    session_->mapEffectCursors[0] = -1;
    EXPECT_EQ(Place(0, 100, 50, 50), slot);
    EXPECT_EQ(ListedCount(0, 50), 1);
}

TEST_F(MapEffectTest, UniqueOverlayEffectsRestartInPlace) {
    const int a = PlaceUniqueOverlayEffect(session_.get(), 3721, 1, 2, 0, 0, 0);
    session_->mapEffects[a].age = 40;
    // 3721 is already in the overlay, so its record is reused: same slot, new position, age back
    // to 0.
    EXPECT_EQ(PlaceUniqueOverlayEffect(session_.get(), 3721, 3, 4, 0, 0, 5), a);
    EXPECT_EQ(session_->mapEffects[a].age, 0);
    EXPECT_EQ(session_->mapEffects[a].x, 3.0);
    EXPECT_EQ(FinishOverlayEffect3721(session_.get()), a);
    EXPECT_EQ(session_->mapEffects[a].endFlag, 1);
    // This overwrites the 3721 record too. There is then neither a 3601 to restart nor a free
    // slot, and no 3721 to finish, so both calls give -1.
    for (int i = 300; i < 400; ++i) session_->mapEffects[i].type = 3600;
    EXPECT_EQ(PlaceUniqueOverlayEffect(session_.get(), 3601, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(FinishOverlayEffect3721(session_.get()), -1);
}

TEST_F(MapEffectTest, ClearingKeepsOnlySceneEffectsWhenAsked) {
    // 3800 survives a clear that keeps scene effects, while 3699 and 4000 on either side are
    // freed. The survivor is restarted, with age 1 and a start frame equal to PlayFrame.
    const int kept = Place(3, 3800, 0, 0);
    const int gone1 = Place(3, 3699, 0, 0);
    const int gone2 = Place(0, 4000, 50, 50);
    ShakeRequestX = ScreenShakeY = 4;
    FieldFadeLevel = 30;
    PlayFrame = 2000;
    ClearMapEffects(session_.get(), true);
    EXPECT_EQ(session_->mapEffects[kept].type, 3800);
    EXPECT_EQ(session_->mapEffects[kept].age, 1);
    EXPECT_EQ(session_->mapEffects[kept].startFrame, 2000);
    EXPECT_EQ(session_->mapEffects[gone1].type, 0);
    EXPECT_EQ(session_->mapEffects[gone2].type, 0);
    EXPECT_EQ(ListedCount(0, 50), 0);
    EXPECT_EQ(ShakeRequestX + ScreenShakeY, 0);
    EXPECT_EQ(FieldFadeLevel, 255);
    // One below the group's first slot, so the next search begins at 300.
    EXPECT_EQ(session_->mapEffectCursors[3], 299);
    ClearMapEffects(session_.get(), false);
    EXPECT_EQ(session_->mapEffects[kept].type, 0);
}

TEST_F(MapEffectTest, TextsFillTheFirstFreeRecordAndAreCut) {
    PlaceTextEffect(session_.get(), 21, "CRITICAL.", 1, 2, 0.5, 60, 3);
    const TextEffect& t = session_->textEffects[0];
    EXPECT_EQ(t.type, 21);
    EXPECT_EQ(t.age, -1);
    EXPECT_EQ(t.textLength, 9);
    EXPECT_STREQ(t.text, "CRITICAL.");
    const std::string longText(80, 'x');
    PlaceTextEffect(session_.get(), 10, longText.c_str(), 0, 0, 0, 1, 0);
    EXPECT_EQ(session_->textEffects[1].textLength, kTextEffectTextSize - 1);
    // Records 0 and 1 are in use, so this fills the table. The text after it is dropped and
    // replaces none.
    for (int i = 2; i < kTextEffectCount; ++i) PlaceTextEffect(session_.get(), 10, "1", 0, 0, 0, 1, 0);
    PlaceTextEffect(session_.get(), 11, "101st", 0, 0, 0, 1, 0);
    for (const TextEffect& e : session_->textEffects) EXPECT_NE(e.type, 11);
    ClearTextEffects(session_.get());
    EXPECT_EQ(session_->textEffects[0].type, 0);
}

class MapEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { FieldCamera = FieldCameraRecord{}; }
    void TearDown() override { EffectsReduced = 0; }
    std::unique_ptr<DungeonSession> session_ = std::make_unique<DungeonSession>();
};

TEST_F(MapEffectsTest, PlacesTheRecordInItsGroupWithAllFields) {
    PlayFrame = 40;
    const int slot = PlaceMapEffect(session_.get(), 1, 3710, 2.5, 3.5, 0.25, 7, 12, false);
    ASSERT_EQ(slot, 100);
    const MapEffect& e = session_->mapEffects[slot];
    EXPECT_EQ(e.type, 3710);
    EXPECT_EQ(e.delay, 12);
    EXPECT_EQ(e.age, 0);
    EXPECT_EQ(e.parameter, 7);
    EXPECT_EQ(e.startFrame, 52);
    EXPECT_DOUBLE_EQ(e.x, 2.5);
    EXPECT_DOUBLE_EQ(e.y, 3.5);
    EXPECT_DOUBLE_EQ(e.height, 0.25);
    EXPECT_EQ(e.endFlag, 0);
}

TEST_F(MapEffectsTest, GroupsAreHeldAndFullGroupsSpillUpward) {
    // Group 9 is held to 3 and -4 to 0. The first call also occupies slot 300, so filling from 301
    // leaves the overlay full.
    EXPECT_EQ(PlaceMapEffect(session_.get(), 9, 1, 0, 0, 0, 0, 0, false), 300);
    EXPECT_EQ(PlaceMapEffect(session_.get(), -4, 1, 0, 0, 0, 0, 0, false), 0);
    for (int i = 301; i < kMapEffectCount; ++i) session_->mapEffects[i].type = 5;
    EXPECT_EQ(PlaceMapEffect(session_.get(), 3, 1, 0, 0, 0, 0, 0, false), -1);
    for (int i = 200; i < 300; ++i) session_->mapEffects[i].type = 5;
    // Slots below 200 are still free, yet group 2 does not fall back to them.
    EXPECT_EQ(PlaceMapEffect(session_.get(), 2, 1, 0, 0, 0, 0, 0, false), -1);
    EXPECT_EQ(PlaceMapEffect(session_.get(), 1, 1, 0, 0, 0, 0, 0, false), 100);
}

TEST_F(MapEffectsTest, SkippableEffectsAreRefusedWhileEffectsAreReduced) {
    EffectsReduced = 1;
    EXPECT_EQ(PlaceMapEffect(session_.get(), 0, 1, 0, 0, 0, 0, 0, true), -1);
    EXPECT_EQ(PlaceMapEffect(session_.get(), 0, 1, 0, 0, 0, 0, 0, false), 0);
    EXPECT_EQ(PlaceMapEffect(nullptr, 0, 1, 0, 0, 0, 0, 0, false), -1);
}

TEST_F(MapEffectsTest, FloorCellsAnswerTheirDefaultsUntilTheGridExists) {
    // No grid has been made, so the cell reads 0 and the circle counts as active.
    EXPECT_EQ(GetFloorCell(session_.get(), 3, 4), 0);
    EXPECT_TRUE(IsRoomCircleActive(50, session_.get()));
    EXPECT_EQ(session_->switchLock, 0);  // set on floor entry
}

}  // namespace
