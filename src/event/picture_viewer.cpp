/*
 * Shows one picture in a frame loop of its own until a key closes it or EndFrame reports false.
 * Each pass reads the input, moves the scroll position, draws the picture and lays a black box
 * over it while a fade runs. One counter, t, times both fades and is set back to 0 when closing
 * begins.
 */
#include "event/picture_viewer.h"

#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "script/text_tests.h"

#include <algorithm>

namespace {
constexpr int kFadeFrames = 60;
constexpr int kStep = 3;

// The picture handle, deleted on every way out of the viewer.
struct OwnedGraph {
    int handle;
    ~OwnedGraph() { DeleteGraphHandle(handle); }
};

// Leaves its blend mode set; the loop restores the normal one before the frame ends.
void BlackBox(int strength) {
    SetBlendMode(1, strength);
    DrawRectShape(0, 0, 640, 480, StandardColours.Black, 1);
}
}  // namespace

bool ShowScrollPicture(const char* path, const char* options) {
    const int handle = LoadGraphFile(path, 1);
    if (handle == -1) return true;
    const OwnedGraph picture{handle};
    const char* opts = options != nullptr ? options : "";
    const bool fadeIn = ContainsKeyword(opts, "S");
    const bool fadeOut = ContainsKeyword(opts, "E");

    int w = 0, h = 0;
    QueryGraphSize(handle, &w, &h);
    // Centres a small picture and puts a large one at its top left corner: width 400 is drawn at x
    // = 120, width 1000 at x = 0.
    const int cx = std::min(w / 2, 320), cy = std::min(h / 2, 240);
    // A picture no larger than the screen does not scroll.
    const int maxX = std::max(w - 640, 1), maxY = std::max(h - 480, 1);
    int sx = 0, sy = 0;
    bool closing = false;
    int t = 0;
    if (!EndFrame(true, true, 0)) return false;
    for (;;) {
        const uint32_t now = GameInput.ButtonsNow;
        if (!closing) {
            if (now & BTN_LEFT) sx = std::max(sx - kStep, 0);
            if (now & BTN_RIGHT) sx = std::min(sx + kStep, maxX - 1);
            if (now & BTN_UP) sy = std::max(sy - kStep, 0);
            if (now & BTN_DOWN) sy = std::min(sy + kStep, maxY - 1);
            // Needs a fresh press: a key already held in the previous frame does not close the
            // viewer.
            if (now & ~GameInput.ButtonsPrevious & (BTN_Z | BTN_X | BTN_ESC)) {
                closing = true;
                t = 0;
            }
        }
        if (closing && (!fadeOut || t >= kFadeFrames)) return true;
        ClearDrawTarget();
        DrawGraphAt(320 - sx - cx, 240 - sy - cy, handle, 0);
        // Strength falls from 255 at t = 0 to 4 at t = 59.
        if (fadeIn && t < kFadeFrames && !closing) BlackBox((kFadeFrames - t) * 255 / kFadeFrames);
        if (fadeOut && t < kFadeFrames && closing) BlackBox(t * 255 / kFadeFrames);
        SetBlendMode(0, 255);
        if (t < kFadeFrames) ++t;  // only its first 60 values matter
        if (!EndFrame(true, true, 0)) return false;
    }
}
