// The ground of the field: floor tiles, the pits in front of wells and the
// mirrored walls of a reflecting floor.
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/field_draw_parts.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "kit/draw_state.h"

namespace {
bool IsWellCode(int code) { return code >= kCellWellFirst && code <= kCellWellLast; }
bool IsRoomCode(int code) { return code >= 30 && code <= 299; }

// The result indexes MapChipImages; codes other than 108 and 115 to 119 take chip 0. For those
// codes floor20anim picks the mode: -3 or less spreads chips 1 to 3 by position, -2 to 0 fixes one
// chip (-2 gives chip 3), and a positive value cycles through the three.
int FloorChip(const DungeonSession* s, int code, int c, int r) {
    if (code != 108 && !(code >= 115 && code <= 119)) return 0;
    const int f = s->floor20anim;
    // Both factors leave 2 modulo 3, so cells sharing an edge never get the same chip. Cell (1, 0)
    // gives 11 mod 3 = 2, hence chip 3.
    if (f <= -3) return 1 + PositiveMod(11LL * c + 5LL * r, 3);
    if (f <= 0) return 1 - f;
    // Each chip stays for f frames: with f = 4, frame 9 gives 9 / 4 = 2, hence chip 3.
    return 1 + PositiveMod(PlayFrame, 3 * f) / f;
}

// The pit drawn belongs to the cell one row nearer, r + 1, so its quads span Y + 64 to Y + 128.
// The depth d has to be negative, which DrawFloorPass checks before calling.
void DrawPit(const FieldWindow& w, int c, int r) {
    const DungeonSession* s = w.session;
    if (!IsWellCode(GetFloorCell(s, c, r + 1))) return;
    const double X = w.X(c), Y = w.Y(r), d = s->under_wall_height[0];
    if (MapChipImages[8] != -1)
        DrawPlaneQuad(MapChipImages[8], 0, {X, Y + 64, d}, {X + 64, Y + 64, d}, {X + 64, Y + 128, d},
                      {X, Y + 128, d});
    const int wall = MapChipImages[9];
    // Walls stand only where the pit ends; a neighbouring well cell continues the same pit without
    // a wall between.
    if (!IsWellCode(GetFloorCell(s, c, r)))
        DrawPlaneQuad(wall, 0, {X, Y + 64, 0}, {X + 64, Y + 64, 0}, {X + 64, Y + 64, d}, {X, Y + 64, d});
    // A side wall faces into the pit, so the left one shows only while it projects left of x 320,
    // and the right one only beyond it.
    if (!IsWellCode(GetFloorCell(s, c - 1, r + 1)) && ProjectedX(X, Y + 64, 0) < 320)
        DrawPlaneQuad(wall, 0, {X, Y + 128, 0}, {X, Y + 64, 0}, {X, Y + 64, d}, {X, Y + 128, d});
    if (!IsWellCode(GetFloorCell(s, c + 1, r + 1)) && ProjectedX(X + 64, Y + 64, 0) > 320)
        DrawPlaneQuad(wall, 0, {X + 64, Y + 64, 0}, {X + 64, Y + 128, 0}, {X + 64, Y + 128, d},
                      {X + 64, Y + 64, d});
}

void DrawFloorPass(const FieldWindow& w) {
    const DungeonSession* s = w.session;
    const bool pits = s->under_wall_height[0] < 0 && MapChipImages[9] != -1;
    // The four extra far rows serve the pits alone; floor tiles wait for row yb.
    for (int r = w.yb - 4; r <= w.yb + 16; ++r) {
        for (int c = w.xb; c <= w.xb + 16; ++c) {
            const int code = GetFloorCell(s, c, r);
            if (IsRoomCode(code) && r >= w.yb) {
                const double X = w.X(c), Y = w.Y(r);
                DrawPlaneQuad(MapChipImages[FloorChip(s, code, c, r)], 0, {X, Y, 0}, {X + 64, Y, 0},
                              {X + 64, Y + 64, 0}, {X, Y + 64, 0});
            }
            if (pits) DrawPit(w, c, r);
        }
    }
}

// The reflection of the walls round a room cell, and the right edge drawn
// from the wall cell beside it.
void DrawMirrorCell(const FieldWindow& w, int c, int r) {
    const DungeonSession* s = w.session;
    const int code = GetFloorCell(s, c, r);
    const double X = w.X(c), Y = w.Y(r), h1 = s->under_wall_height[1];
    const bool rims = h1 > 0 && MapChipImages[10] != -1;
    const int face = MapChipImages[4], faceT = MapChipIsPng[4] ? 1 : 0;
    const int rim = MapChipImages[10], rimT = MapChipIsPng[10] ? 1 : 0;
    if (IsRoomCode(code)) {
        // The wall's lower end projecting to the right of its upper end means its inner face is
        // turned towards the viewer.
        if (ProjectedX(X, Y + 64, -1) > ProjectedX(X, Y + 64, 0)) {
            const int left = GetFloorCell(s, c - 1, r);
            if (IsWellCode(left)) {
                // The depth corners come first, so the picture's top edge lies at -h1 and the wall
                // hangs upside down, as in a mirror.
                if (rims) DrawPlaneQuad(rim, rimT, {X, Y + 64, -h1}, {X, Y, -h1}, {X, Y, 0}, {X, Y + 64, 0});
            } else if (!IsRoomCode(left)) {
                DrawPlaneQuad(face, faceT, {X, Y + 64, -1}, {X, Y, -1}, {X, Y, 0}, {X, Y + 64, 0});
            }
        }
        if (!IsRoomCode(GetFloorCell(s, c, r - 1)))
            DrawPlaneQuad(face, faceT, {X, Y, -1}, {X + 64, Y, -1}, {X + 64, Y, 0}, {X, Y, 0});
        return;
    }
    // A room's right edge is the left edge of the next cell, so it is drawn when the walk reaches
    // that cell: for a room in column 5, at c = 6.
    if (c < 0 || r < 0 || !IsRoomCode(GetFloorCell(s, c - 1, r))) return;
    if (!(ProjectedX(X, Y + 64, 0) > ProjectedX(X, Y + 64, -1))) return;
    if (IsWellCode(code)) {
        if (rims) DrawPlaneQuad(rim, rimT, {X, Y, -h1}, {X, Y + 64, -h1}, {X, Y + 64, 0}, {X, Y, 0});
    } else {
        DrawPlaneQuad(face, faceT, {X, Y, -1}, {X, Y + 64, -1}, {X, Y + 64, 0}, {X, Y, 0});
    }
}
}  // namespace

void DrawGroundPasses(const FieldWindow& w) {
    DrawFloorPass(w);
    const DungeonSession* s = w.session;
    if (!s->floor_mirror || s->wall_height == 0) return;
    // Reflections follow the complete floor pass, since they are blended over finished tiles at 85
    // of 255, about a third.
    SetBlendMode(1, 85);
    for (int r = w.yb + 1; r <= w.yb + 16; ++r)
        for (int c = w.xb; c <= w.xb + 16; ++c) DrawMirrorCell(w, c, r);
}
