// Searches on the live floor: where a pickup may be put, the nearest such
// cell, a random free spot near a character, straight lines through the
// cells, free spawn points and the reflection of a mover off the walls.
// Every search is bounded and never picks a cell outside the floor.
#pragma once

class CharState;
class DungeonSession;

// The write position in the session's ring of recent drops; it lives for
// the whole run and is advanced before each write.
extern int recentDropCursor;

// Placement modes: -2 the cell alone; -1 also no exit among the eight
// neighbours; 0 also no door or block among the four; 1 and above also a
// road, door or large-room floor that cuts no way between its neighbours.
bool CanPlaceObjectAt(DungeonSession* session, int x, int y, int mode);
// The first acceptable cell of the diamond of city-block radius 7 (113 cells).
bool FindFreeCellSpiral(DungeonSession* session, int x, int y, int mode, int* outX, int* outY);
// Puts `code` into the floor object grid at the cell FindFreeCellSpiral
// finds; with `remember` records it in the recent drops.
bool PlaceObjectNear(DungeonSession* session, int x, int y, int code, int mode, bool remember, int* outX,
                     int* outY);
// A random unblocked position within `radius` cells of the character.
bool PickRandomFreePosition(DungeonSession* session, const CharState* character, double radius, double* outX,
                            double* outY);
// Whether the straight line passes no blocking cell (walking: IsCellBlocked;
// flying: IsCellWallNotWell, or always with the floor's no_hit_wall).
bool IsLineClear(const DungeonSession* session, double x1, double y1, double x2, double y2, bool walking);
// A free position on a widening random circle around (x, y).
bool FindSpawnPositionAround(DungeonSession* session, int ownerCode, double* outX, double* outY,
                             int minHeroineDistance, bool strict, double x, double y, double startRadius);
// Turns a mover stopped by a wall: mirrors its velocity off the walls next
// to it, or turns it back, and scales its speed by `factor`.
void AdjustMoveForWalls(DungeonSession* session, double& speed, double& facing, double x, double y, double factor);
