#include "dungeon/field_effect_calls.h"

// The map-effect renderer is not part of the game yet: until it is, the field
// shows no map effects and no drawn floor primitives.
void CallDrawMapEffect(DungeonSession*, int) {}
void CallDrawFloorSpinQuads(int, int, int, int, double, double, double) {}
void CallDrawJitteredFan(int, double, double, int) {}
void CallDrawCurvedStrands(int, double, double, double, double, double, double, double, double, double) {}
void CallDrawPulsingGlow(int, int, int) {}
void CallSetTypeElementColour(int) {}
