// Shared pieces of the spell, scroll and attack behaviours: the hit argument
// block, drawn-frame and sound shorthands, the trace cap and small geometry.
#pragma once

#include "characters/char_effects.h"
#include "characters/mg_table.h"
#include "dungeon/map_effects.h"

class Player;

// The longest probe walk one trace may take in a frame (the longest designed
// ray takes 96 steps).
constexpr int kMaxTraceSteps = 256;
// "Same as against enemies" for MgHit::heroinePower.
constexpr double kSamePower = -65535.0;
constexpr double kAwayFromCentre = -100.0;
constexpr double kTwoPiMg = 6.283185307179586;

// One area hit, in the order the behaviours give them.
struct MgHit {
    int full = -1;             // the character taken at factor 1.0; -1 none
    bool throughWalls = false;
    double power = 0.0;        // truncated when dealt
    int kind = 0;
    int cooldown = 1;
    int status = -1;           // StatusInflictTable record, -1 none
    const uint8_t* statusRecord = nullptr;  // or the strengths themselves
    double heroinePower = kSamePower;
    double x = 0.0, y = 0.0, z = 0.0;
    double heightWeight = 1.0;
    double reach = 0.0;
    double scale = 1.0;
    double knockback = 0.0;
    double lift = 0.0;
    double direction = kAwayFromCentre;
    double last = 0.0;
};
// Deals the hit of object `index`; true when somebody was hit.
bool DealMgHit(DungeonSession* session, int index, const MgHit& hit);
// A hit block centred on the record's position.
MgHit HitAt(const MgRecord& r);

// Whether this frame is drawn (decorations only then).
bool DrawnFrame();
// One free copy of a pooled sound of `count` copies, at trunc(x).
void RequestPooled(NamedSound& sound, int count, double x);
// A looped sound: requested while idle, else only moved.
void KeepGoing(NamedSound& sound, double x);
// A sound without a position.
void RequestUnplaced(NamedSound& sound);

// The heroine when the owner is her (index 0 with her in slot 0, not a
// free-class object), else null.
Player* OwningHeroine(DungeonSession* session, const MgOwner& owner);
// Clears held, followOwner, trail and usePending.
void ReleaseMg(MgRecord& r);
// atan2 heading (radians) and elevation (radians) from the record to its target.
double HeadingToTarget(const MgRecord& r);
double ElevationToTarget(const MgRecord& r);
// The record moves `share` of the remaining way to its target.
void MoveShareToTarget(MgRecord& r, double share);
// A map effect of `type` following record `index` (its parameter).
int PlaceFollowing(DungeonSession* session, int index, int group, int type, double x, double y, double z,
                   int delay = 0, bool skippable = false);
// A frame count from a creator value: the checked conversion, held to
// ±1,000,000 so that sums of ages and timings stay inside int.
int TimingValue(double v);
// (NextRandom mod 10000) / 10000.
double UniformDraw();
