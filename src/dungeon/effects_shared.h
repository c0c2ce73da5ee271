// Effect bodies that one family of the types from 10000 up defines and
// another reuses.
#pragma once

#include "dungeon/map_effect_frame.h"

// The burst of 20 thin rays of type 10001 round the map point (x, y, h),
// at scaleFactor × the field scale there; drawn on odd ages only.
void DrawRayBurst20(EffectFrame& f, double x, double y, double h, double scaleFactor);
// The swelling ball of type 10002 at the record, additive in a colour,
// over 61 frames.
void DrawSwellingBall(EffectFrame& f, int r, int g, int b);
// The enemy bullets' pictures, types 65000 up (part of the enemy kinds'
// family).
void DrawEnemyBulletEffect(EffectFrame& f);
// The core's glow ring with a count and a reach of its own and larger
// glows, ending the record once `length` frames are over.
void DrawGlowRingOf(EffectFrame& f, int type, int length, int count, double reach);
