// The one collision step of every mover: magic objects, item effects and the
// characters' own bodies, against walls, one-way cells, cell obstacles,
// characters and barrier objects.
#include "characters/mg_motion.h"

#include "characters/char_state.h"
#include "characters/mg_contact.h"
#include "core/angle.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr double kWallMargin = 0.23;
constexpr double kObstacleRadius = 0.42;
// Kept below one cell, because TestCells looks at the eight cells around the starting one and a
// longer step could jump over a wall unseen.
constexpr double kMaxSubStep = 0.7;
constexpr double kRecoveryStep = 0.13;
constexpr int kRecoveryMinTries = 24;

// Far-off or NaN positions give a cell far outside every floor.
int CellOf(double v) {
    if (!(v > -1.0e8 && v < 1.0e8)) return v > 0.0 ? 100000000 : -100000000;
    return static_cast<int>(std::floor(v + 1024.0)) - 1024;
}

// Whether a cell of `code` stops the mover (the body rules are exactly
// IsCellBlocked's).
bool Blocks(int code, bool body) {
    if (body) return !IsWalkableCode(code);
    if (code < 0) return false;
    if (code >= 15 && code <= 19) return false;  // wells
    if (code >= 30 && code <= 299) return false; // room cells, doors and barriers
    return true;
}

// The character contact of an object: the first character of its sides that
// this object has not touched yet gets a contact mark.
int TouchCharacters(DungeonSession* s, int ownerCode, int mgIndex, double x, double y, double z, bool passWalls,
                    double radius, double heightWeight) {
    const MgSides sides = MgSidesOf(ownerCode);
    const CharState* self =
        sides.selfIndex >= 0 && sides.selfIndex < kSessionCharacterCount ? s->characters[sides.selfIndex] : nullptr;
    CharState** found[3] = {};
    const int n = s->FindCharactersInArea(found, 3, !passWalls, sides.hitsHeroine ? 1 : 0, 0,
                                          sides.hitsEnemies ? 65535 : 0, self, x, y, z, heightWeight, 0.0, radius,
                                          0.0);
    const MgRecord& mg = s->mgs[mgIndex];
    if (mg.type == 0) return kMoveFree;
    const bool bothSides = sides.hitsEnemies && sides.hitsHeroine;
    for (int i = 0; i < n; ++i) {
        CharState* c = *found[i];
        if (!c) continue;
        bool touched = false;
        for (const RecentHit& r : c->recentHits) {
            // Slot, type and owner code must all match, so another object that later takes the
            // same slot is not mistaken for this one. A mark whose cooldown is 1 no longer counts.
            if (r.cooldown != 1 && r.mgIndex == mgIndex && r.mgType == mg.type && r.ownerCode == ownerCode)
                touched = true;
        }
        if (touched) continue;
        if (bothSides && !c->IsHeroine() && EnemyIgnoresParentHits && EnemyIgnoresParentHits(c, self)) continue;
        CharState::RecordHit(c->recentHits, mgIndex, mg.type, ownerCode, 0);
        return c->id;
    }
    return kMoveFree;
}

// The cell tests of one sub-step; the flags of what pushed the point.
int TestCells(DungeonSession* s, bool body, bool ignoreObstacles, int startCode, int cx, int cy, double dx,
              double dy, double& x, double& y, double& z, double z0, double h, int flags) {
    double m = kWallMargin;
    // Codes 30 to 89 hold a round obstacle at the cell centre. A body 0.3 east of the centre is
    // moved out to 0.42 in the same direction; an object gets flag 16 and keeps its place. At d =
    // 0 there is no direction to push in.
    if (startCode >= 30 && startCode <= 89 && !ignoreObstacles) {
        const double ox = x - (cx + 0.5), oy = y - (cy + 0.5);
        const double d = std::sqrt(ox * ox + oy * oy);
        if (d > 0.0 && d < kObstacleRadius) {
            flags |= 16;
            if (body) {
                x = cx + 0.5 + ox / d * kObstacleRadius;
                y = cy + 0.5 + oy / d * kObstacleRadius;
            }
        }
    }
    if (Blocks(startCode, body)) {
        flags |= 64;
        // z0 is the height before this step: a mover coming down from above the wall top is left
        // 0.03 over it, while one that was already below is not lifted.
        if (z <= h && z0 > h) z = h + 0.03;
    }
    // Sides: west, north, east, south.
    int sideMask = 0;
    const int sideX[4] = {cx - 1, cx, cx + 1, cx};
    const int sideY[4] = {cy, cy - 1, cy, cy + 1};
    const bool away[4] = {dx > 0, dy > 0, dx < 0, dy < 0};
    // Codes that let a mover in from this cell: the western neighbour admits with code 5, and once
    // inside, MoveAndCollide refuses eastward motion back out of it.
    const int admits[4] = {5, 6, 7, 8};
    for (int i = 0; i < 4; ++i) {
        if (away[i]) continue;
        const int code = GetFloorCell(s, sideX[i], sideY[i]);
        if (code == admits[i] || !Blocks(code, body)) continue;
        sideMask |= 1 << i;
        // The test also catches a point that has crossed the border: in cell 7 with a wall to the
        // west, x = 7.1 and x = 6.8 both become 7.23.
        if (i == 0 && x < cx + m) x = cx + m, flags |= 1;
        if (i == 1 && y < cy + m) y = cy + m, flags |= 2;
        if (i == 2 && x > cx + 1 - m) x = cx + 1 - m, flags |= 4;
        if (i == 3 && y > cy + 1 - m) y = cy + 1 - m, flags |= 8;
    }
    if (!body) m = 0.0;
    // Corners: north-west, north-east, south-east, south-west.
    const int cornerX[4] = {cx - 1, cx + 1, cx + 1, cx - 1};
    const int cornerY[4] = {cy - 1, cy - 1, cy + 1, cy + 1};
    const bool cornerAway[4] = {dx > 0 && dy > 0, dx < 0 && dy > 0, dx < 0 && dy < 0, dx > 0 && dy < 0};
    const int cornerSides[4] = {3, 6, 12, 9};
    for (int i = 0; i < 4; ++i) {
        if (cornerAway[i] || flags == cornerSides[i]) continue;
        if (!Blocks(GetFloorCell(s, cornerX[i], cornerY[i]), body)) continue;
        const bool west = i == 0 || i == 3;
        const bool north = i == 0 || i == 1;
        const double bx = west ? cx + m : cx + 1 - m;
        const double by = north ? cy + m : cy + 1 - m;
        const bool inX = west ? x < bx : x > bx;
        const bool inY = north ? y < by : y > by;
        if (!(inX && inY)) continue;
        // If the neighbour on the x side blocks as well, the corner continues that wall, so x is
        // pushed and the mover slides on along y; otherwise y is pushed.
        const bool alongX = (sideMask & (west ? 1 : 4)) != 0;
        if (alongX) x = bx;
        else y = by;
        flags |= 32;
        break;
    }
    return flags;
}

// A body that began inside a blocking cell and moved: back along the line
// toward where it started, to the first free cell.
bool WalkBackToFreeCell(const DungeonSession* s, double& x, double& y, double x0, double y0) {
    const double d = std::hypot(x - x0, y - y0);
    if (d <= 0.0) return false;
    const int tries = std::max(static_cast<int>(d / kRecoveryStep) + 1, kRecoveryMinTries);
    const double sx = x, sy = y;
    for (int k = 0; k <= tries; ++k) {
        // The clamp makes the last try land on the start exactly: for d = 0.3 the distances tried
        // are 0, 0.13, 0.26 and 0.3. The first is the new position itself, which is kept when its
        // cell is free.
        const double t = std::min(k * kRecoveryStep, d) / d;
        const double px = sx + (x0 - sx) * t, py = sy + (y0 - sy) * t;
        if (!IsCellBlocked(s, CellOf(px), CellOf(py))) {
            x = px;
            y = py;
            return true;
        }
        if (t >= 1.0) break;
    }
    x = x0;
    y = y0;
    return false;
}
}  // namespace

bool IsBodyCode(int ownerCode) { return ownerCode >= -65536 && ownerCode <= -65237; }

// Splits the speed, takes gravity from the vertical part, keeps the horizontal one and joins them
// again. Level flight at 0.5 with gravity 0.1 gives the parts 0.5 and -0.1, so an angle of about
// -0.031 turns and a speed of about 0.51. Vertical motion is handled apart, because the closing
// division by the cosine would break down there.
void StepMgBounce(double& angle, double& speed, double gravity) {
    const double a = WrapTurn(angle);
    if (a == 0.25) {
        speed -= gravity;
        // At the top of a rise the overshoot becomes falling speed: 0.05 less a gravity of 0.08
        // turns into 0.03 downward, so the speed stays positive.
        if (speed <= 0.0) {
            angle = -0.25;
            speed = -speed;
        }
        return;
    }
    const double c = a == 0.0 ? 1.0 : TableCos(kTwoPi * a);
    const double h = speed * c;
    // A vertical motion has no horizontal part to keep.
    if (std::fabs(h) < 1e-12) {
        const double sn = TableSin(kTwoPi * a);
        if (sn > 0.0) {
            speed -= gravity;
            if (speed <= 0.0) {
                angle = -0.25;
                speed = -speed;
            } else {
                angle = 0.25;
            }
        } else {
            angle = -0.25;
            speed += gravity;
        }
        return;
    }
    const double v = (a == 0.0 ? 0.0 : speed * TableSin(kTwoPi * a)) - gravity;
    const double na = std::atan2(v, h) / kTwoPi;
    angle = na;
    speed = h / (na == 0.0 ? 1.0 : TableCos(kTwoPi * na));
}

// Contacts are tested first, at the starting point; then long steps are cut up by recursion, and
// the short rest goes through TestCells. The position is changed in place even when the result is
// not kMoveFree, and touching a character does not by itself hold back that short rest.
int MoveAndCollide(DungeonSession* s, int ownerCode, int mgIndex, double& x, double& y, double& z,
                   bool ignoreObstacles, bool wallsUnlimited, bool passWalls, double radius, double dx, double dy,
                   double dz, double heightWeight) {
    if (!s) return kMoveFree;
    if (dx >= -0.000001 && dx < 0.000001) dx = 0.0;
    if (dy >= -0.000001 && dy < 0.000001) dy = 0.0;
    const bool body = IsBodyCode(ownerCode);
    int result = kMoveFree;
    if (radius > 0.0) {
        if (!body) CollideWithBarrierMgs(s, ownerCode, x, y, z, heightWeight, radius);
        if (mgIndex >= 0 && mgIndex < kMgCount)
            result = TouchCharacters(s, ownerCode, mgIndex, x, y, z, passWalls, radius, heightWeight);
    }
    const double z0 = z;
    z += dz;
    if (z < 0.0 && result == kMoveFree) result = kMoveBelowFloor;
    if (!passWalls) {
        // Each pass halves the step, does one half by recursion and keeps the other: 1.6 cells
        // become 0.8, 0.4 and a last 0.4 done by this call. The height has already changed in
        // full, so the inner calls get dz 0. A contact in one of them drops the distance still
        // left.
        while (std::fabs(dx) + std::fabs(dy) > kMaxSubStep) {
            dx = std::clamp(dx / 2.0, -3.0, 3.0);
            dy = std::clamp(dy / 2.0, -3.0, 3.0);
            const int r = MoveAndCollide(s, ownerCode, mgIndex, x, y, z, ignoreObstacles, wallsUnlimited, false,
                                         radius, dx, dy, 0.0, 0.5);
            if (r != kMoveFree) return r;
        }
    }
    const int cx = CellOf(x), cy = CellOf(y);
    const double x0 = x, y0 = y;
    int code = GetFloorCell(s, cx, cy);
    int flags = 0;
    if (code == 5 && dx > 0) dx = 0.0, flags = 4;
    else if (code == 6 && dy > 0) dy = 0.0, flags = 8;
    else if (code == 7 && dx < 0) dx = 0.0, flags = 1;
    else if (code == 8 && dy < 0) dy = 0.0, flags = 2;
    // Blocks would stop an object standing in a one-way cell, so once the direction rule has been
    // applied the cell is treated as code 101, which is open to objects.
    if (code >= 5 && code <= 8) code = 101;
    x += dx;
    y += dy;
    // Height above which walls no longer matter: 2.225 for an object of radius 0.45, 1.0 for a
    // body of radius 0.
    const double h = wallsUnlimited ? 10000.0 : radius * 0.5 + 1.0 + (body ? 0.0 : 1.0);
    if (!wallsUnlimited && z > h) return result;
    if ((dx == 0.0 && dy == 0.0) || passWalls || (!body && s->no_hit_wall)) return result;
    flags = TestCells(s, body, ignoreObstacles, code, cx, cy, dx, dy, x, y, z, z0, h, flags);
    if (flags != 0 && result == kMoveFree) result = kMoveWall;
    if (body && (flags & 64)) {
        if (x != x0 || y != y0) WalkBackToFreeCell(s, x, y, x0, y0);
        // The start lies in a blocking cell, so being there again means the body is stuck. The
        // search works on copies, and the position changes only if it succeeds.
        if (x == x0 && y == y0) {
            double nx = x, ny = y;
            if (FindSpawnPositionAround(s, ownerCode, &nx, &ny, 0, false, x, y, 0.0)) x = nx, y = ny;
        }
    }
    return result;
}

void CollideWithBarrierMgs(DungeonSession* s, int ownerCode, double x, double y, double z, double heightWeight,
                           double radius) {
    if (!s || radius <= 0.0) return;
    const MgSides mover = MgSidesOf(ownerCode);
    const double reach = 1.3 * radius;
    for (MgRecord& r : s->mgs) {
        if (r.type == 0 || r.barrier == 0 || r.ownerCode == ownerCode) continue;
        const MgSides other = MgSidesOf(r.ownerCode);
        const bool qualifies = (mover.hitsEnemies && other.hitsHeroine) || (mover.hitsHeroine && other.hitsEnemies) ||
                               r.barrier == 2;
        if (!qualifies) continue;
        const double ddx = r.x - x, ddy = r.y - y, ddz = r.z - z;
        // A radius of 0.45 reaches 0.585 cells. The weight applies to the squared height
        // difference, so 0 would ignore height. Just the flag is cleared; the record stays in the
        // table.
        if (std::sqrt(ddx * ddx + ddy * ddy + heightWeight * ddz * ddz) < reach) r.barrier = 0;
    }
}
