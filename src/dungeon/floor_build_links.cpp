// Build phases 36-47: the reachability flood, the linking of reached rooms
// and the roads that connect the rooms still cut off.
#include "dungeon/floor_build.h"

#include "core/random.h"
#include "dungeon/floor_build_util.h"
#include "dungeon/map.h"
#include "dungeon/map_codes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <queue>
#include <vector>

namespace floor_build {
namespace {

// Spreads reachability marks from the floor's start over the generator grid, then uses them to
// tell which rooms are linked and to connect the others. Flood turns reached cells into spread
// ones and marks their neighbours until a pass changes nothing. LinkRooms then checks the room
// records against the marks, and ConnectRooms makes a joint or starts a digger for a room still
// unlinked. Both paths lead back to Flood, because the marks are then out of date. The steps share
// map.stepCounters, whose slots mean something else in each step, and buildRounds, which breaks
// the cycle by forcing phase 50.
void MarkNeighbour(MAP& map, int x, int y, bool passOn) {
    if (!map.IsInside(x, y)) return;
    const int c = map.GetCell(x, y);
    if (c == 21) map.SetCell(x, y, kGenReachedLargeWall, false);
    else if (c >= kGenRoadWallBase && c <= 15000) map.SetCell(x, y, kGenReachedRoadWall, false);
    else if (c == 110 || c == kGenPlainFloor) map.SetCell(x, y, kGenReachedLargeFloor, false);
    else if (c >= kGenRoadBase && c <= kGenPlainRoad) map.SetCell(x, y, kGenReachedRoad, false);
    else if (c == 20 && passOn)  // a fence lets the marks through
        for (int d = 0; d < 4; ++d) MarkNeighbour(map, x + kNeighbourDx[d], y + kNeighbourDy[d], false);
}

// Seeds the flood, preferring a zero-width record that lies exactly on the start. Flood calls this
// at the head of each pass of phase 36; once the start cell itself has been spread, mark stays -1
// and nothing is written.
void LinkStart(MAP& map) {
    for (RoomRecord& r : map.rooms) {
        if (r.used && r.w == 0 && r.x == map.start.x && r.y == map.start.y) {
            r.linked = 1;
            map.LinkRoadToDoor(r, true);
            return;
        }
    }
    const int x = map.start.x, y = map.start.y;
    if (!map.IsInside(x, y)) return;
    const int c = map.GetCell(x, y);
    int mark = -1;
    if (c == 110 || c == kGenPlainFloor) mark = kGenReachedLargeFloor;
    else if (c >= kGenRoadBase && c <= kGenPlainRoad) mark = kGenReachedRoad;
    if (mark < 0) return;
    map.SetCell(x, y, mark, false);
    // The neighbours take the mark whatever code they held, so the flood begins from up to five
    // cells.
    for (int d = 0; d < 4; ++d)
        if (map.IsInside(x + kNeighbourDx[d], y + kNeighbourDy[d]))
            map.SetCell(x + kNeighbourDx[d], y + kNeighbourDy[d], mark, false);
}

// Looks for floor codes that Flood has not replaced. A rectangle with no such cell gives false,
// which LinkRooms takes as reached.
bool HasUnreachedFloor(const MAP& map, const RoomRecord& r) {
    for (int x = r.x; x < r.x + r.w; ++x)
        for (int y = r.y; y < r.y + r.h; ++y)
            if (map.IsInside(x, y) && (map.GetCell(x, y) == 110 || map.GetCell(x, y) == kGenPlainFloor)) return true;
    return false;
}

struct WallSample {
    int x, y;
    double distance;
};

// Up to 16 walls on a spiral round the source, nearest the target first.
std::vector<WallSample> SampleWalls(const MAP& map, double sx, double sy, double tx, double ty, bool reached) {
    std::vector<WallSample> samples;
    double radius = 0.16;
    // The angle counts in turns: the random start lies between 0 and 0.9999, and each step adds
    // about 109 degrees while the radius grows by 0.16. The same cell can be sampled more than
    // once.
    double angle = static_cast<double>(NextRandom() % 10000) / 10000.0;
    // A sample outside the map costs one unit; one inside gives back eight while the budget is
    // below 100, so 95 becomes 103 and is cut to 100. A spiral that has left the map for good
    // therefore ends soon.
    int budget = 200;
    for (int n = 0; n < 100000 && samples.size() < 16 && budget > 0; ++n) {
        const double px = sx + radius * std::cos(angle * 2.0 * std::numbers::pi);
        const double py = sy + radius * std::sin(angle * 2.0 * std::numbers::pi);
        radius += 0.16;
        angle += 0.3037;
        const int x = static_cast<int>(std::floor(px)), y = static_cast<int>(std::floor(py));
        if (!map.IsInside(x, y)) {
            --budget;
            continue;
        }
        if (budget < 100) budget = std::min(budget + 8, 100);
        const int c = map.GetCell(x, y);
        // A search from the linked side wants walls marked as reached; one from the unlinked side
        // takes large walls and road walls, but not reached road walls.
        const bool wanted = reached ? (c == kGenReachedLargeWall || c == kGenReachedRoadWall)
                                    : ((c >= 10000 && c <= 19999) || c == 21) && c != kGenReachedRoadWall;
        if (wanted) samples.push_back({x, y, std::hypot(x - tx, y - ty)});
    }
    std::stable_sort(samples.begin(), samples.end(),
                     [](const WallSample& a, const WallSample& b) { return a.distance < b.distance; });
    return samples;
}

// Lets ConnectRooms skip its path tests when there is no separator. The grid is stored by columns
// with a stride of kMapGridSize, of which the map uses the first height cells.
bool HasSeparators(const MAP& map) {
    for (int x = 0; x < map.width; ++x) {
        const int* column = map.grid + x * kMapGridSize;
        if (std::find(column, column + map.height, kGenSeparator) != column + map.height) return true;
    }
    return false;
}

// Phase 36 seeds from the start again, 37 goes on from the marks already there. Beyond the round
// limit linking ends, even with rooms still unlinked.
void BackToFlood(MAP& map, bool firstRound) {
    if (++map.buildRounds > kMaxConnectionRounds) map.SetBuildPhase(50, true, true);
    else map.SetBuildPhase(firstRound ? 36 : 37, false, true);
}

}  // namespace

// Does one slice of a row-by-row pass. c1 is the next cell in that order and c2 tells whether a
// mark acted during the pass, so both must survive between calls.
void Flood(MAP& map, int cells) {
    if (ViewerHolds()) return;
    int& c1 = map.stepCounters[0];
    int& c2 = map.stepCounters[1];
    if (map.phase == 36 && c1 == 0) LinkStart(map);
    const int total = map.width * map.height;
    // The pass visits the cells c1 … end - 1 in order; only those holding a
    // mark act, so only the listed marks are looked at.
    int visited = 0;
    if (c1 < total) {
        const int end = static_cast<int>(std::min<long long>(total, static_cast<long long>(c1) + std::max(cells, 0)));
        if (static_cast<size_t>(end - c1) <= map.floodMarks.size()) {
            // A short stretch (a step of a few cells): looked at cell by cell.
            for (; c1 < end; ++c1, ++visited) {
                const int x = c1 % map.width, y = c1 / map.width;
                const int c = map.GetCell(x, y);
                if (c != kGenReachedLargeFloor && c != kGenReachedRoad) continue;
                // Replacing the mark before looking around keeps the cell from acting twice and
                // lets a later pass end with c2 still 0.
                map.SetCell(x, y, c == kGenReachedLargeFloor ? kGenSpreadLargeFloor : kGenSpreadRoad, false);
                c2 = 1;
                for (int d = 0; d < 4; ++d) MarkNeighbour(map, x + kNeighbourDx[d], y + kNeighbourDy[d], true);
            }
        }
    }
    if (c1 < total && visited == 0) {
        const int end = static_cast<int>(std::min<long long>(total, static_cast<long long>(c1) + std::max(cells, 0)));
        // The mark list holds column-wise grid indexes while the pass runs by rows: at width 50,
        // cell x 3, y 2 has order 103. An entry whose cell no longer holds an active mark gives
        // -1.
        auto order = [&](int g) {  // grid index -> pass order, or -1 outside the pass
            const int x = g / kMapGridSize, y = g % kMapGridSize;
            if (!map.IsInside(x, y)) return -1;
            const int c = map.GetCell(x, y);
            if (c != kGenReachedLargeFloor && c != kGenReachedRoad) return -1;
            return y * map.width + x;
        };
        std::vector<int> live;
        for (int g : map.floodMarks)
            if (order(g) >= 0) live.push_back(g);
        std::sort(live.begin(), live.end());
        live.erase(std::unique(live.begin(), live.end()), live.end());
        map.floodMarks = live;
        // The smallest order comes out first, so marks added during the loop still act in the
        // sequence of a cell-by-cell pass.
        std::priority_queue<int, std::vector<int>, std::greater<int>> pending;
        for (int g : live) {
            const int r = order(g);
            if (r >= c1 && r < end) pending.push(r);
        }
        size_t known = map.floodMarks.size();
        int last = -1;
        while (!pending.empty()) {
            const int r = pending.top();
            pending.pop();
            if (r == last) continue;
            last = r;
            const int x = r % map.width, y = r / map.width;
            const int c = map.GetCell(x, y);
            if (c != kGenReachedLargeFloor && c != kGenReachedRoad) continue;
            map.SetCell(x, y, c == kGenReachedLargeFloor ? kGenSpreadLargeFloor : kGenSpreadRoad, false);
            c2 = 1;
            for (int d = 0; d < 4; ++d) MarkNeighbour(map, x + kNeighbourDx[d], y + kNeighbourDy[d], true);
            // New marks join this pass only if they lie ahead. From order 103 a mark at 104 acts
            // now, while one at 102 waits for the next pass, which c2 asks for.
            for (; known < map.floodMarks.size(); ++known) {
                const int o = order(map.floodMarks[known]);
                if (o > r && o < end) pending.push(o);
            }
        }
        visited = end - c1;
        c1 = end;
    }
    // The pass is closed only with budget left over; a call that ends exactly on the last cell
    // leaves this to the next one.
    if (visited < cells && c1 >= total) {
        if (c2 == 0) {
            c1 = 0;
            map.SetBuildPhase(map.phase == 36 ? 41 : 42, false, false);
        } else {
            c1 = 0;
            c2 = 0;
            // Marks a FILTER refuses would change the grid forever.
            if (++map.digPasses > kMaxDigPasses) map.SetBuildPhase(50, true, true);
        }
    }
}

// Scans the room records for newly reached ones. c1 keeps the index in its low 12 bits and the
// unlinked count above them, so it stays nonzero during a scan: 3 unlinked rooms give 12288, and
// 12288 & 4095 is index 0. c2 counts the links found.
void LinkRooms(MAP& map, int rooms) {
    if (ViewerHolds()) return;
    int& c1 = map.stepCounters[0];
    int& c2 = map.stepCounters[1];
    const bool firstRound = map.phase == 41;
    if (c1 == 0) {
        int unlinked = 0;
        for (const RoomRecord& r : map.rooms) unlinked += r.used && !r.linked;
        if (unlinked == 0) {
            map.SetBuildPhase(50, true, true);
            return;
        }
        c1 = unlinked * 4096;
    }
    for (int n = 0; n < rooms; ++n) {
        const int index = c1 & 4095;
        if (index >= kMapRoomCount) {
            c1 = 0;
            // A later round that linked nothing moves ConnectRooms on to another pair.
            if (!firstRound && c2 == 0) ++map.tries;
            c2 = 0;
            map.SetBuildPhase(firstRound ? 46 : 47, false, false);
            return;
        }
        RoomRecord& r = map.rooms[index];
        if (r.used && r.linked && r.w == 0) {
            map.LinkRoadToDoor(r, true);
        } else if (r.used && !r.linked && r.w > 0) {
            if (!HasUnreachedFloor(map, r)) r.linked = 1, ++c2;
        } else if (r.used && !r.linked && map.LinkRoadToDoor(r, false)) {
            const bool a = map.LinkRoadToDoor(r, true);
            ++c2;
            bool b = false;
            const int code = map.GetCell(r.x, r.y);
            // With islands allowed, the other end of the warp is linked too: the first other
            // unlinked zero-width record whose cell holds the same code.
            if (IsWarpCode(code) && map.allow_island) {
                for (RoomRecord& p : map.rooms) {
                    if (&p == &r || !p.used || p.linked || p.w != 0 || map.GetCell(p.x, p.y) != code) continue;
                    b = map.LinkRoadToDoor(p, true);
                    if (a || b) p.linked = 1;
                    break;
                }
            }
            // A link changes what can be reached, so the flood runs again before further rooms are
            // judged.
            if (a || b) {
                BackToFlood(map, firstRound);
                return;
            }
        }
        ++c1;
    }
}

void ConnectRooms(MAP& map) {
    int& c3 = map.stepCounters[2];
    const bool firstRound = map.phase == 46;
    if (++map.buildRounds > kMaxConnectionRounds) {
        map.SetBuildPhase(50, true, true);
        return;
    }
    // At 0, 50, 100 and so on the flood runs once more before an attempt. c3 is raised first,
    // since a value left at 0 would send the next call back as well.
    if (c3 % 50 == 0) {
        ++c3;
        map.SetBuildPhase(37, false, true);
        return;
    }
    if (c3 == 70) map.tries = 0;
    const bool relaxed = c3 >= 70;
    DistanceList list;
    // The linked rooms with their centres, once for every unlinked room.
    struct Centre {
        int room;
        double x, y;
    };
    std::vector<Centre> linked;
    for (int b = 0; b < kMapRoomCount; ++b) {
        const RoomRecord& rb = map.rooms[b];
        if (!rb.used || !rb.linked) continue;
        Centre c{b, 0.0, 0.0};
        map.GetRoomCentre(rb, &c.x, &c.y);
        linked.push_back(c);
    }
    const bool separators = HasSeparators(map);
    // The list keeps its first entries only: once it is full the rest of the
    // pairs could not enter it.
    for (int a = 0; a < kMapRoomCount && list.count < kDistanceListSize; ++a) {
        const RoomRecord& ra = map.rooms[a];
        if (!ra.used || ra.linked) continue;
        // Without a linked room the room is paired with itself, so the list is not empty and an
        // attempt can still be made.
        if (linked.empty()) {
            AddDistanceEntry(list, a, a, 9.0);
            continue;
        }
        double ax, ay;
        map.GetRoomCentre(ra, &ax, &ay);
        for (const Centre& b : linked) {
            if (list.count >= kDistanceListSize) break;
            if (!separators || map.IsPathClearOfSeparators(false, ax, ay, b.x, b.y))
                AddDistanceEntry(list, a, b.room, std::hypot(ax - b.x, ay - b.y));
        }
    }
    if (list.count == 0) {
        map.SetBuildPhase(50, true, false);
        return;
    }
    std::stable_sort(list.entries, list.entries + list.count,
                     [](const DistanceEntry& x, const DistanceEntry& y) { return CompareDistanceEntries(x, y) < 0; });
    // Only about the nearest third of the pairs is used. With 12 entries tries runs from 0 to 3;
    // at 4, 12 >= 12 sends it back to 0.
    if (map.tries * 3 >= list.count) map.tries = 0;
    const DistanceEntry pair = list.entries[std::clamp(map.tries, 0, list.count - 1)];
    double pax = -1.0, pay = -1.0, pbx = -1.0, pby = -1.0;
    double jx = -1.0, jy = -1.0;
    bool joined = map.PickRoomCellForRoad(pair.object, &pax, &pay, false, &jx, &jy);
    if (!joined) {
        jx = jy = -1.0;
        joined = map.PickRoomCellForRoad(pair.id, &pbx, &pby, true, &jx, &jy);
    } else {
        map.PickRoomCellForRoad(pair.id, &pbx, &pby, true, nullptr, nullptr);
    }
    if (joined) {
        // The joint becomes an active mark, from which the next flood can spread.
        map.SetCell(static_cast<int>(jx), static_cast<int>(jy), kGenReachedRoad, false);
        BackToFlood(map, firstRound);
        return;
    }
    ++c3;
    double sx = pax, sy = pay, tx = pbx, ty = pby;
    // findModeProb is a percentage: at 30, draws 0 to 29 swap the ends, so the road starts at the
    // other room and heads for this one.
    const bool swapped = static_cast<int>(NextRandom() % 100) < map.findModeProb;
    if (swapped) std::swap(sx, tx), std::swap(sy, ty);
    const std::vector<WallSample> walls = SampleWalls(map, sx, sy, tx, ty, swapped);
    for (const WallSample& w : walls) {
        const int first = static_cast<int>(NextRandom() & 3);
        for (int k = 0; k < 4; ++k) {
            const int d = (first + k) & 3;
            // Unless relaxed, a wall must have walkable ground on side d and none behind it. The
            // digger then heads for d + 2, away from that ground.
            const bool open = IsWalkableGen(CellToward(map, w.x, w.y, d));
            const bool closedBehind = !IsWalkableGen(CellToward(map, w.x, w.y, d + 2));
            if (!relaxed && !(open && closedBehind)) continue;
            RoadDigger* digger = map.StartRoadDigger((d + 2) & 3, w.x, w.y, true);
            if (digger == nullptr) return;
            digger->targetX = static_cast<int>(tx);
            digger->targetY = static_cast<int>(ty);
            map.SetBuildPhase(32, false, true);
            return;
        }
    }
    ++map.tries;
}

}  // namespace floor_build
