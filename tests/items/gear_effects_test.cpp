// Ring and gear effects on the heroine's stat block.
#include "items/gear_effects.h"
#include "items/item_fixture.h"

#include <functional>
#include <vector>

using namespace testing_items;

namespace {
// An item cut down to what the effects read: its id and the values that Make stores as v1, v2 and
// v3. Many effects take them as percentages, so 80 means a factor of 0.8.
struct Gear {
    int id;
    double a = 0.0, b = 0.0, c = 0.0;
};

// The tests compare whole stat blocks, so an effect that also touches a field it should leave
// alone fails too.
class GearEffectTest : public ItemTest {
protected:
    // Puts each item in its own record and returns their handles.
    std::vector<ItemHandle> Make(const std::vector<Gear>& items) {
        std::vector<ItemHandle> handles;
        for (const Gear& g : items) {
            // Records are filled from 1 up, leaving record 0 free. A second Make in the same test
            // writes over the same records, so handles from the first then stand for the new
            // items.
            const int index = static_cast<int>(handles.size()) + 1;
            handles.push_back(PutItem(index, {.id = g.id, .v1 = g.a, .v2 = g.b, .v3 = g.c}));
        }
        return handles;
    }
    // The base block of the current heroine without a session.
    static PlayerStats Base() {
        PlayerStats s;
        ResetPlayerStatBlock(s);  // the heroine's mark, as the item fixture leaves it
        return s;
    }
    static PlayerStats Applied(const std::vector<ItemHandle>& handles) {
        PlayerStats s = Base();
        // The order of the handles counts, since some effects overwrite what an earlier one set.
        for (const ItemHandle h : handles) ApplyGearEffect(h, s);
        return s;
    }
};

// Every row of the effect table, worn as rings (up to three) and gear through
// a rebuild without a session.
struct EffectCase {
    const char* name;
    std::vector<Gear> rings;
    std::vector<Gear> gear;
    std::function<void(PlayerStats&)> expect;  // applied to the base block
};

TEST_F(GearEffectTest, EveryRowThroughARebuild) {
    const std::vector<EffectCase> cases = {
        {"hunger 10000", {{10000, 80}}, {}, [](PlayerStats& s) { s.HungerRate = 0.8; }},
        {"hunger 10003 twice", {{10003, 50}, {10003, 50}}, {}, [](PlayerStats& s) { s.HungerRate = 0.5 * 0.5; }},
        {"magic cost 10012", {{10012, 70}}, {}, [](PlayerStats& s) { s.MagicFullnessCost = 0.7; }},
        {"speed 10021", {{10021, 120, 150}}, {},
         [](PlayerStats& s) {
             // One ring feeds two fields: v1 = 120 gives the speed factor and v2 = 150 the hunger
             // rate.
             s.SpeedFactor = 1.2;
             s.HungerRate = 1.5;
         }},
        {"wait bonus 10031", {{10031, 2.7}, {10031, 2.7}}, {}, [](PlayerStats& s) { s.MagicWaitBonus = 4; }},
        {"take hit 10050, last wins", {{10050, 50}, {10051, 80}}, {}, [](PlayerStats& s) { s.TakeHitFactor = 0.8; }},
        {"damage 12730 twice", {{12730, 80}, {12730, 80}}, {},
         [](PlayerStats& s) { s.DamageTakenFactor = 0.8 * 0.8; }},
        {"inflict 12900", {{12900}}, {},
         [](PlayerStats& s) { s.StatusInflict[0] = s.StatusInflict[5] = 255; }},
        {"inflict 12901 12902 12903", {{12901}, {12902}, {12903}}, {},
         [](PlayerStats& s) {
             for (int st : {1, 2, 4, 9, 6, 3}) s.StatusInflict[st] = 255;
         }},
        {"inflict 12904 after 12900", {{12900}, {12904}}, {},
         [](PlayerStats& s) { std::fill(std::begin(s.StatusInflict), std::end(s.StatusInflict), 200); }},
        {"inflict 12900 after 12904", {{12904}, {12900}}, {},
         [](PlayerStats& s) {
             // 12904 assigns 200 to every state. Worn second it lowers the 255 of 12900; worn
             // first it is overruled for states 0 and 5.
             std::fill(std::begin(s.StatusInflict), std::end(s.StatusInflict), 200);
             s.StatusInflict[0] = s.StatusInflict[5] = 255;
         }},
        {"resist 12950 12951 12952", {{12950}, {12951}, {12952}}, {},
         [](PlayerStats& s) {
             for (int st : {0, 5, 1, 2, 4, 9}) s.regist[st] = 255;
         }},
        {"resist 12953", {{12953}}, {}, [](PlayerStats& s) { s.regist[6] = s.regist[3] = 255; }},
        {"resist 12954, not drain", {{12954}}, {},
         [](PlayerStats& s) {
             // Just states 0 to 9 are set here, so the comparison also fails if the ring changes
             // anything after them.
             for (int st = 0; st < 10; ++st) s.regist[st] = 255;
         }},
        {"magic factors 13000 13010", {{13000, 110, 90}, {13010, 120, 50}}, {},
         [](PlayerStats& s) {
             // Rings with different ids multiply into the same factors. The products are written
             // out because the blocks are compared with ==, and a rounded literal such as 1.32
             // could differ in the last bit.
             s.BasicAttackFactorA = 1.1 * 1.2;
             s.BasicAttackFactorB = 0.9 * 0.5;
         }},
        {"pickup 13020", {{13020}}, {}, [](PlayerStats& s) { s.PickupBonusFlag = 1; }},
        {"mines 13030", {{13030}}, {}, [](PlayerStats& s) { s.hitCancelsMagic = 0; }},
        {"fed 16000 twice", {{16000, 800, 50}, {16000, 500, 70}}, {},
         [](PlayerStats& s) {
             // The two values are settled separately: the threshold comes from the second ring and
             // the factor from the first, the smaller one in both cases.
             s.FedThreshold = 500;
             s.FedDamageFactor = 0.5;
         }},
        {"hungry 16020 16021", {{16020, 300.9, 150}, {16020, 200, 120}, {16021, 100, 80}}, {},
         [](PlayerStats& s) {
             // Of two 16020 rings the lower threshold and the higher attack factor count. The 80
             // of 16021 does not lower its attack factor, which keeps its base value.
             s.HungryThreshold[0] = 200;
             s.HungryAttackFactor[0] = 1.5;
             s.HungryThreshold[1] = 100;
         }},
        {"multiplier 16050", {{16050, 3.5, 250}, {16050, 1, 250}}, {},
         [](PlayerStats& s) {
             // The bonus simply adds up, 3.5 + 1. The multiplier loses its fraction after each
             // ring, so the result is 5 and not the 6 that 2.5 × 2.5 would give.
             s.UseItemBonus = 4.5;
             s.AttackMultiplier = 5;  // trunc(2.5 × 1) = 2, then trunc(2.5 × 2)
         }},
        {"luck 18550", {{18550, 1.5}, {18550, 1.5}}, {}, [](PlayerStats& s) { s.Luck = 2; }},
        {"drops 18555", {{18555, 1.9, 2, 3.5}}, {},
         [](PlayerStats& s) {
             // v1 to v3 fill the three chances in order and lose their fractions, so 1.9 becomes 1
             // and 3.5 becomes 3.
             s.HealDropChance[0] = 1;
             s.HealDropChance[1] = 2;
             s.HealDropChance[2] = 3;
         }},
        {"regen 19000 19001", {{19000}, {19001}}, {},
         [](PlayerStats& s) { s.RegenWhenSlow = s.RegenSteady = 1; }},
        {"thrift 19002", {{19002}}, {}, [](PlayerStats& s) { s.ChargeCostFactor = 0.5; }},
        {"reveal 19003 19005", {{19003}, {19005}}, {},
         [](PlayerStats& s) { s.RevealOnEntry[0] = s.RevealOnEntry[2] = 1; }},
        {"reveal 19004", {{19004}}, {}, [](PlayerStats& s) { s.RevealOnEntry[1] = 1; }},
        {"deploy 19006 three times", {{19006}, {19006}, {19006}}, {},
         [](PlayerStats& s) { s.ExtraDeployCount = 3; }},
        {"hp 19100 19111", {{19100, 120, 110}, {19111, 150, 90}}, {},
         [](PlayerStats& s) {
             // v1 scales the hit points and v2 the fullness, and both multiply across the two ids.
             s.HpFactor = 1.2 * 1.5;
             s.FullnessFactor = 1.1 * 0.9;
         }},
        {"hp 19101 19110", {{19101, 200, 50}, {19110, 50, 200}}, {},
         [](PlayerStats& s) {
             s.HpFactor = 2.0 * 0.5;
             s.FullnessFactor = 0.5 * 2.0;
         }},
        {"gear weapon 3105", {}, {{3105}},
         [](PlayerStats& s) {
             // The weapon is made with all values 0, so its factor follows from the id. Element 0
             // is left alone.
             for (int e = 1; e < 9; ++e) {
                 s.dmgmin[e] = 38;  // trunc(51 × 0.75)
                 s.dmgmax[e] = 48;
             }
         }},
        {"gear weapon 3321", {}, {{3321}},
         [](PlayerStats& s) {
             s.dmgmin[0] = 32;  // trunc(40 × 0.8)
             s.dmgmax[0] = 40;  // trunc(51 × 0.8)
             // The other elements start from 51 and 64, so × 0.8 gives 40.8 and 51.2, both cut to
             // whole numbers.
             for (int e = 1; e < 9; ++e) {
                 s.dmgmin[e] = 40;
                 s.dmgmax[e] = 51;
             }
         }},
        {"no effect: 12450, 15310, 19110's neighbour 19112", {{12450, 50, 50}, {15310, 50, 50}, {19112, 50, 50}}, {},
         [](PlayerStats&) {}},
        {"no effect: consumables in the gear", {}, {{100, 50, 50}, {1, 50, 50}, {12730, 80}},
         [](PlayerStats& s) { s.DamageTakenFactor = 0.8; }},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the slots and records, so that nothing worn in the previous row counts in this
        // one.
        ClearItemState();
        std::vector<Gear> all = c.rings;
        all.insert(all.end(), c.gear.begin(), c.gear.end());
        const std::vector<ItemHandle> handles = Make(all);
        for (size_t i = 0; i < c.rings.size(); ++i) RingSlots[i] = handles[i];
        // Make returned the rings first, so the gear's handles start after them.
        for (size_t i = 0; i < c.gear.size(); ++i) GearSlots[i] = handles[c.rings.size() + i];
        RecalcPlayerStats(PlayerStatBlock, nullptr, false);
        // Starting from the base block means that each field a row does not name must come out
        // unchanged.
        PlayerStats expected = Base();
        c.expect(expected);
        EXPECT_TRUE(PlayerStatBlock == expected);
    }
}

TEST_F(GearEffectTest, DeployCountStopsAtFifteen) {
    const ItemHandle h = Make({{19006}})[0];
    PlayerStats s = Base();
    // Each call adds 1, so the last five calls must leave the count at 15.
    for (int i = 0; i < 20; ++i) ApplyGearEffect(h, s);
    EXPECT_EQ(s.ExtraDeployCount, 15);
}

TEST_F(GearEffectTest, ElementalRingScalesItsElementsAndAddsItsBonus) {
    // The hundreds digit of the id is the element, here 5, which takes element 7 along. v2 = 50
    // halves their damage and v1 = 40 feeds the bonus.
    const ItemHandle ring = Make({{12510, 40, 50}})[0];
    for (const int heroine : {MORINE, KEIRA}) {
        SCOPED_TRACE(heroine);
        // Has to come before Base, because the base block depends on the current heroine.
        NOWCHARACTER = static_cast<int8_t>(heroine);
        const PlayerStats base = Base();
        PlayerStats expected = base;
        for (int e : {5, 7}) {
            expected.dmgmin[e] = static_cast<uint8_t>(base.dmgmin[e] / 2);  // 51 → 25, 45 → 22
            expected.dmgmax[e] = static_cast<uint8_t>(base.dmgmax[e] / 2);
        }
        // The bonus of element 5 is stored at index 4. Morine gets 0.7 × 40 / 100 = 0.28, Keira
        // the full 0.4.
        expected.ElementBonus[4] = (heroine == MORINE ? 0.7 : 1.0) * 40 / 100.0;
        EXPECT_TRUE(Applied({ring}) == expected);
    }
    // The loop ended on Keira, and the fixed numbers below are Morine's.
    NOWCHARACTER = MORINE;
    EXPECT_EQ(Applied({ring}).dmgmin[5], 25);
    EXPECT_DOUBLE_EQ(Applied({ring}).ElementBonus[4], 0.28);
}

TEST_F(GearEffectTest, ElementSixAlsoScalesElementEight) {
    PlayerStats expected = Base();
    expected.dmgmin[6] = expected.dmgmin[8] = 40;  // trunc(51 × 0.8)
    expected.dmgmax[6] = expected.dmgmax[8] = 51;
    // Element 8 is scaled along with 6 but gets no bonus of its own; the single entry is 0.7 × 10
    // / 100 = 0.07.
    expected.ElementBonus[5] = 0.7 * 10 / 100.0;
    EXPECT_TRUE(Applied(Make({{12629, 10, 80}})) == expected);
}

TEST_F(GearEffectTest, ElementZeroRingOnlyScalesElementZero) {
    PlayerStats expected = Base();
    expected.dmgmin[0] = 20;  // Morine's 40 and 51, halved
    expected.dmgmax[0] = 25;
    const PlayerStats s = Applied(Make({{12010, 40, 50}}));
    EXPECT_TRUE(s == expected);
    // Bonuses are stored at element - 1, so element 0 has no place and its v1 of 40 goes unused.
    for (const double bonus : s.ElementBonus) EXPECT_EQ(bonus, 0.0);
}

TEST_F(GearEffectTest, OnlyTheElementalPatternCounts) {
    // The ids on both sides of the limits: the last two digits must lie between 10 and 29, and the
    // element between 0 and 6.
    EXPECT_TRUE(IsElementalRingId(12010));
    EXPECT_TRUE(IsElementalRingId(12629));
    EXPECT_FALSE(IsElementalRingId(12009));
    EXPECT_FALSE(IsElementalRingId(12030));
    EXPECT_FALSE(IsElementalRingId(12450));
    EXPECT_FALSE(IsElementalRingId(12710));  // element 7 is no elemental ring
    EXPECT_FALSE(IsElementalRingId(15310));
    EXPECT_FALSE(IsElementalRingId(19110));
    // An id outside the pattern does nothing when applied, even with both values set.
    EXPECT_TRUE(Applied(Make({{12450, 90, 10}})) == Base());
}

TEST_F(GearEffectTest, ScaledBytesAreHeldToAByte) {
    PlayerStats expected = Base();
    // The product is 510, which would wrap to 254 in a byte.
    expected.dmgmin[1] = 255;  // 51 × 10
    expected.dmgmax[1] = 255;
    EXPECT_TRUE(Applied(Make({{12110, 0, 1000}})) == expected);
    expected.dmgmin[1] = expected.dmgmax[1] = 0;  // a negative factor gives 0
    EXPECT_TRUE(Applied(Make({{12110, 0, -50}})) == expected);
}

TEST_F(GearEffectTest, HandlesWithoutARecordDoNothing) {
    // A real ring sits in record 1, so a bad handle that was wrongly led to it would change the
    // block.
    Make({{12730, 50}});
    // Integer division turns -1 / kChargesPerRecord into 0, so a check of the record number alone
    // would take -1 for record 0. The larger handles lie past the records in use and past the
    // table itself.
    for (const ItemHandle h : {-1, -5, -64, ItemCount * kChargesPerRecord, kItemTableSize * kChargesPerRecord + 3,
                               INT32_MAX}) {
        SCOPED_TRACE(h);
        EXPECT_TRUE(Applied({h}) == Base());
    }
    // Handle 0 is record 0, an item like any other.
    PutItem(0, {.id = 12730, .v1 = 50});
    EXPECT_DOUBLE_EQ(Applied({0}).DamageTakenFactor, 0.5);
}
}  // namespace
