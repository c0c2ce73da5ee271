// The families from 10000 up: until their drawings land they draw nothing
// and none of their types is a one-frame type.
#include "dungeon/map_effect_frame.h"

void DrawItemEffect(EffectFrame&) {}
bool IsOneFrameItemEffect(int) { return false; }
void DrawMagicEffect(EffectFrame&) {}
bool IsOneFrameMagicEffect(int) { return false; }
void DrawAttackEffect(EffectFrame&) {}
bool IsOneFrameAttackEffect(int) { return false; }
void DrawShotEffect(EffectFrame&) {}
bool IsOneFrameShotEffect(int) { return false; }
void DrawStatusMark(EffectFrame&) {}
bool IsOneFrameStatusMark(int) { return false; }
void DrawEnemyKindEffect(EffectFrame&) {}
bool IsOneFrameEnemyKindEffect(int) { return false; }
