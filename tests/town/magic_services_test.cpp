// The magic shop's three services over a small hand-made item table: which
// bag entries they offer, which targets they take, and what the attached
// materials make of a target.
#include "items/item_fixture.h"
#include "town/magic_services.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using testing_items::PutItem;

// Builds a few item records for each service and calls the service directly, with no shop or bag
// around it. A test either offers handles and reads the two lists, index 0 for candidates and
// index 1 for materials, or sets a target and computes from a list of attached handles. SetTarget
// comes first, because ComputeResult works the result out afresh from that target and not from the
// previous result. listLast holds the index of a list's last entry, so one entry reads 0 and an
// empty list -1.
class MagicServicesTest : public testing_items::ItemTest {
protected:
    // A record's own handle means zero charges, and the charges are added to it. They have to stay
    // below 64, where the next record's handles begin.
    static ItemHandle H(ItemHandle record, int charges) { return record + charges; }
    // Offers each handle once, as the bag would.
    static void Offer(MagicStoreSeed& s, const std::vector<ItemHandle>& handles) {
        // Without this a second offer in the same test would add to the old lists, and listLast
        // would count both.
        s.ClearCandidates();
        for (const ItemHandle h : handles) {
            const ItemSlot slot{h, 1};
            s.OfferItem(&slot);
        }
    }
    static void Compute(MagicStoreSeed& s, const std::vector<int>& attached, bool quiet = false) {
        s.ComputeResult(attached.data(), static_cast<int>(attached.size()), quiet);
    }
};

// ---- 魔力増幅 ----

class PowerUpTest : public MagicServicesTest {
protected:
    void SetUp() override {
        MagicServicesTest::SetUp();
        potion = PutItem(0, {.id = 100, .divisor = 4, .maxCharges = 28});
        crystal = PutItem(1, {.id = 900, .divisor = 4, .maxCharges = 16, .v1 = 1.0});
        scrap = PutItem(2, {.id = 20000, .v1 = 10.0});
        // The maximum of 50 is no multiple of the 40 charges one scrap gives here (10.0 times the
        // divisor 4), so the second scrap is only partly used.
        jar = PutItem(3, {.id = 120, .divisor = 4, .maxCharges = 50});
        rod = PutItem(4, {.id = 3001, .divisor = 1, .maxCharges = 8});
        bread = PutItem(5, {.id = 1});
    }
    ItemHandle potion = -1, crystal = -1, scrap = -1, jar = -1, rod = -1, bread = -1;
    MSS_POWERUP s;
};

// The jar starts empty: 0 + 40 + 40 is cut to 50. lastAmount still reports the full 40 of the
// second material, not the 10 charges that fitted.
TEST_F(PowerUpTest, TwoMaterialsOfFortyFillATargetOfFiftyAndTheSurplusIsLost) {
    ASSERT_TRUE(s.SetTarget(jar));
    Compute(s, {scrap, scrap});
    EXPECT_EQ(s.result, H(jar, 50));
    EXPECT_EQ(s.lastAmount, 40);
}

// The potion goes 4 + 16 = 20, then 20 + 16 = 36, cut to its maximum of 28. The later return to 20
// with one crystal shows that taking a material back needs no undo step, only a new computation
// from the target.
TEST_F(PowerUpTest, ACrystalAddsItsUsesAndTheSecondFillsThePotion) {
    ASSERT_TRUE(s.SetTarget(H(potion, 4)));
    EXPECT_EQ(s.before, H(potion, 4));
    EXPECT_EQ(s.lastAmount, 0);
    Compute(s, {H(crystal, 16)});
    EXPECT_EQ(s.result, H(potion, 20));
    EXPECT_EQ(s.lastAmount, 16);  // shown as "+4.00": 16 charges over the divisor 4
    EXPECT_TRUE(s.IsValidTarget(s.result));
    Compute(s, {H(crystal, 16), H(crystal, 16)});
    EXPECT_EQ(s.result, H(potion, 28));
    EXPECT_FALSE(s.IsValidTarget(s.result));
    // A take-back recomputes quietly: lastAmount stays.
    s.lastAmount = 99;
    Compute(s, {H(crystal, 16)}, true);
    EXPECT_EQ(s.result, H(potion, 20));
    EXPECT_EQ(s.lastAmount, 99);
}

TEST_F(PowerUpTest, AMaterialThatAddsNothingLeavesLastAmountAndTheListStopsAtMinusOne) {
    ASSERT_TRUE(s.SetTarget(H(potion, 4)));
    Compute(s, {H(crystal, 16), H(crystal, 0)});  // no charges: adds nothing
    EXPECT_EQ(s.lastAmount, 16);
    EXPECT_EQ(s.result, H(potion, 20));
    // The crystal after the -1 is not counted, so the result falls back to the target itself.
    Compute(s, {-1, H(crystal, 16)});
    EXPECT_EQ(s.result, H(potion, 4));
}

TEST_F(PowerUpTest, FullTargetsAndItemsWithoutChargesAreRefused) {
    EXPECT_FALSE(s.SetTarget(H(potion, 28)));
    EXPECT_FALSE(s.SetTarget(bread));
    EXPECT_FALSE(s.SetTarget(-1));
    // A refused target is not stored; -1 is still there from the start.
    EXPECT_EQ(s.target, -1);
}

// The rod has a maximum of 8 charges and was offered empty, yet it enters neither list, so room
// for charges alone does not make a candidate. The scrap is a material only, and the bread,
// without charges or value, is nothing.
TEST_F(PowerUpTest, ACrystalWithChargesIsBothACandidateAndAMaterialAndWeaponsAreNeither) {
    Offer(s, {H(crystal, 8), H(potion, 4), rod, scrap, bread});
    EXPECT_EQ(s.listLast[0], 1);
    EXPECT_EQ(s.candidates[0].handle, H(crystal, 8));
    EXPECT_EQ(s.candidates[1].handle, H(potion, 4));
    EXPECT_EQ(s.listLast[1], 1);
    EXPECT_EQ(s.materials[0].handle, H(crystal, 8));
    EXPECT_EQ(s.materials[1].handle, scrap);
}

// ---- 魔法陣強化 ----

class ForceUpTest : public MagicServicesTest {
protected:
    void SetUp() override {
        MagicServicesTest::SetUp();
        scroll = PutItem(0, {.id = 2000, .divisor = 8, .maxCharges = 32});
        scroll2 = PutItem(1, {.id = 2010, .divisor = 4, .maxCharges = 24});
        charm = PutItem(2, {.id = 3050, .divisor = 8, .maxCharges = 16});
        charm2 = PutItem(3, {.id = 3052, .divisor = 8, .maxCharges = 16});
        charm4 = PutItem(4, {.id = 3054, .divisor = 8, .maxCharges = 8});
        crystal = PutItem(5, {.id = kSpellCrystalId});
        // This record serves twice: it has no next tier itself, and its id stands ten above
        // scroll2's, which must still not be raised to it.
        lonely = PutItem(6, {.id = 2020, .divisor = 4, .maxCharges = 20});  // no 2030
    }
    ItemHandle scroll = -1, scroll2 = -1, charm = -1, charm2 = -1, charm4 = -1, crystal = -1, lonely = -1;
    MSS_FORCEUP s;
};

// One crystal moves id 2000 to 2010 and keeps the 8 charges, as they fit the new maximum of 24.
// The second crystal changes nothing, although id 2020 is in the table.
TEST_F(ForceUpTest, AScrollRisesOneTierWithItsFirstCrystal) {
    ASSERT_TRUE(s.SetTarget(H(scroll, 8)));
    Compute(s, {crystal});
    EXPECT_EQ(s.result, H(scroll2, 8));
    EXPECT_FALSE(s.IsValidTarget(s.result));
    Compute(s, {crystal, crystal});
    EXPECT_EQ(s.result, H(scroll2, 8));
}

// Charms step by two ids: 3050, 3052, 3054. The third crystal finds no 3056 and leaves the result
// where the second put it.
TEST_F(ForceUpTest, ACharmRisesATierPerCrystalUntilTheNextIsMissing) {
    ASSERT_TRUE(s.SetTarget(H(charm, 16)));
    Compute(s, {crystal});
    EXPECT_EQ(s.result, H(charm2, 16));
    Compute(s, {crystal, crystal});
    EXPECT_EQ(s.result, H(charm4, 8));  // the charges cut to the new maximum
    EXPECT_FALSE(s.IsValidTarget(s.result));
    Compute(s, {crystal, crystal, crystal});
    EXPECT_EQ(s.result, H(charm4, 8));
}

// Of the six handles only the scroll and the first charm can still rise. The crystal is a material
// and never a candidate here, so listLast[1] is 0 for its single entry.
TEST_F(ForceUpTest, CandidatesNeedANextTierAndTheOnlyMaterialIsTheSpellCrystal) {
    Offer(s, {scroll, scroll2, lonely, charm, charm4, crystal});
    EXPECT_EQ(s.listLast[0], 1);
    EXPECT_EQ(s.candidates[0].handle, scroll);
    EXPECT_EQ(s.candidates[1].handle, charm);
    EXPECT_EQ(s.listLast[1], 0);
    EXPECT_EQ(s.materials[0].handle, crystal);
    EXPECT_FALSE(s.SetTarget(lonely));
    EXPECT_FALSE(s.IsValidTarget(-1));
}

TEST_F(ForceUpTest, AFullMaterialListKeepsItsTenEntriesAndCountsOnlyThose) {
    // Twelve distinct crystal handles: a record with charges gives each its own.
    ItemTable[HandleRecordIndex(crystal)].maxCharges = 63;
    ItemTable[HandleRecordIndex(crystal)].chargeDivisor = 1;
    std::vector<ItemHandle> bag;
    for (int c = 0; c < 12; ++c) bag.push_back(H(crystal, c));
    Offer(s, bag);
    // The eleventh and twelfth handles are dropped, and the last index stays at 9 instead of
    // counting refused offers.
    EXPECT_EQ(s.listLast[1], 9);
    EXPECT_EQ(static_cast<int>(s.materials.size()), 10);
    EXPECT_EQ(s.materials[9].handle, H(crystal, 9));
    // With all ten entries in use there is no empty one to end the recount, so the capacity has to
    // end it.
    s.ClampCursor();
    EXPECT_EQ(s.listLast[1], 9);
}

// ---- 武器鋳造 ----

class BlacksmithTest : public MagicServicesTest {
protected:
    void SetUp() override {
        MagicServicesTest::SetUp();
        ore1 = PutItem(0, {.id = 22300, .v1 = 1.0});
        ore4 = PutItem(1, {.id = 22301, .v1 = 4.0});
        // The fraction of 20.7 is dropped before the points are spent.
        ore20 = PutItem(2, {.id = 22310, .v1 = 20.7});  // 20 points
        oreBad = PutItem(3, {.id = 22320, .v1 = -4.0});
        ore30 = PutItem(4, {.id = 22400, .v1 = 30.0});
    }
    ItemHandle Weapon(int index, int id, int maximum) { return PutItem(index, {.id = id, .divisor = 1, .maxCharges = maximum}); }
    ItemHandle ore1 = -1, ore4 = -1, ore20 = -1, oreBad = -1, ore30 = -1;
    MSS_BLACKSMITH s;
};

// The last digit of the id decides both numbers: 3025 gets the same 0.5 and 24 as 3005, and the
// even ids 3000 and 3012 get factor 1.0 and no cost.
TEST_F(BlacksmithTest, ChargeFactorsAndRankUpCostsByTheLastDigits) {
    const struct { int id; double factor; int cost; } cases[] = {
        {3001, 1.0, 6}, {3003, 0.75, 10}, {3005, 0.5, 24}, {3007, 0.25, 26}, {3009, 0.2, 26}, {3000, 1.0, 0},
        {3012, 1.0, 0}, {3025, 0.5, 24},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SmithyChargeFactor(c.id), c.factor) << c.id;
        EXPECT_EQ(SmithyRankUpCost(c.id), c.cost) << c.id;
    }
}

// Points times the factor give the charges: 1 x 0.75 shows as 0.75 but adds a whole charge, and 4
// x 0.75 adds exactly 3. The weapon is not full, so no rank-up cost is taken.
TEST_F(BlacksmithTest, AThreeQuarterWeaponGainsThreeChargesFromFourPoints) {
    const ItemHandle rod = Weapon(10, 3003, 12);
    ASSERT_TRUE(s.SetTarget(rod));
    Compute(s, {ore1});
    EXPECT_EQ(s.result, H(rod, 1));
    EXPECT_DOUBLE_EQ(s.shownPower, 0.75);
    Compute(s, {ore4});
    EXPECT_EQ(s.result, H(rod, 3));
    EXPECT_DOUBLE_EQ(s.shownPower, 3.0);
    EXPECT_EQ(s.levelUp, 0);
}

TEST_F(BlacksmithTest, PointsThatOnlyPayTheRankUpCostChangeNothing) {
    const ItemHandle rod = Weapon(10, 3005, 20);
    // The next tier has to exist, or the full rod would be refused as a target.
    Weapon(11, 3007, 24);
    ASSERT_TRUE(s.SetTarget(H(rod, 20)));
    // The cost for 3005 is 24, so the ore's 20 points are all swallowed by it.
    Compute(s, {ore20});
    EXPECT_EQ(s.result, H(rod, 20));
    EXPECT_DOUBLE_EQ(s.shownPower, -1.0);  // "no use..."
    EXPECT_EQ(s.levelUp, 0);
}

// Half of the maximum of 20 is 10, the points needed for the rise once the cost is paid. A rise
// adds 64 to shownPower, on top of the power gained in the new tier. Twelve points therefore give
// the next tier 2 charges.
TEST_F(BlacksmithTest, AFullWeaponRisesAtItsHalfMaximumAndTheRestFillsTheNextTier) {
    const ItemHandle rod = Weapon(10, 3000, 20);
    const ItemHandle next = Weapon(11, 3002, 30);
    ASSERT_TRUE(s.SetTarget(H(rod, 20)));
    Compute(s, {ore30});
    // Cost 0; the 10th point raises it; 20 points are left at factor 1.0.
    EXPECT_EQ(s.result, H(next, 20));
    EXPECT_EQ(s.levelUp, 1);
    EXPECT_DOUBLE_EQ(s.shownPower, 64.0 + 20.0);
    Compute(s, {ore4, ore4});
    EXPECT_EQ(s.result, H(rod, 20));  // 8 points: not yet
    EXPECT_EQ(s.levelUp, 0);
    Compute(s, {ore4, ore4, ore4});  // the count goes on across materials
    EXPECT_EQ(s.result, H(next, 2));
    EXPECT_EQ(s.levelUp, 1);
}

// Id 3021 is in the table, two above 3019, yet 3019 counts as the end of its row. A weapon without
// a next tier is still accepted while it has room: from 9, one of the four points fills it to 10
// and the others are lost.
TEST_F(BlacksmithTest, AFullWeaponWithoutANextTierIsRefused) {
    const ItemHandle top = Weapon(10, 3019, 10);
    Weapon(11, 3021, 10);
    const ItemHandle alone = Weapon(12, 3010, 10);  // no 3012
    EXPECT_FALSE(s.SetTarget(H(top, 10)));
    EXPECT_FALSE(s.SetTarget(H(alone, 10)));
    EXPECT_TRUE(s.SetTarget(H(alone, 9)));
    Compute(s, {ore4});
    EXPECT_EQ(s.result, H(alone, 10));
    EXPECT_FALSE(s.IsValidTarget(s.result));
}

// 60 + 30 would be 90, below the record's maximum of 100, but a 64th charge would turn the handle
// into one of record 11. At 63 the weapon counts as full, and with no next tier it is refused.
TEST_F(BlacksmithTest, AWeaponOfMaximumAbove63StopsAt63AndKeepsItsRecord) {
    const ItemHandle big = Weapon(10, 3030, 100);
    ASSERT_TRUE(s.SetTarget(H(big, 60)));
    Compute(s, {ore30});
    EXPECT_EQ(s.result, H(big, 63));
    EXPECT_EQ(HandleRecordIndex(s.result), 10);
    EXPECT_FALSE(s.IsValidTarget(s.result));
}

// The charges neither drop nor rise, and shownPower is 0.0 here, not the -1.0 that marks points
// without use.
TEST_F(BlacksmithTest, NegativePointsChangeNothing) {
    const ItemHandle rod = Weapon(10, 3001, 8);
    ASSERT_TRUE(s.SetTarget(H(rod, 2)));
    Compute(s, {oreBad});
    EXPECT_EQ(s.result, H(rod, 2));
    EXPECT_DOUBLE_EQ(s.shownPower, 0.0);
}

// The charm's id 3050 keeps it out of the weapons although it holds charges. The ore band includes
// 22400 and ends there: 22401 is left out despite its value.
TEST_F(BlacksmithTest, WeaponsAreCandidatesAndOresOfTheBandMaterials) {
    const ItemHandle rod = Weapon(10, 3001, 8);
    const ItemHandle charm = Weapon(11, 3050, 8);
    const ItemHandle scrap = PutItem(12, {.id = 22401, .v1 = 9.0});
    Offer(s, {rod, charm, ore1, ore30, scrap});
    EXPECT_EQ(s.listLast[0], 0);
    EXPECT_EQ(s.candidates[0].handle, rod);
    EXPECT_EQ(s.listLast[1], 1);
    EXPECT_EQ(s.materials[1].handle, ore30);
}

// The capacities bound each service's material list; the force service's 10 is the limit its
// full-list test runs into.
TEST(MagicServiceNames, NamesAndCapacities) {
    MSS_POWERUP p;
    MSS_FORCEUP f;
    MSS_BLACKSMITH b;
    char name[kMagicServiceNameSize];
    p.GetName(name);
    EXPECT_STREQ(name, "魔力増幅");
    f.GetName(name);
    EXPECT_STREQ(name, "魔法陣強化");
    b.GetName(name);
    EXPECT_STREQ(name, "武器鋳造");
    EXPECT_EQ(p.materialCapacity, 900);
    EXPECT_EQ(f.materialCapacity, 10);
    EXPECT_EQ(b.materialCapacity, 100);
}

TEST(MagicServiceCursor, ClampCursorRecountsAndKeepsTheCursorInTwelveRows) {
    MSS_POWERUP p;
    // The entries are written past OfferItem, so listLast is out of date until ClampCursor counts
    // them. The first handle is 0, which is a real item and not an empty entry.
    for (int i = 0; i < 20; ++i) p.materials[i] = {i * 64, 1};
    p.listCursor[1] = 30;
    p.ClampCursor();
    EXPECT_EQ(p.listLast[1], 19);
    EXPECT_EQ(p.listCursor[1], 19);
    // Twelve rows ending at entry 19 begin at entry 8.
    EXPECT_EQ(p.listScroll[1], 8);
    p.ClearCandidates();
    p.ClampCursor();
    EXPECT_EQ(p.listLast[1], -1);
    // An empty list keeps its cursor at 0, not at its last index of -1.
    EXPECT_EQ(p.listCursor[1], 0);
    EXPECT_EQ(p.listScroll[1], 0);
}
}  // namespace
