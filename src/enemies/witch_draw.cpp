// The witch drawn as her body and her hat, two attached parts turned about
// her feet; she spins while she appears, recovers and casts.
#include "enemies/witch.h"

#include "characters/status_draw.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "core/game_state.h"
#include "kit/blend.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kHatEntry = 0;
constexpr int kBodyEntry = 4;
constexpr int kDamageEntry = 22;

struct View {
    int view;
    bool mirror;
};
// Quarter q of her facing: view 0, 1 mirrored, 0 mirrored, 2.
View ViewOf(int q) {
    // The index must be wrapped, since the spin in Draw passes q + 2 - i, which falls below 0 from
    // i = 3 on when q is 0.
    static constexpr View kViews[] = {{0, false}, {1, true}, {0, true}, {2, false}};
    return kViews[KindMod(q, 4)];
}

// Body and hat share this pivot, so one turn angle swings both round the same point and the hat
// stays on her.
SpritePart Part(int image, bool mirror, double angle) {
    SpritePart p;
    p.image = image;
    p.pivotX = 31;
    p.pivotY = 57;
    p.mirror = mirror ? 1 : 0;
    p.angle = angle;
    return p;
}
}  // namespace

void ENK_witch::Draw(DungeonSession* session, int) {
    const int variant = KindDb->ownerId % 40;
    // The ID picks the image row: 400 % 40 is 0 and 401 % 40 is 1. Other variants have no row and
    // draw nothing.
    if (variant < 0 || variant >= kWitchVariants) return;
    const int* row = WitchImages[variant];
    const int band = ActionBand(*this);
    int count = ActionFrames(*this);
    // The frame count shares actionCode with the band, so a count that reaches kFrameGuard is cut
    // to 0 to 31 and written back. Draw changes the enemy's state here.
    if (band < 0x20000 && count >= kFrameGuard) actionCode = band + (count %= 32);
    double turn = 0.0;
    if (actionCode >= 0x25000 && actionCode <= 0x2FFFF && z > 0.0) {
        // While actionTimer and PlayFrame rise together their difference is constant, so one
        // flight keeps one random start angle and actionTimer adds 8.5 degrees a frame.
        const int r = RandomTable[KindMod(static_cast<long long>(id) - actionTimer + PlayFrame, kRandomTableSize)];
        turn = (KindMod(r, 360) + knockDirection * 999.0 + actionTimer * 8.5) / 360.0 * kTwoPi;
    }
    const int blend = band == 0x3000 ? kit::kBlendAdd : kit::kBlendAlpha;
    // Facing is in turns and each quarter is centred on its direction: facing 0 gives 2.5, cut to
    // 2, and facing 0.25 gives 3. The clamp keeps the cast within range.
    const int q = KindMod(static_cast<long long>(std::clamp(std::trunc(4.0 * (facing + 0.625)), -1e9, 1e9)), 4);
    int body = -1;
    bool mirror = ViewOf(q).mirror;
    int alpha = 255;
    // The spin starts with her back to her facing and goes one quarter on at each step. At i = 6
    // it has reached q - 4, the same quarter as q, so holding q from 7 on makes no jump.
    const auto spun = [&](int i, int frame) {
        const View v = ViewOf(i < 7 ? q + 2 - i : q);
        mirror = v.mirror;
        body = row[kBodyEntry + v.view * 6 + frame];
    };
    switch (band) {
    case 0x0000: break;
    case 0x1000:
    case 0x6000: {
        const int i = std::min(count / 6, 9);
        static constexpr int kFrames[] = {3, 3, 3, 3, 3, 3, 3, 0, 1, 2};
        spun(i, kFrames[i]);
        if (band == 0x1000) alpha = std::min(255, count * 255 / 60);
        break;
    }
    case 0x3000:
    case 0x4000:
    case 0x5000: {
        static constexpr int kCycle[] = {0, 1, 2, 1};
        const View v = ViewOf(q);
        body = row[kBodyEntry + v.view * 6 + kCycle[(count / 6) % 4]];
        break;
    }
    case 0x10000: {
        const int i = count / 5;
        spun(i, 3 + i % 3);
        break;
    }
    case 0x20000:
    case 0x25000:
    case 0x26000:
    case 0x27000: {
        const long long tq = static_cast<long long>(std::clamp(std::trunc(-4.0 * (facing + 0.625)), -1e9, 1e9));
        // Damage pictures have two views, each also mirrored. For facing 0, tq is -2 and k is 1:
        // view 1, not mirrored.
        const int k = KindMod(1 - tq, 8) / 2;
        const int frame = band == 0x26000 ? 1 : band == 0x27000 ? 2 : 0;
        static constexpr View kDamage[] = {{0, false}, {1, false}, {1, true}, {0, true}};
        mirror = kDamage[k].mirror;
        body = row[kDamageEntry + kDamage[k].view * 3 + frame];
        break;
    }
    default: break;
    }
    const KindView v = ProjectEnemy(*this);
    if (body != -1) {
        SpritePart bodyPart = Part(body, mirror, 0.0);
        DrawAttachedParts(session, v.x, v.y, *this, alpha, &bodyPart, 1, blend, v.scale, turn);
    }
    // The hat is drawn even when body is -1, as in band 0 where she is only a hat. It stays opaque
    // while the body fades in.
    if (band < 0x20000) {
        SpritePart hat = Part(row[kHatEntry + (count / 8) % 4], mirror, HatSway);
        hat.dy = -static_cast<int>(std::trunc(HatLift));
        DrawAttachedParts(session, v.x, v.y, *this, 255, &hat, 1, blend, v.scale, turn);
    }
    LastBodyImage = body;
    LastBodyMirror = body != -1 && mirror ? 1 : 0;
}
