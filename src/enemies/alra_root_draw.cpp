// The Alra root drawn as a knob on the floor, with its shaft rising out of
// it while it thrusts or holds, and the spear tip on a thrust.
#include "characters/status_draw.h"
#include "core/graphic_tables.h"
#include "enemies/alra.h"
#include "enemies/alra_root.h"
#include "kit/blend.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kThrustHeights[5] = {27, 53, 89, 108, 128};
// The remainder after 100 is the stem picture, and 100 or more means no spear tip: 106 gives
// picture 6 without a tip, and 100 gives 0, so only the knob shows.
constexpr int kRise[12] = {100, 106, 107, 108, 109, 110, 111, 112, 103, 102, 101, 100};
constexpr int kHold[5] = {111, 112, 112, 111, 112};

// Entry f / p of a list, folding a long frame count back onto the same entry.
int Pick(int& actionCode, int f, int p, int entry) {
    if (f >= kFrameGuard) actionCode = (actionCode & ~0xFFF) | (p * entry + f % p);
    return entry;
}
}  // namespace

void ENK_AlraRoot::Draw(DungeonSession* session, int) {
    if (KindDb->ownerId % 40 != 0) return;
    const int a = ActionBand(*this);
    const int f = ActionFrames(*this);
    const KindView v = ProjectEnemy(*this);
    const int d = a == 0 ? 8 : 4;
    const int knob = Pick(actionCode, f, d, (f / d) % 4);
    DrawCharacterStatusRota2(session, v.x, v.y, *this, 255, 24, 26, AlraImages[kAlraRootImage + knob], 0,
                             kit::kBlendAlpha, 2.5 * v.scale, 0.0);
    int n = 0;
    bool listed = false;
    // The thrust climbs one picture a frame to 5 and the withdrawal steps back the same way,
    // reaching 0 at frame 5, when only the knob is left.
    if (a == 0x2000) n = std::min(f, 5);
    else if (a == 0x3000) n = std::max(5 - f, 0);
    else if (a == 0x5000 || a == 0x15000) {
        n = kRise[Pick(actionCode, f, 3, std::min(f / 3, 11))];
        listed = true;
    } else if (a == 0x6000 || a == 0x7000 || a == 0x16000 || a == 0x17000) {
        n = kHold[Pick(actionCode, f, 2, (f / 2) % 5)];
        listed = true;
    }
    const int m = n % 100;
    if (m <= 0) return;
    const bool mirrored = listed && a >= 0x10000;
    PartQuad q;
    ENK_Alra::InitPartRecord(q);
    q.image = AlraImages[kAlraStemImage + m - 1];
    int length = 0;
    if (m <= 5) {
        length = kThrustHeights[m - 1];
        // The centre stays 4 above the bottom edge whatever the length, so a longer shaft grows
        // upward from the knob.
        q.SetRect(16, length, 8, length - 4);
    } else {
        q.SetRect(63, 115, 18, 114);
        q.Scale(1.5, 1.0);
        // -1 means no hold. The holder counts up and the partner down, so the absolute value lets
        // both shafts stretch alike, by up to 1.4.
        if (HoldTimer != -1) q.Scale(1.0, 1.0 + 0.4 * std::fabs(std::cos(kTwoPi * std::abs(HoldTimer) / 53.335)));
        if (a == 0x7000 || a == 0x17000)
            q.Scale(1.0, 1.0 + 0.7 * std::sin(std::clamp(f / 25.023, 0.0, 1.0) * kPi / 2.0));
    }
    if (mirrored) {
        for (auto& c : q.corners) c[0] = -c[0];
    }
    q.Draw(session, *this, v.x, v.y, 1.2 * v.scale, 0.0, 1);
    // Only thrust pictures carry the tip, set near the top of the shaft: length 89 at scale 1 puts
    // it 72 above the floor point.
    if (n < 100) {
        const double tip = 0.054663712172462395 * std::cos(kTwoPi * actionTimer / 7.1);
        DrawCharacterStatusRota2(session, v.x, v.y - (length - 29) * 1.2 * v.scale, *this, 255, 16, 27,
                                 AlraImages[kAlraSpearImage], 0, kit::kBlendAlpha, 1.2 * v.scale, tip);
    }
}
