/*
 * Builds small rooms, road diggers and room links on a 40 × 30 map and reads the results back from
 * the grid. The tests call the map's building methods directly and run no floor script, so each
 * lays down whatever cells its case depends on. BuildSmallRoom takes a room record and may start
 * diggers, while the digger and door calls look at neighbouring cells to learn whether a road has
 * met the reached network. Rooms, diggers and grid stay filled between calls within one test, so
 * later steps clear what they count.
 */
#include "session_fixture.h"

#include <algorithm>
#include <iterator>

using namespace testing_dungeon;

namespace {
class MapRoomsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        M().width = 40;
        M().height = 30;
        M().ClearFilterList();
        SeedRandomFrom(99);
    }
    MAP& M() { return S().map; }
    // Counts over the whole array, including cells outside the 40 × 30 floor, so old cells must be
    // cleared before a second build is counted.
    int Count(int code) const {
        return static_cast<int>(std::count(std::begin(session_->map.grid), std::end(session_->map.grid), code));
    }
    int DiggersInUse() const {
        return static_cast<int>(std::count_if(std::begin(session_->map.diggers), std::end(session_->map.diggers),
                                              [](const RoadDigger& d) { return d.state != -1; }));
    }
    // Cells lie column by column with a stride of kMapGridSize, not of the floor's height. This
    // writes the array directly, so no filter or protection can refuse the value.
    void Put(int x, int y, int code) { M().grid[x * kMapGridSize + y] = code; }
};
}  // namespace

TEST_F(MapRoomsTest, AWalledRoomWithItsRings) {
    // Index -1 takes a free record, here rooms[0]. The walls grow outwards from (20, 15): 101 at
    // distance 1, the door at 2, floor 110 at 3 and wall 21 at 4. Other indices outside the table,
    // 200 and -7, give null.
    RoomRecord* room = M().BuildSmallRoom(-1, 20, 15, 120, 2, 0, 0, true);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room, &M().rooms[0]);
    EXPECT_EQ(room->used, 1);
    EXPECT_EQ(room->openForm, 0);
    EXPECT_EQ(M().GetCell(20, 15), 120);
    EXPECT_EQ(M().GetCell(21, 16), 101);
    EXPECT_EQ(M().GetCell(22, 15), 102);  // the door of the first direction, +x
    EXPECT_EQ(Count(102), 1);
    EXPECT_EQ(M().GetCell(23, 15), 110);
    EXPECT_EQ(M().GetCell(22, 17), 110);
    EXPECT_EQ(M().GetCell(24, 15), 21);
    EXPECT_EQ(M().BuildSmallRoom(200, 5, 5, 101, 0, 0, 0, true), nullptr);
    EXPECT_EQ(M().BuildSmallRoom(-7, 5, 5, 101, 0, 0, 0, true), nullptr);
}

TEST_F(MapRoomsTest, DoorPatterns) {
    struct Case {
        int pattern;
        int code;
        int doors;
    };
    const Case cases[] = {{0, 102, 1}, {2, 99, 1}, {3, 90, 1}, {4, 102, 2}, {5, 102, 2}, {6, 102, 3}, {7, 102, 4}};
    for (const Case& c : cases) {
        std::fill(std::begin(M().grid), std::end(M().grid), 0);
        M().BuildSmallRoom(0, 20, 15, 101, 1, 0, c.pattern, true);
        EXPECT_EQ(Count(c.code), c.doors) << c.pattern;
    }
    // Pattern 4: the door opposite the first one.
    std::fill(std::begin(M().grid), std::end(M().grid), 0);
    M().BuildSmallRoom(0, 20, 15, 101, 1, 0, 4, true);
    EXPECT_EQ(M().GetCell(20, 13), 102);
    EXPECT_EQ(M().GetCell(20, 17), 102);
}

TEST_F(MapRoomsTest, RoomsNearTheEdgeSkipThatSide) {
    M().BuildSmallRoom(-1, 3, 15, 101, 0, 1, 0, false);
    ASSERT_EQ(DiggersInUse(), 1);
    const RoadDigger& d = M().diggers[0];
    // The last digit of state is the direction. At x = 3 there is no space towards -x, which is
    // direction 0, so the one road asked for must take another.
    EXPECT_NE(d.state % 10, 0);
    EXPECT_EQ(d.turnHistory, d.state % 10);
    // Every direction blocked: nothing, and the tries stop after four.
    std::fill(std::begin(M().grid), std::end(M().grid), 0);
    // The digger of the first half would still be counted, so every record is freed first.
    for (RoadDigger& digger : M().diggers) digger = RoadDigger{};
    M().width = 8;
    M().height = 8;
    M().BuildSmallRoom(-1, 4, 4, 101, 0, 9, 0, false);
    EXPECT_EQ(DiggersInUse(), 0);
}

TEST_F(MapRoomsTest, TheOpenFormHasNoRoads) {
    M().sroom_wallpattern = 1;
    RoomRecord* room = M().BuildSmallRoom(-1, 20, 15, 101, 0, 4, 4, false);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->openForm, 1);
    EXPECT_EQ(Count(102), 12);
    EXPECT_EQ(Count(21), 16);
    EXPECT_EQ(Count(110), 0);
    EXPECT_EQ(DiggersInUse(), 0);
    std::fill(std::begin(M().grid), std::end(M().grid), 0);
    // sroom_wallpattern is still 1, yet pattern 2 keeps the closed form: one 99 and eleven 11
    // cells, twelve in all like the 102 cells of the open form.
    room = M().BuildSmallRoom(-1, 20, 15, 101, 0, 0, 2, false);
    EXPECT_EQ(room->openForm, 0);
    EXPECT_EQ(Count(99), 1);
    EXPECT_EQ(Count(11), 11);
}

TEST_F(MapRoomsTest, DiggersAndTheReachedNetwork) {
    Put(10, 10, 111);
    Put(11, 10, 25001);  // ahead, +x
    // The 25001 cell straight ahead refuses the start. Once it is gone, a 116 cell at the side is
    // enough to mark the new digger as joined.
    EXPECT_EQ(M().StartRoadDigger(2, 10, 10, false), nullptr);
    Put(11, 10, 0);
    Put(10, 11, 116);  // beside
    RoadDigger* d = M().StartRoadDigger(2, 10, 10, false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->joined, 1);
    EXPECT_EQ(d->state % 10, 2);
    EXPECT_EQ(d->targetX, -1);
    EXPECT_GE(d->state / 10, 2);
    // Directions outside 0 … 3 start nothing.
    EXPECT_EQ(M().StartRoadDigger(7, 10, 10, true), nullptr);
    EXPECT_EQ(M().StartRoadDigger(-1, 10, 10, true), nullptr);
    // A protected start cell, and without force an unsuitable one.
    Put(20, 20, 101);
    EXPECT_EQ(M().StartRoadDigger(2, 20, 20, true), nullptr);
    Put(20, 20, 100);
    EXPECT_EQ(M().StartRoadDigger(2, 20, 20, false), nullptr);
    EXPECT_NE(M().StartRoadDigger(2, 20, 20, true), nullptr);
}

TEST_F(MapRoomsTest, RoomChanceOnTheDiggersOwnRoad) {
    M().road_x = 0.2;
    M().road_t = 0.3;
    M().m_rh = 0.5;
    M().diggers[0] = RoadDigger{};
    M().diggers[0].state = 32;
    for (uint32_t seed = 1; seed < 400; ++seed) {
        SeedRandomFrom(seed);
        // The draw is made once to learn r, then the state is put back before each roll so that
        // both rolls see the same number.
        const XorshiftWords saved = XorshiftState;
        const double r = (NextRandom() % 10000) / 10000.0;
        XorshiftState = saved;
        // On the digger's own road, code 20000 for digger 0, the upper limit for result 2 is 0.2 +
        // 0.5 × 0.3 = 0.35. On road 20001 it stays 0.2, so r = 0.3 gives 2 on the first and 1 on
        // the second.
        const int expected = r < 0.35 ? 2 : (r < 0.5 ? 1 : 0);
        ASSERT_EQ(M().RollRoomChance(0, 20000), expected) << r;
        XorshiftState = saved;
        const int plain = r < 0.2 ? 2 : (r < 0.5 ? 1 : 0);
        ASSERT_EQ(M().RollRoomChance(0, 20001), plain) << r;
    }
}

TEST_F(MapRoomsTest, LinkingARoomThroughItsDoor) {
    RoomRecord* room = M().BuildSmallRoom(-1, 20, 15, 101, 2, 0, 0, true);
    ASSERT_NE(room, nullptr);
    // The cell outside the door is plain 110, so linking fails unless forced, and forcing turns it
    // into 115. A 116 there links without force.
    EXPECT_FALSE(M().LinkRoadToDoor(*room, false));
    EXPECT_EQ(room->linked, 0);
    EXPECT_TRUE(M().LinkRoadToDoor(*room, true));
    EXPECT_EQ(M().GetCell(23, 15), 115);
    Put(23, 15, 116);
    EXPECT_TRUE(M().LinkRoadToDoor(*room, false));
    EXPECT_EQ(room->linked, 1);
}

TEST_F(MapRoomsTest, RoomCentresAndCells) {
    RoomRecord large;
    large.used = 1;
    large.x = 10;
    large.y = 10;
    large.w = 5;
    large.h = 4;
    double x = 0, y = 0;
    M().GetRoomCentre(large, &x, &y);
    // The half width is cut to a whole number: 10 + 5 / 2 = 12, not 12.5.
    EXPECT_EQ(x, 12.0);
    EXPECT_EQ(y, 12.0);
    M().rooms[3] = large;
    for (int i = 10; i < 15; ++i) {
        for (int j = 10; j < 14; ++j) Put(i, j, 110);
    }
    Put(15, 11, 116);  // the reached side beside the room
    Put(16, 11, 116);
    double cx = 0, cy = 0, jx = -1.0, jy = -1.0;
    EXPECT_TRUE(M().PickRoomCellForRoad(3, &cx, &cy, false, &jx, &jy));
    EXPECT_GE(jx, 10.0);
    EXPECT_GE(jy, 9.0);
    EXPECT_FALSE(M().PickRoomCellForRoad(300, &cx, &cy, false, &jx, &jy));
}
