// Status marks: what shows that a character suffers a status (poison, burn,
// frost, paralysis, confusion, darkness, anger, sadness, sleep and the
// stronger states), and the two pictures that share their numbers: the glow
// stream of 30300-30318 and the end of a grab (30999).
#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_family_util.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/map_effect_bodies.h"
#include "dungeon/map_effect_frame.h"
#include "dungeon/session.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
const uint32_t kWhite = 0xFFFFFFFFu;

// Parts of the marks that run "until nothing is drawn": part i starts
// `step` × i frames late and lives `life` frames; `draw` gets its own age and
// its random value and the mark ends in the first frame with no part.
template <typename Draw>
void DrawParts(EffectFrame& f, int count, int step, int life, Draw draw) {
    // The mark lasts step * (count - 1) + life frames: poison, with 6, 4 and 24, draws through age
    // 43 and ends at 44. Keep step no longer than life, or a gap between two parts leaves a frame
    // with nothing drawn and ends the mark early.
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
        const int a = f.e.age - step * i;
        if (a < 0 || a >= life) continue;
        // The seed holds no age, so a part gets the same random value in each frame and keeps its
        // place while it moves. Index and slot keep the parts, and marks begun in the same frame,
        // from moving alike.
        draw(i, a, EffectFrame::Random(f.e.startFrame + 7 * i + 3 * f.slot));
        drawn = true;
    }
    if (!drawn) f.End();
}

// 30000: poison bubbles rising.
void DrawPoison(EffectFrame& f, double h) {
    DrawParts(f, 6, 4, 24, [&](int, int a, int v) {
        const double dx = ((v % 41) / 41.0 - 0.5) * 0.5;
        const FieldScreenPoint p = ScreenPointAt(0, f.e.x + dx, f.e.y, f.e.height + h * 1.2 + a * 0.04);
        // Falls from 400 at age 0 to 16 at age 23, passing 255 between ages 8 and 9. The other
        // part marks fade by the same pattern, with their own life as the divisor.
        Blend(kBlendAlpha, (24 - a) * 400 / 24);
        Tint(120 + a * 3, 160, 255 - a * 2);
        DrawGraphStretched(EffectTrunc(p.x - 6 * f.scale), EffectTrunc(p.y - 8 * f.scale),
                           EffectTrunc(p.x + 6 * f.scale), EffectTrunc(p.y + 4 * f.scale),
                           StatusMarkImages[0], 1);
    });
}

// 30010: flames round the character.
void DrawBurn(EffectFrame& f, double h) {
    DrawParts(f, 5, 3, 21, [&](int i, int a, int) {
        // The angle uses the mark's age, not the part's, so the five flames stay a fifth of a turn
        // apart while the whole ring turns, once in 60 frames.
        const double t = i / 5.0 + f.e.age / 60.0;
        const FieldScreenPoint p =
            ScreenPointAt(0, f.e.x + 0.3 * h * CosTurns(t), f.e.y + 0.3 * h * SinTurns(t), f.e.height + a * 0.03);
        Blend(kBlendAlpha, (21 - a) * 400 / 21);
        // The part age runs from 0 to 20, so a / 3 picks images 0 to 6; a longer life would need
        // more images. The same image is then drawn again additively at half the strength, to make
        // it glow.
        DrawAt(CdFireImages[a / 3], p.x, p.y, f.scale * h);
        Blend(kBlendAdd, (21 - a) * 200 / 21);
        DrawAt(CdFireImages[a / 3], p.x, p.y, f.scale * h);
    });
}

// 30020: frost sparks.
void DrawFrostSparks(EffectFrame& f, double h) {
    DrawParts(f, 8, 2, 20, [&](int, int a, int v) {
        // The random angle and a distance below 0.5 * h scatter the sparks over a disc. They start
        // at 1.5 * h and sink by 0.05 a frame.
        const double t = (v % 83) / 83.0, d = (v % 47) / 47.0 * 0.5 * h;
        const FieldScreenPoint p =
            ScreenPointAt(0, f.e.x + d * CosTurns(t), f.e.y + d * SinTurns(t), f.e.height + h * 1.5 - a * 0.05);
        Blend(kBlendAdd, (20 - a) * 400 / 20);
        DrawAt(StardustImages[1], p.x, p.y, 0.4 * f.scale, a / 8.0, 0);
    });
}

// 30021: the frozen picture standing on the character.
void DrawFrozen(EffectFrame& f, double h) {
    const FieldScreenPoint p = ScreenPointAt(0, f.e.x, f.e.y, f.e.height - 2.0 * h);
    if ((PlayFrame / 2) % 2 == 1) Blend(kBlendAlpha, 150);
    DrawGraphRotatedAbout(EffectTrunc(p.x), EffectTrunc(p.y), 32, 61, 4.0 * h * f.scale, 0.0,
                          StatusMarkImages[1], 1, 0);
    // Ends in the frame that draws it, so the picture stays only while new marks of this type keep
    // being made. IsOneFrameStatusMark reports the same type and must agree with this.
    f.End();
}

// 30030: paralysis flickering round the character.
void DrawParalysis(EffectFrame& f, double h) {
    DrawParts(f, 4, 5, 15, [&](int i, int a, int v) {
        const double t = (v % 71) / 71.0 + i * 0.25;
        const FieldScreenPoint p = ScreenPointAt(0, f.e.x + 0.35 * h * CosTurns(t), f.e.y + 0.35 * h * SinTurns(t),
                                                 f.e.height + h * (0.6 + (v % 13) / 13.0));
        // Every third play frame drops the base strength from 255 to 120, which makes the flicker.
        // It follows PlayFrame, so the parts flicker together while each fades by its own age.
        Blend(kBlendAlpha, (PlayFrame % 3 == 0 ? 120 : 255) * (15 - a) / 15);
        DrawAt(StatusMarkImages[2], p.x, p.y, f.scale, (v % 7) / 7.0);
    });
}

// 30040: the confusion quad turning above the head.
void DrawConfusion(EffectFrame& f, double h) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(40)) return;
    Blend(kBlendAlpha, (40 - e.age) * 500 / 40);
    // Tint and angle follow PlayFrame instead of the mark's age, so a new mark carries on where
    // the last one stood. The three periods differ, so the colour drifts without an obvious
    // repeat.
    Tint(EffectTrunc(115 + 35 * CosTurns(PlayFrame / 119.0)), EffectTrunc(45 + 5 * CosTurns(PlayFrame / 73.0)),
         EffectTrunc(125 + 75 * CosTurns(PlayFrame / 66.0)));
    DrawFloorQuad(StatusMarkImages[3], f.flatX, f.flatY, e.height + 1.6 * h + 0.3, 28.0 * h, PlayFrame / 50.0, 1);
}

// 30050, 30070, 30080: one glow rising over the character's head.
void DrawHeadGlow(EffectFrame& f, const CharState& c, double h) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(18)) return;
    const double u = e.age / 18.0;
    const int v = EffectFrame::Random(e.startFrame + 9 * f.slot);
    // Both values are fixed for the mark's life: the glow starts at a random point less than 0.18
    // from a spot 0.3 * h in front of the character, then rises straight by almost 1 in 18 frames.
    const double r = (v % 137) / 137.0 * 0.18, th = (v % 231) / 231.0;
    const double facing = c.GetFacing();
    const FieldScreenPoint p = ScreenPointAt(0, e.x + r * CosTurns(th) + 0.3 * h * CosTurns(facing),
                                             e.y + r * SinTurns(th) + 0.3 * h * SinTurns(facing),
                                             e.height + 1.3 * h + u);
    if (e.type == 30050) Tint(10, 10, 20);
    else if (e.type == 30070) Tint(240, 80, 60);
    else Tint(50, 140, 240);
    DrawAt(LightballImages[1], p.x, p.y, 0.3 * f.scale);
}

// 30090: sleep marks floating up and swaying.
void DrawSleep(EffectFrame& f, double h) {
    DrawParts(f, 3, 10, 30, [&](int, int a, int) {
        // One full sway takes 20 frames, so a part swings one and a half times in its life of 30,
        // while its size grows from 0.6 to about 1.08.
        const double sway = 0.15 * SinTurns(a / 20.0);
        const FieldScreenPoint p = ScreenPointAt(0, f.e.x + 0.2 + sway, f.e.y, f.e.height + 1.4 * h + a * 0.03);
        Blend(kBlendAlpha, (30 - a) * 400 / 30);
        DrawAt(StatusMarkImages[4], p.x, p.y, f.scale * (0.6 + a / 60.0));
    });
}

// 30110-30140: the stronger states' turning polygons.
void DrawStrongPolygon(EffectFrame& f, double h) {
    static constexpr int kTints[4][3] = {{255, 103, 78}, {0, 40, 255}, {20, 255, 84}, {255, 40, 252}};
    // Types ten apart share a shape and differ in colour: 30130 gives (30130 - 30110) / 10 = 2,
    // the green row. The caller passes just the four types that fit the table.
    const int* tint = kTints[(f.e.type - 30110) / 10];
    // Set once before the parts, because the drawing below changes the blend but not the tint.
    Tint(tint[0], tint[1], tint[2]);
    DrawParts(f, 3, 6, 24, [&](int i, int a, int) {
        const FieldScreenPoint p = ScreenPointAt(0, f.e.x, f.e.y, f.e.height + 0.8 * h);
        const double r = (20.0 + a * 2.5) * f.scale;
        Blend(kBlendAdd, (24 - a) * 400 / 24);
        DrawPolygonOutline(-(5 + i), 0, a / 30.0 + i * 0.1, p.x, p.y, r, r * 0.6);
    });
}

// 30111-30141: two shock rings on the floor.
void DrawStrongRings(EffectFrame& f) {
    static constexpr int kSub[4][3] = {{200, 255, 235}, {255, 255, 205}, {255, 205, 255}, {255, 145, 155}};
    static constexpr int kAdd[4][3] = {{255, 100, 50}, {40, 75, 255}, {5, 255, 15}, {255, 160, 205}};
    const MapEffect& e = f.e;
    if (f.EndWhenOver(55)) return;
    const int k = (e.type - 30111) / 10;
    // A quarter sine: the rings open fast, slow down and reach full size at age 40. They hold it
    // to age 54 while the fade runs out.
    const double w = std::sin(std::min(1.0, e.age / 40.0) * kPi / 2.0);
    const int fade = (55 - e.age) * 400 / 55;
    // The subtractive ring goes first to darken the floor, and the additive one then shines over
    // it. In the other order the first would take light away from the second.
    Blend(kBlendSub, fade);
    Tint(kSub[k][0], kSub[k][1], kSub[k][2]);
    DrawFloorQuad(ShockwaveImages[0], f.flatX, f.flatY, 0.1, 294.4 * w, 0.0);
    Blend(kBlendAdd, fade);
    Tint(kAdd[k][0], kAdd[k][1], kAdd[k][2]);
    DrawFloorQuad(ShockwaveImages[2], f.flatX, f.flatY, 0.1, 281.6 * w, e.age / 200.0);
}

// 30112-30142: lines shooting up round the character.
void DrawStrongLines(EffectFrame& f, double h) {
    static constexpr int kTints[4][3] = {{255, 100, 50}, {40, 75, 255}, {5, 255, 15}, {255, 160, 205}};
    const MapEffect& e = f.e;
    if (f.EndWhenOver(15)) return;
    const int k = (e.type - 30112) / 10;
    Blend(kBlendAdd, (15 - e.age) * 255 / 15);
    Tint(kTints[k][0], kTints[k][1], kTints[k][2]);
    for (int i = 0; i < 12; ++i) {
        // The seed leaves out the age, so each line keeps its place and its head start of up to 10
        // / 11 while all twelve climb 0.2 a frame.
        const int v = EffectFrame::Random(e.startFrame + i + f.slot);
        const double t = (v % 89) / 89.0, d = 0.3 * h + (v % 31) / 31.0 * 0.3;
        const double x = e.x + d * CosTurns(t), y = e.y + d * SinTurns(t);
        const double rise = e.age * 0.2 + (v % 11) / 11.0;
        const FieldScreenPoint a = ScreenPointAt(0, x, y, e.height + rise);
        const FieldScreenPoint b = ScreenPointAt(1, x, y, e.height + rise + 0.8);
        DrawLineShape(EffectTrunc(a.x), EffectTrunc(a.y), EffectTrunc(b.x), EffectTrunc(b.y),
                      kWhite);
    }
}

// 30160, 30165: a shadow disc and falling dark streaks.
void DrawShadowMark(EffectFrame& f, double h) {
    const MapEffect& e = f.e;
    // Works like DrawParts, but the disc also counts as drawn. The disc lasts through age 29 and
    // the last streak, begun at 15, through age 34, so the mark ends at 35.
    bool drawn = false;
    if (e.age < 30) {
        Blend(kBlendAlpha, (30 - e.age) * 200 / 30);
        DrawRoomFloorDisc(f.session, e.x, e.y, 0.4 * h + 0.2, Colour(0, 0, 0));
        drawn = true;
    }
    for (int i = 0; i < 6; ++i) {
        const int a = e.age - 3 * i;
        if (a < 0 || a >= 20) continue;
        const int v = EffectFrame::Random(e.startFrame + i + 5 * f.slot);
        const double dx = ((v % 53) / 53.0 - 0.5) * 0.8 * h;
        const FieldScreenPoint p = ScreenPointAt(0, e.x + dx, e.y, e.height + 2.0 * h - a * 0.1);
        Blend(kBlendAlpha, (20 - a) * 300 / 20);
        // Half the streak's width, kept at 1 or more so that it doesn't vanish when the scale is
        // small.
        const int w = std::max(1, EffectTrunc(2 * f.scale));
        DrawRectShape(EffectTrunc(p.x) - w, EffectTrunc(p.y),
                      EffectTrunc(p.x) + w, EffectTrunc(p.y + 14 * f.scale), Colour(20, 0, 40), 1);
        drawn = true;
    }
    if (!drawn) f.End();
}

// 30999: the end of a grab.
void DrawGrabEnd(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(70)) return;
    // Rises from 0 to 1 by age 25 and then stays. The picture grows from 0.5 to 2 times the scale
    // and the circle's radius from 20 to 60, both under the same fade.
    const double grow = std::sin(std::min(1.0, e.age / 25.0) * kPi / 2.0);
    Blend(kBlendAlpha, (70 - e.age) * 500 / 70);
    DrawAt(StatusEndImages[0], f.screenX, f.screenY, (0.5 + 1.5 * grow) * f.scale);
    const int r = EffectTrunc((20 + 40 * grow) * f.scale);
    DrawCircleShape(EffectTrunc(f.screenX), EffectTrunc(f.screenY), r, kWhite, 0);
}

bool InBlock(int type, int low) { return type >= low && type <= low + 8; }

}  // namespace

void DrawStatusMark(EffectFrame& f) {
    const int type = f.e.type;
    // These types and 30999 come before the character lookup because they don't need one: here the
    // parameter is the number of glows. Type 30303 takes element colour 3 additively, 30313 the
    // same colour subtractively.
    if (InBlock(type, 30300) || InBlock(type, 30310)) {
        SetElementColour(type % 10);
        const GlowStreamSettings s{2, 30, 0.35, 22.0, 0.6, type >= 30310 ? kBlendSub : kBlendAdd};
        if (!DrawGlowStream(f, s, ClampEffectCount(f.e.parameter))) f.End();
        return;
    }
    if (type == 30999) return DrawGrabEnd(f);
    if (type > 30165) return;
    const CharState* c = EffectCharacter(f.session, f.e.parameter);
    // For the remaining marks the parameter names the character. When it is gone the mark ends at
    // once, since nothing is left to follow.
    if (c == nullptr) return f.End();
    // Sizes and offsets below scale with this height; the lower limit keeps marks on very small
    // bodies large enough to see.
    const double h = std::max(0.55, BodyHeight(*c));
    switch (type) {
    case 30000: return DrawPoison(f, h);
    case 30010: return DrawBurn(f, h);
    case 30020: return DrawFrostSparks(f, h);
    case 30021: return DrawFrozen(f, h);
    case 30030: return DrawParalysis(f, h);
    case 30040: return DrawConfusion(f, h);
    case 30050: case 30070: case 30080: return DrawHeadGlow(f, *c, h);
    case 30090: return DrawSleep(f, h);
    case 30110: case 30120: case 30130: case 30140: return DrawStrongPolygon(f, h);
    case 30111: case 30121: case 30131: case 30141: return DrawStrongRings(f);
    case 30112: case 30122: case 30132: case 30142: return DrawStrongLines(f, h);
    case 30160: case 30165: return DrawShadowMark(f, h);
    // An unlisted number draws nothing and isn't ended here.
    default: return;
    }
}

bool IsOneFrameStatusMark(int type) { return type == 30021; }
