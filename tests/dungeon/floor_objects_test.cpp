// Using floor objects: switches, boxes, doors, the town exit, warps; and the
// bursts of effects they place.
#include "dungeon/field_fixture.h"

#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/effect_bursts.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_objects.h"
#include "dungeon/minimap.h"
#include "items/item_handle.h"

#include <algorithm>
#include <map>

namespace {
using testing_field::kFloorH;
using testing_field::kFloorW;
using testing_items::ItemSpec;
using testing_items::PutItem;

// Sound request counts and the event file name are globals, so they are cleared before each test
// and again afterwards. Without that, the exact counts checked here would include requests from
// earlier tests.
class FloorObjectsTest : public testing_field::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
        EventFileName[0] = '\0';
    }
    void TearDown() override {
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
        EventFileName[0] = '\0';
        eventframe = 0;
        FieldTest::TearDown();
    }
    // Type 0 marks a free slot, so 400 - Effects(0) in the tests below is the number of effects in
    // use.
    int Effects(int type) const {
        return static_cast<int>(std::count_if(std::begin(session_->mapEffects), std::end(session_->mapEffects),
                                              [&](const MapEffect& e) { return e.type == type; }));
    }
    int AllEffects() const { return Effects(-12345) * 0 + 400 - Effects(0); }
    static int Requests(const char* name) { return SoundEffectPool[FindSoundEffectIndex(name)].requestCount; }
    // Sets what the heroine is about to use without walking her there. A cell's use code is its
    // cell code plus 1000, for example 1050 for a switch cell holding 50.
    void Offer(int code, int x, int y) {
        heroine_.useCode = code;
        heroine_.useCellX = x;
        heroine_.useCellY = y;
    }
};

TEST_F(FloorObjectsTest, TheLastSwitchOpensTheLockAndLaterPressesKeepIt) {
    Cell(3, 6) = 50;
    // The hundreds of switchLock count the switches still to press. Pressing the only cell that
    // holds 50 leaves none, so 199 drops to 99, and below 100 the lock is open.
    S().switchLock = 199;
    Offer(1050, 3, 6);
    EXPECT_TRUE(UseFloorObject(&S(), &heroine_, true));
    EXPECT_EQ(Cell(3, 6), 51);
    EXPECT_EQ(S().switchLock, 99);
    // A press takes the offer back to 1000, which is why Offer is called again before each further
    // press.
    EXPECT_EQ(heroine_.useCode, 1000);
    Cell(4, 6) = 50;
    Cell(5, 6) = 50;
    // The result is 199 and not 180: the hundreds are set from the one cell still holding 50, and
    // the rest becomes 99.
    S().switchLock = 280;
    Offer(1050, 4, 6);
    UseFloorObject(&S(), &heroine_, true);
    EXPECT_EQ(S().switchLock, 199);   // one switch left
    S().switchLock = 52;
    Offer(1050, 5, 6);
    UseFloorObject(&S(), &heroine_, true);
    EXPECT_EQ(S().switchLock, 52);    // none left, the lock already below 100
}

TEST_F(FloorObjectsTest, ADoorSwitchOpensADoorAndKeepsTheLock) {
    Cell(3, 6) = 52;
    MarkMiniMapCell(&S(), 0, 3, 6);
    Cell(9, 10) = 101;
    Cell(9, 11) = 90;   // in the border wall, beside the small room
    // This 52 is a lock value that only happens to equal the switch's cell code. A door switch
    // must leave it alone.
    S().switchLock = 52;
    Offer(1052, 3, 6);
    UseFloorObject(&S(), &heroine_, true);
    EXPECT_EQ(Cell(3, 6), 51);
    EXPECT_EQ(MiniMapValue(&S(), 3, 6), 6);
    EXPECT_EQ(S().switchLock, 52);
    EXPECT_EQ(Cell(9, 11), 103);
    EXPECT_EQ(Cell(9, 10), 101);
}

TEST_F(FloorObjectsTest, AnOpenedBoxTurnsToARoomCircleOrFloorWithItsEffects) {
    const ItemHandle stone = PutItem(5, ItemSpec{.id = 20001, .name = "stone"});
    MaxItemRank = 0;
    S().itembox_material_rare_max = 0;
    // Effects are cleared in each round so that their counts start from zero. The bag is not, so
    // the two boxes add up to a stack of 2.
    for (uint8_t circle : {1, 0}) {
        ClearMapEffects(&S(), false);
        ClearTextEffects(&S());
        S().sroomcircle_start_itembox = circle;
        Cell(4, 4) = 70;
        Offer(1070, 4, 4);
        EXPECT_TRUE(UseFloorObject(&S(), &heroine_, true));
        EXPECT_EQ(Cell(4, 4), circle ? 120 : 101);
        EXPECT_EQ(Effects(6), 1);
        EXPECT_EQ(Effects(403), 1);
        EXPECT_EQ(Effects(323), 1);
        const auto it = std::find_if(std::begin(S().mapEffects), std::end(S().mapEffects),
                                     [](const MapEffect& e) { return e.type == 403; });
        EXPECT_EQ(it->delay, 16);
        // The banner names its item as 10000 plus the handle, the same form an item on the floor
        // has.
        EXPECT_EQ(S().textEffects[0].type, 10000 + stone);
    }
    EXPECT_EQ(DungeonBag[0].handle, stone);
    EXPECT_EQ(DungeonBag[0].count, 2);
    EXPECT_GE(Requests("openitembox"), 2);
    EXPECT_GE(Requests("getitembig"), 2);
}

TEST_F(FloorObjectsTest, ARingBoxWithoutRingsGivesOneOfTheTwoStandbys) {
    PutItem(3, ItemSpec{.id = 25001, .name = "a"});
    PutItem(4, ItemSpec{.id = 25002, .name = "b"});
    MaxItemRank = 0;
    Cell(4, 4) = 71;
    Offer(1071, 4, 4);
    UseFloorObject(&S(), &heroine_, true);
    const int id = ItemIdOf(DungeonBag[0].handle);
    // The choice between the two is not seeded here, so either ID is accepted.
    EXPECT_TRUE(id == 25001 || id == 25002) << id;
    EXPECT_EQ(Effects(7), 1);
}

TEST_F(FloorObjectsTest, AFullBagLeavesTheItemOnTheFloorWithoutABanner) {
    const ItemHandle stone = PutItem(5, ItemSpec{.id = 20001, .name = "stone"});
    MaxItemRank = 0;
    S().itembox_material_rare_max = 0;
    // The +1 gives every slot a handle with one charge. The stone has none, so it cannot join a
    // stack even in the slot built from its own record.
    for (int i = 0; i < kBagSize; ++i) DungeonBag[i] = ItemSlot{i * kChargesPerRecord + 1, 1};
    GiveFloorItem(&S(), 3, 4, 4, 0.0);
    int onFloor = 0;
    // The item may land on another cell than 4, 4, so the whole floor is searched.
    for (int x = 0; x < kFloorW; ++x)
        for (int y = 0; y < kFloorH; ++y) onFloor += Object(x, y) == 10000 + stone;
    EXPECT_EQ(onFloor, 1);
    EXPECT_EQ(S().textEffects[0].type, 0);
    // A stack of 99 takes no hundredth either.
    std::fill(std::begin(DungeonBag), std::end(DungeonBag), ItemSlot{});
    DungeonBag[0] = ItemSlot{stone, 99};
    GiveFloorItem(&S(), 3, 4, 4, 0.0);
    EXPECT_EQ(DungeonBag[0].count, 99);
    int total = 0;
    // The second stone may go to another bag slot or to the floor, so both are added up: 99 + 1 +
    // 1 = 101.
    for (const ItemSlot& s : DungeonBag) total += s.handle == stone ? s.count : 0;
    for (int x = 0; x < kFloorW; ++x)
        for (int y = 0; y < kFloorH; ++y) total += Object(x, y) == 10000 + stone;
    EXPECT_EQ(total, 99 + 2);   // the bag's, the first one on the floor, and this one somewhere
}

TEST_F(FloorObjectsTest, OpeningASmallRoomReachesNineCellsAndLeavesNoMarks) {
    for (int x = 1; x <= 12; ++x) Cell(x, 10) = 101;
    Cell(2, 9) = 90;    // beside the first cell
    Cell(10, 9) = 90;   // beside a cell nine columns on
    Cell(12, 9) = 90;   // beyond reach
    // The start is column 1, so the wall at column 10 is just within reach and the one at column
    // 12 is not. A null character is accepted here.
    ClearCode101Cells(&S(), nullptr, 1, 10);
    EXPECT_EQ(Cell(2, 9), 103);
    EXPECT_EQ(Cell(10, 9), 103);
    EXPECT_EQ(Cell(12, 9), 90);
    // A negative code would be a mark left behind by the search.
    for (int x = 0; x < kFloorW; ++x)
        for (int y = 0; y < kFloorH; ++y) ASSERT_GE(Cell(x, y), 0) << x << "," << y;
    for (int x = 1; x <= 12; ++x) EXPECT_EQ(Cell(x, 10), 101);
}

TEST_F(FloorObjectsTest, ARedDoorWithABossAliveLocksAndDoesNotFlash) {
    Cell(2, 10) = 101;
    Cell(2, 9) = 99;
    Cell(3, 10) = 101;
    Cell(3, 11) = 99;
    S().bossAlive = 1;
    // A value other than 70 shows whether the timer was touched: it stays 5 while the boss lives
    // and becomes 70 once bossAlive is 0.
    heroine_.VoiceTimer = 5;
    ClearCode101Cells(&S(), &heroine_, 2, 10);
    EXPECT_EQ(Cell(2, 9), 102);
    EXPECT_EQ(Cell(3, 11), 102);
    // Opening a red door while a boss is alive sets the lock to -1, whatever number of doors
    // opened.
    EXPECT_EQ(S().switchLock, -1);
    EXPECT_EQ(heroine_.VoiceTimer, 5);
    EXPECT_EQ(Effects(3000), 1);   // the screen flash once for the two doors
    EXPECT_EQ(Effects(206), 2);
    Cell(2, 9) = 99;
    S().bossAlive = 0;
    ClearCode101Cells(&S(), &heroine_, 2, 10);
    EXPECT_EQ(heroine_.VoiceTimer, 70);
}

TEST_F(FloorObjectsTest, TheTownExitStartsItsEventOnce) {
    Cell(4, 4) = 122;
    Offer(1122, 4, 4);
    EXPECT_TRUE(UseFloorObject(&S(), &heroine_, true));
    EXPECT_STREQ(EventFileName, "020000");
    EXPECT_EQ(eventframe, -1);
    EXPECT_EQ(Effects(12) + Effects(405) + Effects(412) + Effects(265), 4);
    EXPECT_EQ(Requests("chorus"), 1);
    // The second use is still reported as handled, but it must add no effect and no sound.
    EXPECT_TRUE(UseFloorObject(&S(), &heroine_, true));
    EXPECT_EQ(Effects(12) + Effects(405) + Effects(412) + Effects(265), 4);
    EXPECT_EQ(Requests("chorus"), 1);
}

TEST_F(FloorObjectsTest, AWarpStartsTheHeroinesWarpState) {
    Offer(1205, 4, 4);
    // Alpha and action code start away from their expected values, so the checks prove that the
    // warp resets them.
    heroine_.DrawAlpha = 10;
    heroine_.actionCode = 7;
    EXPECT_TRUE(UseFloorObject(&S(), &heroine_, true));
    EXPECT_EQ(heroine_.state, -3005);
    EXPECT_EQ(heroine_.DrawAlpha, 255);
    EXPECT_EQ(heroine_.actionCode, 0);
    EXPECT_EQ(Requests("worpstart"), 1);
    // A heroine already in state 160 keeps it. The call still returns true, unlike code 1300
    // below, which matches no object.
    heroine_.state = 160;
    EXPECT_TRUE(UseFloorObject(&S(), &heroine_, true));
    EXPECT_EQ(heroine_.state, 160);
    heroine_.useCode = 1300;
    EXPECT_FALSE(UseFloorObject(&S(), &heroine_, true));
    heroine_.useCode = 1121;
    EXPECT_TRUE(UseFloorObject(&S(), &heroine_, true));
    EXPECT_EQ(S().exitRequested, 1);
}

TEST_F(FloorObjectsTest, TheSwitchBurstAndItsReducedForm) {
    // The hundreds give 15, so the digits 1 and 5 pop up as effects 4001 and 4005. Both are part
    // of the 33 effects in use.
    S().switchLock = 1599;
    PlaceCellBurstEffects(&S(), 7, 6, true);
    EXPECT_EQ(400 - Effects(0), 33);
    EXPECT_EQ(Effects(4001), 1);
    EXPECT_EQ(Effects(4005), 1);
    EXPECT_EQ(Requests("voon"), 1);
    EXPECT_EQ(Requests("switchopen"), 1);
    EXPECT_EQ(Requests("switchopen2"), 1);
    ClearMapEffects(&S(), false);
    EffectsReduced = 1;
    PlaceCellBurstEffects(&S(), 7, 6, true);
    // The reduced form places 12 effects fewer but still asks for its sounds, so the request
    // counts go on to 2.
    EXPECT_EQ(400 - Effects(0), 21);
    EXPECT_EQ(Requests("voon"), 2);
    EXPECT_EQ(Requests("switchopen2"), 2);
    // Counts past two digits pop 99.
    ClearMapEffects(&S(), false);
    EffectsReduced = 0;
    S().switchLock = 15099;
    PlaceCellBurstEffects(&S(), 7, 6, true);
    // 15099 stands for 150 switches, which is cut to 99 and so shows the digit 9 twice.
    EXPECT_EQ(Effects(4009), 2);
}

TEST_F(FloorObjectsTest, RingsSpreadOutwardRingByRing) {
    // Rings 1.2 apart within 2.5 have the radii 0, 1.2 and 2.4. At a spacing of 0.5 along the
    // circle, 2π × 1.2 / 0.5 is about 15.1 and gives 15 effects, the next ring gives 30, and the
    // centre has one. Each ring starts 10 later than the one inside it.
    PlaceEffectRings(&S(), 100, 0, 10, 7.5, 6.5, 0.2, 2.5, 1.2, 0.5, 0.0);
    std::map<int, int> byDelay;
    for (const MapEffect& e : S().mapEffects)
        if (e.type == 100) ++byDelay[e.delay];
    EXPECT_EQ(byDelay, (std::map<int, int>{{0, 1}, {10, 15}, {20, 30}}));
    ClearMapEffects(&S(), false);
    // A spacing of zero or less cannot divide a circle, so nothing is placed.
    PlaceEffectRings(&S(), 100, 0, 10, 7.5, 6.5, 0.2, 3, 1.2, 0.0, 0.0);
    PlaceEffectRings(&S(), 100, 0, 10, 7.5, 6.5, 0.2, 3, 1.2, -1.0, 0.0);
    EXPECT_EQ(Effects(100), 0);
}

TEST_F(FloorObjectsTest, FloorMapsRevealTheirKind) {
    // The position is the middle of cell 7, 6, which must then show on the minimap. Kind 10 raises
    // flag 0, while kind 2 below raises flag 2.
    RevealFloorByKind(&S(), 10, 7.5, 6.5);
    EXPECT_EQ(S().revealFlags[0], 1);
    EXPECT_GT(MiniMapValue(&S(), 7, 6), 0);
    EXPECT_EQ(Effects(100), 1);
    EXPECT_EQ(Effects(320), 3);
    RevealFloorByKind(&S(), 2, 7.5, 6.5);
    EXPECT_EQ(S().revealFlags[2], 1);
    // A negative kind must pass without harm. The sound count stays at two after three calls, so
    // this one asks for none.
    RevealFloorByKind(&S(), -3, 7.5, 6.5);
    EXPECT_EQ(Requests("item02"), 2);
}
}  // namespace
