// The prologue view: a backdrop with the walking heroine slides in over the
// title's last frame and leaves in a diagonal wave of tiles drawn through the
// mask screen.
#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/graphic_tables.h"
#include "dungeon/loading_views.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/graph.h"
#include "kit/mask.h"
#include "town/options.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

namespace {
constexpr int kWipeRows = 14, kWipeColumns = 14;

int LoadNumbered(const char* pattern, int n) {
    char path[64];
    std::snprintf(path, sizeof path, pattern, n);
    return LoadGraphFile(path);
}

void DeleteGraph(int& h) {
    if (h != -1) DeleteGraphHandle(h);
    h = -1;
}
}  // namespace

LOADVIEW1::~LOADVIEW1() {
    // The mask is switched off before the masks are deleted and before this view gives up its use
    // of the mask screen.
    SetMaskScreenUse(0);
    for (int& m : wipeMasks) {
        if (m != -1) DeleteMaskHandle(m);
        m = -1;
    }
    if (maskScreenEntered) LeaveMaskScreen();
    maskScreenEntered = false;
    DeleteGraph(backImage);
    DeleteGraph(bandImage);
    for (int& h : heroineImages) DeleteGraph(h);
    for (int& h : footImages) DeleteGraph(h);
}

void LOADVIEW1::Start(int heroine, int) {
    counter = 0;
    anim = 0;
    backImage = LoadGraphFile("graphic\\O_load\\1_bg.jpg");
    bandImage = LoadGraphFile("graphic\\O_load\\1_upb.png");
    const char* pattern = heroine == 0 ? "graphic\\O_load\\1_mor_%d.png" : "graphic\\O_load\\1_kei_%d.png";
    for (int i = 0; i < 3; ++i) heroineImages[i] = LoadNumbered(pattern, i);
    for (int i = 0; i < 2; ++i) footImages[i] = LoadNumbered("graphic\\O_load\\1_foot%d.png", i);
}

// Starts the leaving phase. With effects reduced no mask is loaded, and Draw can fall back to the
// alpha fade. A repeated End loads nothing again but restarts the phase at -1.
void LOADVIEW1::End() {
    // The masks are loaded once, by the End that counted the view in.
    if (!EffectsReduced && !maskScreenEntered) {
        EnterMaskScreen();
        maskScreenEntered = true;
        SetMaskScreenUse(0);
        for (int k = 0; k < kWipeMaskCount; ++k) {
            char path[64];
            std::snprintf(path, sizeof path, "graphic\\O_load\\1_mask_%04d.png", k);
            wipeMasks[k] = LoadMaskImage(path);
            Step();  // the animation goes on while the masks load, whatever it answers
        }
    }
    // Set only after the loop, because Draw takes a negative count as the leaving phase and would
    // then need all the wipe masks.
    counter = -1;
}

bool LOADVIEW1::Step() { return RunLoadViewFrame(*this, counter >= 0, false, [this] { Draw(); }); }

// Eases in along a quarter sine: c = 0 gives -640, c = 15 about -187, and from c = 30 on it is 0.
int LOADVIEW1::SlideOffset(int c) {
    const double v = std::clamp(c / 30.0, 0.0, 1.0);
    return static_cast<int>((TableSin(v * std::numbers::pi / 2) - 1) * 640);
}

// Each row starts one count after the row above. Even rows lag towards the right, odd rows towards
// the left: at c = -5, row 0 has stage 5 in column 0 and 3 in column 8, while row 1 has 2 in
// column 3 and 4 in column 11.
int LOADVIEW1::WipeStage(int c, int j, int i) {
    if (j % 2 == 0) return -(c + j) - i / 4;
    return -(c + j) + (i - 11) / 4;
}

void LOADVIEW1::DrawWipeTiles(int c) const {
    for (int j = 0; j < kWipeRows; ++j) {
        for (int i = 0; i < kWipeColumns; ++i) {
            const int k = WipeStage(c, j, i);
            // A negative stage means the wave has not reached this tile yet.
            if (k < 0) continue;
            // Past stage 10 a tile keeps the last mask. As c falls, the whole lattice drifts 2
            // pixels left and 4 up per count.
            DrawMaskHandle(84 * i + 2 * c - 236, 42 * (2 * j - i) + 4 * c + 28, wipeMasks[std::min(k, 10)], 1);
        }
    }
}

void LOADVIEW1::Draw() {
    const int c = counter;
    anim += FrameTiming.DrawInterval;
    int x = 0;
    if (c >= 0) {
        x = SlideOffset(c);
    } else if (MaskScreenUsers != 0) {
        ClearMaskScreen(0);
        SetMaskScreenUse(1);
        DrawWipeTiles(c);
    } else {
        // The alpha falls from 248 at c = -1 to 127 at -20 and 0 at -40.
        SetBlendMode(1, (c + 40) * 255 / 40);
    }
    for (int m = 0; m < 4; ++m) DrawGraphStretched(x + 160 * m, 0, x + 160 * m + 160, 480, backImage, 0);
    for (int m = 0; m < 15; ++m) {
        // The shift runs from 0 to 46 in steps of 2 and then starts over. As a tile is 48 wide,
        // the wrap does not show, and the extra tiles keep both edges covered.
        const int x1 = x - 48 + 2 * (anim % 24) + 48 * m;
        DrawGraphStretched(x1, 0, x1 + 48, 50, bandImage, 1);
    }
    const int f = (anim / 10) % 2;
    for (int m = 0; m < 6; ++m) DrawGraphAt(x + 12 * f + 32 + 38 * m, 392, footImages[f], 1);
    // The walk runs through pictures 0, 1, 2, 2, each for 5 counts.
    const int n = std::min((anim / 5) % 4, 2);
    DrawGraphAt(x + 291, 390, heroineImages[n], 1);
    // While the slide is under way, the captured screen fills the part to the right that the
    // backdrop has not reached.
    if (x < 0) DrawGraphAt(x + 640, 0, WorkScreen, 0);
    SetBlendMode(0, 255);
    if (c < 0) SetMaskScreenUse(0);
}
