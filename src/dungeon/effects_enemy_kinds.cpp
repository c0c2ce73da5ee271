// Effects of the enemy kinds: lumps and rings, the witch's afterimages and
// dark bolt, ray bursts round a character, element glows, bucket flashes
// and jets, blob bursts, stomps, the ghost's animation and glows, explosion
// clusters, shock polygons, warp circles and enemy magic on a character.
// The bullets' own pictures are in effects_enemy_bullets.cpp.
#include "characters/char_state.h"
#include "characters/mg_record.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_family_util.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/effects_shared.h"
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

// Angles come in two units here: std::sin and DrawAt's turning angle work in radians and so use
// kPi, while CosTurns and SinTurns take fractions of a whole turn, such as i / 8.0 for eight even
// directions.
constexpr double kPi = std::numbers::pi;
const uint32_t kWhite = 0xFFFFFFFFu;

// 40000: a lump 1.5 above the point, jittered.
void DrawLump(EffectFrame& f) {
    // PlayFrame in the seed changes the offset from frame to frame, and the slot keeps two lumps
    // from shaking alike. The shift stays within 2 pixels sideways and 1 pixel up or down.
    const int v = EffectFrame::Random(PlayFrame + f.slot);
    const FieldScreenPoint p = ScreenPointAt(0, f.e.x, f.e.y, f.e.height + 1.5);
    DrawAt(LumpImages[1], p.x + (v % 5) - 2, p.y + (v % 3) - 1, f.scale);
    f.End();
}

// 40001: rings widening with a sine ease.
void DrawWideningRings(EffectFrame& f) {
    // No fixed length is tested: the effect ends in the first frame in which no ring is alive.
    // Ring 2 starts at age 12 and lives 24 frames, so that is age 36.
    bool drawn = false;
    for (int i = 0; i < 3; ++i) {
        const int a = f.e.age - 6 * i;
        if (a < 0 || a >= 24) continue;
        // A quarter sine wave, so the ring opens fast and slows down. At scale 1 and a = 12 the
        // radius is about 42 of 60 pixels, and the line has thinned from 3 to 1.5.
        const double r = std::sin(a / 24.0 * kPi / 2.0) * 60.0 * f.scale;
        DrawRing(kWhite, f.screenX, f.screenY, r, r, 3.0 * f.scale * (24 - a) / 24.0);
        drawn = true;
    }
    if (!drawn) f.End();
}

// 50400, 50401: a flash of the kind's picture (the handle in the parameter)
// turning about the point.
void DrawKindFlash(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(30)) return;
    // Fades in a straight line, 127 at age 15, while the picture turns by an eighth of a turn in
    // all. The last DrawAt argument is the mirror flag, set for 50401.
    Blend(kBlendAdd, (30 - e.age) * 255 / 30);
    DrawAt(e.parameter, f.screenX, f.screenY, f.scale, e.age / 30.0 * kPi / 4.0, 1, e.type == 50401 ? 1 : 0);
}

// 50440: the witch rod's dark bolt.
void DrawDarkBolt(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(140)) return;
    // The envelope k grows to 1 over 10 frames, holds up to age 95 and shrinks over the last 45.
    // It scales the fan's counts and its reach together, so at age 5 the bolt has half of both.
    const double k = e.age < 10 ? e.age / 10.0 : (e.age > 95 ? (140 - e.age) / 45.0 : 1.0);
    // Green swings between 110 and 250 every 40 frames. The colour is subtracted, so full red and
    // much of the green are taken from the background and mainly its blue remains.
    const uint32_t colour = Colour(255, EffectTrunc(180 + 70 * CosTurns(e.age / 40.0)), 0);
    DrawJitteredFan(e.startFrame, EffectTrunc(90 * k), EffectTrunc(180 * k), 60, colour, kBlendSub, 0, 2,
                    -1.0, e.x, e.y, e.height, 0.8, 3.2 * k, 1.5 * k);
}

// 51120-51125: a dark and a red glow.
void DrawElementGlows(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    // The cap keeps both glows at about half strength at most, however high the fade starts; the
    // parameter is the lifetime.
    const int s = std::min(128, EffectFade(e.parameter, e.age, 500));
    Blend(kBlendSub, s);
    // The two glows look up their element differently: this one from the last digit of the type
    // (51123 gives 3), the wider one from the whole type times 100. SetElementColour must come
    // before the glow it is meant for.
    SetElementColour(MapElementIndexB(e.type % 10));
    DrawGlow(f.screenX, f.screenY, 0.6 * f.scale);
    Blend(kBlendAdd, s);
    SetElementColour(GetTypeElementCode(e.type * 100));
    DrawGlow(f.screenX, f.screenY, 1.2 * f.scale);
}

// 52000: a ring widening, drawn subtractively in cyan (it shows red).
void DrawRedRing(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    const double u = static_cast<double>(e.age) / e.parameter;
    Blend(kBlendSub, Strength((1.0 - u) * 512.0));
    // Radius 7 at the start and close to 100 at the end, 53.5 halfway. The line width does not
    // shrink; the ring disappears through its blend strength alone.
    const double r = (7.0 + 93.0 * u) * f.scale;
    DrawRing(Colour(0, 255, 255), f.screenX, f.screenY, r, r, 7.0 * f.scale);
}

// 53000: a flash of the bucket's picture; 53001: the picture swelling away.
void DrawBucketFlash(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (e.type == 53000) {
        if (f.EndWhenOver(5)) return;
        // Additive for two scene frames, then two frames in the blend already set, which makes the
        // picture flicker while it shrinks to a fifth of its size at age 4.
        if ((SceneFrameCount / 2) % 2 == 1) Blend(kBlendAdd, 255);
        DrawAt(e.parameter, f.screenX, f.screenY, (1.0 - e.age / 5.0) * f.scale);
        return;
    }
    if (f.EndWhenOver(15)) return;
    // Two layers share the 15 frames: a still one starting at strength 100 and a growing additive
    // one starting at 155. At age 5 they stand at 66 and 103, and the upper one has grown from 3.2
    // to 3.55.
    Blend(kBlendAlpha, (15 - e.age) * 100 / 15);
    DrawAt(e.parameter, f.screenX, f.screenY, 3.2 * f.scale);
    Blend(kBlendAdd, (15 - e.age) * 155 / 15);
    DrawAt(e.parameter, f.screenX, f.screenY, (3.2 + 1.05 * e.age / 15.0) * f.scale);
}

// 53039: a jet of 15 explosions in one direction.
void DrawExplosionJet(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(40)) return;
    // The seed has no age in it, so the jet keeps one direction for its whole life; with the age
    // added it would point elsewhere in each frame.
    const int v = EffectFrame::Random(e.startFrame + 5 * f.slot);
    const double t0 = (v % 213) / 213.0;
    const int image = BomblImages[std::min(7, e.age / 5)];
    for (int i = 0; i < 15; ++i) {
        // Piece 0 is the fastest and piece 14 barely moves, which stretches the jet: at age 20
        // they are 5.8 and about 0.4 map units out. The i / 500 term bends the line by up to 0.028
        // of a turn.
        const double t = t0 + i / 500.0, d = (0.29 - 0.019333 * i) * e.age;
        const double x = e.x + d * CosTurns(t), y = e.y + d * SinTurns(t);
        const FieldScreenPoint p = ScreenPointAt(0, x, y, e.height);
        // The pieces travel far from the record's point, so each takes the scale of its own place
        // instead of f.scale.
        DrawAt(image, p.x, p.y, 1.5 * ScaleAtMap(x, y, e.height));
    }
}

// 53040: the bucket's cannon-ball trail picture.
void DrawCannonTrail(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(30)) return;
    const double u = e.age / 30.0;
    // Squaring u keeps the picture strong at first: at age 15 it is still at 120 of 160. The
    // parameter holds the angle times 3600 here, not a picture handle as in DrawBucketFlash.
    Blend(kBlendAdd, Strength((1.0 - u * u) * 160.0));
    DrawAt(BaketsuImages[112], f.screenX, f.screenY, f.scale, e.parameter / 3600.0);
}

// 53080: a burst of 320 blobs that fly out and fall back.
void DrawBlobBurst(EffectFrame& f) {
    const MapEffect& e = f.e;
    bool drawn = false;
    for (int i = 0; i < 320; ++i) {
        // Blobs keep no stored state: each frame recomputes them from a seed without the age, so
        // each stays on its path. The divisor is 1, 2 or 3 by groups of 128, so equal draws in
        // different groups still give different blobs.
        const int v = EffectFrame::Random(7 * e.startFrame + i + 9 * f.slot) / (i / 128 + 1);
        // Lives run from 40 to 89 frames; v = 100 leaves 27, adds 18 and gives 58.
        const int life = 40 + (v % 73) * 50 / 73;
        if (e.age >= life) continue;
        const double a = e.age;
        const double t = (v % 211) / 211.0, speed = 0.02 + (v % 97) / 97.0 * 0.05;
        const double x = e.x + speed * a * CosTurns(t), y = e.y + speed * a * SinTurns(t);
        // A parabola: 0.9 above the start at age 15, level with it again at age 30.
        const double h = e.height + 0.12 * a - 0.004 * a * a;
        // The limit is an absolute height, not one relative to the start. From height 0 a blob
        // passes it at age 34, before even the shortest life is over, so there the fall ends the
        // burst; from higher up the life can run out first.
        if (h < -0.5) continue;
        const FieldScreenPoint p = ScreenPointAt(0, x, y, h);
        // Swells from 0.2 to full size in 5 frames, then slowly to 1.4 at age 35. Odd blobs are a
        // third of that, which mixes drops with larger clots.
        double size = a < 5 ? 0.2 + 0.8 * a / 5.0 : std::min(1.4, 1.0 + 0.4 * (a - 5) / 30.0);
        if (i % 2 == 1) size /= 3.0;
        if (i < 190) Tint(255, 255, 255);
        else if (i < 250) Tint(223, 106, 121);
        else Tint(81, 20, 28);
        Blend(kBlendAlpha, (life - e.age) * 400 / life);
        // Twice over itself, denser: one batched call samples the blob's rows once.
        const GraphCentre twice[2] = {{double(EffectTrunc(p.x)), double(EffectTrunc(p.y))},
                                      {double(EffectTrunc(p.x)), double(EffectTrunc(p.y))}};
        DrawGraphRotatedEach(twice, size * 0.3 * f.scale, LightballImages[1], 1, 0);
        drawn = true;
    }
    if (!drawn) f.End();
}

// 59000: a stomp: smoke, a shock ring and small stars.
void DrawStomp(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    const double u = static_cast<double>(e.age) / e.parameter;
    Tint(181, 166, 158);
    for (int i = 0; i < 8; ++i) {
        const int v = EffectFrame::Random(e.startFrame + i + f.slot);
        // The random part of the direction is below 0.095 of a turn, less than the 0.125 between
        // neighbours, so the eight puffs look irregular but keep their order. The distance eases
        // from 0.3 to 1.5.
        const double t = i / 8.0 + (v % 17) / 170.0, d = 0.3 + 1.2 * std::sin(u * kPi / 2.0);
        const FieldScreenPoint p = ScreenPointAt(0, e.x + d * CosTurns(t), e.y + d * SinTurns(t), e.height + 0.2);
        Blend(kBlendAlpha, Strength(200 * (1.0 - u)));
        DrawAt(SmokemImages[std::min(5, EffectTrunc(u * 6))], p.x, p.y, f.scale * (1.0 + u));
    }
    // Clears the smoke's brown tint, which would otherwise colour the shock ring and the stars
    // too.
    Tint(255, 255, 255);
    Blend(kBlendAdd, Strength(255 * (1.0 - u)));
    DrawFloorQuad(ShockwaveImages[0], f.flatX, f.flatY, 0.1, 200.0 * std::sin(u * kPi / 2.0), 0.0);
    for (int i = 0; i < 5; ++i) {
        // The five stars circle by 0.3 of a turn during the effect and rise by one height unit,
        // while each also spins about itself.
        const double t = i / 5.0 + u * 0.3;
        const FieldScreenPoint p = ScreenPointAt(0, e.x + 0.8 * CosTurns(t), e.y + 0.8 * SinTurns(t), e.height + 1.0 * u);
        DrawAt(SmallstarImage, p.x, p.y, 0.6 * f.scale, u * 4.0, 0);
    }
}

// 59001: the ghost's own animation.
void DrawGhostAnimation(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    const int step = e.age / 4;
    // The first six pictures play once, then three repeat until the end. At age 40 step is 10,
    // frame is 7 and picture 29 is drawn; pictures 22 to 30 are used.
    const int frame = step < 6 ? step : 6 + (step - 6) % 3;
    Blend(kBlendAlpha, EffectFade(e.parameter, e.age, 550));
    DrawAt(GhostImages[22 + frame], f.screenX, f.screenY, f.scale);
}

// 59002: the ghost's dark glow at its character's height.
void DrawGhostGlow(EffectFrame& f) {
    const MapEffect& e = f.e;
    const CharState* c = EffectCharacter(f.session, e.parameter);
    // The character is looked up again in each frame, and the glow ends as soon as it is gone.
    if (c == nullptr || f.EndWhenOver(200)) return f.End();
    // Only the height is the character's. The glow stays at the map point where it was placed and
    // does not walk along.
    const FieldScreenPoint p = ScreenPointAt(0, e.x, e.y, c->z);
    // Starts at 1600 and drops below 256 only in the last 31 frames, so the visible fade is
    // confined to the end.
    Blend(kBlendSub, (200 - e.age) * 8);
    DrawGlow(p.x, p.y, 1.5 * f.scale);
}

// 59004, 59005: explosion clusters of the bombl pictures.
void DrawKindExplosions(EffectFrame& f) {
    const MapEffect& e = f.e;
    const bool green = e.type == 59004;
    const int count = ClampEffectCount(e.parameter);
    const double spread = green ? 100.0 : 250.0;
    if (green) {
        Blend(kBlendSub, 255);
        Tint(10, 255, 40);
    }
    bool drawn = false;
    for (int pass = 1; pass <= 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            // Green explosions all start together and are over at age 40. The others start 4
            // frames apart: with a count of 10 the last one starts at 36 and ends at 76.
            const int a = e.age - (green ? 0 : 4 * i);
            if (a < 0 || a >= 40) continue;
            // Dividing by the pass gives the second pass other positions from the same draw, and
            // the pass also doubles its spread: for 59004 at scale 1, up to 100 pixels sideways in
            // pass 1 and 200 in pass 2, half that vertically.
            const int v = EffectFrame::Random(15 * f.slot + i + 6 * e.startFrame) / pass;
            const double scale = green ? f.scale : ((v % 79) / 79.0 * 0.8 + 0.7) * f.scale;
            const double dx = ((v % 321) / 321.0 * 2.0 - 1.0) * spread * pass * f.scale;
            const double dy = ((v % 433) / 433.0 * 2.0 - 1.0) * spread * pass * f.scale / 2.0;
            DrawAt(BomblImages[a / 5], f.screenX + dx, f.screenY + dy, scale);
            drawn = true;
        }
    }
    if (!drawn) f.End();
}

// 59050, 59051: a shock polygon.
void DrawShockPolygon(EffectFrame& f) {
    const MapEffect& e = f.e;
    bool drawn = false;
    if (e.type == 59051) Tint(215, 170, 170);
    for (int i = 0; i < 3; ++i) {
        const int a = e.age - 4 * i;
        if (a < 0 || a >= 20) continue;
        // Each of the three outlines grows from 30 to 144 pixels over its 20 frames, half as high
        // as wide so that it seems to lie on the floor. The last one runs out at age 28.
        const double r = (30.0 + 6.0 * a) * f.scale;
        Blend(kBlendAdd, (20 - a) * 255 / 20);
        DrawPolygonOutline(ShockwaveImages[0], 0, a / 40.0 + i * 0.1, f.screenX, f.screenY, r, r * 0.5);
        drawn = true;
    }
    if (!drawn) f.End();
}

// 59100-59102: a warp circle standing or lying.
void DrawKindWarp(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(25)) return;
    // The strength falls by 16 a frame and drops below 255 at age 10, just when grow reaches its
    // full size: the circle first opens, then fades.
    Blend(kBlendAdd, (25 - e.age) * 400 / 25);
    const double grow = std::sin(std::min(1.0, e.age / 10.0) * kPi / 2.0);
    if (e.type == 59102)
        DrawFloorQuad(WorpCircleImages[0], f.flatX, f.flatY, e.height, 100.0 * grow, e.age / 100.0);
    else
        DrawAt(WorpCircleImages[0], f.screenX, f.screenY, 1.2 * grow * f.scale, e.age / 20.0, 0);
}

// 64900-64905: enemy magic on a living character; the height field holds
// the length.
void DrawEnemyMagic(EffectFrame& f) {
    // Indexed by kind, then layer, then red, green and blue. Layer 0 is for the additive picture,
    // layer 1 for the subtractive one; a new kind needs a row here and a wider range in
    // DrawEnemyKindEffect.
    static constexpr int kTints[6][2][3] = {
        {{255, 90, 40}, {40, 160, 255}},  {{60, 140, 255}, {255, 200, 40}}, {{255, 240, 60}, {60, 40, 255}},
        {{80, 255, 90}, {255, 60, 200}},  {{200, 80, 255}, {80, 255, 60}},  {{240, 240, 240}, {120, 120, 120}},
    };
    const MapEffect& e = f.e;
    const CharState* c = EffectCharacter(f.session, e.parameter);
    // Tested in each frame, so the magic vanishes with its character even if its time is not up.
    if (c == nullptr || !c->IsAlive()) return f.End();
    if (f.EndWhenOver(EffectTrunc(e.height))) return;
    const int k = e.type - 64900;
    // The position comes from the character because the record's height is a duration here;
    // f.screenY is no use for this type.
    const FieldScreenPoint p = ScreenPointAt(0, c->x, c->y, c->z + 0.5);
    const double s = ScaleAtMap(c->x, c->y, c->z) * (EffectsReduced ? 0.7 : 1.0);
    Blend(kBlendAdd, 200);
    Tint(kTints[k][0][0], kTints[k][0][1], kTints[k][0][2]);
    // The two layers turn opposite ways. PlayFrame drives them instead of the age, so magic on
    // several characters turns in step.
    DrawAt(EnemyMagicImage, p.x, p.y, 1.5 * s, PlayFrame / 40.0, 0);
    Blend(kBlendSub, 120);
    Tint(kTints[k][1][0], kTints[k][1][1], kTints[k][1][2]);
    DrawAt(EnemyMagicImage, p.x, p.y, 1.1 * s, -PlayFrame / 30.0, 0);
}

// 69000-69002: a burst of stars or glows.
void DrawPieceBurst(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(60)) return;
    const double u = e.age / 60.0;
    const int s = Strength((1.0 - u) * 500.0);
    // The upper bound keeps the products below small enough for an int: at most 92160 before
    // ClampEffectCount sees them.
    const int param = std::clamp(e.parameter, 0, 512 * 50);
    // Star bursts skip odd ages and so flicker. The test stands after EndWhenOver, so skipped
    // frames still count towards the end.
    if (e.type != 69002 && e.age % 2 == 1) return;
    // A parameter of 50 stands for a full burst: 180 glows for 69002, or 8 stars for the other
    // two. Half of it gives 90 or 4.
    const int n = ClampEffectCount(e.type == 69002 ? EffectTrunc(param / 50.0 * 180) : EffectTrunc(param / 50.0 * 8));
    if (e.type == 69000) {
        Blend(kBlendAdd, s);
        Tint(EffectTrunc(130 - 70 * u), 255, EffectTrunc(140 + 50 * u));
    } else if (e.type == 69001) {
        Blend(kBlendSub, s);
    } else {
        Blend(kBlendAdd, s);
        Tint(EffectTrunc(140 - 200 * u), EffectTrunc(255 - 230 * u), EffectTrunc(200 + 50 * u));
    }
    for (int i = 0; i < n; ++i) {
        const int v = EffectFrame::Random(e.startFrame + i + 11 * f.slot) / (i / 128 + 1);
        const double t = (v % 331) / 331.0, d = std::sin(u * kPi / 2.0) * (0.5 + (v % 97) / 97.0 * 1.5);
        // The rise is a fraction of the piece's own distance d, so no piece climbs higher than it
        // has flown outwards.
        const double h = e.height + d * ((v % 59) / 59.0);
        const FieldScreenPoint p = ScreenPointAt(0, e.x + d * CosTurns(t), e.y + d * SinTurns(t), h);
        if (e.type == 69002)
            DrawGlow(p.x, p.y, (i % 2 == 0 ? 1.3 : 1.9) * 0.2 * f.scale);
        else
            DrawAt(StardustImages[2], p.x, p.y, 0.5 * f.scale, u * 6.0 + i, 0);
    }
}

}  // namespace

// Ranges are tested first, then single types. A type matching neither is neither drawn nor ended
// here, so a new kind must be added to one of them.
void DrawEnemyKindEffect(EffectFrame& f) {
    const int type = f.e.type;
    if (type >= 65000 && type <= 65110) return DrawEnemyBulletEffect(f);
    if (type >= 69000 && type <= 69002) return DrawPieceBurst(f);
    if (type >= 51120 && type <= 51125) return DrawElementGlows(f);
    if (type >= 59100 && type <= 59102) return DrawKindWarp(f);
    if (type >= 64900 && type <= 64905) return DrawEnemyMagic(f);
    switch (type) {
    case 40000: return DrawLump(f);
    case 40001: return DrawWideningRings(f);
    case 50400: case 50401: return DrawKindFlash(f);
    case 50440: return DrawDarkBolt(f);
    case 50600: {
        const CharState* c = EffectCharacter(f.session, f.e.parameter);
        // The length has to stay 59, because DrawRayBurst20 divides the age by 59 for its colours.
        // The 61 frames of 50601 are tied to DrawSwellingBall in the same way.
        if (c == nullptr || f.EndWhenOver(59)) return f.End();
        return DrawRayBurst20(f, c->x, c->y, c->z, 0.6);
    }
    case 50601:
        if (f.EndWhenOver(61)) return;
        return DrawSwellingBall(f, 255, 120, 200);
    case 52000: return DrawRedRing(f);
    case 53000: case 53001: return DrawBucketFlash(f);
    case 53039: return DrawExplosionJet(f);
    case 53040: return DrawCannonTrail(f);
    case 53080: return DrawBlobBurst(f);
    case 59000: return DrawStomp(f);
    case 59001: return DrawGhostAnimation(f);
    case 59002: return DrawGhostGlow(f);
    case 59003:
        return DrawGlowRingOf(f, 10, f.e.parameter, 2, 1.6);
    case 59004: case 59005: return DrawKindExplosions(f);
    case 59050: case 59051: return DrawShockPolygon(f);
    case 64920: {
        const MapEffect& e = f.e;
        if (f.EndWhenOver(60)) return;
        Blend(kBlendAlpha, (60 - e.age) * 255 / 60);
        for (int i = 0; i < 3; ++i) {
            // The three rings start together at 10 pixels and grow by 1.5, 2.5 and 3.5 a frame:
            // 40, 60 and 80 at age 20 and scale 1.
            const double r = (10.0 + e.age * (1.5 + i)) * f.scale;
            DrawRing(Colour(255, 220, 120), f.screenX, f.screenY, r, r * 0.5, 2.0 * f.scale);
        }
        return;
    }
    default: return;
    }
}

// Must agree with the draw functions: 40000 is listed because DrawLump ends it after one drawing.
// The 65000 types are drawn by DrawEnemyBulletEffect, so a change there may need one here.
bool IsOneFrameEnemyKindEffect(int type) {
    switch (type) {
    case 40000: case 65000: case 65030: case 65031: case 65035: case 65040: case 65060: case 65080: case 65090:
    case 65110:
        return true;
    default:
        return false;
    }
}
