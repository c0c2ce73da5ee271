/*
 * Turns one HudView snapshot into the heroine's on-screen display, back to front. DrawPlayHud
 * decides what may appear, picks DrawOpening for the swing-in or DrawSettled for normal play, then
 * goes on to texts, portrait, status icons and money. HudColours and faceAlpha carry the opening's
 * fades on to those later steps. The blend mode is shared state handed from helper to helper, so a
 * reordered call can draw in the wrong mode.
 */
#include "characters/player_hud.h"

#include "characters/char_effects.h"
#include "characters/player_hud_parts.h"
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/graphic_tables.h"
#include "dungeon/minimap.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "town/play_records.h"
#include "town/system_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// 体力: %d
const char* const kHudHpFormat = "\x91\xCC\x97\xCD: %d";
// 満腹度:% 3d%%
const char* const kHudFullnessFormat = "\x96\x9E\x95\xA0\x93" "x:% 3d%%";

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr const char* kGameOverLine = "GAME OVER... press Z or X or Escape key.";

bool AtCampMenu(int state) { return state >= 2001 && state <= 2999; }

// The blink of a gauge whose shown value runs behind the real one.
uint32_t BlinkColour(int shown, int real, uint32_t colour, bool blink) {
    // Blink frames show white while the bar still climbs to the real value, dark red while it
    // still falls to it.
    if (!blink || shown == real) return colour;
    return shown < real ? StandardColours.White : PackColor(186, 42, 66);
}

// A bar from x0 of `width` pixels at `ratio`; none when the ratio could
// not be formed.
void DrawBar(int x0, int y0, int y1, double width, double ratio, uint32_t colour) {
    // Ratio gives NaN for a denominator of 0 or less, and converting NaN to int is undefined, so
    // the bar is dropped before the cast.
    if (!std::isfinite(ratio)) return;
    DrawRectShape(x0, y0, static_cast<int>(x0 + width * ratio), y1, colour, 1);
}

double Ratio(double value, double denominator) { return denominator > 0.0 ? value / denominator : NAN; }

struct HudColours {
    uint32_t hp, fullness;
    int textAlpha = 200;
};

// The gauges while the frames swing in on the first frames of floor 1.
void DrawOpening(const HudView& v, const Player* heroine, HudColours& c, int& faceAlpha) {
    // Through frame 40 the frames turn into place with texts and portrait at alpha 0; then ramp
    // rises towards 1 over 30 frames. At n = 55, e is 15: text alpha 100, ramp 0.5, faceAlpha 180.
    const int n = DungeonFrameCounter;
    double ramp = 0.0, a = -0.6981317007977318;
    if (n <= 40) {
        c.textAlpha = 0;
        faceAlpha = 0;
    } else {
        if ((n % 4) / 2 == 1) c.hp = c.fullness = StandardColours.White;
        const int e = n - 40;
        c.textAlpha = 200 * e / 30;
        ramp = std::min(std::max(e / 30.0, 0.0), 1.0);
        faceAlpha = static_cast<int>(255 * std::sin(kPi / 2 * ramp));
        // At ramp 0 this equals the starting value of a, minus 40 degrees, so the turn carries on
        // from the held angle.
        a = 2 * kPi * (40 * std::sin(kPi / 2 * ramp) - 40) / 360;
    }
    const double b = 2 * kPi * (0.22 * std::min(n / 40.0, 1.0) - 0.22);
    DrawGraphRotatedAbout(-42, 126, 0, 142, 1.0, b, FramePanelImages[1], 1, 0);
    const HudPoint ring = OpeningGearRingCentre(a, b);
    DrawItemGearRing(heroine, ring.x, ring.y, 4 * a + b);
    SetBlendMode(1, 200);
    const int h = std::max(v.hp, 0);
    if (h > 0) DrawBar(121, 27, 49, 249.0, ramp * Ratio(h, v.maxHp * PlayerStatBlock.HpFactor), c.hp);
    // std::max returns its first argument when the second is NaN, so a maximum of 0 or less gives
    // an empty bar; swapping the arguments would lose that.
    const double f = std::max(0.0, Ratio(v.fullness, v.maxFullness * PlayerStatBlock.FullnessFactor));
    DrawBar(155, 59, 78, 198.0, ramp * f, c.fullness);
    SetBlendMode(0, 255);
    DrawGraphRotatedAbout(-42, 126, -31, 142, 1.0, b, FramePanelImages[0], 1, 0);
}

// Bar lengths follow the shown values while the blink compares them with the real ones, so a
// change stays visible until the shown value catches up. Negative HP compares as 0.
void DrawSettled(const HudView& v, const Player* heroine, const HudColours& c) {
    DrawGraphAt(-42, -16, FramePanelImages[1], 1);
    DrawItemGearRing(heroine, 115.0, 96.0, 0.0);
    SetBlendMode(1, 200);
    const bool blink = (PositiveMod(DungeonFrameCounter, 4)) / 2 == 1;
    const int h = std::max(v.hp, 0);
    DrawBar(121, 27, 49, 249.0, Ratio(v.shownHp, v.maxHp * PlayerStatBlock.HpFactor),
            BlinkColour(v.shownHp, h, c.hp, blink));
    if (!v.hyper || AtCampMenu(v.state)) {
        const double f = std::max(0.0, Ratio(v.shownFullness, v.maxFullness * PlayerStatBlock.FullnessFactor));
        DrawBar(155, 59, 78, 198.0, f, BlinkColour(v.shownFullness, v.fullness, c.fullness, blink));
    } else {
        // Past counter 850 the gauge pulses between alpha 0 and 240 over 20 frames; before that it
        // holds at 240.
        if (1000 - v.hyperCounter < 150)
            SetBlendMode(2, static_cast<int>(120 * (std::cos(2 * kPi * DungeonFrameCounter / 20.0) + 1)));
        else
            SetBlendMode(2, 240);
        const int m = PositiveMod(PlayFrame, 10);
        SetDrawTint(80, 100 + 12 * m, 255 - 8 * m);
        DrawBar(155, 59, 78, 198.0, 1.0 - v.hyperCounter / 1000.0, StandardColours.White);
        // The tint would otherwise colour the front frame and whatever is drawn after it.
        SetDrawTint(255, 255, 255);
    }
    SetBlendMode(0, 255);
    DrawGraphAt(-11, -16, FramePanelImages[0], 1);
}

void DrawTexts(const HudView& v, int textAlpha) {
    SetBlendMode(1, textAlpha);
    char text[64];
    std::snprintf(text, sizeof text, kHudHpFormat, std::max(v.hp, 0));
    DrawStringWithFont(197, 32, text, StandardColours.White, SmallFont, 0);
    if (!v.hyper) {
        // Rounds up, so 1 to 10 points read as 1% and 0% means none is left. The divisor is fixed:
        // 1500 points read 150% whatever the maximum.
        std::snprintf(text, sizeof text, kHudFullnessFormat, (v.fullness + 9) / 10);
        DrawStringWithFont(203, 62, text, StandardColours.White, SmallFont, 0);
    } else {
        const uint32_t colour = (PlayFrame / 2) % 2 == 0 ? StandardColours.White : PackColor(100, 160, 240);
        DrawStringWithFont(203, 62, "HYPER-MODE!!", colour, SmallFont, 0);
    }
    SetBlendMode(0, 255);
}

// Leaves the blend mode at (1, faceAlpha), which makes the status icons drawn next fade in with
// the portrait.
void DrawPortrait(const HudView& v, int faceAlpha) {
    const HudPortrait p = PortraitPlacement(v, faceAlpha);
    SetBlendMode(11, faceAlpha);
    DrawGraphRotated(53, 49, 1.0, 0.0, FaceBaseImage, 0, 0);
    SetBlendMode(1, faceAlpha);
    DrawGraphRotated(p.x, p.y, p.scale, 0.0, FaceImages[p.image], 1, 0);
}

void DrawStatusIcons(const HudView& v) {
    int ox = 0, oy = 81;
    for (int i = 0; i < kStatusTimerCount; ++i) {
        if (v.statusTimers[i] < 0) continue;
        DrawGraphAt(80 + ox, oy, StatusPanelImages[i], 1);
        ox -= 16;
        // Six icons fill a row from x 80 leftwards to 0, then the next row starts 16 pixels
        // higher; timers below 0 leave no gap.
        if (ox == -96) {
            oy -= 16;
            ox = 0;
        }
    }
}

void DrawMoneyAndRings(const HudView& v, DungeonSession* session, int faceAlpha) {
    SetBlendMode(1, faceAlpha);
    DrawGraphAt(24, 95, ScorePlateImage, 1);
    char text[16];
    std::snprintf(text, sizeof text, "%03d", MoneyShown);
    for (int i = 0; text[i] != '\0'; ++i) {
        // The clamp keeps a minus sign from indexing before DigitsMedium; it draws as 0.
        const int digit = std::clamp(text[i] - '0', 0, 9);
        DrawGraphAt(48 + 9 * i, 98, DigitsMedium[digit], 1);
    }
    const int rings = std::min(PlayerStatBlock.RingSlotCount, kRingSlotCount);
    for (int i = 0; i < rings; ++i) {
        const HudRing ring = RingPlacement(i);
        if (ring.image == kNoRingDrawn) continue;
        if (ring.name != nullptr)
            DrawStringWithFont(ring.x + 22, 6, ring.name, StandardColours.White, SmallFont, 0);
        DrawGraphAt(ring.x, 4, ring.image, 1);
    }
    if (!MapViewDenied && !AtCampMenu(v.state) && MiniMapMode >= 1 && MiniMapMode <= 3)
        DrawMiniMap(session, MiniMapMode, true, 0.0, 0.0, 0.666);
}
}  // namespace

void DrawPlayHud(const HudView& v, const Player* heroine, DungeonSession* session) {
    // The fade comes before the early return, so it also runs while the HUD is hidden. A poseTimer
    // of 15 gives alpha 102, and the clamp turns the 265 of an unset -1 into 255.
    if (v.state == -2000) {
        SetBlendMode(1, std::clamp((25 - v.poseTimer) * 255 / 25, 0, 255));
        DrawRectShape(0, 0, 640, 480, StandardColours.Black, 1);
        SetBlendMode(0, 255);
    }
    if (GameFloor <= 0 || SystemMenuOpen || DungeonFrameCounter <= 1) return;
    int faceAlpha = 255;
    // In this case gauges, texts, money, rings and minimap are left out; the portrait and status
    // icons stay, at full alpha.
    const bool gameOver = WatchMode && v.hp <= 0;
    if (!gameOver) {
        HudColours c{v.fullness <= 0 ? PackColor(200, 140, 76) : PackColor(246, 88, 76), PackColor(255, 198, 131)};
        if (GameFloor == 1 && DungeonFrameCounter < 70)
            DrawOpening(v, heroine, c, faceAlpha);
        else
            DrawSettled(v, heroine, c);
        DrawTexts(v, c.textAlpha);
    }
    DrawPortrait(v, faceAlpha);
    DrawStatusIcons(v);
    if (!gameOver) {
        DrawMoneyAndRings(v, session, faceAlpha);
    } else {
        SetBlendMode(0, 255);
        if (PositiveMod(PlayFrame, 60) < 30 && EventFileName[0] == '\0')
            DrawStringWithFont(130, 466, kGameOverLine, StandardColours.White, SmallFont, 0);
    }
    SetBlendMode(0, 255);
}

void DrawPlayHud(Player* player, DungeonSession* session) {
    if (player == nullptr) return;
    DrawPlayHud(HudViewOf(*player), player, session);
}
