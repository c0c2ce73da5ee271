// Drawing the camp menu: the background layer in place of the field (the
// blurring capture, then the camp picture under its veils) and the menu
// layer over the HUD (main menu, lists, whole map, hosted screens).
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "dungeon/minimap.h"
#include "items/gear_view.h"
#include "characters/player.h"
#include "kit/draw_graph.h"
#include "kit/graph.h"
#include "kit/frame.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "town/camp_menu_parts.h"
#include "town/camp_menu_texts.h"
#include "town/facility_menu.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
// At frame 0 the sliding menu stands kMenuSlide pixels left of kMenuX and gains kMenuSlideStep a
// frame, so the three slide values depend on each other: 3 * 15 = 45 brings it exactly home.
// Change one alone and it stops beside its place.
constexpr int kMenuX = 40, kMenuY = 40, kMenuW = 170;
constexpr int kMenuSlide = 45, kMenuSlideStep = 3, kMenuSlideFrames = 15;
constexpr int kMainPulseList = 8;
constexpr int kRowTextSize = 48;
constexpr int kListX = 220, kListY = 60, kListWidth = 380;
constexpr int kListFrames = 20;
constexpr int kMapFrames = 20;
constexpr int kMapCentreX = 320, kMapCentreY = 273;
constexpr int kMapHalfW = 230, kMapHalfH = 175;
constexpr int kLegendX = 119, kLegendY = 410;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// A quarter sine wave, quick at first and slowing towards the end: 0.5 gives about 0.71. The clamp
// lets callers pass a running frame ratio that has gone past 1.
double Ease(double t) { return std::sin(Clamp01(t) * std::numbers::pi / 2); }
// The extra height of a window frame for `rows` lines of 21 pixels.
int FrameExtra(int rows) { return std::max(0, 21 * rows - 37); }

// The blend mode goes back to 0, 255 after the rectangle, or whatever is drawn next would be
// blended too.
void Veil(int alpha) {
    if (alpha <= 0) return;
    SetBlendMode(1, alpha);
    DrawRectShape(0, 0, 640, 480, PackColor(0, 0, 0), 1);
    SetBlendMode(0, 255);
}

// The state decides how the menu enters or goes, and states not named here show it at rest and
// opaque. Coming from the opening at frame 5, x is 40 - (45 - 15) = 10 and alpha is 5 * 255 / 15 =
// 85. While she rests it fades out over 30 frames and is then not drawn.
void DrawMainMenu(const CampMenu* m, int state, int n) {
    int alpha = 255, x = kMenuX;
    if (state == kCampMenuFromOpening || state == kCampMenuFromStore) {
        x -= kMenuSlide - kMenuSlideStep * std::clamp(n, 0, kMenuSlideFrames);
        alpha = std::clamp(n * 255 / kMenuSlideFrames, 0, 255);
    } else if (state == kCampMenuFromRest) {
        alpha = std::clamp(n * 255 / 20, 0, 255);
    } else if (state == kCampResting) {
        alpha = std::clamp((30 - n) * 255 / 30, 0, 255);
    }
    if (alpha <= 0) return;
    const int rows = CampMainRowCount(m);
    char texts[kCampMainRowMax][kRowTextSize] = {};
    for (int r = 0; r < rows; ++r) {
        // Row 7 exists only when CampMainRowCount has found a store for the player's useCode, so
        // the player pointer is read here only after that check.
        const char* t = r == 7 ? CampStoreRowText(CampStoreCode(m->player->useCode)) : kCampRows[r].text;
        // The array starts zeroed and at most 47 bytes are copied, so each row keeps its
        // terminator. Rows have a fixed width because DrawMenuList gets the first text and the row
        // size.
        if (t) std::strncpy(texts[r], t, kRowTextSize - 1);
    }
    DrawWindowFrame(x, kMenuY, kMenuW, FrameExtra(rows), alpha);
    DrawMenuList(x, kMenuY, texts[0], rows, kRowTextSize, kMainPulseList, m->menuCursor, 0, alpha, 0);
    SetBlendMode(0, 255);
}

// `open` runs from 0 to 1, and a closing list passes it backwards. At 0.5 the eased value is about
// 0.71, so alpha is 180 and the list is 5 pixels above its place, at y = 55.
void DrawList(const CampMenu* m, int list, double open) {
    const int alpha = static_cast<int>(255 * Ease(open));
    if (alpha <= 0) return;
    const int y = kListY - static_cast<int>(20 * (1 - Ease(open)));
    DrawWindowFrame(kListX, y, kListWidth - 20, FrameExtra(kCampListLines) + 24, alpha);
    int marked[kRingSlotCount];
    int nmarked = 0;
    if (list == kCampRingTab) {
        // A place holds -1 when it is empty or its ring is not in the list, and such places mark
        // no row.
        for (int k : m->ringListIndex) {
            if (k >= 0) marked[nmarked++] = k;
        }
    }
    const ItemSlot* entries = list == kCampRingTab ? m->ringList : m->materialList;
    DrawItemList(entries, m->listFirstVisible[list], kCampListLines, m->listCount[list], m->listCursor[list], kListX, y,
                 alpha, marked, nmarked, kListWidth);
    SetBlendMode(1, alpha);
    const int textY = y + 32 + 21 * kCampListLines + 6;
    const char* sort = "Ａキーでソート";
    // The hints are set from the right edge: the sort hint ends there, and the ring hint is
    // measured to end where the sort hint begins, so both read as one line.
    const int right = kListX + 52 + kListWidth - 8;
    const int sortX = right - MeasureStringWidth(sort, static_cast<int>(std::strlen(sort)), MenuFont);
    DrawStringWithFont(sortX, textY, sort, StandardColours.White, MenuFont);
    if (list == kCampRingTab) {
        const char* wear = "左シフト／Ｚキーで脱着、";
        DrawStringWithFont(sortX - MeasureStringWidth(wear, static_cast<int>(std::strlen(wear)), MenuFont), textY,
                           wear, StandardColours.White, MenuFont);
    }
    SetBlendMode(0, 255);
}

// The window grows from its centre. With `open` at one third the eased value is 0.5, so the half
// sizes are 115 and 87 and alpha is 127. In the first frames 2 * hw - 40 is negative, hence the
// floor of 0 on the frame's size.
void DrawWholeMap(CampMenu* m, double open) {
    const double t = Ease(open);
    if (t <= 0) return;
    const int hw = static_cast<int>(kMapHalfW * t), hh = static_cast<int>(kMapHalfH * t);
    DrawWindowFrame(kMapCentreX - hw - 20, kMapCentreY - hh - 20, std::max(0, 2 * hw - 40), std::max(0, 2 * hh - 40),
                    static_cast<int>(255 * t));
    DrawMiniMap(m->dungeon, 0, false, m->mapCursorX, m->mapCursorY, t);
    const int lineAlpha = static_cast<int>(120 * t);
    SetBlendMode(1, lineAlpha);
    const uint32_t colour = PackColor(255, 255, 255);
    // The cross stays fixed at the window's centre. Moving the cursor changes only the coordinates
    // given to DrawMiniMap and to the legend lookup.
    DrawLineShape(kMapCentreX - hw, kMapCentreY + 1, kMapCentreX + hw, kMapCentreY + 1, colour, 1);
    DrawLineShape(kMapCentreX + 1, kMapCentreY - hh, kMapCentreX + 1, kMapCentreY + hh, colour, 1);
    SetBlendMode(0, 255);
    // The legend has a fixed place and no fade, so it waits until the window has its full size.
    if (open >= 1.0) {
        if (const char* legend = CampLegendAtCursor(m)) {
            DrawStringWithFont(kLegendX, kLegendY, legend, StandardColours.White, MenuFont);
        }
    }
}
}  // namespace

void DrawCampMenuFade(CampMenu* m) {
    if (m == nullptr || m->playerState == nullptr) return;
    const int state = *m->playerState;
    const int n = *m->frame;
    if (state == kCampOpening || state == kCampSetUp) {
        // The sharp capture stays underneath while the blurred copy fades in and grows over it. At
        // frame 30 the copy is opaque and about 1.17 times its size, and from then on a black veil
        // gathers, with alpha 51 at frame 35.
        DrawGraphAt(0, 0, WorkScreen, 0);
        SetBlendMode(1, n * 255 / 30);
        DrawGraphRotated(320, 240, 1.0 + n / 180.0, 0.0, WorkScreenAlpha, 0, 0);
        SetBlendMode(0, 255);
        if (n >= 30) Veil((n - 30) * 255 / 25);
        return;
    }
    // Open options get no camp picture, as DrawCampMenu then draws the options alone.
    if (state < kCampLeaving || m->options) return;
    DrawGraphAt(0, 0, CampBackgroundGraph, 0);
    const auto ramp = [n](double frames) { return Clamp01(n / frames); };
    // The ramps are clamped, so a state may outlast its veil. Leaving is black from frame 22 until
    // the menu ends, and resting stays half dark after frame 30 until the menu state that follows
    // lifts it again over 20 frames.
    switch (state) {
    case kCampLeaving: Veil(static_cast<int>(256 * ramp(22))); break;
    case kCampMenuFromOpening: Veil(static_cast<int>(256 * (1 - ramp(20)))); break;
    case kCampMenuFromRest: Veil(static_cast<int>(128 * (1 - ramp(20)))); break;
    case kCampResting: Veil(static_cast<int>(128 * ramp(30))); break;
    default: break;
    }
}

void DrawCampMenu(CampMenu* m) {
    if (m == nullptr || m->playerState == nullptr) return;
    const int state = *m->playerState;
    const int n = *m->frame;
    // The options are tested before any state, because their pointer alone decides that they take
    // the whole layer.
    if (m->options) {
        DrawOptionsMenu(*m->options);
        return;
    }
    if (IsCampScreenState(state)) {
        if (m->gearView) DrawHostedFacilityMenu(m->store, *m->gearView, *m->frame);
        return;
    }
    // The opening, set-up and leaving states lie below this range, so they show no menu over the
    // background.
    if (state < 2010 || state > 2999) return;
    DrawMainMenu(m, state, n);
    // A list or the map is drawn after the main menu, which stays visible beside it. The cast
    // matters, since integer division would hold the ratio at 0 until frame 20. On the way back
    // the same drawing runs with 1 - ratio: frame 5 of closing looks like frame 15 of opening.
    const double opening = n / static_cast<double>(kListFrames);
    if (state == kCampRingList) DrawList(m, kCampRingTab, opening);
    if (state == kCampFindList) DrawList(m, kCampFindTab, opening);
    if (state == kCampMenuFromRings && n < kListFrames) DrawList(m, kCampRingTab, 1 - opening);
    if (state == kCampMenuFromFinds && n < kListFrames) DrawList(m, kCampFindTab, 1 - opening);
    const double mapOpen = n / static_cast<double>(kMapFrames);
    if (state == kCampWholeMap) DrawWholeMap(m, mapOpen);
    if (state == kCampMenuFromMap && n < kMapFrames) DrawWholeMap(m, 1 - mapOpen);
}
