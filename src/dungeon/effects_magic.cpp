// Magic circles and magic effects: the circles under and round a casting
// magic object, raining lines, floor shadows, charging glows, warning marks,
// afterimages, shock rings and the trails of the magic objects of the
// 25000-29999 band and of the player magics (2000000 to below 3000000).
#include "characters/char_state.h"
#include "characters/magic_looks.h"
#include "characters/mg_record.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/effect_family_util.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effect_frame.h"
#include "dungeon/session.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Draws one effect record per call. DrawMagicEffect reads the record's type, looks up the magic
// object its parameter names when the type needs one, and passes both to a drawing function. Where
// TakesNoObject holds, the parameter is free for other use, such as a duration or a picture
// handle. Some functions draw from the object's own age and end the record after one frame; others
// run on the record's age and end it when their time is over or no piece is left. Random seeds
// leave out the current frame, except in DrawCrackle, so a piece keeps its path while the record
// ages.
constexpr double kPi = std::numbers::pi;
const uint32_t kWhite = 0xFFFFFFFFu;

// Both band tests take the type of the magic object, not that of the effect record. The trail
// functions end their record when the object found lies outside the band they expect.
bool InTrailBand(int type) { return type >= 25000 && type <= 29999; }
bool InPlayerMagicBand(int type) { return type >= 2000000 && type < 3000000; }

// The circle picture on the four points of a tilted ring about (cx, cy, h).
void DrawCircleQuad(int handle, double flatX, double flatY, double h, double radius, double turn) {
    // The turn counts whole turns and becomes radians here, so 0.25 is a quarter turn. The four
    // corners land in the shared FieldView slots 0 to 3 and are read at once, before another
    // projection can overwrite them.
    FieldView.ProjectRing(0, 4, flatX, flatY, h, 0.0, kPi / 2.0, turn * 2.0 * kPi, radius);
    const FieldScreenPoint* p = FieldView.slots;
    DrawGraphQuad(EffectTrunc(p[0].x), EffectTrunc(p[0].y), EffectTrunc(p[1].x),
                  EffectTrunc(p[1].y), EffectTrunc(p[2].x), EffectTrunc(p[2].y),
                  EffectTrunc(p[3].x), EffectTrunc(p[3].y), handle, 0);
}

// 21000, 21001, 21010, 21011: a magic circle at the object.
void DrawMagicCircle(EffectFrame& f, const MgRecord& m) {
    const int type = f.e.type;
    double cx = m.x, cy = m.y, h = m.z, outer = 217.6, inner = 154.6;
    if (type == 21010) {
        // This circle stands 0.8 back along the object's direction and 4 above it.
        cx -= 0.8 * CosTurns(m.direction);
        cy -= 0.8 * SinTurns(m.direction);
        h += 4.0;
    } else if (type == 21011) {
        cx = m.targetX;
        cy = m.targetY;
        h = m.targetZ;
        // The radius eases out from 76.8 at age 0 to 128 at age 16 and then stays there; at age 8
        // the sine is 0.707, which gives about 113.
        outer = 76.8 + 51.2 * std::sin(std::min(1.0, m.age / 16.0) * kPi / 2.0);
        inner = outer * 0.71;
    } else {
        // Grows from nothing over 60 frames, fast at first: at age 20 the sine is 0.5, so the
        // outer radius is 108.8 before the pulse. Negative ages count as 0.
        const double grow = std::sin(std::min(1.0, std::max(0, m.age) / 60.0) * kPi / 2.0);
        // The remainder keeps the sign of its left side, so the second step is needed to bring a
        // negative type into 0 to 99.
        const int band = ((m.type % 100) + 100) % 100;
        // Objects whose type ends in 20 to 39 get a larger circle that swings between 1.17 and
        // 1.33 times the size once every 30 frames.
        const double pulse = band >= 20 && band <= 39 ? 1.25 + 0.08 * CosTurns(PlayFrame / 30.0) : 1.0;
        outer *= grow * pulse;
        inner *= grow * pulse;
    }
    // PlayFrame keeps the circle turning from record to record although each is drawn once. The
    // inner picture runs the other way, 1.7 times as fast.
    const double turn = (PlayFrame + f.e.age) / 300.0;
    Blend(kBlendAdd, 255);
    SetTypeElementColour(m.type);
    const int* set = type == 21001 ? MagicCircle2Images : MagicCircle1Images;
    DrawCircleQuad(set[0], EffectFlatX(cx), EffectFlatY(cy), h, outer, turn);
    DrawCircleQuad(set[1], EffectFlatX(cx), EffectFlatY(cy), h, inner, -turn * 1.7);
    f.End();
}

// 21002, 21003: the standing magic circle of a casting object.
void DrawStandingCircle(EffectFrame& f, const MgRecord& m) {
    const FieldScreenPoint p = ScreenPointAt(0, m.x, m.y, m.z);
    // Fades over the object's last 20 frames: a lifetime of 100 and an age of 90 give 0.5. An age
    // past the lifetime gives 0 instead of a negative strength.
    const double fade = m.lifetime - m.age < 20 ? std::max(0.0, (m.lifetime - m.age) / 20.0) : 1.0;
    if (f.e.type == 21003) {
        // Takes the hundreds digit as the element, so a type ending in 345 gives 3. Digits above 5
        // are passed on as 0.
        const int d = ((m.type % 1000) + 1000) % 1000 / 100;
        Blend(kBlendSub, EffectTrunc(170 * fade));
        SetElementColour(MapElementIndexB(d > 5 ? 0 : d));
    } else {
        Blend(kBlendAdd, EffectTrunc(160 * fade));
        SetTypeElementColour(m.type);
    }
    double k = 1.5;
    // The circle closes in from a scale of 7.5 at age 0 through 4.5 at age 6 to 1.5 at age 12. The
    // added part is exactly 0 there, so the size doesn't jump when this line stops applying.
    if (m.age <= 12) k += (12 - m.age) / 3.0 * 1.5;
    DrawAt(MagicCircle3Images[0], p.x, p.y, k, 2.0 * kPi * PlayFrame / 175.0, 0);
    DrawAt(MagicCircle3Images[3], p.x, p.y, k, -2.0 * kPi * PlayFrame / 45.0, 0);
    // Two more pictures go round half a turn apart, once in 90 frames, on an ellipse of 12 by 5
    // that suits the tilted view of the floor.
    for (int i = 0; i < 2; ++i) {
        const double a = 2.0 * kPi * (PlayFrame / 90.0 + 0.5 * i);
        DrawAt(MagicCircle3Images[1 + i], p.x + 12.0 * k * std::cos(a), p.y + 5.0 * k * std::sin(a), k, 0.0, 0);
    }
    f.End();
}

// 24000-24008, 24020-24028: 50 lines raining round the point.
void DrawRainingLines(EffectFrame& f) {
    const MapEffect& e = f.e;
    // The parameter is the duration here. A true result means the record is over, so nothing is
    // drawn after it.
    if (f.EndWhenOver(e.parameter)) return;
    Blend(kBlendAdd, EffectFade(e.parameter, e.age, 400));
    SetTypeElementColour(e.type);
    for (int i = 0; i < 50; ++i) {
        // One random number serves for distance, angle and phase; remainders by different divisors
        // keep the three from moving in step.
        const int v = EffectFrame::Random(e.startFrame + i + f.slot);
        const double d = (v % 101) / 101.0 * 1.5, t = (v % 89) / 89.0;
        // A line falls 6 units in 10 frames and starts again at the top. With a phase of 5 it is 1
        // above the point at age 0; at age 2 the sum 6.2 wraps to 0.2, which puts it back at 5.8.
        const double fall = std::fmod((e.age * 0.6 + (v % 37)), 6.0);
        const FieldScreenPoint a =
            ScreenPointAt(0, e.x + d * CosTurns(t), e.y + d * SinTurns(t), e.height + 6.0 - fall);
        DrawLineShape(EffectTrunc(a.x), EffectTrunc(a.y), EffectTrunc(a.x),
                      EffectTrunc(a.y + 22.0 * f.scale), kWhite);
    }
}

// 24100: the shadow of a falling attack on a room cell.
void DrawFallShadow(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    // The end test comes first, so a record outside the room still runs out. Rounding down before
    // the cut to int matters below zero: -0.5 must give cell -1, not 0.
    if (!IsRoomCell(&f.session, EffectTrunc(std::floor(e.x)), EffectTrunc(std::floor(e.y)))) return;
    Blend(kBlendMul, 255);
    // Runs from 0 towards 1 and widens the shadow from 30 towards 70 as the attack comes down.
    const double u = static_cast<double>(e.age) / e.parameter;
    DrawFloorQuad(ShadowImage, f.flatX, f.flatY, 0.0, 30.0 + 40.0 * u, 0.125);
}

// 24101: lines shooting up from the object, fading over 25 frames.
void DrawRisingLines(EffectFrame& f, const MgRecord& m) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(25)) return;
    Blend(kBlendAdd, (25 - e.age) * 255 / 25);
    SetTypeElementColour(m.type);
    for (int i = 0; i < 16; ++i) {
        const int v = EffectFrame::Random(e.startFrame + 3 * i + f.slot);
        const double d = (v % 71) / 71.0 * 0.6, t = (v % 83) / 83.0;
        // Each line has a speed of its own from 0.15 to just under 0.35 a frame, so at age 10 they
        // are spread between 1.5 and 3.5 up. They start from the object's present place, not the
        // record's, and so move with it.
        const double rise = e.age * (0.15 + (v % 23) / 23.0 * 0.2);
        const FieldScreenPoint a = ScreenPointAt(0, m.x + d * CosTurns(t), m.y + d * SinTurns(t), m.z + rise);
        const FieldScreenPoint b = ScreenPointAt(1, m.x + d * CosTurns(t), m.y + d * SinTurns(t), m.z + rise + 1.2);
        DrawLineShape(EffectTrunc(a.x), EffectTrunc(a.y), EffectTrunc(b.x), EffectTrunc(b.y),
                      kWhite);
    }
}

// 24102, 24103: a charging magic.
void DrawCharging(EffectFrame& f, const MgRecord& m) {
    const int d = ((m.type % 1000) + 1000) % 1000 / 100;
    const int digit = d > 5 ? 0 : d;
    const FieldScreenPoint p = ScreenPointAt(0, m.x, m.y, m.z);
    const double s = ScaleAtMap(m.x, m.y, m.z);
    // The wide dark glow goes down before the small bright one. In the other order the subtraction
    // would eat into the bright core.
    Blend(kBlendSub, 255);
    SetElementColour(MapElementIndexB(digit));
    DrawGlow(p.x, p.y, 3.9 * s);
    Blend(kBlendAdd, 255);
    SetElementColour(MapElementIndexA(digit));
    DrawGlow(p.x, p.y, 1.5 * s);
    DrawHalfDiscCurtain(m.x, m.y, m.z, f.e.type == 24103 ? 1.0 : 0.7);
    // The three circles lie at slightly different heights and turn in alternating directions, the
    // smallest twice as fast as the other two.
    const double turn = PlayFrame / 120.0;
    const double fx = EffectFlatX(m.x), fy = EffectFlatY(m.y);
    DrawFloorQuad(MagicCircle1Images[0], fx, fy, m.z + 0.6, 120.0, turn);
    DrawFloorQuad(MagicCircle2Images[0], fx, fy, m.z + 0.054, 100.0, -turn);
    DrawFloorQuad(MagicCircle3Images[0], fx, fy, m.z, 80.0, turn * 2.0);
    f.End();
}

// 24104: 20 light curtains round the object.
void DrawCurtainRing(EffectFrame& f, const MgRecord& m) {
    Blend(kBlendAdd, 140);
    SetElementColour(GetTypeElementCode(m.type));
    for (int i = 0; i < 20; ++i) {
        // The curtains stand a twentieth of a turn apart and the ring goes round once in 200
        // frames, so each takes its neighbour's place after 10 frames.
        const double t = i / 20.0 + PlayFrame / 200.0;
        DrawHalfDiscCurtain(m.x + 1.2 * CosTurns(t), m.y + 1.2 * SinTurns(t), m.z, 0.25);
    }
    f.End();
}

// 24105: a warning mark over the object.
void DrawWarning(EffectFrame& f, const MgRecord& m) {
    const FieldScreenPoint p = ScreenPointAt(0, m.x, m.y, m.z + 3.8);
    const double s = ScaleAtMap(m.x, m.y, m.z + 3.8);
    // Fades in over the object's first 20 frames: age 10 gives 127, and from age 20 on it stays at
    // 255.
    const int strength = std::min(255, std::max(0, m.age) * 255 / 20);
    Blend(kBlendSub, strength);
    DrawAt(WarningImages[0], p.x, p.y, s, 0.0, 0);
    Blend(kBlendAdd, strength);
    // The whole-number division holds each colour for 4 frames, so the mark flashes red and yellow
    // in a cycle of 8.
    if ((PlayFrame / 4) % 2 == 0) Tint(255, 60, 40); else Tint(255, 230, 60);
    DrawAt(WarningImages[1], p.x, p.y, s, 0.0, 0);
    f.End();
}

// 24500: an afterimage of the sprite whose handle is the parameter.
void DrawAfterimage(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(50)) return;
    const double u = e.age / 50.0;
    // The value passed is above the full 255 up to age 25, where it is 260, and drops below it
    // from age 26.
    Blend(kBlendAdd, Strength((1.0 - u) * 520.0));
    // Red stays at its cap up to age 16 while green drains away and blue joins in from age 7, so
    // the image cools from orange to blue. Without the limits red would start at 350 and blue at
    // -40.
    Tint(std::min(255, EffectTrunc(350 - 290 * u)), EffectTrunc(240 - 240 * u),
         std::max(0, EffectTrunc(300 * u - 40)));
    DrawGraphRotatedAbout(EffectTrunc(f.screenX), EffectTrunc(f.screenY), 45, 74, 1.12, 0.0, e.parameter,
                          1, 0);
}

// 24501: a shock ring closing in on the heroine.
void DrawClosingRing(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    // The end test has already run, so the record also runs out while there is no heroine. Her
    // place is read anew in each frame, which keeps the ring centred on her as she moves.
    const CharState* heroine = f.session.player;
    if (heroine == nullptr) return;
    const double u = static_cast<double>(e.age) / e.parameter;
    Blend(kBlendAdd, 255);
    Tint(EffectTrunc(255 - 120 * u), EffectTrunc(255 - 100 * u), 255);
    // The size shrinks from 832 towards about 50, so the ring closes in without vanishing into a
    // point.
    DrawFloorQuad(ShockwaveImages[0], EffectFlatX(heroine->x), EffectFlatY(heroine->y), 0.1, (1.0 - 0.94 * u) * 832.0,
                  0.0);
}

// 24502: a burst at the point.
void DrawHeroineBurst(EffectFrame& f) {
    const int age = f.e.age;
    if (f.EndWhenOver(180)) return;
    // The burst opens by 0.094 a frame to 0.658 at age 7, jumps to about 0.94 at age 8 and then
    // creeps towards 1.
    const double k = age <= 7 ? 0.094 * age : 0.94 + 0.06 * (age - 10) / 173.0;
    // The fade reaches its cap of 1 at age 68, so the strength worked out below is 0 from there
    // on, although the record lives on to 180.
    const double v = age <= 7 ? 0.0 : std::min(1.0, 3.0 * (age - 10) / 173.0);
    const int strength = Strength((1.0 - v) * 255.0);
    Blend(kBlendSub, strength);
    Tint(EffectTrunc(220 - 190 * v), EffectTrunc(20 + 240 * v), 10);
    DrawAt(ShockwaveImages[0], f.screenX, f.screenY, 2.509 * k, 0.0, 0);
    Blend(kBlendAdd, strength);
    Tint(EffectTrunc(200 - 200 * v), EffectTrunc(240 - 160 * v), 255);
    const MapEffect& e = f.e;
    for (int i = 0; i < 350; ++i) {
        // The seed is the bare index, so each burst shows the same 350 points. They lie in a thin
        // shell between 5.3 and 5.9 times k from the centre.
        const int w = EffectFrame::Random(i) / (i / 100 + 1);
        const double r = ((w % 777) / 777.0 * 0.6 + 5.3) * k;
        const double a = (w % 1137) / 1137.0, b = (w % 921) / 921.0;
        const FieldScreenPoint p = ScreenPointAt(0, e.x + r * CosTurns(a) * CosTurns(b),
                                                 e.y + r * SinTurns(a) * CosTurns(b), e.height + r * SinTurns(b));
        DrawGlow(p.x, p.y, 0.11);
    }
    DrawAt(ShockwaveImages[0], f.screenX, f.screenY, 2.688 * k, 0.0, 0);
}

// 25000-25999: the trail of a magic object of the 25000-29999 band.
void DrawBandTrail(EffectFrame& f, const MgRecord& m) {
    const MapEffect& e = f.e;
    if (!InTrailBand(m.type) || e.age >= 10) return f.End();
    int r = 255, g = 255, b = 255;
    GetMagicAnimation(m.type, &r, &g, &b);
    const double s = f.scale, q = e.age / 10.0;
    // Beams keep full strength up to age 3 and then lose 29 of 255 a frame: 234 at age 4, 89 at
    // age 9.
    const double F = std::min(255, 350 - 29 * e.age) / 255.0;
    // Objects of this band carry the trail's settings in fields named for other things: targetX
    // sets width and layers, targetZ the scatter, work1 the length, work2 the flat angle and work3
    // the upward angle, both in radians.
    const double z = m.targetX, spread = m.targetZ, L = m.work1, th = m.work2, ph = m.work3;
    const double bx = e.x + 0.09 * std::cos(th + kPi / 2), by = e.y + 0.09 * std::sin(th + kPi / 2), bz = e.height;
    // The full reach of a beam, turned 0.08 pi or 14.4 degrees off the flat angle. The base above
    // is pushed 0.09 sideways from the record's point.
    const double dx = 1.52 * L * std::cos(ph) * std::cos(th - 0.08 * kPi);
    const double dy = 1.52 * L * std::cos(ph) * std::sin(th - 0.08 * kPi), dz = 1.52 * L * std::sin(ph);
    // A z of 0 gives 3 layers and a z of 5 gives 9; the clamp bounds the work whatever the object
    // holds.
    const int layers = std::clamp(EffectTrunc((0.4 * z + 1.0) * 3.0), 1, 64);
    // Squaring a channel over 255 leaves 255 as it is but turns 128 into 64, so the first colour
    // is a deeper shade of the second.
    const BeamColours colours{r * r / 255, g * g / 255, b * b / 255, EffectTrunc(120 * F),
                              r, g, b, EffectTrunc(255 * F), kBlendAdd};
    // These are the start and end of a beam as shares of its reach. The start moves from 0.2
    // towards 0.87 and the end from 0.82 towards 1.07, so the beam flies out and shortens from
    // 0.62 to about 0.2.
    const double k1 = 0.2 + 0.67 * (1.0 - std::pow(1.0 - std::sin(q * kPi / 2), 2.0));
    const double k2 = 0.82 + 0.25 * std::sin(q * kPi / 2);
    for (int i = 0; i < 13; ++i) {
        const int v = EffectFrame::Random(5 * e.startFrame + i + 21 * f.slot);
        // One minus the sine gathers the beams near the middle: the halfway remainder 117 gives
        // 0.293 of the scatter, not 0.5. The same offset goes to both ends, so the beams stay
        // parallel.
        const double rho = (1.0 - std::sin((v % 234) / 234.0 * kPi / 2)) * spread * 1.1;
        const double be = 2 * kPi * (v % 19) / 19.0, ga = 2 * kPi * (v % 311) / 311.0;
        const double ox = rho * std::cos(be) * std::cos(ga), oy = rho * std::cos(be) * std::sin(ga);
        const double oz = rho * std::sin(be);
        DrawProjectedBeam(layers, colours, s, bx + k1 * dx + ox, by + k1 * dy + oy, bz + k1 * dz + oz,
                          bx + k2 * dx + ox, by + k2 * dy + oy, bz + k2 * dz + oz, 0.75,
                          (3.0 + 4.0 * (v % 655) / 655.0) * (0.7 * z + 2.4));
    }
    if (e.age < 8) {
        Blend(kBlendAdd, (8 - e.age) * 255 / 8);
        Tint(r * r / 255, b * b / 255, b * b / 255);
        for (int k = 0; k < 20; ++k) {
            const int v = EffectFrame::Random(3 * f.slot + 4 * e.startFrame + k);
            // Sparks leave within 0.03 of a turn above or below the beams' direction and 0.037 of
            // a turn to either side.
            const double el = ph + 2 * kPi * ((v % 195) / 195.0 * 0.06 - 0.03);
            const double az = th - 0.08 * kPi + 2 * kPi * ((v % 121) / 121.0 * 0.074 - 0.037);
            // The distance is 0 at age 0, when the scatter alone places a spark. Each then flies
            // at a steady speed of its own, the fastest less than 1.9 times the slowest.
            const double d = (0.8 + 0.7 * (v % 352) / 352.0) * e.age * 1.52 * L * 0.18125;
            const double rho = (1.0 - std::sin((v % 429) / 429.0 * kPi / 2)) * spread * 1.9 * (0.7 * z + 2.4);
            const double be = 2 * kPi * (v % 147) / 147.0, ga = 2 * kPi * (v % 295) / 295.0;
            const FieldScreenPoint p = ScreenPointAt(
                0, bx + d * std::cos(el) * std::cos(az) + rho * std::cos(be) * std::cos(ga),
                by + d * std::cos(el) * std::sin(az) + rho * std::cos(be) * std::sin(ga),
                bz + d * std::sin(el) + rho * std::sin(be));
            DrawGlow(p.x, p.y, (0.05 + 0.03 * (v % 359) / 359.0) * s);
        }
    }
}

// 26000-26999: the comet trail of a player magic along its circle. An
// object whose counter is 60 or less has no trail (its step would be
// undefined or run backward): the record ends undrawn.
void DrawPlayerMagicTrail(EffectFrame& f, const MgRecord& m) {
    const MapEffect& e = f.e;
    if (!InPlayerMagicBand(m.type) || m.lifetime <= 60) return f.End();
    int r = 255, g = 255, b = 255;
    GetMagicAnimation(m.type, &r, &g, &b);
    // The record's height is no place here: it carries the index of the circle shape, which also
    // makes the tail 3 frames longer per step.
    const int phaseIndex = EffectTrunc(e.height);
    // The circle is walked from 0 to 1 in lifetime - 60 steps. A lifetime of 160 gives steps of
    // 0.01 and, at age 50, a progress of 0.5; with index 2 the tail is 6 + 7 + 20 = 33 frames
    // long.
    const double delta = 1.0 / (m.lifetime - 60);
    const double t = std::min(m.age, m.lifetime - 60) * delta;
    const int length = EffectTrunc(3 * phaseIndex + 7 + 0.2 * (m.lifetime - 60));
    const double z = m.targetX;
    // The loop over the beams starts at 3, so a z of 0 draws one beam and a z of 2 draws 11.
    const int beams = std::clamp(EffectTrunc(5 * z + 3), 3, 64);
    bool drawn = false;
    MagicCirclePoint prev{}, cur{};
    // This first point may fail; the walk then takes its first good point as the previous one too.
    // A failure at a later step stops the walk.
    bool havePrev = GetMagicCircleShape(phaseIndex, m, &prev, 0.0);
    const uint32_t colour = Colour(r, g, b);
    // Steps past the record's age are never drawn: the walk stops there.
    for (int k = 0; k <= e.age && (k + 1) * delta <= t + 1e-12; ++k) {
        const double tau = (k + 1) * delta;
        if (!GetMagicCircleShape(phaseIndex, m, &cur, tau)) break;
        if (!havePrev) prev = cur;
        // The previous point follows the current one with a lag.
        prev.x += 0.65 * (cur.x - prev.x);
        prev.y += 0.65 * (cur.y - prev.y);
        prev.z += 0.65 * (cur.z - prev.z);
        havePrev = true;
        const int a = e.age - k;
        // Steps older than the tail still move prev before they are skipped, because the lagging
        // point depends on the steps before it. That is why the walk starts at step 0 in each
        // frame.
        if (a < 0 || a >= length) continue;
        const double u = 1.0 - static_cast<double>(a) / length;
        const double s = ScaleAtMap(cur.x, cur.y, cur.z) * cur.scale;
        for (int j = 3; j <= beams; ++j) {
            // The last beam has an edge of 0 and a first strength of 250 u. With 13 beams, beam 3
            // has an edge near 0.98 and about 142 u, so the stack brightens upwards.
            const double edge = std::cbrt(std::sin((1.0 - static_cast<double>(j) / beams) * kPi / 2));
            const BeamColours c{r, g, b, EffectTrunc(u * (140 + 110 * (1.0 - edge))), r, g, b,
                                EffectTrunc(u * 20), kBlendAdd};
            DrawProjectedBeam(4, c, s, prev.x, prev.y, prev.z + 0.05 * j, cur.x, cur.y, cur.z + 0.05 * j, 0.5,
                              2.0 + j);
        }
        const FieldScreenPoint p0 = ScreenPointAt(0, prev.x, prev.y, prev.z);
        const FieldScreenPoint p1 = ScreenPointAt(1, cur.x, cur.y, cur.z + 0.3);
        Blend(kBlendAdd, EffectTrunc(u * 140));
        DrawScreenBand(p0, p1, 3.0 * s, colour);
        // Adds 100 dots per drawn step, which the reduced setting leaves out. Offsets used at one
        // end are mirrored at the other.
        if (!EffectsReduced) {
            Blend(kBlendAdd, Strength(u * 400));
            for (int d = 0; d < 50; ++d) {
                const int v = EffectFrame::Random(e.startFrame + k * 3 + d);
                const double ox = ((v % 61) / 61.0 - 0.5) * 20.0 * s, oy = ((v % 53) / 53.0 - 0.5) * 20.0 * s;
                DrawDot(EffectTrunc(p1.x + ox), EffectTrunc(p1.y + oy), colour);
                DrawDot(EffectTrunc(p0.x - ox), EffectTrunc(p0.y - oy), colour);
            }
        }
        // A drawn step puts prev on the exact point. The next step then moves it 65 percent
        // onward, so its piece covers the last 35 percent.
        prev = cur;
        drawn = true;
    }
    // While the object's progress is shorter than one step nothing can be drawn. Ending the record
    // then would lose the trail before it began, hence the wait of 10 frames.
    if (!drawn && e.age >= 10) f.End();
}

// 27000: a bolt along the object's direction; 27001: smoke puffs.
void DrawBoltOrSmoke(EffectFrame& f, const MgRecord& m) {
    const MapEffect& e = f.e;
    if (!InTrailBand(m.type)) return f.End();
    const double th = m.work2;
    bool drawn = false;
    if (e.type == 27000) {
        const BeamColours c{0, 30, 255, 255, 30, 240, 255, 255, kBlendAdd};
        for (int i = 0; i < 7; ++i) {
            // Lights the pieces in turn so that the bolt runs outward: at age 3 pieces 3 to 6
            // show, and by age 5 none is left.
            const int t = EffectTrunc(e.age - i / 2.0);
            if (t != 0 && t != 1) continue;
            const int v = EffectFrame::Random(e.startFrame + i + f.slot);
            // Swings the far end by up to 0.3 radians either way, while the next piece starts on
            // the straight line again, so the bolt looks broken.
            const double bend = ((v % 41) / 41.0 - 0.5) * 0.6;
            const double d0 = 0.4 * i, d1 = d0 + 0.45;
            DrawProjectedBeam(3, c, f.scale, e.x + d0 * std::cos(th), e.y + d0 * std::sin(th), e.height,
                              e.x + d1 * std::cos(th + bend), e.y + d1 * std::sin(th + bend), e.height, 0.5, 6.0);
            drawn = true;
        }
        Blend(kBlendAdd, 255);
        Tint(30, 240, 255);
        for (int k = 0; k < 26; ++k) {
            // Glows start 0.35 of a frame apart. The last one, k = 25, is drawn up to age 26; at
            // age 27 nothing is left and the record ends.
            const int a = EffectTrunc(e.age - 0.35 * k);
            if (a < 0 || a >= 18) continue;
            const int v = EffectFrame::Random(e.startFrame + 2 * k + f.slot);
            const double side = v % 2 == 0 ? 1.0 : -1.0;
            // Points back against the object's angle, 0.3 to 0.8 radians to one side or the other.
            const double dir = th + kPi + side * (0.3 + (v % 37) / 37.0 * 0.5);
            const double d = std::sin(a / 18.0 * kPi / 2) * (1.6 + 1.9 * (v % 137) / 137.0);
            const FieldScreenPoint p = ScreenPointAt(0, e.x + d * std::cos(dir), e.y + d * std::sin(dir), e.height);
            DrawGlow(p.x, p.y, (1.0 - a / 18.0) * 0.09 * f.scale * 10.0);
            drawn = true;
        }
    } else {
        Tint(255, 200, 160);
        for (int k = 0; k < 40; ++k) {
            // One puff starts per frame, each about 0.1 further back, and lasts 30 frames. The
            // last is gone after age 68, which ends the record at 69.
            const int a = e.age - k;
            if (a < 0 || a >= 30) continue;
            const int v = EffectFrame::Random(e.startFrame + k + f.slot);
            const double d = 0.1 * k + ((v % 29) / 29.0) * 0.3;
            const FieldScreenPoint p =
                ScreenPointAt(0, e.x - d * std::cos(th), e.y - d * std::sin(th), e.height + a * 0.02);
            Blend(kBlendAlpha, (30 - a) * 200 / 30);
            DrawAt(SmokemImages[(a / 5) % 6], p.x, p.y, f.scale * (0.5 + a / 40.0));
            drawn = true;
        }
    }
    if (!drawn) f.End();
}

// 28000: crackling lines round the point.
void DrawCrackle(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(12)) return;
    // The added 60 keeps the lines visible to the end: 315 at age 0 and still 81 at age 11.
    Blend(kBlendAdd, (12 - e.age) * 255 / 12 + 60);
    const uint32_t colour = Colour(255, 0, 160);
    double px = f.screenX, py = f.screenY;
    for (int i = 0; i < 40; ++i) {
        // PlayFrame in the seed gives a new zigzag in each frame, which makes the crackle. Each
        // line starts where the one before ended, so the path is unbroken.
        const int v = EffectFrame::Random(e.startFrame + PlayFrame + i);
        const double nx = f.screenX + ((v % 97) / 97.0 - 0.5) * 120.0 * f.scale;
        const double ny = f.screenY + ((v % 89) / 89.0 - 0.5) * 80.0 * f.scale;
        DrawLineShape(EffectTrunc(px), EffectTrunc(py), EffectTrunc(nx), EffectTrunc(ny), colour);
        px = nx;
        py = ny;
    }
}

// 28001-28999: a beam trail of 11 pieces behind the object.
void DrawBeamTrail(EffectFrame& f, const MgRecord& m) {
    const MapEffect& e = f.e;
    if (!InTrailBand(m.type) || e.age >= e.parameter) return f.End();
    int r = 255, g = 255, b = 255;
    GetMagicAnimation(m.type, &r, &g, &b);
    const double u = 1.0 - static_cast<double>(e.age) / e.parameter;
    const double th = m.work2;
    // The pieces join end to end over 1.65 units. With u at 1 the two strengths fall from 132 and
    // 253 at piece 0 to 12 and 23 at piece 10.
    for (int i = 0; i < 11; ++i) {
        const double d0 = 0.15 * i, d1 = d0 + 0.15;
        const BeamColours c{r, g, b, EffectTrunc(u * (11 - i) * 12), 255, 255, 255,
                            EffectTrunc(u * (11 - i) * 23), kBlendAdd};
        DrawProjectedBeam(3, c, f.scale, e.x - d0 * std::cos(th), e.y - d0 * std::sin(th), e.height,
                          e.x - d1 * std::cos(th), e.y - d1 * std::sin(th), e.height, 0.5, 8.0);
    }
}

// 2028000 to below 2029000: 9 filled triangles sprayed behind the object.
void DrawTriangleSpray(EffectFrame& f, const MgRecord& m) {
    const MapEffect& e = f.e;
    if (!InTrailBand(m.type)) return f.End();
    int r = 255, g = 255, b = 255;
    GetMagicAnimation(m.type, &r, &g, &b);
    Tint(r, g, b);
    const double z = m.targetX;
    bool drawn = false;
    for (int k = 0; k < 9; ++k) {
        // One triangle starts per frame and lasts 20 frames; the ninth is gone after age 27, and
        // the record ends at 28.
        const int a = e.age - k;
        if (a < 0 || a >= 20) continue;
        const int v = EffectFrame::Random(e.startFrame + 13 * k + f.slot);
        // A larger z widens the spray: the side angle stays within 0.06 of a turn at z = 0 and
        // 0.185 at z = 1. The upward angle may be 1.6 times as wide.
        const double across = ((v % 101) / 101.0 * 2.0 - 1.0) * (0.125 * z + 0.06);
        const double up = ((v % 103) / 103.0 * 2.0 - 1.0) * 1.6 * (0.125 * z + 0.06);
        const double dir = m.direction + 0.5 + across;
        // Half of a triangle's life covers 0.71 of its distance, so it shoots out and then slows.
        const double d = std::sin(a / 20.0 * kPi / 2) * (0.8 + 0.5 * (v % 79) / 79.0) * (1.2 * z + 2.6);
        const double h0 = e.height - 0.1 + 0.2 * (v % 43) / 43.0;
        const double x = e.x + d * CosTurns(dir) * CosTurns(up), y = e.y + d * SinTurns(dir) * CosTurns(up);
        const double hh = h0 + d * SinTurns(up);
        const FieldScreenPoint p = ScreenPointAt(0, x, y, hh);
        const double s = ScaleAtMap(x, y, hh);
        const double turn = ((v % 19) / 19.0 * 0.25 + 0.5) * a / 20.0 + (v % 71) / 71.0;
        const double radius =
            std::sin((1.0 - 0.4 * a / 20.0) * kPi / 2) * (3.0 + 3.5 * std::sin((v % 134) / 134.0 * kPi / 2)) * s;
        Blend(kBlendAdd, Strength((1.0 - a / 20.0) * 360.0));
        DrawPolygonOutline(-3, 1, turn, p.x, p.y, radius, radius);
        drawn = true;
    }
    if (!drawn) f.End();
}

// Types whose parameter must not be looked up as an object. A drawing function that takes an
// object may not be listed here, as it would be handed a null one. 28000 is not listed, so it ends
// with its object although DrawCrackle does not use it.
bool TakesNoObject(int type) {
    return (type >= 24000 && type <= 24028) || type == 24100 || type == 24500 || type == 24501 || type == 24502;
}

}  // namespace

void DrawMagicEffect(EffectFrame& f) {
    const int type = f.e.type;
    const MgRecord* m = nullptr;
    if (!TakesNoObject(type)) {
        m = EffectMagicObject(f.session, f.e.parameter);
        // The object is gone, so the record ends here; the calls below may rely on m for types
        // that take an object.
        if (m == nullptr) return f.End();
    }
    if (type >= 2028000 && type < 2029000) return DrawTriangleSpray(f, *m);
    if (type >= 25000 && type <= 25999) return DrawBandTrail(f, *m);
    if (type >= 26000 && type <= 26999) return DrawPlayerMagicTrail(f, *m);
    if (type >= 28001 && type <= 28999) return DrawBeamTrail(f, *m);
    if ((type >= 24000 && type <= 24008) || (type >= 24020 && type <= 24028)) return DrawRainingLines(f);
    switch (type) {
    case 21000: case 21001: case 21010: case 21011: return DrawMagicCircle(f, *m);
    case 21002: case 21003: return DrawStandingCircle(f, *m);
    case 24100: return DrawFallShadow(f);
    case 24101: return DrawRisingLines(f, *m);
    case 24102: case 24103: return DrawCharging(f, *m);
    case 24104: return DrawCurtainRing(f, *m);
    case 24105: return DrawWarning(f, *m);
    case 24500: return DrawAfterimage(f);
    case 24501: return DrawClosingRing(f);
    case 24502: return DrawHeroineBurst(f);
    case 27000: case 27001: return DrawBoltOrSmoke(f, *m);
    case 28000: return DrawCrackle(f);
    // A type without a drawing function is neither drawn nor ended here.
    default: return;
    }
}

// These are the types whose drawing functions end the record on each call. Keep the list in step
// with them when a type is added or its function changes.
bool IsOneFrameMagicEffect(int type) {
    switch (type) {
    case 21000: case 21001: case 21002: case 21003: case 21010: case 21011:
    case 24102: case 24103: case 24104: case 24105:
        return true;
    default:
        return false;
    }
}
