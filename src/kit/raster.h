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

// An edge's x at any height. The ends are put in one fixed order first, so
// both triangles of a shared edge get the very same values.
struct Edge {
    Point2 p;
    double slope = 0;
    Edge(Point2 a, Point2 b) {
        if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
        p = a;
        slope = a.y == b.y ? 0.0 : (b.x - a.x) / (b.y - a.y);
    }
    double X(double y) const { return p.x + (y - p.y) * slope; }
};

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
    const Edge longEdge(a, c), upper(a, b), lower(b, c);
    const int yBegin = std::max(0, CeilToInt(a.y - 0.5));
    const int yEnd = std::min(clipH, CeilToInt(c.y - 0.5));
    for (int y = yBegin; y < yEnd; ++y) {
        const double yc = y + 0.5;
        const double xLong = longEdge.X(yc);
        const double xShort = yc < b.y ? upper.X(yc) : lower.X(yc);
        const int x0 = std::max(0, CeilToInt(std::min(xLong, xShort) - 0.5));
        const int x1 = std::min(clipW, CeilToInt(std::max(xLong, xShort) - 0.5));
        if (x1 > x0) span(y, x0, x1);
    }
}

// The same for a convex quadrilateral (corners in order around it): one pass
// instead of two triangles, covering the same pixels. Rows are taken in bands
// between the corners' heights, in each of which the same sides bound them.
template <class Span>
void ScanConvexQuad(const Point2 (&corners)[4], int clipW, int clipH, Span&& span) {
    Point2 q[4];
    double ys[4];
    for (int i = 0; i < 4; ++i) {
        if (!AllFinite({corners[i].x, corners[i].y})) return;
        q[i] = {ClampCoord(corners[i].x), ClampCoord(corners[i].y)};
        ys[i] = q[i].y;
    }
    std::sort(ys, ys + 4);
    for (int band = 0; band < 3; ++band) {
        const double top = ys[band], bottom = ys[band + 1];
        if (top == bottom) continue;
        const double mid = 0.5 * (top + bottom);
        Edge active[4] = {Edge(q[0], q[1]), Edge(q[0], q[1]), Edge(q[0], q[1]), Edge(q[0], q[1])};
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            const Point2 a = q[i], b = q[(i + 1) % 4];
            if (mid >= std::min(a.y, b.y) && mid < std::max(a.y, b.y)) active[count++] = Edge(a, b);
        }
        if (count < 2) continue;
        const int yBegin = std::max(0, CeilToInt(top - 0.5));
        const int yEnd = std::min(clipH, CeilToInt(bottom - 0.5));
        for (int y = yBegin; y < yEnd; ++y) {
            const double yc = y + 0.5;
            double left = active[0].X(yc), right = left;
            for (int k = 1; k < count; ++k) {
                const double x = active[k].X(yc);
                left = std::min(left, x);
                right = std::max(right, x);
            }
            const int x0 = std::max(0, CeilToInt(left - 0.5));
            const int x1 = std::min(clipW, CeilToInt(right - 0.5));
            if (x1 > x0) span(y, x0, x1);
        }
    }
}
}  // namespace kit
