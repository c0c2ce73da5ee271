// Item and pickup effects: thrown and launched items in flight, their
// bursts, the item icon rising over the heroine, the power orbs, golden
// curtains and rings, and the red marker arrow.
#include "characters/char_state.h"
#include "characters/mg_record.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/player_sprites.h"
#include "dungeon/effect_family_util.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/effects_shared.h"
#include "dungeon/map_effect_bodies.h"
#include "dungeon/session.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "town/system_menu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Needed where std::sin, std::cos and DrawAt take radians. CosTurns and SinTurns take whole turns,
// and so does the object's direction, which is multiplied by 2 * kPi before it becomes an angle.
constexpr double kPi = std::numbers::pi;

// Types 10000, 10010, 10050, 10080, 200710, 201010: a thrown item at the
// record's point; the object places the next frame's record.
void DrawThrownItem(EffectFrame& f, const MgRecord& m) {
    const double sx = f.screenX, sy = f.screenY;
    // The angle has a different source by type: targetY for the cake and the weapon, work1 for the
    // banana, and the age for the icons. For those types the object's fields do not hold what
    // their names say.
    switch (f.e.type) {
    case 10000: {
        const int cake = LazyEffectImage(CakeImage, "IE\\cake.png");
        const double s = f.scale * 1.2;
        DrawAt(cake, sx, sy, s, m.targetY);
        // The second, additive drawing brightens the cake during its last 70 frames, but only once
        // targetX has reached 3. With a lifetime of 300 that starts at age 230.
        if (m.targetX >= 3.0 && m.lifetime - m.age <= 70) {
            Blend(kBlendAdd, 255);
            DrawAt(cake, sx, sy, s, m.targetY);
        }
        break;
    }
    case 10010:
    case 10050:
    case 10080: {
        const int icon = EffectImage(ItemIcons, kItemIconCount, f.e.type == 10010 ? 96 : (f.e.type == 10050 ? 93 : 78));
        // One full turn in 24 frames, so a quarter turn at age 6. The object's age is used because
        // this record lasts a single frame and its own age could not carry a rotation.
        const double angle = 2.0 * kPi * m.age / 24.0;
        DrawAt(icon, sx, sy, f.scale, angle);
        Blend(kBlendAdd, 255);
        DrawAt(icon, sx, sy, f.scale, angle);
        break;
    }
    case 200710:
        DrawAt(LazyEffectImage(BananaImage, "IE\\banana.png"), sx, sy, f.scale, m.work1);
        break;
    default:  // 201010: the heroine's weapon
        DrawAt(PlayerSpriteHandles.rod[0], sx, sy, f.scale, m.targetY);
        break;
    }
    f.End();
}

// 10020: a glow that pops up and settles.
void DrawPoppingGlow(EffectFrame& f) {
    MapEffect& e = f.e;
    // All variation comes from one draw whose seed does not change with age, so length, a and b
    // stay the same through the glow's life. The length is 40 to 53 frames.
    const int v = EffectFrame::Random(e.startFrame + 25 * f.slot);
    const int length = 40 + v % 14;
    if (f.EndWhenOver(length)) return;
    // Truncation leaves few values: a is 4 or 5, and b is 0, 1 or 2.
    const int a = EffectTrunc((v % 108) / 108.0 * 1.8 + 4.0);
    const int b = EffectTrunc((v % 93) / 93.0 * 1.7 + 0.5);
    // The first term is the pop: age times 0.47 to the power of age peaks at age 1 (1.88 for a =
    // 4) and is almost nothing by age 10. What stays is b with a wobble of 0.15.
    const double z = a * e.age * std::pow(0.47, e.age) + b + 0.15 * CosTurns(e.age / 13.4);
    Blend(kBlendAdd, Strength((1.0 - static_cast<double>(e.age) / length) * 600.0));
    Tint(177, 162, 198);
    // Three glows of 100, 85 and 70 percent lie over each other, which makes the middle brightest.
    for (int i = 0; i < 3; ++i) DrawGlow(f.screenX, f.screenY, (1.0 - 0.15 * i) * f.scale * z);
}

// 10030, 10040: a missile turned along its flight, with an exhaust glow.
void DrawMissile(EffectFrame& f, const MgRecord& m) {
    if (f.EndWhenOver(15)) return;
    const int set = f.e.type == 10030 ? 0 : 1;
    LazyEffectImages(MissileImages[set], 5, set == 0 ? "IE\\missile_0__%04d.png" : "IE\\missile_1__%04d.png");
    const double angle = m.direction * 2.0 * kPi;
    const double back = 10.0 * f.scale;
    Blend(kBlendAdd, (15 - f.e.age) * 34);
    Tint(255, 190, 120);
    // The glow sits 10 scaled pixels behind the missile, against its direction, and is drawn first
    // so that the missile covers it. Only this glow fades.
    DrawGlow(f.screenX - back * std::cos(angle), f.screenY - back * std::sin(angle), 0.6 * f.scale);
    // Drops the additive blend and the orange tint; without this the missile would be drawn with
    // both.
    ResetEffectDrawing();
    // Each picture shows for 3 frames, so the 15 frames play the set of five exactly once.
    DrawAt(MissileImages[set][(f.e.age / 3) % 5], f.screenX, f.screenY, f.scale, angle);
}

// 10060, 10070: a hovering mine, until its object's phase reaches 50.
void DrawMine(EffectFrame& f, const MgRecord& m) {
    // The object's age decides here, not the effect's, so the mine stays for as long as its object
    // holds the age below 50.
    if (m.age >= 50) return f.End();
    LazyEffectImage(MkbsImages[0], "IE\\mkbs_0000.png");
    LazyEffectImage(MkbsImages[1], "IE\\mkbs_0001.png");
    // Bobs by a quarter of a height unit every 40 play frames. PlayFrame is shared, so all mines
    // move together.
    const FieldScreenPoint p = ScreenPointAt(0, f.e.x, f.e.y, f.e.height + 0.25 * SinTurns(PlayFrame / 40.0));
    DrawAt(MkbsImages[f.e.type == 10060 ? 0 : 1], p.x, p.y, f.scale);
}

// 10082: a soul, a dark shadow and a bright copy.
void DrawSoul(EffectFrame& f) {
    const int soul = LazyEffectImage(SoulImage, "IE\\soul.png");
    // The dark copy is 1.8 times larger and goes first, so it stays visible as a rim round the
    // bright one.
    Blend(kBlendSub, 90);
    Tint(40, 180, 200);
    DrawAt(soul, f.screenX, f.screenY, 1.8 * f.scale);
    Blend(kBlendAdd, 255);
    // Green and blue each swing between 27 and 227, over 37 and 23 frames. The two periods share
    // no divisor, so the mix of colours repeats only after 851 frames.
    Tint(255, EffectTrunc(127 + 100 * CosTurns(PlayFrame / 37.0)),
         EffectTrunc(127 + 100 * CosTurns(PlayFrame / 23.0)));
    DrawAt(soul, f.screenX, f.screenY, f.scale);
    f.End();
}

// 10140: a beam from the object to its target point.
void DrawItemBeam(EffectFrame& f, const MgRecord& m) {
    MapEffect& e = f.e;
    if (f.EndWhenOver(40)) return;
    const int divisor = (e.startFrame % 7 + 7) % 7 + 1;  // 1 … 7, also for negative start frames
    // The object number is the seed and the start frame picks the divisor, so beams from one
    // object at different times can differ in colour, while a single beam keeps its own.
    const int v = EffectFrame::Random(e.parameter) / divisor;
    const double s = ScaleAtMap(m.x, m.y, m.z);
    // Both ends are read from the object in each frame, so the beam moves with it; the effect's
    // own position is not used.
    const FieldScreenPoint a = ScreenPointAt(0, m.x, m.y, m.z);
    const FieldScreenPoint b = ScreenPointAt(1, m.targetX, m.targetY, m.targetZ);
    // Falls from 768 to 268 and so never drops below 255. The bright bands therefore do not fade
    // out but stop at age 40, while the dark band, at a fifth of it, goes from 153 to 53.
    const int base = EffectTrunc((1.5 - e.age / 40.0) * 512.0);
    const uint32_t white = Colour(255, 255, 255);
    Blend(kBlendSub, EffectTrunc(base * 0.2));
    Tint(100 + 150 * (v % 130) / 130, 100 + 150 * (v % 140) / 140, 100 + 150 * (v % 150) / 150);
    // The widest band is the dark one and comes first, leaving a dark edge beside the 13 and 6
    // wide bright bands. Those two overlap, so the core is the brightest part.
    DrawScreenBand(a, b, 20.0 * s, white);
    Blend(kBlendAdd, base);
    Tint(255 - 90 * (v % 130) / 130, 255 - 90 * (v % 140) / 140, 255 - 90 * (v % 150) / 150);
    DrawScreenBand(a, b, 13.0 * s, white);
    DrawScreenBand(a, b, 6.0 * s, white);
}

// 15000: a lightning bolt following the object.
void DrawItemBolt(EffectFrame& f, const MgRecord& m) {
    const int p = m.age;
    // Opens over the object's first 50 frames along a quarter sine wave, then stays at full size.
    const double w = std::sin(std::min(1.0, p / 50.0) * kPi / 2.0);
    // PlayFrame minus the object's age is the play frame in which it began, a fixed number while
    // both advance together. The bolt thus keeps one seed although it gets a new record in each
    // frame.
    const int seed = EffectFrame::Random(5 * (PlayFrame - p));
    const uint32_t colour = Colour(EffectTrunc(190 + 60 * CosTurns(p / 79.0)),
                                   EffectTrunc(190 + 60 * CosTurns((p + 40) / 89.0)),
                                   EffectTrunc(190 + 60 * CosTurns((p + 69) / 95.0)));
    DrawJitteredFan(seed, 60, 70, 90, colour, kBlendAlpha, 255, 255, -1.0, f.e.x, f.e.y, f.e.height, 0.8, 4.5 * w,
                    1.2 * w);
    f.End();
}

// 15010: a bird over the heroine.
void DrawBird(EffectFrame& f) {
    if (f.EndWhenOver(f.e.parameter)) return;
    const CharState* heroine = f.session.player;
    // Without a heroine the bird is only not drawn; the length test above still ends it on time.
    if (heroine == nullptr) return;
    LazyEffectImages(BirdImages, 2, "IE\\bird_%04d.png");
    // The point is taken below her and then raised by 69 scaled pixels, so the bird keeps its
    // place over her at any zoom. Its two pictures change every 3 frames.
    const double h = heroine->z - 0.75;
    const double s = 0.8 * ScaleAtMap(heroine->x, heroine->y, h);
    const FieldScreenPoint p = ScreenPointAt(0, heroine->x, heroine->y, h);
    DrawGraphRotatedAbout(EffectTrunc(p.x), EffectTrunc(p.y - 69.0 * s), 10, 33, 1.0, 0.0,
                          BirdImages[(PlayFrame % 6) / 3], 1, 0);
}

// 15020: a fairy following the object.
void DrawFairy(EffectFrame& f, const MgRecord& m) {
    LazyEffectImages(YouseiImages, 10, "IE\\yousei_%04d.png");
    // Within a quarter turn of 0 the flight goes to the right, and the picture is mirrored.
    const int mirror = m.direction >= -0.25 && m.direction <= 0.25 ? 1 : 0;
    // A negative age would give a negative remainder and with it a wrong picture index, so it
    // counts as 0.
    const int phase = m.age < 0 ? 0 : m.age;
    if (phase < 10000) {
        // Pictures 1 and 2 serve directions from 0 up, 3 and 4 negative ones, changing every 5
        // frames.
        const int n = (phase % 10) / 5 + 2 * (m.direction < 0.0 ? 1 : 0) + 1;
        DrawAt(EffectImage(YouseiImages, 10, n), f.screenX, f.screenY, f.scale, 0.0, 1, mirror);
    } else {
        // An object age of 10000 or more marks a second state with its own pictures and a ring.
        // GetAnimFrameAt takes the clock by pointer, so it gets a local copy and the object's age
        // is left alone.
        int clock = phase % 500;
        const int image = GetAnimFrameAt(&clock, 6, nullptr, YouseiImages + 4, 4, 0);
        DrawAt(image, f.screenX, f.screenY, f.scale, 0.0, 1, mirror);
        // The ring shrinks from 40 pixels to about 2 and jumps back every 19 frames.
        const double r = 40.0 * (19 - phase % 19) / 19.0;
        DrawRing(Colour(135, 255, 143), f.screenX, f.screenY, r, r, 2.0);
    }
    f.End();
}

// 20000-20999: the icon of item n rising over the heroine's head.
void DrawRisingIcon(EffectFrame& f) {
    const MapEffect& e = f.e;
    const int length = e.parameter;
    if (f.EndWhenOver(length)) return;
    const int icon = EffectImage(ItemIcons, kItemIconCount, e.type - 20000 + 1);  // −1 past the icons
    const CharState* heroine = f.session.player;
    // Returns without ending: a missing icon or heroine only hides the picture, and the length
    // test above still removes the effect.
    if (icon == -1 || heroine == nullptr) return;
    // Climbs from 1.3 to 2.1 above her within 25 frames, then hangs there. It follows her
    // position, not the record's.
    const double h = heroine->z + 1.3 + std::sin(std::min(1.0, e.age / 25.0) * kPi / 2.0) * 0.8;
    const FieldScreenPoint p = ScreenPointAt(0, heroine->x, heroine->y, h);
    Blend((e.age % 6) / 3 == 0 ? kBlendAlpha : kBlendAdd, EffectFade(length, e.age, 765));
    DrawAt(icon, p.x, p.y, ScaleAtMap(heroine->x, heroine->y, h));
}

// 200000, 200001: the power orb and its glow; they wait while the system
// menu is open.
void DrawPowerOrb(EffectFrame& f) {
    MapEffect& e = f.e;
    // This has to stand before the length test, or an orb could run out behind the menu. The early
    // return also leaves it undrawn meanwhile.
    if (SystemMenuOpen) {
        if (e.age > 0) --e.age;  // the update aged it: hold it where it was
        return;
    }
    if (f.EndWhenOver(e.parameter)) return;
    const double u = static_cast<double>(e.age) / e.parameter;
    if (e.type == 200000) {
        Blend(kBlendAlpha, Strength((1.0 - u) * 320.0));
        // Starts white and turns blue: red begins to drop at u = 0.15, green later and more
        // slowly. Halfway the tint is 150, 200, 255.
        Tint(std::min(255, EffectTrunc(300 - 300 * u)), std::min(255, EffectTrunc(300 - 200 * u)), 255);
        DrawAt(PowerorbImages[0], f.screenX, f.screenY, f.scale, 0.0, 1);
    } else {
        Blend(kBlendAdd, Strength((1.0 - u) * 520.0));
        Tint(std::min(255, EffectTrunc(350 - 290 * u)), EffectTrunc(240 - 240 * u),
             std::max(0, EffectTrunc(300 * u - 40)));
        DrawAt(PowerorbImages[1], f.screenX, f.screenY, f.scale, 0.0, 0);
    }
}

// 200101: golden curtains, each opening and closing over 60 frames.
void DrawGoldenCurtains(EffectFrame& f) {
    const MapEffect& e = f.e;
    bool drawn = false;
    Blend(kBlendAdd, 255);
    Tint(242, 187, 99);
    // Curtains start 12 frames apart and live 60 each, so the last closes at age 84 and the effect
    // ends then.
    for (int i = 0; i < 3; ++i) {
        const int a = e.age - 12 * i;
        if (a < 0 || a >= 60) continue;
        const int v = EffectFrame::Random(e.startFrame + 3 * f.slot + i);
        // Half a sine wave: closed at 0, 1.2 wide at a = 30, closed again at 60. The centre is
        // shifted by up to 0.3 on each axis, the same in each frame of a curtain.
        const double r = 1.2 * std::sin(a / 60.0 * kPi);
        DrawHalfDiscCurtain(e.x + ((v % 61) / 61.0 - 0.5) * 0.6, e.y + ((v % 67) / 67.0 - 0.5) * 0.6, e.height, r);
        drawn = true;
    }
    if (!drawn) f.End();
}

// 200102: golden circles and glows rising.
void DrawGoldenRise(EffectFrame& f) {
    const MapEffect& e = f.e;
    bool drawn = false;
    Tint(242, 187, 99);
    // Twelve pieces, 3 frames apart and 40 frames long; the last is gone at age 73. Each rises
    // 0.06 a frame, about 2.3 in all.
    for (int i = 0; i < 12; ++i) {
        const int a = e.age - 3 * i;
        if (a < 0 || a >= 40) continue;
        const int v = EffectFrame::Random(e.startFrame + f.slot + 5 * i);
        const double d = (v % 89) / 89.0 * 0.8;
        const double t = (v % 97) / 97.0;
        const FieldScreenPoint p = ScreenPointAt(0, e.x + d * CosTurns(t), e.y + d * SinTurns(t), e.height + a * 0.06);
        Blend(kBlendAdd, (40 - a) * 400 / 40);
        DrawGlow(p.x, p.y, 0.5 * f.scale);
        // The added 1 keeps the radius from being truncated to 0 when the scale is small.
        DrawCircleShape(EffectTrunc(p.x), EffectTrunc(p.y), EffectTrunc(3 * f.scale + 1),
                        Colour(255, 255, 255), 0);
        drawn = true;
    }
    if (!drawn) f.End();
}

// 200103: a golden ring widening to 440 pixels; 200104: a turning polygon.
void DrawGoldenRing(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    const double u = static_cast<double>(e.age) / e.parameter;
    Blend(kBlendAdd, Strength((1.0 - u) * 400.0));
    Tint(242, 187, 99);
    if (e.type == 200103) {
        // The radius is in plain screen pixels without f.scale, so the ring is equally large
        // wherever the point lies. Its line thins from 7 towards 1.
        const double r = 440.0 * std::sin(u * kPi / 2.0);
        DrawRing(Colour(255, 255, 255), f.screenX, f.screenY, r, r, 6.0 * (1.0 - u) + 1.0);
    } else {
        const double r = 60.0 + 160.0 * u;
        DrawPolygonOutline(-6, 0, e.age / 90.0, f.screenX, f.screenY, r, r * 0.5);
    }
}

// 300000: a red arrow bobbing over the point, fading over its last 30 frames.
void DrawRedArrow(EffectFrame& f) {
    const MapEffect& e = f.e;
    if (f.EndWhenOver(e.parameter)) return;
    // Counts the frames left, so the fade always takes the last 30 whatever the length: 15 left
    // gives 127.
    const int left = e.parameter - e.age;
    const FieldScreenPoint p = ScreenPointAt(0, e.x, e.y, e.height + 0.34 * CosTurns(e.age / 44.0));
    Blend(kBlendAlpha, left >= 30 ? 255 : left * 255 / 30);
    DrawAt(RedArrowDownImage, p.x, p.y, f.scale);
}

// These are the types whose parameter names a magic object. DrawItemEffect looks it up only for
// them, so a type that uses *m there must be listed here, or it would dereference a null pointer.
bool FollowsObject(int type) {
    switch (type) {
    case 10000: case 10001: case 10010: case 10030: case 10040: case 10050: case 10060: case 10070:
    case 10080: case 10082: case 10140: case 15000: case 15020: case 200710: case 201010:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Shared by the item burst 10001 and the enemy burst 50600. It never ends the effect itself, so
// callers must test for 59 frames first and pass a centre that may move.
void DrawRayBurst20(EffectFrame& f, double x, double y, double h, double scaleFactor) {
    const int age = f.e.age;
    // Draws on odd ages only, which makes the rays flicker.
    if (age % 2 == 0) return;
    const double s = ScaleAtMap(x, y, h) * scaleFactor;
    const FieldScreenPoint c = ScreenPointAt(0, x, y, h);
    // Goes from yellow to magenta: green is capped at 255 and falls to about 40, while blue grows
    // with the square of the age. At age 29 the colour is 255, 187, 61.
    const uint32_t colour =
        Colour(255, std::min(255, 40 + (59 - age) * 290 / 59), EffectTrunc(255 * (age / 59.0) * (age / 59.0)));
    Blend(kBlendAdd, 255);
    for (int i = 0; i < 20; ++i) {
        const int v = EffectFrame::Random(f.e.startFrame + 7 * i + f.slot);
        // Odd and even draws turn opposite ways. The drift is at most 0.0043 of a turn a frame, so
        // a ray sweeps no more than about a quarter turn in its life.
        const double sigma = v % 2 == 0 ? 1.0 : -1.0;
        const double phi =
            2.0 * kPi * ((v % 131) / 131.0 + (0.002 + 0.0023 * (v % 395) / 395.0) * age * sigma);
        // Half the ray's opening angle, about 1 to 7 degrees; the length below runs from 60 to
        // nearly 355 scaled pixels.
        const double spread = kPi * (0.006 + 0.033 * (v % 455) / 455.0);
        const double r = (60.0 + 295.0 * (v % 143) / 143.0) * s;
        DrawTriangleShape(EffectTrunc(c.x), EffectTrunc(c.y),
                          EffectTrunc(c.x + r * std::cos(phi - spread)),
                          EffectTrunc(c.y + r * std::sin(phi - spread)),
                          EffectTrunc(c.x + r * std::cos(phi + spread)),
                          EffectTrunc(c.y + r * std::sin(phi + spread)), colour, 1);
    }
}

void DrawSwellingBall(EffectFrame& f, int r, int g, int b) {
    const double u = f.e.age / 61.0;
    const double grow = std::min(1.0, f.e.age / 8.0);
    // Two movements multiplied: an ease from 0.4 to 1.6 over 61 frames, and an opening over the
    // first 8 that lets the ball grow from nothing. Callers end it at 61.
    const double radius = (0.4 + 1.2 * (1.0 - (1.0 - u) * (1.0 - u))) * grow;
    Blend(kBlendAdd, Strength((1.0 - u) * 512.0));
    DrawProjectedBall(Colour(r, g, b), f.e.x, f.e.y, f.e.height, radius);
}

// Sets no tint, so whatever the caller set before the call applies; 10081 and 200105 rely on that.
void DrawGlowRingOf(EffectFrame& f, int type, int length, int count, double reach) {
    if (f.EndWhenOver(length)) return;
    DrawGlowRing(f, type, length, count, reach, 0.6);
}

void DrawItemEffect(EffectFrame& f) {
    const int type = f.e.type;
    const MgRecord* m = nullptr;
    if (FollowsObject(type)) {
        m = EffectMagicObject(f.session, f.e.parameter);
        // The effect ends with its object. Past this point m is valid for each type that
        // FollowsObject lists and null for the rest.
        if (m == nullptr) return f.End();
    }
    switch (type) {
    case 10000: case 10010: case 10050: case 10080: case 200710: case 201010:
        return DrawThrownItem(f, *m);
    case 10001:
        if (f.EndWhenOver(59)) return;
        return DrawRayBurst20(f, m->x, m->y, m->z, 1.0);
    case 10002:
        if (f.EndWhenOver(61)) return;
        return DrawSwellingBall(f, 255, 85, 51);
    case 10020: return DrawPoppingGlow(f);
    case 10030: case 10040: return DrawMissile(f, *m);
    case 10060: case 10070: return DrawMine(f, *m);
    case 10081:
        Tint(44, 234, 71);
        return DrawGlowRingOf(f, 10, f.e.parameter, 150, 1.6);
    case 10082: return DrawSoul(f);
    case 10140: return DrawItemBeam(f, *m);
    case 15000: return DrawItemBolt(f, *m);
    case 15010: return DrawBird(f);
    case 15020: return DrawFairy(f, *m);
    case 200000: case 200001: return DrawPowerOrb(f);
    case 200101: return DrawGoldenCurtains(f);
    case 200102: return DrawGoldenRise(f);
    case 200103: case 200104: return DrawGoldenRing(f);
    case 200105:
        Tint(242, 187, 99);
        return DrawGlowRingOf(f, 0, f.e.parameter, 30, 1.6 * 3.6);
    case 300000: return DrawRedArrow(f);
    default:
        // The icons take a whole range and are tested last. Any other unknown type is neither
        // drawn nor ended here.
        if (type >= 20000 && type <= 20999) DrawRisingIcon(f);
        return;
    }
}

// Lists the types whose draw function calls End in each frame without a condition. The mines are
// absent because they end only when their object's age reaches 50; a change to one side needs the
// same change here.
bool IsOneFrameItemEffect(int type) {
    switch (type) {
    case 10000: case 10010: case 10050: case 10080: case 10082: case 15000: case 15020: case 200710: case 201010:
        return true;
    default:
        return false;
    }
}
