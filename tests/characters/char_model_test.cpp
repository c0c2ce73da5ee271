/*
 * Checks the starting state of a character and its stats block, the damage range that follows from
 * the defaults, and the rules that apply to the heroine. The first two tests compare fields after
 * InitBase and in a fresh CharStateDB. The others put characters into the session and drive
 * ApplyHitDamage and UpdateStatusEffects, reading the result from the hit points.
 */
#include "char_fixture.h"

using namespace testing_characters;

namespace {
class CharModelTest : public CharTest {};
}  // namespace

TEST_F(CharModelTest, InitBaseGivesTheStartingCharacter) {
    TestCharacter c;
    c.id = 12;
    c.stats = &enemyStats_;
    // Fields are moved off their defaults first, so the checks below show that InitBase resets
    // them; the id and stats pointer have to survive.
    c.hp = 50;
    c.target = &c;
    c.ownMgCount = 3;
    c.ownMgs[2] = 9;
    c.statusTimers[4] = 77;
    c.recentHits[3] = {0, 5, 6, 7};
    c.hitEffectTimer = 40;
    c.radius = 2.0;
    c.prevX = c.prevY = 3.0;
    c.InitBase();
    EXPECT_EQ(c.id, 12);
    EXPECT_EQ(c.stats, &enemyStats_);
    EXPECT_EQ(c.hp, 1);
    EXPECT_EQ(c.maxHp, 1);
    EXPECT_EQ(c.target, nullptr);
    for (int t : c.statusTimers) EXPECT_EQ(t, -1);
    EXPECT_EQ(c.ownMgCount, 0);
    for (uint8_t m : c.ownMgs) EXPECT_EQ(m, 0);
    for (const RecentHit& h : c.recentHits) {
        EXPECT_EQ(h.cooldown, 1);
        EXPECT_EQ(h.mgIndex, -1);
        EXPECT_EQ(h.mgType, -1);
        EXPECT_EQ(h.ownerCode, -1);
    }
    EXPECT_EQ(c.hitEffectTimer, -1);
    EXPECT_DOUBLE_EQ(c.radius, 0.1);
    EXPECT_DOUBLE_EQ(c.prevX, -100.0);
    EXPECT_DOUBLE_EQ(c.prevY, -100.0);
    EXPECT_EQ(c.contact, -1);
    EXPECT_DOUBLE_EQ(c.damageFactor, 1.0);
    EXPECT_FALSE(c.OnHitDealt(&S(), &c, 0, 10));
}

TEST_F(CharModelTest, FreshStatsBlockDefaults) {
    const CharStateDB db;
    for (int e = 0; e < kElementCount; ++e) {
        // Damage factors count in 64ths: 51/64 is about 0.8 and 64/64 is the whole.
        EXPECT_EQ(db.dmgmin[e], 51);
        EXPECT_EQ(db.dmgmax[e], 64);
        EXPECT_EQ(db.elemAtkMin[e], 64);
        EXPECT_EQ(db.elemAtkMax[e], 64);
    }
    for (int s = 0; s < kResistanceCount; ++s) EXPECT_EQ(db.regist[s], s == 7 || s == 8 || s == 10 ? 0 : 90) << s;
    EXPECT_EQ(db.ignorewall, 0);
    EXPECT_EQ(db.ignorecs, 0);
    EXPECT_EQ(db.hitCancelsMagic, 0);
    EXPECT_DOUBLE_EQ(db.weight, 1.0);
    EXPECT_DOUBLE_EQ(db.radius, 0.1);
    EXPECT_DOUBLE_EQ(db.infl2, 0.0);
}

TEST_F(CharModelTest, FreshBlocksTakeFiftyOneToSixtyFourSixtyFourthsAndDealWhole) {
    // Default attacker and victim: every loss of a 100 hit lies in 80 … 100.
    TestCharacter* attacker = Add(11, 20.5, 20.5);
    TestCharacter* victim = Add(12, 21.5, 20.5);
    // A thousand hits of at most 100 take 100000, so the victim can't fall during the loop.
    victim->hp = victim->maxHp = 1000000;
    int low = 1000, high = 0;
    for (int i = 0; i < 1000; ++i) {
        const int before = victim->hp;
        victim->ApplyHitDamage(&S(), attacker->id, 100, false, 0, nullptr, -100.0, 0.0);
        const int loss = before - victim->hp;
        low = std::min(low, loss);
        high = std::max(high, loss);
        // Empties the mg table and the victim's own count together, so no hit starts with entries
        // left by the one before.
        ClearMgTable(&S());
        victim->ownMgCount = 0;
    }
    EXPECT_GE(low, 80);
    EXPECT_LE(high, 100);
    EXPECT_LT(low, 84);  // the whole range is used
    EXPECT_GT(high, 96);
}

TEST_F(CharModelTest, TheHeroineTestReadsTheStatsBlock) {
    CharStateDB heroineLike;
    // The owner id decides, not the class: a TestCharacter with this block passes as the heroine.
    heroineLike.ownerId = -5;
    TestCharacter* c = Add(40, 10.5, 10.5, &heroineLike);
    EXPECT_TRUE(c->IsHeroine());
    EXPECT_FALSE(Add(41, 11.5, 10.5)->IsHeroine());
    // Speed: paralysis × 0.5 as the heroine's.
    c->StartStatus(kStatusParalysis);
    EXPECT_DOUBLE_EQ(c->GetSpeedFactor(), 0.5);
    // Poison keeps her at 1.
    c->hp = 5;
    c->maxHp = 600;
    // Sets the timer as if the poison had begun 20 frames earlier, at frame 980 of 1000.
    c->statusTimers[kStatusPoison] = PlayFrame - 20 + kStatusStartOffset;
    c->UpdateStatusEffects(&S(), 0);
    EXPECT_EQ(c->hp, 1);
    // Damage: at GameRank 5 any hit takes max(maxHp, 7999) + 2000.
    GameRank = 5;
    c->hp = c->maxHp = 600;
    // A hit of 1 becomes 7999 + 2000 = 9999, far above her 600, and her hit points end at
    // kDefeatedHp.
    c->ApplyHitDamage(&S(), -1, 1, false, 0, nullptr, -100.0, 0.0);
    EXPECT_EQ(c->hp, kDefeatedHp);
}
