// Shared steps of the item objects: the thrown arc of the bombs and the
// behaviours split by file behind the item dispatches.
#pragma once

#include "characters/mg_table.h"

// The thrown arc's start: heading and elevation to the target, the speed,
// no bounce yet and a random spin.
void StartThrownArc(MgRecord& r, double speed);
// One frame of the arc (move with contact 0.89, gravity, bounces, walls,
// sliding after the third bounce); the move's result.
int StepThrownArc(DungeonSession* session, int index, double gravity, double spin);

void UpdateItemBarrageMg(DungeonSession* session, int index, const MgOwner& owner);  // 8070
void UpdateRainbowStrikeMg(DungeonSession* session, int index);                        // 5070
