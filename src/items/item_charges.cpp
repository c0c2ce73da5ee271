// Charges drawn for new items, power-up amounts and weapon power.
#include "core/angle.h"
#include "core/random.h"
#include "core/rounding.h"
#include "items/item_handle.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace {
// A fresh random fraction in [0, 1) with four decimals.
double RandomFraction() { return static_cast<double>(NextRandom() % 10000) / 10000.0; }

// Converting NaN or an out-of-range double to int is undefined, so NaN becomes 0 and the rest is
// held to the int range first.
int ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The starting value of a rule, before rounding; draws at most once.
double InitialChargeValue(const ItemRecord& r, int step) {
    const int rule = r.chargeRule;
    const int divisor = r.chargeDivisor;
    // Rules 0 to 63 are the charge count itself and use up no random number.
    if (rule <= kMaxHandleCharges) return rule;
    switch (rule) {
    case 100: {  // 3 … 7 uses, most often 7
        // u runs from -2 to just under 2, so 7 - u² stays within 3 to 7. A fraction of 0.25 gives
        // u = -1 and 6 uses, which is 24 charges at step 4.
        const double u = 4.0 * RandomFraction() - 2.0;
        return RoundHalfUp(7.0 - u * u) * step;
    }
    case 150: {  // 8 … 25, most often near 25
        // A fraction of 0 gives d² = 0.49 and so 8; a fraction of 0.7 gives the peak of 25.
        const double d = RandomFraction() - 0.7;
        return 25.0 - 17.0 * d * d / 0.49;
    }
    case 200: case 210: case 220: case 230: case 240: {
        // The tens digit picks the multiple: rule 220 with divisor 4 draws from 0 to 11. The test
        // for a positive modulus keeps % away from zero.
        const int modulus = ((rule - 200) / 10 + 1) * divisor;
        return modulus > 0 ? static_cast<double>(NextRandom() % static_cast<uint32_t>(modulus)) : 0.0;
    }
    case 201: case 211: case 221: case 231: {
        // Squaring one draw favours low results: rule 211 with divisor 4 and a fraction of 0.5
        // gives 8 × 0.25 = 2.
        const double r2 = RandomFraction();
        return std::trunc(((rule - 200) / 10 + 1) * divisor * r2 * r2);
    }
    case 10900: {
        const int p = static_cast<int>(NextRandom() % 100);
        // May be negative when the divisor is below the step; SetItemCharges then raises it to 0.
        if (p < 10) return divisor - step;
        if (p >= 55) return step * (1 + p % 2);
        return 1.0;
    }
    default: return 0.0;
    }
}
}  // namespace

ItemHandle RollInitialCharges(ItemHandle h) {
    const ItemRecord* r = ItemRecordOf(h);
    if (!r) return -1;
    if (GetMaxCharges(h) == 0) return SetItemCharges(h, 0);
    // The rule's value may lie off the unit or above the maximum, and SetItemCharges settles both:
    // 22 at unit 4 becomes 20.
    return SetItemCharges(h, RoundHalfUp(InitialChargeValue(*r, GetChargesPerUse(h))));
}

int GetPowerUpAmount(ItemHandle m, ItemHandle t) {
    const ItemRecord* material = ItemRecordOf(m);
    const ItemRecord* target = ItemRecordOf(t);
    // A target without charges counts as full, so it also ends here.
    if (!material || !target || IsItemFull(t)) return 0;
    const int step = GetChargesPerUse(t);
    if (material->id == kPowerUpMaterialIds[0] || material->id == kPowerUpMaterialIds[1]) {
        // These grow with their own charges; without charges they add nothing.
        if (material->chargeDivisor == 0) return 0;
        // Rounded up to whole uses before the step: 6 charges, value1 1.5 and divisor 4 give 2.25,
        // so 3 uses, or 12 charges at step 4.
        const double uses = HandleCharges(m) * material->value1 / material->chargeDivisor;
        return ClampToInt(std::ceil(uses) * step);
    }
    double amount = material->value1;
    const int km = ClampToInt(material->value3);
    const int kt = ClampToInt(target->value3);
    // A value3 of 1 or more is compared between the two. With value1 2 and step 4, equal values
    // add 16, different ones 4, and a target without one 12.
    if (km >= 1) {
        if (kt == km) amount *= 2.0;
        else if (kt >= 1) amount *= 0.5;
        else amount *= 1.5;
    }
    return ClampToInt(std::floor(amount * step));
}

double GetChargeScaledPower(ItemHandle h) {
    const ItemRecord* r = ItemRecordOf(h);
    if (!r) return 1.0;
    if (!IsWeaponId(r->id)) return r->value2;
    const int step = GetChargesPerUse(h);
    const int maximum = GetMaxCharges(h);
    // A weapon without charges keeps its whole power.
    if (maximum / step == 0) return r->value2;
    // The larger the maximum, the more an empty weapon loses: 63 gives t = 1 and s near 0.68,
    // leaving about 0.32 of value2.
    const double t = std::clamp((maximum + 25) / 88.0, 0.0, 1.0);
    const double s = 0.68 * TableSin(t * std::numbers::pi / 2.0);
    // A handle above its maximum makes f exceed 1; the clamp below then stops at value2.
    const double f = static_cast<double>(HandleCharges(h) / step) / (maximum / step);
    return r->value2 * std::clamp(1.0 + s * (f - 1.0), 0.0, 1.0);
}
