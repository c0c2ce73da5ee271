// A Gaia block: a cube of the floor's map-chip picture turning about its
// vertical axis, fading in from high above, and its diamond ground mark that
// grows as it comes down.
#include "enemies/gaia.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"

#include <algorithm>
#include <cmath>

namespace {
// Draws a block by projecting its eight turned corners into FieldView's slots and filling the
// three faces that point at the viewer, then its mark as a flat diamond on the floor. Both
// drawings overwrite the same slots, so each must finish reading its corners before anything else
// projects.
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kHalf = 0.8;
constexpr int kMapChipBlock = 4;
// The cube's corners: the top four, then the bottom four.
constexpr double kCorner[8][3] = {{-kHalf, kHalf, kHalf},  {kHalf, kHalf, kHalf},  {kHalf, -kHalf, kHalf},
                                  {-kHalf, -kHalf, kHalf}, {-kHalf, kHalf, -kHalf}, {kHalf, kHalf, -kHalf},
                                  {kHalf, -kHalf, -kHalf}, {-kHalf, -kHalf, -kHalf}};

int SX(int slot) { return FieldView.SlotX(slot); }
int SY(int slot) { return FieldView.SlotY(slot); }
double PlaneX(double x) { return FieldCamera.planeX + (x - FieldCamera.centreX) * kPlanePixelsPerCell; }
double PlaneY(double y) { return FieldCamera.planeY + (y - FieldCamera.centreY) * kPlanePixelsPerCell; }
}  // namespace

// Fades in linearly over the 18 cells above 2: z = 11 gives 127.
int GaiaBlockStrength(double z) { return z > 2.0 ? static_cast<int>((20.0 - z) * 255.0 / 18.0) : 255; }

// The clamp holds the size at 20 above z = 20 and at 115 below the floor; z = 10 gives 67.5.
double GaiaBlockMarkHalfDiagonal(double z) { return 20.0 + 95.0 * std::clamp(1.0 - z / 20.0, 0.0, 1.0); }

void ENK_GaiaBlock::Draw(DungeonSession* session, int) {
    // A square looks the same after each quarter turn, so the angle is cut to that range; the
    // corners then keep their rough places, which the face tests below rely on.
    const double a = std::fmod(spinAngle, kHalfPi);
    const double c = TableCos(a), s = TableSin(a);
    for (int i = 0; i < 8; ++i) {
        const double cx = kCorner[i][0], cy = kCorner[i][1], cz = kCorner[i][2];
        FieldView.Project(i, PlaneX(x + cx * c - cy * s), PlaneY(y + cy * c + cx * s), z + 0.4 + cz);
    }
    const int strength = GaiaBlockStrength(z);
    const int image = MapChipImages[kMapChipBlock];
    auto face = [&](int p, int q, int r, int t) {
        DrawCharacterStatusQuad(session, *this, SX(p), SY(p), SX(q), SY(q), SX(r), SY(r), SX(t), SY(t), image, 0,
                                kit::kBlendAlpha, strength);
    };
    // Of each pair of opposite faces one is drawn, chosen by the screen order of two corners.
    // Faces of a cube that point at the viewer don't overlap, so they need no sorting and the
    // half-transparent picture is never blended twice.
    if (FieldView.slots[3].y < FieldView.slots[0].y) face(3, 2, 1, 0);
    else face(4, 5, 6, 7);
    if (FieldView.slots[1].x < FieldView.slots[2].x) face(1, 2, 6, 5);
    else face(3, 0, 4, 7);
    if (FieldView.slots[0].x < FieldView.slots[1].x) face(0, 1, 5, 4);
    else face(2, 3, 7, 6);
}

void ENK_GaiaBlock::DrawShadow(DungeonSession* session) {
    const CharState* heroine = session ? session->characters[0] : nullptr;
    // The mark is left out while the heroine's darkness status runs; without a session or heroine
    // it is drawn.
    if (heroine && heroine->StatusRuns(kStatusDarkness)) return;
    const double w = GaiaBlockMarkHalfDiagonal(z);
    const double sx = PlaneX(x), sy = PlaneY(y);
    // Height 0 keeps the mark on the floor while the block is still above it; w is in plane pixels
    // and so is added after the conversion from cells.
    FieldView.Project(0, sx + w, sy, 0.0);
    FieldView.Project(1, sx, sy + w, 0.0);
    FieldView.Project(2, sx - w, sy, 0.0);
    FieldView.Project(3, sx, sy - w, 0.0);
    SetBlendMode(kit::kBlendMultiply, 255);
    DrawGraphQuad(SX(0), SY(0), SX(1), SY(1), SX(2), SY(2), SX(3), SY(3), ShadowImage, 0);
    SetBlendMode(kit::kBlendNone, 255);
}
