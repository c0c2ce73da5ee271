/*
 * Turns one event picture's model into draw calls for the current frame. DrawEvPicture settles the
 * mask, packs fade, scale and position into a Frame, sets the fade strength as blend strength and
 * lets DrawByState pick the routine for the state. Those routines may change the blend mode, since
 * DrawEvPicture resets it afterwards. Drawing also writes state: the fade fraction can clear the
 * fade-in flag, and a background raises the event system's overlay darkness.
 */
#include "event/ev_picture_draw.h"

#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/item_panel.h"
#include "core/loading_view.h"
#include "core/menu_windows.h"
#include "core/rounding.h"
#include "event/ev_picture_effects.h"
#include "event/event_system.h"
#include "event/mask_transition_run.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;

// The raw fraction can pass 1: a fade-out of length 10 at position 0 gives 11/10, so A becomes
// 280. Curves that need 0 … 1 use c instead.
struct Frame {
    int X, Y;     // drawn position
    double S;     // drawn scale
    double a;     // fade fraction
    double c;     // the fraction held to 0 … 1
    int A;        // trunc(255 a)
};

// Images, backgrounds and the swaying heart: turned by the rotation, a
// vertical flip drawn as a half turn with the horizontal mirror toggled.
void DrawTurned(const Frame& f, double turns, int handle, int transparent, bool flipH, bool flipV) {
    double angle = 2 * kPi * turns;
    int mirror = flipH || flipV ? 1 : 0;
    if (flipV) {
        // A half turn flips both axes, so a vertical flip alone needs the mirror to undo the
        // horizontal part, while both flips together need no mirror.
        angle += kPi;
        mirror = flipH ? 0 : 1;
    }
    DrawGraphRotated(f.X, f.Y, f.S, angle, handle, transparent, mirror);
}

void DrawImageState(EventSystem& events, EvPicture& p, const Frame& f) {
    const EvPictureContent& c = p.content;
    double turns = p.rotation;
    int handle = c.image;
    int transparent = 1;
    if (p.state == kPicHeart) {
        turns += HeartSwayTurns(SceneFrameCount);
        handle = PicHeartImage;
    } else if (p.state == kPicBackground) {
        transparent = 0;
    }
    DrawTurned(f, turns, handle, transparent, c.flipH, c.flipV);
    // A reset leaves previousImage at 0, not -1, so the heart has to be excluded by its state. In
    // a cross-fade with A = 64, the old image goes on top at 191.
    if (p.state != kPicHeart && c.previousImage != -1) {
        // The old image fades out over the new one.
        SetBlendMode(1, 255 - f.A);
        DrawTurned(f, turns, c.previousImage, transparent, c.flipH, c.flipV);
    }
    // The maximum keeps the strongest darkness when several backgrounds are drawn; the cap is
    // needed because A can pass 255.
    if (p.state == kPicBackground) events.overlayDarkness = std::max(events.overlayDarkness, std::min(f.A, 255));
}

void DrawFill(const EvPicture& p, const Frame& f) {
    // A 640 × 480 rectangle scaled about its centre: at (320, 240) scale 1 covers 0 … 640 by 0 …
    // 480, and scale 0.5 covers 160 … 480 by 120 … 360.
    DrawRectShape(TruncToInt(f.X - 320 * f.S), TruncToInt(f.Y - 240 * f.S), TruncToInt(f.X + 320 * f.S),
                  TruncToInt(f.Y + 240 * f.S), p.content.colour, 1);
}

void DrawCaption(const EvPicture& p, const Frame& f) {
    // Scaling grows the text about the point 4 right of and 10 below (X, Y).
    DrawStringScaledWithFont(TruncToInt(f.X - 4 * (f.S - 1)), TruncToInt(f.Y - 10 * (f.S - 1)), f.S, f.S,
                             p.content.caption, p.content.colour, MenuFont, 0, 0);
}

void DrawPlateCaption(const EvPicture& p, const Frame& f) {
    const char* text = p.content.caption;
    const int length = static_cast<int>(strnlen(text, kEvCaptionSize));
    // The sine eases the plate in: half a fade already gives about 0.71. It takes the clamped
    // fraction because the sine would fall again past 1.
    DrawLabelPlate(text, length, f.X, f.Y, static_cast<int>(p.content.colour), TableSin(f.c * kPi / 2));
}

// The window opens vertically around the image; during a fade the image
// flashes additively (up to strength 63 half-way).
void DrawSmallWindow(const EvPicture& p, const Frame& f) {
    const EvPictureContent& c = p.content;
    // Opening is fast and closing is not its mirror: at half fade k is about 0.99 while fading in
    // but about 0.29 otherwise. With no fade running the fraction is 1, so k is 1 and the window
    // is fully open.
    const double k = p.fadingIn ? 1.0 - std::pow(1.0 - TableSin(f.c * kPi / 2), 3.5)
                                : 1.0 - TableSin(std::clamp(1.0 - f.a, 0.0, 1.0) * kPi / 2);
    const int fw = std::max(TruncToInt(c.frameWidth * f.S - 95), 0);
    const int fh = std::max(TruncToInt(c.frameHeight * f.S - 75), 0);
    const int h = TruncToInt(fh * k);
    DrawWindowFrame(f.X - fw / 2 - 59, f.Y - h / 2 - 54, fw, h, TruncToInt(255 * k));
    const int mx = c.flipH ? -1 : 1, my = c.flipV ? -1 : 1;
    // A flip makes the size negative, which swaps the corners: dw = -100 gives x1 = X + 50 and x2
    // = X - 50. Only the height is multiplied by k, so the image opens vertically with its frame.
    const int dw = TruncToInt(mx * c.imageWidth * f.S);
    const int dh = TruncToInt(my * c.imageHeight * f.S * k);
    const int x1 = f.X - dw / 2, y1 = f.Y - dh / 2;
    // Halving one side by truncation and the other by rounding up keeps odd sizes whole: dw = 101
    // spans X - 50 to X + 51.
    const int x2 = f.X + RoundHalfUp(dw * 0.5), y2 = f.Y + RoundHalfUp(dh * 0.5);
    SetBlendMode(1, f.A);
    DrawGraphStretched(x1, y1, x2, y2, c.image, c.transparent);
    SetBlendMode(2, TruncToInt(255 * f.a * (1 - f.a)));
    DrawGraphStretched(x1, y1, x2, y2, c.image, c.transparent);
    DrawGraphStretched(x1, y1, x2, y2, c.image, c.transparent);
}

void DrawAnimation(EvPicture& p, const Frame& f) {
    EvPictureContent& c = p.content;
    // A strip without frames stays on cell 0 and skips the computation. Otherwise the clock is
    // passed by address too, so the call can write it back into the picture.
    const int frame = c.frameCount == 0 ? 0
                      : ComputeAnimFrame(c.loopStart, c.animClock % 4096, c.frameLength, c.frameCount, &c.animClock,
                                         nullptr);
    // No cells per row counts as one row of all frames.
    const int across = c.cellsPerRow != 0 ? c.cellsPerRow : std::max<int>(c.frameCount, 1);
    const int w = c.cellWidth, h = c.cellHeight;
    // Cells are numbered row by row: with 4 across, frame 6 is column 2 of row 1. The cell is
    // centred on the position; scale, rotation and vertical flip play no part here.
    DrawGraphPart(f.X - w / 2, f.Y - h / 2, (frame % across) * w, (frame / across) * h, w, h, c.image,
                  c.transparent, c.flipH);
}

void DrawByState(EventSystem& events, EvPicture& p, const Frame& f) {
    const EvEffectPlace place{f.X, f.Y, f.S, f.A, p.content.flipH != 0, SceneFrameCount};
    switch (p.state) {
        case kPicImage: case kPicBackground: case kPicHeart:
            DrawImageState(events, p, f);
            break;
        case kPicFill:
            DrawFill(p, f);
            break;
        case kPicCaption:
            DrawCaption(p, f);
            break;
        case kPicPlateCaption:
            DrawPlateCaption(p, f);
            break;
        case kPicSmallWindow:
            DrawSmallWindow(p, f);
            break;
        case kPicAnimation:
            DrawAnimation(p, f);
            break;
        case kPicItemPanel:
            DrawItemEntryWithIcon(p.content.item, p.content.count, f.X, f.Y, TableSin(f.c * kPi / 2));
            break;
        case kPicMoneyBox:
            // The box slides in from the right: at half fade it stands 130 pixels right of its
            // place.
            DrawMoneyBox(TruncToInt(f.X + 260 * (1 - f.a)), f.Y, f.a);
            break;
        case kPicSweat2:
            DrawSweatDrops(place);
            break;
        case kPicSweat3:
            DrawSweatSpray(place);
            break;
        case kPicHeart2:
            DrawBobbingHearts(place);
            break;
        case kPicSyutyusen:
            DrawFocusLines(place);
            break;
        default:
            break;
    }
}
}  // namespace

void DrawEvPicture(EventSystem& events, EvPicture& p) {
    if (p.state == kPicHidden) return;
    bool throughMask = false;
    // The picture's own transition takes precedence over following another's. A follower whose
    // leader is not hidden is drawn normally once no mask screen is in use.
    if (p.transition.kind > 0) {
        throughMask = DrawMaskTransition(p.transition);
    } else if (p.cascadeFollower) {
        if (MaskScreenUsers > 0) {
            SetMaskScreenUse(1);
            throughMask = true;
        } else if (p.cascadeHides) {
            return;
        }
    }
    Frame f{};
    // This must run before DrawByState: it may clear fadingIn, which the small window reads to
    // choose its curve.
    f.a = EvPictureFadeFraction(p);
    f.c = std::clamp(f.a, 0.0, 1.0);
    f.A = TruncToInt(255 * f.a);
    f.S = p.scaleFactor * p.scale;
    f.X = TruncToInt(static_cast<double>(p.x) + p.offsetX);
    f.Y = TruncToInt(static_cast<double>(p.y) + p.offsetY);
    SetBlendMode(1, f.A);
    DrawByState(events, p, f);
    SetBlendMode(0, 255);
    if (throughMask) SetMaskScreenUse(0);
}
