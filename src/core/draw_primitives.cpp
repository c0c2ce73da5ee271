// Lines, triangles, bands, rings and sectors.
#include "core/draw_primitives.h"

#include "core/angle.h"
#include "kit/draw_shape.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kMaxArcSegments = 4096;    // a ring far larger than the screen
constexpr int kMaxSectorTriangles = 31;  // a full circle and a short last one

struct Point {
    int x, y;
};

// Truncated toward zero; far-off or undefined values are held to a range
// the kit clips safely.
int Coord(double v) {
    constexpr double kFar = 1 << 24;
    if (!(v > -kFar)) return v != v ? 0 : -(1 << 24);
    if (v >= kFar) return 1 << 24;
    return static_cast<int>(v);
}

// An angle's cosine and sine, looked up once for the points of several radii.
struct Direction {
    double cos, sin;
};
Direction Towards(double a) { return {TableCos(a), TableSin(a)}; }

Point At(double cx, double cy, double r, Direction d) { return {Coord(cx + r * d.cos), Coord(cy + r * d.sin)}; }
Point At(double cx, double cy, double r, double a) { return At(cx, cy, r, Towards(a)); }

void Triangle(Point a, Point b, Point c, uint32_t colour) { DrawTriangleOrPoint(a.x, a.y, b.x, b.y, c.x, c.y, colour); }

bool operator==(Point p, Point q) { return p.x == q.x && p.y == q.y; }

// The quadrilateral a b c d as the kit's two filled triangles on the diagonal
// b–d, in one pass; false (nothing drawn) when corners meet, where the
// triangles would turn into lines or points.
bool CornersApart(Point a, Point b, Point c, Point d) {
    const Point p[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (p[i] == p[j]) return false;
    return true;
}

bool FillQuad(Point a, Point b, Point c, Point d, uint32_t colour) {
    if (!CornersApart(a, b, c, d)) return false;
    DrawQuadShape(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, colour);
    return true;
}

// The quadrilaterals of one shape and colour, handed to the kit together so
// that the rows where neighbouring pieces meet are painted in one go. Every
// draw of the shape uses the one colour and state, so when each piece reaches
// the screen does not change a pixel.
class QuadBatch {
public:
    explicit QuadBatch(uint32_t colour) : colour_(colour) {}
    ~QuadBatch() { Flush(); }
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // As FillQuad. The quads gathered so far are drawn first when this one
    // is refused, so the pieces reach the kit in their order.
    bool Fill(Point a, Point b, Point c, Point d) {
        if (!CornersApart(a, b, c, d)) {
            Flush();
            return false;
        }
        if (count_ == quads_.size()) Flush();
        quads_[count_++] = {{a.x, b.x, c.x, d.x}, {a.y, b.y, c.y, d.y}};
        return true;
    }

private:
    void Flush() {
        if (count_ == 0) return;
        DrawQuadShapes(std::span(quads_.data(), count_), colour_);
        count_ = 0;
    }
    std::array<QuadCorners, 128> quads_;
    size_t count_ = 0;
    uint32_t colour_;
};
}  // namespace

void DrawThickLine(uint32_t colour, double x1, double y1, double x2, double y2, double thickness) {
    if (!(thickness > 1)) {
        DrawLineShape(Coord(x1), Coord(y1), Coord(x2), Coord(y2), colour, 1);
        return;
    }
    const double phi = std::atan2(y2 - y1, x2 - x1) - std::numbers::pi / 2;
    const double h = thickness * 0.5;
    const double dx = h * TableCos(phi), dy = h * TableSin(phi);
    const Point p1{Coord(x1 - dx), Coord(y1 - dy)};
    const Point p2{Coord(x1 + dx), Coord(y1 + dy)};
    const Point p3{Coord(x2 + dx), Coord(y2 + dy)};
    const Point p4{Coord(x2 - dx), Coord(y2 - dy)};
    if (!FillQuad(p1, p2, p3, p4, colour)) {
        Triangle(p1, p2, p4, colour);
        Triangle(p3, p2, p4, colour);
    }
}

void DrawTriangleOrPoint(int ax, int ay, int bx, int by, int cx, int cy, uint32_t colour) {
    const bool ab = ax == bx && ay == by, bc = bx == cx && by == cy, ac = ax == cx && ay == cy;
    if (ab && bc) {
        DrawDot(ax, ay, colour);
    } else if (ab || bc) {
        DrawLineShape(ax, ay, cx, cy, colour, 1);
    } else if (ac) {
        DrawLineShape(bx, by, cx, cy, colour, 1);
    } else {
        DrawTriangleShape(ax, ay, bx, by, cx, cy, colour, 1);
    }
}

void DrawArcBand(uint32_t colour, double cx, double cy, double r, double r2, double a0, double a1, double w) {
    const double step = kTwoPi / ((r + r2) * 0.5);
    const double count = std::trunc((a1 - a0) / step);
    if (!(count >= 0)) return;  // negative, or not a number
    const int n = count > kMaxArcSegments ? kMaxArcSegments : static_cast<int>(count);
    const double outer = r + w, inner = r - w;
    double alpha = a0;
    const Direction start = Towards(alpha);
    Point oa = At(cx, cy, outer, start), ia = At(cx, cy, inner, start);
    QuadBatch pieces(colour);
    for (int i = 0; i <= n; ++i) {
        const double beta = i == n ? a1 : alpha + step;
        const Direction d = Towards(beta);
        const Point ob = At(cx, cy, outer, d), ib = At(cx, cy, inner, d);
        if (!pieces.Fill(ob, oa, ia, ib)) {
            Triangle(oa, ob, ib, colour);
            Triangle(oa, ia, ib, colour);
        }
        alpha = beta;
        oa = ob;   // where the next piece starts
        ia = ib;
    }
}

void DrawRing(uint32_t colour, double cx, double cy, double r, double r2, double t) {
    DrawArcBand(colour, cx, cy, r - t / 2, r2 - t / 2, 0, kTwoPi, t);
}

void DrawFilledSector(uint32_t colour, double cx, double cy, double r, double a0, double a1) {
    if (a1 >= a0 + kTwoPi) a1 = a0 + kTwoPi;
    const Point centre{Coord(cx), Coord(cy)};
    // The fan's rim points, one more than its triangles.
    std::array<Point, kMaxSectorTriangles + 1> rim;
    rim[0] = At(cx, cy, r, a0);
    int n = 0;
    double alpha = a0;
    while (n < kMaxSectorTriangles) {
        double beta = alpha + kTwoPi / 30;
        const bool last = beta > a1;
        if (last) beta = a1;
        rim[++n] = At(cx, cy, r, beta);
        if (last) break;
        alpha = beta;
    }
    // Neighbouring triangles in pairs, one quadrilateral where they make one.
    QuadBatch pieces(colour);
    for (int k = 0; k < n; k += 2) {
        if (k + 1 < n && pieces.Fill(rim[k], rim[k + 1], rim[k + 2], centre)) continue;
        Triangle(centre, rim[k], rim[k + 1], colour);
        if (k + 1 < n) Triangle(centre, rim[k + 1], rim[k + 2], colour);
    }
}
