// Bosses and the gate, parts and holding, the defeat with its drops, and the
// floor pickups.
#include "characters/bosses.h"
#include "characters/enemy_fixture.h"
#include "dungeon/dungeon_info.h"

#include <gtest/gtest.h>

namespace testing_characters {
namespace {

class DefeatTest : public EnemyTest {
protected:
    // Defeats `e` as a knockback would: the hit, then frames until removal.
    void Defeat(TestEnemy* e) {
        // Kept apart because the enemy must not be touched once its slot has been emptied.
        const int slot = e->id;
        // A victim still invulnerable from an earlier hit would ignore this one and never leave.
        e->invulnerable = 0;
        e->TakeHit(&S(), -1, 1000000, 0, 0.0, 0.0, 0.0, 0.0, nullptr, 0);
        for (int i = 0; i < 50 && S().characters[slot]; ++i) Step();
        // A failing ASSERT in a helper returns from the helper alone; the calling test goes on.
        ASSERT_EQ(S().characters[slot], nullptr);
    }
};

TEST_F(DefeatTest, BossRegistrationSkipsPartsAndStopsAtSix) {
    TestEnemy* a = Spawn(100, 28.5, 28.5);
    TestEnemy* part = Spawn(100, 29.5, 28.5);
    part->parent = a;
    // With -2 the call picks a boss by itself. It takes the enemy without a parent and returns its
    // entry, 0.
    EXPECT_EQ(RegisterBoss(&S(), -2, ""), 0);
    EXPECT_EQ(S().bossTable.bossSlots[0], a->id);
    EXPECT_EQ(S().bossTable.shownHp[0], 0);
    part->parent = nullptr;
    // With the former part now free of its parent, seven unregistered enemies compete for five
    // open entries, so it is the table and not the supply that stops the sixth call.
    for (int i = 0; i < 6; ++i) Spawn(100, 25.5 + i, 25.5);
    for (int i = 0; i < 6; ++i) RegisterBoss(&S(), -2, "");
    int entered = 0;
    for (int slot : S().bossTable.bossSlots) entered += slot >= 0 ? 1 : 0;
    EXPECT_EQ(entered, 6);
    EXPECT_EQ(RegisterBoss(&S(), -2, ""), -1) << "a seventh boss";
    // Entry 0 freed: entry 1 is still found, and a boss is never entered twice.
    const int second = S().bossTable.bossSlots[1];
    ASSERT_TRUE(ReleaseBossSlot(&S(), a->id));
    EXPECT_EQ(FindBossSlot(&S(), second), 1);
    // Entry 0 is free again, so the refusal comes from the boss being in entry 1 already and not
    // from a full table.
    EXPECT_EQ(RegisterBoss(&S(), second, ""), -1);
}

TEST_F(DefeatTest, TheLastBossFlashesOpensTheGateAndOthersCountExtraGroups) {
    // Depth and floor are equal, which makes this the last floor and decides which gate object
    // appears: 20011 here, 20010 on an earlier floor.
    CurrentDungeon.depth = 3;
    GameFloor = 3;
    S().goalX = 40;
    S().goalY = 41;
    TestEnemy* boss1 = Spawn(100, 28.5, 28.5);
    TestEnemy* boss2 = Spawn(100, 32.5, 28.5);
    TestEnemy* plain = Spawn(100, 30.5, 32.5);
    RegisterBoss(&S(), boss1->id, "");
    RegisterBoss(&S(), boss2->id, "");
    // Each boss defeated takes 100 off the lock: 299, 199, 99. The plain enemy takes nothing,
    // since 199 is reached only after the first boss.
    S().switchLock = 299;
    const int voiceBefore = Heroine().VoiceTimer;
    Defeat(plain);
    EXPECT_EQ(S().extraSpawnCount, 1);
    EXPECT_EQ(Effects(59000), 1);
    Defeat(boss1);
    EXPECT_EQ(S().switchLock, 199);
    EXPECT_EQ(Heroine().VoiceTimer, voiceBefore);
    EXPECT_EQ(Effects(3000), 0);
    EXPECT_EQ(Effects(3010), 1);
    EXPECT_EQ(Effects(59050), 1);
    // One boss is still registered, so no gate of either kind may open yet.
    EXPECT_EQ(Mgs(20011) + Mgs(20010), 0);
    Defeat(boss2);
    EXPECT_EQ(S().extraSpawnCount, 1) << "bosses add no extra group";
    EXPECT_EQ(Heroine().VoiceTimer, 140);
    EXPECT_EQ(Effects(3000), 1);
    EXPECT_EQ(Effects(3020), 1);
    // The first boss gave one of these effects and the last gives two more.
    EXPECT_EQ(Effects(3010), 3);
    EXPECT_EQ(Effects(59050), 2);
    EXPECT_EQ(S().switchLock, 99);
    ASSERT_EQ(Mgs(20011), 1);
    for (const MgRecord& r : S().mgs) {
        if (r.type != 20011) continue;
        // The gate stands in the middle of the goal cell, half a cell on from 40 and 41.
        EXPECT_DOUBLE_EQ(r.x, 40.5);
        EXPECT_DOUBLE_EQ(r.y, 41.5);
    }
}

TEST_F(DefeatTest, TheGateWaitsForSwitchesAndNeedsAShutLock) {
    CurrentDungeon.depth = 5;
    GameFloor = 2;
    TestEnemy* boss = Spawn(100, 28.5, 28.5);
    RegisterBoss(&S(), boss->id, "");
    // A single switch cell left on the floor is enough to hold the lock at 199 and the gate
    // closed.
    SetCellCode(5, 5, kCellSwitch);
    S().switchLock = 199;
    Defeat(boss);
    EXPECT_EQ(S().switchLock, 199);
    EXPECT_EQ(Mgs(20010) + Mgs(20011), 0);
    // With the switch gone, the next boss brings the lock from 199 to 99 and the gate opens.
    SetCellCode(5, 5, kCellRoad);
    boss = Spawn(100, 28.5, 28.5);
    RegisterBoss(&S(), boss->id, "");
    Defeat(boss);
    EXPECT_EQ(Mgs(20010), 1) << "not the last floor";
    ClearMgTable(&S());
    boss = Spawn(100, 28.5, 28.5);
    RegisterBoss(&S(), boss->id, "");
    // A lock already below 100 does not count as shut, so this defeat opens nothing.
    S().switchLock = 50;
    Defeat(boss);
    EXPECT_EQ(Mgs(20010) + Mgs(20011), 0);
}

TEST_F(DefeatTest, PartsPassOnLossesAndDieWithTheirParent) {
    TestEnemy* parent = Spawn(100, 28.5, 28.5);
    // Makes room for the three links before any linked enemy is spawned.
    parent->AllocLinks(3);
    // The two flags differ in effect: the first makes the part die with its parent, the second
    // passes its losses and hit effect on. The three parts cover both set, the first alone, and
    // neither.
    Enemy* synced = parent->SpawnLinked(&S(), 100, true, true, nullptr, 27.5, 28.5, 0.0);
    Enemy* plain = parent->SpawnLinked(&S(), 100, true, false, nullptr, 29.5, 28.5, 0.0);
    Enemy* free = parent->SpawnLinked(&S(), 100, false, false, nullptr, 28.5, 27.5, 0.0);
    ASSERT_TRUE(synced && plain && free);
    EXPECT_EQ(parent->CountLinks(), 3);
    EXPECT_EQ(synced->parent, parent);
    const int hp = parent->hp;
    synced->ChangeHp(-30, false, true);
    synced->hitEffectTimer = 110;
    synced->hitEffectKind = 2;
    plain->ChangeHp(-20, false, true);
    Step();
    // Only the 30 of the synced part arrive; the 20 lost by the other part stay with it.
    EXPECT_EQ(parent->hp, hp - 30);
    EXPECT_EQ(parent->hitEffectKind, 2);
    // The slots are noted now, because a part that dies with its parent can no longer be asked for
    // its id.
    const int freeSlot = free->id, plainSlot = plain->id;
    Defeat(parent);
    Step(40);
    EXPECT_EQ(S().characters[plainSlot], nullptr) << "died with the parent";
    ASSERT_EQ(S().characters[freeSlot], free);
    // The survivor's link is cut, so it does not keep pointing at a parent that is gone.
    EXPECT_EQ(free->parent, nullptr);
}

TEST_F(DefeatTest, HoldingFindsOnlyTheHeroineAndADeadlyThrowReportsIt) {
    TestEnemy* holder = Spawn(100, 29.5, 30.5);
    TestEnemy* other = Spawn(100, 31.5, 30.5);
    EXPECT_EQ(holder->GetGrabbedCharacter(&S(), nullptr), nullptr);
    // A held character carries its holder's slot in its state, as -1000 less the id. Without a
    // second argument only the heroine is looked at; another character is found when it is named.
    Heroine().state = -1000 - holder->id;
    other->state = -1000 - holder->id;
    EXPECT_EQ(holder->GetGrabbedCharacter(&S(), nullptr), &Heroine());
    EXPECT_EQ(holder->GetGrabbedCharacter(&S(), other), other);
    Heroine().hp = 10;
    // 20 damage against 10 hit points kills her, which the call reports as false.
    EXPECT_FALSE(PlaceCharacterAround(&S(), &Heroine(), holder, 0.5, 0.25, 0.3, 20.0, 5, nullptr));
    EXPECT_NE(Heroine().actionCode, 5) << "the throw's action is not given to a heroine it killed";
}

TEST_F(DefeatTest, DropsFollowTheChoiceTheOrbAndTheLuck) {
    WriteEnemy(101, "maxhp 10\nitem_rev 100\ndrop_powerorb 255\n");
    TestEnemy* e = Spawn(101, 28.5, 28.5);
    // Two magic records set up by hand, to hit the enemy with as attackers 5 and 6. They differ
    // only in owner: 0 is the heroine, 0x10000 is not.
    S().mgs[5].type = 1;
    S().mgs[5].ownerCode = 0;
    S().mgs[6].type = 1;
    S().mgs[6].ownerCode = 0x10000;
    e->TakeHit(&S(), 5, 1, 0, 0.0, 0.0, 0.0, 0.0, nullptr, 0);
    // The chance starts from item_rev 100. A hit by the heroine's magic lifts it to 350 and the
    // next hit by the other owner takes it back to 100, so the latest hit decides.
    EXPECT_EQ(e->DropChance(), 350);
    e->invulnerable = 0;
    e->TakeHit(&S(), 6, 1, 0, 0.0, 0.0, 0.0, 0.0, nullptr, 0);
    EXPECT_EQ(e->DropChance(), 100);
    ClearMgTable(&S());
    // dropChoice 0: no orb, but the defeat is otherwise settled.
    e->dropChoice = 0;
    Defeat(e);
    EXPECT_EQ(Mgs(20000), 0);
    e = Spawn(101, 28.5, 28.5);
    Defeat(e);
    EXPECT_EQ(Mgs(20000), 1) << "255 always gives the orb";
    ClearMgTable(&S());
    Heroine().hyper = 1;
    e = Spawn(101, 28.5, 28.5);
    Defeat(e);
    EXPECT_EQ(Mgs(20000), 0) << "never in hyper mode";
    Heroine().hyper = 0;
    // Luck.
    WriteEnemy(102, "rarehosei_rv 200\n");
    const EnemyDB* lucky = GetEnemyDb(102, nullptr, &S());
    PlayerStatBlock.Luck = 100;
    DungeonMoney = 300;
    EXPECT_DOUBLE_EQ(EnemyDropLuck(lucky), 2.0);
    PlayerStatBlock.Luck = 133;
    EXPECT_DOUBLE_EQ(EnemyDropLuck(GetEnemyDb(101, nullptr, &S())), 1.0);
    // Heal pickups.
    PlayerStatBlock.HealDropChance[0] = 10;
    PlayerStatBlock.HealDropChance[1] = 20;
    PlayerStatBlock.HealDropChance[2] = 30;
    EXPECT_EQ(HealPickupFor(0), 112);
    EXPECT_EQ(HealPickupFor(29), 112);
    EXPECT_EQ(HealPickupFor(30), 111);
    EXPECT_EQ(HealPickupFor(49), 111);
    EXPECT_EQ(HealPickupFor(50), 110);
    EXPECT_EQ(HealPickupFor(59), 110);
    EXPECT_EQ(HealPickupFor(60), 0);
}

TEST_F(DefeatTest, AHealPickupNeedsTheSecondChanceAndNoParent) {
    WriteEnemy(101, "maxhp 10\n");
    PlayerStatBlock.HealDropChance[0] = 100;
    TestEnemy* e = Spawn(101, 20.5, 20.5);
    Defeat(e);
    // Counted on without a reset, which works because the first two checks demand 0.
    int pickups = 0;
    for (int v : S().floorObjects) pickups += v >= 110 && v <= 112 ? 1 : 0;
    EXPECT_EQ(pickups, 0) << "the second chance is 0";
    PlayerStatBlock.HealDropChance[1] = 100;
    TestEnemy* parent = Spawn(101, 10.5, 10.5);
    e = Spawn(101, 20.5, 20.5);
    e->parent = parent;
    Defeat(e);
    for (int v : S().floorObjects) pickups += v >= 110 && v <= 112 ? 1 : 0;
    EXPECT_EQ(pickups, 0) << "a part leaves none";
    e = Spawn(101, 20.5, 20.5);
    Defeat(e);
    for (int v : S().floorObjects) pickups += v >= 110 && v <= 112 ? 1 : 0;
    EXPECT_EQ(pickups, 1);
}

TEST_F(DefeatTest, AnItemOnTheHeroinesCellIsTakenAtOnce) {
    WriteEnemy(101, "maxhp 10\n");
    TestEnemy* e = Spawn(101, 30.5, 30.5);
    e->dropChoice = 101;
    g_testEnemyKind = TestEnemyKind{};
    WriteEnemy(101, "maxhp 10\nitem_rev 1000\n");
    // The file was rewritten, so the cached copy must go before it is read again. Freeing the
    // cache destroys the data the enemy still points at, hence both of its pointers are replaced
    // before the defeat.
    FreeEnemyDbCache(&S());
    e->enemyDb = GetEnemyDb(101, nullptr, &S());
    e->stats = e->enemyDb;
    Defeat(e);
    EXPECT_EQ(S().floorObjects[30 * kFloorGridSize + 30], 101);
}

TEST_F(DefeatTest, HealingOrbsAndCrystals) {
    Player& h = Heroine();
    h.hp = h.maxHp = 100;
    PlayerStatBlock.HpFactor = 1.0;
    GameRank = 2;
    S().floorObjects[10 * kFloorGridSize + 10] = 100;
    EXPECT_EQ(h.PickUpCellObject(&S(), 10, 10), 100);
    // Orb 100 raises the maximum by 4 and fills up to it.
    EXPECT_EQ(h.maxHp, 104);
    EXPECT_EQ(h.hp, 104);
    EXPECT_EQ(Numbers(), std::vector<std::string>{"-4"}) << "only 4 were gained";
    EXPECT_EQ(S().floorObjects[10 * kFloorGridSize + 10], 0);
    h.hp = 50;
    h.maxHp = 400;
    S().floorObjects[10 * kFloorGridSize + 10] = 102;
    h.PickUpCellObject(&S(), 10, 10);
    // Orb 102 heals a share of the maximum and leaves the maximum alone. At rank 2 the share is
    // 0.4: 50 + 160 = 210. At rank 1 it is 0.6: 50 + 240 = 290.
    EXPECT_EQ(h.hp, 210);
    EXPECT_EQ(h.maxHp, 400);
    GameRank = 1;
    h.hp = 50;
    S().floorObjects[10 * kFloorGridSize + 10] = 102;
    h.PickUpCellObject(&S(), 10, 10);
    EXPECT_EQ(h.hp, 290);
    // A factor whose cap is not whole: trunc(1004 × 1.2) = 1204 is full.
    PlayerStatBlock.HpFactor = 1.2;
    h.maxHp = 1004;
    h.hp = 1204;
    S().floorObjects[10 * kFloorGridSize + 10] = 100;
    h.PickUpCellObject(&S(), 10, 10);
    EXPECT_EQ(h.maxHp, 1008);
    PlayerStatBlock.HpFactor = 1.0;
    // Crystals.
    h.StartStatus(kStatusFrozen);
    S().floorObjects[12 * kFloorGridSize + 12] = 2151;
    // A frozen heroine gets 0 and the crystal stays on its cell for later.
    EXPECT_EQ(h.PickUpCellObject(&S(), 12, 12), 0);
    EXPECT_EQ(S().floorObjects[12 * kFloorGridSize + 12], 2151);
    h.statusTimers[kStatusFrozen] = kStatusOff;
    ClearMgTable(&S());
    EXPECT_EQ(h.PickUpCellObject(&S(), 12, 12), 2151);
    ASSERT_EQ(Mgs(6150), 1);
    for (const MgRecord& r : S().mgs) {
        if (r.type != 6150) continue;
        EXPECT_EQ(r.ownerCode, 0x20000);
        EXPECT_DOUBLE_EQ(r.power, 1.7);
        EXPECT_DOUBLE_EQ(r.targetX, 12.5);
        EXPECT_DOUBLE_EQ(r.targetZ, 0.75);
    }
    // With the bonus flag the same crystal 2151 releases object 6160 in place of 6150.
    PlayerStatBlock.PickupBonusFlag = 1;
    S().floorObjects[12 * kFloorGridSize + 12] = 2151;
    h.PickUpCellObject(&S(), 12, 12);
    EXPECT_EQ(Mgs(6160), 1);
    // An object this call does not handle is reported as 0 and left where it lies.
    S().floorObjects[12 * kFloorGridSize + 12] = 10005;
    EXPECT_EQ(h.PickUpCellObject(&S(), 12, 12), 0);
    EXPECT_EQ(S().floorObjects[12 * kFloorGridSize + 12], 10005);
    // Coordinates just off either edge must be turned away before the floor table is indexed.
    EXPECT_EQ(h.PickUpCellObject(&S(), -1, 12), 0);
    EXPECT_EQ(h.PickUpCellObject(&S(), 60, 12), 0);
}
}  // namespace
}  // namespace testing_characters
