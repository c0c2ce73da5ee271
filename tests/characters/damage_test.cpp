/*
 * Checks how one hit turns into lost hit points, status timers, numbers, sparks and sounds, by
 * calling ApplyHitDamage directly with no scene loop around it. Most expectations are multiples of
 * a base case: damage 100 at GameRank 2 against the fixture's victim costs 200. Rank, running
 * statuses, fullness, attacker and element each change one factor of that product. State carries
 * over from hit to hit within a test, so timers, tables and hit points are reset by hand wherever
 * the next check needs a clean start.
 */
#include "char_fixture.h"

using namespace testing_characters;

namespace {
class DamageTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        victimStats_.ownerId = 101;
        // Damage bytes count in 64ths, so 128 doubles element 0. Setting minimum and maximum alike
        // removes the random spread, which lets the tests expect exact numbers.
        victimStats_.dmgmin[0] = victimStats_.dmgmax[0] = 128;
        attacker_ = Add(11, 28.5, 30.5);
        victim_ = Add(12, 29.5, 30.5, &victimStats_);
        victim_->hp = victim_->maxHp = 100000;
    }
    // One hit by the plain attacker; the hit points it took.
    int Hit(int damage, int element = 0, const uint8_t* inflict = nullptr, int ownerCode = 11, bool flung = false) {
        // The loss is read from hp and not from the call's result, so it includes every factor
        // applied on the way.
        const int before = victim_->hp;
        victim_->ApplyHitDamage(&S(), ownerCode, damage, flung, element, inflict, -100.0, 0.0);
        return before - victim_->hp;
    }
    int SparksOfType(int type) {
        int n = 0;
        for (const MgRecord& r : S().mgs) n += r.type == type ? 1 : 0;
        return n;
    }

    CharStateDB victimStats_;
    TestCharacter* attacker_ = nullptr;
    TestCharacter* victim_ = nullptr;
};
}  // namespace

TEST_F(DamageTest, RankAndStatusFactors) {
    EXPECT_EQ(Hit(100), 200);
    GameRank = 0;
    // At rank 0 the factor is 1.8 (200 to 360) and at rank 1 it is 1.4 (200 to 280), both against
    // the 200 of rank 2.
    EXPECT_EQ(Hit(100), 360);
    GameRank = 1;
    EXPECT_EQ(Hit(100), 280);
    GameRank = 2;
    victim_->StartStatus(kStatusSleep);
    // Sleep doubles the loss of the very hit that ends it: the factor is taken from the state
    // before the waking.
    EXPECT_EQ(Hit(100), 400);
    EXPECT_EQ(victim_->statusTimers[kStatusSleep], kStatusEnded);  // the hit woke it
    // Puts the ended timer back to off, so that the next hit shows the defence factor alone: 200 ×
    // 0.66 = 132.
    victim_->statusTimers[kStatusSleep] = -1;
    victim_->StartStatus(kStatusDefenceUp);
    EXPECT_EQ(Hit(100), 132);
}

TEST_F(DamageTest, InvulnerableTakesNothingAndShowsNothing) {
    victim_->invulnerable = 5;
    // The record is passed to show that an invulnerable victim is spared the statuses as well as
    // the damage.
    const uint8_t* strong = StatusInflictRecordAt(41);
    EXPECT_FALSE(victim_->ApplyHitDamage(&S(), 11, 100, true, 0, strong, -100.0, 0.0));
    EXPECT_EQ(victim_->hp, 100000);
    EXPECT_TRUE(Numbers().empty());
    EXPECT_TRUE(victim_->HasNoStatus());
    EXPECT_EQ(LiveMgs(), 0);
    EXPECT_EQ(victim_->hitEffectTimer, -1);
}

TEST_F(DamageTest, OneHitDeathForTheHeroine) {
    // At this rank a single point of damage kills the heroine. The number shown is 9999, while the
    // statistics take the 1000 hit points really lost.
    GameRank = 5;
    Heroine().hp = Heroine().maxHp = 1000;
    Heroine().ApplyHitDamage(&S(), 11, 1, false, 0, nullptr, -100.0, 0.0);
    EXPECT_EQ(Heroine().hp, kDefeatedHp);
    ASSERT_FALSE(Numbers().empty());
    EXPECT_EQ(Numbers()[0], "9999");
    EXPECT_EQ(PlayStatistics[1], 1000);  // what she had
    // An invulnerable heroine is spared.
    Heroine().InitBase();
    Heroine().hp = Heroine().maxHp = 1000;
    Heroine().invulnerable = 3;
    EXPECT_FALSE(Heroine().ApplyHitDamage(&S(), 11, 1, false, 0, nullptr, -100.0, 0.0));
    EXPECT_EQ(Heroine().hp, 1000);
}

TEST_F(DamageTest, HungerRingsOnTheHeroinesHits) {
    PlayerStatBlock.HungryThreshold[0] = 300;
    PlayerStatBlock.HungryThreshold[1] = 200;
    PlayerStatBlock.HungryAttackFactor[0] = 1.5;
    PlayerStatBlock.HungryAttackFactor[1] = 2.0;
    // Fullness and expected loss. 100 is below both thresholds and takes the factor 2.0; 250 is
    // below the first alone and takes 1.5; 300 equals the first threshold and takes none, so the
    // comparison is strict.
    const int cases[][2] = {{100, 400}, {250, 300}, {300, 200}};
    for (const auto& k : cases) {
        Heroine().Fullness = k[0];
        // Owner code 0 makes the heroine the attacker; hunger is her factor.
        EXPECT_EQ(Hit(100, 0, nullptr, 0), k[1]) << k[0];
    }
    // The multiplier counts too.
    PlayerStatBlock.AttackMultiplier = 3;
    Heroine().Fullness = 300;
    // Fullness 300 leaves hunger out, so 200 × 3 = 600 shows the multiplier alone.
    EXPECT_EQ(Hit(100, 0, nullptr, 0), 600);
}

TEST_F(DamageTest, OnlyPlainAttackersBytesCount) {
    CharStateDB strong;
    strong.ownerId = 102;
    // The attacker's bytes are in 64ths too: 100 × 2 for the attacker × 2 for the victim = 400.
    strong.elemAtkMin[0] = strong.elemAtkMax[0] = 128;
    Add(13, 22.5, 20.5, &strong);
    EXPECT_EQ(Hit(100, 0, nullptr, 13), 400);
    // The owner code holds the slot plus a class offset. The attacker's bytes count for the bare
    // slot, for kOwnerClassBoth and for kSparkOwnerBase; with the Keep and Free classes the hit
    // falls back to 200.
    EXPECT_EQ(Hit(100, 0, nullptr, 13 + kOwnerClassBoth), 400);
    EXPECT_EQ(Hit(100, 0, nullptr, 13 + kOwnerClassKeep), 200);
    EXPECT_EQ(Hit(100, 0, nullptr, 13 + kOwnerClassFree), 200);
    EXPECT_EQ(Hit(100, 0, nullptr, 13 + kSparkOwnerBase), 400);
    // A code that leads to no character must still give a hit, with no attacker factor.
    EXPECT_EQ(Hit(100, 0, nullptr, -70000), 200);
}

TEST_F(DamageTest, SteelSoundAndSparks) {
    victimStats_.dmgmin[1] = victimStats_.dmgmax[1] = 20;  // f = 0.3125
    // A hit of zero damage still goes far enough to ask for the steel sound.
    EXPECT_EQ(Hit(0, 1), 0);
    EXPECT_EQ(Requests("hit_steel"), 1);
    // Empties the table so that the next count covers one hit, and so that its spark lands in a
    // known slot, 1.
    ClearMgTable(&S());
    Hit(100, 0);
    EXPECT_EQ(SparksOfType(20020), 1);
    const MgRecord& spark = S().mgs[1];
    // The spark belongs to the victim, slot 12, and not to the attacker in slot 11. With power 0
    // it is for show.
    EXPECT_EQ(spark.ownerCode, 12 - 65536);
    EXPECT_DOUBLE_EQ(spark.power, 0.0);
    EXPECT_DOUBLE_EQ(spark.targetX, victim_->facing + 0.5);
    ClearMgTable(&S());
    Hit(100, 8);
    EXPECT_EQ(SparksOfType(20026), 1);
    EXPECT_EQ(victim_->hitEffectKind, 6);
    EXPECT_EQ(victim_->hitEffectTimer, 110);
    ClearMgTable(&S());
    Hit(100, 7, nullptr, 11, true);
    // A flung hit leaves a second spark, found in slot 2.
    EXPECT_EQ(SparksOfType(20025), 2);
    EXPECT_DOUBLE_EQ(S().mgs[2].x, 0.15);
    EXPECT_DOUBLE_EQ(S().mgs[2].y, 5.0);
    EXPECT_EQ(victim_->hitEffectTimer, 70);
}

TEST_F(DamageTest, InflictionAgainstResistance) {
    StatusInflictRecord poison;
    // The chance is the strength less the resistance, out of 256. With 120 against 90 that is 30 /
    // 256, so about 3000 of the 25600 hits should poison; the bounds allow 300 either way.
    poison.strength[kStatusPoison] = 120;
    int inflicted = 0;
    victim_->hp = victim_->maxHp = 2000000000;
    for (int i = 0; i < 25600; ++i) {
        // Switched off before each hit, so that every pass is a fresh draw and not a renewal.
        victim_->statusTimers[kStatusPoison] = -1;
        victim_->ApplyHitDamage(&S(), 11, 0, false, 0, poison.strength, -100.0, 0.0);
        inflicted += victim_->statusTimers[kStatusPoison] >= 0 ? 1 : 0;
        // Sparks and numbers are cleared now and then so that they do not pile up over thousands
        // of hits.
        if (i % 64 == 0) {
            ClearMgTable(&S());
            ClearTextEffects(&S());
        }
    }
    EXPECT_GE(inflicted, 2700);
    EXPECT_LE(inflicted, 3300);
    // Strength equal to the resistance leaves a difference of 0, which no draw can fall below, so
    // not one of the 2000 hits may poison.
    poison.strength[kStatusPoison] = 90;
    for (int i = 0; i < 2000; ++i) {
        victim_->ApplyHitDamage(&S(), 11, 0, false, 0, poison.strength, -100.0, 0.0);
        ASSERT_EQ(victim_->statusTimers[kStatusPoison], -1);
        ClearMgTable(&S());
    }
}

TEST_F(DamageTest, ReinflictionEnemyLateHeroineAtOnce) {
    CharStateDB open = victimStats_;
    // No resistance against strength 255 gives the widest difference there is, so the test is
    // about renewal and not about chance.
    std::fill(std::begin(open.regist), std::end(open.regist), 0);
    victim_->stats = &open;
    StatusInflictRecord poison;
    poison.strength[kStatusPoison] = 255;
    victim_->StartStatus(kStatusPoison);
    // Moves the clock so that a renewed timer differs from the old one, which would still hold the
    // value of 50 frames before.
    PlayFrame += 50;
    EXPECT_TRUE(victim_->ApplyHitDamage(&S(), 11, 0, false, 0, poison.strength, -100.0, 0.0));
    EXPECT_EQ(victim_->statusTimers[kStatusPoison], PlayFrame + kStatusStartOffset + 2);  // elapsed -2
    // The heroine: at once, with the overlay effect once.
    std::fill(std::begin(PlayerStatBlock.regist), std::end(PlayerStatBlock.regist), 0);
    Heroine().StartStatus(kStatusPoison);
    PlayFrame += 50;
    // Two statuses in one hit: an overlay made per status would show up as a count of 2.
    StatusInflictRecord two;
    two.strength[kStatusPoison] = 255;
    two.strength[kStatusDarkness] = 255;
    EXPECT_TRUE(Heroine().ApplyHitDamage(&S(), 11, 0, false, 0, two.strength, -100.0, 0.0));
    EXPECT_EQ(Heroine().statusTimers[kStatusPoison], PlayFrame + kStatusStartOffset);
    EXPECT_EQ(Effects(3010), 1);
    const MapEffect* overlay = FindEffect(3010);
    EXPECT_DOUBLE_EQ(overlay->x, 4.0);
    EXPECT_DOUBLE_EQ(overlay->y, 4.0);
}

TEST_F(DamageTest, SecureSleepAndKillingHits) {
    CharStateDB open = victimStats_;
    std::fill(std::begin(open.regist), std::end(open.regist), 0);
    victim_->stats = &open;
    StatusInflictRecord all;
    std::fill(std::begin(all.strength), std::end(all.strength), uint8_t{255});
    // Secure: nothing is inflicted.
    victim_->StartStatus(kStatusSecure);
    victim_->ApplyHitDamage(&S(), 11, 0, false, 0, all.strength, -100.0, 0.0);
    EXPECT_TRUE(victim_->HasNoStatus());
    // Secure must be off before the following parts, or it would keep them from inflicting
    // anything.
    victim_->statusTimers[kStatusSecure] = -1;
    // A hit carrying sleep never wakes a sleeper, even when its draw fails.
    StatusInflictRecord sleepy;
    sleepy.strength[kStatusSleep] = 1;  // d = 1 > r only at r 0
    victim_->StartStatus(kStatusSleep);
    const int asleep = victim_->statusTimers[kStatusSleep];
    for (int i = 0; i < 20; ++i) victim_->ApplyHitDamage(&S(), 11, 10, false, 0, sleepy.strength, -100.0, 0.0);
    // A draw that succeeds restarts sleep and can move the timer later, as the renewal test shows,
    // so the check allows a larger value but no smaller one.
    EXPECT_GE(victim_->statusTimers[kStatusSleep], asleep);
    // Any other counting hit wakes it.
    victim_->ApplyHitDamage(&S(), 11, 10, false, 0, nullptr, -100.0, 0.0);
    EXPECT_EQ(victim_->statusTimers[kStatusSleep], kStatusEnded);
    // A killing hit inflicts nothing and clears the character.
    victim_->hp = 5;
    victim_->StartStatus(kStatusAttackUp);
    EXPECT_TRUE(victim_->ApplyHitDamage(&S(), 11, 100, false, 0, all.strength, -100.0, 0.0));
    EXPECT_EQ(victim_->hp, kDefeatedHp);
    // The status that was running before the hit is cleared too, along with those the record would
    // have brought.
    for (int t : victim_->statusTimers) EXPECT_EQ(t, -1);
    EXPECT_DOUBLE_EQ(victim_->radius, 0.0);
    EXPECT_EQ(victim_->invulnerable, -1);
}

TEST_F(DamageTest, HugeDamageStaysDefined) {
    CharStateDB hard = victimStats_;
    // 255 / 64 is just under 4 for the victim and again for the attacker. With sleep and rank 0
    // the product passes 100 billion even before anger, far beyond an int, and must still end as a
    // plain defeat and not wrap round to a gain.
    std::fill(std::begin(hard.dmgmin), std::end(hard.dmgmin), uint8_t{255});
    std::fill(std::begin(hard.dmgmax), std::end(hard.dmgmax), uint8_t{255});
    CharStateDB fierce;
    fierce.ownerId = 103;
    std::fill(std::begin(fierce.elemAtkMin), std::end(fierce.elemAtkMin), uint8_t{255});
    std::fill(std::begin(fierce.elemAtkMax), std::end(fierce.elemAtkMax), uint8_t{255});
    Add(14, 22.5, 21.5, &fierce);
    victim_->stats = &hard;
    victim_->hp = victim_->maxHp = 2147483647;
    victim_->StartStatus(kStatusAnger);
    victim_->StartStatus(kStatusSleep);
    GameRank = 0;
    EXPECT_TRUE(victim_->ApplyHitDamage(&S(), 14, 2000000000, false, 0, nullptr, -100.0, 0.0));
    EXPECT_EQ(victim_->hp, kDefeatedHp);
    // An element outside 0-8 reads the nearest one.
    victim_->hp = victim_->maxHp = 1000;
    // InitBase follows the defeat so that the victim can be hit again; hit points are set after
    // it.
    victim_->InitBase();
    victim_->hp = victim_->maxHp = 100000;
    // The victim's minimum and maximum are equal for all elements, so its side adds no spread
    // between the two hits being compared.
    EXPECT_EQ(Hit(100, 40), Hit(100, 8));
}
