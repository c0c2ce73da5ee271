/*
 * Turns the current script line into a running transition, draws the mask for its present frame,
 * and stops the transitions of all pictures together. Starting fills the record; drawing then
 * works the whole mask out anew from kind, frame and speed each time. Of the record, drawing
 * writes only endRequested: StepMaskTransition counts the frames and acts on that request.
 */
#include "event/mask_transition_run.h"

#include "core/transition_masks.h"
#include "event/event_system.h"
#include "event/transition_mask_loading.h"
#include "kit/mask.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"
#include "town/options.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kScreenW = 640, kScreenH = 480;

// The diamond: one image over the whole screen, the same order for both kinds.
void DrawDiamond(MaskTransition& r, int sp) {
    // Images run from 0 to 39, each for sp frames: at speed 2, frame 30 shows image 15, and frame
    // 78 reaches 39 and asks for the end.
    const int i = std::min(r.frame / sp, 39);
    TileMaskHandle(0, 0, kScreenW, kScreenH, TransitionMaskSets.diamond[std::max(i, 0)]);
    if (i == 39) r.endRequested = 1;
}

// The checkerboard of 40 × 40 cells; odd cells 20 steps behind.
void DrawCheck(MaskTransition& r, int sp, bool out) {
    const int q = r.frame / sp;
    const int base = out ? 20 - q : q;
    const int v = r.reversed ? (r.vertical ? 3 : 2) : (r.vertical ? 1 : 0);
    const int* set = TransitionMaskSets.check[v];
    for (int column = 0; column < 16; ++column) {
        for (int row = 0; row < 12; ++row) {
            int i = base;
            // Going in, an even cell is full at q = 20, when an odd one is still at 0 and fills by
            // q = 40. Going out, odd cells stay at 20 until q = 20. The clamp holds waiting and
            // finished cells inside images 0 to 20.
            if ((column + row) % 2 != 0) i += out ? 20 : -20;
            i = std::clamp(i, 0, 20);
            TileMaskHandle(40 * column, 40 * row, 40 * column + 40, 40 * row + 40, set[i]);
        }
    }
    // All cells are finished at q = 40, so the complete board stays for sp frames before the
    // request.
    r.endRequested = q >= 41 ? 1 : 0;
}

struct StripSet {
    int thickness;
    int last;           // the last image N
    int framesPerImage; // g
    const int* images;
};

// Squares, circles and doors: strips that start `speed` frames apart and
// run their images 1 … N (in) or N − 1 … 0 (out).
void DrawStrips(MaskTransition& r, int kind, int sp, bool out) {
    const bool door = kind == kMaskDoorIn || kind == kMaskDoorOut;
    StripSet s{};
    if (kind == kMaskSquareIn || kind == kMaskSquareOut) {
        s = {40, 11, 1, TransitionMaskSets.square};
    } else if (kind == kMaskCircleIn || kind == kMaskCircleOut) {
        s = {24, 9, 1, TransitionMaskSets.circle};
    } else {
        s = {8, 5, sp, TransitionMaskSets.door};
    }
    const int t = s.thickness;
    const int span = r.vertical ? kScreenH : kScreenW;
    const int cross = r.vertical ? kScreenW : kScreenH;
    // Rounding up covers the rest of the span: 640 pixels take 27 circle strips of 24. Doors count
    // pairs, 40 over 640, because each pass also draws the mirrored strip.
    const int n = door ? (span + t - 1) / t / 2 : (span + t - 1) / t;
    // The first strip's near edge and the step to the next one.
    int start = 0, step = t;
    if (r.reversed) {
        start = door ? span / 2 - t : span - t;
        step = -t;
    }
    r.endRequested = 1;
    for (int k = 0; k < n; ++k) {
        // 64 bits, because a large script speed times the strip number can pass the int range. The
        // raw speed is used here, so speed 0 starts all strips together.
        const int64_t d = static_cast<int64_t>(r.frame) - static_cast<int64_t>(r.speed) * k;
        int image;
        if (d < 0) {
            image = out ? s.last : 0;
        } else {
            // Squares at speed 4 and frame 10 give strip 2 a d of 2 and u = 3: image 3 going in, 8
            // going out.
            const int u = static_cast<int>(std::min<int64_t>(d / s.framesPerImage, s.last - 1)) + 1;
            image = out ? s.last - u : u;
            if (u != s.last) r.endRequested = 0;
        }
        const int mask = s.images[image];
        const int a = start + step * k;
        if (r.vertical) {
            TileMaskHandle(0, a, cross, a + t, mask);
            if (door) TileMaskHandle(0, span - a - t, cross, span - a, mask);
        } else {
            TileMaskHandle(a, 0, a + t, cross, mask);
            if (door) TileMaskHandle(span - a - t, 0, span - a, cross, mask);
        }
    }
}
}  // namespace

bool BeginMaskTransition(MaskTransition& record) {
    const int kind = MaskKindForWord(ScriptTokens[3]);
    if (kind == kMaskNone) return false;
    record.kind = kind;
    record.endRequested = 0;
    if (EffectsReduced) return false;
    record.TakeMaskScreen();
    SetMaskScreenUse(0);
    record.frame = 0;
    record.speed = LeadingInt(ScriptTokens[2]);
    // The cast keeps toupper defined for bytes above 127. An empty token gives 0 and so the plain
    // variant.
    const int letter = std::toupper(static_cast<unsigned char>(ScriptTokens[4][0]));
    record.vertical = letter == 'T' || letter == 'B';
    record.reversed = letter == 'R' || letter == 'B';
    return true;
}

bool DrawMaskTransition(MaskTransition& record) {
    if (EffectsReduced || !record.HoldsMaskScreen()) return false;
    if (record.kind <= kMaskNone || record.kind > kMaskCheckOut) return false;
    SetMaskScreenUse(1);
    const bool out = !IsMaskInKind(record.kind);
    // The drawing functions divide by sp, so it must be at least 1.
    const int sp = std::max(record.speed, 1);
    switch (record.kind) {
        case kMaskDiamondIn: case kMaskDiamondOut:
            DrawDiamond(record, sp);
            break;
        case kMaskCheckIn: case kMaskCheckOut:
            DrawCheck(record, sp, out);
            break;
        default:
            DrawStrips(record, record.kind, sp, out);
            break;
    }
    return true;
}

void EndMaskTransitions(EventSystem& events) {
    for (EvPicture& p : events.pictures) p.transition.Drop();
    ReleaseTransitionMasks();
    events.masksInUse = 0;
}
