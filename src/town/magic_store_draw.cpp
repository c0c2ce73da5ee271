// The magic shop's screens: the top menu, the target and material windows,
// the preview panel with the attach animation, and the result.
#include "town/magic_store.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/item_panel.h"
#include "core/menu_lists.h"
#include "core/menu_windows.h"
#include "core/random.h"
#include "kit/blend.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
// Screen positions and fades below are computed as double and cut to whole pixels or levels by
// Trunc, which rounds towards zero.
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kSlideFrames = 18;
constexpr int kCaptureFadeFrames = 40;
constexpr double kLandX = 176.0;  // where the flying icon lands: (176, y1 + 48)
constexpr double kLandDy = 48.0;
constexpr int kBurstRays = 40;
constexpr int kBurstSparks = 1150;
constexpr int kResultParticles = 200;

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }
double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Clamping matters for colours that swing past a byte: the preview name's blue term runs from 100
// to 300 and is held at 255.
int Channel(double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); }
// The second modulo turns a negative remainder into a valid index, so index -1 reads the last
// entry. Callers pass a loop counter plus a frame difference.
int RandomAt(int index) { return RandomTable[((index % kRandomTableSize) + kRandomTableSize) % kRandomTableSize]; }
// r mod n as a fraction 0 … 1.
double Fraction(int r, int n) { return static_cast<double>(r % n) / n; }

void ResetBlend() {
    SetBlendMode(kit::kBlendNone, 255);
    SetDrawTint(255, 255, 255);
}

void DrawLabel(int x, int y, const char* text) {
    SetBlendMode(kit::kBlendNone, 255);
    DrawStringWithFont(x, y, text, StandardColours.White, SmallFont, 0, 0);
}

// Gives -1 when the handle has no item record or the record's icon number lies beyond the icon
// table, so ItemIcons is not read past its end.
int IconOfHandle(ItemHandle h) {
    const ItemRecord* r = ItemRecordOf(h);
    return r && r->icon < kItemIconCount ? ItemIcons[r->icon] : -1;
}

// The last two digits tell the screens of a service apart: 22140 is still the target list, 22150
// is already the material screen.
bool IsTargetListCode(int code) { return code >= 22100 && code <= 22399 && code % 100 < 50; }
}  // namespace

const MagicStoreSeed* MagicStore::OpenService() const {
    return menuCursor >= 0 && menuCursor < kMagicServiceCount ? services[menuCursor].get() : nullptr;
}

void MagicStore::Draw() {
    // GameFloor picks the windows and menuFrame drives their motion. The factor e rises quickly
    // and then slows, reaching 1 at frame 18; at frame 9 it is about 0.71, which makes a 180.
    const int code = GameFloor;
    // sin(f π/2) as TableCos(f π/2 - π/2), exactly 0 at f = 0.
    const double f = Clamp01(static_cast<double>(menuFrame) / kSlideFrames);
    const double e = f == 0.0 ? 0.0 : TableCos(f * kPi / 2.0 - kPi / 2.0);
    const int a = Trunc(255.0 * e);
    if (code == kMagicShopCode) {
        // The captured screen goes down first, so the menus lie over it. Its alpha falls in a
        // straight line: 255 at frame 0, 127 at frame 20, 0 from frame 40 on.
        SetBlendMode(kit::kBlendAlpha, std::max(0, kCaptureFadeFrames - menuFrame) * 255 / kCaptureFadeFrames);
        DrawGraphAt(0, 0, WorkScreen, 0);
        DrawServiceMenu(a, 0, e);
        DrawTargetList(0, e);
    } else if (code == kMagicShopBack) {
        DrawServiceMenu(a, 0, e);
        DrawTargetList(0, e);
    } else if (code > kMagicShopCode && code <= kMagicShopCode + kMagicServiceCount) {
        // Coming back from a service, the menu slides in from 620 pixels to the left while the
        // material window leaves to the right. Case 0 below runs the same motion backwards.
        DrawServiceMenu(255, Trunc(-620.0 * (1.0 - e)), 1.0);
        DrawMaterialList(Trunc(620.0 * e), 1.0);
        DrawTargetList(0, 1.0);
    } else if (code == kMagicShopSorted) {
        DrawServiceMenu(255, 0, 1.0);
        DrawTargetList(0, e);
    } else if (code >= 22100 && code <= 22399) {
        switch (code % 100) {
        case 0:
            DrawServiceMenu(255, Trunc(-620.0 * e), 1.0);
            DrawMaterialList(Trunc(620.0 * (1.0 - e)), 1.0);
            DrawTargetList(0, 1.0);
            break;
        case 1:
            // Undoes the motion of case 50: the material window returns from 110 pixels to the
            // left, the target list drops back from 380 above, and the preview leaves upwards.
            DrawMaterialList(Trunc(-110.0 * (1.0 - e)), 1.0);
            DrawTargetList(Trunc(-380.0 * (1.0 - e)), 1.0);
            DrawPreviewPanel(Trunc(-330.0 * e));
            break;
        case 2:
            DrawMaterialList(0, 1.0);
            DrawTargetList(0, 1.0);
            // Dividing by 100 drops the screen digits, so 22102 gives 221 and index 0, and 22302
            // gives index 2. The result fades out as e grows.
            DrawItemEntryWithIcon(services[code / 100 - 221]->result, 1, 264, 164, 1.0 - e);
            ResetBlend();
            break;
        case 5:
            DrawMaterialList(0, 1.0);
            DrawTargetList(0, 1.0);
            break;
        case 40:
            DrawMaterialList(0, 1.0);
            DrawTargetList(0, e);
            break;
        case 50:
            DrawMaterialList(Trunc(-110.0 * e), 1.0);
            DrawTargetList(Trunc(-380.0 * e), 1.0);
            DrawPreviewPanel(Trunc(-330.0 * (1.0 - e)));
            break;
        case 80:
            // After a sort the windows stay where case 50 left them, at -110 and 0; just the list
            // entries fade in again.
            DrawMaterialList(-110, e);
            DrawPreviewPanel(0);
            break;
        default: break;
        }
    } else if (code > kMagicResultCode && code <= kMagicResultCode + kMagicServiceCount) {
        // The windows move as in case 1, while the finished item and its particles appear over
        // them.
        DrawMaterialList(Trunc(-110.0 * (1.0 - e)), 1.0);
        DrawTargetList(Trunc(-380.0 * (1.0 - e)), 1.0);
        DrawPreviewPanel(Trunc(-330.0 * e));
        DrawMagicCircle(true, e);
    }
    ResetBlend();
}

void MagicStore::DrawServiceMenu(int alpha, int dx, double g) const {
    // The position moves back by half of what the size gains, so the frame opens around (439 + dx,
    // 119). With g = 0.5 it starts at (414 + dx, 108) and measures 50 by 21.
    DrawWindowFrame(Trunc(439 + dx - 50.0 * g), Trunc(119 - 21.0 * g), Trunc(100.0 * g), Trunc(42.0 * g), alpha);
    char texts[kMagicMenuLast + 1][kMagicServiceNameSize] = {};
    for (int i = 0; i < kMagicServiceCount; ++i) services[i]->GetName(texts[i]);
    std::snprintf(texts[kMagicMenuLast], kMagicServiceNameSize, "%s", "所持品を確認");
    // The list takes the first text and the row size, so all names must sit in one block of
    // equally long rows.
    DrawMenuList(389 + dx, 99, texts[0], kMagicMenuLast + 1, kMagicServiceNameSize, 0, menuCursor, 0, alpha, 0);
    ResetBlend();
}

void MagicStore::DrawTargetList(int dy, double g) const {
    DrawWindowFrame(15, dy + 30, 250, 202, 255);
    const MagicStoreSeed* s = OpenService();
    // On entry 3 no service is open, and the window stays as an empty frame.
    if (!s) return;
    DrawLabel(34, dy + 22, "強化するアイテム");
    // Codes below 22100 belong to the top menu, where the list is a mere preview of the service
    // under the cursor; -1 is passed in place of a row.
    const int cursor = GameFloor < 22100 ? -1 : s->listCursor[0];
    DrawItemList(s->candidates, s->listScroll[0], kMagicListRows, s->listLast[0] + 1, cursor, 15, dy + 30,
                 Trunc(255.0 * g), nullptr, 0, 285);
    DrawLabel(245, dy + 23, "Ａキーでソート");
}

void MagicStore::DrawMaterialList(int dx, double g) const {
    const int x = 460 + dx;
    DrawWindowFrame(x, 30, 160, 202, 255);
    DrawLabel(x + 19, 22, "アタッチ：");
    const MagicStoreSeed* s = OpenService();
    if (!s) return;
    // The row cursor is withheld while the player is choosing a target or stands on the confirm
    // button, so that one place at a time looks active.
    const int cursor = IsTargetListCode(GameFloor) || column == 1 ? -1 : s->listCursor[1];
    DrawItemList(s->materials.data(), s->listScroll[1], kMagicListRows, s->listLast[1] + 1, cursor, x, 30,
                 Trunc(255.0 * g), nullptr, 0, 195);
    DrawLabel(x + 140, 23, "Ａキーでソート");
}

void MagicStore::DrawPreviewPanel(int dy) const {
    const MagicStoreSeed* s = OpenService();
    if (!s) return;
    const double t = SceneFrameCount;
    const int y1 = dy + 190;
    const bool second = attachedCount > 0;
    for (int row = 0; row < (second ? 2 : 1); ++row) {
        const int y = row == 0 ? dy + 70 : y1;
        // The lower row keeps showing the item as it was before the attach while the icon flies
        // (circleFrame -6 … 0), and changes to the result when the burst begins.
        const ItemHandle h = row == 0 ? s->target : (circleFrame < 1 ? s->before : s->result);
        int a = 255;
        // The first attached material fades the lower row in over 30 frames: alpha 0 during the
        // flight, 180 at circleFrame 15, then 255. With more materials attached the row stays
        // opaque.
        if (row == 1 && attachedCount == 1) a = Trunc(255.0 * std::sin(Clamp01(circleFrame / 30.0) * kPi / 2.0));
        DrawWindowFrame(20, y, 200, 0, a);
        if (row == 0) SetBlendMode(kit::kBlendNone, 255);
        else SetBlendMode(kit::kBlendAlpha, Trunc((1.0 + TableCos(kTwoPi * t / 100.0)) * (a / 2)));
        DrawGraphAt(55, y + 29, IconOfHandle(h), 1);
        SetBlendMode(kit::kBlendAlpha, a);
        const uint32_t colour = row == 0 ? StandardColours.White
                                         : PackColor(Channel(110.0 + 50.0 * std::cos((t + 122.0) / 24.0)),
                                                     Channel(90.0 + 40.0 * std::sin((t + 22.0) / 99.0)),
                                                     Channel(200.0 + 100.0 * std::cos(t / 160.0)));
        char name[kItemNameTextSize];
        FormatItemName(h, name, sizeof name);
        DrawStringWithFont(103, y + 38, name, colour, MenuFont, 0, 0);
        DrawStringWithFont(246, y + 68, row == 0 ? ":before" : ": after", StandardColours.White, SmallFont, 0, 0);
    }
    if (second) {
        SetBlendMode(kit::kBlendNone, 255);
        // The arrow glides down 20 pixels, slowing as it goes, and jumps back up every 30 frames.
        const double bob = 20.0 * std::sin(Clamp01((SceneFrameCount % 30) / 30.0) * kPi / 2.0);
        DrawStringWithFont(168, Trunc(y1 - 25 + bob), "↓", StandardColours.White, MenuFont, 0, 0);
        DrawAttachFlight(y1);
        DrawAttachBurst(y1);
        // Drawn after the flight and the burst, so the service's own preview lies on top of both.
        s->DrawPreview(circleFrame, 20.0, y1, kLandX, y1 + kLandDy);
    }
    const char* button = attachedCount > 0 ? "確定する" : "キャンセル";
    if (column == 1) {
        // Blue swings from 0 to 200 and back in 30 frames, so the star and the button text shift
        // between yellow and near white.
        const int blue = Trunc(100.0 - 100.0 * TableCos(kTwoPi * t / 30.0));
        SetBlendMode(kit::kBlendAdd, 255);
        SetDrawTint(255, 255, blue);
        DrawGraphRotated(217, y1 + 106, 0.6, kTwoPi * t / 50.0, CursorStarImages[0], 0, 0);
        DrawStringWithFont(230, y1 + 100, button, PackColor(255, 255, blue), MenuFont, 0, 0);
    } else {
        SetBlendMode(kit::kBlendNone, 255);
        DrawStringWithFont(230, y1 + 100, button, StandardColours.White, MenuFont, 0, 0);
    }
    ResetBlend();
}

void MagicStore::DrawAttachFlight(double y1) const {
    const int c = circleFrame;
    if (c < -kMagicFlightFrames || c > 0) return;
    // The service is used without a null check: DrawPreviewPanel, the caller, has already returned
    // when none is open.
    const MagicStoreSeed* s = OpenService();
    const double u = (c + kMagicFlightFrames) / static_cast<double>(kMagicFlightFrames);
    // The flight starts at the height of the material's visible row: cursor 5 with scroll 3 is the
    // third row, 2 * 21 + 71 = 113.
    const double ys = (s->listCursor[1] - s->listScroll[1]) * 21.0 + 71.0;
    SetBlendMode(kit::kBlendAlpha, 200);
    for (int i = 2; i >= 0; --i) {
        if (u == 0.0 && i != 2) break;
        // Three copies follow one straight path, each 0.8 of its length behind the next. With u =
        // 0.5 the leading one is halfway at x = 294 and the second, at v = -0.3, is still right of
        // the start at 482. The leader is drawn last, on top.
        const double v = u - 0.8 * i;
        DrawGraphRotated(Trunc(412.0 * (1.0 - v) + kLandX * v), Trunc(ys * (1.0 - v) + (y1 + kLandDy) * v), 1.0,
                         kTwoPi * (0.05 - 0.1 * v), flyingIcon, 1, 0);
    }
}

void MagicStore::DrawAttachBurst(double y1) const {
    const int c = circleFrame;
    if (c < 1 || c > kMagicBurstFrames) return;
    // w stays 0 up to frame 12 and then climbs to 0.92 at frame 24, so the burst keeps full
    // strength for its first half and fades in the second.
    const double w = std::max(0.0, 2.0 * c / 25.0 - 1.0);
    const double fade = 1.0 - w;
    const double g = std::min(1.0, (c + 1) / 37.0);
    const double ease = 1.0 - std::sin(g * kPi / 2.0);
    // q is the spread of the burst, quick at first: the shockwave reaches about 23 pixels from its
    // centre at frame 1 and 99 at frame 24.
    const double q = 1.0 - ease * ease * ease;
    const int t0 = SceneFrameCount - c;  // the pattern holds for the whole burst
    const double cy = y1 + kLandDy;
    SetBlendMode(kit::kBlendAdd, Trunc(256.0 * fade));
    SetDrawTint(Trunc(255.0 - 200.0 * w), Trunc(255.0 - 100.0 * w), 255);
    DrawGraphStretched(Trunc(kLandX - 100.0 * q), Trunc(cy - 100.0 * q), Trunc(kLandX + 100.0 * q),
                       Trunc(cy + 100.0 * q), ShockwaveImages[0], 0);
    const uint32_t white = StandardColours.White;
    SetBlendMode(kit::kBlendAdd, Trunc(128.0 * fade));
    for (int i = 0; i < kBurstRays; ++i) {
        // One table value gives both the length (47 to just under 226 pixels) and the direction of
        // a ray, through two different moduli.
        const int r = RandomAt(i + t0);
        const double length = 47.0 + 179.0 * (r % 937) / 937.0;
        const double angle = kTwoPi * (r % 1431) / 1431.0;
        DrawLineShape(Trunc(kLandX), Trunc(cy), Trunc(kLandX + length * TableCos(angle)),
                      Trunc(cy + length * TableSin(angle)), white, 1);
    }
    int b = Trunc(129.0 * fade);
    double running = b + 1;
    SetBlendMode(kit::kBlendAdd, b);
    for (int j = 0; j < kBurstSparks; ++j) {
        // The divisor grows by one every 128 sparks, so a table value met again in a later block
        // lands elsewhere: 1000 becomes 500, then 333.
        const int r = RandomAt(j + t0) / (j / 128 + 1);
        const double radius = q * (44.0 + 47.0 * TableSin(Clamp01((r % 937) / 937.0) * kPi / 2.0));
        const double angle = kTwoPi * (r % 1131) / 1131.0;
        running += fade * 9.0 / 46.0;
        // Later sparks are brighter. At full fade b gains one level about every five sparks and
        // reaches its limit of 255 near spark 640; the blend mode is set again just when the level
        // changes.
        if (static_cast<int>(running) > b && b < 255) SetBlendMode(kit::kBlendAdd, ++b);
        DrawDot(Trunc(kLandX + radius * TableCos(angle)), Trunc(cy + radius * TableSin(angle)), white);
    }
    // The tint outlasts this method, and DrawPreviewPanel draws the service's preview right after
    // it.
    SetDrawTint(255, 255, 255);
}

void MagicStore::DrawMagicCircle(bool particles, double g) const {
    const MagicStoreSeed* s = OpenService();
    if (!s) return;
    DrawItemEntryWithIcon(s->result, 1, 264, 164, g);
    if (particles) {
        // Constant as long as menuFrame counts along with SceneFrameCount, so each particle keeps
        // its random values from frame to frame.
        const int t0 = SceneFrameCount - menuFrame;
        for (int i = 0; i < kResultParticles; ++i) {
            // Particles start one after another, about eleven per frame, and live for 66 frames.
            // At circleFrame 20 particle 150 has age 6 (20 - 13.5, cut); the last one is gone at
            // circleFrame 84.
            const int p = Trunc(circleFrame - 0.09 * i);
            if (p < 0 || p > 65) continue;
            const double k = p / 65.0;
            SetBlendMode(kit::kBlendAdd, Trunc(255.0 * (1.0 - std::sin(k * kPi / 2.0))));
            const int r = RandomAt(i + t0) / (i / 128 + 1);
            SetDrawTint(Trunc(40.0 + 40.0 * Fraction(r, 133)), Trunc(20.0 + 100.0 * Fraction(r, 153)),
                        Trunc(200.0 + 90.0 * Fraction(r, 291)));
            // The angle lies between about -104 and -76 degrees. As y grows downwards, the
            // particles drift almost straight up.
            const double angle = kTwoPi * (0.08 * Fraction(r, 367) - 0.29);
            const double distance = k * (160.0 + 100.0 * Fraction(r, 777));
            // Odd and even particles spin in opposite directions.
            const double sigma = i % 2 == 1 ? 1.0 : -1.0;
            DrawGraphRotated(Trunc(54.0 + 498.0 * Fraction(r, 937) + distance * TableCos(angle)),
                             Trunc(124.0 + 182.0 * Fraction(r, 1131) + distance * TableSin(angle)),
                             (1.0 - k) * (0.4 + 2.9 * Fraction(r, 3221)),
                             kTwoPi * (Fraction(r, 2333) + sigma * menuFrame / (120.0 + 40.0 * Fraction(r, 91))),
                             StardustImages[0], 0, 0);
        }
    }
    ResetBlend();
}
