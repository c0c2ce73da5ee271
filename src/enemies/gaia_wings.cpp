// The chest's two pairs of wings: bent strips between two Bezier edges,
// turned with the head's facing, tilted with its height over the chest and
// shaped by the pose's lift and sweep values.
#include "enemies/gaia.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/field_view.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kStrips = 8;

struct V3 {
    double x, y, z;
};

// Both edges share their root, bend and tip in x and y and differ in height alone, so before the
// tilt a wing is a band between edge1Z and edge2Z.
struct WingPair {
    double lift0;
    double rootX, rootY;  // y parts are multiplied by the side s
    double bendX, bendY;
    double tipLength, tipX, tipY;
    double edge1Z, edge2Z;
};
constexpr WingPair kPairs[2] = {{0.5, 0.0, -0.9, -1.27, -3.4, 4.3, 0.0, -0.9, -1.7, 1.7},
                                {0.28, 0.8, -0.5, 2.027, -1.2, 7.7, 0.8, -0.5, 1.3, 0.1}};

struct WingFrame {
    double ct, st, cp, sp;
    // Turns the point by theta about the vertical axis, then tilts it by phi in the upright plane
    // it lies in. With h its horizontal length, the tilted length is h * cp - pz * sp, and k is
    // that length over h. So px and py must not both be 0; the root, bend and tip points built
    // from kPairs keep away from that.
    V3 M(double px, double py, double pz) const {
        const double xr = px * ct - py * st, yr = py * ct + px * st;
        const double h = std::sqrt(px * px + py * py);
        const double k = cp - pz * sp / h;
        return {xr * k, yr * k, pz * cp + h * sp};
    }
};

V3 Bezier(V3 a, V3 b, V3 c, V3 d, double t) {
    const double u = 1.0 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y,
            w0 * a.z + w1 * b.z + w2 * c.z + w3 * d.z};
}

void ProjectCell(int slot, V3 p) {
    FieldView.Project(slot, FieldCamera.planeX + (p.x - FieldCamera.centreX) * kPlanePixelsPerCell,
                      FieldCamera.planeY + (p.y - FieldCamera.centreY) * kPlanePixelsPerCell, p.z);
}
int SX(int slot) { return FieldView.SlotX(slot); }
int SY(int slot) { return FieldView.SlotY(slot); }
}  // namespace

// The value swings between 10 and 170 and repeats after 149 frames.
int GaiaWingTintRed(int playFrame) { return static_cast<int>(std::cos(kTwoPi * playFrame / 149.0) * 80.0 + 90.0); }

void ENK_GaiaBody::DrawBody(int side, double px, double py, double pz, const ENK_Gaia& head) {
    const GaiaImageSet& t = GaiaImageTable[KindMod(EnemyIdOf(this), kGaiaVariantCount)];
    SetBlendMode(kit::kBlendSubtract, 255);
    SetDrawTint(GaiaWingTintRed(PlayFrame), 230, 50);
    const double theta = kTwoPi * head.facing;
    const double s = 2.0 * KindMod(side, 2) - 1.0;
    const V3 P{px, py, pz};
    for (int pair = 0; pair < 2; ++pair) {
        const WingPair& w = kPairs[pair];
        const double lift = pair == 0 ? head.wingLift1 : head.wingLift2;
        const double sweep = pair == 0 ? head.wingSweep1 : head.wingSweep2;
        // beta is 0 when the pose's lift equals lift0. A lift 0.25 above it swings the tip a
        // quarter turn about (tipX, tipY * s), and s mirrors the swing for the other side.
        const double beta = kTwoPi * s * (lift - w.lift0);
        const double phi = std::atan2(head.posZ - pz, std::hypot(px - head.posX, py - head.posY)) + 0.68 * kPi -
                           kTwoPi * sweep;
        const WingFrame f{TableCos(theta), TableSin(theta), TableCos(phi), TableSin(phi)};
        const double tipX = w.tipLength * TableCos(beta) + w.tipX;
        const double tipY = w.tipLength * TableSin(beta) + w.tipY * s;
        auto at = [&](V3 m) { return V3{P.x + m.x, P.y + m.y, P.z + m.z}; };
        const V3 r1 = at(f.M(w.rootX, w.rootY * s, w.edge1Z)), t1 = at(f.M(tipX, tipY, w.edge1Z));
        const V3 r2 = at(f.M(w.rootX, w.rootY * s, w.edge2Z)), t2 = at(f.M(tipX, tipY, w.edge2Z));
        // The bend is a turned offset, not a place, so it does not go through `at`; that would add
        // the position P twice.
        const V3 b = f.M(w.bendX, w.bendY * s, 0.0);
        const V3 r1b{r1.x + b.x, r1.y + b.y, r1.z + b.z}, r2b{r2.x + b.x, r2.y + b.y, r2.z + b.z};
        const int* strips = pair == 0 ? t.wing0 : t.wing1;
        for (int i = 0; i <= kStrips; ++i) {
            const double u = static_cast<double>(i) / kStrips;
            // The tip stands in as both third and fourth control point, so the curve leaves the
            // root toward the bend and eases into the tip.
            ProjectCell(1, Bezier(r1, r1b, t1, t1, u));
            ProjectCell(3, Bezier(r2, r2b, t2, t2, u));
            // Slots 0 and 2 hold the previous cross line, 1 and 3 the present one. At i = 0 there
            // is no previous line, so nine lines make eight quads, strips[0] to strips[7].
            if (i >= 1) DrawGraphQuad(SX(0), SY(0), SX(1), SY(1), SX(3), SY(3), SX(2), SY(2), strips[i - 1], 0);
            FieldView.slots[0] = FieldView.slots[1];
            FieldView.slots[2] = FieldView.slots[3];
        }
        // The subtract mode and its tint are for the first pair. Resetting them here lets the
        // second pair draw plainly and leaves neutral settings on return.
        if (pair == 0) {
            SetDrawTint(255, 255, 255);
            SetBlendMode(kit::kBlendNone, 255);
        }
    }
}
