// The generator grid's cell operations: every writer of the grid goes
// through SetCell (write protection and the FILTER list). Sizes and lines
// from data files may be absurd: the fills and lines visit only the rows and
// columns that can hold grid cells, in 64-bit arithmetic.
#include "dungeon/map.h"

#include "core/angle.h"
#include "dungeon/cell_math.h"
#include "dungeon/map_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using i64 = long long;

// The stride is kMapGridSize whatever the floor's width. The -1 for outside cells lets callers
// probe neighbours at the border without a bounds check; it matches no door or floor class.
int MAP::GetCell(int x, int y) const { return IsInside(x, y) ? grid[x * kMapGridSize + y] : -1; }

bool MAP::IsCellWriteBlocked(int x, int y, int code) const {
    if (!IsInside(x, y)) return true;
    if (IsProtectedGenCode(GetCell(x, y))) return true;
    // These codes may touch a door, so a road such as 20005 can run up to one, while wall code 21
    // goes on to the neighbour test. Neither gets past the protected cell test above.
    if ((code >= 30 && code <= 299) || (code >= 20000 && code <= 29999)) return false;
    // No wall is ever put in front of a door.
    for (int k = 0; k < 4; ++k) {
        if (IsGenDoorCode(GetCell(x + kDirDx[k], y + kDirDy[k]))) return true;
    }
    return false;
}

// An empty list, with -1 in front, lets every cell through. Otherwise the list ends at its first
// -1 or after kMapFilterCount entries, as a full list has no terminator.
bool MAP::PassesFilter(int current) const {
    if (filter[0] == -1) return true;
    for (int i = 0; i < kMapFilterCount && filter[i] != -1; ++i) {
        if (filter[i] == current) return true;
    }
    return false;
}

void MAP::SetCellFiltered(int x, int y, int code) {
    if (!IsInside(x, y)) return;
    int& cell = grid[x * kMapGridSize + y];
    if (!PassesFilter(cell)) return;
    cell = code;
    // Listed only after the write has really happened, so a cell the filter refused adds no mark.
    // Writing the same cell twice lists it twice.
    if (code == kGenReachedLargeFloor || code == kGenReachedRoad) floodMarks.push_back(x * kMapGridSize + y);
}

// Without protect the door and protected cell rules are skipped, but the bounds and the filter
// still hold.
void MAP::SetCell(int x, int y, int code, bool protect) {
    if (!IsInside(x, y)) return;
    if (protect && IsCellWriteBlocked(x, y, code)) return;
    SetCellFiltered(x, y, code);
}

bool MAP::IsFloorOrRoadCell(int x, int y) const {
    if (!IsInside(x, y)) return false;
    const int c = GetCell(x, y);
    return (c >= 100 && c <= 299) || (c >= 20000 && c <= 29999);
}

bool MAP::IsSeparatorCell(int x, int y) const { return IsInside(x, y) && GetCell(x, y) == kGenSeparator; }

// Fills a rectangle of half sizes hx and hy with its corners cut diagonally. With hx 3, hy 2 and
// cut 2 the limit is 3, so columns 0 and 1 from the centre reach 2 rows up and down, column 2
// reaches 1 and column 3 only the centre row. A cut of 0 leaves the full rectangle.
void MAP::FillCutRect(int cx, int cy, int code, int hx, int hy, int cut, bool filled, bool protect) {
    if (hx < 0 || hy < 0) return;
    const i64 limit = static_cast<i64>(hx) + hy - cut;  // |dx| + |dy| ≤ limit
    if (limit < 0) return;
    // The first column with taken cells and its mirror form the outline's sides.
    const i64 edge = std::min<i64>(hx, limit);
    const i64 dxLo = std::max<i64>(-edge, -static_cast<i64>(cx));
    const i64 dxHi = std::min<i64>(edge, static_cast<i64>(width) - 1 - cx);
    for (i64 dx = dxLo; dx <= dxHi; ++dx) {
        const i64 m = std::min<i64>(hy, limit - std::llabs(dx));
        const int x = static_cast<int>(cx + dx);
        // For an outline the two side columns are written whole, the columns between them only at
        // their top and bottom cells.
        if (filled || std::llabs(dx) == edge) {
            const i64 dyLo = std::max<i64>(-m, -static_cast<i64>(cy));
            const i64 dyHi = std::min<i64>(m, static_cast<i64>(height) - 1 - cy);
            for (i64 dy = dyLo; dy <= dyHi; ++dy) SetCell(x, static_cast<int>(cy + dy), code, protect);
        } else {
            if (cy - m >= 0 && cy - m < height) SetCell(x, static_cast<int>(cy - m), code, protect);
            if (cy + m >= 0 && cy + m < height) SetCell(x, static_cast<int>(cy + m), code, protect);
        }
    }
}

void MAP::FillCutRectAt(int x0, int y0, int code, i64 w, i64 h, int cut, bool filled, bool protect) {
    if (w < 1 || h < 1) return;
    // Column i takes rows [need, h - 1 - need], need = max(cut - min(i, w - 1 - i), 0).
    auto rowFrom = [&](i64 i) { return std::max<i64>(static_cast<i64>(cut) - std::min<i64>(i, w - 1 - i), 0); };
    // A deep cut can empty the outer columns, so the shape starts at the first column that keeps a
    // row. With w 7, h 3 and cut 3 that is column 2, which keeps row 1 alone; last mirrors it as
    // column 4.
    const i64 first = std::max<i64>(0, static_cast<i64>(cut) - (static_cast<i64>(h) - 1) / 2);
    // In a narrow rectangle the cuts from both sides can meet and leave nothing: w 2, h 7 and cut
    // 4 need 4 rows off each end.
    if (first > w - 1 || 2 * rowFrom(first) > static_cast<i64>(h) - 1) return;
    const i64 last = static_cast<i64>(w) - 1 - first;
    const i64 iLo = std::max<i64>(first, -static_cast<i64>(x0));
    const i64 iHi = std::min<i64>(last, static_cast<i64>(width) - 1 - x0);
    for (i64 i = iLo; i <= iHi; ++i) {
        const i64 jLo = rowFrom(i);
        const i64 jHi = static_cast<i64>(h) - 1 - jLo;
        if (jLo > jHi) continue;
        const int x = static_cast<int>(x0 + i);
        if (filled || i == first || i == last) {
            const i64 from = std::max<i64>(jLo, -static_cast<i64>(y0));
            const i64 to = std::min<i64>(jHi, static_cast<i64>(height) - 1 - y0);
            for (i64 j = from; j <= to; ++j) SetCell(x, static_cast<int>(y0 + j), code, protect);
        } else {
            if (y0 + jLo >= 0 && y0 + jLo < height) SetCell(x, static_cast<int>(y0 + jLo), code, protect);
            if (y0 + jHi >= 0 && y0 + jHi < height) SetCell(x, static_cast<int>(y0 + jHi), code, protect);
        }
    }
}

namespace {
// The points of a generator line: the point whose major coordinate lies k
// steps from the start cell's centre.
struct CellLine {
    double sx, sy, ex, ey;
    bool majorY;
    double step;

    // Crosses the line with the horizontal or vertical through the k-th major coordinate. On false
    // px and py keep their old values, so callers skip the step.
    bool PointAt(i64 k, double& px, double& py) const {
        double p[2];
        if (majorY) {
            const double y = sy + k * step;
            if (!IntersectLines(p, sx, sy, ex, ey, 0.0, y, 1.0, y)) return false;
        } else {
            const double x = sx + k * step;
            if (!IntersectLines(p, sx, sy, ex, ey, x, 0.0, x, 1.0)) return false;
        }
        px = p[0];
        py = p[1];
        return true;
    }
};
}  // namespace

void MAP::DrawCellLine(int x0, int y0, int dx, int dy, int code, bool corners, bool protect, int* exitX,
                       int* exitY) {
    SetCell(x0, y0, code, protect);
    if (dx == 0 && dy == 0) return;
    const i64 adx = std::llabs(static_cast<i64>(dx));
    const i64 ady = std::llabs(static_cast<i64>(dy));
    // The end is set at twice the distance, so the corner choice near the last cell is measured
    // against the line and not against its end point. Equal deltas make x the major axis.
    CellLine line{x0 + 0.5, y0 + 0.5, x0 + 2.0 * dx + 0.5, y0 + 2.0 * dy + 0.5, adx < ady, 0.0};
    const int majorDelta = line.majorY ? dy : dx;
    const int minorDelta = line.majorY ? dx : dy;
    line.step = majorDelta < 0 ? -1.0 : 1.0;
    const i64 n = std::max(adx, ady);
    // Steps whose major cell lies within one cell of the grid.
    const i64 start = line.majorY ? y0 : x0;
    const i64 size = line.majorY ? height : width;
    const i64 s = majorDelta < 0 ? -1 : 1;
    i64 kLo = 1, kHi = n;
    if (s > 0) {
        // Keeps major cells -1 to size: from x -50 with dx 200 on a width of 60, k runs from 49 to
        // 110. The extra cell on each side lets the loop see the line enter and leave the grid.
        kLo = std::max<i64>(kLo, -1 - start);
        kHi = std::min<i64>(kHi, size - start);
    } else {
        kLo = std::max<i64>(kLo, start - size);
        kHi = std::min<i64>(kHi, start + 1);
    }
    int prevX = x0, prevY = y0;
    // The corner and exit tests compare with the previous cell, so it is worked out here as if the
    // skipped steps had been walked.
    if (kLo > 1) {
        double px = 0.0, py = 0.0;
        if (!line.PointAt(kLo - 1, px, py)) return;
        prevX = CellOf(px);
        prevY = CellOf(py);
    }
    for (i64 k = kLo; k <= kHi; ++k) {
        double px = 0.0, py = 0.0;
        if (!line.PointAt(k, px, py)) continue;
        const int cx = CellOf(px), cy = CellOf(py);
        SetCell(cx, cy, code, protect);
        // A diagonal step leaves cells touching only at a corner. One of the two cells between
        // them is filled, the one whose centre lies nearer the line; from (4, 4) to (5, 5) a tie
        // takes (5, 4).
        if (corners && cx != prevX && cy != prevY) {
            const double da = DistancePointToSegment(cx + 0.5, prevY + 0.5, line.sx, line.sy, line.ex, line.ey);
            const double db = DistancePointToSegment(prevX + 0.5, cy + 0.5, line.sx, line.sy, line.ex, line.ey);
            if (da <= db) SetCell(cx, prevY, code, protect);
            else SetCell(prevX, cy, code, protect);
        }
        const bool wasInside = IsInside(prevX, prevY);
        // Reports the first cell beyond the border. A line that never leaves the grid writes
        // neither output, so the caller has to preset them.
        if (wasInside && !IsInside(cx, cy)) {
            if (exitX) *exitX = cx;
            if (exitY) *exitY = cy;
        }
        prevX = cx;
        prevY = cy;
        // Outside and moving away: no later cell can be inside.
        const int minor = line.majorY ? cx : cy;
        const int minorSize = line.majorY ? width : height;
        if ((minorDelta > 0 && minor >= minorSize) || (minorDelta < 0 && minor < 0)) break;
    }
}

// Scans the rectangle and a border one cell wide, turning empty cells beside a floor code 110 to
// 119 into wall. Only the four straight neighbours count, so a cell touching floor diagonally
// stays empty. The wall code is outside that range, so new walls cause no further ones.
void MAP::WallLargeRooms(int x0, int y0, int w, int h) {
    const i64 xLo = std::max<i64>(static_cast<i64>(x0) - 1, 0);
    const i64 xHi = std::min<i64>(static_cast<i64>(x0) + w, width - 1);
    const i64 yLo = std::max<i64>(static_cast<i64>(y0) - 1, 0);
    const i64 yHi = std::min<i64>(static_cast<i64>(y0) + h, height - 1);
    for (i64 x = xLo; x <= xHi; ++x) {
        for (i64 y = yLo; y <= yHi; ++y) {
            const int cx = static_cast<int>(x), cy = static_cast<int>(y);
            if (GetCell(cx, cy) != 0) continue;
            for (int k = 0; k < 4; ++k) {
                const int c = GetCell(cx + kDirDx[k], cy + kDirDy[k]);
                if (c >= 110 && c <= 119) {
                    SetCell(cx, cy, kGenLargeRoomWall, false);
                    break;
                }
            }
        }
    }
}

// Adjacent end cells need no more than their own test. Two cells apart, a straight path is blocked
// by the middle cell, a diagonal one only when both corner cells are separators. Longer paths are
// cut into such short steps, each checked by a local call that does not walk again.
bool MAP::IsPathClearOfSeparators(bool local, double x1, double y1, double x2, double y2) const {
    const int c1x = CellOf(x1), c1y = CellOf(y1), c2x = CellOf(x2), c2y = CellOf(y2);
    const i64 d = std::llabs(static_cast<i64>(c1x) - c2x) + std::llabs(static_cast<i64>(c1y) - c2y);
    if (IsSeparatorCell(c1x, c1y) || IsSeparatorCell(c2x, c2y)) return false;
    if (d == 2) {
        if (c1x != c2x && c1y != c2y) return !(IsSeparatorCell(c1x, c2y) && IsSeparatorCell(c2x, c1y));
        return !IsSeparatorCell((c1x + c2x) / 2, (c1y + c2y) / 2);
    }
    if (local || d < 3) return true;
    const bool majorY = std::fabs(x2 - x1) < std::fabs(y2 - y1);
    CellLine line{x1, y1, x2, y2, majorY, (majorY ? y2 < y1 : x2 < x1) ? -1.0 : 1.0};
    const i64 n = majorY ? std::llabs(static_cast<i64>(c2y) - c1y) : std::llabs(static_cast<i64>(c2x) - c1x);
    // A step whose points both lie two cells or more off the grid cannot
    // meet a separator: only the stretch across the grid is walked.
    const double from = majorY ? y1 : x1;
    const double size = majorY ? height : width;
    const double lo = line.step > 0 ? -2.0 - from : from - size - 2.0;
    const double hi = line.step > 0 ? size + 2.0 - from : from + 2.0;
    // The bound n + 1 keeps the cast in range for far-off starts and leaves the loop empty when
    // the path ends before the grid.
    const i64 kLo = lo > 1.0 ? static_cast<i64>(std::min<double>(std::floor(lo), n + 1.0)) : 1;
    const i64 kHi = hi < n ? std::max<i64>(static_cast<i64>(std::ceil(hi)), 0) : n;
    double px = x1, py = y1;
    i64 k = 1;
    // If the point before the stretch cannot be found, k stays 1 and the walk begins at the path's
    // own start.
    if (kLo > 1 && line.PointAt(kLo - 1, px, py)) k = kLo;
    for (; k <= kHi; ++k) {
        double qx = 0.0, qy = 0.0;
        if (!line.PointAt(k, qx, qy)) continue;
        if (!IsPathClearOfSeparators(true, px, py, qx, qy)) return false;
        px = qx;
        py = qy;
    }
    // Covers the rest from the last point walked to the true end. When the walk stopped beyond the
    // grid this may be long, and the local call then tests little more than the end cells.
    return IsPathClearOfSeparators(true, px, py, x2, y2);
}
