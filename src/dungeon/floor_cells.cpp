/*
 * Reads and writes the session's cell grid and keeps the minimap in step with it. The cell queries
 * accept a null session and check a position against both the floor's size and the grid's size
 * before the unchecked array read. Writes go through SetFloorCell, which stores the code and then
 * lets MarkMiniMapCell work out the minimap value of an already revealed cell again. The two
 * searches share one scan and differ in the code they look for, the starting distance and the
 * comparison.
 */
#include "dungeon/floor_cells.h"

#include "core/graphic_tables.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kHolePicture = 9;  // map chip 9 is the hole picture

bool Inside(const DungeonSession* s, int x, int y) {
    return x >= 0 && y >= 0 && x < s->width && y < s->height && x < kFloorGridSize && y < kFloorGridSize;
}

// Has no bounds check: callers test Inside, clamp the position or stay within the loop limits
// first.
int Cell(const DungeonSession* s, int x, int y) { return s->cells[x * kFloorGridSize + y]; }

bool IsWell(int code) { return code >= kCellWellFirst && code <= kCellWellLast; }
}  // namespace

int GetFloorCell(const DungeonSession* s, int x, int y) {
    if (!s) return kCellPlainWall;
    if (Inside(s, x, y)) return Cell(s, x, y);
    // From here the position is outside the floor. Without wall height it is a well; otherwise
    // wells continue outwards only on a floor with holes.
    if (s->wall_height == 0.0) return kCellWellFirst;
    const bool holes = s->hole_floor > 0 || (s->under_wall_height[0] < 0.0 && MapChipImages[kHolePicture] != -1);
    // An empty floor has no edge to continue.
    const int w = std::min(s->width, kFloorGridSize);
    const int h = std::min(s->height, kFloorGridSize);
    if (!holes || w <= 0 || h <= 0) return kCellPlainWall;
    // The nearest edge cell decides: (-1, 5) looks at (0, 5) and gives 15 when that cell is 15 to
    // 19, otherwise 0.
    const int ex = std::clamp(x, 0, w - 1);
    const int ey = std::clamp(y, 0, h - 1);
    return IsWell(Cell(s, ex, ey)) ? kCellWellFirst : kCellPlainWall;
}

void SetFloorCell(DungeonSession* s, int x, int y, int code) {
    if (!s || !Inside(s, x, y)) return;
    s->cells[x * kFloorGridSize + y] = code;
    const int m = (x + kMinimapMargin) * kMinimapSize + (y + kMinimapMargin);
    // Must follow the write, because MarkMiniMapCell reads the cell again. Level 0 drops the
    // hundreds: 102 becomes 2 if the cell is still plain walkable ground.
    if (s->minimap[m] > 0) MarkMiniMapCell(s, 0, x, y);
}

bool IsCellBlocked(const DungeonSession* s, int x, int y) {
    if (!s || !Inside(s, x, y)) return true;
    return !IsWalkableCode(Cell(s, x, y));
}

bool IsCellWallNotWell(const DungeonSession* s, int x, int y) {
    if (!s) return true;
    // Asking GetFloorCell lets flight pass over wells that continue beyond the edge.
    if (!Inside(s, x, y)) return GetFloorCell(s, x, y) == kCellPlainWall;
    const int c = Cell(s, x, y);
    return (c >= 0 && c <= 14) || (c >= 20 && c <= 29) || c >= kCellBlockingFirst;
}

bool IsRoomCell(const DungeonSession* s, int x, int y) {
    if (!s || !Inside(s, x, y)) return false;
    const int c = Cell(s, x, y);
    return c >= 30 && c <= 299;
}

bool IsCellCode30To89(const DungeonSession* s, int x, int y) {
    if (!s || !Inside(s, x, y)) return false;
    const int c = Cell(s, x, y);
    return c >= 30 && c <= 89;
}

bool IsRoomCircleActive(int code, const DungeonSession* s) {
    if (!s) return true;
    if (code >= 50 && code <= 52) return s->sroomcircle_switch != 0;
    if ((code >= 70 && code <= 73) || code == kCellStart) return s->sroomcircle_start_itembox != 0;
    // This group needs two flags: its own and the one shared by the start and the item boxes.
    if (code >= 150 && code <= 169) return s->sroomcircle_stup != 0 && s->sroomcircle_start_itembox != 0;
    if (code >= 200 && code <= 299) return s->sroomcircle_worp != 0;
    return true;
}

int CountUnpressedSwitches(const DungeonSession* s) {
    if (!s) return 0;
    int n = 0;
    for (int x = 0; x < s->width && x < kFloorGridSize; ++x) {
        for (int y = 0; y < s->height && y < kFloorGridSize; ++y) n += Cell(s, x, y) == kCellSwitch ? 1 : 0;
    }
    return n;
}

namespace {
// Scans the floor x-major; `better` decides whether a cell at distance d
// replaces the best so far.
template <class Better>
bool ScanForCode(const DungeonSession* s, int* outX, int* outY, int px, int py, int code, double best,
                 Better better) {
    if (!s) return false;
    bool found = false;
    for (int x = 0; x < s->width && x < kFloorGridSize; ++x) {
        for (int y = 0; y < s->height && y < kFloorGridSize; ++y) {
            if (Cell(s, x, y) != code) continue;
            const double dx = x - px;
            const double dy = y - py;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (!better(d, best)) continue;
            best = d;
            found = true;
            // Written at each better match, so the caller's values stay untouched when nothing is
            // found.
            if (outX) *outX = x;
            if (outY) *outY = y;
        }
    }
    return found;
}
}  // namespace

bool FindFarthestCellWithCode(const DungeonSession* s, int* outX, int* outY, int px, int py, int code) {
    return ScanForCode(s, outX, outY, px, py, code, 0.0, [](double d, double best) { return d > best; });
}

bool FindNearestYellowDoor(const DungeonSession* s, int* outX, int* outY, int px, int py) {
    // Distances within the 200 × 200 grid reach about 281, so from a point on it the first door
    // met always beats 9999.
    return ScanForCode(s, outX, outY, px, py, kCellDoorYellow, 9999.0,
                       [](double d, double best) { return d <= best; });
}

bool MarkMiniMapCell(DungeonSession* s, int level, int x, int y) {
    if (!s) return false;
    if (x < -kMinimapMargin || y < -kMinimapMargin || x >= s->width + kMinimapMargin ||
        y >= s->height + kMinimapMargin || x >= kMinimapSize - kMinimapMargin ||
        y >= kMinimapSize - kMinimapMargin) {
        return false;
    }
    int& value = s->minimap[(x + kMinimapMargin) * kMinimapSize + (y + kMinimapMargin)];
    // Margin cells have no code to read, so they are stored as blocked.
    if (!Inside(s, x, y)) {
        value = 1;
        return false;
    }
    const int c = Cell(s, x, y);
    int kind = 0;
    // The first match wins. Switches use their own code as the kind, so 50 at level 1 is stored as
    // 150, while the start, 120, falls through to kind 2.
    if (c == kCellSwitch || c == kCellDoorSwitch) kind = c;
    else if (c == kCellSwitchPressed) kind = 6;
    else if (c >= 70 && c <= 73) kind = 3;
    else if (c == kCellDoorYellow || c == kCellDoorRed) kind = 5;
    else if (c == kCellDoorOpen || c == kCellDoorGreen) kind = 4;
    else if (c >= kCellGoal && c <= 123) kind = 9;
    else if (c >= 150 && c <= 199) kind = 3;
    else if (c >= kCellWarpFirst && c <= 299) kind = 7;
    else kind = IsCellBlocked(s, x, y) ? 1 : 2;
    // Kind 3 at level 2 gives 203. Blocked cells stay at 1, and level 0 gives at most 52, so
    // neither passes the test below.
    value = kind == 1 ? 1 : level * 100 + kind;
    return value > 100;
}
