/*
 * Follows long-lived spell records frame by frame and checks on which ages they fire, stick, move,
 * hit or swing. Many loops step until a sign shows, such as a spawned record, a work1 value or an
 * effect, and keep the age of its first appearance. The followOwner and held flags are cleared by
 * hand where a record has to move or stay by itself. One test puts a local object in the heroine's
 * slot, which has to leave the cell lists and the slot before it goes out of scope.
 */
#include "spell_fixture.h"

#include "characters/player_stats.h"

using namespace testing_characters;

namespace {
class ThunderDarkTest : public SpellTest {};

TEST_F(ThunderDarkTest, PlantedBladesFirstBoltAndLifetimeByLevel) {
    const int firstBolt[4] = {40, 40, 34, 28};
    const int lifetime[4] = {270, 282, 276, 270};
    for (int level = 0; level <= 3; ++level) {
        // The level goes in as the last coordinate. The table is emptied for each one, so the
        // counts below see only this level's bolts.
        ClearMgTable(&S());
        const int i = Make(4240, 0x10000, 30.5, 30.5, 0.0, 34.9, 30.5, level);
        int first = -1;
        for (int age = 0; age < 60 && first < 0; ++age) {
            Step(i);
            if (Count(4241) + Count(4242) > 0) first = age;
        }
        EXPECT_EQ(first, firstBolt[level]) << level;
        EXPECT_EQ(R(i).lifetime, lifetime[level]) << level;
        // There must be exactly one bolt when the first appears: a 4241 at levels 0 and 1, a 4242
        // at levels 2 and 3.
        EXPECT_EQ(Count(level > 1 ? 4242 : 4241), 1) << level;
    }
}

TEST_F(ThunderDarkTest, StuckBladeRidesItsEnemyThenSinks) {
    HitRecorder* foe = Foe(10, 32.5, 30.5, 0.0);
    foe->z = 1.0 - 0.0;
    const int i = Make(4249, 0x10000, 30.5, 30.5, 1.0, 40.5, 30.5, 1.0);
    R(i).followOwner = 0;
    int stuckAge = -1;
    for (int k = 0; k < 20 && stuckAge < 0; ++k) {
        Step(i);
        // A work1 of 20 or more marks a stuck blade; an enemy in slot 10 gives 20 + 10 = 30.
        if (R(i).work1 >= 20.0) stuckAge = R(i).age;
    }
    ASSERT_GE(stuckAge, 0);
    EXPECT_EQ(R(i).work1, 30.0);
    // The blade catches up with its enemy only on ages divisible by 20, so the test steps up to
    // such an age and then runs it.
    foe->x = 33.5;
    while (R(i).age % 20 != 0) Step(i);
    Step(i);
    EXPECT_NEAR(R(i).targetX, 33.5, 1e-12);
    EXPECT_NEAR(R(i).targetZ, 1.0, 1e-12);
    foe->hp = 0;  // dead
    double z = R(i).targetZ;
    for (int k = 0; k < 300; ++k) {
        const int age = R(i).age;
        Step(i);
        // With the enemy dead the tip drops 0.08 every 20 frames: 1.0, 0.92 and so on to 0.28,
        // then 0.20, where tracking stops. That takes ten drops, about 200 of the 300 frames.
        if (age % 20 == 0 && z > 0.25) {
            EXPECT_NEAR(R(i).targetZ, std::max(0.0, z - 0.08), 1e-9);
            z = R(i).targetZ;
        }
        if (R(i).type == 0) break;
    }
    EXPECT_NEAR(z, 0.2, 1e-9);
}

TEST_F(ThunderDarkTest, BladeWhoseSlotIsRefilledKeepsItsTip) {
    Foe(10, 32.5, 30.5, 0.0);
    const int i = Make(4249, 0x10000, 30.5, 30.5, 0.3, 40.5, 30.5, 0.3);
    R(i).followOwner = 0;
    for (int k = 0; k < 20 && R(i).work1 < 20.0; ++k) Step(i);
    ASSERT_EQ(R(i).work1, 30.0);
    const double tx = R(i).targetX;
    delete S().characters[10];
    S().characters[10] = nullptr;
    // The blade gets one update with the slot empty before the newcomer arrives. The 40 steps
    // after that hold two ages divisible by 20, on which a riding blade would jump to x 50.5.
    Step(i);
    Foe(10, 50.5, 50.5, 0.0);  // a newcomer in the slot
    for (int k = 0; k < 40; ++k) Step(i);
    EXPECT_EQ(R(i).targetX, tx);
}

TEST_F(ThunderDarkTest, DarkBallFlightsStillFramesAndStatusWindows) {
    HitRecorder* foe = Foe(10, 40.5, 30.5, 0.0);
    foe->hp = 0;  // out of the way for the flight test
    const int i = Make(4500, 0x20000, 30.5, 30.5, 1.0, 50.5, 30.5, 1.0);
    R(i).held = 0;
    Step(i);  // age 0: stands
    double x = R(i).x;
    Step(i);  // age 1
    EXPECT_NEAR(R(i).x - x, 0.3056, 1e-9);
    for (int age = 2; age <= 21; ++age) {
        x = R(i).x;
        Step(i);
        // The move shrinks by 0.016 a frame and changes sign at the end: 0.0016 on age 20, then
        // -0.0144 on age 21, so the ball starts to come back.
        EXPECT_NEAR(R(i).x - x, 0.3056 - 0.016 * (age - 1), 1e-9) << age;
    }
    // Hits and statuses, on a ball that sits on a character.
    ClearMgTable(&S());
    HitRecorder* target = Foe(11, 20.5, 20.5, 0.0);
    const int b = Make(4500, 0x10000, 20.5, 20.5, 0.3, 20.5, 20.5, 0.3);
    for (int age = 0; age < 180; ++age) Step(b);
    ASSERT_FALSE(target->hits.empty());
    for (const SpellHit& h : target->hits) {
        EXPECT_NE(h.age % 22, 0);
        // A status goes with a hit only in the first 13 of every 78 frames: ages 0 to 12, 78 to 90
        // and 156 to 168 within this run.
        EXPECT_EQ(h.inflict != nullptr, (h.age / 13) % 6 == 0) << h.age;
    }
}

TEST_F(ThunderDarkTest, ReaperSwingAgesAuraAndHeroinePower) {
    Player& h = Heroine();
    h.maxHp = 700;
    PlayerStatBlock.HpFactor = 1.4;
    Foe(10, 40.5, 40.5, 0.0);  // the caster
    // A stand-in on the heroine's side records the swing's blow.
    HitRecorder stand;
    stand.id = 0;
    // Sharing the heroine's stat block lets the swing's damage follow the HpFactor set above.
    stand.stats = &PlayerStatBlock;
    stand.InitBase();
    stand.hp = stand.maxHp = 100000;
    stand.x = 30.5;
    stand.y = 33.5;
    stand.radius = 0.3;
    CharState* real = S().characters[0];
    S().characters[0] = &stand;
    List(&stand);
    const int scroll = Make(2540, 10, 30.5, 33.5, 0.2, 30.5, 33.5, 0.2);
    R(scroll).followOwner = R(scroll).held = 0;
    int swing = -1;
    for (int age = 0; age < 180 && R(scroll).type; ++age) {
        Step(scroll);
        if (Effects(22553) > 0 && swing < 0) swing = age;
    }
    EXPECT_EQ(swing, 84);
    ASSERT_FALSE(stand.hits.empty());
    EXPECT_EQ(stand.hits.back().damage, 1400);  // 700 × 1.4 / 0.7
    EXPECT_EQ(stand.hits.back().age, 84);
    // This has to come before the function ends, since the cell lists would otherwise keep a
    // pointer to a local object. The real heroine then gets her slot back.
    S().MoveCharacterInCells(&stand, 0, 0, -100000, -100000, true);  // off every list
    S().characters[0] = real;
    const int reaper = Make(4550, 0, 28.5, 28.5, 0.2, 28.5, 28.5, 0.2);
    HitRecorder* near = Foe(11, 28.5, 28.9, 0.0);
    int lastAura = -1;
    // The first swing's 22553 effect must go, or the loop below would take it for this reaper's
    // swing on age 0.
    ClearMapEffects(&S(), false);
    int swung = -1;
    for (int age = 0; age < 230 && R(reaper).type; ++age) {
        Step(reaper);
        for (const SpellHit& x : near->hits)
            if (x.kind == 6) lastAura = std::max(lastAura, x.age);
        if (Effects(22553) > 0 && swung < 0) swung = age;
    }
    EXPECT_EQ(swung, 134);
    // The aura's hits are the ones of kind 6. The last falls on ages 100 to 123, so the aura is
    // over before the swing on age 134.
    EXPECT_LE(lastAura, 123);
    EXPECT_GE(lastAura, 100);
    PlayerStatBlock.HpFactor = 1.0;
}
}  // namespace
