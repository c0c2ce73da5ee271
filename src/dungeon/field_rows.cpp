// The row walk of the field: from the far edge of the view to the near one,
// floor marks and shadows first, then per row the walls, the characters of
// its two half rows round the standing objects, the wall tops and the three
// depth layers of map effects, so nearer things cover farther ones.
#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "core/graphic_tables.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_draw_parts.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/floor_cells.h"
#include "dungeon/minimap.h"
#include "dungeon/session.h"
#include "kit/draw_state.h"

namespace {
bool IsWellCode(int code) { return code >= kCellWellFirst && code <= kCellWellLast; }

// The effects of one depth layer listed for row r.
void DrawEffectLayer(DungeonSession* s, int layer, int r) {
    const int row = r + kMapEffectRowOffset;
    // Both passes ask for rows before row 0 and past the last one, so the shifted index is checked
    // before it reaches the table.
    if (row < 0 || row >= kMapEffectRowCount) return;
    const uint16_t* list = s->mapEffectRows.entries[layer][row];
    for (int i = 0; i < kMapEffectRowEntries; ++i)
        if (list[i] != kMapEffectRowEmpty) DrawMapEffect(s, list[i]);
}

// With heroineOnly set, only a character that has stats with a negative ownerId passes, and one
// with null stats is left out.
bool ShowsCharacter(const FieldWindow& w, const CharState* ch) {
    return !w.heroineOnly || (ch->stats && ch->stats->ownerId < 0);
}

void DrawHalfRow(const FieldWindow& w, int r, int halfRow, int firstColumn, int lastColumn) {
    DungeonSession* s = w.session;
    // Characters standing up to 20 cells outside the floor are still drawn: on a floor 50 cells
    // high r may run from -20 to 69.
    if (r < -20 || r >= s->height + 20) return;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        if (c < -20 || c >= s->width + 20) continue;
        CharState** list = s->CellList(c, halfRow);
        if (!list) continue;
        for (int i = 0; i < kCellListCapacity; ++i)
            if (list[i] && ShowsCharacter(w, list[i])) list[i]->Draw(s, 0);
    }
}

// Needs no heroineOnly test, because DrawPassA is skipped in that mode. The row limits are doubled
// as halfRow counts two to a row: -40 belongs to row -20.
void DrawShadowsOfCell(DungeonSession* s, int c, int halfRow) {
    if (c < -20 || c >= s->width + 20 || halfRow < -40 || halfRow >= 2 * s->height + 40) return;
    CharState** list = s->CellList(c, halfRow);
    if (!list) return;
    for (int i = 0; i < kCellListCapacity; ++i)
        if (list[i]) list[i]->DrawShadow(s);
}

void DrawPassA(const FieldWindow& w) {
    DungeonSession* s = w.session;
    for (int r = w.yb - 21; r <= w.yb + 32; ++r) {
        // Marks and shadows cover 18 rows, the layer 0 effects all 54: with yb = 10 that is rows 9
        // to 26 against -11 to 42.
        if (r >= w.yb - 1 && r <= w.yb + 16) {
            for (int c = w.xb - 1; c <= w.xb + 17; ++c) {
                // Floor marks need a real cell, while shadows are also drawn for characters in the
                // margin outside the floor.
                if (c >= 0 && r >= 0 && c < s->width && r < s->height) DrawFloorMarks(w, c, r);
                DrawShadowsOfCell(s, c, 2 * r);
                DrawShadowsOfCell(s, c, 2 * r + 1);
            }
        }
        DrawEffectLayer(s, 0, r);
    }
}

void DrawWalls(const FieldWindow& w, int r) {
    DungeonSession* s = w.session;
    const double h1 = s->under_wall_height[1];
    const bool rims = h1 > 0 && MapChipImages[10] != -1;
    // Leaving here, before the brightness is changed, needs no tint reset. Rims and faces depend
    // on different heights, so either can be drawn without the other.
    if (!rims && s->wall_height == 0) return;
    SetTimedFadeBright(s, 0);
    const int rim = MapChipImages[10], rimT = MapChipIsPng[10] ? 1 : 0;
    const int face = MapChipImages[4], faceT = MapChipIsPng[4] ? 1 : 0;
    for (int c = w.xb; c <= w.xb + 16; ++c) {
        const int code = GetFloorCell(s, c, r);
        if (code >= 30 && code <= 299) continue;
        const double X = w.X(c), Y = w.Y(r);
        if (IsWellCode(code)) {
            if (!rims) continue;
            // Each side that borders a room cell gets an upright strip from height h1 down to 0.
            // The near side comes last, so it covers the others where they overlap.
            if (IsRoomCell(s, c, r - 1))
                DrawPlaneQuad(rim, rimT, {X, Y, h1}, {X + 64, Y, h1}, {X + 64, Y, 0}, {X, Y, 0});
            if (IsRoomCell(s, c - 1, r))
                DrawPlaneQuad(rim, rimT, {X, Y, h1}, {X, Y + 64, h1}, {X, Y + 64, 0}, {X, Y, 0});
            if (IsRoomCell(s, c + 1, r))
                DrawPlaneQuad(rim, rimT, {X + 64, Y + 64, h1}, {X + 64, Y, h1}, {X + 64, Y, 0},
                              {X + 64, Y + 64, 0});
            if (IsRoomCell(s, c, r + 1))
                DrawPlaneQuad(rim, rimT, {X, Y + 64, h1}, {X + 64, Y + 64, h1}, {X + 64, Y + 64, 0},
                              {X, Y + 64, 0});
            continue;
        }
        if (s->wall_height == 0) continue;
        // Vertical lines converge towards x = 320, so a cell right of it shows its left face and a
        // cell left of it its right face. A corner at 400 allows the left face only; at exactly
        // 320 neither is drawn.
        const double edge = ProjectedX(X + 64, Y + 64, 1);
        if (!IsCellWallNotWell(s, c - 1, r) && edge > 320)
            DrawPlaneQuad(face, faceT, {X, Y, 1}, {X, Y + 64, 1}, {X, Y + 64, 0}, {X, Y, 0});
        if (!IsCellWallNotWell(s, c + 1, r) && edge < 320)
            DrawPlaneQuad(face, faceT, {X + 64, Y + 64, 1}, {X + 64, Y, 1}, {X + 64, Y, 0}, {X + 64, Y + 64, 0});
        if (!IsCellWallNotWell(s, c, r + 1))
            DrawPlaneQuad(face, faceT, {X, Y + 64, 1}, {X + 64, Y + 64, 1}, {X + 64, Y + 64, 0},
                          {X, Y + 64, 0});
    }
    // Back to full white, so that what the row draws next does not start from the walls' tint.
    SetDrawTint(255, 255, 255);
}

void DrawWallTops(const FieldWindow& w, int r) {
    DungeonSession* s = w.session;
    if (s->wall_height == 0 || MapChipImages[5] == -1) return;
    SetTimedFadeBright(s, 0);
    const double h = s->wall_height;
    for (int c = w.xb; c <= w.xb + 16; ++c) {
        const int code = GetFloorCell(s, c, r);
        // Negative codes, 15 to 19 and 30 to 299 get no top.
        if (!((code >= 0 && code <= 14) || (code >= 20 && code <= 29) || code >= 300)) continue;
        const double X = w.X(c), Y = w.Y(r);
        const PlanePoint tl{X, Y, h}, tr{X + 64, Y, h}, br{X + 64, Y + 64, h}, bl{X, Y + 64, h};
        DrawPlaneQuad(MapChipImages[5], 0, tl, tr, br, bl);
        // The red arrow, its corners taken round so that it points the wall's way.
        const int arrow = RedArrowDownImage;
        // Code 8 keeps the corner order of the top itself; 5, 6 and 7 start at tr, br and bl, a
        // further quarter turn each.
        switch (code) {
        case 5: DrawPlaneQuad(arrow, 1, tr, br, bl, tl); break;
        case 6: DrawPlaneQuad(arrow, 1, br, bl, tl, tr); break;
        case 7: DrawPlaneQuad(arrow, 1, bl, tl, tr, br); break;
        case 8: DrawPlaneQuad(arrow, 1, tl, tr, br, bl); break;
        default: break;
        }
    }
    SetDrawTint(255, 255, 255);
}

void DrawPassB(const FieldWindow& w) {
    DungeonSession* s = w.session;
    for (int r = w.yb - 21; r <= w.yb + 32; ++r) {
        if (r >= w.yb && r <= w.yb + 16) {
            DrawWalls(w, r);
            if (!w.heroineOnly) DrawEffectLayer(s, 1, r);
            // This half row goes before the standing objects and the other after them, so an
            // object covers characters behind it and is covered by those in front.
            DrawHalfRow(w, r, 2 * r, w.xb - 4, w.xb + 20);
            if (!w.heroineOnly)
                for (int c = w.xb; c <= w.xb + 16; ++c) DrawStandingObjects(w, c, r);
            DrawHalfRow(w, r, 2 * r + 1, w.xb - 1, w.xb + 17);
            // Tops cover the characters of this row and of farther ones, while the next row is
            // still drawn over them.
            DrawWallTops(w, r);
        }
        // Outside the row test, so layer 2 is drawn for all 54 rows and layer 1 for only 17.
        if (!w.heroineOnly) DrawEffectLayer(s, 2, r);
    }
}
}  // namespace

void DrawRowPasses(const FieldWindow& w) {
    DungeonSession* s = w.session;
    if (!w.heroineOnly) DrawPassA(w);
    DrawPassB(w);
    // Effect -1 and the character overlays come after the darkness, so it does not cover them.
    DrawDarknessOverlay(s);
    if (w.heroineOnly) return;
    DrawMapEffect(s, -1);
    for (CharState* ch : s->characters)
        if (ch) ch->DrawOverlay(s);
}
