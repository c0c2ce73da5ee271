// The Uni drawn as one sprite that swells through the burst's stages and
// flashes ever faster; the Draw advances the stages.
#include "enemies/uni.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "kit/blend.h"

#include <algorithm>
#include <cmath>

namespace {
// Picks a picture, a scale and a flash rate from the action band, then draws the sprite and, on
// flash frames, two additive copies over it. Burst enters at 0x1000; from there the staged bands
// hand on to each other by writing actionCode, and 0x5000 loops. Skipping Draw would therefore
// hold the burst's look at its stage.
constexpr double kPi = 3.14159265358979323846;

// Rises fast, then levels off at 1: half way in, it already gives about 0.71. The clamp holds the
// full size once a stage outlasts its swelling time.
double Ease(double v) { return TableSin(kPi / 2.0 * std::clamp(v, 0.0, 1.0)); }

// entry indexes UniImages, m multiplies the projected scale, and c is the length in frames of each
// lit and each dark spell, with 0 for no flashing.
struct Stage {
    int entry;
    double m;
    int c;
};
}  // namespace

void ENK_Uni::Draw(DungeonSession* session, int) {
    const int variant = KindDb->ownerId % 40;
    if (variant != 0) return;
    int n = ActionFrames(*this);
    const int a = ActionBand(*this);
    Stage st{0, 1.4, 0};
    // A staged band moves on to `next` once its frame index reaches `count`;
    // the frame of the change shows entry 0.
    const auto staged = [&](int perFrame, std::initializer_list<int> entries, int next) {
        const int k = n / perFrame;
        if (k >= static_cast<int>(entries.size())) {
            actionCode = next;
            return 0;
        }
        return entries.begin()[k];
    };
    switch (a) {
    case 0x1000:
        // Seven entries of 10 frames last 70 frames, while the swelling from 1.4 to 1.582 is done
        // after 40. The next stage begins at 1.12, so the sprite shrinks suddenly and swells
        // again.
        st = {staged(10, {0, 1, 2, 2, 0, 1, 2}, 0x2000), 1.4 * (1.0 + 0.13 * Ease(n / 40.0)), 12};
        break;
    case 0x2000: st = {staged(9, {0, 1, 2}, 0x3000), 1.12 + 1.4 * 0.43 * Ease(n / 38.0), 9}; break;
    case 0x3000: st = {staged(6, {0, 1, 2, 3}, 0x4000), 1.26 + 1.4 * 0.73 * Ease(n / 24.0), 7}; break;
    case 0x4000: st = {staged(5, {0, 1, 2, 3}, 0x5000), 1.512 + 1.4 * 0.6 * Ease(n / 18.0), 5}; break;
    case 0x5000: {
        int k = n / 4;
        if (k > 3) k = (k - 4) % 4;
        // Folds the count into one 16-frame round and keeps its phase: n = 50 becomes 2, still
        // with k = 0.
        if (n >= kFrameGuard) actionCode = a + (n = n % 4 + 4 * k);
        static constexpr int kEntries[] = {1, 2, 3, 3};
        st = {kEntries[k], 1.96 + 1.4 * 0.53 * Ease(n / 69.0), 4};
        break;
    }
    case 0x20000:
    case 0x25000: st = {4, 1.4, 0}; break;
    default: {
        int k = n / 8;
        if (k > 6) k = (k - 7) % 7;
        if (n >= kFrameGuard) actionCode = a + (n = n % 8 + 8 * k);
        static constexpr int kEntries[] = {0, 1, 2, 2, 2, 1, 0};
        // Breathes between 1.232 and 1.568 over 75 frames, apart from the 56-frame picture round.
        st = {kEntries[k], 1.4 * (1.0 + 0.12 * TableCos(2.0 * kPi * n / 75.0)), 0};
        break;
    }
    }
    const KindView v = ProjectEnemy(*this);
    const double angle = actionCode >= 0x25000 && actionCode <= 0x2FFFF ? TumbleDegrees(*this) / 360.0 * 2.0 * kPi
                                                                        : 0.0;
    const int image = UniImages[st.entry];
    const double scale = v.scale * st.m;
    DrawCharacterStatusRota(session, v.x, v.y, *this, 255, image, 1, 0, kit::kBlendAlpha, scale, angle);
    // With c = 12 the glow is on for 12 frames and off for 12; with c = 4 it changes every 4.
    if (st.c != 0 && KindMod(actionTimer / st.c, 2) == 0) {
        for (int i = 0; i < 2; ++i)
            DrawCharacterStatusRota(session, v.x, v.y, *this, 255, image, 1, 0, kit::kBlendAdd, scale, angle);
    }
}
