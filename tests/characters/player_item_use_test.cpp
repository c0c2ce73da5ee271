// The heroine's use of her front gear item.
#include "player_fixture.h"

#include "characters/player_item_use.h"
#include "characters/player_texts.h"
#include "items/item_fixture.h"

#include <cstring>

using namespace testing_characters;
using testing_items::PutItem;

namespace {
// Calls UseItem directly with a chosen front item and hold count, without going through the
// buttons. Fresh resets the heroine and the object table, Use fills the front slot and runs the
// call, and LastType shows what was created. In these tests a result of 0 means nothing was used,
// 1 a scroll, 2 food or a crystal and 3 an attack by heroine 0. Refused uses are also checked for
// side effects: fullness and charges must stay as they were.
class PlayerItemUseTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        GameRank = 2;
    }
    // Clears what an earlier case leaves behind, so one test can run several cases. Fullness of
    // 1000 keeps the cost of a scroll from touching her hp unless a test lowers it.
    void Fresh(int heroine) {
        ClearMgTable(&S());
        Place(10.5, 10.5, heroine);
        std::fill(std::begin(QuickUseLog), std::end(QuickUseLog), int8_t{-1});
        Heroine().Fullness = 1000;
    }
    // The hold is passed as a negative count, and a larger magnitude means a longer press. Most
    // tests use -30, which is beyond the thresholds of 5 and 8 checked below.
    int Use(ItemHandle h, int hold, bool canMove = true) {
        GearSlots[0] = h;
        Heroine().UseHoldCount = hold;
        return Heroine().UseItem(&S(), canMove);
    }
    // The type of the newest live object, 0 none.
    int LastType() {
        int t = 0;
        // The scan runs to the end and keeps the last live record in table order, which is the
        // newest as long as records fill upwards from a cleared table.
        for (const MgRecord& r : S().mgs)
            if (r.type != 0) t = r.type;
        return t;
    }
};

TEST_F(PlayerItemUseTest, ShortPressThresholdFollowsFieldSeven) {
    struct Case {
        double field7;
        int hold;
        // A field of 0.25 needs a count of 5 and a field of 2.0 needs 8; each pair tests the last
        // refused count and the first accepted one.
        int result;
    } cases[] = {{0.25, -4, 0}, {0.25, -5, 1}, {2.0, -7, 0}, {2.0, -8, 1}};
    for (const Case& c : cases) {
        Fresh(KEIRA);
        const ItemHandle scroll = PutItem(1, {.id = 2000, .v3 = c.field7, .name = "scroll"});
        EXPECT_EQ(Use(scroll, c.hold), c.result) << c.field7 << " " << c.hold;
    }
}

TEST_F(PlayerItemUseTest, AScrollCostsFullnessAndMustLeaveHerAlive) {
    Fresh(KEIRA);
    const ItemHandle scroll = PutItem(1, {.id = 2040, .name = "scroll"});
    Heroine().Fullness = 10;
    // The scroll costs 40, so 10 would become -30. At 5 hp for each missing point that is 150 hp,
    // which would kill her at 150 but leaves 1 at 151. The refusal must come before the fullness
    // is taken.
    Heroine().hp = 150;
    EXPECT_EQ(Use(scroll, -30), 0);
    EXPECT_EQ(Heroine().Fullness, 10);
    Heroine().hp = 151;
    EXPECT_EQ(Use(scroll, -30), 1);
    EXPECT_EQ(LastType(), 2040);
    EXPECT_EQ(Heroine().Fullness, -30);
    EXPECT_EQ(QuickUseLog[0], 0);  // one pending use of the front item
}

TEST_F(PlayerItemUseTest, HyperModeRaisesTheScroll) {
    Fresh(KEIRA);
    Heroine().hyper = 1;
    EXPECT_EQ(Use(PutItem(1, {.id = 2020, .name = "scroll"}), -30), 1);
    EXPECT_EQ(LastType(), 2030);
    // The raised scroll leaves no pending use in the log, unlike a normal cast.
    EXPECT_EQ(QuickUseLog[0], -1);
    Heroine().hyper = 0;
}

TEST_F(PlayerItemUseTest, HeroineZerosWeaponAttacks) {
    const ItemHandle weapon = PutItem(1, {.id = 3050, .v1 = 1.0, .v2 = 1.0, .name = "blade"});
    struct Case {
        int hold;
        bool moving;
        // One weapon gives four attacks, chosen by hold length and movement. Three types end in
        // the same 050 as id 3050; the short press while moving gives plain 27000.
        int type;
    } cases[] = {{-1, false, 25050}, {-25, false, 26050}, {-25, true, 28050}, {-1, true, 27000}};
    for (const Case& c : cases) {
        Fresh(MORINE);
        if (c.moving) Heroine().DirState[2] = 2;
        EXPECT_EQ(Use(weapon, c.hold), 3);
        EXPECT_EQ(LastType(), c.type) << c.hold << " " << c.moving;
    }
}

TEST_F(PlayerItemUseTest, FoodAtFullHpRaisesTheMaximum) {
    Fresh(KEIRA);
    EXPECT_EQ(Use(PutItem(1, {.id = 101, .v1 = 100, .name = "bread"}), -30), 2);
    EXPECT_EQ(Heroine().maxHp, 1020);
    Fresh(KEIRA);
    // Pins the starting maximum, so the jar's gain reads directly as 9.
    Heroine().maxHp = 1000;
    // A charged handle is the record's base handle plus its charge count, so adding 8 makes the
    // jar full.
    const ItemHandle charged = PutItem(2, {.id = 101, .divisor = 4, .maxCharges = 8, .v1 = 100, .name = "jar"}) + 8;
    EXPECT_EQ(Use(charged, -30), 2);
    EXPECT_EQ(Heroine().maxHp, 1009);
}

TEST_F(PlayerItemUseTest, AMapOrbWithEverythingRevealed) {
    const ItemHandle orb = PutItem(1, {.id = 6200, .divisor = 4, .maxCharges = 8, .name = "orb"}) + 8;
    std::fill(std::begin(S().revealFlags), std::end(S().revealFlags), uint8_t{1});
    Fresh(KEIRA);
    EXPECT_EQ(Use(orb, -30), 0);
    // The unchanged handle proves that no charge was spent. With the same useless orb, heroine 0
    // attacks instead, which gives result 3.
    EXPECT_EQ(GearSlots[0], orb);
    Fresh(MORINE);
    EXPECT_EQ(Use(orb, -30), 3);
    EXPECT_EQ(LastType(), 25000);
}

TEST_F(PlayerItemUseTest, RecordingEnemyMagic) {
    // Both target records must exist, since recording replaces the recorder with a handle to one
    // of them. Type 4037 leads to id 2020 and type 2055 to id 2040, each with 20 of its 30
    // charges.
    PutItem(1, {.id = 2020, .divisor = 1, .maxCharges = 30, .name = "fire"});
    PutItem(2, {.id = 2040, .divisor = 1, .maxCharges = 30, .name = "ice"});
    const ItemHandle recorder = PutItem(3, {.id = 4001, .name = "recorder"});
    struct Case {
        int type;
        int handle;
    } cases[] = {{4037, 1 * kChargesPerRecord + 20}, {2055, 2 * kChargesPerRecord + 20}};
    for (const Case& c : cases) {
        Fresh(KEIRA);
        GearSlots[0] = recorder;
        const int mg = SpawnMg(&S(), c.type, 10, 1.0, 10.5, 10.5, 0.5, 0, 0, 0);
        EXPECT_TRUE(Heroine().RecordEnemyMagic(&S(), mg));
        EXPECT_EQ(GearSlots[0], c.handle);
        // The recorded object is removed from the table, so it can't go on to hit her as well.
        EXPECT_EQ(S().mgs[mg].type, 0);
    }
    EXPECT_FALSE(Heroine().RecordEnemyMagic(&S(), SpawnMg(&S(), 10005, 10, 1.0, 0, 0, 0, 0, 0, 0)));
}

TEST_F(PlayerItemUseTest, TheSwitchFinderLooksAtTheSideSheFacesFirst) {
    struct Case {
        double facing;
        int side;
    } cases[] = {{-0.9, 2}, {0.25, 3}, {-0.5, 0}, {0.4375, 0}, {-0.25, 1}, {-0.7, 3}, {7.25, 3}};
    for (const Case& c : cases) EXPECT_EQ(FirstSwitchSide(c.facing), c.side) << c.facing;
}

TEST_F(PlayerItemUseTest, CrystalsWithABadDivisor) {
    for (const int divisor : {0, -3}) {
        Fresh(KEIRA);
        // The count below covers the whole floor, so objects from the previous divisor must go
        // first.
        std::fill(std::begin(S().floorObjects), std::end(S().floorObjects), 0);
        const ItemHandle crystal = PutItem(1, {.id = 900, .divisor = divisor, .maxCharges = 8, .v1 = 2}) + 8;
        EXPECT_EQ(Use(crystal, -30), 2);
        // Sixteen is v1 times the charges, 2 * 8. The zero case also shows that the divisor isn't
        // used for a plain division.
        EXPECT_EQ(std::count(std::begin(S().floorObjects), std::end(S().floorObjects), 120), 16) << divisor;
    }
}

TEST_F(PlayerItemUseTest, AFullTableCostsNothing) {
    const ItemHandle scroll = PutItem(1, {.id = 2040, .name = "scroll"});
    const ItemHandle wand = PutItem(2, {.id = 8005, .divisor = 4, .maxCharges = 8, .name = "wand"}) + 8;
    Fresh(KEIRA);
    // A non-zero type marks a record as taken, so no new object can be created. Fullness and
    // charges may be paid only once creation has succeeded.
    for (MgRecord& r : S().mgs) r.type = 1;
    EXPECT_EQ(Use(scroll, -30), 0);
    EXPECT_EQ(Heroine().Fullness, 1000);
    EXPECT_EQ(Use(wand, -30), 0);
    EXPECT_EQ(GearSlots[0], wand);
    Fresh(MORINE);
    for (MgRecord& r : S().mgs) r.type = 1;
    // A handle of -1 is an empty slot; heroine 0 would attack bare-handed, and that too must fail
    // without cost.
    EXPECT_EQ(Use(-1, -30), 0);
    EXPECT_EQ(Heroine().Fullness, 1000);
}

TEST_F(PlayerItemUseTest, AFullListRefusesScrolls) {
    const ItemHandle scroll = PutItem(1, {.id = 2000, .name = "scroll"});
    Fresh(KEIRA);
    PlayerStatBlock.ExtraDeployCount = 15;
    // Here the object table has room and her own list is what is full. The check must come before
    // creation, or an object would exist that her list can't hold.
    Heroine().ownMgCount = kOwnMgCapacity;
    for (int i = 0; i < kOwnMgCapacity; ++i) Heroine().ownMgs[i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(Use(scroll, -30), 0);
    EXPECT_EQ(Heroine().Fullness, 1000);
    EXPECT_EQ(LastType(), 0);
}

TEST_F(PlayerItemUseTest, TheUsableFlag) {
    Fresh(KEIRA);
    GearSlots[0] = PutItem(1, {.id = 101, .name = "bread"});
    UpdateUsableItemFlag(Heroine());
    EXPECT_EQ(Heroine().ItemUsable, 0);
    GearSlots[0] = PutItem(2, {.id = 2000, .name = "scroll"});
    UpdateUsableItemFlag(Heroine());
    EXPECT_EQ(Heroine().ItemUsable, 1);
    NOWCHARACTER = MORINE;
    GearSlots[0] = -1;
    UpdateUsableItemFlag(Heroine());
    // Heroine 0 can act with an empty slot, so her flag is set where bread leaves it clear for the
    // other heroine.
    EXPECT_EQ(Heroine().ItemUsable, 1);
}

// The Shift-JIS texts written as bytes are the compiled literals.
TEST(PlayerTextsTest, BytesMatchTheLiterals) {
    EXPECT_STREQ(player_texts::kRecorderHintLine1, "最前面に出した状態で");
    EXPECT_STREQ(player_texts::kRecorderHintLine2, "敵の魔法を食らう事により記録できます。");
    EXPECT_STREQ(player_texts::kMineRecorderHintLine1, "マインスペルの展開中に");
    EXPECT_STREQ(player_texts::kMineRecorderHintLine2, "使用する事により記録できます。");
    EXPECT_STREQ(player_texts::kGotItemSuffix, "を手にいれた！");
    EXPECT_STREQ(player_texts::kGotItemFormat, "%s を手に入れた！");
}
}  // namespace
