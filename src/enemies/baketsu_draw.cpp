// The BAKETSU drawn in the field's perspective: a 16-sided textured prism
// between two discs, two hand sprites in front of or behind it, and in the
// shadow pass the multiply shadows of body and hands and the two footprints.
#include "enemies/baketsu.h"

#include "characters/player.h"
#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// World coordinates to plane pixels: a point one cell from the camera centre lies
// kPlanePixelsPerCell from planeX. ProjectPoint passes height through without this scaling.
double PlaneX(double x) { return FieldCamera.planeX + (x - FieldCamera.centreX) * kPlanePixelsPerCell; }
double PlaneY(double y) { return FieldCamera.planeY + (y - FieldCamera.centreY) * kPlanePixelsPerCell; }
void ProjectPoint(int slot, const double p[3]) { FieldView.Project(slot, PlaneX(p[0]), PlaneY(p[1]), p[2]); }
int SX(int slot) { return FieldView.SlotX(slot); }
int SY(int slot) { return FieldView.SlotY(slot); }

// c + a × A + b × B (+ C when given).
void Combine(double out[3], const double c[3], double a, const double* A, double b, const double* B,
             const double* C = nullptr) {
    for (int i = 0; i < 3; ++i) out[i] = c[i] + a * A[i] + b * B[i] + (C ? C[i] : 0.0);
}

// A diamond of half-diagonal h plane pixels round plane point (px, py) on
// the floor, multiplied into the frame.
void DrawShadowDiamond(double px, double py, double h) {
    FieldView.Project(0, px + h, py, 0.0);
    FieldView.Project(1, px, py + h, 0.0);
    FieldView.Project(2, px - h, py, 0.0);
    FieldView.Project(3, px, py - h, 0.0);
    SetBlendMode(kit::kBlendMultiply, 255);
    DrawGraphQuad(SX(0), SY(0), SX(1), SY(1), SX(2), SY(2), SX(3), SY(3), ShadowImage, 0);
    // The blend mode is global state, so it is reset here; otherwise whatever is drawn next would
    // be multiplied too.
    SetBlendMode(kit::kBlendNone, 255);
}
}  // namespace

void ENK_BAKETSU::Draw(DungeonSession* session, int) {
    // Hands are sorted by y so that the one with the smaller y is drawn first. Those with y below
    // the body's go before the body, the rest after it. The two tests, < and >=, complement each
    // other, so a hand isn't drawn twice.
    const bool arm1First = Arms[1].Hand[1] < Arms[0].Hand[1];
    const BaketsuArm* order[2] = {&Arms[arm1First ? 1 : 0], &Arms[arm1First ? 0 : 1]};
    for (const BaketsuArm* a : order) {
        if (a->Hand[1] < y) DrawPart(*a, session, BaketsuImages);
    }
    DrawBody(session, BodySet());
    for (const BaketsuArm* a : order) {
        if (a->Hand[1] >= y) DrawPart(*a, session, BaketsuImages);
    }
}

void ENK_BAKETSU::DrawPart(const BaketsuArm& arm, DungeonSession* session, const int* row) {
    const KindView v = ProjectKindPoint(arm.Hand[0], arm.Hand[1], arm.Hand[2]);
    DrawCharacterStatusRota(session, v.x, v.y, *this, 255, row[kBaketsuHand], 1, 0, kit::kBlendAlpha,
                            BodyScale * v.scale * 1.7, 0.0);
}

// b picks one look of the body: entry b of BaketsuImages is the disc, and the strips start at
// kBaketsuStripBase + kBaketsuStrips * b. Relies on the axes of the last posture step.
void ENK_BAKETSU::DrawBody(DungeonSession* session, int b) {
    const double c[3] = {x, y, z + 0.6 * BodyScale + BodyLift};
    const int disc = BaketsuImages[b];
    double p[3];
    // Draws a square whose corners lie at distance r along the U and V axes. Its sides are r /
    // sqrt(2) from the centre: 1.78 gives 1.26 and 1.44 gives 1.02, so both discs cover the
    // prism's rim of radius 1. A negative r turns the image by half a turn.
    auto drawDisc = [&](const double* base, double r, const double* W) {
        Combine(p, base, -r, AxisU, 0.0, AxisV, W);
        ProjectPoint(0, p);
        Combine(p, base, 0.0, AxisU, -r, AxisV, W);
        ProjectPoint(1, p);
        Combine(p, base, r, AxisU, 0.0, AxisV, W);
        ProjectPoint(2, p);
        Combine(p, base, 0.0, AxisU, r, AxisV, W);
        ProjectPoint(3, p);
        DrawCharacterStatusQuad(session, *this, SX(0), SY(0), SX(1), SY(1), SX(2), SY(2), SX(3), SY(3), disc, 1,
                                kit::kBlendAlpha, 255);
    };
    drawDisc(c, 1.78, nullptr);
    // The rim points and their tops, projected once; point 16 is point 0.
    int rx[17], ry[17], tx[17], ty[17];
    bool back[17];
    for (int j = 0; j < 16; ++j) {
        const double a = kTwoPi * j / 16.0;
        double r[3], t[3];
        Combine(r, c, TableCos(a), AxisU, TableSin(a), AxisV);
        Combine(t, r, 0.0, AxisU, 0.0, AxisV, AxisW);
        // A rim point with y below the body's belongs to the far side.
        back[j] = r[1] < y;
        ProjectPoint(1, r);
        ProjectPoint(3, t);
        rx[j] = SX(1);
        ry[j] = SY(1);
        tx[j] = SX(3);
        ty[j] = SY(3);
    }
    rx[16] = rx[0];
    ry[16] = ry[0];
    tx[16] = tx[0];
    ty[16] = ty[0];
    back[16] = back[0];
    const int* strips = BaketsuImages + kBaketsuStripBase + kBaketsuStrips * b;
    // The far strips are drawn first and the near ones over them. Strip j spans points j - 1 and j
    // and is sorted by point j alone, so it lands in exactly one pass.
    for (int pass = 0; pass < 2; ++pass) {
        for (int j = 1; j <= 16; ++j) {
            if (back[j] != (pass == 0)) continue;
            // The image index is shifted by half the ring: strip 1 shows image 8, strip 9 image 0
            // and strip 16 image 7.
            DrawCharacterStatusQuad(session, *this, tx[j - 1], ty[j - 1], tx[j], ty[j], rx[j], ry[j], rx[j - 1],
                                    ry[j - 1], strips[(j + 7) % 16], 0, kit::kBlendAlpha, 255);
        }
    }
    // The upper disc is drawn after the strips so that it covers their top edges.
    double top[3];
    Combine(top, c, 0.0, AxisU, 0.0, AxisV, AxisW);
    drawDisc(top, -1.44, nullptr);  // the upper disc runs +U, +V, -U, -V
}

// Draws nothing while the heroine's darkness status is running or while the body is below the
// floor. The footprints go down first, so the multiplied shadows darken them as well.
void ENK_BAKETSU::DrawShadow(DungeonSession* session) {
    const CharState* heroine = session ? session->characters[0] : nullptr;
    if (heroine && heroine->statusTimers[kStatusDarkness] >= kStatusStartOffset) return;
    if (z < 0.0) return;
    DrawShadowPart(session, BaketsuImages);
    // The diamond grows with radius: a radius of 1 gives a half-diagonal of 259 plane pixels.
    DrawShadowDiamond(PlaneX(x), PlaneY(y), radius * 64.0 + 195.0);
    for (const BaketsuArm& a : Arms) DrawShadowDiamond(PlaneX(a.Hand[0]), PlaneY(a.Hand[1]), 85.0);
}

void ENK_BAKETSU::DrawShadowPart(DungeonSession* session, const int* row) {
    for (int i = 0; i < 2; ++i) {
        const double k = i == 0 ? 1.0 : -1.0;
        FieldView.Project(0, PlaneX(Feet[i][0]), PlaneY(Feet[i][1]), z);
        FieldView.Project(1, PlaneX(Toes[i][0]), PlaneY(Toes[i][1]), z);
        const double scale = FieldView.ScaleAt(PlaneX(Feet[i][0]), PlaneY(Feet[i][1]), z) * 3.4;
        // The angle is taken between the projected foot and toe points, not from FeetYaw, so the
        // print follows the perspective. The offset is -0.47 pi for foot 0 and -0.53 pi for foot
        // 1, which splays them slightly. Slots 0 and 1 must still hold these two points here.
        const double angle = std::atan2(FieldView.slots[1].y - FieldView.slots[0].y,
                                        FieldView.slots[1].x - FieldView.slots[0].x) +
                             (0.03 * k - 0.5) * kPi;
        DrawCharacterStatusRota(session, FieldView.slots[0].x, FieldView.slots[0].y, *this, 255, row[kBaketsuFoot], 1,
                                0, kit::kBlendAlpha, scale, angle);
    }
}
