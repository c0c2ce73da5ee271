// Floor marks (shadows, lit room circles, magic circles lying on the floor)
// and the small pickups standing on the floor.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_draw_parts.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/field_object_parts.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;

// d runs from the centre to a corner, and the corners lie on the plane axes, so the picture is
// turned by 45 degrees. With d = 76.8 it reaches 1.2 cells each way.
void DrawShadowDiamond(double cx, double cy, double d) {
    SetBlendMode(11, 255);
    DrawPlaneQuad(ShadowImage, 0, {cx + d, cy, 0}, {cx, cy + d, 0}, {cx - d, cy, 0}, {cx, cy - d, 0});
    SetBlendMode(0, 255);
}

// A square of radius rho about (x, y) turned by a (turns), as a floor quad.
void DrawTurningSquare(int image, double x, double y, double rho, double a) {
    // rho reaches the corners, not the sides: a rho of 64 makes a side of about 90.5.
    PlanePoint p[4];
    for (int i = 0; i < 4; ++i) {
        const double t = kTwoPi * (i / 4.0 + a);
        p[i] = {x + rho * TableCos(t), y + rho * TableSin(t), 0};
    }
    DrawPlaneQuad(image, 0, p[0], p[1], p[2], p[3]);
}

// k indexes kRadius and has to be 0 to 2; DrawFloorMarks keeps larger values away. The first two
// kinds are two counter-turning squares, while the third is one square carrying two smaller
// circles.
void DrawMagicCircle(const FieldWindow& w, double cx, double cy, int v, int k) {
    if (w.blind) {
        SetBlendMode(3, 255);
    } else {
        SetBlendMode(2, 255);
        const int element = GetTypeElementCode(v);
        // A code of 9 or more sets no colour, so the circle keeps the tint already in force.
        if (element < 9) SetElementColour(element);
    }
    // phi counts turns, not radians: one full turn takes 230 frames.
    const double phi = PlayFrame / 230.0;
    static constexpr double kRadius[3] = {64.0, 102.4, 121.6};
    const double R = kRadius[k];
    if (k < 2) {
        const int* set = k == 0 ? MagicCircle1Images : MagicCircle2Images;
        DrawTurningSquare(set[0], cx, cy, R, phi);
        DrawTurningSquare(set[1], cx, cy, R, -phi);
    } else {
        constexpr double kTurn = 0.050976207075313355, kOpposite = 3.1162459703379906;
        DrawTurningSquare(MagicCircle3Images[0], cx, cy, R, phi);
        // 138.77 is an offset on a scale where 545 matches R, so here d1 is about 31 plane units.
        // The angle includes phi, which keeps the small circle fixed to the same spot of the
        // turning large one.
        const double a1 = kTwoPi * phi + kTurn, d1 = R * 138.773196 / 545;
        DrawTurningSquare(MagicCircle3Images[3], cx + d1 * TableCos(a1), cy + d1 * TableSin(a1), 29,
                          -PlayFrame / 290.0);
        // kOpposite is slightly less than half a turn, so this second centre lies almost across
        // from the first, about 56 units out.
        const double a2 = a1 + kOpposite, d2 = R * 251.103564 / 545;
        const double x2 = cx + d2 * TableCos(a2), y2 = cy + d2 * TableSin(a2);
        DrawTurningSquare(MagicCircle3Images[1], x2, y2, 26, PlayFrame / 180.0);
        DrawTurningSquare(MagicCircle3Images[2], x2, y2, 30, -PlayFrame / 180.0);
    }
    // Blend mode and tint are global draw state; left set, they would colour whatever is drawn
    // next.
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
}
}  // namespace

// Cells are read straight from the arrays, column first, so (c, r) has to lie on the floor. The
// cell's own mark comes first and the shadow or circle of an object lying there goes on top.
void DrawFloorMarks(const FieldWindow& w, int c, int r) {
    DungeonSession* s = w.session;
    const int code = s->cells[c * kFloorGridSize + r];
    const double X = w.X(c), Y = w.Y(r), cx = X + 32, cy = Y + 32;
    const bool special = (code >= 50 && code <= 89) || (code >= 120 && code <= 299);
    if (code == kCellPillar) {
        DrawShadowDiamond(cx, cy, 76.8);
    } else if (special && IsRoomCircleActive(code, s)) {
        // An active room circle gets a wider diamond than a resting one, 179.2 against 139.2, plus
        // the spinning quads.
        DrawShadowDiamond(cx, cy, 179.2);
        const int pf = PlayFrame;
        // The three amplitudes swing with periods of 290, 310 and 655 frames, so they drift
        // against each other and the motion does not visibly repeat.
        DrawFloorSpinQuads(static_cast<int>(cx), static_cast<int>(cy), pf, pf,
                               15.36 * TableCos(kTwoPi * pf / 290), 15.36 * TableCos(kTwoPi * (pf + 93) / 310),
                               12.8 * TableCos(kTwoPi * (pf + 93) / 655));
        // When the goal leads to a floor, its picture lies flat here. DrawStandingObjects then
        // leaves it out, and stands the same picture upright only if neither flag is set.
        if (code == kCellGoal && s->next_is_floor) {
            DrawPlaneQuad(MapChipImages[6], 1, {X, Y, 0}, {X + 64, Y, 0}, {X + 64, Y + 64, 0}, {X, Y + 64, 0});
        } else if (code >= 70 && code <= 79) {
            DrawShadowDiamond(cx, cy, 76.8);
        }
    } else if (special && code != kCellStart) {
        DrawShadowDiamond(cx, cy, 139.2);
    }
    const int v = s->floorObjects[c * kFloorGridSize + r];
    if (v >= 2000 && v <= 2999) {
        DrawShadowDiamond(cx, cy, 101.12);
        // The last two digits choose the kind in steps of 20: 2045 gives 45 / 20 = 2, the third
        // circle. From 60 on there is no circle, only a second, smaller diamond.
        const int k = (v % 100) / 20;
        if (k >= 3) DrawShadowDiamond(cx, cy, 57.6);
        else DrawMagicCircle(w, cx, cy, v, k);
    } else if (v >= 1) {
        DrawShadowDiamond(cx, cy, 57.6);
    }
}

// p has room for eight points, so n may not exceed 8.
void DrawPickupRing(double cx, double cy, int n, double turn, uint32_t colour) {
    FieldScreenPoint p[8];
    for (int i = 0; i < n; ++i) {
        const double t = kTwoPi * (static_cast<double>(i) / n + turn);
        FieldView.Project(5, cx + 21.7 * TableCos(t), cy + 21.7 * TableSin(t), 0.25);
        // Every projection goes through slot 5, so each result is copied out before the next one
        // replaces it; the lines need two points at once.
        p[i] = FieldView.slots[5];
    }
    for (int i = 0; i < n; ++i) {
        const FieldScreenPoint& a = p[i];
        const FieldScreenPoint& b = p[(i + 1) % n];
        DrawLineShape(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y),
                      colour);
    }
}

// The ring is drawn before the value is looked up, so a value without a picture still shows its
// ring and then returns with the blend mode already reset.
void DrawSmallPickup(const FieldWindow& w, int c, int r, int v) {
    const double cx = w.X(c) + 32.0, cy = w.Y(r) + 32.0;
    const int pf = PlayFrame;
    SetBlendMode(2, static_cast<int>(180 + 50 * TableCos(kTwoPi * pf / 41)));
    DrawPickupRing(cx, cy, 5, pf / 48.0, StandardColours.Red);
    SetBlendMode(0, 255);
    // Playing forwards and then backwards gives a swing without a jump, as both ends repeat a
    // picture.
    static constexpr int kCycle8[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    // The first picture holds for four of the seven steps, 20 of 35 frames, before the other three
    // play.
    static constexpr int kScore3[7] = {0, 0, 0, 0, 1, 2, 3};
    int image = -1;
    double factor = 1.0;
    switch (v) {
    case 100: image = HeartsImages[PositiveMod(pf, 42) / 6]; factor = 1.5; break;
    case 101: image = HeartmImages[PositiveMod(pf, 24) / 12]; factor = 1.5; break;
    case 102: image = HeartlImages[kCycle8[PositiveMod(pf, 40) / 5]]; factor = 1.1; break;
    case 110: image = Score1Images[PositiveMod(pf, 30) / 5]; factor = 1.2; break;
    case 111: image = Score2Images[PositiveMod(pf, 48) / 8]; factor = 1.5; break;
    case 112: image = Score3Images[kScore3[PositiveMod(pf, 35) / 5]]; factor = 1.2; break;
    case 120: case 121: case 122: image = ScorePlusImages[v - 120][kCycle8[PositiveMod(pf, 40) / 5]]; factor = 1.1; break;
    case 1000: case 1001: case 1002: image = MapIconImages[v - 1000]; factor = 1.0; break;
    default: return;
    }
    const double s = FieldView.ScaleAt(cx, cy, 0.5);
    // GetPickupScale may also switch the blend mode for a fresh drop, so it has to run before the
    // picture is drawn, and the reset at the end is needed.
    const double scale = s * GetPickupScale(w.session, c, r) * factor;
    FieldView.Project(5, cx, cy, 0.5);
    DrawGraphRotated(FieldView.slots[5].x, FieldView.slots[5].y, scale, 0, image, 1, 0);
    SetBlendMode(0, 255);
}
