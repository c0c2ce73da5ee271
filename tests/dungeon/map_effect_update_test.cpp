// The per-frame step of the map-effect and floating-text tables.
#include "dungeon/map_effect_fixture.h"

#include <cstring>

namespace {
using namespace testing_effects;

class MapEffectUpdateTest : public MapEffectTest {
protected:
    // Height is 0 and the effect is not skippable, so reduced effects can't refuse it. Tests that
    // need a record far from the camera use group 3, which placement does not cull.
    int Place(int group, int type, double x, double y, int parameter = 10, int delay = 0) {
        return PlaceMapEffect(session_.get(), group, type, x, y, 0.0, parameter, delay, false);
    }
    // Rows can be negative, so the index is shifted by kMapEffectRowOffset. The whole list is
    // counted, so the same helper serves for a slot number or for the empty entries.
    int CountInRow(int layer, int row, uint16_t value) {
        const uint16_t* list = S().mapEffectRows.entries[layer][row + kMapEffectRowOffset];
        return static_cast<int>(std::count(list, list + kMapEffectRowEntries, value));
    }
};

TEST_F(MapEffectUpdateTest, SceneTypesNeverEndByDistanceOrAgeOthersDo) {
    struct Case {
        int type;
        bool stays;
    };
    // 3500 is exempt from both limits, while 2999 and 5000 are not. Each record breaks both at
    // once: 40 cells from the camera and an age of 5000.
    for (const Case c : {Case{3500, true}, Case{2999, false}, Case{5000, false}}) {
        const int slot = Place(3, c.type, kCameraX + 40, kCameraY);
        ASSERT_GE(slot, 300);
        S().mapEffects[slot].age = 5000;
        UpdateMapEffects(session_.get());
        EXPECT_EQ(S().mapEffects[slot].type != 0, c.stays) << c.type;
        if (c.stays) {
            EXPECT_EQ(S().mapEffects[slot].age, 5001);
        }
        S().mapEffects[slot].type = 0;
    }
}

TEST_F(MapEffectUpdateTest, DistanceIsCityBlockFromTheCameraCentre) {
    // The limit is the sum of both axes and is itself out of range: 9 + 8 = 17 cells ends the
    // record, 8.99 + 8 = 16.99 does not.
    const int far = Place(3, 50, kCameraX + 9, kCameraY + 8);
    const int near = Place(3, 50, kCameraX + 8.99, kCameraY + 8.0);
    UpdateMapEffects(session_.get());
    EXPECT_EQ(S().mapEffects[far].type, 0);
    EXPECT_EQ(S().mapEffects[near].type, 50);
    EXPECT_EQ(S().mapEffects[near].age, 1);
}

TEST_F(MapEffectUpdateTest, AgeLimitEndsInTheFrameAfterTheLastFrame) {
    const int slot = Place(3, 50, kCameraX, kCameraY);
    // The age is compared before it is advanced: 1699 becomes 1700 and the record lives, then 1700
    // is found at the limit and the record is freed.
    S().mapEffects[slot].age = 1699;
    UpdateMapEffects(session_.get());
    EXPECT_EQ(S().mapEffects[slot].age, 1700);
    EXPECT_EQ(S().mapEffects[slot].type, 50);
    UpdateMapEffects(session_.get());
    EXPECT_EQ(S().mapEffects[slot].type, 0);
    EXPECT_EQ(S().mapEffects[slot].age, 1700);  // not advanced when freed
}

TEST_F(MapEffectUpdateTest, EndFlagDuringTheDelayFreesWhenTheDelayRunsOutUndrawn) {
    // The delay goes from 3 to 1 over the first two updates, and the end flag is not acted on
    // until the third brings it to 0.
    const int slot = Place(3, 6, kCameraX, kCameraY, 10, 3);
    S().mapEffects[slot].endFlag = 1;
    for (int frame = 0; frame < 2; ++frame) {
        UpdateMapEffects(session_.get());
        EXPECT_EQ(S().mapEffects[slot].type, 6);
        EXPECT_TRUE(DrawLogged(slot).empty());
    }
    UpdateMapEffects(session_.get());
    EXPECT_EQ(S().mapEffects[slot].type, 0);
    EXPECT_EQ(S().mapEffects[slot].delay, 0);
}

TEST_F(MapEffectUpdateTest, ADelayedRecordStartsAgingInTheFrameItsDelayEnds) {
    // The update that takes the delay from 1 to 0 also ages the record, so no frame is lost
    // between waiting and running.
    const int slot = Place(3, 50, kCameraX, kCameraY, 10, 2);
    UpdateMapEffects(session_.get());
    EXPECT_EQ(S().mapEffects[slot].age, 0);
    UpdateMapEffects(session_.get());
    EXPECT_EQ(S().mapEffects[slot].age, 1);
}

TEST_F(MapEffectUpdateTest, FreedDepthRecordLeavesOneEmptyEntryOverlayNone) {
    const int row = static_cast<int>(kCameraY);
    const int a = Place(1, 50, kCameraX, kCameraY);
    const int b = Place(1, 50, kCameraX + 1, kCameraY + 0.5);
    const int c = Place(1, 50, kCameraX + 2, kCameraY + 0.2);
    ASSERT_EQ(CountInRow(1, row, kMapEffectRowEmpty), kMapEffectRowEntries - 3);
    const uint16_t* list = S().mapEffectRows.entries[1][row + kMapEffectRowOffset];
    const std::vector<uint16_t> before(list, list + 3);
    S().mapEffects[b].endFlag = 1;
    UpdateMapEffects(session_.get());
    EXPECT_EQ(S().mapEffects[b].type, 0);
    EXPECT_EQ(CountInRow(1, row, kMapEffectRowEmpty), kMapEffectRowEntries - 2);
    EXPECT_EQ(list[0], before[0]);
    EXPECT_EQ(list[1], kMapEffectRowEmpty);
    EXPECT_EQ(list[2], before[2]);
    EXPECT_EQ(CountInRow(1, row, static_cast<uint16_t>(a)), 1);
    EXPECT_EQ(CountInRow(1, row, static_cast<uint16_t>(c)), 1);

    // An overlay record touches no list.
    const auto snapshot = std::make_unique<MapEffectRowLists>(S().mapEffectRows);
    // The snapshot predates this placement, so the comparison covers listing as well as unlisting.
    const int overlay = Place(3, 50, kCameraX, kCameraY);
    S().mapEffects[overlay].endFlag = 1;
    UpdateMapEffects(session_.get());
    EXPECT_EQ(S().mapEffects[overlay].type, 0);
    EXPECT_EQ(std::memcmp(snapshot.get(), &S().mapEffectRows, sizeof(MapEffectRowLists)), 0);
}

TEST_F(MapEffectUpdateTest, AMovedRecordIsUnlistedFromTheRowItWasPlacedIn) {
    const int slot = Place(0, 50, kCameraX, kCameraY + 0.5);
    const int row = static_cast<int>(kCameraY);
    MapEffect& e = S().mapEffects[slot];
    // The free must go by the row stored at placement, since the current y no longer leads to the
    // list that holds the entry.
    e.y = 500.0;  // moved far outside the rows
    e.endFlag = 1;
    UpdateMapEffects(session_.get());
    EXPECT_EQ(CountInRow(0, row, static_cast<uint16_t>(slot)), 0);
    // The slot is taken again and listed once.
    S().mapEffectCursors[0] = -1;
    // With the cursor at -1 the search starts from slot 0 again. An entry left behind by the free
    // would make the count 2.
    const int again = Place(0, 50, kCameraX, kCameraY + 0.5);
    ASSERT_EQ(again, slot);
    EXPECT_EQ(CountInRow(0, row, static_cast<uint16_t>(slot)), 1);
}

TEST_F(MapEffectUpdateTest, TextEffectsOnlyAge) {
    PlaceTextEffect(session_.get(), 10, "12", kCameraX + 50, kCameraY, 0.0, 30, 2);
    TextEffect& t = S().textEffects[0];
    // Neither this age nor the distance of 50 cells ends a text. With a delay of 2 the age holds
    // for one update, then counts on.
    t.age = 5000;
    UpdateMapEffects(session_.get());
    EXPECT_EQ(t.age, 5000);  // still waiting
    UpdateMapEffects(session_.get());
    EXPECT_EQ(t.age, 5001);  // its delay ran out in this frame
    for (int i = 0; i < 10; ++i) UpdateMapEffects(session_.get());
    EXPECT_EQ(t.type, 10);
    EXPECT_EQ(t.age, 5011);
}

}  // namespace
