// The floor mark of a special room cell: a hovering glow in the room's
// colours, rising sparks, the room's icon and a pulse.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Draws the mark over a special room's cell in layers. GetSpecialRoomColours turns a room type
// into images, two colours and a hover height for the current PlayFrame; DrawSpecialRoomGlow
// projects the cell at that height and paints glow, sparks, icon and pulse in that order.
// DrawPulsingGlow chains the two. No state is kept between frames here: the motion comes from
// PlayFrame and a random table indexed by cell.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct RoomRow {
    int type;
    const int* images;
    int imageCount;
    int a[3];
    int b[3];
};

const RoomRow kRooms[] = {
    {150, SroomAtkDefUpImages, 3, {254, 97, 55}, {2, 35, 207}},
    {151, SroomSpeedUpImages, 3, {86, 255, 86}, {9, 160, 255}},
    {152, SroomRegeneImages, 3, {255, 90, 113}, {255, 228, 246}},
    {153, SroomHpCureImages, 3, {255, 136, 99}, {255, 225, 168}},
    {154, SroomMpCureImages, 3, {255, 224, 54}, {175, 108, 54}},
    {155, SroomHyperImages, 3, {52, 25, 185}, {255, 127, 163}},
    {156, SroomLightenImages, 3, {254, 43, 20}, {140, 120, 4}},
    {170, SroomProcImages, 2, {255, 65, 213}, {255, 255, 255}},
    {171, SroomMagicStoreImages, 2, {225, 145, 25}, {255, 190, 255}},
    {172, SroomItemStoreImages, 2, {40, 190, 245}, {255, 255, 255}},
};

int Image(const SpecialRoomColours& c, int n) { return n >= 1 && n <= c.imageCount ? c.images[n - 1] : -1; }
}  // namespace

// Types 160-166 borrow the images of 150-156 (163 uses row 153) but get their own colours below.
// An unknown type returns false and leaves out untouched, so the caller must check the result
// before drawing.
bool GetSpecialRoomColours(int type, SpecialRoomColours& out) {
    const int base = type >= 160 && type <= 166 ? type - 10 : type;
    const RoomRow* row = nullptr;
    for (const RoomRow& r : kRooms) {
        if (r.type == base) row = &r;
    }
    if (row == nullptr) return false;
    out.images = row->images;
    out.imageCount = row->imageCount;
    std::copy(row->a, row->a + 3, out.a);
    std::copy(row->b, row->b + 3, out.b);
    if (type >= 160 && type <= 166) {
        // v swings between 0 and 1 every 68 frames, which moves red over 253-255 and blue over
        // 94-229 while green stays at 255.
        const double v = (TableCos(PlayFrame / 68.0 * kTwoPi) + 1.0) / 2.0;
        out.a[0] = static_cast<int>(253 + 2 * v);
        out.a[1] = 255;
        out.a[2] = static_cast<int>(94 + 135 * v);
        std::fill(out.b, out.b + 3, 255);
    }
    out.hover = TableCos(PlayFrame / 175.0 * kTwoPi) * 0.51 + 1.9;
    return true;
}

void DrawSpecialRoomGlow(int cellX, int cellY, int type, const SpecialRoomColours& c) {
    const double x = cellX + 0.5, y = cellY + 0.5, h = c.hover;
    const double s = FieldView.ScaleAtCell(x, y, h);
    ProjectMapPoint(0, x, y, h);
    // Copied now because each spark below projects into the same slot 0; the icon and the pulse
    // still need the cell's own point.
    const double gx = std::trunc(FieldView.slots[0].x), gy = std::trunc(FieldView.slots[0].y);
    SetBlendMode(kit::kBlendAdd, 255);
    SetDrawTint(c.a[0], c.a[1], c.a[2]);
    DrawGraphRotated(gx, gy, (TableCos(PlayFrame / 140.0 * kTwoPi) * 0.7 + 2.2) * s, 0.0, LightballImages[0], 1, 0);
    for (int i = 0; i <= 170; i += 10) {
        const int p = (PlayFrame + i) % 60;
        // The value depends on cell and spark but not on the frame, so a spark repeats its own
        // direction, distance and climb every 60 frames. The mask wraps the index only while the
        // table size is a power of two.
        const int v = RandomTable[(cellX * 7 + cellY * 13 + i) & (kRandomTableSize - 1)];
        ProjectMapPoint(0, x, y, h + ((v % 5551) / 5551.0 * 0.9 + 2.5) * p / 60.0 - 0.07);
        const double dir = (v % 313) / 313.0 * kTwoPi;
        const double sx = FieldView.slots[0].x + (v % 24) * s * TableCos(dir);
        const double sy = FieldView.slots[0].y + (v % 24) * s * TableSin(dir);
        const double f = p / 60.0;
        int tint[3];
        for (int k = 0; k < 3; ++k) {
            // A negative component in b means that the spark keeps a's value there instead of
            // fading towards b.
            const int b = c.b[k] < 0 ? c.a[k] : c.b[k];
            tint[k] = static_cast<int>(c.a[k] + (b - c.a[k]) * f);
        }
        // Full strength up to p = 44 (16 * 1000 / 60 = 266, capped), then fading: 250 at p = 45
        // and 16 at p = 59.
        SetBlendMode(kit::kBlendAlpha, std::min(255, (60 - p) * 1000 / 60));
        SetDrawTint(tint[0], tint[1], tint[2]);
        DrawGraphRotated(std::trunc(sx), std::trunc(sy), (0.55 - f * 0.5) * s, 0.0, LightballImages[1], 1, 0);
    }
    SetBlendMode(kit::kBlendAlpha, 255);
    if (type >= 160 && type <= 169) {
        SetDrawTint(c.a[0], c.a[1], c.a[2]);
        DrawGraphRotated(gx, gy, s, 0.0, Image(c, 2), 1, 0);
    } else {
        SetDrawTint(255, 255, 255);
        DrawGraphRotated(gx, gy, s, 0.0, Image(c, 1), 1, 0);
        SetDrawTint(c.a[0], c.a[1], c.a[2]);
    }
    // Each 19-frame pulse grows from 1.0 to 2.8 times the icon's size while its alpha falls from
    // 255 to 91. It uses the tint that both branches above leave set.
    const double m = (PlayFrame % 19) / 19.0 * 1.9 + 1.0;
    SetBlendMode(kit::kBlendAlpha, static_cast<int>(255 / m));
    DrawGraphRotated(gx, gy, s * m, 0.0, Image(c, type < 170 ? 3 : 2), 1, 0);
    SetBlendMode(kit::kBlendNone, 255);
    SetDrawTint(255, 255, 255);
}

void DrawPulsingGlow(int cellX, int cellY, int type) {
    SpecialRoomColours colours;
    if (!GetSpecialRoomColours(type, colours)) return;
    DrawSpecialRoomGlow(cellX, cellY, type, colours);
}
