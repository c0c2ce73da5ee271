// Drawing the minimap (small, large, or the camp menu's full map) and the
// darkness of dark floors.
#include "characters/char_state.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "dungeon/field_draw_parts.h"
#include "dungeon/floor_cells.h"
#include "dungeon/minimap.h"
#include "dungeon/session.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr int kWarpPairs = 100;  // codes 200 … 299
// Read while MapCells is built; when false every tile is deferred, so the merging pass finds
// nothing to draw.
bool MergedTiles = true;

// The grid proper, without the margin MiniMapValue also covers; needed before indexing cells or
// floorObjects.
bool Inside(const DungeonSession* s, int x, int y) { return x >= 0 && y >= 0 && x < s->width && y < s->height; }

// The tile colour of a stored kind; false for values that draw no tile.
bool TileColour(int v, uint32_t& colour) {
    // Values 9, 50 and 52 blink on an eight-frame cycle, four frames in each colour.
    const bool second = PositiveMod(DungeonFrameCounter, 8) >= 4;
    switch (v) {
    case 1: colour = PackColor(10, 20, 50); return true;
    case 2: colour = PackColor(70, 240, 70); return true;
    case 3: colour = PackColor(255, 255, 130); return true;
    case 4: colour = PackColor(113, 245, 139); return true;
    case 5: colour = PackColor(180, 30, 30); return true;
    case 6: colour = PackColor(220, 250, 230); return true;
    case 7: colour = PackColor(30, 30, 190); return true;
    case 9: colour = second ? PackColor(0, 0, 255) : PackColor(140, 255, 255); return true;
    case 50: colour = second ? PackColor(255, 0, 0) : PackColor(255, 255, 130); return true;
    case 52: colour = second ? PackColor(200, 160, 20) : PackColor(255, 255, 130); return true;
    default: return false;
    }
}

// The cell lists hold two rows for each map cell: y = 5 looks at half rows 10 and 11, each shifted
// by the offset. The bounds are tested because cells in the minimap margin are asked for too.
bool HasCharacters(const DungeonSession* s, int x, int y) {
    const int col = x + kCellListColumnOffset;
    if (col < 0 || col >= kCellListColumns) return false;
    for (int hr = 2 * y; hr <= 2 * y + 1; ++hr) {
        const int row = hr + kCellListRowOffset;
        if (row >= 0 && row < kCellListRows && s->cellListCounts[col][row] > 0) return true;
    }
    return false;
}

// Index into GmIconImages, or -1 for a cell without an icon; codes 70 to 73 share one.
int MapIconOf(int code) {
    switch (code) {
    case 50: return 0;
    case 51: return 1;
    case 52: return 2;
    case 70: case 71: case 72: case 73: return 3;
    case 121: return 4;
    case 170: return 5;
    case 171: return 6;
    case 172: return 7;
    default: return -1;
    }
}

// size is the side of a tile in pixels, and cols and rows count the tiles on either side of the
// middle one. With size 7 and cols 30 the window is 61 tiles, or 427 pixels, wide.
struct MapLayout {
    int size, cols, rows, left, top;
};

// The tiles and markers of the map window. Tiles never overlap one another
// and each is one colour at one strength, so a row of equal neighbours is
// one rectangle of the same pixels. Markers may reach into neighbouring
// tiles: a tile touched by a marker of a cell before it keeps its place
// after that marker; every other tile is drawn before all markers.
class MapCells {
public:
    // Works out tile, item and circle for each cell of the window, column by column. Draw goes
    // through the markers in the same order, which Defer relies on when it decides which tiles
    // come after a circle.
    MapCells(DungeonSession* s, const MapLayout& m, int cx, int cy, int hx, int hy, int alpha, bool playModes)
        : m_(m), alpha_(alpha) {
        const int x0 = cx - m.cols, y0 = cy - m.rows;
        cols_ = std::min(2 * m.cols + 1, kMaxSide);
        rows_ = std::min(2 * m.rows + 1, kMaxSide);
        // While statusTimers[5] is 0 or more, items and circles are left out and only the tiles
        // are shown.
        const bool markers = !(s->player && s->player->statusTimers[5] >= 0);
        const double itemSight = PlayerStatBlock.infl2;
        for (int i = 0; i < cols_; ++i) {
            for (int j = 0; j < rows_; ++j) {
                Cell& c = cells_[i][j];
                const int x = x0 + i, y = y0 + j;
                // Beyond the stored margin the cell keeps its defaults and draws nothing.
                if (x < -kMinimapMargin || y < -kMinimapMargin || x >= s->width + kMinimapMargin ||
                    y >= s->height + kMinimapMargin)
                    continue;
                const int v = MiniMapValue(s, x, y);
                c.tile = TileColour(v, c.colour);
                // Value 1 is fainter in the two play modes: at alpha 120 it is drawn at 78.
                c.strength = v == 1 && playModes ? static_cast<int>(alpha * 0.65) : alpha;
                c.deferred = c.deferred || !MergedTiles;  // an earlier marker may have set it
                if (!markers) continue;
                const int distance = std::abs(x - hx) + std::abs(y - hy);
                // Inside comes first because it guards the floorObjects index. With revealFlags[1]
                // the item shows at any distance; otherwise its tile must be drawn and lie within
                // itemSight, counted as steps along x plus steps along y.
                c.item = Inside(s, x, y) && s->floorObjects[x * kFloorGridSize + y] >= 10000 &&
                         (s->revealFlags[1] || (c.tile && distance <= itemSight));
                if (x == hx && y == hy) {
                    // The radius switches every 15 frames between size - 1 and half of that: 6 and
                    // 3 for tiles of 7 pixels. This case is tested first, so her circle wins over
                    // others standing in the same cell.
                    c.circle = static_cast<int8_t>((m.size - 1) / (PositiveMod(PlayFrame / 15, 2) + 1));
                    c.circleColour = PackColor(240, 240, 100);
                } else if (HasCharacters(s, x, y) && (s->revealFlags[2] || distance <= s->sightRanges[3])) {
                    c.circle = static_cast<int8_t>((m.size + 1) / 2);
                    c.circleColour = PackColor(255, 70, 0);
                }
                if (c.circle >= 0) Defer(i, j, c.circle);
            }
        }
    }

    // The caller must already have set blend mode 1 at alpha_, since the first SetBlendMode here
    // comes only when a different strength is wanted. The blend is back at alpha_ when it returns.
    void Draw() {
        int strength = alpha_;
        auto blend = [&](int want) {
            if (want != strength) SetBlendMode(1, want);
            strength = want;
        };
        for (int j = 0; j < rows_; ++j) {
            // No step in the loop head: the body moves i on by one, or to the end of the run just
            // drawn.
            for (int i = 0; i < cols_;) {
                const Cell& c = cells_[i][j];
                if (!c.tile || c.deferred) {
                    ++i;
                    continue;
                }
                // end is one past the last equal tile. With tiles of 7 pixels, a run over columns
                // 3 to 6 ends at 7 and covers left + 21 to left + 49.
                int end = i + 1;
                while (end < cols_ && Same(cells_[end][j], c)) ++end;
                blend(c.strength);
                DrawRectShape(PixelX(i), PixelY(j), PixelX(end), PixelY(j + 1), c.colour, 1);
                i = end;
            }
        }
        // The markers are drawn at the plain alpha, whatever strength the last run had.
        blend(alpha_);
        const int mid = m_.size / 2;
        // Columns outside and rows inside, as in the constructor; turning the loops round would
        // break the order Defer assumed.
        for (int i = 0; i < cols_; ++i) {
            for (int j = 0; j < rows_; ++j) {
                const Cell& c = cells_[i][j];
                const int px = PixelX(i), py = PixelY(j);
                if (c.tile && c.deferred) {
                    blend(c.strength);
                    DrawRectShape(px, py, px + m_.size, py + m_.size, c.colour, 1);
                    blend(alpha_);
                }
                if (c.item) DrawRectShape(px, py, px + m_.size, py + m_.size, PackColor(255, 230, 60), 0);
                if (c.circle >= 0) DrawCircleShape(px + mid, py + mid, c.circle, c.circleColour, 1);
            }
        }
    }

private:
    // Room for the largest layout, 2 × 30 + 1 tiles; a wider layout would be cut on the right by
    // the constructor's min.
    static constexpr int kMaxSide = 61;
    struct Cell {
        bool tile = false;
        bool deferred = false;  // drawn in its own place among the markers
        bool item = false;
        int8_t circle = -1;     // the marker circle's radius, or −1
        uint32_t colour = 0;
        uint32_t circleColour = 0;
        int strength = 0;
    };
    // b is the first tile of the run and is already known to be drawn and not deferred, so only a
    // is tested for that.
    static bool Same(const Cell& a, const Cell& b) {
        return a.tile && !a.deferred && a.colour == b.colour && a.strength == b.strength;
    }
    // i may also be one past the last column, which gives the right edge of the window.
    int PixelX(int i) const { return m_.left + i * m_.size; }
    int PixelY(int j) const { return m_.top + j * m_.size; }
    // Marks the tiles after cell (i, j) that its circle of radius r reaches.
    void Defer(int i, int j, int r) {
        // Turns the circle's bounding square into a range of cells held inside the window. With
        // tiles of 7 pixels, radius 6 spans -3 to 9 from the tile's left edge and reaches one
        // neighbour on each side; radius 3 spans 0 to 6 and defers nothing.
        const int mid = m_.size / 2;
        const int left = PixelX(i) + mid - r, right = PixelX(i) + mid + r;
        const int top = PixelY(j) + mid - r, bottom = PixelY(j) + mid + r;
        const int a0 = std::max(0, FloorDiv(left - m_.left, m_.size));
        const int a1 = std::min(cols_ - 1, FloorDiv(right - m_.left, m_.size));
        const int b0 = std::max(0, FloorDiv(top - m_.top, m_.size));
        const int b1 = std::min(rows_ - 1, FloorDiv(bottom - m_.top, m_.size));
        // Only cells later in column order are marked; earlier ones are drawn before this circle
        // in either pass.
        for (int a = a0; a <= a1; ++a)
            for (int b = b0; b <= b1; ++b)
                if (a > i || (a == i && b > j)) cells_[a][b].deferred = true;
    }
    // Rounds down where C++ division rounds towards zero: -3 / 7 must give cell -1, not 0. b has
    // to be positive.
    static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    MapLayout m_;
    int alpha_;
    int cols_ = 0, rows_ = 0;
    Cell cells_[kMaxSide][kMaxSide];
};

// Lays three layers over the camp map: icons of revealed cells, the heroine's cursor, and lines
// joining warp pairs. Each sets its own blend strength, and the caller resets the mode afterwards.
void DrawCampLayers(DungeonSession* s, const MapLayout& m, int cx, int cy, double centreX, double centreY, int hx,
                    int hy, double strength) {
    // The pixel centre of the middle tile, from which positions are measured as (x - centreX) ×
    // size. The camp layout gives 107 + 210 + 3.5 = 320.5 across and 116 + 154 + 3.5 = 273.5 down.
    const double mx = m.left + m.cols * m.size + m.size / 2.0, my = m.top + m.rows * m.size + m.size / 2.0;
    // Pulses between 40 and 216, times strength, over 100 frames; the cursor below does the same
    // in 50.
    SetBlendMode(1, static_cast<int>((TableCos(2 * kPi * SceneFrameCount / 100) * 88 + 128) * strength));
    for (int x = cx - m.cols; x <= cx + m.cols; ++x) {
        for (int y = cy - m.rows; y <= cy + m.rows; ++y) {
            // Inside guards the index into cells, and the value test keeps icons of undiscovered
            // cells hidden.
            if (!Inside(s, x, y) || MiniMapValue(s, x, y) <= 0) continue;
            const int icon = MapIconOf(s->cells[x * kFloorGridSize + y]);
            if (icon < 0) continue;
            DrawGraphRotated(mx + (x - centreX + 0.6) * m.size, my + (y - centreY + 0.6) * m.size, 1.0, 0,
                             GmIconImages[icon], 1, 0);
        }
    }
    SetBlendMode(1, static_cast<int>((TableCos(2 * kPi * SceneFrameCount / 50) * 88 + 128) * strength));
    const int heroine = NOWCHARACTER == 1 ? 1 : 0;
    DrawGraphRotated(mx + (hx - centreX) * m.size, my + (hy - centreY) * m.size, 1.0, 0, CursorCharaImages[heroine],
                     1, 0);
    SetBlendMode(1, static_cast<int>(strength * 190));
    // The first end found of each pair, or -1 until one is met; the line is drawn when the other
    // end turns up.
    int firstX[kWarpPairs], firstY[kWarpPairs];
    std::fill(firstX, firstX + kWarpPairs, -1);
    std::fill(firstY, firstY + kWarpPairs, -1);
    const bool blink = PositiveMod(SceneFrameCount, 6) >= 3;
    // Scans the whole floor rather than the window, so a line is still drawn when one of its ends
    // lies outside the visible part.
    for (int x = 0; x < s->width; ++x) {
        for (int y = 0; y < s->height; ++y) {
            const int code = s->cells[x * kFloorGridSize + y];
            // Unrevealed ends are skipped, so a pair gets its line only once both ends are on the
            // minimap.
            if (code < kCellWarpFirst || code > 299 || MiniMapValue(s, x, y) <= 0) continue;
            const int pair = code - kCellWarpFirst;
            if (firstX[pair] < 0) {
                firstX[pair] = x;
                firstY[pair] = y;
                continue;
            }
            // The line blinks while the map is centred exactly on either end of the pair.
            const bool atCentre = (firstX[pair] == centreX && firstY[pair] == centreY) || (x == centreX && y == centreY);
            const uint32_t colour = atCentre && blink ? PackColor(160, 160, 255) : PackColor(0, 0, 255);
            DrawThickLine(colour, mx + (firstX[pair] - centreX) * m.size, my + (firstY[pair] - centreY) * m.size,
                          mx + (x - centreX) * m.size, my + (y - centreY) * m.size, 2.0);
        }
    }
}
}  // namespace

void DrawMiniMap(DungeonSession* s, int mode, bool centreOnHeroine, double centreX, double centreY,
                 double strength) {
    if (!s) return;
    const CharState* heroine = s->player;
    // floor before the cast, because a plain cast rounds towards zero and would put -0.5 in cell 0
    // instead of -1.
    const int hx = heroine ? static_cast<int>(std::floor(heroine->x)) : 0;
    const int hy = heroine ? static_cast<int>(std::floor(heroine->y)) : 0;
    if (centreOnHeroine) {
        centreX = hx;
        centreY = hy;
    }
    const int cx = static_cast<int>(std::floor(centreX)), cy = static_cast<int>(std::floor(centreY));
    const int hold = ButtonHoldCounters.A;
    // Once A has been held for more than 30 frames the large map replaces any mode, and the screen
    // behind it darkens over 30 more: hold 45 gives 100, and from 60 on it stays at 200.
    if (hold > 30) {
        SetBlendMode(1, std::min(200, (hold - 30) * 200 / 30));
        DrawRectShape(0, 0, 640, 480, PackColor(0, 0, 0), 1);
        mode = 2;
    }
    // The camp menu's layout is the default; mode 1 replaces both layout and alpha, while mode 2
    // keeps the alpha taken from strength.
    MapLayout m{7, 30, 22, 107, 116};
    int alpha = static_cast<int>(strength * 250);
    if (mode == 1) {
        m = {5, 22, 22, 395, 210};
        alpha = 120;
    } else if (mode == 2) {
        m = {10, 22, 22, 95, 20};
    }
    const bool playModes = mode == 1 || mode == 2;
    // Has to precede cells.Draw, which takes this blend as already set.
    SetBlendMode(1, alpha);
    MapCells cells(s, m, cx, cy, hx, hy, alpha, playModes);
    cells.Draw();
    if (!playModes) DrawCampLayers(s, m, cx, cy, centreX, centreY, hx, hy, strength);
    // Back to the plain mode, so later drawing is not blended with the map's strength.
    SetBlendMode(0, 255);
}

void UseMergedMiniMapTiles(bool merged) { MergedTiles = merged; }

// Works out how dark the floor still is after its lights, finds the light's centre on the screen,
// and lays one or two stretched images there with black around them.
void DrawDarknessOverlay(DungeonSession* s) {
    if (!s || s->darkness <= 0) return;
    int d = s->darkness;
    // Each light takes off its age while younger than 60, then 60, and from age 1661 an amount
    // fading from 59 to 0 at 1900. Darkness 100 with lights aged 30 and 1700 leaves 100 - 30 - 50
    // = 20.
    for (const LightTimer& light : s->lightTimers) {
        const int t = light.age;
        if (t < 0) continue;
        if (t < 60) d -= t;
        else if (t <= 1660) d -= 60;
        else d -= (1900 - t) / 4;
    }
    if (d <= 0) return;
    const CharState* heroine = s->player;
    const double hx = heroine ? heroine->x : FieldCamera.centreX, hy = heroine ? heroine->y : FieldCamera.centreY;
    // The centre lies beyond the camera, away from the heroine, by half her distance from it:
    // heroine at 10 and camera at 12 give 13.
    const double lx = 1.5 * FieldCamera.centreX - 0.5 * hx, ly = 1.5 * FieldCamera.centreY - 0.5 * hy;
    // The result lands in slot 0 of FieldView, replacing what was there, and is read back just
    // below.
    FieldView.Project(0, (lx - FieldCamera.centreX) * 64 + 660, (ly - FieldCamera.centreY) * 64 + 575,
                      heroine ? heroine->z : 0.0);
    const int sx = static_cast<int>(FieldView.slots[0].x), sy = static_cast<int>(FieldView.slots[0].y);
    // Draws the image as a square of side 2 × half round the centre. part 0 … 1 follows a quarter
    // sine wave up to full strength: 0.5 gives about 0.71, or 180 of 255.
    auto circle = [&](int half, double part) {
        const double angle = kPi / 2 * std::clamp(part, 0.0, 1.0);
        // Zero is handled apart so that the strength is exactly 0 there, without relying on the
        // table's value.
        const double a = angle == 0 ? 0.0 : TableCos(angle - kPi / 2);
        SetBlendMode(11, static_cast<int>(a * 255));
        const int l = sx - half, t = sy - half, r = sx + half, b = sy + half;
        DrawGraphStretched(l, t, r, b, DarkenImage, 0);
        const uint32_t black = PackColor(0, 0, 0);
        // Black fills the screen outside the square. The side strips take the full height and the
        // other two only the width between them, so no strip overlaps another and darkens it
        // twice.
        if (l > 0) DrawRectShape(0, 0, l, 480, black, 1);
        if (t > 0) DrawRectShape(l, 0, r, t, black, 1);
        if (r <= 640) DrawRectShape(r, 0, 640, 480, black, 1);
        if (b <= 480) DrawRectShape(l, b, r, 480, black, 1);
    };
    // The wide image grows to full strength at d = 60 and fades out by 120, while the narrow one
    // comes in from 60 and is full from 120 on. At d = 90 both have part 0.5, which makes the
    // change gradual.
    if (d < 120) circle(256, 1 - std::abs(60 - d) / 60.0);
    if (d > 60) circle(190, (d - 60) / 60.0);
    SetBlendMode(0, 255);
}
