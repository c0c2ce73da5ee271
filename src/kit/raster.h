// Scan conversion of triangles in floating point. A pixel belongs to a
// triangle when its centre does; centres on a left or top edge are inside and
// on a right or bottom edge outside, so triangles sharing an edge (the two
// halves of a quad) neither overlap nor leave a gap.
#pragma once

#include "kit/saturate.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        // Upright edges skip the division: 0 / (b.y − a.y) with b.y > a.y is +0 too.
        slope = a.y == b.y || a.x == b.x ? 0.0 : (b.x - a.x) / (b.y - a.y);
    }
    double X(double y) const { return p.x + (y - p.y) * slope; }
};

// ceil(v) held to [lo, hi]; NaN gives lo.
inline int CeilWithin(double v, int lo, int hi) {
    v = std::max(static_cast<double>(lo), std::min(v, static_cast<double>(hi)));
    const int i = static_cast<int>(v);
    return i + (v > i ? 1 : 0);
}

#if defined(__SSE2__)
// CeilWithin on both lanes: MINPD and MAXPD hand on their second operand when
// one is NaN, so NaN still gives lo.
inline void CeilPairWithin(__m128d v, int lo, int hi, int& first, int& second) {
    v = _mm_max_pd(_mm_min_pd(_mm_set1_pd(hi), v), _mm_set1_pd(lo));
    const __m128i whole = _mm_cvttpd_epi32(v);
    const __m128i above = _mm_castpd_si128(_mm_cmpgt_pd(v, _mm_cvtepi32_pd(whole)));
    const __m128i up = _mm_shuffle_epi32(above, _MM_SHUFFLE(2, 0, 2, 0));   // −1 where above
    const __m128i result = _mm_sub_epi32(whole, up);
    first = _mm_cvtsi128_si32(result);
    second = _mm_cvtsi128_si32(_mm_srli_si128(result, 4));
}
#endif

// The rows whose centres lie in [top, bottom), bounded by two edges that do
// not cross between those heights.
template <class Span>
void ScanBand(const Edge& e1, const Edge& e2, double top, double bottom, int clipW, int clipH, Span& span) {
    const double mid = 0.5 * (top + bottom);
    const bool firstLeft = e1.X(mid) <= e2.X(mid);
    const Edge& left = firstLeft ? e1 : e2;
    const Edge& right = firstLeft ? e2 : e1;
    const int yEnd = CeilWithin(bottom - 0.5, 0, clipH);
#if defined(__SSE2__)
    // The sides' points and slopes, loaded once (the span may write memory).
    const __m128d px = _mm_set_pd(right.p.x, left.p.x), py = _mm_set_pd(right.p.y, left.p.y);
    const __m128d slopes = _mm_set_pd(right.slope, left.slope);
#endif
    for (int y = CeilWithin(top - 0.5, 0, clipH); y < yEnd; ++y) {
        const double yc = y + 0.5;
#if defined(__SSE2__)
        // Both sides at once, lane by lane the very operations of the plain code.
        const __m128d x = _mm_add_pd(px, _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(yc), py), slopes));
        int x0 = 0, x1 = 0;
        CeilPairWithin(_mm_sub_pd(x, _mm_set1_pd(0.5)), 0, clipW, x0, x1);
#else
        const int x0 = CeilWithin(left.X(yc) - 0.5, 0, clipW);
        const int x1 = CeilWithin(right.X(yc) - 0.5, 0, clipW);
#endif
        if (x1 > x0) span(y, x0, x1);
    }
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
    const Edge longEdge(a, c);
    if (b.y > a.y) ScanBand(longEdge, Edge(a, b), a.y, b.y, clipW, clipH, span);
    if (c.y > b.y) ScanBand(longEdge, Edge(b, c), b.y, c.y, clipW, clipH, span);
}

// The same for a convex quadrilateral (corners in order around it): one pass
// instead of two triangles, covering the same pixels. Rows are taken in bands
// between the corners' heights, in each of which the same two sides bound them.
template <class Span>
void ScanConvexQuad(const Point2 (&corners)[4], int clipW, int clipH, Span&& span) {
    Point2 q[4];
    double ys[4];
    for (int i = 0; i < 4; ++i) {
        if (!AllFinite({corners[i].x, corners[i].y})) return;
        q[i] = {ClampCoord(corners[i].x), ClampCoord(corners[i].y)};
        ys[i] = q[i].y;
    }
    // Four heights in order by five compare-exchanges (no call to a general sort).
    const auto order = [&ys](int i, int j) {
        if (ys[j] < ys[i]) std::swap(ys[i], ys[j]);
    };
    order(0, 1), order(2, 3), order(0, 2), order(1, 3), order(1, 2);
    const Edge sides[4] = {Edge(q[0], q[1]), Edge(q[1], q[2]), Edge(q[2], q[3]), Edge(q[3], q[0])};
    for (int band = 0; band < 3; ++band) {
        const double top = ys[band], bottom = ys[band + 1];
        if (top == bottom) continue;
        const double mid = 0.5 * (top + bottom);
        const Edge* bounds[2] = {nullptr, nullptr};
        int count = 0;
        for (int i = 0; i < 4 && count < 2; ++i) {
            const double y0 = q[i].y, y1 = q[(i + 1) % 4].y;
            if (mid >= std::min(y0, y1) && mid < std::max(y0, y1)) bounds[count++] = &sides[i];
        }
        if (count == 2) ScanBand(*bounds[0], *bounds[1], top, bottom, clipW, clipH, span);
    }
}
}  // namespace kit
