/*
 * Applies one item's effect to a stat block: the handle leads to a record, and the record's ID
 * selects a branch that changes the block in place. Elemental rings are tested first and have
 * their own function; the remaining IDs form a single chain, so one call takes at most one branch.
 * Many branches multiply or add to what the block already holds, so a rebuild must start from base
 * values and apply each item once, or its effect builds up.
 */
#include "items/gear_effects.h"

#include "core/game_state.h"
#include "core/rounding.h"

#include <algorithm>
#include <iterator>
#include <cmath>

namespace {
// These values index StatusInflict and regist directly, so they must agree with the order of those
// arrays.
enum Status : int {
    kPoison = 0, kBurned = 1, kFrozen = 2, kParalysis = 3, kConfuse = 4,
    kDarkness = 5, kCurse = 6, kSleep = 9,
};

bool InRange(int id, int lo, int hi) { return id >= lo && id <= hi; }

// A damage-range byte times a factor: truncated, then held to 0 … 255.
void ScaleByte(uint8_t& b, double factor) {
    const double v = std::trunc(b * factor);
    // The range is tested before the cast because converting an out-of-range double to uint8_t is
    // undefined. A byte of 200 times 1.5 gives 300 and is stored as 255.
    b = v >= 255.0 ? 255 : v > 0.0 ? static_cast<uint8_t>(v) : 0;
}

void ScaleElement(PlayerStats& s, int e, double factor) {
    ScaleByte(s.dmgmin[e], factor);
    ScaleByte(s.dmgmax[e], factor);
}

void ScaleElements(PlayerStats& s, int first, int last, double factor) {
    for (int e = first; e <= last; ++e) ScaleElement(s, e, factor);
}

void ApplyElementalRing(int id, double a, double b, PlayerStats& s) {
    // ID 12315 gives element 3. IsElementalRingId has already limited the ID, so e stays within 0
    // … 6.
    const int e = (id - 12000) / 100;
    // Element 0 has no bonus entry: such a ring only scales its damage bytes.
    if (e >= 1) {
        const double weight = NOWCHARACTER == MORINE ? 0.7 : 1.0;
        // The bonus array starts at element 1, hence e - 1. With a = 20 the ring adds 0.2, or 0.14
        // for MORINE.
        s.ElementBonus[e - 1] += weight * a / 100.0;
    }
    ScaleElement(s, e, b / 100.0);
    // Ring IDs reach only element 6, so elements 7 and 8 get their scaling here, along with 5 and
    // 6.
    if (e == 5) ScaleElement(s, 7, b / 100.0);
    if (e == 6) ScaleElement(s, 8, b / 100.0);
}

void SetInflict(PlayerStats& s, int first, int second) {
    s.StatusInflict[first] = 255;
    s.StatusInflict[second] = 255;
}

void SetResist(PlayerStats& s, int first, int second) {
    s.regist[first] = 255;
    s.regist[second] = 255;
}
}  // namespace

bool IsElementalRingId(int id) {
    if (id < 12000 || id >= 12700) return false;
    // The last two digits decide: 12110 and 12129 pass, while 12109 and 12130 do not.
    const int m = id % 100;
    return m >= 10 && m <= 29;
}

void ApplyGearEffect(ItemHandle h, PlayerStats& s) {
    if (h < 0) return;
    const ItemRecord* r = ItemRecordOf(h);
    if (!r) return;
    const int id = r->id;
    const double a = r->value1;
    const double b = r->value2;
    const double c = r->value3;

    if (IsElementalRingId(id)) {
        ApplyElementalRing(id, a, b, s);
    } else if (InRange(id, 10000, 10003)) {
        s.HungerRate *= a / 100.0;
    } else if (InRange(id, 10010, 10013)) {
        s.MagicFullnessCost *= a / 100.0;
    } else if (InRange(id, 10020, 10021)) {
        s.SpeedFactor *= a / 100.0;
        s.HungerRate *= b / 100.0;
    } else if (InRange(id, 10030, 10032)) {
        s.MagicWaitBonus = TruncToInt(s.MagicWaitBonus + a);
    } else if (InRange(id, 10050, 10051)) {
        // Assigned rather than multiplied, so of several such rings the last one applied counts.
        s.TakeHitFactor = a / 100.0;
    } else if (id == 12730) {
        s.DamageTakenFactor *= a / 100.0;
    } else if (id == 12900) {
        SetInflict(s, kPoison, kDarkness);
    } else if (id == 12901) {
        SetInflict(s, kBurned, kFrozen);
    } else if (id == 12902) {
        SetInflict(s, kConfuse, kSleep);
    } else if (id == 12903) {
        SetInflict(s, kCurse, kParalysis);
    } else if (id == 12904) {
        std::fill(std::begin(s.StatusInflict), std::end(s.StatusInflict), 200);
    } else if (id == 12950) {
        SetResist(s, kPoison, kDarkness);
    } else if (id == 12951) {
        SetResist(s, kBurned, kFrozen);
    } else if (id == 12952) {
        SetResist(s, kConfuse, kSleep);
    } else if (id == 12953) {
        SetResist(s, kCurse, kParalysis);
    } else if (id == 12954) {
        std::fill(s.regist, s.regist + 10, 255);  // not drain
    } else if (id == 13000 || id == 13010) {
        s.BasicAttackFactorA *= a / 100.0;
        s.BasicAttackFactorB *= b / 100.0;
    } else if (id == 13020) {
        s.PickupBonusFlag = 1;
    } else if (id == 13030) {
        s.hitCancelsMagic = 0;
    } else if (id == 16000) {
        s.FedThreshold = TruncToInt(a);
        // The smaller factor is kept, so repeated rings do not multiply their effect; the
        // threshold above is simply replaced.
        s.FedDamageFactor = std::min(s.FedDamageFactor, b / 100.0);
    } else if (id == 16020 || id == 16021) {
        // Each of the two IDs owns one threshold and factor pair, 16020 the first and 16021 the
        // second.
        const int k = id - 16020;
        s.HungryThreshold[k] = TruncToInt(a);
        s.HungryAttackFactor[k] = std::max(s.HungryAttackFactor[k], b / 100.0);
    } else if (id == 16050) {
        s.UseItemBonus += a;
        // The product is truncated as a whole: b = 150 turns a multiplier of 3 into 4, not 4.5.
        s.AttackMultiplier = TruncToInt(b / 100.0 * s.AttackMultiplier);
    } else if (id == 18550) {
        s.Luck = TruncToInt(s.Luck + a);
    } else if (id == 18555) {
        s.HealDropChance[0] = TruncToInt(s.HealDropChance[0] + a);
        s.HealDropChance[1] = TruncToInt(s.HealDropChance[1] + b);
        s.HealDropChance[2] = TruncToInt(s.HealDropChance[2] + c);
    } else if (id == 19000) {
        s.RegenWhenSlow = 1;
    } else if (id == 19001) {
        s.RegenSteady = 1;
    } else if (id == 19002) {
        // A fixed value, so a second such item changes nothing.
        s.ChargeCostFactor = 0.5;
    } else if (InRange(id, 19003, 19005)) {
        s.RevealOnEntry[id - 19003] = 1;
    } else if (id == 19006) {
        // The sum is formed as an int and limited before it is narrowed, so the count cannot wrap
        // round.
        s.ExtraDeployCount = static_cast<uint8_t>(std::min(s.ExtraDeployCount + 1, kExtraDeployLimit));
    } else if (id == 19100 || id == 19101 || id == 19110 || id == 19111) {
        s.HpFactor *= a / 100.0;
        s.FullnessFactor *= b / 100.0;
    } else if (id == 3105) {
        // Element 0 is left alone here, while the next branch includes it. Minimum and maximum are
        // truncated separately, so 101 becomes 75.
        ScaleElements(s, 1, 8, 0.75);
    } else if (id == 3321) {
        ScaleElements(s, 0, 8, 0.8);
    }
}
