// The Alra drawn from layered quads: leaves and the flower head always,
// then either the closed bud on its neck or the open flower with its body,
// and its wide ground mark. The drawing ends the opening and burst poses.
#include "characters/player.h"
#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"
#include "enemies/alra.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Image entries of the row.
constexpr int kManN = 0, kManC = 4, kManA = 6, kManIni = 12, kManDeath = 16, kFlower1 = 18, kFlower0 = 20;
// Each base leaves room for the frames Draw adds to it. The mouths take four pictures per view, so
// the front view's last one is 26 + 4 * 1 + 3 = 33, just below kNeck.
constexpr int kLeaf = 23, kMouth = 26, kNeck = 34, kFloOpn = 52, kFloCls = 54;
constexpr int kMouthIdle[15] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0};
constexpr int kDeathFace[10] = {0, 1, 1, 1, 1, 0, 1, 1, 1, 1};
constexpr int kOpening[5] = {0, 0, 1, 2, 3};

double Cos(double a) { return TableCos(a); }

// Front view (1) or side view (0) of an angle in turns, and its mirror.
struct ViewOf {
    int view;
    bool mirror;
};
// The front window is tested first, so 0.2 turns gives the front view although it also lies in the
// mirrored half. Outside it, 0.1 gives the mirrored side view and 0.4 the plain one.
ViewOf View(double w) {
    w = WrapTurn(w);
    if (w >= 0.125 && w < 0.325) return {1, false};
    return {0, w >= -0.25 && w < 0.25};
}

// Entry `entry` of an animation of p frames an entry, folding a long count.
int Pick(int& actionCode, int f, int p, int entry) {
    // Rewriting the low 12 bits keeps the band while making the count small again. With p = 5,
    // entry 1 and f % 5 = 3 the count becomes 8, and 8 / 5 is still entry 1, so the animation goes
    // on without a jump. The caller must pass an entry already wrapped to its cycle.
    if (f >= kFrameGuard) actionCode = (actionCode & ~0xFFF) | (p * entry + f % p);
    return entry;
}

// The centre comes before the size here, while SetRect takes the size first.
PartQuad Part(int image, double cx, double cy, double w, double h) {
    PartQuad q;
    ENK_Alra::InitPartRecord(q);
    q.image = image;
    q.SetRect(w, h, cx, cy);
    return q;
}

struct Frame {
    const DungeonSession* session;
    const CharState* self;
    double px, py, s, dy, sF;
    int f;
    void Draw(const PartQuad& q, double x, double y, double turn = 0.0) const {
        if (q.image != -1) q.Draw(session, *self, x, y, s, turn, 1);
    }
};

// The dark diamond behind the open flower, or the ground mark.
void Diamond(double planeX, double planeY, double z, double half, int lift, int times) {
    // The corners are projected at height z into the shared FieldView slots 0 to 3, so whatever
    // those held is lost. The lift is taken off afterwards in screen units and does not change the
    // perspective.
    FieldView.Project(0, planeX + half, planeY, z);
    FieldView.Project(1, planeX, planeY + half, z);
    FieldView.Project(2, planeX - half, planeY, z);
    FieldView.Project(3, planeX, planeY - half, z);
    const FieldViewRecord& v = FieldView;
    SetBlendMode(kit::kBlendMultiply, 255);
    // Multiply blending darkens what is already drawn, so a second pass makes the mark darker. The
    // mode is set back below, or later parts could be multiplied too.
    for (int i = 0; i < times; ++i)
        DrawGraphQuad(v.SlotX(0), v.SlotY(0) - lift, v.SlotX(1), v.SlotY(1) - lift, v.SlotX(2), v.SlotY(2) - lift,
                      v.SlotX(3), v.SlotY(3) - lift, ShadowImage, 1);
    SetBlendMode(kit::kBlendNone, 255);
}

// The closed bud: C 0 sleeping, 20 closed round a victim, 1 and 2 opening,
// 10 and 11 closing.
void DrawBud(const Frame& fr, int bud, double sway) {
    const double x = fr.px, y = fr.py + fr.dy, f = fr.f, sF = fr.sF;
    auto pair = [&](int image, double cx, double cy, double w, double h) {
        for (int side = 0; side < 2; ++side) {
            PartQuad q = Part(image, cx, cy, w, h);
            q.dy = -31;
            q.angle = sway;
            q.Scale(side == 0 ? 1.2 : -1.2, 1.2);
            fr.Draw(q, x, y);
        }
    };
    switch (bud) {
    case 0:
    case 20: {
        double c0 = 0.0046 * kPi * Cos(kTwoPi * f * sF / 101.0);
        double c1 = 0.0084 * kPi * Cos(kTwoPi * f * sF / 132.0);
        double centreAngle = sway + c0, grow = 1.0;
        PartQuad centre = Part(AlraImages[kFloCls + 1], 21, 110, 42, 106);
        centre.dy = -31;
        if (bud == 20) {
            // The squeeze repeats every 24 frames and k climbs from 0 towards 1 within each. At
            // frame 12, k is about 0.71, so the petals have grown to 1.18 and their spread has
            // shrunk from 0.052 to about 0.015; at the next cycle both snap back.
            const double u = (fr.f % 24) / 24.0, k = std::sin(u * kPi / 2.0);
            centre.Scale(1.0 + 0.32 * Cos(kTwoPi * u / 45.0), 1.0 + 0.2 * Cos(kTwoPi * (u + 13.0) / 53.0));
            centreAngle = 1.5 * sway;
            grow = 1.0 + 0.25 * k;
            c1 = 0.052 * (1.0 - k);
        }
        centre.angle = centreAngle;
        fr.Draw(centre, x, y);
        for (int side = 0; side < 2; ++side) {
            PartQuad q = Part(AlraImages[kFloCls], 51, 133, 57, 142);
            q.Scale(side == 0 ? 1.2 : -1.2, 1.2);
            q.Scale(grow, grow);
            q.dx = side == 0 ? -5 : 5;
            q.dy = -31;
            // The sway leans both petals the same way, while c1 has opposite signs, so they part
            // and close symmetrically.
            q.angle = side == 0 ? sway + c1 : sway - c1;
            fr.Draw(q, x, y);
        }
        break;
    }
    case 1: pair(AlraImages[kFloOpn], 81, 128, 81, 149); break;
    case 2: pair(AlraImages[kFloOpn + 1], 135, 128, 130, 214); break;
    case 10: pair(AlraImages[kFloCls + 2], 119, 111, 119, 186); break;
    case 11: {
        PartQuad q = Part(AlraImages[kFloCls + 3], 101, 134, 196, 143);
        q.Scale(1.2, 1.2);
        q.dy = -31;
        q.angle = sway;
        fr.Draw(q, x, y);
        break;
    }
    default: break;
    }
}

// The open flower: back petals, the dark diamond, the skirt and the body.
void DrawOpen(const Frame& fr, int body, bool bodyMirror, double sway, const KindView& kv, double z) {
    const double f = fr.f, sF = fr.sF, s = fr.s;
    static constexpr double kPetal[3][2] = {{93, 115}, {116, 74}, {91, 42}};
    for (int j = 0; j < 3; ++j) {
        PartQuad q = Part(AlraImages[kFlower0 + j], kPetal[j][0], kPetal[j][1], 128, 128);
        q.Scale(1.5, 1.5);
        q.Scale(0.92 + 0.08 * Cos(kTwoPi * f * sF / 135.0), 0.95 + 0.05 * Cos(kTwoPi * (f + 41) * sF / 135.0));
        q.Rotate(kTwoPi * 0.024 * Cos(kTwoPi * (f + 20 * j + 60) * sF / 195.0));
        q.dy = -61;
        fr.Draw(q, fr.px - 18, fr.py);
        // Flipping after the rotation turns the lean round as well, so one quad serves both sides.
        q.Scale(-1.0, 1.0);
        fr.Draw(q, fr.px + 18, fr.py);
    }
    // The diamond must follow the back petals, which it darkens, and precede the skirt and body,
    // which stay bright.
    Diamond(kv.planeX, kv.planeY, z, 102.0, 57, 1);
    const double y = fr.py + fr.dy;
    {
        PartQuad q = Part(AlraImages[kLeaf + 2], 62, 65, 128, 128);
        q.Scale(1.5, 1.5);
        q.Rotate(kTwoPi * 0.02 * Cos(kTwoPi * (f + 10) * sF / 155.0));
        q.Scale(0.92 + 0.08 * Cos(kTwoPi * f * sF / 135.0), 0.95 + 0.05 * Cos(kTwoPi * (f + 31) * sF / 195.0));
        q.dy = static_cast<int>(std::trunc(-45.0 * s));
        fr.Draw(q, fr.px, y, sway);
    }
    const int lift = static_cast<int>(std::trunc(-63.0 * s));
    // Called once before the body and once after it, so the body sits between the two petal
    // pictures. j gives the layers different periods, 82 and 83 frames across.
    auto petals = [&](int image, int j) {
        PartQuad q = Part(image, 48, 31, 96, 64);
        q.Scale(1.5, 1.5);
        q.Scale(0.92 + 0.08 * Cos(kTwoPi * f / (82.0 + j)), 0.95 + 0.05 * Cos(kTwoPi * (f + 31 + 13 * j) / 85.0));
        q.Rotate(sway);
        q.dy = lift;
        fr.Draw(q, fr.px, y, sway);
    };
    petals(AlraImages[kFlower1 + 1], 0);
    if (body >= 0) {
        PartQuad q = Part(AlraImages[body], 35, 47, 64, 64);
        q.mirror = bodyMirror ? 1 : 0;
        q.dy = lift;
        fr.Draw(q, fr.px, y, sway);
    }
    petals(AlraImages[kFlower1], 1);
}
}  // namespace

void ENK_Alra::Draw(DungeonSession* session, int) {
    if (KindDb->ownerId % 40 != 0) return;
    const int a = ActionBand(*this);
    const int f = ActionFrames(*this);
    const KindView kv = ProjectEnemy(*this);
    // The lift is cut to whole pixels: at scale 1 it is -43, not -43.5. Flower action 0x90000 runs
    // the sways that use sF 1.7 times as fast.
    Frame fr{session, this, static_cast<double>(kv.x), static_cast<double>(kv.y), kv.scale,
             std::trunc(-29.0 * 1.5 * kv.scale), FlowerAction == 0x90000 ? 1.7 : 1.0, f};
    const double sF = fr.sF, s = fr.s;

    // The flower head.
    const ViewOf hv = View(StemAngle);
    int mouth;
    if (FlowerAction == 0x6000) mouth = 2 + Pick(actionCode, f, 5, (f / 5) % 2);
    else if (FlowerAction == 0x90000) mouth = 2 + Pick(actionCode, f, 2, (f / 2) % 2);
    else mouth = kMouthIdle[Pick(actionCode, f, 6, (f / 6) % 15)];
    const int head = AlraImages[kMouth + 4 * hv.view + mouth];

    // The bud (C >= 0) or the body picture of the open flower.
    int bud = -1, body = -1;
    bool bodyMirror = false;
    const ViewOf bv = View(facing);
    switch (a) {
    case 0: case 0x1000: case 0x2000: bud = 0; break;
    // The bud shows for 12 frames, then -1 lets the open flower through. At frame 30, i is 5 and
    // the body is 14, at 36 it is 15, and so on until frame 60 hands over to the default pose.
    case 0x3000: {
        static constexpr int kOpen[3] = {1, 2, -1};
        bud = kOpen[std::min(f / 6, 2)];
        const int i = f / 6;
        body = kManIni + (i < 5 ? kOpening[i] : ((i - 5) % 2 == 0 ? 2 : 3));
        if (f >= 60) actionCode = 0x5000;
        break;
    }
    case 0x6000:
        body = kManC + std::min(f / 8, 1);
        bodyMirror = MirroredFacing(facing);
        break;
    case 0x7000:
        body = kManA + 3 * bv.view + std::min(f / 4, 2);
        bodyMirror = bv.mirror;
        if (f >= 45) actionCode = 0x5000;
        break;
    case 0x10000: {
        static constexpr int kClose[3] = {10, 11, 20};
        bud = kClose[std::min(f / 6, 2)];
        break;
    }
    case 0x90000: body = kManDeath + kDeathFace[Pick(actionCode, f, 5, (f / 5) % 10)]; break;
    case 0x91000: {
        static constexpr int kShut[3] = {10, 11, 0};
        bud = kShut[std::min(f / 6, 2)];
        break;
    }
    default: {
        const int i = Pick(actionCode, f, 4, (f / 4) % 20);
        body = kManN + 2 * bv.view + ((i == 6 || i == 16 || i == 19) ? 1 : 0);
        bodyMirror = bv.mirror;
        break;
    }
    }

    // Fourteen leaves in two fans.
    for (int fan = 0; fan < 2; ++fan) {
        for (int i = 0; i < 7; ++i) {
            PartQuad q = Part(AlraImages[kLeaf], -18, 18, 128, 32);
            q.dy = -20;
            q.Scale(1.5, 1.5);
            q.Scale(0.75 + 0.25 * i / 7.0, 1.0);
            // The table is indexed by the leaf and not by the frame, so a leaf keeps its own
            // period: 65 to just under 78 frames for the bend and 75 to just under 88 for the
            // swing, both shortened by sF.
            const int r = RandomTable[(50 * fan + i) % kRandomTableSize];
            const double t1 = (65.0 + 13.0 * KindMod(r, 71) / 71.0) / sF;
            const double t2 = (75.0 + 13.0 * KindMod(r, 53) / 53.0) / sF;
            // Only two corners turn here, which bends the leaf; the whole quad turns next. The fan
            // runs from -0.25 turns for i = 0 to about 0.18 for i = 6, and fan 1 is its mirror.
            q.RotateCorners(0.016 * kPi * Cos(kTwoPi * (f + fan + 4 * i) / t1), {1, 2});
            q.Rotate(kTwoPi * (i / 14.0 - 0.25 + 0.005 * Cos(kTwoPi * f / t2)));
            if (fan == 1) q.Scale(-1.0, 1.0);
            fr.Draw(q, fr.px, fr.py);
        }
    }
    {
        PartQuad q = Part(AlraImages[kLeaf + 1], 112, 48, 225, 104);
        q.Scale(1.5, 1.5);
        q.Rotate(kTwoPi * 0.012 * Cos(kTwoPi * f * sF / 85.0));
        q.dy = static_cast<int>(std::trunc(3.0 * s));
        fr.Draw(q, fr.px, fr.py);
    }
    {
        PartQuad q = Part(head, 32, 47, 64, 64);
        q.Scale(1.5, 1.5);
        q.Scale(0.95 + 0.05 * Cos(kTwoPi * f * sF / 78.0), 0.95 + 0.05 * Cos(kTwoPi * (f + 41) * sF / 69.0));
        q.Rotate(kTwoPi * 0.025 * Cos(kTwoPi * (f + 20) * sF / 145.0));
        q.mirror = hv.mirror ? 1 : 0;
        q.dy = static_cast<int>(std::trunc(7.5 * s));
        fr.Draw(q, fr.px, fr.py);
    }
    // A bud of 0 or more rules out the open flower, so a body chosen in the same band is dropped
    // here.
    if (bud >= 0) {
        PartQuad q = Part(AlraImages[kNeck], 23, 42, 48, 48);
        q.Scale(1.5, 1.8);
        q.Rotate(SwayAngle);
        fr.Draw(q, fr.px, fr.py + 0.85 * fr.dy);
        DrawBud(fr, bud, SwayAngle);
        return;
    }
    DrawOpen(fr, body, bodyMirror, SwayAngle, kv, z);
}

void ENK_Alra::DrawShadow(DungeonSession* session) {
    const CharState* heroine = session ? session->characters[0] : nullptr;
    // The mark is hidden while her darkness timer is at kStatusStartOffset or more. Without a
    // session or heroine the test is passed over and the mark is drawn.
    if (heroine && heroine->statusTimers[kStatusDarkness] >= kStatusStartOffset) return;
    const KindView kv = ProjectKindPoint(x, y, 0.0);
    Diamond(kv.planeX, kv.planeY, 0.0, 239.0, 0, 2);
}
