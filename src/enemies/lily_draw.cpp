// The lily drawn from eight parts: base, stem, leaves, four petals and the
// head; turned away from the viewer the stem and head change places.
#include "enemies/lily.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "kit/blend.h"

#include <algorithm>
#include <cmath>

namespace {
// Builds the lily's picture on each draw call. The action band picks a pose, the pose fills slots
// of an eight-part array, and DrawAttachedParts gets the whole array with one position, scale and
// angle. Sway comes from a phase made of the enemy's id and the play frame, so it needs no stored
// state. Drawing also changes the enemy: a frame count that reaches kFrameGuard is folded back
// into its cycle and written to actionCode.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The stem frames: attachment point of the head and the stem's centre.
constexpr int kStemBx[14] = {8, 12, 13, 12, 10, 8, 6, 4, 6, 13, 14, 15, 6, 3};
constexpr int kStemBy[14] = {4, 4, 5, 5, 7, 9, 8, 7, 5, 9, 7, 4, 9, 14};
constexpr int kStemSx[14] = {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 18, 18};
constexpr int kStemSy[14] = {28, 28, 28, 28, 28, 28, 28, 28, 28, 41, 41, 41, 28, 28};
// The aiming head's frames, 5 draw frames each: a blink now and then.
constexpr int kAimHead[24] = {0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 1, 2};

SpritePart Part(int image, int dx, int dy, int cx, int cy, bool mirror, double angle) {
    SpritePart p;
    p.image = image;
    p.dx = dx;
    p.dy = dy;
    p.pivotX = cx;
    p.pivotY = cy;
    p.mirror = mirror ? 1 : 0;
    p.angle = angle;
    return p;
}
}  // namespace

void ENK_lily::Draw(DungeonSession* session, int) {
    // IDs start at 220; this range check must come before LilyImages is indexed.
    const int v = KindDb->ownerId - 220;
    if (v < 0 || v >= kLilyVariants) return;
    const int* row = LilyImages[v];
    const bool m = MirroredFacing(facing);
    const int s = facing < 0.0 ? 1 : 0;
    const int band = ActionBand(*this);
    int n = ActionFrames(*this);
    // 16 frames of offset per id keep neighbouring lilies from swaying in step. The long long
    // factor makes the multiplication 64-bit.
    const long long phase = 16LL * id + PlayFrame;
    SpritePart parts[8];
    parts[0] = Part(row[0], 0, 3, 33, 8, false, 0.0);
    if (band == 0x20000 || band == 0x25000) {
        parts[1] = Part(row[9 + s], 0, 0, 33, 64, m, 0.0);
    } else if (band == 0) {
        // One sway takes 133 frames and tilts the part by about 4.7 degrees either way.
        const double phi = kTwoPi * static_cast<double>(phase) / 133.0;
        const double theta = 0.08168140899333462 * std::cos(phi);
        parts[1] = Part(row[61], 0, 0, 17, 29, false, theta);
        // Keeps the second part 29 pixels from the first along its tilted axis: at theta 0 the
        // offset is (0, -29), straight up.
        parts[2] = Part(row[62], static_cast<int>(29 * std::cos(theta - kPi / 2)),
                        static_cast<int>(29 * std::sin(theta - kPi / 2)), 32, 37, false,
                        theta + 0.03769911184307752 * std::cos(phi));
    } else if (band == 0x1000) {
        // 18 to 23 all divide to picture step 3, so the folded count holds the last picture. The
        // inner assignment also updates n for the next line.
        if (n >= kFrameGuard) actionCode = band | (n = 18 + n % 6);
        parts[1] = Part(row[1 + std::min(n / 6, 3)], 0, 0, 34, 64, m, 0.0);
    } else {
        if (n >= kFrameGuard) {
            // Each fold lands on a count that selects the same pictures as before. In band 0x5000
            // a count of 250 becomes 130: both give entry 2 of kAimHead.
            if (band == 0x5000) n = 120 + 5 * ((n / 5 - 24) % 24) + n % 5;
            else if (band == 0x6000) n = 15 + n % 5;
            else if (band == 0x7000) n = 16 + n % 8;
            else n %= 5;
            actionCode = band | n;
        }
        const double w = WrapTurn(facing - 0.25);
        // The column is the distance from a facing of 0.25 in eighths of a turn: 0.25 gives 0 and
        // a facing of 0 gives 2. The clamp catches exactly half a turn, which would give 4.
        const int c = static_cast<int>(std::clamp(std::trunc(8.0 * std::fabs(w)), 0.0, 3.0));
        int k;
        static constexpr int kShotStem[4] = {4, 9, 10, 11};
        static constexpr int kRecoverStem[3] = {7, 12, 13};
        if (band == 0x6000) k = kShotStem[std::min(n / 5, 3)];
        else if (band == 0x7000) k = kRecoverStem[std::min(n / 5, 2)];
        else k = KindMod((32LL * id + PlayFrame) / 8, 9);
        // Offset from the stem's pivot to its attachment point. Stem frame 0 gives 8 - 12 = -4, or
        // 4 when mirrored, and columns 0 and 3 shorten that to 2.
        int hx = kStemBx[k] - kStemSx[k];
        if (m) hx = -hx;
        if (c == 0 || c == 3) hx = static_cast<int>(hx * 0.66);
        const int hy = kStemBy[k] - kStemSy[k];
        // With s 0 the slots run stem 1, leaves 2, petals 3 to 6, head 7; with s 1 they run head
        // 1, petals 2 to 5, leaves 6, stem 7. Change all four slot formulas together, or parts
        // overwrite each other.
        parts[1 + 6 * s] = Part(row[19 + k], 0, 0, kStemSx[k], kStemSy[k], m, 0.0);
        const double calm = c == 1 || c == 2 ? 0.5 : 1.0;
        const double psi = 0.06283185307179587 * std::cos(kTwoPi * static_cast<double>(phase) / 74.0) * calm;
        parts[s == 0 ? 2 : 6] = Part(row[5 + c], hx, hy, 32, 41, m, psi);
        int headX = hx;
        if (c == 0 || c == 3) {
            // Slides the head sideways as the facing moves within the column. In column 0, w =
            // 0.125 gives 88 * 0.125 - 3 = 8 pixels, to the left unless mirrored.
            const double wa = c == 0 ? std::fabs(w) : 0.5125 - std::fabs(w);
            headX = static_cast<int>(hx + (88.0 * wa - 3.0) * (m ? 1.0 : -1.0));
        }
        int f = 0;
        if (band == 0x5000) f = kAimHead[n / 5 < 24 ? n / 5 : (n / 5 - 24) % 24];
        else if (band == 0x6000) f = 2 + std::min(n / 5, 3);
        else if (band == 0x7000) f = n / 8 < 1 ? 6 : 2;
        parts[s == 0 ? 7 : 1] = Part(row[33 + 7 * c + f], headX, hy, 32, 40, m, 0.0);
        for (int j = 0; j < 4; ++j) {
            const double t = static_cast<double>(phase + 83 * j);
            // The periods of 64, 68, 72 and 76 frames and the 83-frame offsets keep the petals
            // from moving together.
            double alpha = 0.10053096491487339 * std::cos(kTwoPi * t / (64 + 4 * j)) * calm;
            bool mirror = m;
            // Odd petals reuse the picture of the even petal before them, flipped and turned by
            // half a turn, and sit 4 pixels higher.
            if (j % 2 == 1) {
                alpha += kPi;
                mirror = !mirror;
            }
            parts[s == 0 ? 3 + j : 5 - j] = Part(row[11 + 2 * c + j / 2], hx, hy - 4 * (j % 2) - 1, 29, 40, mirror, alpha);
        }
    }
    const KindView view = ProjectEnemy(*this);
    const double scale = v == 1 ? view.scale * 1.4 : (v == 3 ? view.scale * 1.2 : view.scale);
    const double angle = state == -210 && hp <= 0 ? TumbleAngle(*this) : 0.0;
    DrawAttachedParts(session, view.x, view.y, *this, 255, parts, 8, kit::kBlendAlpha, scale, angle);
}
