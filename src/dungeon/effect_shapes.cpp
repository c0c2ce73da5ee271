// Shapes on the field's ground plane: the light curtain, the spinning floor
// quads, curved strands, the flickering bolt, the sinking ball and the floor
// disc of rooms.
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/effect_triangle_pairs.h"
#include "dungeon/field_view.h"
#include "dungeon/map_codes.h"
#include "dungeon/session.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Plane pixels a unit of height spans at the near edge, for shapes turned
// out of the floor plane.
constexpr double kPlanePerHeight = 1.6;

int SlotX(int slot) { return FieldView.SlotX(slot); }
int SlotY(int slot) { return FieldView.SlotY(slot); }
uint32_t White() { return PackColor(255, 255, 255); }
int RandomAt(int index) { return RandomTable[index & (kRandomTableSize - 1)]; }
}  // namespace

namespace {
ScreenPixel SlotPixel(int slot) { return {SlotX(slot), SlotY(slot)}; }

// A fan of 30 triangles from the point in slot `centre` over `sweep`
// radians of the circle of `radius` about (x, y), drawn in pairs; slots
// `first` and `next` end on the fan's last point.
void DrawFanInPairs(uint32_t colour, int centre, int first, int next, double x, double y, double radius,
                    double sweep) {
    TrianglePairs pieces(colour);
    ProjectMapPoint(first, x + radius, y, 0.0);
    ScreenPixel last = SlotPixel(first);
    for (int k = 2; k <= 30; k += 2) {
        ProjectMapPoint(next, x + radius * TableCos((k - 1) * sweep / 30.0), y + radius * TableSin((k - 1) * sweep / 30.0),
                        0.0);
        const ScreenPixel middle = SlotPixel(next);
        ProjectMapPoint(next, x + radius * TableCos(k * sweep / 30.0), y + radius * TableSin(k * sweep / 30.0), 0.0);
        const ScreenPixel q[4] = {last, middle, SlotPixel(next), SlotPixel(centre)};
        pieces.Pair(q, {3, 0, 1}, {3, 1, 2});
        last = q[2];
    }
    FieldView.slots[first] = FieldView.slots[next];
}
}  // namespace

// The fan of 20 triangles from the centre (slot 0) over the arc from slot 3,
// then the upright rectangle split on its diagonal 3–6, drawn in pairs.
void DrawHalfDiscCurtain(double x, double y, double h, double r) {
    TrianglePairs pieces(White());
    ProjectMapPoint(0, x, y, h);
    ProjectMapPoint(3, x + r, y, h);
    const ScreenPixel centre = SlotPixel(0);
    ScreenPixel last = SlotPixel(3);
    for (int i = 2; i <= 20; i += 2) {
        ProjectMapPoint(1, x + r * TableCos((i - 1) / 20.0 * kPi), y + r * TableSin((i - 1) / 20.0 * kPi), h);
        ProjectMapPoint(2, x + r * TableCos(i / 20.0 * kPi), y + r * TableSin(i / 20.0 * kPi), h);
        const ScreenPixel q[4] = {last, SlotPixel(1), SlotPixel(2), centre};
        pieces.Pair(q, {3, 0, 1}, {3, 1, 2});
        last = q[2];
    }
    ProjectMapPoint(5, x + r, y, h + 40.0);
    ProjectMapPoint(6, x - r, y, h + 40.0);
    const ScreenPixel q[4] = {SlotPixel(2), SlotPixel(3), SlotPixel(5), SlotPixel(6)};
    pieces.Pair(q, {1, 3, 0}, {1, 3, 2});
}

void DrawFloorSpinQuads(int sx, int sy, int t, double pulse, double r1, double r2, double r3) {
    struct Layer {
        double turn;
        double radius;
        double height;
    };
    const Layer layers[3] = {
        {t / 335.0, r1 + 97.28, 0.03},
        {(-219.0 - t) / 355.0, r2 + 57.6, 0.2},
        {(t - 111.0) / 740.0, r3 + 116.48, 0.0},
    };
    SetBlendMode(kit::kBlendAdd, 255);
    SetDrawTint(137, 243, 212);
    for (int n = 0; n < 3; ++n) {
        if (n == 2) SetBlendMode(kit::kBlendAdd, EffectTrunc(TableCos(pulse / 180.0 * kPi * 2.0) * 30.0 + 180.0));
        const Layer& l = layers[n];
        for (int k = 0; k < 4; ++k) {
            const double a = (k * 0.25 + l.turn) * kTwoPi;
            FieldView.Project(k, sx + l.radius * TableCos(a), sy + l.radius * TableSin(a), l.height);
        }
        DrawGraphQuad(SlotX(0), SlotY(0), SlotX(1), SlotY(1), SlotX(2), SlotY(2), SlotX(3), SlotY(3),
                      SroomCircleImages[n], 0);
    }
    SetBlendMode(kit::kBlendNone, 255);
    SetDrawTint(255, 255, 255);
}

void DrawCurvedStrands(int n, double x, double y, double h, double r, double k1, double k2, double t0, double dt,
                       double angleOffset) {
    const uint32_t white = White();
    for (int i = 0; i < n; ++i) {
        const double phi1 = ((RandomAt(i) % 360) + angleOffset) * k1 / 360.0 * kTwoPi;
        const double phi2 = ((RandomAt(i + 10) % 360) + angleOffset) * k2 / 360.0 * kTwoPi;
        const double c1 = TableCos(phi1), s1 = TableSin(phi1), c2 = TableCos(phi2), s2 = TableSin(phi2);
        for (int j = 0; j <= 40; ++j) {
            const double a = (j * dt / 40.0 + t0) * kTwoPi;
            // The arc in the floor plane, tilted about the x axis, then the y axis.
            const double px = r * TableCos(a), py0 = r * TableSin(a);
            const double py = py0 * c1, pz0 = py0 * s1;
            const double qx = px * c2 + pz0 * s2, qz = -px * s2 + pz0 * c2;
            const int slot = j & 1;
            ProjectMapPoint(slot, x + qx, y + py, h + qz * kPlanePixelsPerCell / kPlanePerHeight / 40.0);
            if (j > 0) DrawThickLine(white, FieldView.slots[1 - slot].x, FieldView.slots[1 - slot].y,
                                     FieldView.slots[slot].x, FieldView.slots[slot].y, 2.0);
        }
    }
}

void DrawJitteredFan(int seed, int triangleStrength, int glowStrength, int period, uint32_t colour, int blendMode,
                     int glowRed, int glowBlue, double scale, double x, double y, double h, double length,
                     double lift, double spread) {
    if (scale == -1.0) scale = FieldView.ScaleAtCell(x, y, h);
    const double total = std::min(9.0, kTwoPi * length);
    const double step = total / 8.0;
    const double spin = (seed % 71) / 71.0 + (period != 0 ? (PlayFrame % period) / static_cast<double>(period) : 0.0);
    const double heading = spin * kTwoPi;
    const double ux = TableCos(heading), uy = TableSin(heading);
    double px = x, py = y;
    for (int k = 0; k < 8; ++k) {
        const int v = RandomAt(seed) / (k + 1);
        const double wobblePeriod = (v % 38) + 20;
        const double wobble = TableSin((PlayFrame / wobblePeriod + (v % 69) / 69.0) * kTwoPi);
        // A wobbling sideways kink and a fixed random offset scaled by the spread.
        const double side = (v % 133) / 133.0 * 0.35 * step * wobble +
                            ((v % 170) / 170.0 * 2.0 - 1.0) * 0.7 * step * spread;
        const double nx = px + ux * step - uy * side, ny = py + uy * step + ux * side;
        ProjectMapPoint(0, px, py, h + lift);
        ProjectMapPoint(1, nx, ny, h + lift);
        const double ax = FieldView.slots[0].x, ay = FieldView.slots[0].y;
        const double bx = FieldView.slots[1].x, by = FieldView.slots[1].y;
        const double len = std::hypot(bx - ax, by - ay);
        const double half = 2.0 * scale;
        const double ox = len > 0 ? -(by - ay) / len * half : 0.0, oy = len > 0 ? (bx - ax) / len * half : 0.0;
        SetBlendMode(blendMode, EffectTrunc((1.0 - std::fabs(wobble) / 2.0) * triangleStrength));
        // The segment's band: triangles (a+, b+, b-) and (a+, b-, a-).
        const ScreenPixel q[4] = {{EffectTrunc(bx + ox), EffectTrunc(by + oy)}, {EffectTrunc(ax + ox), EffectTrunc(ay + oy)},
                                  {EffectTrunc(ax - ox), EffectTrunc(ay - oy)}, {EffectTrunc(bx - ox), EffectTrunc(by - oy)}};
        TrianglePairs(colour).Pair(q, {1, 0, 3}, {1, 3, 2});
        if (glowStrength > 0) {
            const BeamColours glow{glowRed, 255, glowBlue, 4 * glowStrength / 10,
                                   glowRed, 255, glowBlue, glowStrength,     kit::kBlendAdd};
            DrawBeamBetweenSlots(3, glow, scale, 0.5, 5.0);
        }
        px = nx;
        py = ny;
    }
    SetBlendMode(kit::kBlendNone, 255);
}

void DrawProjectedBall(uint32_t colour, double x, double y, double h, double r) {
    if (!(h > -r)) return;  // sunk through the floor (or not a number)
    ProjectMapPoint(0, x, y, h);
    ProjectMapPoint(1, x - r, y, h);
    ProjectMapPoint(2, x + r, y, h);
    ProjectMapPoint(3, x, y, h - r);
    ProjectMapPoint(4, x, y, 0.0);
    const double cx = FieldView.slots[0].x, cy = FieldView.slots[0].y;
    const double radius = FieldView.slots[2].x - cx;
    if (h >= r) {
        DrawCircleShape(EffectTrunc(cx), EffectTrunc(cy), EffectTrunc(radius), colour, 1);
        return;
    }
    // The floor cuts a circle of radius c out of the ball; above it shows the
    // segment of the screen disc over the cut's chord, in front of it the
    // near half of the cut.
    const double c = std::sqrt(r * r - h * h);
    ProjectMapPoint(5, x - c, y, 0.0);
    ProjectMapPoint(6, x + c, y, 0.0);
    const double lx = FieldView.slots[5].x, ly = FieldView.slots[5].y;
    const double rx = FieldView.slots[6].x, ry = FieldView.slots[6].y;
    double a0 = std::atan2(ry - cy, rx - cx);
    double a1 = std::atan2(ly - cy, lx - cx);
    // Over the top: from the right end of the chord round to its left end.
    while (a1 > a0) a1 -= kTwoPi;
    DrawFilledSector(colour, cx, cy, radius, a1, a0);
    if (h >= 0) DrawTriangleOrPoint(EffectTrunc(cx), EffectTrunc(cy), EffectTrunc(lx), EffectTrunc(ly), EffectTrunc(rx), EffectTrunc(ry), colour);
    // The fan of 30 triangles from the foot (slot 4) over the near half of
    // the cut, in pairs; slots 7 and 8 end on the last point.
    DrawFanInPairs(colour, 4, 7, 8, x, y, c, kPi);
}

void DrawRoomFloorDisc(const DungeonSession& session, double x, double y, double r, uint32_t colour) {
    const double fx = std::floor(x), fy = std::floor(y);
    if (!(fx >= 0 && fy >= 0 && fx < session.width && fy < session.height && fx < kFloorGridSize &&
          fy < kFloorGridSize))
        return;
    const int code = session.cells[static_cast<int>(fx) * kFloorGridSize + static_cast<int>(fy)];
    if (code < 30 || code > 299) return;
    // The fan of 30 triangles from the centre (slot 0), in pairs; slots 1
    // and 2 end on the last point.
    ProjectMapPoint(0, x, y, 0.0);
    DrawFanInPairs(colour, 0, 1, 2, x, y, r, kTwoPi);
}
