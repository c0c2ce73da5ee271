// The ghost drawn from its frames, and its ring on the map view.
#include "enemies/ghost.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/graphic_tables.h"
#include "kit/blend.h"
#include "kit/draw_state.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr double kPivotX = 55.0;
constexpr double kPivotY = 73.0;

// The image of a band and frame count; `rewound` is the count that shows the
// same image within the guard (the count itself when it is below it).
struct GhostFrame {
    int image = -1;  // -1: nothing drawn
    bool mirror = false;
    int rewound = 0;
};

GhostFrame PickGhostFrame(int actionCode) {
    // The low twelve bits count frames and the rest names the band of images.
    const int band = actionCode & ~0xFFF;
    const int n = actionCode & 0xFFF;
    GhostFrame g;
    g.rewound = n;
    // Once the count reaches the guard, it is moved back by whole images, keeping its place within
    // the image. If 100 is past the guard in band 0x6000, plain is 33 and shown is 3, so it
    // becomes 100 - 90 = 10, which shows image 3 of the band again.
    auto pick = [&](int perImage, int plain, int shown) {
        if (n >= kFrameGuard) g.rewound = n + (shown - plain) * perImage;
        return shown;
    };
    switch (band) {
    case 0x4000: {
        static constexpr int kLanding[4] = {16, 15, 14, 20};
        g.image = kLanding[pick(3, n / 3, std::min(n / 3, 3))];
        break;
    }
    case 0x5000: g.image = 14 + pick(3, n / 3, std::min(n / 3, 5)); break;
    case 0x6000: {
        const int i = n / 3;
        g.image = 8 + pick(3, i, i > 5 ? KindMod(i - 6, 6) : i);
        break;
    }
    case 0x20000:
    case 0x25000:
        g.image = 21;
        // One image serves the whole band, so a small count does as well.
        if (n >= kFrameGuard) g.rewound = n % 4;
        break;
    case 0x90000: break;
    default: {
        const int i = n / 5;
        // Images 0 to 7 play once, five counts each, then 5, 6 and 7 repeat: i = 8 gives 5 and i =
        // 11 gives 5 again.
        g.image = pick(5, i, i > 7 ? 5 + KindMod(i - 8, 3) : i);
        g.mirror = actionCode >= 0x1000;
        break;
    }
    }
    return g;
}
}  // namespace

void ENK_ghost::Draw(DungeonSession* session, int) {
    const GhostFrame g = PickGhostFrame(actionCode);
    // The shorter count is written back with the band kept. A count growing past 0xFFF would carry
    // into the band bits and change the animation.
    if (g.rewound != (actionCode & 0xFFF)) actionCode = (actionCode & ~0xFFF) | g.rewound;
    if (g.image < 0) return;
    const KindView v = ProjectEnemy(*this);
    DrawCharacterStatusRota2(session, v.x, v.y, *this, 255, kPivotX, kPivotY, GhostImages[g.image], g.mirror ? 1 : 0,
                             kit::kBlendAlpha, v.scale, TumbleAngle(*this));
}

void ENK_ghost::DrawMapMarker(double x0, double y0, double scale, int alpha) {
    if (alpha <= 0) return;
    if (!IsAlive()) alpha = static_cast<int>(TableCos(actionTimer / 26.0 * kTwoPi) * (alpha / 2));
    SetBlendMode(kit::kBlendAlpha, alpha);
    const int r = static_cast<int>(1.24 * scale);
    DrawRing(EnemyMapDotColours[target ? 1 : 0], x0 + x * scale, y0 + y * scale, r, 1.5 * r, 1.0);
    SetBlendMode(kit::kBlendNone, 255);
}
