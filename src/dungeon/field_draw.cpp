/*
 * Draws a session's play field from back to front: the picture under a hole floor, the ground, the
 * rows standing on it and then the indicators. The HUD and camp menu have their own call, made
 * after the field so that they lie on top. Tint, blend mode and the projection slots of FieldView
 * are shared state, so each step sets or resets what the next one relies on.
 */
#include "dungeon/field_draw.h"

#include "characters/char_state.h"
#include "characters/player_hud.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/field_draw_parts.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "town/camp_menu.h"

#include <cmath>

namespace {
// The cell of a camera coordinate, kept in int range.
int CameraCell(double v) {
    // Written as a negated test so that NaN also lands here; converting it to int would be
    // undefined.
    if (!(v > -1e6)) return -1000000;
    if (v > 1e6) return 1000000;
    return static_cast<int>(std::floor(v));
}
}  // namespace

bool SetTimedFadeBright(DungeonSession* session, int level) {
    if (!session || !session->player) return false;
    const int timer = session->player->statusTimers[5];
    if (timer < 0) return false;
    // The timer is stored 65536 above its start frame, so this is the number of frames since the
    // start.
    const long long e = static_cast<long long>(PlayFrame) - timer + 65536;
    long long b;
    // With level 40, frame 7 gives 255 - 215 * 7 / 14 = 148 and frame 14 gives 40. From 660 it
    // climbs back, reaching 255 at 700.
    if (e < 15) b = 255 - (255 - level) * e / 14;
    else if (e <= 660) b = level;
    else b = level + (e - 660) * (255 - level) / 40;
    const int v = static_cast<int>(b < 0 ? 0 : (b > 255 ? 255 : b));
    SetDrawTint(v, v, v);
    // False as soon as the brightening starts, although the tint is still below 255 then.
    return e < 661;
}

void DrawPlaneQuad(int image, int transparent, PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
    FieldView.Project(0, a.x, a.y, a.z);
    FieldView.Project(1, b.x, b.y, b.z);
    FieldView.Project(2, c.x, c.y, c.z);
    FieldView.Project(3, d.x, d.y, d.z);
    const FieldScreenPoint* p = FieldView.slots;
    DrawGraphQuad(static_cast<int>(p[0].x), static_cast<int>(p[0].y), static_cast<int>(p[1].x),
                  static_cast<int>(p[1].y), static_cast<int>(p[2].x), static_cast<int>(p[2].y),
                  static_cast<int>(p[3].x), static_cast<int>(p[3].y), image, transparent);
}

double ProjectedX(double x, double y, double z) {
    // Slot 4 leaves the four corners that DrawPlaneQuad keeps in slots 0 to 3 untouched.
    FieldView.Project(4, x, y, z);
    return FieldView.slots[4].x;
}

void DrawField(DungeonSession* session, bool heroineSideOnly) {
    if (!session || GameArea < 0 || GameArea > 999) return;
    if (FieldHidden) {
        if (session->campMenu) DrawCampMenuFade(session->campMenu);
        return;
    }
    // Requests are used up here, so a lasting shake must be requested again for each drawn field.
    // While the field is hidden they stay pending.
    ScreenShakeX = ShakeRequestX;
    ScreenShakeY = ShakeRequestY;
    ShakeRequestX = 0;
    ShakeRequestY = 0;
    if (FieldFadeLevel < 255) SetBlendMode(1, FieldFadeLevel);
    if (session->hole_floor > 0) {
        SetTimedFadeBright(session, 80);
        // Limits the cycle to the images in the table; the picture changes every two play frames.
        const int n = session->hole_floor < kFloorPieceCount ? session->hole_floor : kFloorPieceCount;
        DrawGraphStretched(0, 0, 640, 480, FloorPieceImages[PositiveMod(PlayFrame / 2, n)], 0);
        SetDrawTint(255, 255, 255);
    }
    FieldWindow w;
    w.session = session;
    w.heroineOnly = heroineSideOnly;
    w.xb = CameraCell(FieldCamera.centreX) - 8;
    w.yb = CameraCell(FieldCamera.centreY) - 8;
    w.planeX0 = static_cast<int>(660.0 - 64.0 * FieldCamera.centreX);
    w.planeY0 = static_cast<int>(575.0 - 64.0 * FieldCamera.centreY);
    // Also leaves the darkness tint set for the ground passes; it is reset before the rows are
    // drawn.
    w.blind = SetTimedFadeBright(session, 40);
    DrawGroundPasses(w);
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
    DrawRowPasses(w);
    DrawFieldIndicators(session);
}

void DrawHudThenCampMenu() {
    DungeonSession* s = CurrentSession;
    if (!s) return;
    // A hidden field hides the HUD too, unless the camp menu is open.
    if (FieldHidden && !s->campMenu) return;
    if (s->player) DrawPlayHud(s->player, s);
    if (s->campMenu) DrawCampMenu(s->campMenu);
}
