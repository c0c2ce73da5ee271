// Hit allowance, power decay, sounds and damage of the weapon attacks.
#include "characters/char_effects.h"
#include "characters/char_state_db.h"
#include "characters/mg_record.h"
#include "characters/weapons.h"
#include "core/rounding.h"
#include "dungeon/map_effects.h"

#include <algorithm>
#include <cmath>

namespace {
NamedSound SwingKnuckle{"swing_knuckle00"}, HitKnuckle{"hit_knuckle00"};
NamedSound SwingDagger{"swing_dagger00"}, HitDagger{"hit_dagger00"};
NamedSound SwingSaber{"swing_saber00"}, HitSaber{"hit_saber00"};
NamedSound SwingSword{"swing_sword00"}, HitSword{"hit_sword00"};
NamedSound SwingBoomerang{"swing_boomerang00"}, HitBoomerang{"hit_boomerang00"};

// The fixed values of one weapon or weapon family. Each hit adds load to the attack's work1 and
// multiplies its power by one of the two factors; allowance sets how much work1 may gather before
// the attack is spent.
struct WeaponRow {
    int allowance;
    int variant;  // -2: 4 × targetY
    double load;
    double heroineFactor, otherFactor;
    NamedSound* swing;
    NamedSound* hit;
};

// The row of weapon number w, or null (3000, 3100, …, 3500-3999).
const WeaponRow* FindRow(int w) {
    // The rows are static, so the returned pointers stay valid for the whole run.
    static const WeaponRow knuckle{1, -1, 1.0, 0.0, 0.15, &SwingKnuckle, &HitKnuckle};
    static const WeaponRow knuckle3005{1, 2, 1.0, 0.0, 0.15, &SwingKnuckle, &HitKnuckle};
    static const WeaponRow dagger{2, -2, 1.0, 0.65, 0.2, &SwingDagger, &HitDagger};
    static const WeaponRow daggerFast{5, -1, 0.5, 1.0, 0.4, &SwingDagger, &HitDagger};
    static const WeaponRow saber{2, -1, 1.0, 0.3, 0.18, &SwingSaber, &HitSaber};
    static const WeaponRow saber3205{2, -1, 100.0, 0.0, 0.0, &SwingSaber, &HitSaber};
    static const WeaponRow saber3221{2, -1, 1.0, 0.3, 0.18, &SwingKnuckle, &HitKnuckle};
    static const WeaponRow sword{20, -1, 1.0, 0.8, 0.75, &SwingSword, &HitSword};
    static const WeaponRow sword3303{20, -1, 1.0, 0.85, 0.98, &SwingSword, &HitSword};
    static const WeaponRow sword3305{4, -1, 0.0, 1.28, 1.15, &SwingSword, &HitSword};
    static const WeaponRow sword3307{20, -1, 0.0, 1.0, 1.0, &SwingSword, &HitSword};
    static const WeaponRow sword3323{2, -1, 1.0, 0.1, 0.15, &SwingSword, &HitSword};
    static const WeaponRow sword3325{4, -1, 1.0, 0.8, 0.75, &SwingSword, &HitSword};
    static const WeaponRow boomerang{2, -1, 1.0, 0.1, 0.21, &SwingBoomerang, &HitBoomerang};
    static const WeaponRow boomerang3403{3, -1, 1.0, 0.48, 0.21, &SwingBoomerang, &HitBoomerang};
    static const WeaponRow boomerang3405{4, -1, 0.15, 0.99, 0.41, &SwingBoomerang, &HitBoomerang};
    // Single weapons are matched before the families, since 3305 would otherwise get the general
    // sword row.
    switch (w) {
    case 3005: return &knuckle3005;
    case 3105: case 3125: return &daggerFast;
    case 3205: return &saber3205;
    case 3221: return &saber3221;
    case 3303: return &sword3303;
    case 3305: return &sword3305;
    case 3307: return &sword3307;
    case 3323: return &sword3323;
    case 3325: return &sword3325;
    case 3403: return &boomerang3403;
    case 3405: return &boomerang3405;
    default: break;
    }
    // Full hundreds have no weapon row, though the division below would place 3100 among the
    // daggers.
    if (w % 100 == 0) return nullptr;
    switch (w / 100) {
    case 30: return &knuckle;
    case 31: return &dagger;
    case 32: return &saber;
    case 33: return &sword;
    case 34: return &boomerang;
    default: return nullptr;
    }
}

bool IsHeroineAttack(const MgRecord& r) { return r.type >= 2000000 && r.type <= 2999999; }
}  // namespace

// Keeps the last three digits of the type: 2000105 gives weapon 3105.
int WeaponNumber(int type) { return 3000 + type % 1000; }

// Writes the values the caller asks for; a null pointer skips that value. With no row nothing is
// written, and the special kind and status record are set for a few weapons only, so callers must
// fill in defaults beforehand.
void GetWeaponParams(const MgRecord& record, int* specialKind, int* hitAllowance, int* variant, int* scaledCount,
                     double* scaledValue, const uint8_t** statusRecord, StSound** swingSound, StSound** hitSound,
                     double* hitLoad, double* powerFactor) {
    const int w = WeaponNumber(record.type);
    const WeaponRow* row = FindRow(w);
    if (!row) return;
    if (hitAllowance) *hitAllowance = row->allowance;
    // The marker -2 takes the variant from the attack's target height: a targetY of 1.3 gives 5.
    if (variant) *variant = row->variant == -2 ? TruncToInt(4.0 * record.targetY) : row->variant;
    if (hitLoad) *hitLoad = row->load;
    if (powerFactor) *powerFactor = IsHeroineAttack(record) ? row->heroineFactor : row->otherFactor;
    if (swingSound) *swingSound = row->swing->Get();
    if (hitSound) *hitSound = row->hit->Get();
    if (specialKind) {
        if (w == 3123) *specialKind = 3;
        else if (w == 3125) *specialKind = 2;
        else if (w == 3225) *specialKind = 5;
        else if (w == 3325) *specialKind = 6;
    }
    if (statusRecord) {
        // Record 20 inflicts poison at 240, record 9 confusion at 120, and record 39 a mix of five
        // statuses.
        if (w == 3021) *statusRecord = StatusInflictRecordAt(20);
        else if (w == 3221) *statusRecord = StatusInflictRecordAt(9);
        else if (w == 3225) *statusRecord = StatusInflictRecordAt(39);
    }
    // These two are scaled in place, so a second call on the same variables would scale them
    // again. A count of 10 becomes 6.
    if (scaledCount && w == 3305) *scaledCount = TruncToInt(*scaledCount * 0.6666);
    if (scaledValue && w == 3405) *scaledValue *= 100.0;
}

// Works out one hit and wears the attack down. Each call changes the record's work1 and power, so
// it must run once per hit. The number in damage is both input and output, and the result is true
// when damage remains.
bool ComputeWeaponDamage(int* damage, CharState* attacker, DungeonSession* session, MgRecord& record,
                         int comboStep) {
    // A weapon without a row deals one plain hit.
    int n = 1;
    double load = 1.0, factor = 1.0;
    GetWeaponParams(record, nullptr, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &load, &factor);
    // Wear comes before the damage, so even the first hit is reckoned with the load and factor
    // applied.
    record.work1 += load;
    record.power *= factor;
    const int w = WeaponNumber(record.type);
    const int given = damage ? *damage : 0;
    if (w == 3325 && attacker) {
        // Heals the attacker by 30% of the damage passed in, before it is recalculated: 50 gives
        // 15 HP.
        attacker->ChangeHp(TruncToInt(given * 0.3), false, false);
        const double lift = attacker->stats ? attacker->stats->radius : 0.0;
        PlaceMapEffect(session, 1, 64920, attacker->x, attacker->y, attacker->z + lift, attacker->id, 0, false);
    }
    int result = 0;
    const bool heroine = IsHeroineAttack(record);
    // Other attackers get 1.6 times the allowance, rounded up. A dagger with allowance 2 and load
    // 1, starting from 0, is spent on the heroine's second hit but on another attacker's fourth.
    const bool spent = n < 1 || (heroine ? n <= record.work1 : std::ceil(1.6 * n) <= record.work1);
    if (spent) {
        record.power = 0.0;
    } else if (heroine) {
        result = given;
        GetComboStepDamage(record, comboStep, &result);
    } else {
        result = WeaponRuleDamage(w, n, record.work1, record.power);
    }
    if (damage) *damage = result;
    return result > 0;
}

// Damage falls as work1 grows and rises with power. For a dagger with n 2, work1 1 and power 0.2,
// a is 27.06 and b is 31.86; 65% of that, cut to a whole number, is 20.
int WeaponRuleDamage(int w, int n, double work1, double power) {
    const double nn = std::max(n, 1);
    // The flags are 1 or 0, so they switch terms of the formula on and off without branches.
    const double kn = w >= 3001 && w <= 3099 ? 1.0 : 0.0;
    const double bm = w >= 3401 && w <= 3499 ? 1.0 : 0.0;
    const double e = work1 == 0.0 ? 1.0 : 0.0;
    const double f = work1 > 0.0 ? 1.0 : 0.0;
    // The cut stays at 35% until n reaches 40, where 0.05 * 8 overtakes it.
    const double c = std::max(0.35, 0.05 * std::max(0, n / 5));
    const double a = 38.0 - 35.0 * work1 / (1.6 * nn);
    // Weapons 3401 to 3499 keep a quarter of the base and weight power by 2 instead of 24.
    const double b = a * (1.0 - 0.75 * bm) + (24.0 - 22.0 * bm) * power;
    // Weapons 3001 to 3099 gain 60% while work1 is still 0 and lose 0.8 once it is above 0.
    return TruncToInt((b * (1.0 + 0.6 * e * kn) - 0.8 * kn * f) * (1.0 - c));
}

// The three steps repeat, each with its own slope and base. At power 1 they deal 22, 27 and 36.
void GetComboStepDamage(const MgRecord& record, int comboStep, int* damage) {
    if (!damage) return;
    const double p = record.power;
    switch (comboStep % 3) {
    case 0: *damage = TruncToInt(13.0 * p + 9.0); break;
    case 1: *damage = TruncToInt(15.0 * p + 12.5); break;
    case 2: *damage = TruncToInt(22.0 * p + 14.0); break;
    default: break;  // a negative remainder leaves it
    }
}
