// The field's own indicators: the boss title and bars, the switch counter,
// the floor name, then the floating texts.
#include "characters/char_state.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_draw_parts.h"
#include "dungeon/session.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "town/system_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The bar shows shownHp, which is kept in the boss table and creeps towards the real hp by one
// step per call. An empty slot or a dead boss returns before that value is touched.
void DrawBossBar(DungeonSession* s, int i, int F) {
    const int slot = s->bossTable.bossSlots[i];
    if (slot < 0 || slot >= kSessionCharacterCount) return;
    const CharState* boss = s->characters[slot];
    if (!boss || !boss->IsAlive() || boss->maxHp <= 0) return;
    const int maxHp = boss->maxHp, hp = boss->hp;
    // A full bar takes about 150 steps: maxHp 3000 moves 20 at a time. The minimum of 1 keeps bars
    // under 150 hp moving.
    const int step = std::max(1, maxHp / 150);
    int& shown = s->bossTable.shownHp[i];
    // A negative shown value restarts the bar at zero, from where it fills up to hp.
    if (shown < 0) shown = 0;
    const bool flick = (PlayFrame / 2) % 2 != 0;
    const int k = PositiveMod(PlayFrame, 6);
    uint32_t colour = PackColor(60 + 20 * k, std::min(255, 140 + 30 * k), 255 - 15 * k);
    // Filling runs on every call but draining only on odd frames, so losses trail more slowly than
    // gains. The min and max stop the last step from passing hp.
    if (shown < hp) {
        shown = std::min(hp, shown + step);
        if (flick) colour = PackColor(255, 255, 255);
    } else if (shown > hp && PlayFrame % 2 != 0) {
        shown = std::max(hp, shown - step);
        if (flick) colour = PackColor(255, 0, 0);
    }
    // The half width opens from frame 40 to 140 along a quarter sine: at F = 90 it is about 67 of
    // the final 96.
    const int w = F - 40 >= 100 ? 96 : static_cast<int>(96 * TableSin(kPi / 2 * Clamp01((F - 40) / 100.0)));
    const int y = 69 + 6 * i;
    DrawRectShape(518 - w, y, 522 + w, y + 4, StandardColours.Black, 1);
    const double shownPart = std::clamp(static_cast<double>(shown), 0.0, static_cast<double>(maxHp));
    // Rounding up keeps a sliver for the smallest remainder: 1 of 3000 hp at w = 96 is 0.064
    // pixels and draws as 1, while zero stays empty.
    const int length = static_cast<int>(std::ceil(2.0 * w * shownPart / maxHp));
    DrawRectShape(520 - w, y + 1, 520 - w + length, y + 3, colour, 1);
}

void DrawBossDisplay(DungeonSession* s, int F) {
    // The title fades in over 50 frames (F = 25 gives 128). After that its strength follows
    // switchLock below 100, where 70 gives 127.
    if (F < 50) SetBlendMode(1, F * 256 / 50);
    else if (s->switchLock < 100) SetBlendMode(1, (s->switchLock - 40) * 255 / 60);
    DrawGraphAt(419, 38, BossTitleImage, 1);
    SetBlendMode(0, 255);
    // DrawBossBar measures its opening from frame 40, so the bars have no width before this.
    if (F <= 40) return;
    SetBlendMode(1, 220);
    for (int i = 0; i < kBossSlotCount; ++i) DrawBossBar(s, i, F);
    SetBlendMode(0, 255);
}

// The text may hold digits only; DrawSwitchCounter guarantees this by never passing a negative
// number.
void DrawDigits(int x, int y, const char* text, int advance) {
    for (const char* p = text; *p; ++p, x += advance) DrawGraphAt(x, y, DigitsLarge[(*p - '0') % 10], 1);
}

// switchLock packs two values: the hundreds are the count shown and the rest is an animation
// phase, so 340 means count 3 at phase 40. A negative lock shows 0 and runs the closing fade.
void DrawSwitchCounter(DungeonSession* s, int F) {
    const int lock = s->switchLock;
    const int n = lock < 0 ? 0 : lock / 100;
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    const int digits = static_cast<int>(std::strlen(text));
    const int m = std::min(n, 5);
    const int W = CellFontMetrics[2].advance;
    double iconX = 530 - W - 17;
    if (n >= 10) iconX = 530 - 2 * W;
    else if (n == 9) iconX -= (W - 17) * (1 - TableSin(kPi / 2 * Clamp01(PositiveMod(lock, 100) / 40.0)));
    double a = (50 - PositiveMod(lock, 100)) / 50.0;
    if (lock < 0) {
        // A lock of -10 gives (190 - 160) / 40 = 0.75, and -40 gives 0. In this branch the icon
        // fades together with the digits.
        a = (PositiveMod(lock + 200LL, 200) - 160) / 40.0;
        SetBlendMode(1, static_cast<int>(a * 255));
    }
    DrawGraphAt(static_cast<int>(iconX), 79, SwitchImage, 1);
    const int x = 530 - digits * W;
    SetBlendMode(1, static_cast<int>(a * 255));
    DrawDigits(x, 25, text, W);
    SetDrawTint(255, 180, 180);
    // The same digits are drawn again in a tint that pulses between 0 and 190, scaled by a. The
    // period grows with the count, from 70 frames at 1 to 190 at 5 and above, so low counts pulse
    // faster.
    SetBlendMode(2, static_cast<int>((95 * TableCos(kTwoPi * F / (30 * m + 40)) + 95) * a));
    DrawDigits(x, 25, text, W);
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
}

void DrawFloorName(DungeonSession* s, int F) {
    int x = 20, y = 453;
    // The name stays centred until frame 60, then slides to its resting place; F = 70 gives y =
    // 342. At 80 the slide ends exactly on (20, 453), so there is no jump.
    if (F < 80) {
        const double t = std::max(F - 60, 0) / 20.0;
        x = static_cast<int>((320 - s->floorNameWidth / 2.0) * (1 - t) + 20 * t);
        y = static_cast<int>(231 * (1 - t) + 453 * t);
    }
    // On floor 1 the name first appears as eight faint copies, offset by 12 and 24 pixels at F = 0
    // and closing in as F nears 40. The solid name waits until then, hence the return.
    if (GameFloor == 1 && F < 40) {
        SetBlendMode(1, static_cast<int>(5 + 30.0 * F / 40));
        const int d = static_cast<int>(12 * (1 - TableCos(kPi / 2 * (40 - F) / 40)));
        for (int k = 1; k <= 2; ++k) {
            for (int sx = -1; sx <= 1; sx += 2)
                for (int sy = -1; sy <= 1; sy += 2)
                    DrawStringWithFont(x + sx * k * d, y + sy * k * d, s->floorName, s->floorNameColour,
                                       s->floorNameFont);
        }
        SetBlendMode(0, 255);
        return;
    }
    uint32_t colour = s->floorNameColour;
    if (F < 120 && GameFloor > 1 && PositiveMod(SceneFrameCount, 6) < 3) colour = StandardColours.White;
    DrawStringWithFont(x, y, s->floorName, colour, s->floorNameFont);
}
}  // namespace

void DrawFieldIndicators(DungeonSession* s) {
    if (!s) return;
    // Skipping the rest also freezes the boss bars, since shownHp moves only while they are drawn.
    if (SystemMenuOpen) {
        DrawTextEffects(s);
        return;
    }
    const int F = DungeonFrameCounter;
    if (s->bossAlive) DrawBossDisplay(s, F);
    else DrawSwitchCounter(s, F);
    if (s->switchLock < 0) {
        const int frame = PositiveMod(F, 42) / 6;
        // The picture repeats its path every 100 counts of the lock: -100 gives x = 426 and -70
        // gives 30 * 544 / 60 + 426 = 698.
        DrawGraphAt(static_cast<int>(PositiveMod(s->switchLock + 200LL, 100) * 544 / 60.0 + 426), 60,
                    SwitchEndImages[frame], 1);
    }
    DrawFloorName(s, F);
    DrawTextEffects(s);
}
