// The heroine's stat block: base values and rebuilds.
#include "characters/char_state.h"
#include "characters/player_stats.h"
#include "items/gear_effects.h"
#include "items/item_fixture.h"

#include <memory>

using namespace testing_items;

namespace {
// Rebuilds the heroine's stat block from the chosen character, her worn rings and her gear, and
// checks the values that come out. A test fills item records with PutItem, writes their handles,
// record number times 64, into RingSlots or GearSlots, and then calls a reset or rebuild. A
// rebuild starts from the base values, so what was taken off leaves no trace. Tests that depend on
// her hp or fullness call MakeSession first, as the rebuild reaches her through the session.
class PlayerStatsTest : public ItemTest {
protected:
    // A session with a heroine; the session's own heroine when it makes one.
    void MakeSession() {
        own_ = std::make_unique<Player>();
        session_ = std::make_unique<DungeonSession>();
        if (!session_->player) session_->player = own_.get();
        heroine_ = session_->player;
        CurrentSession = session_.get();
    }
    void TearDown() override {
        // The global is cleared before the session it points to is freed.
        CurrentSession = nullptr;
        session_.reset();
        ItemTest::TearDown();
    }

    // Declared before session_ and so destroyed after it: a session that borrows this heroine is
    // gone before she is.
    std::unique_ptr<Player> own_;
    std::unique_ptr<DungeonSession> session_;
    Player* heroine_ = nullptr;
};

TEST_F(PlayerStatsTest, BaseValuesByHeroine) {
    PlayerStats s;
    // An arbitrary mark, to show that the init leaves this one field alone.
    s.ownerId = -7;
    NOWCHARACTER = MORINE;
    InitPlayerStatBlock(s, nullptr);
    EXPECT_EQ(s.ownerId, -7);  // kept
    EXPECT_EQ(s.dmgmin[0], 40);
    EXPECT_EQ(s.dmgmax[0], 51);
    // Element 0 has its own damage range and the others share one: 40 to 51 against 51 to 64 here,
    // while for KEIRA element 0 is the stronger one.
    for (int e = 1; e < kElementCount; ++e) {
        EXPECT_EQ(s.dmgmin[e], 51);
        EXPECT_EQ(s.dmgmax[e], 64);
    }
    for (const uint8_t r : s.regist) EXPECT_EQ(r, 0);
    EXPECT_EQ(s.hitCancelsMagic, 1);
    EXPECT_EQ(s.SpeedFactor, 1.0);
    EXPECT_EQ(s.RingSlotCount, 3);
    EXPECT_EQ(s.HungerRate, 1.0);
    EXPECT_EQ(s.FedThreshold, 999999);
    EXPECT_EQ(s.AttackMultiplier, 1);
    EXPECT_EQ(s.HungryAttackFactor[1], 1.0);

    // The same block is filled again, so values of the first heroine must not survive.
    NOWCHARACTER = KEIRA;
    InitPlayerStatBlock(s, nullptr);
    EXPECT_EQ(s.dmgmin[0], 51);
    EXPECT_EQ(s.dmgmax[0], 64);
    for (int e = 1; e < kElementCount; ++e) {
        EXPECT_EQ(s.dmgmin[e], 45);
        EXPECT_EQ(s.dmgmax[e], 57);
    }
    EXPECT_EQ(s.hitCancelsMagic, 0);
    EXPECT_EQ(s.SpeedFactor, 0.87);
}

TEST_F(PlayerStatsTest, InitClearsEveryEffect) {
    PlayerStats s;
    InitPlayerStatBlock(s, nullptr);
    const PlayerStats base = s;
    PutItem(1, {.id = 16050, .v1 = 3, .v2 = 300});
    PutItem(2, {.id = 12954});
    PutItem(3, {.id = 19006});
    // Handles of records 1, 2 and 3, applied directly without being worn.
    for (const ItemHandle h : {64, 128, 192}) ApplyGearEffect(h, s);
    // Without this check the last comparison would also pass if the effects had changed nothing.
    EXPECT_FALSE(s == base);
    InitPlayerStatBlock(s, nullptr);
    EXPECT_TRUE(s == base);
}

TEST_F(PlayerStatsTest, StartUpResetMarksTheHeroineAndAppliesTheGear) {
    PutItem(1, {.id = 19002});
    PutItem(2, {.id = 12730, .v1 = 50});
    RingSlots[0] = 64;
    GearSlots[2] = 128;
    PlayerStats s;
    ResetPlayerStatBlock(s);
    EXPECT_EQ(s.ownerId, -1);
    EXPECT_EQ(s.ChargeCostFactor, 0.5);
    // The item's v1 of 50 counts as a percentage, giving 0.5. It sits in a gear slot and the other
    // item in a ring slot, so both kinds must have been applied.
    EXPECT_EQ(s.DamageTakenFactor, 0.5);
    EXPECT_EQ(s.dmgmin[0], 40);
}

TEST_F(PlayerStatsTest, RebuildAppliesWornRingsInOrderThenGear) {
    // 16000 keeps the last threshold: the order shows in it.
    PutItem(1, {.id = 16000, .v1 = 100, .v2 = 90});
    PutItem(2, {.id = 16000, .v1 = 200, .v2 = 90});
    PutItem(3, {.id = 16000, .v1 = 300, .v2 = 90});
    PutItem(4, {.id = 16000, .v1 = 400, .v2 = 10});   // places 3 and 4 are never read
    PutItem(5, {.id = 16000, .v1 = 500, .v2 = 10});
    PutItem(6, {.id = 16000, .v1 = 600, .v2 = 80});   // gear
    // Place i gets record i + 1, so all five places are filled although three are worn.
    for (int i = 0; i < 5; ++i) RingSlots[i] = (i + 1) * 64;
    RecalcPlayerStats(PlayerStatBlock, nullptr, false);
    // The last effect applied wins. Place 2 holds record 3, hence 300 and 90 percent; reading on
    // to places 3 and 4 would leave 500 and 0.1.
    EXPECT_EQ(PlayerStatBlock.FedThreshold, 300);
    EXPECT_EQ(PlayerStatBlock.FedDamageFactor, 0.9);
    GearSlots[1] = 6 * 64;
    RecalcPlayerStats(PlayerStatBlock, nullptr, false);
    // The gear's 600 replaces the rings' 300, so gear must come after the rings.
    EXPECT_EQ(PlayerStatBlock.FedThreshold, 600);
    EXPECT_EQ(PlayerStatBlock.FedDamageFactor, 0.8);
}

TEST_F(PlayerStatsTest, DownedHeroineGetsNoEffects) {
    MakeSession();
    PutItem(1, {.id = 12730, .v1 = 50});
    RingSlots[0] = 64;
    // Her hp is looked at during the rebuild: at 0 the ring is passed over and the factor stays
    // 1.0, at 1 it counts again.
    heroine_->hp = 0;
    RecalcPlayerStats(PlayerStatBlock, session_.get(), false);
    EXPECT_EQ(PlayerStatBlock.DamageTakenFactor, 1.0);
    heroine_->hp = 1;
    RecalcPlayerStats(PlayerStatBlock, session_.get(), false);
    EXPECT_EQ(PlayerStatBlock.DamageTakenFactor, 0.5);
}

TEST_F(PlayerStatsTest, AdjustHoldsHpAndFullnessToTheNewMaxima) {
    MakeSession();
    // 120 and 150 percent of 1000 allow 1200 hp and 1500 fullness, so the 1100 and 1400 set below
    // fit while the ring is worn.
    PutItem(1, {.id = 19100, .v1 = 120, .v2 = 150});
    heroine_->maxHp = 1000;
    heroine_->MaxFullness = 1000;
    RingSlots[0] = 64;
    RecalcPlayerStats(PlayerStatBlock, session_.get(), true);
    heroine_->hp = 1100;
    heroine_->Fullness = 1400;

    RingSlots[0] = -1;  // the ring comes off
    RecalcPlayerStats(PlayerStatBlock, session_.get(), false);
    EXPECT_EQ(heroine_->hp, 1100);  // without adjusting nothing is held
    // Only the adjusting rebuild cuts both values down to the plain maxima of 1000.
    RecalcPlayerStats(PlayerStatBlock, session_.get(), true);
    EXPECT_EQ(heroine_->hp, 1000);
    EXPECT_EQ(heroine_->Fullness, 1000);

    heroine_->hp = 900;
    heroine_->Fullness = 300;
    RecalcPlayerStats(PlayerStatBlock, session_.get(), true);
    EXPECT_EQ(heroine_->hp, 900);  // never raised
    EXPECT_EQ(heroine_->Fullness, 300);

    // Without a session there is no heroine to hold.
    RecalcPlayerStats(PlayerStatBlock, nullptr, true);
    EXPECT_EQ(heroine_->hp, 900);
}
}  // namespace
