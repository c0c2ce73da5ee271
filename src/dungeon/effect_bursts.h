// Whole groups of map effects placed at once: the burst of a pressed switch,
// the flash of a red door opening, and rings of one effect spreading from a
// point.
#pragma once

class DungeonSession;

// With counterPop the digits of the switch counter pop (the lock before the
// press).
void PlaceCellBurstEffects(DungeonSession* session, int cellX, int cellY, bool counterPop);
// firstDoor: the first red door of one opening adds the screen-wide flash.
void PlaceCellFlashEffects(DungeonSession* session, int cellX, int cellY, bool firstDoor);
// Rings k = 0, 1, … below ringCount of radius k × radiusStep, effects about
// `spacing` cells apart, ring k delayed by firstDelay + k × delayPerRing.
// Nothing for a spacing of 0 or less; at most 400 effects a ring.
void PlaceEffectRings(DungeonSession* session, int type, int firstDelay, int delayPerRing, double centreX,
                      double centreY, double height, double ringCount, double radiusStep, double spacing,
                      double startAngle);

// Requests the pool sound with that file name (once looked up) at x, or
// without a position at -100.
void RequestNamedSound(const char* name, double x);
