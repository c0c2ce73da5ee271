// Contacts of magic objects with characters: area hits with a falloff, the
// homing target search, angle and distance to a character, and a ring of
// bullets. Which side an owner code hits is decided by MgSidesOf.
#pragma once

#include <cstdint>

class CharState;
class DungeonSession;

// The sides an owner code hits and the character it never touches.
struct MgSides {
    bool hitsEnemies = false;
    bool hitsHeroine = false;
    int selfIndex = -1;  // -1 none
};
MgSides MgSidesOf(int ownerCode);

// Set by the enemy framework: whether `enemy` ignores hits of the both-sides
// objects of `self` (its parent, when its data carries the parent-immunity
// flag). Null: never.
extern bool (*EnemyIgnoresParentHits)(const CharState* enemy, const CharState* self);

// Deals the blow of object `mgIndex` to every character of the wanted sides
// within `radius` of (x, y, z) with a distance falloff (primary target, any
// index outside 0 … 299 for none, always takes factor 1). True when someone
// was hit.
bool HitCharactersInArea(DungeonSession* session, int mgIndex, int primaryTarget, bool ignoreWalls, int power,
                         int element, int cooldown, const uint8_t* statusTable, int heroinePower, double x,
                         double y, double z, double heightWeight, double radius, double falloff, double impact,
                         double knockback, double direction, double lift);
// A homing target for `ownerCode` near (x, y, z) + offset; its position
// written out, or false.
bool FindMgTarget(DungeonSession* session, int ownerCode, double& outX, double& outY, double& outZ, bool checkLines,
                  double radius, double x, double y, double z, double offsetX, double offsetY, double offsetZ);
// Angle (turns) and distance (cells) from (x, y) to character `index`; 0
// for an empty slot or an index outside 0 … 299.
double GetAngleToCharacter(const DungeonSession* session, int index, double x, double y);
double GetDistanceToCharacter(const DungeonSession* session, int index, double x, double y);
// Twelve bullets of type 22000 + n from (x, y) in random directions, hitting
// both sides but never their owner.
void SpawnBulletRing(int ownerIndex, DungeonSession* session, uint8_t n, double power, double x, double y);
