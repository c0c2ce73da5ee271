#include "kit/draw_shape.h"

#include "kit/draw_log.h"
#include "kit/raster.h"
#include "kit/shape_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
using kit::Point2;
using kit::ShapePainter;

// Nearest whole number, halves away from zero (the same both ways along a line).
long long RoundHalfAway(double v) { return static_cast<long long>(std::round(v)); }

// The one-pixel line, end point left out: only the steps that land on the
// target are walked, so far-off ends cost nothing.
void ThinLine(const ShapePainter& p, long long x1, long long y1, long long x2, long long y2) {
    const long long dx = x2 - x1, dy = y2 - y1;
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0) return;
    // Parameter range (in steps) where the line is within the target, widened by one.
    double t0 = 0, t1 = static_cast<double>(steps);
    auto limit = [&](double start, double delta, double lo, double hi) {
        if (delta == 0) {
            if (start < lo || start > hi) t1 = -1;
            return;
        }
        double a = (lo - start) / delta * steps, b = (hi - start) / delta * steps;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    };
    limit(static_cast<double>(x1), static_cast<double>(dx), -1.0, p.Width() + 1.0);
    limit(static_cast<double>(y1), static_cast<double>(dy), -1.0, p.Height() + 1.0);
    if (t1 < t0) return;
    const long long first = std::max(0LL, static_cast<long long>(std::floor(t0)));
    const long long last = std::min(steps - 1, static_cast<long long>(std::ceil(t1)));
    for (long long i = first; i <= last; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        p.Dot(x1 + RoundHalfAway(static_cast<double>(dx) * t), y1 + RoundHalfAway(static_cast<double>(dy) * t));
    }
}

// Shape corners name pixels, so they stand at pixel centres. Rows go to
// runs(y, x0, x1), already clipped to the target.
template <class Runs>
void FillTriangle(const ShapePainter& p, Point2 a, Point2 b, Point2 c, Runs&& runs) {
    for (Point2* v : {&a, &b, &c}) {
        v->x += 0.5;
        v->y += 0.5;
    }
    kit::ScanTriangle(a, b, c, p.Width(), p.Height(), runs);
}

void FillTriangle(const ShapePainter& p, Point2 a, Point2 b, Point2 c) {
    FillTriangle(p, a, b, c, [&](int y, int x0, int x1) { p.Span(x0, x1, y); });
}

// Every corner turns the same way, none straight on.
bool StrictlyConvex(const long long (&x)[4], const long long (&y)[4]) {
    int left = 0, right = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4, k = (i + 2) % 4;
        const long long turn = (x[j] - x[i]) * (y[k] - y[j]) - (y[j] - y[i]) * (x[k] - x[j]);
        left += turn < 0;
        right += turn > 0;
    }
    return left == 4 || right == 4;
}

// Half widths of an ellipse's rows; -1 outside it. A pixel is in when its
// offset lies within the ellipse of half axes rx + ½ and ry + ½, which keeps
// single-pixel nubs off the top, bottom and sides.
long long HalfWidth(long long dy, long long rx, long long ry) {
    if (dy < -ry || dy > ry) return -1;
    const double ax = static_cast<double>(rx) + 0.5, ay = static_cast<double>(ry) + 0.5;
    const double f = 1.0 - (static_cast<double>(dy) * static_cast<double>(dy)) / (ay * ay);
    return static_cast<long long>(std::floor(ax * std::sqrt(std::max(0.0, f))));
}

void Ellipse(const ShapePainter& p, long long cx, long long cy, long long rx, long long ry, bool filled) {
    if (rx < 0 || ry < 0) return;
    const long long top = std::max(cy - ry, 0LL), bottom = std::min(cy + ry, p.Height() - 1LL);
    for (long long y = top; y <= bottom; ++y) {
        const long long hw = HalfWidth(y - cy, rx, ry);
        if (filled) {
            p.Span(cx - hw, cx + hw + 1, y);
            continue;
        }
        // A pixel is inside the outline when its four neighbours are in the ellipse.
        const long long k = std::min({hw - 1, HalfWidth(y - cy - 1, rx, ry), HalfWidth(y - cy + 1, rx, ry)});
        if (k < 0) {
            p.Span(cx - hw, cx + hw + 1, y);
        } else {
            p.Span(cx - hw, cx - k, y);
            p.Span(cx + k + 1, cx + hw + 1, y);
        }
    }
}
}  // namespace

int DrawLineShape(int x1, int y1, int x2, int y2, uint32_t colour, int thickness) {
    kit::detail::LogShapeCall("line", {x1, y1, x2, y2}, colour, thickness);
    ShapePainter p(colour);
    if (!p.Active()) return 0;
    if (thickness <= 1) {
        ThinLine(p, x1, y1, x2, y2);
        return 0;
    }
    // A band: the segment widened by half the thickness on each side.
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    const double len = std::hypot(dx, dy);
    if (len == 0) return 0;
    const double nx = -dy / len * thickness / 2.0, ny = dx / len * thickness / 2.0;
    const Point2 a{x1 + nx, y1 + ny}, b{x2 + nx, y2 + ny}, c{x2 - nx, y2 - ny}, d{x1 - nx, y1 - ny};
    FillTriangle(p, a, b, d);
    FillTriangle(p, b, c, d);
    return 0;
}

int DrawRectShape(int x1, int y1, int x2, int y2, uint32_t colour, int filled) {
    kit::detail::LogShapeCall("rect", {x1, y1, x2, y2}, colour, filled);
    ShapePainter p(colour);
    if (!p.Active()) return 0;
    long long left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom) return 0;
    if (filled) {
        for (long long y = std::max(top, 0LL); y < std::min(bottom, static_cast<long long>(p.Height())); ++y)
            p.Span(left, right, y);
        return 0;
    }
    p.Span(left, right, top);
    if (bottom - 1 > top) p.Span(left, right, bottom - 1);
    for (long long y = std::max(top + 1, 0LL); y < std::min(bottom - 1, static_cast<long long>(p.Height())); ++y) {
        p.Dot(left, y);
        if (right - 1 > left) p.Dot(right - 1, y);
    }
    return 0;
}

int DrawCircleShape(int x, int y, int r, uint32_t colour, int filled) {
    kit::detail::LogShapeCall("circle", {x, y, r}, colour, filled);
    ShapePainter p(colour);
    if (p.Active()) Ellipse(p, x, y, r, r, filled != 0);
    return 0;
}

int DrawEllipseShape(int x, int y, int rx, int ry, uint32_t colour, int filled) {
    kit::detail::LogShapeCall("ellipse", {x, y, rx, ry}, colour, filled);
    ShapePainter p(colour);
    if (p.Active()) Ellipse(p, x, y, rx, ry, filled != 0);
    return 0;
}

int DrawTriangleShape(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour, int filled) {
    kit::detail::LogShapeCall("triangle", {x1, y1, x2, y2, x3, y3}, colour, filled);
    ShapePainter p(colour);
    if (!p.Active()) return 0;
    if (filled) {
        FillTriangle(p, {double(x1), double(y1)}, {double(x2), double(y2)}, {double(x3), double(y3)});
        return 0;
    }
    ThinLine(p, x1, y1, x2, y2);
    ThinLine(p, x2, y2, x3, y3);
    ThinLine(p, x3, y3, x1, y1);
    return 0;
}

namespace {
// The quadrilateral's rows, as DrawQuadShape paints them.
template <class Runs>
void FillQuad(const ShapePainter& p, const QuadCorners& q, Runs&& runs) {
    const long long xs[4] = {q.x[0], q.x[1], q.x[2], q.x[3]}, ys[4] = {q.y[0], q.y[1], q.y[2], q.y[3]};
    Point2 c[4];
    for (int i = 0; i < 4; ++i) c[i] = {static_cast<double>(xs[i]), static_cast<double>(ys[i])};
    if (!StrictlyConvex(xs, ys)) {
        FillTriangle(p, c[0], c[1], c[3], runs);
        FillTriangle(p, c[1], c[2], c[3], runs);
        return;
    }
    // Split along either diagonal, the two triangles share the edge between
    // them without overlap or gap, so the rows between the sides are theirs.
    for (Point2& v : c) {
        v.x += 0.5;
        v.y += 0.5;
    }
    kit::ScanConvexQuad(c, p.Width(), p.Height(), runs);
}

// Runs of one colour painted with runs that meet them end to end on the same
// row joined into one. Every pixel is still blended once per run that covers
// it, with the same colour under the same state, so only the order of
// blends differs, and one pixel's blends with one colour give the same
// result in any order.
class RunJoiner {
public:
    // The rows' slots are left empty by every joiner when it is done.
    explicit RunJoiner(const ShapePainter& p) : p_(p) {
        if (pending_.size() < static_cast<size_t>(p.Height())) pending_.resize(static_cast<size_t>(p.Height()));
        rows_.clear();
    }
    ~RunJoiner() {
        // The target's rows are fetched a few runs ahead: shapes touch rows
        // far apart, and the screen does not stay in the nearer caches.
        constexpr size_t kAhead = 6;
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (i + kAhead < rows_.size()) {
                const int next = rows_[i + kAhead];
                const Run& n = pending_[static_cast<size_t>(next)];
                p_.Prefetch(n.x0, n.x1, next);
            }
            Run& r = pending_[static_cast<size_t>(rows_[i])];
            p_.Span(r.x0, r.x1, rows_[i]);
            r = Run{};
        }
    }
    RunJoiner(const RunJoiner&) = delete;
    RunJoiner& operator=(const RunJoiner&) = delete;

    // A run inside the target, x1 > x0.
    void operator()(int y, int x0, int x1) {
        Run& r = pending_[static_cast<size_t>(y)];
        if (r.x1 == r.x0) {
            r = {x0, x1};
            rows_.push_back(y);
        } else if (x0 == r.x1) {
            r.x1 = x1;
        } else if (x1 == r.x0) {
            r.x0 = x0;
        } else {
            p_.Span(r.x0, r.x1, y);
            r = {x0, x1};
        }
    }

private:
    struct Run {
        int x0 = 0, x1 = 0;
    };
    const ShapePainter& p_;
    // One joiner at a time: the buffers are kept between calls.
    static inline std::vector<Run> pending_;
    static inline std::vector<int> rows_;
};
}  // namespace

int DrawQuadShape(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, uint32_t colour) {
    kit::detail::LogShapeCall("quadShape", {x1, y1, x2, y2, x3, y3, x4, y4}, colour, 1);
    ShapePainter p(colour);
    if (!p.Active()) return 0;
    const QuadCorners q{{x1, x2, x3, x4}, {y1, y2, y3, y4}};
    RunJoiner joiner(p);
    FillQuad(p, q, joiner);
    return 0;
}

int DrawQuadShapes(std::span<const QuadCorners> quads, uint32_t colour) {
    // Logged as the single quads it stands for.
    for (const QuadCorners& q : quads)
        kit::detail::LogShapeCall("quadShape", {q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3]}, colour, 1);
    ShapePainter p(colour);
    if (!p.Active() || quads.empty()) return 0;
    RunJoiner joiner(p);
    for (const QuadCorners& q : quads) FillQuad(p, q, joiner);
    return 0;
}

int DrawDot(int x, int y, uint32_t colour) {
    kit::detail::LogShapeCall("dot", {x, y}, colour, 1);
    ShapePainter p(colour);
    if (p.Active()) p.Dot(x, y);
    return 0;
}
