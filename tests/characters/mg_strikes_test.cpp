// The enemies' strikes, charges and support circles.
#include "characters/weapons.h"
#include "mg_objects_fixture.h"

using namespace testing_characters;

namespace {
class StrikeTest : public MgObjectTest {};

TEST_F(StrikeTest, CloseStrikeAgainstAWallAgesThreeFramesAnUpdateWhileMoreThanFiveAreLeft) {
    WallColumn(11);
    TestEnemy* owner = Foe(10.5, 10.5);
    ASSERT_TRUE(owner);
    owner->facing = 0.0;
    // The last coordinate, 20.0, is the strike's lifetime; the first three are small offsets from
    // the owner, not a place on the map.
    const int i = Make(10000, owner->id, 1.0, 0.1, 0.0, 0.1, 1.5, 0.3, 20.0);
    std::vector<int> ages;
    while (M(i).type != 0) {
        Run(i);
        // The age is read only while the record lives, so the update that ends it adds no entry.
        if (M(i).type != 0) ages.push_back(M(i).age);
    }
    // At age 12 there are 8 frames left, so the age jumps to 15; then 5 are left, which is not
    // more than five, and it moves by one up to 19.
    EXPECT_EQ(ages, (std::vector<int>{3, 6, 9, 12, 15, 16, 17, 18, 19}));
}

TEST_F(StrikeTest, EnemyStrikeTouchingAnotherEnemyHitsNothing) {
    TestEnemy* owner = Foe(10.5, 10.5);
    TestEnemy* other = Foe(11.5, 10.5);
    ASSERT_TRUE(owner && other);
    owner->facing = 0.0;
    const int i = Make(10000, owner->id, 50.0, 0.1, 0.0, 0.1, 1.0, 0.3, 10.0);
    Run(i, 3);
    EXPECT_EQ(other->hitsTaken, 0);
}

TEST_F(StrikeTest, StrikeOfAnOwnerHighInTheAirOnlyAges) {
    TestEnemy* owner = Foe(10.5, 10.5);
    ASSERT_TRUE(owner);
    owner->facing = 0.0;
    owner->z = owner->radius + 2.0;
    // She stands 0.8 ahead along the owner's facing, so the miss is down to the owner's height.
    // The strike still ages normally, by one an update.
    PlaceHeroine(11.3, 10.5);
    const int hp = Heroine().hp;
    const int i = Make(10000, owner->id, 50.0, 0.1, 0.0, 0.1, 0.8, 0.3, 10.0);
    Run(i, 4);
    EXPECT_EQ(M(i).age, 4);
    EXPECT_EQ(Heroine().hp, hp);
}

TEST_F(StrikeTest, ConfusingStrikeOfPowerTenHandsThreeWithRecordNine) {
    g_testEnemyKind.exactDamage = true;
    TestEnemy* victim = Foe(11.2, 10.5);
    ASSERT_TRUE(victim);
    PlaceHeroine(10.5, 10.5);
    Heroine().facing = 0.0;
    const int i = Make(10002, 0, 10.0, 0.1, 0.0, 0.1, 0.5, 0.4, 10.0);
    Run(i);
    EXPECT_EQ(victim->lastDamage, 3);
    EXPECT_EQ(victim->lastInflict, StatusInflictRecordAt(9));
    bool cooldown = false;
    // The entry for this strike may be anywhere in recentHits, so it is looked up by the record's
    // index; at least 10 frames of cooldown must be left on it.
    for (const RecentHit& h : victim->recentHits) cooldown = cooldown || (h.mgIndex == i && h.cooldown >= 10);
    EXPECT_TRUE(cooldown);
}

TEST_F(StrikeTest, ForceStrikeWithARecordPastTheTablePassesNone) {
    TestEnemy* victim = Foe(11.2, 10.5);
    ASSERT_TRUE(victim);
    PlaceHeroine(10.5, 10.5);
    Heroine().facing = 0.0;
    // Here the second coordinate, 45.0, is the status record number. One past the table costs the
    // strike only its status: the hit still lands, with a null record.
    const int i = Make(10001, 0, 10.0, 0.1, 45.0, 0.1, 0.5, 0.4, 10.0);
    Run(i);
    EXPECT_EQ(victim->hitsTaken, 1);
    EXPECT_EQ(victim->lastInflict, nullptr);
}

TEST_F(StrikeTest, SegmentStrikeIntoAWallStopsAndHitsThere) {
    WallColumn(14);
    TestEnemy* owner = Foe(5.5, 5.5);
    ASSERT_TRUE(owner);
    PlaceHeroine(13.5, 10.5);
    const int hp = Heroine().hp;
    // Unlike the close strikes above, this one takes map positions: a line from x 10.5 to 18.5,
    // cut by the wall at 14. The heroine stands half a cell before the wall, and the owner is far
    // off the line.
    const int i = Make(10504, owner->id, 40.0, 10.5, 10.5, 0.5, 18.5, 10.5, 0.5);
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_LT(Heroine().hp, hp);
}

TEST_F(StrikeTest, BreathChargeFiresAtThirtyAndLingersToSixty) {
    TestEnemy* owner = Foe(10.5, 10.5);
    ASSERT_TRUE(owner);
    const int i = Make(17000, owner->id, 1.0, 10.5, 10.5, 0.5, 20.5, 10.5, 0.5);
    for (int age = 0; age < 60; ++age) {
        Run(i);
        // The count must be 0 on ages 0 to 29 and stay 1 on ages 30 to 59, so a second 15020 added
        // while the charge lingers would fail here.
        EXPECT_EQ(CountType(15020), age >= 30 ? 1 : 0) << age;
    }
    EXPECT_EQ(M(i).type, 0);
}

TEST_F(StrikeTest, ChargeShowsItselfAndCastsItsSpellOnAgeEightyNine) {
    TestEnemy* owner = Foe(10.5, 10.5);
    ASSERT_TRUE(owner);
    // A charge of 91 frames casts on age 89, two less than its number, and its two effects carry
    // 91 + 1 = 92 as their height.
    const int i = Make(MakeChargeType(19400, 91), owner->id, 1.0, 10.5, 10.5, 0.5, 3.0, 0.0, 0.0);
    Run(i);
    const MapEffect* a = FindEffect(64902);
    const MapEffect* b = FindEffect(64903);
    ASSERT_TRUE(a && b);
    EXPECT_DOUBLE_EQ(a->height, 92.0);
    EXPECT_DOUBLE_EQ(b->height, 92.0);
    // Ages 1 to 88 pass without a cast; the next update is age 89, which spawns the spell and
    // removes the charge together.
    for (int age = 1; age < 89; ++age) Run(i);
    EXPECT_EQ(CountType(19400), 0);
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_EQ(CountType(19400), 1);
}

TEST_F(StrikeTest, ChargeWhoseOwnerDiesVanishesUnfired) {
    TestEnemy* owner = Foe(10.5, 10.5);
    ASSERT_TRUE(owner);
    const int i = Make(MakeChargeType(19400, 20), owner->id, 1.0, 10.5, 10.5, 0.5, 3.0, 0.0, 0.0);
    Run(i, 5);
    // The owner keeps its slot and only its hp drops, so the charge has to look at hp as well as
    // at the slot.
    owner->hp = 0;
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_EQ(CountType(19400), 0);
}

TEST_F(StrikeTest, ChargeOfLessThanTwoFramesNeverFires) {
    TestEnemy* owner = Foe(10.5, 10.5);
    ASSERT_TRUE(owner);
    const int i = Make(MakeChargeType(19400, 1), owner->id, 1.0, 10.5, 10.5, 0.5, 3.0, 0.0, 0.0);
    // With the same lead of two, a charge of 1 would be due on age -1, which no update reaches; it
    // just runs out.
    EXPECT_EQ(RunToEnd(i), 2);
    EXPECT_EQ(CountType(19400), 0);
}

TEST_F(StrikeTest, EnemyHealCircleHealsEveryEnemyInItNeverTheHeroine) {
    TestEnemy* caster = Foe(10.5, 10.5);
    TestEnemy* friendNear = Foe(12.5, 10.5);
    ASSERT_TRUE(caster && friendNear);
    caster->hp = friendNear->hp = 500;
    PlaceHeroine(11.5, 11.5);
    Heroine().hp = 500;
    // All three are inside the radius of 5 and start from 500. Power 20 lifts both enemies, the
    // caster included, to 520.
    const int i = Make(19000, caster->id, 20.0, 10.5, 10.5, 0.5, 5.0, 0.0, 0.0);
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    EXPECT_EQ(caster->hp, 520);
    EXPECT_EQ(friendNear->hp, 520);
    EXPECT_EQ(Heroine().hp, 500);
}

TEST_F(StrikeTest, BothStrengthsCircleStartsStatusesElevenAndTwelve) {
    TestEnemy* caster = Foe(10.5, 10.5);
    ASSERT_TRUE(caster);
    const int i = Make(19450, caster->id, 1.0, 10.5, 10.5, 0.5, 3.0, 0.0, 0.0);
    Run(i);
    // The timers hold an end frame: 65535 frames counted from the frame before this one. The
    // heroine's -1 means that no such status runs.
    EXPECT_EQ(caster->statusTimers[11], PlayFrame - 1 + 65535);
    EXPECT_EQ(caster->statusTimers[12], PlayFrame - 1 + 65535);
    EXPECT_EQ(Heroine().statusTimers[11], -1);
}

TEST_F(StrikeTest, GlowMarkEndsWhenItsOwnerSlotEmpties) {
    TestEnemy* owner = Foe(10.5, 10.5);
    ASSERT_TRUE(owner);
    const int i = Make(17900, owner->id, 1.0, 10.5, 10.5, 0.5, 0.0, 0.0, 30.0);
    Run(i, 3);
    ASSERT_NE(M(i).type, 0);
    // Only 3 of the mark's 30 frames are used, so its end must come from the empty slot. The local
    // pointer keeps the enemy meanwhile, and the slot gets it back before the test ends.
    S().characters[owner->id] = nullptr;
    Run(i);
    EXPECT_EQ(M(i).type, 0);
    S().characters[owner->id] = owner;
}
}  // namespace
