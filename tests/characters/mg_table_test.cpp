/*
 * Checks the table of live objects: how records are handed out and freed, how an owner code is
 * read, how an object follows its owner or seeks a target, when a used item is paid for, and in
 * what order one pass updates the records. UpdateMgs with -1 runs the whole table, with an index
 * only that record. Where a test needs a known behaviour it installs one of the small functions
 * below for a type; they take their settings from g_log and count their calls there. That log is
 * global, so a test that sets or reads it clears it first. The last two tests cover resetting the
 * heroine's pose and merging worn gear into the bag view.
 */
#include "char_fixture.h"

#include "items/gear_view.h"
#include "items/item_fixture.h"

using namespace testing_characters;

// Kept outside the unnamed namespace so that the templates behind EXPECT_EQ can find it by
// argument-dependent lookup. Both fields count: the same item with another stack size is unequal.
inline bool operator==(const ItemSlot& a, const ItemSlot& b) { return a.handle == b.handle && a.count == b.count; }

namespace {
class MgTableTest : public CharTest {};

// What the test behaviours saw and do.
struct BehaviourLog {
    int calls = 0;
    int clearPendingAt = -1;  // age at which usePending is cleared
    int lifetime = 0;
    int spawnType = 0;
};
BehaviourLog g_log;

void SetLifetime(DungeonSession* s, int index, const MgOwner&) {
    MgRecord& r = s->mgs[index];
    ++g_log.calls;
    // Set on age 0, before the record is aged for the first time; a record left without a lifetime
    // would end in that update.
    if (r.age == 0) r.lifetime = g_log.lifetime;
    // The default of -1 matches no age, so usePending then stays set until the record ends.
    if (r.age == g_log.clearPendingAt) r.usePending = 0;
}

void RemoveSelf(DungeonSession* s, int index, const MgOwner&) {
    ++g_log.calls;
    // Frees the record in the middle of its own update, so the pass must look at the record again
    // before it ages it or draws a trail.
    RemoveMg(s, index);
}

// Spawns two long-lived objects of spawnType on its first update.
void Spawner(DungeonSession* s, int index, const MgOwner&) {
    MgRecord& r = s->mgs[index];
    r.lifetime = 100;
    // Later updates return here, so the spawner makes two objects and no more.
    if (r.age != 0) return;
    for (int i = 0; i < 2; ++i) {
        const int n = SpawnMgAtMg(s, index, g_log.spawnType, 1, 1, 1, 2, 2, 2);
        // Without a lifetime of their own the children would be gone after one update, and the
        // test could not read their ages.
        s->mgs[n].lifetime = 100;
    }
}

// Moves its age on and runs its own update once more, as the heroine's
// attacks do in hyper mode.
void RunsAgain(DungeonSession* s, int index, const MgOwner&) {
    MgRecord& r = s->mgs[index];
    ++g_log.calls;
    r.lifetime = 100;
    if (r.age == 0) {
        // The age has to leave 0 before the nested call, or that run would enter this branch too.
        // It is also the value the nested run ages, from 10 to 11.
        r.age = 10;
        UpdateMgs(s, index);
        UpdateMgs(s, index);  // a third run is refused
    }
}
}  // namespace

TEST_F(MgTableTest, FirstFitAndAFullTable) {
    // Indexes run from 1 to 127: record 0 is never handed out, and the lowest free one is taken.
    for (int i = 1; i < kMgCount; ++i) EXPECT_EQ(SpawnMg(&S(), 30000, 0, 1.0, 1, 1, 1, 2, 2, 2), i);
    EXPECT_EQ(SpawnMg(&S(), 30000, 0, 1.0, 1, 1, 1, 2, 2, 2), -1);
    RemoveMg(&S(), 50);
    // The only gap is the record just freed, so its index comes back at once and the table is full
    // again; a spawn at an object then fails with -1 as well.
    EXPECT_EQ(SpawnMg(&S(), 30001, 0, 1.0, 1, 1, 1, 2, 2, 2), 50);
    EXPECT_EQ(SpawnMgAtMg(&S(), 50, 30001, 1, 1, 1, 2, 2, 2), -1);
    // Indexes outside the table, below and above, are ignored. Had the update with 128 run any
    // record, one of these objects would have ended and the count would be under 127.
    RemoveMg(&S(), -1);
    RemoveMg(&S(), 128);
    UpdateMgs(&S(), 128);
    EXPECT_EQ(LiveMgs(), 127);
}

TEST_F(MgTableTest, SpawnFields) {
    const int scroll = SpawnMg(&S(), 2100, 0, 1.5, 3.0, 4.0, 0.5, 3.0, 4.0, 9.0);
    const MgRecord& r = S().mgs[scroll];
    // Start and target share x and y, so there is no heading to compute and the direction is 0.
    // For the attack below, (0, 0) to (0, 1) gives 0.25: directions are in turns.
    EXPECT_DOUBLE_EQ(r.direction, 0.0);
    EXPECT_EQ(r.followOwner, 1);
    EXPECT_EQ(r.held, 1);
    EXPECT_EQ(r.trail, 1);
    EXPECT_EQ(r.usePending, 1);
    EXPECT_DOUBLE_EQ(r.work1, -1.0);
    const int attack = SpawnMg(&S(), 25000, 0, 1.0, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(S().mgs[attack].followOwner, 1);
    EXPECT_EQ(S().mgs[attack].held, 0);
    EXPECT_DOUBLE_EQ(S().mgs[attack].direction, 0.25);
    // The parent's code is changed after its spawn to show that the child takes the owner code and
    // power of the parent record, while its positions come from the arguments.
    S().mgs[scroll].ownerCode = 13 + kOwnerClassKeep;
    const int child = SpawnMgAtMg(&S(), scroll, 4000, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(S().mgs[child].ownerCode, 13 + kOwnerClassKeep);
    EXPECT_DOUBLE_EQ(S().mgs[child].power, 1.5);
    EXPECT_DOUBLE_EQ(S().mgs[child].x, 7.0);
    EXPECT_DOUBLE_EQ(S().mgs[child].targetZ, 12.0);
    ClearMgTable(&S());
    EXPECT_EQ(LiveMgs(), 0);
    // A cleared record is not all zero: it holds followOwner 1 and x -1, even at index 5, which
    // was never used in this test.
    EXPECT_EQ(S().mgs[5].followOwner, 1);
    EXPECT_DOUBLE_EQ(S().mgs[5].x, -1.0);
}

TEST_F(MgTableTest, ATypeWithoutBehaviourLivesOneUpdate) {
    const int i = SpawnMg(&S(), 30000, 0, 1.0, 1, 1, 1, 2, 2, 2);
    UpdateMgs(&S(), 5);  // a free record: nothing
    UpdateMgs(&S(), -1);
    EXPECT_EQ(S().mgs[i].type, 0);
}

TEST_F(MgTableTest, OwnerCodes) {
    // Slot 5 is filled so that the null character of the 0x20000 code below comes from its class
    // and not from an empty slot.
    Add(5, 10.5, 10.5);
    const MgOwner spark = DecodeMgOwner(&S(), -65536);
    EXPECT_EQ(spark.character, &Heroine());
    EXPECT_TRUE(spark.hitsEnemies);
    EXPECT_FALSE(spark.hitsHeroine);
    // The code is a class plus a slot: index 5 is still read out, but no character is tied to it,
    // and both sides can be hit. A bare 5 is the enemy itself, whose objects hit the heroine only.
    const MgOwner free = DecodeMgOwner(&S(), 0x20000 + 5);
    EXPECT_EQ(free.index, 5);
    EXPECT_EQ(free.ownerClass, 0x20000);
    EXPECT_EQ(free.character, nullptr);
    EXPECT_TRUE(free.hitsEnemies && free.hitsHeroine);
    const MgOwner enemy = DecodeMgOwner(&S(), 5);
    EXPECT_EQ(enemy.character, S().characters[5]);
    EXPECT_FALSE(enemy.hitsEnemies);
    EXPECT_TRUE(enemy.hitsHeroine);
    const MgOwner foreign = DecodeMgOwner(&S(), -70000);
    EXPECT_EQ(foreign.character, nullptr);
    EXPECT_FALSE(foreign.hitsEnemies || foreign.hitsHeroine);
    EXPECT_EQ(DecodeMgOwner(&S(), -100).character, nullptr);
    // A spark code never follows its owner.
    const int i = SpawnMg(&S(), 30000, -65536, 1.0, 3, 3, 3, 4, 4, 4);
    // Both flags are forced on, and the heroine stands elsewhere, so an x that stays at 3.0 shows
    // that the owner class overrules them.
    S().mgs[i].followOwner = S().mgs[i].held = 1;
    S().mgs[i].lifetime = 10;
    UpdateMgs(&S(), -1);
    EXPECT_DOUBLE_EQ(S().mgs[i].x, 3.0);
}

TEST_F(MgTableTest, TheHeroinesScrollFollowsHerAndHerAimWithinReach) {
    TestCharacter* far = Add(10, 50.5, 30.5);
    Heroine().target = far;
    Heroine().z = 0.75;
    PlayerStatBlock.infl2 = 8.1;
    // The zero coordinates do not matter: the first update puts the object on the heroine, with z
    // at 0.75 + 0.15 = 0.9.
    const int i = Heroine().FireMg(&S(), 2100, -1, 0, 1.0, 0, 0, 0);
    S().mgs[i].lifetime = 100;
    UpdateMgs(&S(), -1);
    const MgRecord& r = S().mgs[i];
    EXPECT_DOUBLE_EQ(r.x, 30.5);
    EXPECT_DOUBLE_EQ(r.y, 30.5);
    EXPECT_DOUBLE_EQ(r.z, 0.9);
    // The target is 20 cells away, beyond her reach of 8.1 + 1 = 9.1, so the aim point is cut back
    // to x 39.6 on the line towards it.
    EXPECT_NEAR(r.targetX, 30.5 + 9.1, 1e-9);
    EXPECT_DOUBLE_EQ(r.targetY, 30.5);
    EXPECT_DOUBLE_EQ(r.direction, 0.0);
    // Now 34.5 is 3 cells from her new place at 31.5, so nothing is cut.
    far->x = 34.5;  // within reach: the aim point itself
    Heroine().x = 31.5;
    UpdateMgs(&S(), -1);
    EXPECT_DOUBLE_EQ(S().mgs[i].x, 31.5);
    EXPECT_DOUBLE_EQ(S().mgs[i].targetX, 34.5);
}

TEST_F(MgTableTest, ASeekerWithNobodyNearWanders) {
    const int i = SpawnMg(&S(), 30000, kOwnerClassFree + 5, 1.0, 5.5, 5.5, 0.5, 9.5, 5.5, 0.5);
    MgRecord& r = S().mgs[i];
    r.held = 1;
    r.lifetime = 1000;
    std::vector<int> reaims;
    double tx = r.targetX, ty = r.targetY;
    for (int age = 0; age < 200; ++age) {
        UpdateMgs(&S(), -1);
        // The record starts at age 0, so the loop's age is the record's age during that update. A
        // changed target marks a new random aim, which must lie 6 to 11.5 cells away.
        if (r.targetX != tx || r.targetY != ty) {
            reaims.push_back(age);
            const double d = std::hypot(r.targetX - r.x, r.targetY - r.y);
            EXPECT_GE(d, 6.0 - 1e-3);
            EXPECT_LE(d, 11.5 + 1e-3);
            tx = r.targetX;
            ty = r.targetY;
        }
    }
    // New aims come every 33 frames, but the one due at age 33 is left out: the object keeps its
    // first target until 66.
    EXPECT_EQ(reaims, (std::vector<int>{66, 99, 132, 165, 198}));
    // Somebody within 7 cells: the target becomes its body centre.
    TestCharacter* c = Add(10, 8.5, 5.5);
    c->z = 0.2;
    // Age 200 is not a multiple of 33, so a character in range is aimed at without waiting for the
    // next wander turn. This one is 3 cells away.
    r.age = 200;
    UpdateMgs(&S(), -1);
    EXPECT_DOUBLE_EQ(r.targetX, 8.5);
    EXPECT_DOUBLE_EQ(r.targetZ, 0.2 + enemyStats_.radius);
    EXPECT_DOUBLE_EQ(r.direction, 0.0);
}

TEST_F(MgTableTest, UseCommitPaysTheGearSlotOnce) {
    testing_items::PutItem(1, {.id = 100, .divisor = 4, .maxCharges = 28, .name = "potion"});
    // A handle is the item's record number times kChargesPerRecord plus the charges left. One use
    // takes 8 charges here, 24 down to 16.
    const ItemHandle full = 1 * kChargesPerRecord + 24;
    const ItemHandle paid = 1 * kChargesPerRecord + 16;
    struct Case {
        int clearPendingAt;
        int lifetime;
        int paidAfterAge;  // -1: never paid
    };
    // The first case pays on age 5, when the behaviour clears usePending. The second never clears
    // it and pays on age 9, the last update of a 10 frame life.
    const Case cases[] = {{5, 50, 5}, {-1, 10, 9}};
    SetMgBehaviourForTest(2001, SetLifetime);
    for (const Case& k : cases) {
        g_log = {};
        g_log.clearPendingAt = k.clearPendingAt;
        g_log.lifetime = k.lifetime;
        GearSlots[1] = full;
        const int i = Heroine().FireMg(&S(), 2001, -1, 0, 1.0, 0, 0, 0);
        // Written after the object is fired; 9 is the log entry that charges GearSlots[1], and it
        // must be back at -1 at the end.
        QuickUseLog[0] = 9;
        for (int age = 0; age < k.lifetime; ++age) {
            UpdateMgs(&S(), -1);
            // Checked on each age, so a payment that comes early, late or a second time fails on
            // that frame.
            EXPECT_EQ(GearSlots[1], age < k.paidAfterAge ? full : paid) << age;
            if (age == k.paidAfterAge && k.clearPendingAt >= 0) {
                EXPECT_GE(Heroine().AnimCounter, 0x2000);
            }
        }
        EXPECT_EQ(S().mgs[i].type, 0);
        EXPECT_EQ(QuickUseLog[0], -1);
        EXPECT_EQ(Heroine().ownMgCount, 0);
    }
}

TEST_F(MgTableTest, UseCommitPaysNothingForOthers) {
    testing_items::PutItem(1, {.id = 100, .divisor = 4, .maxCharges = 28, .name = "potion"});
    const ItemHandle full = 1 * kChargesPerRecord + 24;
    GearSlots[1] = full;
    TestCharacter* enemy = Add(10, 20.5, 20.5);
    QuickUseLog[0] = 9;
    enemy->FireMg(&S(), 2001, -1, 0, 1.0, 0, 0, 0);
    // A log entry is waiting, but neither the enemy's object nor one the heroine fires under
    // kOwnerClassKeep may charge her gear slot.
    Heroine().FireMg(&S(), 2001, -1, kOwnerClassKeep, 1.0, 0, 0, 0);
    UpdateMgs(&S(), -1);
    EXPECT_EQ(GearSlots[1], full);
    // Entries of slots 3-7 are cleared unpaid.
    for (int8_t entry : {int8_t{5}, int8_t{7}, int8_t{127}}) {
        Heroine().FireMg(&S(), 2001, -1, 0, 1.0, 0, 0, 0);
        QuickUseLog[0] = entry;
        UpdateMgs(&S(), -1);
        EXPECT_EQ(QuickUseLog[0], -1);
        EXPECT_EQ(GearSlots[1], full);
    }
}

TEST_F(MgTableTest, TrailsAndRemovalByTheBehaviour) {
    const int i = Heroine().FireMg(&S(), 2100, -1, 0, 1.0, 0, 0, 0);
    S().mgs[i].lifetime = 20;
    // With reduced effects the update leaves no 465 trail. Turned off again, the same object
    // trails on age 3, and on age 15 the 406 effect joins in.
    EffectsReduced = 1;
    UpdateMgs(&S(), -1);
    EXPECT_EQ(Effects(465), 0);
    EffectsReduced = 0;
    S().mgs[i].age = 3;
    UpdateMgs(&S(), -1);
    EXPECT_EQ(Effects(465), 1);
    EXPECT_EQ(Effects(406), 0);  // age 3: not divisible by 5
    S().mgs[i].age = 15;
    UpdateMgs(&S(), -1);
    EXPECT_EQ(Effects(406), 1);
    // A record its behaviour removes is neither aged nor trailed.
    ClearMapEffects(&S(), false);
    // Installed only now, because the trail checks above need the type's normal behaviour.
    SetMgBehaviourForTest(2100, RemoveSelf);
    S().mgs[i].age = 0;
    UpdateMgs(&S(), -1);
    EXPECT_EQ(S().mgs[i].type, 0);
    EXPECT_EQ(S().mgs[i].age, 0);
    EXPECT_EQ(Effects(465), 0);
}

TEST_F(MgTableTest, ObjectsSpawnedAboveTheRunningIndexUpdateInTheSamePass) {
    for (int i = 1; i <= 6; ++i) {
        SpawnMg(&S(), 30000, 0, 1.0, 1, 1, 1, 2, 2, 2);
        S().mgs[i].lifetime = 100;
    }
    // The type is changed in place so that the spawner sits at index 5, with a gap below it at 3
    // and the first free record above it at 7.
    S().mgs[5].type = 31000;
    RemoveMg(&S(), 3);
    g_log = {};
    g_log.spawnType = 31001;
    SetMgBehaviourForTest(31000, Spawner);
    UpdateMgs(&S(), -1);
    // First fit puts the first child in the gap at 3, which the upward pass has already gone by,
    // and the second at 7, which it still reaches.
    EXPECT_EQ(S().mgs[3].type, 31001);
    EXPECT_EQ(S().mgs[3].age, 0);  // below: next frame
    EXPECT_EQ(S().mgs[7].type, 31001);
    EXPECT_EQ(S().mgs[7].age, 1);  // above: this frame
}

TEST_F(MgTableTest, ASecondRunGoesOnWithTheNextRecord) {
    g_log = {};
    SetMgBehaviourForTest(31000, RunsAgain);
    const int a = SpawnMg(&S(), 31000, 0, 1.0, 1, 1, 1, 2, 2, 2);
    const int b = SpawnMg(&S(), 30000, 0, 1.0, 1, 1, 1, 2, 2, 2);
    S().mgs[b].lifetime = 100;
    UpdateMgs(&S(), -1);
    // Two calls are the outer run and the first nested one; a third run of the same record would
    // make it 3.
    EXPECT_EQ(g_log.calls, 2);
    EXPECT_EQ(S().mgs[a].age, 11);  // aged once, in the second run
    // The neighbour is updated once, neither skipped nor run again because of the nested calls.
    EXPECT_EQ(S().mgs[b].age, 1);
}

TEST_F(MgTableTest, FloorResetAndLiveSetUpEmptyTheTable) {
    const int i = Heroine().FireMg(&S(), 2100, -1, 0, 1.0, 0, 0, 0);
    QuickUseLog[0] = 9;
    // Nothing has been updated yet, so the use is still unpaid when its object goes. The heroine's
    // own count must drop too, or it would still claim an object that is gone.
    RemoveAllMgs(&S());
    EXPECT_EQ(LiveMgs(), 0);
    EXPECT_EQ(Heroine().ownMgCount, 0);
    EXPECT_EQ(QuickUseLog[0], -1);  // the unpaid use leaves the log with its object
    EXPECT_EQ(S().mgs[i].type, 0);
    SpawnMg(&S(), 30000, 0, 1.0, 1, 1, 1, 2, 2, 2);
    S().ResetFloorState();
    EXPECT_EQ(LiveMgs(), 0);
}

TEST_F(MgTableTest, ResetPlayerPose) {
    Player& h = Heroine();
    h.state = 160;
    h.actionCode = 0x3005;
    h.Speed = 0.2;
    h.PoseTimer = 30;
    // The reset takes the facing from MoveAngle, so both facing fields must come out as -0.25
    // whatever they held before.
    h.MoveAngle = -0.25;
    h.z = 2.0;
    ResetPlayerPose(&h);
    EXPECT_EQ(h.state, 1);
    EXPECT_EQ(h.actionCode, 0);
    EXPECT_DOUBLE_EQ(h.Speed, 0.0);
    EXPECT_EQ(h.PoseTimer, -1);
    EXPECT_DOUBLE_EQ(h.BodyFacing, -0.25);
    EXPECT_DOUBLE_EQ(h.facing, -0.25);
    EXPECT_DOUBLE_EQ(h.z, 0.75);
    // A null player is accepted and does nothing.
    ResetPlayerPose(nullptr);
}

TEST_F(MgTableTest, MergedGearViewNeverLosesAnItem) {
    testing_items::PutItem(1, {.id = 100, .divisor = 4, .maxCharges = 28, .name = "potion"});
    testing_items::PutItem(2, {.id = 1, .name = "bread"});
    const ItemHandle potion = 1 * kChargesPerRecord + 24;
    const ItemHandle bread = 2 * kChargesPerRecord;
    DungeonBag[0] = {bread, 99};
    DungeonBag[1] = {potion, 3};
    GearSlots[0] = bread;
    GearSlots[1] = potion;
    // -1 is an empty gear slot, so only two items are merged.
    GearSlots[2] = -1;
    auto view = std::make_unique<GearView>();
    view->GearViewMerged();
    EXPECT_EQ(view->gearMerged, 1);
    EXPECT_EQ(view->backgroundStyle, 1);
    EXPECT_EQ(view->bag, DungeonBag);
    EXPECT_EQ(DungeonBag[0], (ItemSlot{bread, 99}));
    // The worn potion joins the matching stack, 3 + 1 = 4. Bread is at the limit of 99 and opens a
    // new stack of 1 in the next free slot.
    EXPECT_EQ(DungeonBag[1], (ItemSlot{potion, 4}));
    EXPECT_EQ(DungeonBag[2], (ItemSlot{bread, 1}));  // the full stack stays 99
    view->UnmergeGear();
    // Bread is summed over the whole bag, so it does not matter which of the two stacks gives the
    // merged one back.
    EXPECT_EQ(CountItemInSlots(DungeonBag, kBagSize, bread), 99);
    EXPECT_EQ(DungeonBag[1], (ItemSlot{potion, 3}));
    // A full bag: the item is not added and not taken out later.
    std::fill(std::begin(DungeonBag), std::end(DungeonBag), ItemSlot{bread, 99});
    view->GearViewMerged();
    EXPECT_EQ(view->slotMerged[0], 0);
    view->UnmergeGear();
    EXPECT_EQ(DungeonBag[0], (ItemSlot{bread, 99}));
}
