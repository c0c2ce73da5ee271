// The group spawner and the floor's first population.
#include "characters/enemy_fixture.h"
#include "core/services_test_helpers.h"
#include "dungeon/map.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace testing_characters {
namespace {

// Groups are requested from the spawner with a fixed or drawn enemy ID and size, and the tests
// compare how many were made, which slots they took and why the group ended. Rows fills the
// floor's weighted table, FourRooms supplies the rooms for whole-floor population, and TakeCensus
// counts the result by ID while emptying the slots. That emptying is what lets the loops repeat a
// draw thousands of times, each starting again from slot 10.
class SpawnTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        WriteEnemy(120, "maxhp 10\nr 5\n");
    }
    void Rows(std::initializer_list<FloorEnemyRow> rows) {
        // Unused rows get weight 0, which ends the table, so rows left from an earlier call cannot
        // be drawn.
        for (FloorEnemyRow& r : S().floorEnemies) r = FloorEnemyRow{0, 0, 1, 1};
        int i = 0;
        for (const FloorEnemyRow& r : rows) S().floorEnemies[i++] = r;
    }
    // Four 6 × 6 rooms in a row; the rest of the room table unused.
    static std::vector<RoomRecord> FourRooms() {
        std::vector<RoomRecord> rooms(kMapRoomCount);
        for (int r = 0; r < 4; ++r) {
            rooms[r].used = 1;
            // The rooms begin at columns 5, 17, 29 and 41, leaving six columns between neighbours.
            rooms[r].x = 5 + 12 * r;
            rooms[r].y = 10;
            rooms[r].w = 6;
            rooms[r].h = 6;
        }
        return rooms;
    }
    // The enemies in slots 10 … 299 by enemy ID, then removes them.
    std::map<int, int> TakeCensus() {
        std::map<int, int> ids;
        for (int slot = kFirstEnemySlot; slot < kSessionCharacterCount; ++slot) {
            if (CharState* c = S().characters[slot]) {
                // The ID is read before the removal, because the character may not be touched
                // afterwards.
                ++ids[c->stats->ownerId];
                S().RemoveCharacter(c);
            }
        }
        return ids;
    }
};

TEST_F(SpawnTest, DrawsRowsByWeightAndSizesByTheirRange) {
    // Rows 100 and 120 share a total weight of 4, so 100 should come up in 3 of 4 draws. If the
    // draw went past the weight-0 row, 160 with its weight of 9 would take most of them.
    Rows({{100, 3, 1, 1}, {120, 1, 2, 4}, {140, 0, 1, 1}, {160, 9, 1, 1}});
    int hundred = 0;
    const int draws = 10000;
    for (int i = 0; i < draws; ++i) {
        // ID 0 and size 0 ask for both to be drawn from the table; the later loop does the same
        // with -1.
        const int made = SpawnEnemyGroup(&S(), -1, 0, 0, 20, 20, 0, nullptr, nullptr, nullptr);
        const auto ids = TakeCensus();
        ASSERT_EQ(ids.size(), 1u);
        if (ids.begin()->first == 100) {
            ++hundred;
            ASSERT_EQ(made, 1);
        } else {
            ASSERT_EQ(ids.begin()->first, 120) << "a weight-0 row ends the table";
            ASSERT_GE(made, 2);
            ASSERT_LE(made, 4);
        }
    }
    EXPECT_NEAR(hundred / static_cast<double>(draws), 0.75, 0.02);
    // A range written backwards still works: the difference of 2 is added to the first number, so
    // 4 and 2 give sizes 4, 5 or 6.
    Rows({{120, 1, 4, 2}});
    std::vector<int> sizes(8);
    for (int i = 0; i < 300; ++i) {
        ++sizes[SpawnEnemyGroup(&S(), -1, -1, -1, 20, 20, 0, nullptr, nullptr, nullptr)];
        TakeCensus();
    }
    EXPECT_EQ(sizes[0] + sizes[1] + sizes[2] + sizes[3] + sizes[7], 0);
    // The product is above zero only if each of the three sizes came up at least once.
    EXPECT_GT(sizes[4] * sizes[5] * sizes[6], 0);
}

TEST_F(SpawnTest, SlotsCursorRefusalsAndHowGroupsEnd) {
    GroupEnd end = GroupEnd::Complete;
    // Slot 300 is one past the end and slot 0 lies below the first enemy slot, 10. Both are
    // refused outright, without falling back to a search.
    EXPECT_EQ(SpawnEnemyGroup(&S(), 300, 100, 1, 20, 20, 0, nullptr, nullptr, nullptr, &end), 0);
    EXPECT_EQ(end, GroupEnd::Refused);
    EXPECT_EQ(SpawnEnemyGroup(&S(), 0, 100, 1, 20, 20, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SpawnEnemyGroup(&S(), -1, 150, 1, 20, 20, 0, nullptr, nullptr, nullptr, &end), 1) << "any ID of the test kind";
    EXPECT_EQ(end, GroupEnd::Complete);
    TakeCensus();
    EXPECT_EQ(SpawnEnemyGroup(&S(), -1, 100, 2, 20, 20, 1000, nullptr, nullptr, nullptr, &end), 0);
    EXPECT_EQ(end, GroupEnd::NoPlace) << "no cell that far from the heroine";
    g_testEnemyKind.refuseSetup = true;
    int cursor = -1;
    EXPECT_EQ(SpawnEnemyGroup(&S(), -1, 100, 3, 20, 20, 0, nullptr, &cursor, nullptr, &end), 0);
    // The cursor stays on the slot of the refused member instead of moving past it.
    EXPECT_EQ(cursor, kFirstEnemySlot);
    EXPECT_EQ(end, GroupEnd::Refused);
    for (int slot = kFirstEnemySlot; slot < kSessionCharacterCount; ++slot) ASSERT_EQ(S().characters[slot], nullptr);
    g_testEnemyKind.refuseSetup = false;
    // Fill slots 10 … 297, then a group of three takes 298 and 299.
    for (int slot = kFirstEnemySlot; slot < 298; ++slot)
        ASSERT_EQ(SpawnEnemyGroup(&S(), slot, 100, 1, 5 + slot % 50, 5 + slot / 50, 0, nullptr, nullptr, nullptr), 1);
    int entry = -1;
    // Two of three fit. The cursor ends one past the table, while entry names the last enemy
    // really made.
    EXPECT_EQ(SpawnEnemyGroup(&S(), -1, 100, 3, 40, 40, 0, nullptr, &cursor, &entry, &end), 2);
    EXPECT_EQ(cursor, 300);
    EXPECT_EQ(entry, 299);
    EXPECT_EQ(end, GroupEnd::NoSlot);
    EXPECT_EQ(SpawnEnemyGroup(&S(), -1, 100, 1, 40, 40, 0, nullptr, &cursor, nullptr, &end), 0);
    EXPECT_EQ(end, GroupEnd::NoSlot);
}

TEST_F(SpawnTest, AMemberThatCannotBeSetUpEndsItsGroup) {
    // A floor file's count has no ceiling: trying the refused member again
    // for the whole count would hold the build for hours.
    g_testEnemyKind.refuseSetup = true;
    // The rule holds both for a searched slot and for one named by the caller.
    for (const int slot : {-1, 42}) {
        g_testEnemyKind.enemiesCreated = 0;
        int cursor = -1;
        EXPECT_EQ(SpawnEnemyGroup(&S(), slot, 100, 2000000000, 20, 20, 0, nullptr, &cursor, nullptr), 0) << slot;
        // A single creation proves the group stopped at the first refusal; the return value of 0
        // would look the same after two billion tries.
        EXPECT_EQ(g_testEnemyKind.enemiesCreated, 1) << slot;
        EXPECT_EQ(cursor, slot < 0 ? kFirstEnemySlot : slot) << slot;
    }
    // Members made before the refusal stay; the cursor is on the refused one's slot.
    g_testEnemyKind.refuseSetup = false;
    g_testEnemyKind.enemiesCreated = 0;
    // Two members succeed and the third is created, refused and removed: three creations, two
    // enemies in slots 10 and 11, and the cursor on the empty slot 12.
    g_testEnemyKind.refuseAfter = 2;
    int cursor = -1, entry = -1;
    EXPECT_EQ(SpawnEnemyGroup(&S(), -1, 100, 5, 20, 20, 0, nullptr, &cursor, &entry), 2);
    EXPECT_EQ(g_testEnemyKind.enemiesCreated, 3);
    EXPECT_EQ(entry, kFirstEnemySlot + 1);
    EXPECT_EQ(cursor, kFirstEnemySlot + 2);
    EXPECT_EQ(S().characters[kFirstEnemySlot + 2], nullptr);
}

TEST_F(SpawnTest, FlyersKeepTheirDistanceInsideTheFloor) {
    // Flyers ignore walls, so the floor's edge has to be kept by the placement itself. With the
    // heroine in one corner of a 12 × 12 floor and a distance of 8 required, many directions lead
    // outside; the 200 rounds give a bad one the chance to show.
    MakeFloor(12, 12, kCellRoad);
    WriteEnemy(130, "maxhp 10\nignorewall 1\ninfl 5\n");
    Heroine().x = 1.5;
    Heroine().y = 1.5;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(SpawnEnemyGroup(&S(), -1, 130, 2, 0, 0, 8, nullptr, nullptr, nullptr), 2);
        for (int slot = kFirstEnemySlot; slot < 12; ++slot) {
            const CharState* c = S().characters[slot];
            ASSERT_NE(c, nullptr);
            ASSERT_GE(c->x, 0.5);
            ASSERT_LE(c->x, 11.5);
            ASSERT_GE(c->y, 0.5);
            ASSERT_LE(c->y, 11.5);
        }
        TakeCensus();
    }
}

TEST_F(SpawnTest, WalkersChainFromCellToCell) {
    WriteEnemy(101, "maxhp 10\nr 25\n");
    ASSERT_EQ(SpawnEnemyGroup(&S(), -1, 101, 5, 20, 20, 0, nullptr, nullptr, nullptr), 5);
    for (int i = 1; i < 5; ++i) {
        const CharState* prev = S().characters[kFirstEnemySlot + i - 1];
        const CharState* c = S().characters[kFirstEnemySlot + i];
        // Member i starts from the cell of member i - 1 at radius i × 0.7 × 0.5.
        const double d = std::hypot(c->x - (std::floor(prev->x) + 0.5), c->y - (std::floor(prev->y) + 0.5));
        EXPECT_NEAR(d, i * 0.35, 1e-4) << i;  // the sine table's precision
    }
}


TEST_F(SpawnTest, RoomsGetTheirGroupCountByRank) {
    Rows({{100, 1, 1, 1}});
    // She stands well beyond the last room, which ends before column 47, so her distance does not
    // thin out the groups.
    Heroine().x = Heroine().y = 58.5;
    const std::vector<RoomRecord> rooms = FourRooms();
    for (int rank = 0; rank <= 5; ++rank) {
        GameRank = rank;
        PopulateFloorEnemies(&S(), rooms.data(), 1.45, 1.45, nullptr);
        // Each group has one member, so the census equals the number of groups: 1.45 comes out as
        // one per room for ranks 1 to 5, and rank 0 gets none.
        EXPECT_EQ(TakeCensus()[100], rank == 0 ? 0 : 4) << rank;
    }
    GameRank = 3;
    for (int i = 0; i < 50; ++i) {
        PopulateFloorEnemies(&S(), rooms.data(), 1.0, 2.0, nullptr);
        const int n = TakeCensus()[100];
        // Between 1.0 and 2.0 a room gets one or two groups, hence 4 to 8 for four rooms.
        ASSERT_GE(n, 4);
        ASSERT_LE(n, 8);
    }
    // A full table stops the population.
    for (int slot = kFirstEnemySlot; slot < 299; ++slot)
        ASSERT_EQ(SpawnEnemyGroup(&S(), slot, 100, 1, 2 + slot % 50, 30 + slot / 50, 0, nullptr, nullptr, nullptr), 1);
    // Only slot 299 is free here, though the rooms ask for more; the call must fill it and return.
    PopulateFloorEnemies(&S(), rooms.data(), 3.0, 3.0, nullptr);
    EXPECT_NE(S().characters[299], nullptr);
}

TEST_F(SpawnTest, AClosingViewEndsAPopulationOfRefusedKinds) {
    // Every try of every room makes and removes a refused kind, so each
    // room takes all its 900 tries: the view must be able to stop them.
    Rows({{100, 1, 1, 1}});
    Heroine().x = Heroine().y = 58.5;
    const std::vector<RoomRecord> rooms = FourRooms();
    GameRank = 3;
    g_testEnemyKind.refuseSetup = true;
    StopAfterView open;
    PopulateFloorEnemies(&S(), rooms.data(), 3.0, 3.0, &open);
    EXPECT_EQ(open.steps, 4 * 900);
    EXPECT_EQ(g_testEnemyKind.enemiesCreated, 4 * 900);

    g_testEnemyKind.enemiesCreated = 0;
    StopAfterView closing(25);
    PopulateFloorEnemies(&S(), rooms.data(), 3.0, 3.0, &closing);
    // The view is asked before each try: 25 yes answers allow 25 creations and the 26th ends the
    // work. Leaving only the current room would ask again in the other three and give 29.
    EXPECT_EQ(closing.steps, 26) << "stepped again after it answered false";
    EXPECT_EQ(g_testEnemyKind.enemiesCreated, 25);
    EXPECT_TRUE(TakeCensus().empty());
}
}  // namespace
}  // namespace testing_characters
