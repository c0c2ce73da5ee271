// Attack and impact effects: fireballs, bomb and explosion clusters, floor
// shocks, fire columns, meteors, falling rocks, cages, frost flowers, glow
// columns, thunder, shock bursts and the shadows of falling bodies.
#include "characters/mg_record.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_family_util.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effect_bodies.h"
#include "dungeon/map_effect_frame.h"
#include "dungeon/session.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
const uint32_t kWhite = 0xFFFFFFFFu;

// Flooring comes before the cut to an integer so that -0.2 falls in cell -1; cutting the fraction
// off alone would put it in cell 0.
bool OverRoomCell(const EffectFrame& f, double x, double y) {
    return IsRoomCell(&f.session, EffectTrunc(std::floor(x)), EffectTrunc(std::floor(y)));
}

// 22000: a fireball.
void DrawFireball(EffectFrame& f) {
    const int p = f.e.parameter;
    // Both divisions are integer, so the angle holds for three counts and takes the values 0,
    // 0.75, 1.5 and 2.25: p = 7 gives 7 / 3 = 2, hence 1.5. The parameter acts as the clock here,
    // because the record ends with each drawing.
    const double angle = 0.75 * ((p % 12) / 3);
    Blend(kBlendSub, 170);
    // The dark halo repeats every three counts: 1.8 times the scale at p = 0, then 1.35 at p = 1
    // and p = 2. It stays larger than the bright ball drawn over it.
    DrawAt(FireballImage, f.screenX, f.screenY, (std::cos(p / 3.0 * 2.0 * kPi) * 0.3 + 1.5) * f.scale, angle, 0);
    Blend(kBlendAdd, 255);
    DrawAt(FireballImage, f.screenX, f.screenY, f.scale, angle, 0);
    f.End();
}

// 22001, 22002: a cluster of explosions of the 26-piece bomb sheet.
void DrawBombCluster(EffectFrame& f) {
    const MapEffect& e = f.e;
    const int count = ClampEffectCount(e.parameter);
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
        // Piece i starts 2 * i frames late and shows one image per frame for 26 frames. The lives
        // overlap, so a frame that draws nothing means the cluster is over: with three pieces the
        // last runs from age 4 to 29 and the record ends at age 30. A count of zero ends it at
        // once.
        const int a = e.age - 2 * i;
        if (a < 0 || a >= 26) continue;
        // The seeds use the start frame and the piece number but not the age, so a piece keeps its
        // place, less than 50 scaled pixels from the centre, for its whole life.
        const int p = EffectFrame::Random(e.startFrame + 2 * i), q = EffectFrame::Random(e.startFrame + 5 * i);
        const double d = (q % 299) / 299.0 * 50.0 * f.scale, t = (p % 321) / 321.0;
        // Only 22002 sets its own blend, climbing from 0 with the piece's age (150 at a = 13);
        // 22001 draws with the blend it finds.
        if (e.type == 22002) Blend(kBlendAdd, a * 300 / 26);
        DrawAt(SbombImages[a], f.screenX + d * CosTurns(t), f.screenY + d * SinTurns(t), 1.1 * f.scale);
        drawn = true;
    }
    if (!drawn) f.End();
}

// 22010: the shock of an explosion on the floor.
void DrawFloorShock(EffectFrame& f) {
    const MapEffect& e = f.e;
    const int length = e.parameter;
    if (f.EndWhenOver(length)) return;
    const double u = std::clamp(e.age / (1.1 * length), 0.0, 1.0);
    // The ring opens fast and then slows: for a length of 20, age 11 gives u = 0.5 and k of about
    // 0.91. The factor 1.1 keeps u below 1 at the end, yet k is practically full by then.
    const double k = 1.0 - std::pow(1.0 - std::sin(u * kPi / 2.0), 2.0);
    const int strength = EffectFade(length, e.age, 550);
    // The dark ring goes down before the two bright ones; subtracted afterwards, it would take
    // away from their light.
    Blend(kBlendSub, strength);
    Tint(20, 190, 240);
    DrawFloorQuad(ShockwaveImages[0], f.flatX, f.flatY, e.height, 332.8 * k, 0.0);
    Blend(kBlendAdd, strength);
    Tint(250, 140, 20);
    DrawFloorQuad(ShockwaveImages[0], f.flatX, f.flatY, e.height, 204.8 * k, 0.0);
    Tint(250, 220, 200);
    DrawFloorQuad(ShockwaveImages[1], f.flatX, f.flatY, e.height, 485.12 * k, 0.0);
}

// 22011: an explosion cluster, bursts one frame apart.
void DrawBurstCluster(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (e.parameter <= 0) return f.End();
    const int count = ClampEffectCount(e.parameter);
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
        const int a = e.age - i;
        // A burst lives 24 frames, three to each of eight images, so this bound also keeps a / 3
        // within 0 to 7.
        if (a < 0 || a >= 24) continue;
        // Each burst takes two neighbouring random values, shared with no other burst of the
        // cluster. They place it 20 to 79 scaled pixels out and stay the same from frame to frame.
        const int p = EffectFrame::Random(e.startFrame + 2 * i), q = EffectFrame::Random(e.startFrame + 2 * i + 1);
        const double d = ((p % 60) + 20) * f.scale, t = (q % 298) / 298.0;
        DrawAt(BomblImages[a / 3], f.screenX + d * CosTurns(t), f.screenY + d * SinTurns(t), 1.5 * f.scale);
        drawn = true;
    }
    if (!drawn) f.End();
}

// 22020: a fire column.
void DrawFireColumn(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(24)) return;
    // The radius follows half a sine wave: zero at age 0, widest at age 12, then closing again
    // towards age 24.
    const double u = e.age / 24.0, ease = std::sin(u * kPi);
    Blend(kBlendSub, 255);
    Tint(15, 40, 90);
    DrawHalfDiscCurtain(e.x, e.y, e.height, 2.5 * ease);
    // The narrower curtain lies over the wider one, so where they overlap the subtraction happens
    // twice and the core is darker.
    DrawHalfDiscCurtain(e.x, e.y, e.height, 1.2 * ease);
    if (!EffectsReduced) {
        Tint(255, 255, 255);
        Blend(kBlendAdd, 255);
        // The picture's point (32, 120) is pinned to the effect's place, so scaling grows the
        // column from there. Four frames per image take the 24 frames through the six images
        // exactly once.
        DrawGraphRotatedAbout(EffectTrunc(f.screenX), EffectTrunc(f.screenY), 32, 120, 1.5 * f.scale, 0.0,
                              FirecolumnImages[(e.age / 4) % 6], 0, 0);
    }
}

// 22040: a meteor in flight.
void DrawMeteor(EffectFrame& f, const MgRecord& m) {
    const int p = EffectFrame::Random(f.slot + 44), q = EffectFrame::Random(f.slot);
    // One turn takes 240 to just under 252 frames, and the start is shifted by up to 21/22 of a
    // turn, so meteors in different slots don't spin alike. The object's age drives the spin,
    // since the effect record itself is ended each frame.
    const double turns = m.age / (240.0 + 12.0 * (p % 41) / 41.0) + (q % 22) / 22.0;
    const FieldScreenPoint s = ScreenPointAt(0, m.x, m.y, m.z);
    // Ages 2 and 3 of each group of four add their light and the other two keep the blend in
    // force, which makes the meteor flicker.
    if ((m.age % 4) / 2 == 1) Blend(kBlendAdd, 255);
    DrawAt(MeteorImage, s.x, s.y, 1.213 * ScaleAtMap(m.x, m.y, m.z), turns * 2.0 * kPi);
    f.End();
}

// 22041: a falling rock with its shadow and a red ring.
void DrawFallingRock(EffectFrame& f, const MgRecord& m) {
    const FieldScreenPoint s = ScreenPointAt(0, m.x, m.y, m.z);
    const double scale = ScaleAtMap(m.x, m.y, m.z);
    Blend(kBlendSub, 255);
    Tint(10, 100, 250);
    DrawAt(VorelImages[0], s.x, s.y, 4.5 * scale, 0.0, 0);
    Tint(255, 255, 255);
    Blend(kBlendAdd, 160);
    DrawGlow(s.x, s.y, 1.2 * scale);
    // The shadow shows only above a room cell and lies at height 0, whatever the rock's own
    // height.
    if (OverRoomCell(f, m.x, m.y)) {
        Blend(kBlendMul, 255);
        DrawFloorQuad(ShadowImage, EffectFlatX(m.x), EffectFlatY(m.y), 0.0, 40.0, 0.125);
    }
    Blend(kBlendAdd, 255);
    Tint(140, 0, 20);
    // The ring has no such test. It sits at 0.05, just over the shadow, and its size swings
    // between 50 and 70 once in 20 frames.
    DrawFloorQuad(ShockwaveImages[0], EffectFlatX(m.x), EffectFlatY(m.y), 0.05, 60.0 + 10.0 * CosTurns(PlayFrame / 20.0),
                  PlayFrame / 100.0);
    f.End();
}

// 22100: a rotating cage of two tilted circles.
void DrawCage(const MgRecord& m) {
    const double fx = EffectFlatX(m.x), fy = EffectFlatY(m.y);
    const double turn = PlayFrame / 60.0 * 2.0 * kPi;
    // The rings fill slots 0 to 5 and 6 to 11 and turn against each other, so the triangles
    // between them keep twisting.
    FieldView.ProjectRing(0, 6, fx, fy, m.z + 0.5, turn, 0.6, turn, 25.6);
    FieldView.ProjectRing(6, 6, fx, fy, m.z + 0.5, -turn, 0.6, -turn, 15.36);
    Blend(kBlendAdd, 100);
    // This points into the shared slots, so nothing in the loop may project another point before
    // the last triangle is drawn.
    const FieldScreenPoint* p = FieldView.slots;
    for (int i = 0; i < 6; ++i) {
        // The modulo closes the outer ring: for i = 5 the next corner is slot 0, not slot 6, which
        // belongs to the inner ring.
        const FieldScreenPoint &a = p[i], &b = p[(i + 1) % 6], &c = p[6 + i];
        DrawTriangleShape(EffectTrunc(a.x), EffectTrunc(a.y), EffectTrunc(b.x), EffectTrunc(b.y),
                          EffectTrunc(c.x), EffectTrunc(c.y), kWhite, 1);
        DrawLineShape(EffectTrunc(a.x), EffectTrunc(a.y), EffectTrunc(c.x), EffectTrunc(c.y), kWhite);
    }
}

// 22120, 22121: a frost flower with falling sparks.
void DrawFrostFlower(EffectFrame& f) {
    const MapEffect& e = f.e;
    constexpr int kLength = 50;
    bool drawn = false;
    if (e.age < kLength) {
        const double open = std::sin(std::min(1.0, e.age / 12.0) * kPi / 2.0);
        // The strength is at least 255 up to age 25 and then falls to 10 at age 49, so the flower
        // only fades in its second half.
        const int fade = (kLength - e.age) * 510 / kLength;
        Blend(kBlendAdd, fade);
        DrawAt(IceflowerImages[0], f.screenX, f.screenY, open * 1.4 * f.scale, e.age / 40.0, 0);
        // The second layer pulses between 98 and 158, and the minimum makes it fade along with the
        // first once that drops lower.
        Blend(kBlendAdd, std::min(fade, EffectTrunc(CosTurns(PlayFrame / 88.0) * 30 + 128)));
        DrawAt(IceflowerImages[2], f.screenX, f.screenY, open * 1.1 * f.scale, -e.age / 30.0, 0);
        drawn = true;
    }
    if (!EffectsReduced) {
        Blend(kBlendAdd, 255);
        for (int i = 0; i < 30; ++i) {
            // One spark starts per frame and each lasts 30, so the last is seen at age 58. The
            // sparks thus keep the record alive after the flower's 50 frames; with reduced effects
            // it ends at age 50.
            const int a = e.age - i;
            if (a < 0 || a >= 30) continue;
            const int v = EffectFrame::Random(e.startFrame + i + 3 * f.slot);
            const double t = (v % 97) / 97.0, d = (v % 61) / 61.0 * 0.9;
            // A spark starts 2.0 above the flower and sinks 0.06 per frame, to 0.26 above it at a
            // = 29, while shrinking to a thirtieth of its size.
            const FieldScreenPoint p = ScreenPointAt(0, e.x + d * CosTurns(t), e.y + d * SinTurns(t),
                                                     e.height + 2.0 - a * 0.06);
            DrawAt(StardustImages[1], p.x, p.y, 0.5 * f.scale * (30 - a) / 30.0, a / 10.0, 0);
            drawn = true;
        }
    }
    if (!drawn) f.End();
}

// 22140, 22141: a column of 30 glows on the object.
void DrawGlowColumn(EffectFrame& f, const MgRecord& m) {
    if (m.age >= m.lifetime - 26) return f.End();
    const double s = ScaleAtMap(m.x, m.y, m.z);
    // The light fades over the 30 frames before the cut-off, which lies 26 frames ahead of the
    // object's end: lifetime 100 at age 59 leaves 15, hence 0.5.
    const double last = m.lifetime - 26 - m.age < 30 ? (m.lifetime - 26 - m.age) / 30.0 : 1.0;
    if (f.e.type == 22140) Tint(190, 200, 250); else Tint(255, 255, 0);
    for (int j = 0; j < 30; ++j) {
        // Glow j lags by j / 11 of a frame, and c is its own age. The last glow trails by about
        // 2.6 frames, so no glow is left once the object's age passes 18.
        const double c = m.age - j / 11.0;
        if (c < 0.0 || c > 16.0) continue;
        // The strength rises over four frames, holds, and falls over the last four: c = 2 and c =
        // 14 both give 128 before the final fade.
        const double strength = (c < 4.0 ? 64.0 * c : (c > 12.0 ? 64.0 * (16.0 - c) : 255.0)) * last;
        Blend(f.e.type == 22140 ? kBlendAdd : kBlendSub, Strength(strength));
        // The remainder spreads the 30 glows over three levels, 0, 3.2 and 6.4 above the object,
        // ten to each.
        const FieldScreenPoint p = ScreenPointAt(0, m.x, m.y, m.z + 3.2 * (j % 3) + c * 0.05);
        DrawGlow(p.x, p.y, 0.8 * s);
    }
    f.End();
}

// 22142: a pulsing light curtain.
void DrawPulsingCurtain(EffectFrame& f) {
    Blend(kBlendAdd, 255);
    // Two waves of 4.6 and 19 frames keep the radius between 0.2 and 1.0, so the curtain doesn't
    // close.
    const double r = 0.6 + 0.15 * CosTurns(PlayFrame / 4.6) + 0.25 * CosTurns(PlayFrame / 19.0);
    DrawHalfDiscCurtain(f.e.x, f.e.y, f.e.height, r);
    f.End();
}

// 22200, 22201, 22202: thunder strikes and their glow.
void DrawThunder(EffectFrame& f) {
    const MapEffect& e = f.e;
    // Reduced effects shorten only 22201 and 22202; 22200 keeps its 55 frames.
    const int length = e.type == 22200 ? 55 : (EffectsReduced ? 14 : 65);
    if (f.EndWhenOver(length)) return;
    const int fade = EffectFade(length, e.age, 400);
    if (e.type != 22202) {
        // Adding 4 brings a negative remainder back into range: a sum of -1 gives image 3. The
        // start frame shifts the cycle between strikes.
        const int image = ThunderImages[((e.age + e.startFrame) % 4 + 4) % 4];
        const double size = (e.type == 22200 ? 1.6 : 1.1) * f.scale;
        Blend(kBlendSub, fade / 2);
        DrawGraphRotatedAbout(EffectTrunc(f.screenX), EffectTrunc(f.screenY), 32, 250, size, 0.0, image, 0, 0);
        Blend(kBlendAdd, fade);
        DrawGraphRotatedAbout(EffectTrunc(f.screenX), EffectTrunc(f.screenY), 32, 250, size, 0.0, image, 0, 1);
    }
    Blend(kBlendAdd, fade);
    Tint(200, 220, 255);
    DrawGlow(f.screenX, f.screenY, (e.type == 22200 ? 2.4 : 1.6) * f.scale);
}

// 22203: a dark floor patch with a star quad turning over it.
void DrawDarkPatch(EffectFrame& f) {
    Blend(kBlendMul, 255);
    DrawFloorQuad(ShadowImage, f.flatX, f.flatY, 0.0, 60.0, 0.125);
    Blend(kBlendAdd, 255);
    DrawFloorQuad(StardustImages[1], f.flatX, f.flatY, 0.05, 50.0, PlayFrame / 80.0);
    f.End();
}

// 22210: a yellow shock burst.
void DrawYellowBurst(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(27)) return;
    // The growth is timed for 34 frames but the burst lasts 27, so it is still spreading, at about
    // 0.93 of full size, when it stops.
    const double k = std::sin(std::min(1.0, e.age / 34.0) * kPi / 2.0);
    const int fade = (27 - e.age) * 400 / 27;
    Blend(kBlendSub, fade);
    Tint(255, 255, 20);
    DrawFloorQuad(ShockwaveImages[0], f.flatX, f.flatY, e.height, 473.6 * k, 0.0);
    Blend(kBlendAdd, fade);
    Tint(255, 255, 255);
    DrawFloorQuad(ShockwaveImages[0], f.flatX, f.flatY, e.height, 256.0 * k, 0.0);
}

// 22220: a glowing orb with sparks.
void DrawSparkOrb(EffectFrame& f) {
    Blend(kBlendSub, 100);
    DrawGlow(f.screenX, f.screenY, 1.6 * f.scale);
    // The blend must be set back here, or the orb's picture would be subtracted like the glow
    // under it.
    Blend(kBlendAlpha, 255);
    DrawAt(BulletSttImages[2], f.screenX, f.screenY, f.scale, PlayFrame / 5.0);
    f.End();
}

// 22230: a thunder beam from the object toward its target. The beam's own
// picture (the fifth thunder image) is not in the thunder set: only the
// glows are drawn.
void DrawThunderBeam(EffectFrame& f, const MgRecord& m) {
    const MapEffect& e = f.e;
    // Reduced effects double the pace, so the beam ends at age 13 instead of 25.
    const double u = e.age / 25.0 * (EffectsReduced ? 2.0 : 1.0);
    if (u >= 1.0) return f.End();
    const int strength = Strength((1.0 - u) * 400.0);
    // Five glows stand at quarters of the way, both ends included. The ends are read from the
    // object on each call, so the beam follows when it moves, and each glow is scaled for its own
    // place.
    for (int i = 0; i <= 4; ++i) {
        const double t = i / 4.0;
        const double x = m.x + (m.targetX - m.x) * t, y = m.y + (m.targetY - m.y) * t;
        const double h = m.z + (m.targetZ - m.z) * t;
        const FieldScreenPoint p = ScreenPointAt(0, x, y, h);
        const double s = ScaleAtMap(x, y, h);
        Blend(kBlendSub, strength / 2);
        Tint(255, 255, 40);
        DrawGlow(p.x, p.y, 1.8 * s);
        Blend(kBlendAdd, strength);
        Tint(190, 210, 255);
        DrawGlow(p.x, p.y, 1.1 * s);
    }
}

// 22240, 22241: a meteor's body. Its picture (the second meteor image) is
// not in the set of one: the dark and bright passes show as glows.
void DrawMeteorBody(EffectFrame& f, const MgRecord& m) {
    const FieldScreenPoint p = ScreenPointAt(0, m.x, m.y, m.z);
    const double s = ScaleAtMap(m.x, m.y, m.z) * (f.e.type == 22241 ? 1.6 : 1.0);
    Blend(kBlendSub, 255);
    Tint(40, 120, 255);
    DrawGlow(p.x, p.y, 1.5 * s);
    Blend(kBlendAdd, 255);
    Tint(255, 200, 120);
    DrawGlow(p.x, p.y, 0.9 * s);
    f.End();
}

// 22242: the shadow of a falling body on a room cell.
void DrawBodyShadow(EffectFrame& f) {
    if (OverRoomCell(f, f.e.x, f.e.y)) {
        Blend(kBlendMul, 255);
        DrawFloorQuad(ShadowImage, f.flatX, f.flatY, 0.0, 45.0, 0.125);
    }
    f.End();
}

// For these types the parameter names an object. Each type whose drawing takes *m has to be
// listed, because only then does DrawAttackEffect look the object up and rule out null; 22220 is
// listed just to end with its object.
bool FollowsObject(int type) {
    switch (type) {
    case 22040: case 22041: case 22100: case 22140: case 22141: case 22220: case 22230: case 22240: case 22241:
        return true;
    default:
        return false;
    }
}

}  // namespace

void DrawAttackEffect(EffectFrame& f) {
    const int type = f.e.type;
    const MgRecord* m = nullptr;
    if (FollowsObject(type)) {
        m = EffectMagicObject(f.session, f.e.parameter);
        if (m == nullptr) return f.End();
    }
    switch (type) {
    case 22000: return DrawFireball(f);
    case 22001: case 22002: return DrawBombCluster(f);
    case 22010: return DrawFloorShock(f);
    case 22011: return DrawBurstCluster(f);
    case 22020: return DrawFireColumn(f);
    case 22040: return DrawMeteor(f, *m);
    case 22041: return DrawFallingRock(f, *m);
    case 22100: return DrawCage(*m);
    case 22120: case 22121: return DrawFrostFlower(f);
    case 22122:
        Tint(50, 90, 120);
        // The stream reports false when it should stop, and the record is ended here since the
        // stream doesn't do it for its caller.
        if (!DrawGlowStream(f, GlowStreamSettings{3, 60, 2.0, 8.0, 1.05, kBlendAdd}, ClampEffectCount(f.e.parameter)))
            f.End();
        return;
    case 22123:
        Tint(255, 255, 0);
        if (!DrawGlowStream(f, GlowStreamSettings{2, 85, 2.9, 13.0, 1.5, kBlendSub}, ClampEffectCount(f.e.parameter)))
            f.End();
        return;
    case 22140: case 22141: return DrawGlowColumn(f, *m);
    case 22142: return DrawPulsingCurtain(f);
    case 22200: case 22201: case 22202: return DrawThunder(f);
    case 22203: return DrawDarkPatch(f);
    case 22210: return DrawYellowBurst(f);
    case 22220: return DrawSparkOrb(f);
    case 22230: return DrawThunderBeam(f, *m);
    case 22240: case 22241: return DrawMeteorBody(f, *m);
    case 22242: return DrawBodyShadow(f);
    default: return;
    }
}

// These are the types whose drawing ends the record on every path, so whoever wants to see them
// longer must create them anew each frame. Keep the list in step with the End calls above.
bool IsOneFrameAttackEffect(int type) {
    switch (type) {
    case 22000: case 22040: case 22041: case 22140: case 22141: case 22142: case 22203: case 22220: case 22240:
    case 22241: case 22242:
        return true;
    default:
        return false;
    }
}
