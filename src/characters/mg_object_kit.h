// Shared steps of the object behaviours of enemies, items and floor services:
// effects at the record, moves and hits in the argument order the behaviours
// are written in, and the sounds made on first use.
#pragma once

#include "characters/mg_contact.h"
#include "characters/mg_motion.h"
#include "characters/mg_table.h"

class StActiveSound;
class StSound;

// Sound object entries of SoundObjectTable. The objects made here on first
// use, and the enemy kinds' entries the shots request (null until a kind
// makes them: the request is skipped).
constexpr int kSndBubble = 84, kSndStunBomb = 88, kSndStunCount = 89, kSndTearShot = 90, kSndMissile = 91,
              kSndBirdSwing = 92, kSndRollingBomb = 93, kSndDrainBurst = 94, kSndFairy = 95, kSndBurstBall = 96,
              kSndTrapFall = 97, kSndArcanciel = 107, kSndArcancielCount = 108;
constexpr int kSndLilyBreath = 10, kSndLilyShot = 12, kSndLilyBreak = 13, kSndShotgun = 61,
              kSndShotgunBreak = 62, kSndAlraBomb = 64, kSndAlraSpear = 72, kSndStarFall = 87,
              kSndGaiaNeedle = 100, kSndGaiaLaser = 102;

// The charge type that shows a charge on its owner for c + 1 frames and then
// fires `type` (c 0 … 255).
constexpr int MakeChargeType(int type, int c) { return 0x5000000 + type * 256 + c; }

namespace mgk {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kNone = -1;             // no full-strength character
constexpr int kNoStatus = -1;         // no status record
constexpr int kSameAsEnemies = -65535;  // power against the heroine
constexpr double kNoPos = -100.0;       // a sound without a position

// Whether this frame is drawn (effects only for the eye are skipped otherwise).
bool Drawn();
// A map effect at the record (height = its z).
void Ef(DungeonSession* s, const MgRecord& r, int type, int group = 0, int parameter = 0, int delay = 0,
        bool skippable = false);
// A map effect at a point.
void EfAt(DungeonSession* s, int type, int group, double x, double y, double z, int parameter = 0, int delay = 0,
          bool skippable = false);
// A map effect at the record following it (its index as the parameter).
void EfFollow(DungeonSession* s, const MgRecord& r, int index, int type, int group);
// The shadow mark drawn under flying objects (ef 24100 with parameter 1).
void Shadow(DungeonSession* s, const MgRecord& r, double height);

// MoveAndCollide of the record's own position with its owner code.
int Move(DungeonSession* s, int index, bool f1, bool f2, bool f3, double contact, double vx, double vy, double vz,
         double barrierRadius = 0.5);

// HitCharactersInArea with a status record index (kNoStatus or outside
// 0 … 43: none) and double powers truncated by the checked conversion.
bool Hit(DungeonSession* s, int index, int full, bool throughWalls, double power, int kind, int cooldown,
         int statusRecord, double heroinePower, double x, double y, double z, double verticalWeight, double reach,
         double scale, double kbSpeed, double kbLift, double direction, double last);

// Heading (radians) from the record to its target.
double HeadingToTarget(const MgRecord& r);
// RandomTable entry of the low 7 bits of e.
int R(long long e);

// A pool sound by file name, at x (-100: no position), or near the heroine.
void Snd(const char* name, double x);
void SndNear(const char* name, double x, double y);
// SoundObjectTable[entry], made from "sound\se\" + name + ".ogg" when `make`
// and still empty; null when missing or not loadable.
StActiveSound* SoundEntry(int entry, const char* name, bool make);
// Requests entry `entry` (when it exists) at x, or near the heroine.
void SndEntry(int entry, double x);
void SndEntryNear(int entry, double x, double y);
// Makes the entry (if needed) and requests it at x.
void SndMade(int entry, const char* name, double x);

// The heroine of the session, or null.
class CharState* HeroineOf(DungeonSession* s);
}  // namespace mgk
