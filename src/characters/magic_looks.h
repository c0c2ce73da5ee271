// How the magic objects look to the map-effect renderer: the colour of a
// magic's beams, glows and particles, and the circle a player magic draws
// its trail along.
#pragma once

struct MgRecord;

// The colour of the magic of an object type: the element tint of its
// element digit (the hundreds digit of type mod 1000 for types 2000-6999,
// else the units digit); false, leaving the outputs alone, for digits 6-9.
bool GetMagicAnimation(int type, int* red, int* green, int* blue);

// One point of a player magic's circle.
struct MagicCirclePoint {
    double x = 0.0, y = 0.0, z = 0.0;  // map point (cells) and height
    double scale = 1.0;
};
// The point at progress `progress` (turns round the circle) for the circle
// phase 0-5: on the floor round the object, radius 0.5 + 0.1 × phase cells.
// False for a phase outside 0-5.
bool GetMagicCircleShape(int phase, const MgRecord& object, MagicCirclePoint* out, double progress);
