#include "core/game_state.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MapEffectsTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(PlaceMapEffect(session_.get(), 9, 1, 0, 0, 0, 0, 0, false), 300);
    EXPECT_EQ(PlaceMapEffect(session_.get(), -4, 1, 0, 0, 0, 0, 0, false), 0);
    for (int i = 301; i < kMapEffectCount; ++i) session_->mapEffects[i].type = 5;
    EXPECT_EQ(PlaceMapEffect(session_.get(), 3, 1, 0, 0, 0, 0, 0, false), -1);
    for (int i = 200; i < 300; ++i) session_->mapEffects[i].type = 5;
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
    EXPECT_EQ(GetFloorCell(session_.get(), 3, 4), 0);
    EXPECT_TRUE(IsRoomCircleActive(50, session_.get()));
    EXPECT_EQ(session_->switchLock, 100);
}

}  // namespace
