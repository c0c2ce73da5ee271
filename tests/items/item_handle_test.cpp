/*
 * Checks the arithmetic on item handles: a handle is the record index times kChargesPerRecord plus
 * the charges left, so `potion + 12` is the potion with 12 charges. The tests fill ItemTable
 * through PutItem and call the item functions with the handle it returns plus an offset. The
 * fixture empties the table, bags, gear and player stats around each test and selects MORINE, so a
 * test that needs another heroine sets NOWCHARACTER itself. The roll test also fixes the
 * generator's next word, which makes its results exact.
 */
#include "item_fixture.h"
#include "random_feed.h"

#include <string>

using namespace testing_items;

namespace {
class ItemHandleTest : public ItemTest {};

std::string NameOf(ItemHandle h) {
    char text[kItemNameTextSize];
    FormatItemName(h, text);
    return text;
}
}  // namespace

TEST_F(ItemHandleTest, NamesAndUseCostsFollowTheDivisor) {
    const ItemHandle potion = PutItem(0, {.id = 100, .divisor = 4, .maxCharges = 12, .name = "Potion"});
    const ItemHandle tonic = PutItem(1, {.id = 101, .divisor = 8, .maxCharges = 12, .name = "Tonic"});
    const ItemHandle sword = PutItem(2, {.id = 3010, .divisor = 1, .maxCharges = 10, .name = "Sword"});
    const ItemHandle bread = PutItem(3, {.id = 5, .name = "Bread"});
    // The number in brackets is charges divided by the divisor: 12 / 4 = 3 and 12 / 8 = 1.5. With
    // divisor 1 the charges appear as a plus value, and 0 charges add nothing to the name.
    EXPECT_EQ(NameOf(potion + 12), "Potion (3)");
    EXPECT_EQ(NameOf(tonic + 12), "Tonic (1.5)");
    EXPECT_EQ(NameOf(sword), "Sword");
    EXPECT_EQ(NameOf(sword + 5), "Sword +5");
    EXPECT_EQ(NameOf(bread), "Bread");
    EXPECT_EQ(GetUseCost(potion + 12), 4);
    EXPECT_EQ(GetUseCost(tonic + 12), 8);
    EXPECT_EQ(GetUseCost(bread), 0);
    // The factor halves the tonic's cost from 8 to 4, but the potion's does not drop to 2: it
    // stays at 4.
    PlayerStatBlock.ChargeCostFactor = 0.5;
    EXPECT_EQ(GetUseCost(potion + 12), 4);
    EXPECT_EQ(GetUseCost(tonic + 12), 4);
}

TEST_F(ItemHandleTest, ChargeStepAndHeroineRule) {
    const ItemHandle magic = PutItem(0, {.id = 2000, .divisor = 4, .maxCharges = 12});
    const ItemHandle sword = PutItem(1, {.id = 3010, .divisor = 1, .maxCharges = 10});
    const ItemHandle staff = PutItem(2, {.id = 3050, .divisor = 4, .maxCharges = 12});
    EXPECT_EQ(GetChargesPerUse(sword), 1);
    EXPECT_EQ(GetChargesPerUse(staff), 4);
    EXPECT_EQ(GetChargesPerUse(-1), 4);
    NOWCHARACTER = MORINE;
    // The 12 charges would pay for three uses, so it is the heroine that blocks the item here, and
    // its usable charges count as 0.
    EXPECT_FALSE(CanUseItem(magic + 12));
    EXPECT_EQ(GetUsableCharges(magic + 12), 0);
    EXPECT_TRUE(CanUseItem(sword));  // weapons are always usable
    NOWCHARACTER = KEIRA;
    EXPECT_TRUE(CanUseItem(magic + 12));
    // One use costs 4, so 3 charges are too few even for a heroine who may use the item.
    EXPECT_FALSE(CanUseItem(magic + 3));
    EXPECT_FALSE(CanUseItem(sword + 5));
    EXPECT_FALSE(CanUseItem(-1));
}

TEST_F(ItemHandleTest, SetItemChargesRoundsToTheUnitThenClamps) {
    const ItemHandle potion = PutItem(0, {.id = 100, .divisor = 4, .maxCharges = 12});
    const ItemHandle small = PutItem(1, {.id = 101, .divisor = 4, .maxCharges = 6});
    const ItemHandle bread = PutItem(2, {.id = 5});
    const ItemHandle sword = PutItem(3, {.id = 3010, .divisor = 1, .maxCharges = 10});
    struct Case { ItemHandle h; int charges; ItemHandle want; };
    // The order of the two steps shows in `small`: 63 goes down to 60, a multiple of 4, and is
    // then cut to the maximum of 6. Clamping first would give 4. Bread has no charges, so its
    // offset is dropped, and the sword's step of 1 leaves 7 as it is.
    const Case cases[] = {
        {potion, 7, potion + 4}, {small, 63, small + 6}, {potion, -3, potion}, {potion, 99, potion + 12},
        {bread + 5, 12, bread},  {sword, 7, sword + 7},  {-1, 4, -1},          {-200, 4, -1},
        {kItemTableSize * kChargesPerRecord, 4, -1},  // beyond the table: no item
    };
    for (const Case& c : cases) EXPECT_EQ(SetItemCharges(c.h, c.charges), c.want) << c.h << " " << c.charges;
}

TEST_F(ItemHandleTest, ConsumeAndRecharge) {
    const ItemHandle potion = PutItem(0, {.id = 100, .divisor = 4, .maxCharges = 12});
    const ItemHandle sword = PutItem(1, {.id = 3010, .divisor = 1, .maxCharges = 10});
    const ItemHandle magic = PutItem(2, {.id = 2000, .divisor = 4, .maxCharges = 12});
    const ItemHandle bread = PutItem(3, {.id = 5});
    // Counts are in uses, not charges: one use takes 4, and five uses would take 20 from the
    // remaining 8, so the handle stops at 0 charges and cannot slide into the record before it.
    ItemHandle h = potion + 12;
    EXPECT_FALSE(ConsumeItemCharges(&h, 1));
    EXPECT_EQ(h, potion + 8);
    EXPECT_FALSE(ConsumeItemCharges(&h, 5));
    EXPECT_EQ(h, potion);
    // The sword keeps its 5 charges.
    h = sword + 5;
    EXPECT_FALSE(ConsumeItemCharges(&h, 1));
    EXPECT_EQ(h, sword + 5);
    h = magic + 12;  // heroine 0 cannot use it
    EXPECT_FALSE(ConsumeItemCharges(&h, 1));
    EXPECT_EQ(h, magic + 12);
    // Bread has no charges to spend, so the call returns true and leaves the handle alone; the
    // calls on items with charges return false.
    h = bread;
    EXPECT_TRUE(ConsumeItemCharges(&h, 1));
    EXPECT_EQ(h, bread);
    h = potion + 12;  // a negative count never adds charges
    EXPECT_FALSE(ConsumeItemCharges(&h, -3));
    EXPECT_EQ(h, potion + 12);

    // Three uses would add 12 to the 10 charges, but the maximum of 12 stops them. The result says
    // whether the handle changed, so a full item or a count of 0 gives false.
    h = potion + 10;
    EXPECT_TRUE(RechargeItem(&h, 3));
    EXPECT_EQ(h, potion + 12);
    EXPECT_FALSE(RechargeItem(&h, 1));  // full
    h = potion + 4;
    EXPECT_FALSE(RechargeItem(&h, 0));
    EXPECT_TRUE(RechargeItem(&h, 1));
    EXPECT_EQ(h, potion + 8);
    h = -1;
    EXPECT_FALSE(RechargeItem(&h, 1));
    // An item without charges counts as full, while no item does not.
    EXPECT_TRUE(IsItemFull(bread));
    EXPECT_FALSE(IsItemFull(-1));
}

TEST_F(ItemHandleTest, InitialChargesByRule) {
    struct Case { int rule; int divisor; int maxCharges; uint32_t draw; int want; };
    // `draw` is the raw word NextRandom will return. WithRemainder(10000, 5000) is 10005000, which
    // leaves 5000 modulo 10000. Rolled amounts end on a multiple of 4 here: under rule 240 a
    // remainder of 19 becomes 16.
    const Case cases[] = {
        {12, 4, 63, 0, 12},                         // fixed
        {100, 4, 63, WithRemainder(10000, 5000), 28},  // u = 0: 7 uses of 4
        {100, 4, 63, WithRemainder(10000, 0), 12},     // u = -2: 3 uses
        {100, 4, 12, WithRemainder(10000, 5000), 12},  // clamped to the maximum
        {150, 4, 63, WithRemainder(10000, 7000), 24},  // 25, down to the unit
        {150, 4, 63, WithRemainder(10000, 0), 8},
        {240, 4, 63, WithRemainder(20, 19), 16},       // 0 … 19, down to the unit
        {200, 4, 63, WithRemainder(4, 3), 0},
        {231, 4, 63, WithRemainder(10000, 5000), 4},   // 4 × 4 × 0.25
        {10900, 8, 63, WithRemainder(100, 5), 4},      // divisor - step
        {10900, 8, 63, WithRemainder(100, 55), 8},     // step × 2
        {10900, 8, 63, WithRemainder(100, 56), 4},
        {10900, 8, 63, WithRemainder(100, 20), 0},     // 1, down to the unit
        {300, 4, 63, 0, 0},                            // unknown rule
    };
    for (const Case& c : cases) {
        // Each pass overwrites record 0 and feeds the generator again, since a roll may use up the
        // fed word. The handle goes in with 3 charges to show that the roll replaces old charges
        // and does not add to them.
        const ItemHandle h = PutItem(0, {.id = 100, .divisor = c.divisor, .maxCharges = c.maxCharges, .rule = c.rule});
        FeedRandom({c.draw});
        EXPECT_EQ(RollInitialCharges(h + 3), h + c.want) << "rule " << c.rule;
    }
    const ItemHandle bread = PutItem(1, {.id = 5, .rule = 100});
    // Rule 100 draws a number for items with charges. Reading 77 back afterwards proves that the
    // item without charges left the generator untouched.
    FeedRandom({77u});
    EXPECT_EQ(RollInitialCharges(bread), bread);
    EXPECT_EQ(NextRandom(), 77u);  // nothing was drawn
    EXPECT_EQ(RollInitialCharges(-1), -1);
}

TEST_F(ItemHandleTest, PowerUpAmounts) {
    const ItemHandle material = PutItem(0, {.id = 20001, .v1 = 10, .v3 = 2});
    const ItemHandle same = PutItem(1, {.id = 100, .divisor = 4, .maxCharges = 60, .v3 = 2});
    const ItemHandle other = PutItem(2, {.id = 101, .divisor = 4, .maxCharges = 60, .v3 = 3});
    const ItemHandle plain = PutItem(3, {.id = 102, .divisor = 4, .maxCharges = 60, .v3 = 0});
    const ItemHandle crystal = PutItem(4, {.id = 900, .divisor = 4, .maxCharges = 16, .v1 = 2});
    const ItemHandle hollow = PutItem(5, {.id = 901, .v1 = 2});  // no charges
    // Against a base of 10 × 4 = 40, equal value3 doubles the amount to 80, different values halve
    // it to 20, and a target with value3 of 0 gets 60. The 80 is more than the target's maximum of
    // 60, so the amount is not limited to the free room.
    EXPECT_EQ(GetPowerUpAmount(material, same), 80);
    EXPECT_EQ(GetPowerUpAmount(material, other), 20);
    EXPECT_EQ(GetPowerUpAmount(material, plain), 60);
    EXPECT_EQ(GetPowerUpAmount(material, same + 60), 0);  // full
    EXPECT_EQ(GetPowerUpAmount(-1, same), 0);
    EXPECT_EQ(GetPowerUpAmount(crystal + 8, same), 16);   // ceil(8 × 2 / 4) × 4
    EXPECT_EQ(GetPowerUpAmount(hollow, same), 0);         // no division by zero
}

TEST_F(ItemHandleTest, WeaponPowerFallsWithCharges) {
    const ItemHandle herb = PutItem(0, {.id = 100, .divisor = 4, .maxCharges = 12, .v2 = 3.0});
    const ItemHandle bare = PutItem(1, {.id = 3010, .v2 = 2.0});
    struct Case { int maxCharges; double emptyShare; };
    // `emptyShare` is the part of value2 left at 0 charges. It shrinks as the maximum grows: 2.0 ×
    // 0.43 = 0.86 for a maximum of 30, but 1.40 for a maximum of 1.
    const Case cases[] = {{1, 0.70}, {30, 0.43}, {63, 0.32}};
    for (const Case& c : cases) {
        const ItemHandle w = PutItem(2, {.id = 3011, .divisor = 1, .maxCharges = c.maxCharges, .v2 = 2.0});
        EXPECT_DOUBLE_EQ(GetChargeScaledPower(w + c.maxCharges), 2.0);
        EXPECT_NEAR(GetChargeScaledPower(w), 2.0 * c.emptyShare, 0.01) << c.maxCharges;
    }
    const ItemHandle w30 = PutItem(2, {.id = 3011, .divisor = 1, .maxCharges = 30, .v2 = 1.0});
    EXPECT_GT(GetChargeScaledPower(w30 + 15), GetChargeScaledPower(w30));
    EXPECT_LT(GetChargeScaledPower(w30 + 15), GetChargeScaledPower(w30 + 30));
    // Item 100 has 0 of 12 charges and still gives its full value2, so the scaling does not reach
    // it. No item gives 1.0, which changes nothing in a product.
    EXPECT_DOUBLE_EQ(GetChargeScaledPower(herb), 3.0);
    EXPECT_DOUBLE_EQ(GetChargeScaledPower(bare), 2.0);  // no charges: no division by zero
    EXPECT_DOUBLE_EQ(GetChargeScaledPower(-1), 1.0);
}
