// The heroine's object, floor entry and stat block.
#include "characters/player_item_use.h"
#include "player_fixture.h"

#include "event/event_globals.h"
#include "items/item_fixture.h"

using namespace testing_characters;

namespace {
// Checks the values a heroine has when she is built, after a floor entry and after her stat block
// is rebuilt. The tests write globals such as GameFloor, NOWCHARACTER, the ring slots and the item
// records first, and the constructor, Reset or the Recalc functions then pick them up, so the
// inputs must stand before the call. An item handle is the record number times kChargesPerRecord,
// and -1 marks an empty place.
class PlayerModelTest : public PlayerTest {};

TEST_F(PlayerModelTest, AFreshHeroine) {
    // Set before the heroine is built: her starting hp is 1000 * 1.2 = 1200, while maxHp keeps the
    // plain 1000.
    PlayerStatBlock.HpFactor = 1.2;
    Player p;
    EXPECT_EQ(p.hp, 1200);
    EXPECT_EQ(p.maxHp, 1000);
    EXPECT_EQ(p.Fullness, 1000);
    EXPECT_EQ(p.BodyFacing, 0.25);
    EXPECT_EQ(p.state, 1);
    EXPECT_EQ(p.z, 0.75);
    EXPECT_EQ(p.radius, 0.15);
    EXPECT_EQ(p.invulnerable, 250);
    EXPECT_EQ(p.useCode, 1000);
    EXPECT_EQ(p.PoseTimer, -1);
    EXPECT_EQ(p.FaceReaction, -1);
    EXPECT_EQ(p.stats, &PlayerStatBlock);
}

TEST_F(PlayerModelTest, TheFirstFloorFacesTheOpenDoorWithFullGauges) {
    GameFloor = 1;
    Player& h = Heroine();
    h.hp = 300;
    h.Fullness = 20;
    SetCellCode(7, 10, 102);   // three cells west: not probed
    SetCellCode(10, 8, 102);   // two cells north
    SetCellCode(12, 10, 102);  // two east: north comes first
    h.Reset(&S());
    // -0.25 is up the screen, toward the door two cells north.
    EXPECT_EQ(h.BodyFacing, -0.25);
    EXPECT_EQ(h.facing, -0.25);
    EXPECT_EQ(h.hp, 1000);
    EXPECT_EQ(h.Fullness, 1000);
    EXPECT_EQ(h.VoiceTimer, 1);
    EXPECT_EQ(h.useCellX, 10);
}

TEST_F(PlayerModelTest, ABossFloor) {
    GameFloor = 3;
    // Reset looks at the boss flag, so it is set first. The voice timer then starts at 10, against
    // 1 on the first floor.
    S().bossAlive = 1;
    Player& h = Heroine();
    h.Reset(&S());
    EXPECT_EQ(h.useCode, 0);
    EXPECT_EQ(h.VoiceTimer, 10);
    EXPECT_EQ(h.IdleVoiceLatch, 1);
}

TEST_F(PlayerModelTest, FloorEntry) {
    GameFloor = 2;
    // Filled with a value other than -1, so that the clearing shows.
    std::fill(std::begin(QuickUseLog), std::end(QuickUseLog), int8_t{3});
    ButtonHoldCounters.X = 7;
    testing_items::PutItem(2, {.id = 19003, .name = "map ring"});
    RingSlots[0] = 2 * kChargesPerRecord;
    ResetPlayerForFloor(&S());
    for (const int8_t e : QuickUseLog) EXPECT_EQ(e, -1);
    EXPECT_EQ(ButtonHoldCounters.X, 60);
    EXPECT_EQ(S().revealFlags[0], 1);
    EXPECT_EQ(S().revealFlags[1], 0);
    EXPECT_EQ(AlwaysUsableItemHandle, -1);
    testing_items::PutItem(5, {.id = 8018, .name = "helper"});
    // The handle is looked up anew at each floor entry: -1 while no such item is held, then the
    // handle of record 5.
    ResetPlayerForFloor(&S());
    EXPECT_EQ(AlwaysUsableItemHandle, 5 * kChargesPerRecord);
}

TEST_F(PlayerModelTest, AliveRulesAndTheFrameCall) {
    Player& h = Heroine();
    h.hp = 0;
    EXPECT_FALSE(h.IsAlive());
    WatchMode = 1;
    EXPECT_TRUE(h.IsAlive());
    WatchMode = 0;
    // Slot 0 holds the heroine. It is emptied for one call and filled again at once; this call and
    // the one without a session pass by returning.
    S().characters[0] = nullptr;
    UpdatePlayerAndDebugKeys(&S());  // nothing to run
    S().characters[0] = &h;
    UpdatePlayerAndDebugKeys(nullptr);
}

TEST_F(PlayerModelTest, StatBlockByHeroine) {
    NOWCHARACTER = KEIRA;
    RecalcPlayerStats(PlayerStatBlock, nullptr, false);
    const PlayerStats& b = PlayerStatBlock;
    EXPECT_EQ(b.dmgmin[3], 45);
    EXPECT_EQ(b.dmgmax[3], 57);
    EXPECT_EQ(b.dmgmin[0], 51);
    EXPECT_EQ(b.dmgmax[0], 64);
    EXPECT_DOUBLE_EQ(b.weight, 0.911);
    EXPECT_DOUBLE_EQ(b.SpeedFactor, 0.87);
    EXPECT_DOUBLE_EQ(b.Acceleration, 0.007);
    // A quarter of the normal acceleration: 0.007 / 4.
    EXPECT_DOUBLE_EQ(b.ParalysedAcceleration, 0.00175);
    EXPECT_DOUBLE_EQ(b.infl, 6);
    EXPECT_DOUBLE_EQ(b.infl2, 8.1);
    EXPECT_DOUBLE_EQ(b.inflangledev, 2.6);
    EXPECT_DOUBLE_EQ(b.radius, 0.15);
    NOWCHARACTER = MORINE;
    RecalcPlayerStats(PlayerStatBlock, nullptr, false);
    EXPECT_EQ(b.dmgmin[0], 40);
    EXPECT_EQ(b.dmgmax[0], 51);
    EXPECT_DOUBLE_EQ(b.Acceleration, 0.02);
}

TEST_F(PlayerModelTest, ItemListsWearTheFirstRingPlaces) {
    testing_items::PutItem(1, {.id = 19006, .name = "deploy"});
    const int ring = 1 * kChargesPerRecord;
    // Four copies of one ring are offered. The call writes them into RingSlots itself and stops
    // after three places, so the fourth stays -1 and the extra count is 3.
    const int list[4] = {ring, ring, ring, ring};
    RecalcStatsFromItemList(PlayerStatBlock, list, 4);
    EXPECT_EQ(RingSlots[2], ring);
    EXPECT_EQ(RingSlots[3], -1);
    EXPECT_EQ(PlayerStatBlock.ExtraDeployCount, 3);
}

TEST_F(PlayerModelTest, ARingOfValueZeroLeavesHerAlive) {
    testing_items::PutItem(1, {.id = 19100, .v1 = 0.0, .v2 = 0.0, .name = "null ring"});
    RingSlots[0] = 1 * kChargesPerRecord;
    // A value of 0 would take her maximum to 0. The factors are held at 0.01 instead, and with
    // adjusting on her hp comes down to 1000 * 0.01 = 10.
    RecalcPlayerStats(PlayerStatBlock, &S(), true);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.HpFactor, 0.01);
    EXPECT_DOUBLE_EQ(PlayerStatBlock.FullnessFactor, 0.01);
    EXPECT_EQ(Heroine().hp, 10);
    EXPECT_TRUE(Heroine().IsAlive());
}
}  // namespace
