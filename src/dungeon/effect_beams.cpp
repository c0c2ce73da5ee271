// Soft beams and bands in layers, and screen-space polygons.
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/effect_triangle_pairs.h"
#include "dungeon/field_view.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Upper limit for the layers of a beam or band and for the corners of a polygon, so a huge count
// cannot stall a frame.
constexpr int kMaxLayers = 512;

struct Pt {
    double x, y;
};

// The blend and colour of a layer at weight u of the outer values.
uint32_t MixLayer(const BeamColours& c, double u) {
    // At u = 1 the outer value comes out whole, and towards 0 the inner one takes over: outer 200,
    // inner 100, u 0.5 gives 150. Besides returning the colour this sets the blend mode, so
    // callers put it back after their last layer.
    const auto mix = [u](int outer, int inner) { return EffectTrunc(outer * u + inner * (1.0 - u)); };
    SetBlendMode(c.blendMode, mix(c.outerStrength, c.innerStrength));
    return PackColor(std::clamp(mix(c.outerR, c.innerR), 0, 255), std::clamp(mix(c.outerG, c.innerG), 0, 255),
                     std::clamp(mix(c.outerB, c.innerB), 0, 255));
}

ScreenPixel Pixel(Pt p) { return {EffectTrunc(p.x), EffectTrunc(p.y)}; }

void Triangle(Pt a, Pt b, Pt c, uint32_t colour) {
    DrawTriangleOrPoint(EffectTrunc(a.x), EffectTrunc(a.y), EffectTrunc(b.x), EffectTrunc(b.y), EffectTrunc(c.x), EffectTrunc(c.y), colour);
}
}  // namespace

// Both ends must already be projected into FieldView slots 0 and 1. The layers run from widest to
// narrowest, so the inner colours land on top of the outer ones. With n at zero or below the loop
// is skipped and only the blend mode is reset.
void DrawBeamBetweenSlots(int n, const BeamColours& colours, double scale, double peak, double width) {
    n = std::min(n, kMaxLayers);
    const Pt s{FieldView.slots[0].x, FieldView.slots[0].y};
    const Pt e{FieldView.slots[1].x, FieldView.slots[1].y};
    const bool samePixel = EffectTrunc(s.x) == EffectTrunc(e.x) && EffectTrunc(s.y) == EffectTrunc(e.y);
    const double length = std::hypot(e.x - s.x, e.y - s.y);
    // Unit vector across the beam; a zero length gives a zero vector instead of a division by
    // zero.
    const Pt normal = length > 0 ? Pt{-(e.y - s.y) / length, (e.x - s.x) / length} : Pt{0.0, 0.0};
    for (int j = 0; j < n; ++j) {
        // Runs from 1 down to 1/n: for n = 4 the layers get 1, 0.75, 0.5 and 0.25.
        const double u = static_cast<double>(n - j) / n;
        const int i = j + 1;
        const uint32_t colour = MixLayer(colours, u);
        const double h = std::sin(u * kHalfPi) * scale * width;
        // A beam seen end-on has no direction, so two triangles form a diamond of half-width h
        // round the point.
        if (samePixel) {
            const double x = EffectTrunc(s.x), y = EffectTrunc(s.y);
            Triangle({x - h, y}, {x + h, y}, {x, y - h}, colour);
            Triangle({x - h, y}, {x + h, y}, {x, y + h}, colour);
            continue;
        }
        // The widest point, as a fraction of the way, moves from near the middle to `peak`, which
        // the last layer reaches exactly.
        const double p = 0.5 + (peak - 0.5) * std::sin(static_cast<double>(i) / n * kHalfPi);
        // The first layer has a = 0 and b = 1 and so spans the whole beam; later ones close in on
        // p. With n = 4 and peak 0.5, the second layer runs from about 0.19 to 0.75.
        const double a = p * std::sin((1.0 - u) * kHalfPi);
        const double b = p + (1.0 - p) / i;
        const auto at = [&](double t) { return Pt{s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t}; };
        const Pt pa = at(a), pb = at(b), pc = at(p);
        // Once truncation puts both tips on one pixel the triangles would have no length, so a dot
        // stands in for the layer.
        if (std::hypot(EffectTrunc(pb.x) - EffectTrunc(pa.x), EffectTrunc(pb.y) - EffectTrunc(pa.y)) < 1e-9) {
            DrawDot(EffectTrunc(pa.x), EffectTrunc(pa.y), colour);
            continue;
        }
        // The triangles (pa, pb, one side) and (pa, pb, the other side).
        const ScreenPixel q[4] = {Pixel({pc.x + h * normal.x, pc.y + h * normal.y}), Pixel(pa),
                                  Pixel({pc.x - h * normal.x, pc.y - h * normal.y}), Pixel(pb)};
        TrianglePairs(colour).Pair(q, {1, 3, 0}, {1, 3, 2});
    }
    SetBlendMode(kit::kBlendNone, 255);
}

void DrawProjectedBeam(int n, const BeamColours& colours, double scale, double x1, double y1, double h1, double x2,
                       double y2, double h2, double peak, double width) {
    // Overwrites slots 0 and 1, so a caller must not expect earlier points to survive there.
    ProjectMapPoint(0, x1, y1, h1);
    ProjectMapPoint(1, x2, y2, h2);
    DrawBeamBetweenSlots(n, colours, scale, peak, width);
}

void DrawSoftBand(int n, const BeamColours& colours, double scale, double x0, double y0, double x1, double y1,
                  double width) {
    n = std::min(n, kMaxLayers);
    const double length = std::hypot(x1 - x0, y1 - y0);
    const Pt normal = length > 0 ? Pt{-(y1 - y0) / length, (x1 - x0) / length} : Pt{0.0, 0.0};
    // Draws n + 1 layers, so n = 0 still gives one. The divisor n + 1 keeps the weight above zero:
    // for n = 3 it is 1, 0.92, 0.71 and 0.38.
    for (int k = 0; k <= n; ++k) {
        const double s = std::sin(static_cast<double>(n + 1 - k) / (n + 1) * kHalfPi);
        const uint32_t colour = MixLayer(colours, s);
        // Here `width` is the full width of the band, whereas the beam above uses it as the
        // half-width.
        const double h = width / 2.0 * scale * s;
        const Pt p0a{x0 + h * normal.x, y0 + h * normal.y}, p0b{x0 - h * normal.x, y0 - h * normal.y};
        const Pt p1a{x1 + h * normal.x, y1 + h * normal.y}, p1b{x1 - h * normal.x, y1 - h * normal.y};
        // The triangles (p0a, p1b, p1a) and (p0a, p1b, p0b).
        const ScreenPixel q[4] = {Pixel(p1a), Pixel(p0a), Pixel(p0b), Pixel(p1b)};
        TrianglePairs(colour).Pair(q, {1, 3, 0}, {1, 3, 2});
    }
    SetBlendMode(kit::kBlendNone, 255);
}

// The sign of n picks the mode: zero or more is a picture handle stretched over four points of the
// ellipse, negative is a polygon with -n corners. `rotation` counts whole turns, so 0.25 is a
// quarter turn.
void DrawPolygonOutline(int n, int filled, double rotation, double cx, double cy, double rx, double ry) {
    const double turn = rotation * kTwoPi;
    const double ct = TableCos(turn), st = TableSin(turn);
    // A point of the ellipse at angle a from its own axes, the ellipse turned.
    const auto at = [&](double a) {
        const double ex = rx * TableCos(a), ey = ry * TableSin(a);
        return Pt{cx + ex * ct - ey * st, cy + ex * st + ey * ct};
    };
    if (n >= 0) {
        Pt p[4];
        for (int k = 0; k < 4; ++k) p[k] = at(k * kHalfPi);
        DrawGraphQuad(EffectTrunc(p[0].x), EffectTrunc(p[0].y), EffectTrunc(p[1].x), EffectTrunc(p[1].y), EffectTrunc(p[2].x), EffectTrunc(p[2].y),
                      EffectTrunc(p[3].x), EffectTrunc(p[3].y), n, filled);
        return;
    }
    // The limit is tested before the sign is changed, because negating the smallest int would
    // overflow.
    const int corners = n < -kMaxLayers ? kMaxLayers : -n;
    const uint32_t white = PackColor(255, 255, 255);
    const Pt centre{cx, cy};
    Pt previous = at(0.0);
    for (int k = 1; k <= corners; ++k) {
        // At k = corners the angle is a full turn, which brings the last side back to the first
        // corner.
        const Pt next = at(k * kTwoPi / corners);
        if (filled == 1) {
            Triangle(centre, previous, next, white);
        } else {
            DrawLineShape(EffectTrunc(previous.x), EffectTrunc(previous.y), EffectTrunc(next.x), EffectTrunc(next.y), white, 1);
        }
        previous = next;
    }
}
