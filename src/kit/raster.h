// Scan conversion of triangles in floating point. A pixel belongs to a
// triangle when its centre does; centres on a left or top edge are inside and
// on a right or bottom edge outside, so triangles sharing an edge (the two
// halves of a quad) neither overlap nor leave a gap.
#pragma once

#include "kit/saturate.h"

#include <algorithm>
#include <utility>

namespace kit {
struct Point2 {
    double x = 0, y = 0;
};

// x of the edge p–q at height y. The ends are put in one fixed order first,
// so both triangles of a shared edge get the very same value.
inline double EdgeX(Point2 p, Point2 q, double y) {
    if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
    return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
}

// Calls span(y, x0, x1) for every pixel row of the triangle, [x0, x1)
// clipped to [0, clipW) and rows to [0, clipH). Non-finite corners draw nothing.
template <class Span>
void ScanTriangle(Point2 a, Point2 b, Point2 c, int clipW, int clipH, Span&& span) {
    if (!AllFinite({a.x, a.y, b.x, b.y, c.x, c.y})) return;
    for (Point2* p : {&a, &b, &c}) {
        p->x = ClampCoord(p->x);
        p->y = ClampCoord(p->y);
    }
    if (b.y < a.y) std::swap(a, b);
    if (c.y < a.y) std::swap(a, c);
    if (c.y < b.y) std::swap(b, c);
    if (c.y == a.y) return;
    const int yBegin = std::max(0, CeilToInt(a.y - 0.5));
    const int yEnd = std::min(clipH, CeilToInt(c.y - 0.5));
    for (int y = yBegin; y < yEnd; ++y) {
        const double yc = y + 0.5;
        const double xLong = EdgeX(a, c, yc);
        const double xShort = yc < b.y ? EdgeX(a, b, yc) : EdgeX(b, c, yc);
        const int x0 = std::max(0, CeilToInt(std::min(xLong, xShort) - 0.5));
        const int x1 = std::min(clipW, CeilToInt(std::max(xLong, xShort) - 0.5));
        if (x1 > x0) span(y, x0, x1);
    }
}
}  // namespace kit
