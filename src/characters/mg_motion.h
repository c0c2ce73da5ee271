// Motion of magic objects and character bodies against the floor: the one
// collision step every mover shares, the barrier contacts and a ballistic
// gravity step.
//
// Owner codes read here (see characters/mg_table.h): a code of 0 or more is
// an object of that owner; -65536 … -65237 is a body code, the character
// index - 65536 moving its own body (the heroine's is -65536); any other
// negative code touches nobody.
#pragma once

#include <cstdint>

class DungeonSession;

// Results of MoveAndCollide besides a touched character's index (0 … 299).
constexpr int kMoveFree = -1;
constexpr int kMoveWall = -3;
constexpr int kMoveBelowFloor = -4;
constexpr int kHeroineBodyCode = -65536;

// Whether `ownerCode` is a character moving its own body.
bool IsBodyCode(int ownerCode);
// The body code of character `index`.
constexpr int BodyCodeOf(int index) { return index - 65536; }

// One gravity step of a ballistic motion kept as an elevation angle (turns)
// and a speed.
void StepMgBounce(double& angle, double& speed, double gravity);
// Moves (x, y, z) by (dx, dy, dz) against walls, one-way cells and cell
// obstacles; an object (mgIndex >= 0, radius > 0) also touches characters
// and barrier objects. -1 nothing, 0 … 299 the character touched, -3 stopped,
// -4 below height 0.
int MoveAndCollide(DungeonSession* session, int ownerCode, int mgIndex, double& x, double& y, double& z,
                   bool ignoreObstacles, bool wallsUnlimited, bool passWalls, double radius, double dx, double dy,
                   double dz, double heightWeight);
// Clears the barrier flag of the objects of the other side (or of any side,
// flag 2) within 1.3 × radius of the point.
void CollideWithBarrierMgs(DungeonSession* session, int ownerCode, double x, double y, double z,
                           double heightWeight, double radius);
