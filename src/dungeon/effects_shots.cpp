// Ball, bomb, shot and laser effects: energy balls, bomb blasts, floor
// cracks under a magic object, dark clouds, shots and lasers, shock bursts,
// poison shots, glows and curtains of fixed colours, death bursts and
// slashes.
#include "characters/mg_record.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_family_util.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/map_effect_bodies.h"
#include "dungeon/map_effect_frame.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Draws one effect record per call, chosen by its type in DrawShotEffect. FollowsObject names the
// types whose parameter is a magic object; that object is looked up first, and a missing one ends
// the record before anything reads it. For other types the parameter may be a length or a count.
// Functions that show an object's present state mostly end the record at once, while others run on
// the record's age and end when their time is up or no piece is left. PlayFrame drives spin and
// flicker, so these carry on from one record to the next.
constexpr double kPi = std::numbers::pi;

// 22300: a pulsing energy ball.
void DrawEnergyBall(EffectFrame& f, const MgRecord& m) {
    const FieldScreenPoint p = ScreenPointAt(0, m.x, m.y, m.z);
    // The size swings between 0.85 and 1.15 once every 12 frames.
    const double s = ScaleAtMap(m.x, m.y, m.z), pulse = 1.0 + 0.15 * CosTurns(PlayFrame / 12.0);
    Blend(kBlendSub, 200);
    DrawGlow(p.x, p.y, 1.8 * s * pulse);
    Blend(kBlendAdd, 255);
    DrawGlow(p.x, p.y, 1.0 * s * pulse);
    // The angle is in radians, so PlayFrame / 20 makes a full turn in about 126 frames.
    DrawAt(ShockwaveImages[1], p.x, p.y, 0.5 * s * pulse, PlayFrame / 20.0, 0);
    ResetEffectDrawing();
    DrawAt(LumpImages[(PlayFrame / 4) % 2], p.x, p.y, s);
    f.End();
}

// 22310: a bomb's blast; 22311: scattered explosions.
void DrawBlast(EffectFrame& f) {
    const MapEffect& e = f.e;
    bool drawn = false;
    if (e.type == 22310) {
        if (e.age < 20) {
            const double k = std::sin(e.age / 20.0 * kPi / 2.0);
            // Starts at 400, above the full 255, and is 200 at age 10, while the sine lets the
            // rings spread fast and then slow.
            Blend(kBlendAdd, (20 - e.age) * 400 / 20);
            DrawFloorQuad(ShockwaveImages[0], f.flatX, f.flatY, 0.1, 96.0 * k, 0.0);
            DrawFloorQuad(ShockwaveImages[1], f.flatX, f.flatY, 0.1, 44.8 * k, 0.125);
            drawn = true;
        }
        // The picture outlasts the rings by 4 frames. The bound of 24 also keeps the index within
        // 0 to 7, and at age 24 nothing is drawn, so the record ends.
        if (e.age < 24) {
            Blend(kBlendAdd, 255);
            DrawAt(BomblImages[e.age / 3], f.screenX, f.screenY, 1.5 * f.scale);
            drawn = true;
        }
    } else {
        Tint(250, 120, 20);
        for (int i = 0; i < 6; ++i) {
            // Explosions start 3 frames apart and last 24 frames. The sixth starts at age 15 and
            // is gone after age 38, which ends the record at 39.
            const int a = e.age - 3 * i;
            if (a < 0 || a >= 24) continue;
            const int v = EffectFrame::Random(e.startFrame + 2 * i + f.slot);
            const double d = (20 + v % 40) * f.scale, t = (v % 157) / 157.0;
            DrawAt(BomblImages[a / 3], f.screenX + d * CosTurns(t), f.screenY + d * SinTurns(t) * 0.6, f.scale);
            drawn = true;
        }
    }
    if (!drawn) f.End();
}

// 22320-22323: a crack under the object. The object places it again in
// every drawn frame, so each record is drawn once; it is no longer drawn once
// the object's phase comes within 2 of its counter. Its turn stays with the
// object from frame to frame.
void DrawCrack(EffectFrame& f, const MgRecord& m) {
    // Ending the record first means that the early returns below cannot leave it behind.
    f.End();
    if (m.age >= m.lifetime - 2) return;
    // The kind is the index here, so a further crack type needs a radius of its own.
    static constexpr double kRadii[4] = {166.4, 282.88, 460.8, 256.0};
    const int kind = f.e.type - 22320;
    int image;
    if (kind == 0) {
        if (m.age >= 18) return;
        // Each picture holds for 6 frames: age 13 gives number 3. This kind stops at age 18,
        // before number 4, while the others below stay on number 4.
        image = EffectImage(CrackImages, 4, std::max(0, m.age) / 6 + 1);
    } else {
        image = EffectImage(CrackImages, 4, std::clamp(m.age / 6 + 1, 1, 4));
    }
    Blend(kBlendMul, 255);
    // The turn is an eighth picked by the object's number: 11 gives 3/8.
    DrawFloorQuad(image, f.flatX, f.flatY, 0.02, kRadii[kind], (f.e.parameter % 8) / 8.0);
}

// 22325, 22326, 22345, 22346: dark clouds with lumps.
void DrawDarkCloud(EffectFrame& f) {
    const MapEffect& e = f.e;
    // Odd types get 60 puffs and even ones 30; the types from 22345 up also reach further.
    const int count = e.type % 2 == 1 ? 60 : 30;
    const double reach = e.type >= 22345 ? 2.0 : 1.2;
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
        // Two puffs start per frame and last 40 frames. With 30 of them the last is gone after age
        // 53, with 60 after age 68.
        const int a = e.age - i / 2;
        if (a < 0 || a >= 40) continue;
        const int v = EffectFrame::Random(e.startFrame + i + 5 * f.slot);
        // The 0.3 inside the sine starts a puff at about 0.3 of its distance instead of the
        // centre. It is furthest out near age 32 and then drifts back slightly.
        const double t = (v % 113) / 113.0, d = reach * (v % 67) / 67.0 * std::sin(a / 40.0 * kPi / 2.0 + 0.3);
        const FieldScreenPoint p = ScreenPointAt(0, e.x + d * CosTurns(t), e.y + d * SinTurns(t), e.height + a * 0.02);
        // Set again for each puff, because every fourth one switches to the alpha blend for its
        // lump.
        Blend(kBlendSub, (40 - a) * 300 / 40);
        Tint(255, 255, 255);
        DrawGlow(p.x, p.y, 0.9 * f.scale);
        if (i % 4 == 0) {
            Blend(kBlendAlpha, (40 - a) * 255 / 40);
            DrawAt(LumpImages[i / 4 % 2], p.x, p.y, 0.6 * f.scale);
        }
        drawn = true;
    }
    if (!drawn) f.End();
}

// 22400, 22401: a shot in flight.
void DrawShot(EffectFrame& f, const MgRecord& m) {
    const FieldScreenPoint p = ScreenPointAt(0, m.x, m.y, m.z);
    const double s = ScaleAtMap(m.x, m.y, m.z) * (EffectsReduced ? 0.6 : 1.0);
    const double angle = m.direction * 2.0 * kPi;
    Blend(kBlendSub, 255);
    Tint(128, 40, 0);
    DrawAt(BulletSttImages[f.e.type == 22400 ? 0 : 1], p.x, p.y, 1.2 * s, angle, 0);
    Blend(kBlendAdd, 255);
    Tint(220, 220, 255);
    DrawGlow(p.x, p.y, 0.7 * s);
    f.End();
}

// 22402: a small electric spark at a random offset.
void DrawSpark(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(24)) return;
    // The seed stays the same through the record's life, so the spark keeps its offset and angle
    // while its 4 pictures run through three times in 24 frames.
    const int v = EffectFrame::Random(e.startFrame + f.slot);
    Blend(kBlendAdd, 255);
    Tint(200, 220, 240);
    DrawAt(SmthunderImages[(e.age / 2) % 4], f.screenX + ((v % 41) - 20) * f.scale,
           f.screenY + ((v % 37) - 18) * f.scale, f.scale, (v % 13) / 13.0 * 2.0 * kPi, 0);
}

// 22410, 22411: a laser beam from the object to its target.
void DrawLaser(EffectFrame& f, const MgRecord& m) {
    const MapEffect& e = f.e;
    const int length = EffectsReduced ? 20 : 40;
    if (f.EndWhenOver(length)) return;
    const FieldScreenPoint a = ScreenPointAt(0, m.x, m.y, m.z);
    const FieldScreenPoint b = ScreenPointAt(1, m.targetX, m.targetY, m.targetZ);
    const double s = ScaleAtMap(m.x, m.y, m.z);
    // The half width narrows from 10 times the scale to 0 over the beam's life. Both ends are read
    // from the object, so the beam follows it and its target.
    const double w = (1.0 - static_cast<double>(e.age) / length) * 10.0 * s;
    // The lower bound avoids a division by zero when both ends meet on the screen. dx and dy are 0
    // then, so the width offsets are 0 too.
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::max(1e-9, std::hypot(dx, dy));
    const double nx = -dy / len * w, ny = dx / len * w;
    const uint32_t colour = e.type == 22410 ? Colour(160, 220, 255) : Colour(255, 120, 200);
    Blend(kBlendAdd, EffectFade(length, e.age, 400));
    // Two triangles, each with its base at one end and its tip at the other, overlap to form the
    // beam.
    DrawTriangleShape(EffectTrunc(a.x + nx), EffectTrunc(a.y + ny), EffectTrunc(a.x - nx),
                      EffectTrunc(a.y - ny), EffectTrunc(b.x), EffectTrunc(b.y), colour, 1);
    DrawTriangleShape(EffectTrunc(b.x + nx), EffectTrunc(b.y + ny), EffectTrunc(b.x - nx),
                      EffectTrunc(b.y - ny), EffectTrunc(a.x), EffectTrunc(a.y), colour, 1);
    DrawGlow(a.x, a.y, 1.2 * s);
    DrawGlow(b.x, b.y, 1.2 * s);
}

// 22412, 22413: a shock burst of two floor quads.
void DrawShockBurst(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(20)) return;
    // The rings reach full size at age 14 and go on fading to age 20.
    const double fade = (20 - e.age) / 20.0, k = std::sin(std::min(1.0, e.age / 14.0) * kPi / 2.0);
    Blend(kBlendSub, Strength(250 * fade));
    Tint(100 + e.age * 5, 200, 255 - e.age * 6);
    DrawFloorQuad(ShockwaveImages[0], f.flatX, f.flatY, 0.1, 768.0 * k, 0.0);
    Blend(kBlendAdd, Strength(550 * fade));
    Tint(255, 200 - e.age * 4, 120 + e.age * 6);
    DrawFloorQuad(ShockwaveImages[0], f.flatX, f.flatY, 0.1, 268.8 * k, 0.0);
}

// 22420, 22421: a quick dark-blue light curtain.
void DrawQuickCurtain(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(9)) return;
    Blend(kBlendAdd, 255);
    Tint(20, 30, 40);
    // The curtain shrinks evenly: 22420 starts at 0.8 and is about 0.53 at age 3.
    DrawHalfDiscCurtain(e.x, e.y, e.height, (e.type == 22420 ? 0.8 : 1.4) * (9 - e.age) / 9.0);
}

// 22500, 22520, 22521: a poison shot.
void DrawPoisonShot(EffectFrame& f, const MgRecord& m) {
    const FieldScreenPoint p = ScreenPointAt(0, m.x, m.y, m.z);
    const double s = ScaleAtMap(m.x, m.y, m.z) * (f.e.type == 22500 ? 1.0 : 1.4);
    Blend(kBlendSub, 255);
    Tint(100, 200, 0);
    DrawAt(VorelImages[(PlayFrame / 3) % 2], p.x, p.y, 1.3 * s, 0.0, 0);
    Blend(kBlendAlpha, 200);
    Tint(255, 60, 60);
    DrawAt(DarkmistImages[(PlayFrame / 4) % 4], p.x, p.y, s, PlayFrame / 15.0);
    Blend(kBlendAdd, 120);
    // The same mist again, two pictures ahead and turning the other way, so the two layers do not
    // move as one. It keeps the red tint set above.
    DrawAt(DarkmistImages[(PlayFrame / 4 + 2) % 4], p.x, p.y, 0.7 * s, -PlayFrame / 12.0);
    f.End();
}

// 22550, 22551: a death burst over the object.
void DrawDeathBurst(EffectFrame& f, const MgRecord& m) {
    // The burst is timed by the object's age. When effects are reduced it lasts 6 frames and skips
    // through the 11 pictures as 0, 1, 3, 5, 7, 9.
    const int frames = EffectsReduced ? 6 : 11;
    const int a = std::max(0, m.age);
    const FieldScreenPoint p = ScreenPointAt(0, m.x, m.y, m.z);
    const double s = ScaleAtMap(m.x, m.y, m.z) * (f.e.type == 22551 ? 1.5 : 1.0);
    if (a < frames) {
        const double w = 40.0 * s, h = 60.0 * s;
        Blend(kBlendAlpha, 255);
        // The box reaches 60 up but only 20 down, in units of the scale, so the picture stands
        // over the object.
        DrawGraphStretched(EffectTrunc(p.x - w), EffectTrunc(p.y - h), EffectTrunc(p.x + w),
                           EffectTrunc(p.y + h / 3), DeathImages[a * 11 / frames], 1);
        Blend(kBlendSub, (frames - a) * 255 / frames);
        DrawGlow(p.x, p.y, 2.0 * s);
    }
    f.End();
}

// 22553: a slash.
void DrawSlash(EffectFrame& f) {
    const MapEffect& e = f.e;
    const int length = e.parameter;
    if (f.EndWhenOver(length)) return;
    Blend(kBlendAdd, std::min(255, EffectFade(length, e.age, 650)));
    Tint(212, 0, 60);
    const double u = std::clamp((e.age + 2) / 10.0, 0.0, 1.0);
    // Opens fast: u is 0.2 at age 0, which already gives 0.52 of the full size, and the whole size
    // is reached at age 8.
    const double w = 1.0 - std::pow(1.0 - std::sin(u * kPi / 2.0), 2.0);
    const double phi = 2.0 * kPi * (e.startFrame + PlayFrame) / 83.0;
    // Each of the 32 pictures holds for 2 frames, and the run starts over at age 64 in a long
    // slash.
    const int image = SlashImages[(e.age % 64) / 2];
    // The same quad is added three times to make the light stronger.
    for (int i = 0; i < 3; ++i) DrawFloorQuad(image, f.flatX, f.flatY, e.height, 409.6 * w, phi);
}

// A type whose drawing function takes the object must be listed here, or that function would be
// handed a null one. The lasers are listed too, although they last several frames.
bool FollowsObject(int type) {
    switch (type) {
    case 22300: case 22320: case 22321: case 22322: case 22323: case 22400: case 22401: case 22410: case 22411:
    case 22500: case 22520: case 22521: case 22550: case 22551:
        return true;
    default:
        return false;
    }
}

}  // namespace

void DrawShotEffect(EffectFrame& f) {
    const int type = f.e.type;
    const MgRecord* m = nullptr;
    if (FollowsObject(type)) {
        m = EffectMagicObject(f.session, f.e.parameter);
        if (m == nullptr) return f.End();
    }
    switch (type) {
    case 22300: return DrawEnergyBall(f, *m);
    case 22310: case 22311: return DrawBlast(f);
    case 22320: case 22321: case 22322: case 22323: return DrawCrack(f, *m);
    case 22325: case 22326: case 22345: case 22346: return DrawDarkCloud(f);
    case 22400: case 22401: return DrawShot(f, *m);
    case 22402: return DrawSpark(f);
    case 22410: case 22411: return DrawLaser(f, *m);
    case 22412: case 22413: return DrawShockBurst(f);
    case 22420: case 22421: return DrawQuickCurtain(f);
    // The parameter is the ring's length here and must be tested before the ring is drawn.
    case 22425:
        if (f.EndWhenOver(f.e.parameter)) return;
        Tint(40, 60, 90);
        return DrawFlatShockRing(f, 0, f.e.parameter, f.e.height);
    // The two types differ in the sense of their spin.
    case 22458: case 22459:
        Blend(kBlendAdd, 255);
        Tint(190, 220, 255);
        DrawAt(LasershotImage, f.screenX, f.screenY, f.scale, PlayFrame / 6.0 * (type == 22458 ? 1 : -1), 0);
        return f.End();
    case 22500: case 22520: case 22521: return DrawPoisonShot(f, *m);
    case 22540: case 22541:
        Blend(kBlendAdd, 255);
        if (type == 22540) Tint(100, 135, 70); else Tint(90, 170, 3);
        DrawGlow(f.screenX, f.screenY, f.scale);
        return f.End();
    case 22542: case 22543:
        Blend(kBlendAdd, 255);
        if (type == 22542) Tint(100, 135, 0); else Tint(190, 90, 255);
        DrawHalfDiscCurtain(f.e.x, f.e.y, f.e.height, 0.6);
        return f.End();
    // The parameter is a number of glows, limited by ClampEffectCount before use. A false result
    // from DrawGlowCloud ends the record.
    case 22544:
        Tint(200, 100, 90);
        if (!DrawGlowCloud(f, GlowCloudSettings{1, 60, 0.071, 1.8, 0.0, 0.0, kBlendSub}, ClampEffectCount(f.e.parameter)))
            f.End();
        return;
    case 22552:
        Tint(212, 91, 142);
        if (!DrawGlowCloud(f, GlowCloudSettings{0, 50, 0.023, 1.1, 0.012, 48.0, kBlendAlpha, 1, 1},
                           ClampEffectCount(f.e.parameter)))
            f.End();
        return;
    case 22550: case 22551: return DrawDeathBurst(f, *m);
    case 22553: return DrawSlash(f);
    default: return;
    }
}

// These types end their record on each call. The lasers are left out although they follow an
// object, since they fade over the record's own age. Keep the list in step with the drawing
// functions and the cases above that call End.
bool IsOneFrameShotEffect(int type) {
    switch (type) {
    case 22300: case 22320: case 22321: case 22322: case 22323: case 22400: case 22401: case 22458: case 22459:
    case 22500: case 22520: case 22521: case 22540: case 22541: case 22542: case 22543: case 22550: case 22551:
        return true;
    default:
        return false;
    }
}
