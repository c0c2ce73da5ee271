// The enemy bullets' own pictures (types 65000-65110): bullet ends, lines
// round a bullet, seed balls, colour rings, the Alra's and the Star's
// bullets, poison mist, the windy's laser and the Gaia's scatter.
#include "characters/mg_record.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_family_util.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/effects_shared.h"
#include "dungeon/map_effect_frame.h"
#include "enemies/windy_laser.h"
#include "kit/draw_graph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// 65000: a bullet's end. Its picture (the third end image) is not in the
// set of two, so nothing shows; the record still ends after its frame.
void DrawBulletEnd(EffectFrame& f) {
    const int image = EffectImage(StatusEndImages, 2, 3);
    SetTypeElementColour(f.e.type);
    DrawAt(image, f.screenX, f.screenY, f.scale);
    Blend(kBlendAdd, 180);
    DrawAt(image, f.screenX, f.screenY, f.scale);
    f.End();
}

// 65020, 65021: thick lines flickering round the bullet.
void DrawFlickerLines(EffectFrame& f) {
    const MapEffect& e = f.e;
    constexpr int kLength = 20;
    if (e.age >= kLength) return f.End();
    const uint32_t colour = e.type == 65020 ? Colour(255, 255, 200) : Colour(200, 255, 255);
    for (int i = 0; i < 6; ++i) {
        // PlayFrame is part of the seed, so the six lines jump to new places each frame. A line
        // runs outwards from 0.4 r to r, with r from 10 to 32 scaled pixels: r = 20 spans 8 to 20.
        const int v = EffectFrame::Random(e.startFrame + PlayFrame + 3 * i);
        const double a = (v % 360) / 360.0 * 2.0 * kPi, r = (10.0 + (v % 23)) * f.scale;
        DrawThickLine(colour, f.screenX + r * 0.4 * std::cos(a), f.screenY + r * 0.4 * std::sin(a),
                      f.screenX + r * std::cos(a), f.screenY + r * std::sin(a), 2.0);
    }
}

// 65030, 65031: a seed ball over its shadow.
void DrawSeedBall(EffectFrame& f) {
    Blend(kBlendSub, f.e.type == 65030 ? 255 : 60);
    DrawAt(VorelImages[0], f.screenX, f.screenY + 6.0 * f.scale, 1.2 * f.scale, 0.0, 0);
    // Without this the ball would be drawn with the shadow's subtracting blend.
    ResetEffectDrawing();
    DrawAt(SeedballImage, f.screenX, f.screenY, f.scale, PlayFrame / 10.0);
    f.End();
}

// 65035: four rings round the bullet in one colour by its phase.
void DrawColourRings(EffectFrame& f, const MgRecord& m) {
    static constexpr int kColours[4][3] = {{106, 255, 121}, {255, 255, 255}, {80, 105, 255}, {2, 14, 2}};
    // The colour changes every three frames and repeats after twelve: age 7 gives 7 / 3 = 2, the
    // third colour. Adding 4 keeps the index in range for a negative age.
    const int k = ((m.age / 3) % 4 + 4) % 4;
    const uint32_t colour = Colour(kColours[k][0], kColours[k][1], kColours[k][2]);
    const FieldScreenPoint p = ScreenPointAt(0, m.x, m.y, m.z);
    const double s = ScaleAtMap(m.x, m.y, m.z);
    for (int i = 0; i < 4; ++i) {
        // The radii are 8, 14, 20 and 26 times the scale.
        const double r = (8.0 + 6.0 * i) * s;
        DrawRing(colour, p.x, p.y, r, r, 1.5 * s);
    }
    f.End();
}

// 65060: poison mist stretched over the point.
void DrawPoisonMist(EffectFrame& f) {
    Blend(kBlendSub, 255);
    // Red and blue swing between 80 and 200 at different paces, so the hue drifts instead of just
    // brightening and dimming.
    Tint(EffectTrunc(140 + 60 * CosTurns(PlayFrame / 65.0)), 60, EffectTrunc(140 + 60 * CosTurns(PlayFrame / 33.0)));
    const double w = 50.0 * f.scale, h = 28.0 * f.scale;
    DrawGraphStretched(EffectTrunc(f.screenX - w), EffectTrunc(f.screenY - h),
                       EffectTrunc(f.screenX + w), EffectTrunc(f.screenY + h), PoisonmistImage, 1);
    f.End();
}

// 65080: the windy laser along the last 20 steps of its bullet's path.
void DrawWindyLaser(EffectFrame& f, const MgRecord& b) {
    const int phase = b.age;
    if (phase < 0) return f.End();
    const double s = f.scale;
    // The width switches between 0.8 and 1.0 on alternate frames, which makes the beam shimmer.
    const double w = 0.8 + 0.2 * (phase % 2);
    const double fade = b.lifetime - phase < 30 ? (b.lifetime - phase) / 30.0 : 1.0;
    // The glow is pure red or pure blue. The wide band below subtracts the opposite colour, for
    // red (0, 255, 255), so that the ground behind loses what would wash the glow out.
    const int lr = b.type == 15081 ? 255 : 0, lb = b.type == 15081 ? 0 : 255;
    bool started = false;
    // The path is worked out anew from the bullet on each call. A bullet younger than 20 frames
    // has fewer points: phase 5 gives six points and five segments.
    for (int i = std::max(0, phase - 20); i <= phase; ++i) {
        double x = 0.0, y = 0.0;
        GetWindyLaserPoint(&x, &y, i, b);
        ProjectMapPoint(1, x, y, b.z);
        const FieldScreenPoint& p0 = FieldView.slots[0];
        const FieldScreenPoint& p1 = FieldView.slots[1];
        const bool onScreen = p1.x >= -40 && p1.x <= 680 && p1.y >= -40 && p1.y <= 520;
        // The first point only sets the start, as no segment leads to it yet. The screen test
        // looks at the newer end, with a margin of 40 pixels.
        if (started && onScreen) {
            // The strength grows from the tail to the head: 0 at i = phase - 20, half of the fade
            // at phase - 10, all of it at the bullet.
            const double g = (i - phase + 20) / 20.0 * fade;
            DrawSoftBand(3, BeamColours{255 - lr, 255, 255 - lb, EffectTrunc(20 * g), 255 - lr, 255, 255 - lb,
                                        EffectTrunc(95 * g), kBlendSub},
                         s, p0.x, p0.y, p1.x, p1.y, 79.0 * w);
            DrawSoftBand(4, BeamColours{lr, 0, lb, EffectTrunc(40 * g), lr, 0, lb, EffectTrunc(235 * g),
                                        kBlendAdd},
                         s, p0.x, p0.y, p1.x, p1.y, 32.0 * w);
            // The bright core has its own ramp over 19 steps, starting at zero one point later
            // than the outer bands.
            if (i >= phase - 19) {
                const double g2 = (i - phase + 19) / 19.0 * fade;
                DrawSoftBand(2, BeamColours{255, 255, 20, EffectTrunc(120 * g2), 255, 40, 90,
                                            EffectTrunc(235 * g2), kBlendAdd},
                             s, p0.x, p0.y, p1.x, p1.y, 29.0 * w);
            }
        }
        started = true;
        // The new end becomes the next segment's start. This has to follow the drawing, because p0
        // and p1 refer to these very slots.
        if (i < phase) FieldView.slots[0] = FieldView.slots[1];
    }
    f.End();
}

// 65090: the Star's bullet in a dark and a bright layer.
void DrawStarBullet(EffectFrame& f) {
    // Images 6 to 9 show for four frames each: PlayFrame 22 gives 6 / 4 = 1, so image 7.
    const int image = StarImages[6 + (PlayFrame % 16) / 4];
    Blend(kBlendSub, 255);
    DrawAt(image, f.screenX, f.screenY, 1.3 * f.scale);
    Blend(kBlendAdd, 255);
    DrawAt(image, f.screenX, f.screenY, f.scale);
    f.End();
}

// 65110: the Gaia's picture scattered over a rectangle along the object.
void DrawGaiaScatter(EffectFrame& f, const MgRecord& m) {
    const MapEffect& e = f.e;
    // The record's height serves as half the rectangle's width here; the pictures themselves are
    // all drawn at height 0.75.
    const double dir = m.direction, length = m.work3, across = e.height;
    const double ax = CosTurns(dir), ay = SinTurns(dir);
    for (int i = 0; i < 60; ++i) {
        // With PlayFrame in the seed and the divisor (1 to 5), the 60 pictures scatter afresh each
        // frame.
        const int v = EffectFrame::Random(i * 7 + PlayFrame) / ((PlayFrame + i) % 5 + 1);
        const double along = ((v % 101) / 100.0 - 0.5) * length;
        const double side = ((v % 89) / 88.0 * 2.0 - 1.0) * across;
        // Turns the offset to the object's direction: at 0.25 turns the length runs along y and
        // the width along x.
        const double x = e.x + along * ax - side * ay, y = e.y + along * ay + side * ax;
        const FieldScreenPoint p = ScreenPointAt(0, x, y, 0.75);
        DrawAt(GaiaImages[35], p.x, p.y, 1.5 * ScaleAtMap(x, y, 0.75), dir * 2.0 * kPi);
    }
    f.End();
}

}  // namespace

void DrawEnemyBulletEffect(EffectFrame& f) {
    const int type = f.e.type;
    const MgRecord* m = nullptr;
    // These are the types whose drawing takes *m; a new one must be added here, or its pointer
    // stays null.
    if (type == 65035 || type == 65080 || type == 65110) {
        m = EffectMagicObject(f.session, f.e.parameter);
        if (m == nullptr) return f.End();
    }
    switch (type) {
    case 65000: return DrawBulletEnd(f);
    case 65020: case 65021: return DrawFlickerLines(f);
    case 65030: case 65031: return DrawSeedBall(f);
    case 65035: return DrawColourRings(f, *m);
    case 65040:
        Tint(255, 60, 60);
        DrawAt(AlraImages[58], f.screenX, f.screenY, 1.2 * f.scale);
        return f.End();
    case 65060: return DrawPoisonMist(f);
    case 65080: return DrawWindyLaser(f, *m);
    case 65090: return DrawStarBullet(f);
    case 65110: return DrawGaiaScatter(f, *m);
    default: return;
    }
}
