// The map-effect drawing the field renderer calls: one record by slot, the
// overlay group, and the drawing primitives of floor marks. They lead to the
// map-effect renderer.
#pragma once

class DungeonSession;

void CallDrawMapEffect(DungeonSession* session, int slot);
void CallDrawFloorSpinQuads(int planeX, int planeY, int phase1, int phase2, double amplitude1, double amplitude2,
                            double amplitude3);
void CallDrawJitteredFan(int seed, double cellX, double cellY, int age);
void CallDrawCurvedStrands(int count, double x, double y, double height, double radius, double tiltRate,
                           double turnRate, double arcStart, double arcSpan, double seed);
void CallDrawPulsingGlow(int column, int row, int code);
// Sets the draw tint to the element colour of an effect type's element digit.
void CallSetTypeElementColour(int type);
