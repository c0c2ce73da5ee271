// The status and hit-flash tints and the three drawing operations that put
// them on a character's sprite.
#include "characters/status_draw.h"

#include "characters/char_effects.h"
#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "core/game_state.h"
#include "dungeon/session.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"

#include <algorithm>

namespace {
struct PhaseTint {
    int phase;
    StatusTint tint;
};
// A repeating flash of m frames, with c shifting where this status stands in its cycle. Only the
// first count entries are read, and an entry's phase must be below m to be shown.
struct StatusFlash {
    int c;
    int m;
    int count;
    PhaseTint entries[7];
};

constexpr StatusFlash kStatusFlashes[10] = {
    {10, 17, 4, {{0, {120, 255, 140, 0}}, {2, {190, 80, 230, 0}}, {7, {100, 140, 100, 0}}, {9, {230, 10, 150, 0}}}},
    {21, 6, 3, {{0, {255, 30, 0, 0}}, {2, {255, 200, 100, 1}}, {3, {255, 200, 20, 0}}}},
    {32, 7, 2, {{0, {0, 0, 230, 0}}, {2, {70, 200, 255, 1}}}},
    {43, 13, 3, {{0, {255, 255, 0, 1}}, {2, {0, 0, 255, 1}}, {4, {0, 0, 200, 0}}}},
    {54, 21, 1, {{0, {255, 0, 200, 0}}}},
    {65, 43, 2, {{0, {50, 50, 200, 0}}, {1, {0, 0, 130, 0}}}},
    {76, 11, 7,
     {{0, {255, 40, 70, 0}}, {1, {25, 30, 190, 0}}, {3, {210, 40, 240, 1}}, {5, {10, 200, 20, 0}},
      {6, {10, 0, 240, 1}}, {7, {30, 240, 140, 1}}, {9, {0, 10, 30, 0}}}},
    {87, 16, 3, {{0, {255, 0, 30, 0}}, {4, {255, 10, 40, 1}}, {8, {145, 0, 0, 0}}}},
    {98, 16, 3, {{2, {30, 0, 255, 0}}, {6, {40, 10, 240, 1}}, {10, {0, 0, 130, 0}}}},
    {109, 13, 2, {{0, {150, 150, 170, 0}}, {1, {190, 190, 210, 0}}}},
};

// Zero passes means one ordinary draw with the tint; white then leaves the sprite unchanged.
constexpr StatusTint kWhite = {255, 255, 255, 0};
// The row is the hit effect kind and the column the frame of its cycle. Kind 0 has four frames,
// kind 6 has five and the others eight; the unfilled columns are black and must stay outside the
// cycle lengths in GetStatusTint.
constexpr StatusTint kHitFlashes[7][8] = {
    {kWhite, kWhite, {255, 100, 100, 0}, {190, 30, 30, 0}},
    {kWhite, {255, 200, 0, 1}, {130, 110, 110, 0}, {150, 30, 30, 0}, {250, 220, 0, 2}, {160, 155, 0, 2},
     {190, 40, 40, 0}, {120, 100, 100, 0}},
    {kWhite, {50, 60, 255, 1}, {20, 130, 255, 1}, {20, 190, 255, 2}, {60, 60, 255, 0}, {10, 10, 90, 0},
     {100, 220, 255, 2}, {60, 220, 225, 1}},
    {kWhite, {0, 10, 255, 0}, {255, 255, 0, 0}, {190, 220, 0, 0}, {40, 40, 0, 0}, {180, 200, 0, 1},
     {0, 0, 255, 0}, {0, 0, 255, 1}},
    {kWhite, {255, 80, 80, 0}, {200, 130, 0, 1}, {160, 100, 0, 0}, {230, 120, 0, 0}, {200, 180, 0, 1},
     {60, 40, 0, 0}, {190, 100, 0, 0}},
    {kWhite, {0, 0, 255, 0}, {90, 150, 255, 2}, {40, 20, 255, 1}, {0, 255, 255, 0}, {180, 180, 200, 2},
     {0, 255, 255, 0}, {110, 120, 140, 2}},
    {kWhite, {70, 0, 130, 0}, {200, 0, 255, 1}, {70, 20, 130, 0}, {30, 0, 20, 0}},
};
constexpr int kBlindFadeIn = 14;
// Hold and return add up to 700 frames, the length of the darkness status in kStatusEnd. Change
// them together, or sprites will jump in brightness when the status ends.
constexpr int kBlindHold = 660;
constexpr int kBlindReturn = 40;

// Draws the sprite once, then adds extra tinted passes in additive mode. With passes at 2 and
// tintFirst false, the plain sprite is drawn first and one glowing copy goes over it.
template <typename DrawFn>
void DrawWithTint(int alpha, int blendMode, const StatusTint& t, bool tintFirst, DrawFn draw) {
    SetBlendMode(blendMode, alpha);
    if (tintFirst || t.passes == 0) SetDrawTint(t.r, t.g, t.b);
    draw();
    for (int pass = 1; pass < t.passes; ++pass) {
        // Blend mode and tint stay set between passes, so setting them once is enough.
        if (pass == 1) {
            SetBlendMode(kit::kBlendAdd, alpha);
            SetDrawTint(t.r, t.g, t.b);
        }
        draw();
    }
    // Restores the neutral state for whatever is drawn next. The untinted first draw above also
    // relies on the tint being white on entry.
    SetBlendMode(kit::kBlendNone, 255);
    SetDrawTint(255, 255, 255);
}
}  // namespace

// Picks one tint by priority: the heroine's darkness, then the character's own statuses in number
// order, then the hit flash, then white.
StatusTint GetStatusTint(const DungeonSession* session, const CharState& c) {
    const CharState* heroine = session ? session->characters[0] : nullptr;
    // While the heroine is in darkness, characters with an ownerId of 0 or more turn black, which
    // hides their other tints.
    if (heroine && heroine->StatusRuns(kStatusDarkness) && c.stats && c.stats->ownerId >= 0) {
        const long long t =
            static_cast<long long>(PlayFrame) - heroine->statusTimers[kStatusDarkness] + kStatusStartOffset;
        long long v = 0;
        // Brightness falls from 255 to 0 over 14 frames, stays at 0 up to frame 660 and rises
        // again over 40. Frame 7 gives 128 and frame 680 gives 127.
        if (t <= kBlindFadeIn) v = 255 - t * 255 / kBlindFadeIn;
        else if (t > kBlindHold) v = (t - kBlindHold) * 255 / kBlindReturn;
        const int level = static_cast<int>(std::clamp<long long>(v, 0, 255));
        return {level, level, level, 0};
    }
    for (int n = 0; n < 10; ++n) {
        if (!c.StatusRuns(n)) continue;
        const StatusFlash& f = kStatusFlashes[n];
        // The id keeps characters from flashing in step. For id 0 with poison, play frame 7 gives
        // (0 + 10 + 7) mod 17 = 0, the first entry.
        const int phase = PositiveMod(static_cast<long long>(c.id) + f.c + PlayFrame, f.m);
        // A status with no entry for this phase lets the next running status, or the hit flash,
        // show through. That is how several tints mix over time.
        for (int i = 0; i < f.count; ++i) {
            if (f.entries[i].phase == phase) return f.entries[i].tint;
        }
    }
    if (c.hitEffectTimer >= 0 && c.hitEffectTimer < 180) {
        // The cast turns a negative kind into a large number, -1 into 255, so the single upper
        // test also keeps it out of the table.
        const int kind = static_cast<uint8_t>(c.hitEffectKind);
        if (kind <= 6) {
            const int n = kind == 6 ? 5 : kind == 0 ? 4 : 8;
            return kHitFlashes[kind][PositiveMod(static_cast<long long>(c.id) + 10 + PlayFrame, n)];
        }
    }
    return kWhite;
}

void DrawCharacterStatusRota(const DungeonSession* session, double x, double y, const CharState& c, int alpha,
                             int image, int transparent, int mirror, int blendMode, double scale, double angle) {
    const StatusTint t = GetStatusTint(session, c);
    const double sx = x + c.shakeX, sy = y + c.shakeY;
    DrawWithTint(alpha, blendMode, t, false,
                 [&] { DrawGraphRotated(sx, sy, scale, angle, image, transparent, mirror); });
}

void DrawCharacterStatusRota2(const DungeonSession* session, double x, double y, const CharState& c, int alpha,
                              double pivotX, double pivotY, int image, int mirror, int blendMode, double scale,
                              double angle) {
    const StatusTint t = GetStatusTint(session, c);
    const double sx = x + c.shakeX, sy = y + c.shakeY;
    // Unlike the other two operations, this one tints the first draw even when the tint asks for
    // extra passes.
    DrawWithTint(alpha, blendMode, t, true, [&] {
        DrawGraphRotatedAbout(sx, sy, pivotX, pivotY, scale, angle, image, 1, mirror);
    });
}

void DrawCharacterStatusQuad(const DungeonSession* session, const CharState& c, int x1, int y1, int x2, int y2,
                             int x3, int y3, int x4, int y4, int image, int transparent, int blendMode, int alpha) {
    const StatusTint t = GetStatusTint(session, c);
    const int ox = c.shakeX, oy = c.shakeY;
    // The same shake moves all four corners, so the quad shifts without changing shape.
    DrawWithTint(alpha, blendMode, t, false, [&] {
        DrawGraphQuad(x1 + ox, y1 + oy, x2 + ox, y2 + oy, x3 + ox, y3 + oy, x4 + ox, y4 + oy, image, transparent);
    });
}
