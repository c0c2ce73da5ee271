// The block drawn as a cube of the floor's wall pictures with its face.
#include "enemies/block.h"

#include "characters/status_draw.h"
#include "core/graphic_tables.h"
#include "dungeon/field_view.h"
#include "kit/blend.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
// Half of 64 times the square root of 2, the distance from centre to corner.
constexpr double kHalfDiagonal = 45.254834;  // a 64-pixel square about its centre
constexpr int kWallSideChip = 4;
constexpr int kWallTopChip = 5;

int X(int slot) { return FieldView.SlotX(slot); }
int Y(int slot) { return FieldView.SlotY(slot); }
}  // namespace

void ENK_block::Draw(DungeonSession* session, int) {
    // This projection overwrites vertex slot 0, so it must come before the corners are stored.
    const KindView anchor = ProjectKindPoint(x, y, z);
    const double turns = state > -200 ? knockLift : TumbleDegrees(*this) / 360.0;
    for (int i = 0; i < 4; ++i) {
        // Slots 0-3 take the floor corners and 4-7 the corners above them. The eighth of a turn
        // centres side 3, between corners 3 and 0, on the heading, so the face looks where
        // knockLift points.
        const double a = kTwoPi * turns + kTwoPi / 8.0 + i * kTwoPi / 4.0;
        const double cx = anchor.planeX + kHalfDiagonal * std::cos(a);
        const double cy = anchor.planeY + kHalfDiagonal * std::sin(a);
        FieldView.Project(i, cx, cy, z);
        FieldView.Project(4 + i, cx, cy, z + 1.0);
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // A side whose corner i is not right of corner j on screen is turned away and skipped.
        if (FieldView.slots[i].x <= FieldView.slots[j].x) continue;
        DrawCharacterStatusQuad(session, *this, X(4 + j), Y(4 + j), X(4 + i), Y(4 + i), X(i), Y(i), X(j), Y(j),
                                MapChipImages[kWallSideChip], 0, kit::kBlendAlpha, 255);
        if (i != 3) continue;
        const bool hurt = state <= -200;
        // The face covers its wall side at an opacity from kindValue2: 5 gives 63, 20 gives 255. A
        // hurt face is opaque.
        DrawCharacterStatusQuad(session, *this, X(4), Y(4), X(7), Y(7), X(3), Y(3), X(0), Y(0),
                                BlockImages[hurt ? 1 : 0], 1, kit::kBlendAlpha, hurt ? 255 : kindValue2 * 255 / 20);
    }
    // The top goes on last, over the sides.
    DrawCharacterStatusQuad(session, *this, X(5), Y(5), X(6), Y(6), X(7), Y(7), X(4), Y(4), MapChipImages[kWallTopChip],
                            0, kit::kBlendAlpha, 255);
}
