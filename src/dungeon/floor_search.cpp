/*
 * Answers placement and line questions from the session's cell grid, and writes to the floor only
 * when PlaceObjectNear lays an object down. CanPlaceObjectAt judges one cell, FindFreeCellSpiral
 * tries it on cells outward from a start, and PlaceObjectNear stores the code in the cell found.
 * The random searches draw points in polar form and keep the first that passes their cell tests,
 * giving up after a fixed number of tries. IsLineClear walks a line cell by cell, and
 * AdjustMoveForWalls changes a mover's speed and facing in place.
 */
#include "dungeon/floor_search.h"

#include "characters/char_state.h"
#include "core/angle.h"
#include "core/random.h"
#include "dungeon/cell_math.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"

#include <cmath>
#include <cstdlib>

int recentDropCursor = 0;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kSpiralRings = 7;
constexpr int kRandomPositionTries = 200;
// The radius grows by 0.35 a try, so the last of the 350 tries lies 0.35 * 349 = 122.15 beyond the
// start radius.
constexpr int kSpawnTries = 350;

// The four orthogonal neighbours in the order -x, -y, +x, +y.
constexpr int kDx[4] = {-1, 0, 1, 0};
constexpr int kDy[4] = {0, -1, 0, 1};
constexpr int kDiagX[4] = {-1, 1, 1, -1};
constexpr int kDiagY[4] = {-1, -1, 1, 1};

bool InsideFloor(const DungeonSession* s, int x, int y) {
    // The grid size is checked besides the floor size because cells are indexed as x *
    // kFloorGridSize + y, where a y past the grid would land in the next column.
    return x >= 0 && y >= 0 && x < s->width && y < s->height && x < kFloorGridSize && y < kFloorGridSize;
}

bool IsExit(int code) { return code == kCellGoal || code == kCellTownExit; }
bool IsDoorOrBlock(int code) { return code == kCellDoorOpen || code == kCellDoorGreen || (code >= 90 && code <= 99); }

// Putting something on (x, y) must not cut a way between its open
// neighbours. The cell counts as a wall meanwhile, so a step between two
// neighbours at right angles (a walking line between their centres) is clear
// exactly when the first one and the corner cell beside both are walkable.
bool PassesDetourTest(const DungeonSession* s, int x, int y) {
    bool open[4];
    bool corner[4];  // corner k lies between neighbours k and k + 1
    for (int k = 0; k < 4; ++k) {
        open[k] = !IsCellBlocked(s, x + kDx[k], y + kDy[k]);
        const int n = (k + 1) % 4;
        corner[k] = !IsCellBlocked(s, x + kDx[k] + kDx[n], y + kDy[k] + kDy[n]);
    }
    auto step = [&](int from, int to) {
        // Either direction gives the same corner: step(0, 1) and step(1, 0) both use corner 0, and
        // step(3, 0) uses corner 3 because the numbering wraps.
        const int k = (to == (from + 1) % 4) ? from : to;  // the corner between them
        return open[from] && corner[k];
    };
    // Opposite neighbours need a way round on one side. In a corridor one cell wide along x,
    // neighbours 0 and 2 are open but the corners are walls, so the cell is refused.
    if (open[0] && open[2] && !((step(0, 1) && step(1, 2)) || (step(0, 3) && step(3, 2)))) return false;
    if (open[1] && open[3] && !((step(1, 0) && step(0, 3)) || (step(1, 2) && step(2, 3)))) return false;
    for (int a = 0; a < 4; ++a) {
        const int b = (a + 1) % 4;
        if (!open[a] || !open[b]) continue;
        const int p = (b + 2) % 4;  // opposite b
        const int q = (a + 2) % 4;  // opposite a
        if (!(step(a, b) || step(a, p) || step(p, q) || step(q, b))) return false;
    }
    return true;
}

using CellTest = bool (*)(const DungeonSession*, int, int);
}  // namespace

bool CanPlaceObjectAt(DungeonSession* s, int x, int y, int mode) {
    // The bounds test must come before the grid read. Any positive entry means an object already
    // lies here.
    if (!s || !InsideFloor(s, x, y) || s->floorObjects[x * kFloorGridSize + y] > 0) return false;
    const int c = GetFloorCell(s, x, y);
    // The cell's own tests first: they are the cheap ones.
    if (mode >= 1 && !(c >= 100 && c <= 119 && c != kCellSmallRoomFloor)) return false;
    if (IsCellBlocked(s, x, y) || IsCellCode30To89(s, x, y) || c > kCellStart) return false;
    if (mode >= -1) {
        for (int k = 0; k < 4; ++k) {
            const int n = GetFloorCell(s, x + kDx[k], y + kDy[k]);
            if (IsExit(n) || (mode >= 0 && IsDoorOrBlock(n))) return false;
        }
        for (int k = 0; k < 4; ++k) {
            if (IsExit(GetFloorCell(s, x + kDiagX[k], y + kDiagY[k]))) return false;
        }
    }
    // Modes up to 0 are decided by now; the detour test, which reads all eight neighbours, runs
    // just for mode 1 and above.
    if (mode <= 0) return true;
    return PassesDetourTest(s, x, y);
}

bool FindFreeCellSpiral(DungeonSession* s, int x, int y, int mode, int* outX, int* outY) {
    // Both outputs may be null, and they stay untouched when no cell is accepted.
    auto take = [&](int cx, int cy) {
        if (!CanPlaceObjectAt(s, cx, cy, mode)) return false;
        if (outX) *outX = cx;
        if (outY) *outY = cy;
        return true;
    };
    if (take(x, y)) return true;
    for (int k = 1; k <= kSpiralRings; ++k) {
        for (int j = 0; j < 2 * k; ++j) {
            // Ring k has 4k cells, taken as pairs mirrored through the centre. For k = 2, j runs 0
            // to 3 and e is 0, 1, 2, 1, giving the offsets (0, 2), (1, 1), (2, 0), (1, -1) and
            // their opposites.
            const int e = k - std::abs(k - j);
            if (take(x + e, y + k - j)) return true;
            if (take(x - e, y - k + j)) return true;
        }
    }
    return false;
}

bool PlaceObjectNear(DungeonSession* s, int x, int y, int code, int mode, bool remember, int* outX, int* outY) {
    int fx = 0;
    int fy = 0;
    if (!FindFreeCellSpiral(s, x, y, mode, &fx, &fy)) return false;
    s->floorObjects[fx * kFloorGridSize + fy] = code;
    // The found cell is reported through outX and outY only when it is also remembered; otherwise
    // they stay as they were.
    if (remember) {
        // Advancing first means the cursor names the newest entry, and once the ring is full the
        // oldest is overwritten.
        recentDropCursor = (recentDropCursor + 1) % kRecentDropCount;
        s->recentDrops[recentDropCursor] = {fx, fy, 0};
        if (outX) *outX = fx;
        if (outY) *outY = fy;
    }
    return true;
}

bool PickRandomFreePosition(DungeonSession* s, const CharState* character, double radius, double* outX,
                            double* outY) {
    if (!s || !character) return false;
    const double cx = character->GetAimX(0.0);
    const double cy = character->GetAimY(0.0);
    double px = cx;
    double py = cy;
    // The outputs follow each try, so after a false return they hold the last blocked position,
    // not a usable one.
    if (outX) *outX = px;
    if (outY) *outY = py;
    for (int i = 0; i < kRandomPositionTries; ++i) {
        // One draw serves both angle and distance; 296 and 321 share no factor, so the two
        // remainders are not tied together. A negative r makes d negative, which puts the point
        // across the centre but still inside the radius.
        const int r = static_cast<int>(NextRandom());
        const double angle = 2.0 * kPi * (r % 296) / 296.0;
        const double d = radius * (r % 321) / 321.0;
        px = cx + d * TableCos(angle);
        py = cy + d * TableSin(angle);
        if (outX) *outX = px;
        if (outY) *outY = py;
        if (!IsCellBlocked(s, CellOf(px), CellOf(py))) return true;
    }
    return false;
}

bool IsLineClear(const DungeonSession* s, double x1, double y1, double x2, double y2, bool walking) {
    if (!s) return false;
    if (!walking && s->no_hit_wall) return true;
    const CellTest t = walking ? IsCellBlocked : IsCellWallNotWell;
    const int ix1 = CellOf(x1), iy1 = CellOf(y1), ix2 = CellOf(x2), iy2 = CellOf(y2);
    const long long ax = std::llabs(static_cast<long long>(ix1) - ix2);
    const long long ay = std::llabs(static_cast<long long>(iy1) - iy2);
    // The start cell has to be clear, so a walker standing in a blocking cell sees nothing.
    if (t(s, ix1, iy1)) return false;
    // Two cells apart in a row, the middle cell decides. Diagonally, the line is cut only when
    // both cells beside the corner block, so it may slip past a single one.
    if (ax + ay == 2) {
        if (ix1 == ix2 || iy1 == iy2) {
            if (t(s, (ix1 + ix2) / 2, (iy1 + iy2) / 2)) return false;
        } else if (t(s, ix1, iy2) && t(s, ix2, iy1)) {
            return false;
        }
    }
    // For these short lines the end cell itself is not tested.
    if (ax + ay < 3) return true;
    // Steps follow the axis that spans more cells, with ties going to y, so one step crosses at
    // most about one cell on the other axis.
    const bool majorX = ay < ax;
    const long long n = majorX ? ax : ay;
    const double sign = majorX ? (x1 > x2 ? -1.0 : 1.0) : (y1 > y2 ? -1.0 : 1.0);
    const double stepX = majorX ? sign : 0.0;
    const double stepY = majorX ? 0.0 : sign;
    double px = x1, py = y1;
    for (long long i = 0; i < n; ++i) {
        const int cx = CellOf(px), cy = CellOf(py);
        if (t(s, cx, cy)) return false;
        double q[2] = {px, py};
        // Cuts the line with the grid-parallel line one unit ahead on the major axis. From (0.5,
        // 0.5) to (4.5, 2.5) the first q is (1.5, 1.0).
        if (!IntersectLines(q, x1, y1, x2, y2, px + stepX, py + stepY, px + sign, py + sign)) continue;
        const int qx = CellOf(q[0]), qy = CellOf(q[1]);
        // A step that changes both cell coordinates gets the same corner rule as the short
        // diagonal above.
        if (std::abs(qx - cx) + std::abs(qy - cy) == 2) {
            if (px == q[0] || py == q[1]) {
                if (t(s, CellOf((px + q[0]) / 2.0), CellOf((py + q[1]) / 2.0))) return false;
            } else if (t(s, cx, qy) && t(s, qx, cy)) {
                return false;
            }
        }
        px = q[0];
        py = q[1];
    }
    return true;
}

bool FindSpawnPositionAround(DungeonSession* s, int ownerCode, double* outX, double* outY, int minHeroineDistance,
                             bool strict, double x, double y, double startRadius) {
    if (!s) return false;
    const int id = ownerCode + 65536;
    const CharState* heroine = s->characters[0];
    for (int k = 0; k < kSpawnTries; ++k) {
        const double rho = startRadius + 0.35 * k;
        const uint32_t r = NextRandom();
        const double angle = 2.0 * kPi * (r % 10000) / 10000.0;
        const double px = x + rho * TableCos(angle);
        const double py = y + rho * TableSin(angle);
        const int cx = CellOf(px), cy = CellOf(py);
        if (!InsideFloor(s, cx, cy)) continue;
        const int c = GetFloorCell(s, cx, cy);
        if (strict && c >= 30 && c <= 89) continue;
        if (IsCellBlocked(s, cx, cy)) continue;
        // Only owner codes from -65535 to -65237 give an id in this range and face the extra
        // tests; others need just an unblocked cell inside the floor, which strict also keeps off
        // codes 30 to 89.
        if (id >= 1 && id <= 299) {
            // The distance is city-block, |dx| + |dy|, and a minimum below 1 turns the test off.
            if (minHeroineDistance >= 1 && heroine &&
                std::fabs(heroine->x - px) + std::fabs(heroine->y - py) <= minHeroineDistance) {
                continue;
            }
            if (strict && c == kCellSmallRoomFloor) continue;
            if (c >= kCellStart) continue;
            // Rows of these lists are half a cell high: py 3.25 and 3.75 become 6.5 and 7.5 and
            // use different lists. A filled last slot means the list has no room.
            CharState** list = s->CellList(cx, CellOf(2.0 * py));
            if (!list || list[kCellListCapacity - 1]) continue;
        }
        if (outX) *outX = px;
        if (outY) *outY = py;
        return true;
    }
    return false;
}

void AdjustMoveForWalls(DungeonSession* s, double& speed, double& facing, double x, double y, double factor) {
    const int ix = CellOf(x), iy = CellOf(y);
    const double fx = x - ix, fy = y - iy;
    auto wall = [&](int cx, int cy) { return IsCellBlocked(s, cx, cy) || IsCellCode30To89(s, cx, cy); };
    double u = 0.0, v = 0.0;
    // A wall counts when the mover is within 0.31 of that side of its cell. Adding -2 times the x
    // velocity reverses it: 0.1 plus -0.2 leaves -0.1, with y unchanged.
    if ((fx >= 0.69 && wall(ix + 1, iy)) || (fx <= 0.31 && wall(ix - 1, iy))) {
        u = -2.0 * speed * TableCos(2.0 * kPi * facing);
    }
    if ((fy >= 0.69 && wall(ix, iy + 1)) || (fy <= 0.31 && wall(ix, iy - 1))) {
        v = -2.0 * speed * TableSin(2.0 * kPi * facing);
    }
    // With no wall close by, or no speed to mirror, the mover turns half a turn; facing is
    // measured in whole turns, so that is 0.5.
    if (u == 0.0 && v == 0.0) {
        facing += 0.5;
        WrapTurnInPlace(facing);
    } else {
        MovePolarOffset(facing, speed, u, v);
    }
    // Scaled last, because the mirroring above has to work with the full incoming speed.
    speed *= factor;
}
