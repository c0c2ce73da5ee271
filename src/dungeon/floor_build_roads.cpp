// Build phases 31-42: road digging, the reachability flood and the linking
// of reached rooms.
#include "dungeon/floor_build.h"

#include "core/random.h"
#include "dungeon/floor_build_util.h"
#include "dungeon/map.h"

#include <algorithm>

namespace floor_build {
namespace {

// Cells a digger never writes on or walks into.
bool IsForbidden(const MAP& map, int x, int y) {
    // Outside counts as forbidden, so callers that test this first can read the cell afterwards.
    if (!map.IsInside(x, y)) return true;
    const int c = map.GetCell(x, y);
    return (c >= 5 && c <= 14) || c == 20 || (c >= 50 && c <= 99) || (c >= 101 && c <= 103) || c == 110 ||
           (c >= 120 && c <= 299);
}

bool IsRoomOrDoor(int c) { return (c >= 110 && c <= 119) || c == 102 || c == 103 || (c >= 90 && c <= 99); }

// Wraps a stored RoadDigger for a single move. state holds the direction in its last digit and the
// steps left above it: 73 means direction 3 with 7 steps, and -1 means stopped. Until the road is
// joined, its codes carry the digger's index, which tells it from other roads.
struct Digger {
    MAP& map;
    RoadDigger& g;
    int index;
    int pass;

    int RoadCode() const { return g.joined ? kGenReachedRoad : kGenRoadBase + index; }
    int WallCode() const { return g.joined ? kGenReachedRoadWall : kGenRoadWallBase + index; }
    int Dir() const { return g.state % 10; }
    int Cell(int x, int y) const { return map.IsInside(x, y) ? map.GetCell(x, y) : -1; }

    // Ends the road. If it lies beside a spread cell and is not joined yet, its own cell becomes
    // an active mark, so the next flood runs on into the road.
    void Stop() {
        g.state = -1;
        if (g.joined) return;
        const int own = Cell(g.x, g.y);
        if (!IsWalkableGen(own)) return;
        for (int d = 0; d < 4; ++d) {
            const int n = CellToward(map, g.x, g.y, d);
            if (n != kGenSpreadLargeFloor && n != kGenSpreadRoad) continue;
            if (own == 110 || own == kGenPlainFloor) map.SetCell(g.x, g.y, kGenReachedLargeFloor, false);
            else if (own >= kGenRoadBase && own <= kGenPlainRoad) map.SetCell(g.x, g.y, kGenReachedRoad, false);
            return;
        }
    }

    void StepTo(int d) {
        g.x += kNeighbourDx[d];
        g.y += kNeighbourDy[d];
    }

    // A turn to one side; `fromWall` with the cells ahead for the last step.
    void Turn(bool fromWall, int a, int b) {
        const int d = Dir();
        int cand[2] = {(d + 1) & 3, (d + 3) & 3};
        if (NextRandom() & 1) std::swap(cand[0], cand[1]);
        // A targetX of -1 means no target. Otherwise a side leading away from it moves to second
        // place: at x 10 with target 20, direction 0 is tried last.
        if (g.targetX != -1) {
            const int c = cand[0];
            const bool away = (c == 0 && g.x < g.targetX) || (c == 2 && g.x > g.targetX) ||
                              (c == 1 && g.y < g.targetY) || (c == 3 && g.y > g.targetY);
            if (away) std::swap(cand[0], cand[1]);
        }
        bool ok[2];
        for (int k = 0; k < 2; ++k) {
            const int c = cand[k];
            const int nx = g.x + kNeighbourDx[c], ny = g.y + kNeighbourDy[c];
            // A side is usable if its first cell is unused ground with no walkable cell on either
            // flank and nothing forbidden beyond, which keeps roads from running side by side.
            ok[k] = !IsForbidden(map, nx, ny) && !IsWalkableGen(map.GetCell(nx, ny)) &&
                    !IsWalkableGen(CellToward(map, nx, ny, c + 1)) && !IsWalkableGen(CellToward(map, nx, ny, c + 3)) &&
                    !IsForbidden(map, nx + kNeighbourDx[c], ny + kNeighbourDy[c]);
        }
        const int count = g.turnHistory >> 4;
        // With both sides free, one is ruled out if it would complete all four directions together
        // with the current and the last two headings, so the road does not curl round on itself.
        if (ok[0] && ok[1] && count >= 2) {
            const int h0 = g.turnHistory & 3, h1 = (g.turnHistory >> 2) & 3;
            for (int k = 0; k < 2; ++k) {
                const int seen = (1 << cand[k]) | (1 << d) | (1 << h0) | (1 << h1);
                if (seen == 15) ok[k] = false;
            }
        }
        const int pick = ok[0] ? 0 : (ok[1] ? 1 : -1);
        if (pick < 0) {
            if (fromWall && (IsRoomOrDoor(b) || b == a)) {
                StepTo(d);
                map.SetCell(g.x, g.y, RoadCode(), true);
            }
            Stop();
            return;
        }
        const int c = cand[pick];
        const int range = std::max(g.lengthRange, 1);
        // With baseLength 3, lengthRange 4 and direction 1, the new state lies between 51 and 81.
        g.state = c + (static_cast<int>(NextRandom() % static_cast<uint32_t>(range)) + 2 + g.baseLength) * 10;
        // Packs the latest heading in bits 0-1, the one before in bits 2-3 and a count up to 2
        // above. Count 1, last heading 1 and d 2 give 38.
        g.turnHistory = static_cast<uint8_t>(((std::min(count + 1, 2) * 4 + (g.turnHistory & 3)) * 4) + d);
        // These flanks lie along the old heading, so the cell ahead is closed off as the corner's
        // wall.
        for (int side : {c + 1, c + 3}) {
            const int sx = g.x + kNeighbourDx[side & 3], sy = g.y + kNeighbourDy[side & 3];
            if (map.IsInside(sx, sy) && !map.IsFloorOrRoadCell(sx, sy)) map.SetCell(sx, sy, WallCode(), true);
        }
        StepTo(c);
    }

    // Step 4: what lies beside and ahead. False when the digger stopped or turned.
    bool LookAround(int d) {
        for (int n = 0; n < 4; ++n) {
            if (n == ((d + 2) & 3)) continue;
            const int nx = g.x + kNeighbourDx[n], ny = g.y + kNeighbourDy[n];
            const int c = Cell(nx, ny);
            if (c >= 110 && c <= 119) return Stop(), false;
            if (g.joined && pass >= 3 && IsRoadCode(c) && c != kGenReachedRoad) return Stop(), false;
            if (!g.joined) {
                if (c == kGenSpreadLargeFloor || c == kGenSpreadRoad) return Stop(), false;
                if (c == kGenReachedLargeWall || c == kGenReachedRoadWall) {
                    // The opened wall becomes an active mark itself. joined is set before Stop,
                    // which then leaves the digger's own cell alone.
                    map.SetCell(nx, ny, kGenReachedRoad, true);
                    g.joined = 1;
                    return Stop(), false;
                }
            }
            if (n == d) continue;
            if (c == 0 || (c >= 10000 && c <= 19999)) map.SetCell(nx, ny, WallCode(), true);
            else if (IsRoadCode(c) && !g.crossed && IsWalkableGen(Cell(nx + kNeighbourDx[d], ny + kNeighbourDy[d]))) {
                const int r = map.RollRoomChance(index, c);
                if (r == 2) Turn(false, 0, 0);
                else Stop();
                return false;
            }
        }
        return true;
    }

    void Move() {
        const int d = Dir();
        const int here = Cell(g.x, g.y);
        if (IsForbidden(map, g.x, g.y) || (here >= 100 && here <= 119)) return Stop();
        // Written before looking around, because Stop and the flood go by the code of the digger's
        // own cell.
        map.SetCell(g.x, g.y, RoadCode(), true);
        if ((here == kGenSpreadLargeFloor || here == kGenSpreadRoad) && pass >= 2) return Stop();
        if (!LookAround(d)) return;
        g.crossed = 0;
        if (g.state < 10) return Stop();
        const int ax = g.x + kNeighbourDx[d], ay = g.y + kNeighbourDy[d];
        const int a = Cell(ax, ay);
        const int b = CellToward(map, g.x, g.y, d, 2);
        g.state -= 10;
        // The last step is spent on a turn: 13 becomes 3, which is below 10.
        if (IsForbidden(map, ax, ay) || g.state < 10) return Turn(false, a, b);
        if (IsRoadCode(a)) {
            if (map.RollRoomChance(index, a) == 2) return Turn(false, a, b);
            return Stop();
        }
        const bool largeWall = a == 21 || a == kGenReachedLargeWall;
        // A thick wall with a room or door beside the next cell gets one last step. state = d
        // leaves no steps, so the next move writes the road there and stops.
        if (largeWall && b == a &&
            (IsRoomOrDoor(CellToward(map, ax, ay, d + 1)) || IsRoomOrDoor(CellToward(map, ax, ay, d + 3)))) {
            StepTo(d);
            g.state = d;
            return;
        }
        if (largeWall || (a >= 10000 && a <= 19999)) {
            const int r = map.RollRoomChance(index, a);
            if (b == a) {
                if (r != 1) return Turn(true, a, b);
                StepTo(d);
                map.SetCell(g.x, g.y, RoadCode(), true);
                return;
            }
            const int three = CellToward(map, g.x, g.y, d, 3);
            if (r == 1 || (r == 2 && three == -1)) {
                StepTo(d);
                map.SetCell(g.x, g.y, RoadCode(), true);
                if (IsRoadCode(b)) return Stop();
                // Adds two steps so that the road does not end right behind the wall: 13 becomes
                // 33.
                if (g.state < 20) g.state += 20;
                StepTo(d);
                map.SetCell(g.x, g.y, RoadCode(), true);
                g.crossed = 1;
                return;
            }
            if (r == 2) {
                // Only a road not yet reached is cut: a reached one keeps its marks.
                if (three >= kGenRoadBase && three <= kGenPlainRoad)
                    map.SetCell(g.x + 3 * kNeighbourDx[d], g.y + 3 * kNeighbourDy[d], 0, false);
                g.state += g.state < 10 ? 40 : 30;
                // Only the wall cell is written here; the cell behind it gets its road code at the
                // start of the next move.
                map.SetCell(ax, ay, RoadCode(), true);
                StepTo(d);
                StepTo(d);
                g.crossed = 1;
                return;
            }
            return Turn(true, a, b);
        }
        StepTo(d);
    }
};

}  // namespace

// Gives the live diggers one move each in turn. c1 holds the index in its low 12 bits and 4096 as
// a flag that one of them moved in this pass; c2 is the pass number, which makes diggers stop more
// readily later on. Stopped diggers cost no budget.
void DigRoads(MAP& map, int moves) {
    if (ViewerHolds()) return;
    int& c1 = map.stepCounters[0];
    int& c2 = map.stepCounters[1];
    for (int m = 0; m < moves;) {
        const int index = c1 & 4095;
        if (index >= kMapDiggerCount) {
            const bool moved = (c1 & 4096) != 0;
            ++c2;
            c1 = 0;
            if (++map.digPasses > kMaxDigPasses) {
                map.SetBuildPhase(50, true, true);
                return;
            }
            // A pass without a move means the diggers have all stopped, so the flood can start.
            if (!moved) {
                c2 = 0;
                map.SetBuildPhase(map.phase == 31 ? 36 : 37, false, false);
                return;
            }
            continue;
        }
        RoadDigger& g = map.diggers[index];
        if (g.state == -1) {
            ++c1;
            continue;
        }
        Digger{map, g, index, c2}.Move();
        c1 = ((c1 & 4095) + 1) | 4096;
        ++m;
    }
}

}  // namespace floor_build
