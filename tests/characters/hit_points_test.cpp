/*
 * Checks how ChangeHp alters a character's hit points and what it leaves behind: the number shown
 * over the character, the delay of the next number and the running statistics. A test sets hp and
 * maxHp directly, makes the call and then reads the session's text effects, where type 0 marks a
 * free entry. Damage counts as a negative amount and healing as a positive one, while the number
 * shown has the opposite sign. The last test covers TriggerLowHpEffect, which depends on the hit
 * points and acts on hitEffectTimer.
 */
#include "char_fixture.h"

#include <vector>

using namespace testing_characters;

namespace {
class HitPointsTest : public CharTest {
protected:
    // Skips free entries and keeps the table's order, so the result lists the numbers in the order
    // of their entries.
    std::vector<int> Delays() {
        std::vector<int> out;
        for (const TextEffect& t : S().textEffects) {
            if (t.type != 0) out.push_back(t.delay);
        }
        return out;
    }
};
}  // namespace

TEST_F(HitPointsTest, NumbersShowTheChange) {
    struct Case {
        int hp, maxHp, amount;
        bool keepOne;
        int hpAfter;
        const char* shown;  // null: no number
    };
    // Healing 10 by 30 gives 40 and shows -30. Damage of 9999 against 50 shows the full 9999, but
    // with keepOne 500 against 20 leaves 1 and shows only the 19 taken. A full character gets no
    // number from healing, and at 0 or below nothing changes.
    const Case cases[] = {
        {100, 100, 50, false, 100, nullptr}, {40, 100, 0, false, 40, "0"},  {10, 100, 30, false, 40, "-30"},
        {50, 100, -9999, false, 0, "9999"},  {20, 100, -500, true, 1, "19"}, {0, 100, -5, false, 0, nullptr},
        {-3, 100, 50, false, -3, nullptr},
    };
    for (const Case& k : cases) {
        // Each case must find its own number in entry 0.
        ClearTextEffects(&S());
        TestCharacter* c = Add(20, 10.5, 10.5);
        c->hp = k.hp;
        c->maxHp = k.maxHp;
        c->ChangeHp(k.amount, k.keepOne, false);
        EXPECT_EQ(c->hp, k.hpAfter) << k.hp << " " << k.amount;
        const std::vector<std::string> shown = Numbers();
        if (k.shown) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], k.shown);
            EXPECT_EQ(S().textEffects[0].type, 10);
        } else {
            EXPECT_TRUE(shown.empty()) << k.hp << " " << k.amount;
        }
        // Frees id 20 for the character of the next case.
        S().RemoveCharacter(c);
    }
}

TEST_F(HitPointsTest, StatisticsCountWhatWasTaken) {
    TestCharacter* enemy = Add(10, 10.5, 10.5);
    enemy->hp = 50;
    enemy->ChangeHp(-9999, false, false);
    // The damage was 9999, but only the 50 points that were there are counted. Entry 0 counts what
    // enemies lose and entry 1 what the heroine loses.
    EXPECT_EQ(PlayStatistics[0], 50);
    EXPECT_EQ(PlayStatistics[1], 0);
    Heroine().hp = 50;
    Heroine().ChangeHp(-9999, false, false);
    EXPECT_EQ(PlayStatistics[1], 50);
    // Saturating: the counter never wraps.
    PlayStatistics[0] = 2147483600;
    enemy->hp = 1000;
    enemy->maxHp = 1000;
    enemy->ChangeHp(-1000, false, false);
    // Only 47 of the 1000 points fit between 2147483600 and the largest int, so the sum stops
    // there.
    EXPECT_EQ(PlayStatistics[0], 2147483647);
}

TEST_F(HitPointsTest, NumbersOfOneMomentFollowEachOther) {
    TestCharacter* c = Add(10, 10.5, 10.5);
    c->ChangeHp(-10, false, false);
    c->ChangeHp(-10, false, false);
    EXPECT_EQ(Delays(), (std::vector<int>{0, 10}));
    // Each number shown moves the next one back by 10: the first waits 0, the second 10, and a
    // third would wait 20.
    EXPECT_EQ(c->numberDelay, 20);
    c->ChangeHp(-10, false, true);  // silent: no number, no delay
    EXPECT_EQ(c->numberDelay, 20);
}

TEST_F(HitPointsTest, TheHeroinesCapAndNumberType) {
    PlayerStatBlock.HpFactor = 1.25;
    // Ten points below her cap, so of the 100 healed only 10 are gained, and the number shows just
    // those.
    Heroine().hp = 1240;
    Heroine().ChangeHp(100, false, false);
    EXPECT_EQ(Heroine().hp, 1250);  // trunc(1000 × 1.25)
    EXPECT_EQ(S().textEffects[0].type, 11);
    EXPECT_STREQ(S().textEffects[0].text, "-10");
}

TEST_F(HitPointsTest, LowHpFlickerOnlyWhenBadlyHurt) {
    TestCharacter* c = Add(10, 10.5, 10.5);
    c->hitEffectTimer = 180;
    c->hp = 10;
    c->maxHp = 100;
    int flickers = 0;
    for (int f = 0; f < 200; ++f, ++PlayFrame) {
        // Set back on each pass, so that any other value after the call is a flicker of this very
        // frame.
        c->hitEffectTimer = 180;
        c->TriggerLowHpEffect();
        if (c->hitEffectTimer != 180) {
            ++flickers;
            EXPECT_GE(c->hitEffectTimer, 170);
            EXPECT_LE(c->hitEffectTimer, 177);
        }
    }
    EXPECT_GT(flickers, 0);
    c->hitEffectTimer = 180;
    c->hp = 60;  // above half: never
    c->TriggerLowHpEffect();
    EXPECT_EQ(c->hitEffectTimer, 180);
    c->hitEffectTimer = 180;
    c->hp = 10;
    c->maxHp = 0;  // no maximum: nothing, no division
    c->TriggerLowHpEffect();
    EXPECT_EQ(c->hitEffectTimer, 180);
    // Even at 1 HP the heroine's timer is left alone.
    Heroine().hitEffectTimer = 180;
    Heroine().hp = 1;
    Heroine().TriggerLowHpEffect();
    EXPECT_EQ(Heroine().hitEffectTimer, 180);
}
