// The weapons' fixed parameters (looked up by weapon number 3000 + type mod
// 1000 of the attacking record: 30xx knuckles, 31xx daggers, 32xx sabers,
// 33xx swords, 34xx boomerangs) and the status-infliction table every kind
// of hit passes on.
#pragma once

#include <cstdint>

class CharState;
class DungeonSession;
class StSound;
struct MgRecord;

// Per status 0-10 (poison … drain): the infliction strength 0-255.
constexpr int kStatusInflictRecordCount = 44;
struct StatusInflictRecord {
    uint8_t strength[11] = {};
};
extern StatusInflictRecord StatusInflictTable[kStatusInflictRecordCount];

// Fills the table; runs among the start-up initialisers.
void InitStatusInflictTable();
// The strengths of record `index`; null outside 0-43.
const uint8_t* StatusInflictRecordAt(int index);

// The weapon number of a record's type.
int WeaponNumber(int type);

// The weapon's values; every output is optional (null skips it), and a
// weapon number without a row leaves every output as it was.
void GetWeaponParams(const MgRecord& record, int* specialKind, int* hitAllowance, int* variant, int* scaledCount,
                     double* scaledValue, const uint8_t** statusRecord, StSound** swingSound, StSound** hitSound,
                     double* hitLoad, double* powerFactor);
// The damage of one hit of a weapon attack; it also spends the attack's hit
// allowance (work1 counts the load dealt) and decays its power. True when
// the damage is above 0.
bool ComputeWeaponDamage(int* damage, CharState* attacker, DungeonSession* session, MgRecord& record, int comboStep);
// The damage rule of weapon hits other than the heroine's strokes, for
// weapon number `weapon` with hit allowance n, load dealt `work1` and power.
int WeaponRuleDamage(int weapon, int n, double work1, double power);
// The heroine's combo damage of step `comboStep` (by its remainder 3).
void GetComboStepDamage(const MgRecord& record, int comboStep, int* damage);
// The trail colour and blend mode (1 alpha, 2 additive, 3 subtractive) of
// the weapon of `type`; false only for weapon number 3000.
bool GetWeaponGlowColour(int type, int* red, int* green, int* blue, int* blend, int counter);
// The blade's base point and blade vector of stroke 0-5 at progress t (0-1).
void GetWeaponStrokePoint(const MgRecord& record, int stroke, double t, double* x, double* y, double* z, double* dx,
                          double* dy, double* dz);
