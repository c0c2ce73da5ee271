// The standing objects of the row walk: items and magic circles lying on a
// cell, switches, boxes, doors, exits, warps, weeds and room effects.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_draw_parts.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/field_object_parts.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "items/item_handle.h"
#include "items/item_table.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/graph.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Period and offset count frames: Cos(175) completes one swing in 175 frames, and an offset starts
// it that many frames further on.
double Cos(double period, double offset = 0) { return TableCos(kTwoPi * (PlayFrame + offset) / period); }
double Sin(double period, double offset = 0) { return TableSin(kTwoPi * (PlayFrame + offset) / period); }

// Projects the plane point at height z into slot 6 and draws the picture there.
void DrawAt(double cx, double cy, double z, double scale, double angle, int image, int transparent = 1) {
    // Each call overwrites slot 6, so a screen position needed later has to be copied or projected
    // again.
    FieldView.Project(6, cx, cy, z);
    DrawGraphRotated(FieldView.slots[6].x, FieldView.slots[6].y, scale, angle, image, transparent, 0);
}

// The last digit of v selects the look: 1 gives a larger arrow of changing size that flickers in
// red, others a steady one in pulsing blue. On a darkened floor both keep their motion but lose
// the tint.
void DrawCircleArrow(const FieldWindow& w, double cx, double cy, int v) {
    const int pf = PlayFrame;
    double size = 9, period = 91;
    if (v % 10 == 1) {
        if (!w.blind) {
            if ((pf / 3) % 2) SetDrawTint(220, 90, 90);
            else SetDrawTint(60, 20, 20);
        }
        size = 11 + 2 * Cos(67, 22);
        period = 67;
    } else if (!w.blind) {
        // Every other digit shows the arrow of digit 0.
        const int b = static_cast<int>(90 + 100 * Cos(70));
        SetDrawTint(b, b, 220);
    }
    const double swing = Cos(period);
    // Squaring the swing makes the arrow dip twice per period, between heights 0.9 and 1.3; a
    // period of 91 gives a bob every 45.5 frames.
    FieldView.Project(6, cx, cy, 1.3 - 0.4 * swing * swing);
    const double ax = FieldView.slots[6].x, ay = FieldView.slots[6].y;
    // The half width passes through zero and turns negative, which mirrors the picture, so the
    // flat arrow seems to spin about its upright axis once in 75 frames.
    const int hw = static_cast<int>(size * Cos(75));
    const double hh = size - 2;
    DrawGraphQuad(static_cast<int>(ax - hw), static_cast<int>(ay - hh), static_cast<int>(ax + hw),
                  static_cast<int>(ay - hh), static_cast<int>(ax + hw), static_cast<int>(ay + hh),
                  static_cast<int>(ax - hw), static_cast<int>(ay + hh), ListArrowBigImage, 1);
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
}

// A circle dropped within the last 48 frames gets a fading fan under its arrow. The arrow itself
// is drawn in every case, even on a darkened floor.
void DrawFloorCircle(const FieldWindow& w, int c, int r, int v) {
    const DungeonSession* s = w.session;
    const double cx = w.X(c) + 32.0, cy = w.Y(r) + 32.0;
    if (!w.blind) {
        for (const RecentDrop& d : s->recentDrops) {
            if (d.x != c || d.y != r || d.age < 1 || d.age > 48) continue;
            // The circle just dropped flickers in its element's colour, fading over 50 frames.
            SetTypeElementColour(v);
            const kit::DrawState& state = kit::CurrentDrawState();
            // The element colour exists only as the current tint, so it is read back from the draw
            // state. It is packed before the tint is reset, because state is a reference and may
            // follow the change.
            const uint32_t colour = PackColor(state.tint[0], state.tint[1], state.tint[2]);
            SetDrawTint(255, 255, 255);
            // The strength falls with age: 10 frames after the drop it is 40 * 255 / 50 = 204, and
            // at 48 it is 10.
            DrawJitteredFan(v, (50 - d.age) * 255 / 50, 0, 90, colour, 1, 0, 0, -1.0, c + 0.5, r + 0.5, 0, 0.8, 0,
                            1.0);
            SetBlendMode(0, 255);
            SetDrawTint(255, 255, 255);
            break;
        }
    }
    DrawCircleArrow(w, cx, cy, v);
}

void DrawFloorItem(const FieldWindow& w, int c, int r, int v) {
    // Floor values from 10000 up hold an item handle shifted by 10000, so 10025 looks up handle
    // 25. A handle without a record draws nothing at all.
    const ItemRecord* item = LoadedItemRecordOf(v - 10000);
    if (!item) return;
    const double cx = w.X(c) + 32.0, cy = w.Y(r) + 32.0;
    const int id = item->id;
    // The ring tells item groups apart: ids in the 10000s and 20000s get six corners in different
    // colours, others four corners with a pulsing strength.
    if (id >= 10000 && id <= 19999) {
        DrawPickupRing(cx, cy, 6, PlayFrame / 77.0, PackColor(170, 60, 100));
    } else if (id >= 20000 && id <= 29999) {
        DrawPickupRing(cx, cy, 6, PlayFrame / 77.0, PackColor(210, 160, 20));
    } else {
        SetBlendMode(2, static_cast<int>(180 + 50 * Cos(41)));
        DrawPickupRing(cx, cy, 4, PlayFrame / 77.0, PackColor(207, 246, 210));
    }
    SetBlendMode(0, 255);
    // Without a usable icon only the ring remains; the bound also protects the index into
    // ItemIcons.
    if (item->icon == 0 || item->icon >= kItemIconCount) return;
    // The blend mode has to be reset before this line, not after: GetPickupScale may change it so
    // that a fresh drop flickers, and the icon below needs that setting.
    const double scale = FieldView.ScaleAt(cx, cy, 0.5) * GetPickupScale(w.session, c, r);
    DrawAt(cx, cy, 0.5, scale, 0, ItemIcons[item->icon]);
    // Ids below 10000 get a second copy of the icon, a tenth larger, whose strength peaks at 120.
    if (id < 10000) {
        SetBlendMode(2, static_cast<int>(20 + 100 * Sin(60)));
        DrawAt(cx, cy, 0.5, scale * 1.1, 0, ItemIcons[item->icon]);
    }
    SetBlendMode(0, 255);
}

// All layers share the height z, so the switch bobs as one piece between 0.5 and 1.3 over 145
// frames. The layers differ in turning speed, direction and size.
void DrawSwitch(double cx, double cy, int code) {
    const int pf = PlayFrame;
    const double s = FieldView.ScaleAt(cx, cy, 0.5);
    const double z = 0.9 + 0.4 * Cos(145);
    SetBlendMode(3, 255);
    // Two identical draws deepen the effect beyond what one draw at full strength gives.
    for (int i = 0; i < 2; ++i) DrawAt(cx, cy, z, (0.51 + 0.11 * Sin(170, 39)) * s, kTwoPi * pf / 28, MapSwitchBImages[1]);
    SetBlendMode(2, 255);
    DrawAt(cx, cy, z, (1.2 + 0.048 * Sin(130, 99)) * s, 0, MapSwitchImages[code % 10]);
    static constexpr int kGlow[3][3] = {{255, 180, 190}, {125, 230, 255}, {255, 207, 138}};
    static constexpr int kSpark[3][3] = {{255, 40, 50}, {55, 105, 255}, {147, 107, 81}};
    // k indexes both colour tables and has to be 0 to 2; the caller admits only codes 50 to 52.
    const int k = code - kCellSwitch;
    SetDrawTint(kGlow[k][0], kGlow[k][1], kGlow[k][2]);
    SetBlendMode(2, static_cast<int>(190 + 30 * Cos(50)));
    DrawAt(cx, cy, z, (0.24 + 0.06 * Sin(130, 29)) * s, kTwoPi * pf / 23, MapSwitchBImages[0]);
    SetDrawTint(kSpark[k][0], kSpark[k][1], kSpark[k][2]);
    DrawAt(cx, cy, z, (0.31 + 0.07 * Sin(130, 29)) * s, -kTwoPi * pf / 17, MapSwitchBImages[1]);
    DrawAt(cx, cy, z, (0.31 + 0.08 * Sin(140, 29)) * s, kTwoPi * pf / 15, MapSwitchBImages[1]);
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
    FieldView.Project(6, cx, cy, z);
    // The top piece sits 3 screen pixels higher, an offset DrawAt cannot express, so it is
    // projected and drawn by hand.
    DrawGraphRotated(FieldView.slots[6].x, FieldView.slots[6].y - 3, (1.2 + 0.41 * Sin(190, 79)) * s,
                     kTwoPi * pf / 46, MapSwitchTImage, 1, 0);
}

void DrawBox(double cx, double cy, int code) {
    static constexpr int kFrames[6] = {4, 4, 5, 6, 6, 5};
    // Twelve frames make one cycle of two frames per entry, so pictures 4 and 6 hold for four
    // frames and picture 5 shows for two on each way between them.
    const int frame = kFrames[PositiveMod(PlayFrame, 12) / 2];
    const double s = FieldView.ScaleAt(cx, cy, 0.5);
    const double z = 0.95 + 0.35 * Cos(175);
    SetBlendMode(2, 255);
    SetDrawTint(255, 255, 40);
    DrawAt(cx, cy, z, (0.46 + 0.23 * Sin(190, 29)) * s, kTwoPi * PlayFrame / 53, MapSwitchBImages[1]);
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
    // Even and odd codes use different picture sets.
    DrawAt(cx, cy, z, 1.2 * s, 0, ItemboxImages[code & 1][frame]);
}

void DrawDoor(const DungeonSession* s, double cx, double cy, int code) {
    const double z = 0.51 + 0.04 * Cos(160);
    const double scale = FieldView.ScaleAt(cx, cy, 0.5) * (0.61 + 0.06 * Cos(111));
    if (code == kCellDoorYellow) SetDrawTint(243, 134, 35);
    else if (code == kCellDoorGreen) SetDrawTint(79, 249, 135);
    else if (s->switchLock > 99 || PositiveMod(PlayFrame, 20) >= 10) SetDrawTint(204, 54, 65);
    // Codes below 100 get both passes, a slightly larger one in blend mode 3 beneath one in mode
    // 2; higher codes get only the second.
    for (int k = code < 100 ? 0 : 1; k < 2; ++k) {
        SetBlendMode(k == 0 ? 3 : 2, 255);
        for (int i = 0; i < 4; ++i) {
            // Neighbouring rings turn in opposite directions, and each ring reverses between the
            // passes: ring 0 turns backwards in the first and forwards in the second.
            const bool plus = k == 0 ? (i % 2 == 1) : (i % 2 == 0);
            DrawAt(cx, cy, z, (1.1 - 0.1 * k) * scale, (plus ? 1 : -1) * kTwoPi * PlayFrame / 141,
                   DoorCircleImages[i], 0);
        }
    }
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
}

// The same spot is passed twice, because DrawAt takes plane units and the strands take cell units:
// cell 3 has its centre at mx = 3.5.
void DrawTownExit(double cx, double cy, double mx, double my) {
    const double z = 1.8 + 0.44 * Cos(221);
    SetBlendMode(3, 255);
    SetDrawTint(static_cast<int>(200 + 49 * Cos(133)), static_cast<int>(220 + 79 * Cos(163)), 0);
    // The light balls leave out the ScaleAt factor, so their size on screen does not depend on
    // distance; the strands below do use it.
    for (int i = 0; i < 2; ++i) DrawAt(cx, cy, z, 3.75 + 1.24 * Cos(391.2), 0, LightballImages[0]);
    SetBlendMode(2, 255);
    SetDrawTint(static_cast<int>(120 + 79 * Cos(233)), static_cast<int>(190 + 39 * Cos(363)),
                static_cast<int>(220 + 59 * Cos(423)));
    // A period of 1.3 frames advances about 0.77 of a turn per frame, so the size jitters instead
    // of swinging. The three balls grow in steps of 0.55.
    for (int i = 0; i < 3; ++i) DrawAt(cx, cy, z, 1.81 + 0.55 * i + 0.12 * Cos(1.3), 0, LightballImages[0], 0);
    const double s = FieldView.ScaleAt(cx, cy, 0.5);
    const int pf = PlayFrame;
    // The strand groups differ in their last argument, by offsets to the frame count, so they do
    // not run in step.
    DrawCurvedStrands(3, mx, my, z, 0.62 * s, 1.6, 0.3, 0, 1, pf + 212);
    DrawCurvedStrands(3, mx, my, z, 0.62 * s, 1.6, 3.2, 0, 1, pf + 121);
    SetBlendMode(2, 100);
    DrawCurvedStrands(3, mx, my, z, 1.2 * s, 0.8, 1.6, 0, 1, pf + 322);
    DrawCurvedStrands(3, mx, my, z, 1.2 * s, 1.6, 1.6, 0, 1, pf + 461);
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
}
}  // namespace

// Whatever lies on the cell is drawn first and the cell's own object after it, over the top.
// Values from 2000 to 2999 are circles and those from 10000 are items; 3000 to 9999 draw nothing
// here, though DrawFloorMarks still gives them a shadow.
void DrawStandingObjects(const FieldWindow& w, int c, int r) {
    DungeonSession* s = w.session;
    SetTimedFadeBright(s, 0);
    // floorObjects is indexed directly, so cells outside the floor are treated as empty instead of
    // being read.
    const bool inside = c >= 0 && r >= 0 && c < s->width && r < s->height;
    const int v = inside ? s->floorObjects[c * kFloorGridSize + r] : 0;
    if (v >= 1 && v <= 1999) DrawSmallPickup(w, c, r, v);
    else if (v >= 2000 && v <= 2999) DrawFloorCircle(w, c, r, v);
    else if (v >= 10000) DrawFloorItem(w, c, r, v);
    const int code = GetFloorCell(s, c, r);
    const int X = w.X(c), Y = w.Y(r);
    const double cx = X + 32.0, cy = Y + 32.0;
    if (code == kCellPillar) {
        FieldView.Project(6, cx, cy, 0);
        double pw = 0, ph = 0;
        int iw = 0, ih = 0;
        // The pillar's pivot is its middle, 19 pixels above the picture's lower edge: a 64 by 96
        // picture gives (32, 77). If the size query fails, the pivot stays at the top-left corner.
        if (QueryGraphSize(MapChipImages[7], &iw, &ih) == 0) {
            pw = iw / 2.0;
            ph = ih - 19.0;
        }
        DrawGraphRotatedAbout(FieldView.slots[6].x, FieldView.slots[6].y, pw, ph, FieldView.ScaleAt(cx, cy, 0.5), 0,
                              MapChipImages[7], 1, 0);
    } else if (code >= 50 && code <= 52) {
        DrawSwitch(cx, cy, code);
    } else if (code >= 70 && code <= 73) {
        DrawBox(cx, cy, code);
    } else if (code == kCellDoorYellow || code == kCellDoorRed || code == kCellDoorGreen) {
        DrawDoor(s, cx, cy, code);
    } else if (code == kCellGoal) {
        // A goal has three forms: a warp circle, nothing standing when it leads to a floor, since
        // DrawFloorMarks handles that one, or else the upright picture.
        if (s->next_is_worp) {
            DrawWarpCircle(code, 1, X + 32, Y + 32);
        } else if (!s->next_is_floor) {
            FieldView.Project(6, cx, cy, 0);
            DrawGraphRotatedAbout(FieldView.slots[6].x, FieldView.slots[6].y, 32, 50, FieldView.ScaleAt(cx, cy, 0.5),
                                  0, MapChipImages[6], 1, 0);
        }
    } else if (code == kCellTownExit) {
        DrawTownExit(cx, cy, c + 0.5, r + 0.5);
    } else if (code >= 150 && code <= 199) {
        DrawPulsingGlow(c, r, code);
    } else if (code >= kCellWarpFirst && code <= 299) {
        DrawWarpCircle(code, 0, X + 32, Y + 32);
    }
    // This common reset covers every branch, so the next cell starts with neutral draw state.
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
}

// Adding code to the frame count shifts the animation, so warps with different codes do not move
// in step.
void DrawWarpCircle(int code, int kind, int X, int Y) {
    const double t = static_cast<double>(PlayFrame) + code;
    const double s = FieldView.ScaleAt(X, Y, 0.8);
    FieldView.Project(8, X, Y, 1.1 + 0.23 * TableCos(kTwoPi * t / 235));
    const double ax = FieldView.slots[8].x, ay = FieldView.slots[8].y;
    // Any nonzero kind becomes 1, since kind picks a picture pair: 0 uses WorpImages 0 and 1, 1
    // uses 2 and 3.
    kind = kind != 0 ? 1 : 0;
    SetBlendMode(3, 255);
    // The factor 2i - 1 runs time backwards for the first layer and forwards for the second, so
    // their sizes swell at different moments while both turn alike.
    for (int i = 0; i < 2; ++i)
        DrawGraphRotated(ax, ay, (0.61 + 0.08 * TableSin(kTwoPi * ((2 * i - 1) * t + 11) / 320)) * s,
                         kTwoPi * t / 68, WorpImages[4], 1, 0);
    SetBlendMode(2, 255);
    DrawGraphRotated(ax, ay, (0.42 + 0.04 * TableSin(kTwoPi * (t + 103) / 320)) * s, -kTwoPi * t / 98,
                     WorpImages[2 * kind], 1, 0);
    DrawGraphRotated(ax, ay, (0.42 + 0.04 * TableSin(kTwoPi * (t + 11) / 320)) * s, kTwoPi * t / 113,
                     WorpImages[2 * kind + 1], 1, 0);
    // The colour depends on code alone, so a warp keeps it from frame to frame. Code 200 reads
    // entries 72, 105 and 10, and each channel lands between 100 and 254, never dark.
    SetDrawTint(PositiveMod(RandomTable[PositiveMod(code, 128)], 155) + 100,
                PositiveMod(RandomTable[PositiveMod(code + 33LL, 128)], 155) + 100,
                PositiveMod(RandomTable[PositiveMod(code - 62LL, 128)], 155) + 100);
    DrawGraphRotated(ax, ay, (0.62 + 0.08 * TableSin(kTwoPi * (t + 103) / 320)) * s, -kTwoPi * t / 146,
                     WorpCircleImages[0], 1, 0);
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
}

// Besides returning a factor, this may set blend mode 2, so callers ask for it just before drawing
// and reset the mode afterwards.
double GetPickupScale(DungeonSession* session, int x, int y) {
    if (session) {
        for (const RecentDrop& d : session->recentDrops) {
            if (d.x != x || d.y != y || d.age >= 49) continue;
            const int a = d.age;
            // A drop of age zero or less has not started its bounce and takes the idle scale.
            if (a <= 0) break;
            // The last four of every eight frames switch the blend mode, which makes a fresh drop
            // flicker.
            if (a % 8 >= 4) SetBlendMode(2, 255);
            // Three arcs in a row form a bounce that dies down. The first reaches 2.4 at age 10
            // and falls to about 0.38 at 22; the next two each restart at 0.55, at ages 23 and 40,
            // and rise less.
            if (a < 23) return 0.2 * a + 1.55 - 0.0115 * a * a;
            const double b = a < 40 ? a - 23 : a - 40;
            if (a < 40) return 0.2 * b + 0.55 - 0.011 * b * b;
            return 0.12 * b + 0.55 - 0.011 * b * b;
        }
    }
    // At rest the scale breathes between 0.45 and 0.85 over 170 frames. The cell position shifts
    // the phase, so neighbouring pickups pulse one after another.
    return 0.65 + 0.2 * TableCos(kTwoPi * (PlayFrame + 5.0 * x + y + 23) / 170);
}
