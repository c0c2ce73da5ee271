// The bat drawn as one picture on four corners.
#include "enemies/bat.h"

#include "characters/status_draw.h"
#include "core/graphic_tables.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
}  // namespace

// Picks picture, corners and offset by action band, then projects and draws once. IDs 320 and 321
// give variants 0 and 1; higher IDs draw nothing.
void ENK_bat::Draw(DungeonSession* session, int) {
    const int variant = KindDb->ownerId % 40;
    if (variant < 0 || variant >= kBatVariants) return;
    const int* row = BatImages[variant];
    const int band = ActionBand(*this);
    int n = ActionFrames(*this);
    PartQuad q;
    if (band == 0) {
        // The hanging bat swells in the positive half of a 55-frame sine and rests in the other:
        // near n = 14, g is about 1.2 and the 128-pixel height about 154.
        const double g = 1.0 + 0.2 * std::max(0.0, std::sin(kTwoPi * n / 55.0));
        q.image = row[0];
        q.dy = -44;
        SetQuadCorners(q, -64, -29 * g, 64, 99 * g);
    } else {
        SetQuadCorners(q, -66, -73, 62, 55);
        q.mirror = MirroredFacing(facing) ? 1 : 0;
        switch (band) {
        case 0x5000:
            q.image = row[KindMod(actionTimer, 4) < 2 ? 1 : 2];
            q.dy = static_cast<int>(-3.4 * std::sin(kTwoPi * n / 5.3));
            break;
        case 0x6000: {
            q.image = row[3];
            q.dy = -1;
            const double climb = KindDb->dp[1];
            // A climb length of 0 counts as finished, which avoids dividing by zero.
            const double t = climb > 0.0 ? actionTimer / climb : 1.0;
            q.Scale(1.23 - 0.23 * t, 1.0 + 0.2 * t);
            break;
        }
        case 0x7000:
            // Folding to 8 keeps row[5] showing and stops the 12-bit count from carrying into the
            // band bits, so drawing writes actionCode here.
            if (n >= kFrameGuard) actionCode = band | (n = 8);
            q.image = row[n < 8 ? 4 : 5];
            break;
        case 0x8000:
            if (n >= kFrameGuard) actionCode = band | (n = 5);
            q.image = row[n < 5 ? 7 : 8];
            break;
        case 0x20000:
        case 0x25000: q.image = row[6]; break;
        default: return;
        }
    }
    const KindView v = ProjectEnemy(*this);
    // TumbleAngle tests the state but not hp, so the extra test keeps a living bat upright.
    const double angle = state == -210 && hp <= 0 ? TumbleAngle(*this) : 0.0;
    q.Draw(session, *this, v.x, v.y, v.scale * KindDb->BatSize, angle, 1);
}
