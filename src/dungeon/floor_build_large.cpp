// Build phases 21 and 30: the large rooms and the walls round every room.
#include "dungeon/floor_build.h"

#include "dungeon/floor_build_util.h"

#include "core/random.h"
#include "core/rounding.h"
#include "dungeon/map.h"
#include "items/drop_table.h"

#include <algorithm>
#include <vector>

namespace floor_build {
namespace {

constexpr int kLargeRoomTries = 600;

bool IsMarkable(int code) { return code == 0 || code == 21 || code >= 10000; }

// The size of a large room or well area: from the area keys, as w × h.
}  // namespace

bool DrawAreaSize(const MAP& map, int& w, int& h) {
    double s = map.lroom_smin;
    if (map.lroom_smax > map.lroom_smin) s += Uniform() * (map.lroom_smax - map.lroom_smin);
    const int hmin = std::max(map.lroom_hmin, 1);
    w = hmin;
    const int a = static_cast<int>(s / hmin);
    if (a >= hmin) w = static_cast<int>(hmin + Uniform() * (a - hmin + 1));
    h = w > 0 ? RoundHalfUp(s / w) : 0;
    // A rectangle as wide or high as the floor (or more) is refused.
    return w > 0 && h > 0 && w < map.width && h < map.height;
}

namespace {

// Marks the cells of the rectangle that can become floor; true when they
// are all connected to one another (the grid is not touched).
bool MarkConnectedArea(const MAP& map, int x0, int y0, int w, int h, std::vector<uint8_t>& marks) {
    marks.assign(static_cast<size_t>(w) * h, 0);
    int first = -1, total = 0;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
            if (map.IsInside(x0 + i, y0 + j) && IsMarkable(map.GetCell(x0 + i, y0 + j))) {
                marks[static_cast<size_t>(i) * h + j] = 1;
                if (first < 0) first = i * h + j;
                ++total;
            }
    if (first < 0) return false;
    std::vector<int> stack{first};
    marks[first] = 2;
    int reached = 1;
    while (!stack.empty()) {
        const int c = stack.back();
        stack.pop_back();
        const int i = c / h, j = c % h;
        for (int d = 0; d < 4; ++d) {
            const int ni = i + kNeighbourDx[d], nj = j + kNeighbourDy[d];
            if (ni < 0 || nj < 0 || ni >= w || nj >= h) continue;
            uint8_t& m = marks[static_cast<size_t>(ni) * h + nj];
            if (m != 1) continue;
            m = 2;
            ++reached;
            stack.push_back(ni * h + nj);
        }
    }
    return reached == total;
}

// The number of whole diagonal layers from a corner (at most `limit`),
// counting on from `d` layers already known to be whole.
int WholeLayers(const MAP& map, int cx, int cy, int ix, int iy, int d, int limit) {
    for (; d < limit; ++d)
        for (int i = 0; i <= d; ++i) {
            const int x = cx + i * ix, y = cy + (d - i) * iy;
            if (!map.IsInside(x, y) || !IsMarkable(map.GetCell(x, y))) return d;
        }
    return d;
}

// Up to 30,000 rounds of four corners. A round changes the grid only by a
// cut, which turns a floor cell into an empty one: whole layers stay whole.
// So each corner's depth is counted once and counted on only after a cut,
// instead of from the corner again in every round.
void RoundCorners(MAP& map, int x0, int y0, int w, int h) {
    if (map.lroom_marumenum <= 0 || map.lroom_marumelgt <= 0) return;
    const int cx[4] = {x0, x0 + w - 1, x0 + w - 1, x0};
    const int cy[4] = {y0, y0, y0 + h - 1, y0 + h - 1};
    const int ix[4] = {1, -1, -1, 1};
    const int iy[4] = {1, 1, -1, -1};
    const int limit = std::max(w, h);
    int whole[4] = {0, 0, 0, 0};
    bool stale[4] = {true, true, true, true};
    for (int round = 0; round < map.lroom_marumenum; ++round) {
        for (int k = 0; k < 4; ++k) {
            if (stale[k]) whole[k] = WholeLayers(map, cx[k], cy[k], ix[k], iy[k], whole[k], limit);
            stale[k] = false;
            int d = whole[k];
            if (d < map.lroom_marumelgt)
                d += static_cast<int>(NextRandom() %
                                      static_cast<uint32_t>(std::min<int>(map.lroom_marumeskiplgt, map.lroom_marumelgt - d + 1)));
            if (d <= 0) continue;
            const int j = static_cast<int>(NextRandom() % static_cast<uint32_t>(d + 1));
            const int x = cx[k] + j * ix[k], y = cy[k] + (d - j) * iy[k];
            if (!map.IsInside(x, y) || map.GetCell(x, y) != kGenPlainFloor) continue;
            bool cut = false, cancel = false;
            for (int n = 0; n < 4; ++n) {
                const int nx = x + kNeighbourDx[n], ny = y + kNeighbourDy[n];
                if (!map.IsInside(nx, ny)) {
                    cut = true;
                    continue;
                }
                const int code = map.GetCell(nx, ny);
                if ((code >= 10 && code <= 19) || (code >= 90 && code <= 109)) cancel = true;
                if (IsMarkable(code)) cut = true;
            }
            if (cut && !cancel) {
                map.SetCell(x, y, 0, false);
                std::fill(std::begin(stale), std::end(stale), true);
            }
        }
    }
}

bool IsLargeFloor(const MAP& map, int x, int y) {
    if (!map.IsInside(x, y)) return false;
    const int code = map.GetCell(x, y);
    return code == 110 || code == kGenPlainFloor;
}

void DropLoneCells(MAP& map, int x0, int y0, int w, int h) {
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y) {
            if (!map.IsInside(x, y) || map.GetCell(x, y) != kGenPlainFloor) continue;
            bool alone = true;
            for (int n = 0; n < 4 && alone; ++n) alone = !IsLargeFloor(map, x + kNeighbourDx[n], y + kNeighbourDy[n]);
            if (alone) map.SetCell(x, y, 0, false);
        }
}

bool HasFloor(const MAP& map, int x0, int y0, int w, int h) {
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y)
            if (map.IsInside(x, y) && map.GetCell(x, y) == kGenPlainFloor) return true;
    return false;
}

// Drops edge columns and rows without floor; false when nothing is left.
bool Trim(const MAP& map, int& x0, int& y0, int& w, int& h) {
    for (bool dropped = true; dropped;) {
        dropped = false;
        if (w > 0 && !HasFloor(map, x0, y0, 1, h)) ++x0, --w, dropped = true;
        if (w > 0 && !HasFloor(map, x0 + w - 1, y0, 1, h)) --w, dropped = true;
        if (h > 0 && !HasFloor(map, x0, y0, w, 1)) ++y0, --h, dropped = true;
        if (h > 0 && !HasFloor(map, x0, y0 + h - 1, w, 1)) --h, dropped = true;
        if (w <= 0 || h <= 0) return false;
    }
    return true;
}

// One road out of the room from a random cell just outside it.
void StartRoomRoad(MAP& map, int x0, int y0, int w, int h) {
    const int p = static_cast<int>(NextRandom() % static_cast<uint32_t>(2 * (w + h)));
    int x, y, dx, dy, length, dir;
    if (p < h) x = x0 + w, y = y0 + p, dx = -1, dy = 0, length = w, dir = 2;
    else if (p < h + w) x = x0 + p - h, y = y0 + h, dx = 0, dy = -1, length = h, dir = 3;
    else if (p < 2 * h + w) x = x0 - 1, y = y0 + p - h - w, dx = 1, dy = 0, length = w, dir = 0;
    else x = x0 + p - 2 * h - w, y = y0 - 1, dx = 0, dy = 1, length = h, dir = 1;
    for (int i = 0; i < length; ++i) {
        x += dx;
        y += dy;
        if (map.IsInside(x, y) && map.GetCell(x, y) == kGenPlainFloor) {
            map.StartRoadDigger(dir, x, y, false);
            return;
        }
    }
}

// No neighbour that leads anywhere: no room, floor, road or door cell.
bool IsWalledIn(const MAP& map, int x, int y) {
    for (int n = 0; n < 4; ++n) {
        const int c = CellToward(map, x, y, n);
        if (IsWalkableGen(c) || IsDoorCode(c)) return false;
    }
    return true;
}

}  // namespace

void LargeRoom(MAP& map) {
    int& c1 = map.stepCounters[0];
    const int free = FirstFreeRoom(map);
    if (c1 >= map.lroom || free < 0 || map.tries > kLargeRoomTries) {
        if (!ViewerHolds()) map.SetBuildPhase(30, true, false);
        map.tries = 0;
        return;
    }
    ++map.tries;
    int w = 0, h = 0;
    if (!DrawAreaSize(map, w, h)) return;
    int x0 = static_cast<int>(Uniform() * (map.width - w));
    int y0 = static_cast<int>(Uniform() * (map.height - h));
    int empty = 0;
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y) empty += map.GetCell(x, y) == 0;
    if (empty * 255 < map.lroom_mergerate * w * h) return;
    std::vector<uint8_t> marks;
    if (!MarkConnectedArea(map, x0, y0, w, h, marks)) return;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
            if (marks[static_cast<size_t>(i) * h + j]) map.SetCell(x0 + i, y0 + j, kGenPlainFloor, false);
    RoundCorners(map, x0, y0, w, h);
    DropLoneCells(map, x0, y0, w, h);
    if (!Trim(map, x0, y0, w, h)) return;
    RoomRecord& room = map.rooms[free];
    InitRoomRecord(room);
    room.used = 1;
    map.WallLargeRooms(x0, y0, w, h);
    for (int i = 0; i < map.lroom_rmax; ++i) StartRoomRoad(map, x0, y0, w, h);
    room.x = x0;
    room.y = y0;
    room.w = w;
    room.h = h;
    room.drops = map.dropTable;
    JitterDropTable(room.drops);
    ++c1;
}

void RoomWalls(MAP& map, int cells) {
    int& c1 = map.stepCounters[0];
    for (int n = 0; n < cells; ++n, ++c1) {
        const int x = c1 % map.width, y = c1 / map.width;
        if (y >= map.height) {
            map.SetBuildPhase(31, true, false);
            map.tries = 0;
            map.buildRounds = 0;
            return;
        }
        int code = map.GetCell(x, y);
        // A floor cell a script walled in on every side could never be
        // reached: it is given up as the large rooms give up their lone cells.
        if (code == 110 && IsWalledIn(map, x, y)) {
            map.SetCell(x, y, 0, false);
            code = 0;
        }
        if (code == 110) {
            map.SetCell(x, y, kGenPlainFloor, false);
        } else if (code == 0) {
            for (int d = 0; d < 4; ++d) {
                const int nx = x + kNeighbourDx[d], ny = y + kNeighbourDy[d];
                if (!map.IsInside(nx, ny)) continue;
                const int near = map.GetCell(nx, ny);
                if (near >= 30 && near <= 299) {
                    map.SetCell(x, y, 21, true);
                    break;
                }
            }
        }
    }
}

}  // namespace floor_build
