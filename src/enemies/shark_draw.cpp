// The Shark drawn as one sprite: a set of five frames by its facing, the
// swimming cycle, the open mouth and the snap.
#include "enemies/shark.h"

#include "characters/status_draw.h"
#include "core/graphic_tables.h"
#include "kit/blend.h"

#include <cmath>

// Picks one picture from the variant's row and draws it at the projected position. Knockback shows
// one of two pictures by the sign of the facing; otherwise the facing picks a set of five and the
// action band a frame within it. Long frame counts are folded and written back to actionCode.
void ENK_Shark::Draw(DungeonSession* session, int) {
    const int variant = KindDb->ownerId % 40;
    if (variant < 0 || variant >= kSharkVariants) return;
    const int* row = SharkImages[variant];
    const int band = ActionBand(*this);
    int image = -1;
    if (InKnockbackBand(actionCode)) {
        image = row[facing >= 0.0 ? 15 : 16];
    } else {
        constexpr double kSide = 0.41666666, kFront = 0.0833333333;
        int set = 1;
        // Set 1 serves facings within 30 degrees of 0 or of half a turn.
        if (std::fabs(facing) > kSide || (facing >= -kFront && facing <= kFront)) set = 1;
        else if (facing > kFront) set = 0;
        else set = 2;
        int frame = 0;
        if (band == 0x3000) {
            frame = 3;
        } else if (band == 0x4000) {
            frame = 4;
        } else {
            const int p = band == 0x1000 ? 3 : band == 0x2000 ? 5 : 7;
            int c = ActionFrames(*this);
            // 4 * p is one full cycle, so folding there causes no jump: with p = 3 the cycle lasts
            // 12 frames.
            if (c >= kFrameGuard) actionCode = band + (c %= 4 * p);
            static constexpr int kCycle[] = {0, 1, 2, 1};
            frame = kCycle[(c / p) % 4];
        }
        image = row[set * 5 + frame];
    }
    const KindView v = ProjectEnemy(*this);
    DrawCharacterStatusRota(session, v.x, v.y, *this, 255, image, 1, MirroredFacing(facing) ? 1 : 0,
                            kit::kBlendAlpha, v.scale * KindDb->dp[2], 0.0);
}
