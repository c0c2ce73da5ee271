// Revealing the minimap: around a cell, ahead of the heroine, and through a
// large room as she walks.
#include "dungeon/floor_cells.h"
#include "dungeon/minimap.h"
#include "dungeon/session.h"

#include <cmath>
#include <cstdlib>

namespace {
bool Inside(const DungeonSession* s, int x, int y) { return x >= 0 && y >= 0 && x < s->width && y < s->height; }

int& Value(DungeonSession* s, int x, int y) {
    return s->minimap[(x + kMinimapMargin) * kMinimapSize + (y + kMinimapMargin)];
}

int CityBlock(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

constexpr int kNeighbourX[4] = {-1, 0, 1, 0};
constexpr int kNeighbourY[4] = {0, -1, 0, 1};

// Spreads over a diamond whose centre lies range - 1 cells ahead, so the start cell is its near
// tip. With range 8 the centre is 7 cells ahead and the far tip 14.
void RevealStraight(DungeonSession* s, int x, int y, int q, int range) {
    static constexpr int kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, -1, 0, 1};
    const int dx = kDx[q], dy = kDy[q];
    const int cx = x + dx * (range - 1), cy = y + dy * (range - 1);
    MarkMiniMapCell(s, range, x + dx, y + dy);
    for (int level = range; level >= 1; --level) {
        for (int bx = cx - (range - 1); bx <= cx + (range - 1); ++bx) {
            for (int by = cy - (range - 1); by <= cy + (range - 1); ++by) {
                if (!Inside(s, bx, by) || CityBlock(bx, by, cx, cy) >= range) continue;
                int& v = Value(s, bx, by);
                // The hundreds are read as the level still to be spread. They are stripped before
                // the neighbours are marked, or the cell would pass this test again at the lower
                // levels.
                if (v < level * 100) continue;
                v %= 100;
                for (int n = 0; n < 4; ++n) {
                    const int nx = bx + kNeighbourX[n], ny = by + kNeighbourY[n];
                    if (CityBlock(nx, ny, cx, cy) < range) MarkMiniMapCell(s, level - 1, nx, ny);
                }
            }
        }
    }
}

// Spreads over a square with the start cell at one corner: q 0 faces -x -y, 1 +x -y, 2 +x +y and 3
// -x +y.
void RevealDiagonal(DungeonSession* s, int x, int y, int q, int range) {
    const int sideX = (q + 1) % 4 >= 2 ? 1 : -1;
    const int sideY = q >= 2 ? 1 : -1;
    // The far corner is 2 * range steps away and the first marks are one step out: with range 8,
    // level 15 at step 1 falls to 0 at step 16.
    const int top = 2 * range - 1;
    MarkMiniMapCell(s, top, x + sideX, y);
    MarkMiniMapCell(s, top, x, y + sideY);
    const int x0 = sideX > 0 ? x : x - range, y0 = sideY > 0 ? y : y - range;
    const int x1 = x0 + range, y1 = y0 + range;
    for (int level = top; level >= 1; --level) {
        for (int bx = x0; bx <= x1; ++bx) {
            for (int by = y0; by <= y1; ++by) {
                if (!Inside(s, bx, by)) continue;
                int& v = Value(s, bx, by);
                if (v < level * 100) continue;
                v %= 100;
                for (int n = 0; n < 4; ++n) {
                    const int nx = bx + kNeighbourX[n], ny = by + kNeighbourY[n];
                    if (nx >= x0 && nx <= x1 && ny >= y0 && ny <= y1) MarkMiniMapCell(s, level - 1, nx, ny);
                }
            }
        }
    }
}
}  // namespace

int MiniMapValue(const DungeonSession* s, int x, int y) {
    // The margin makes -10 to 209 valid here; other cells read as 0.
    if (!s || x < -kMinimapMargin || y < -kMinimapMargin || x >= kMinimapSize - kMinimapMargin ||
        y >= kMinimapSize - kMinimapMargin)
        return 0;
    return s->minimap[(x + kMinimapMargin) * kMinimapSize + (y + kMinimapMargin)];
}

void RevealMiniMapAround(DungeonSession* s, int x, int y, int r, int cut) {
    if (!s) return;
    // The limit trims the square's corners: with r 3 and cut 2, offsets up to 4 steps pass, so (3,
    // 1) is marked and (3, 2) is not.
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy)
            if (std::abs(dx) + std::abs(dy) <= 2 * r - cut) MarkMiniMapCell(s, 0, x + dx, y + dy);
}

void RevealAreaOnMiniMap(DungeonSession* s, int x, int y, double octant) {
    if (!s || !std::isfinite(octant)) return;
    const int range = s->sightRanges[0];
    // A sight range beyond the floor grid says nothing more; none reveals nothing.
    if (range < 1 || range > kFloorGridSize) return;
    // Octants 2 and 3 both give q 1, one straight and one diagonal. Adding 4 keeps negative
    // octants in range: -2 gives 3, as 6 does.
    const int q = ((static_cast<int>(octant / 2) % 4) + 4) % 4;
    if (std::fmod(octant, 2.0) == 1.0) RevealDiagonal(s, x, y, q, range);
    else RevealStraight(s, x, y, q, range);
}

// Codes 110-114 and 115-119 form two families whose remainder by 5 is a state: 0 starts a spread
// when stepped on, 1 waits to spread, 2 was reached, 3 is settled.
void UpdateRoomCellsNear(DungeonSession* s, int x, int y) {
    if (!s || !Inside(s, x, y)) return;
    int* cells = s->cells;
    auto code = [&](int cx, int cy) -> int& { return cells[cx * kFloorGridSize + cy]; };
    const int here = code(x, y);
    if (here >= 110 && here <= 119 && here % 5 == 0) code(x, y) = here + 1;
    auto inRoom = [](int c, int rest) { return c >= 110 && c <= 119 && c % 5 == rest; };
    bool changed = true;
    // A spread cell moves from 1 to 2, and only 0 and 3 turn back to 1, so no cell spreads twice
    // and the loop ends.
    while (changed) {
        changed = false;
        for (int bx = x - 13; bx <= x + 13; ++bx) {
            for (int by = y - 13; by <= y + 13; ++by) {
                if (!Inside(s, bx, by) || !inRoom(code(bx, by), 1)) continue;
                ++code(bx, by);
                changed = true;
                for (int n = 0; n < 4; ++n) {
                    const int nx = bx + kNeighbourX[n], ny = by + kNeighbourY[n];
                    if (CityBlock(nx, ny, x, y) > s->sightRanges[1]) continue;
                    // Marked before the bounds check because the minimap has a margin beyond the
                    // grid and the cell codes have none.
                    MarkMiniMapCell(s, 0, nx, ny);
                    if (!Inside(s, nx, ny)) continue;
                    int& c = code(nx, ny);
                    if (c == 110 || c == 113) c = 111;
                    else if (c == 115 || c == 118) c = 116;
                }
            }
        }
    }
    for (int bx = x - 13; bx <= x + 13; ++bx) {
        for (int by = y - 13; by <= y + 13; ++by) {
            if (!Inside(s, bx, by) || !inRoom(code(bx, by), 2)) continue;
            // Cells exactly sightRanges[2] steps away return to state 0, so stepping on that ring
            // starts the next spread; the others settle at 3. At darkness level 0 the spread
            // reaches 10 steps and the ring lies at 5.
            code(bx, by) += CityBlock(bx, by, x, y) == s->sightRanges[2] ? -2 : 1;
        }
    }
}
