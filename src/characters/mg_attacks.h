// The heroine's attack objects: punch, combo steps, strokes, slide and dash
// thrust. Each band step returns its wind-up and end-of-action ages.
#pragma once

#include "characters/mg_table.h"

struct AttackTiming {
    int windUp = -1;
    int end = -1;
    bool removed = false;  // the band removed its record
};

// t = type mod 1000 gives the weapon groups.
struct WeaponGroups {
    double knuckle = 0.0, sword = 0.0, boomerang = 0.0;
};
WeaponGroups WeaponGroupsOf(int type);
// Her target's pitch from (x, y, z) in radians, 0 without a target.
double PitchToAim(const Player& h, double x, double y, double z);

AttackTiming StepPunch(DungeonSession* s, int index, Player& h);
AttackTiming StepComboAttack(DungeonSession* s, int index, Player& h);
AttackTiming StepStroke(DungeonSession* s, int index, Player& h);
AttackTiming StepSlide(DungeonSession* s, int index, Player& h);
AttackTiming StepDashThrust(DungeonSession* s, int index, Player& h);

// The combo step's timings for T (weapon timing), Q (quickness), BM.
struct ComboTimings {
    int windUp, active, end, pose, lifetime, action;
};
ComboTimings ComboStepTimings(int step, double T, int Q, double bm);
