/*
 * Holds the draw state and the target handle that later drawing uses, and writes rows of pixels
 * under them. The setters only change these globals; a Painter reads them once when it is built,
 * picks a row blender to match, and then sends each row through the mask to the target. The target
 * is kept as a handle and looked up again at each use, so a deleted drawable falls back to the
 * back buffer.
 */
#include "kit/draw_target.h"

#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/graph_store.h"
#include "kit/mask_plane.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kit {
namespace {
constexpr int kBackBufferScreen = -2;

DrawState g_state;
int g_targetScreen = kBackBufferScreen;

// The drawable behind the current target handle, or null for the back buffer
// (also when the drawable has been deleted since).
detail::GraphImage* TargetGraph() {
    if (g_targetScreen == kBackBufferScreen) return nullptr;
    detail::GraphImage* g = detail::FindGraph(g_targetScreen);
    if (!g || !g->drawable) {
        // The handle is forgotten for good, so a graph later stored under the same number is not
        // drawn to until it is selected again.
        g_targetScreen = kBackBufferScreen;
        return nullptr;
    }
    return g;
}
}  // namespace

const DrawState& CurrentDrawState() { return g_state; }

KitSurface& CurrentTarget() {
    detail::GraphImage* g = TargetGraph();
    return g ? *g->surface : BackBuffer();
}

bool CurrentTargetHasAlpha() {
    detail::GraphImage* g = TargetGraph();
    return g && g->hasAlpha;
}

int CurrentTargetScreen() {
    // Called for its side effect: a stale handle is reset before it is returned.
    TargetGraph();
    return g_targetScreen;
}

// State, target and mask are fixed here, so a setter called later affects only painters built
// after it.
Painter::Painter(bool texelAlpha) : target_(&CurrentTarget()), mask_(detail::ActiveMaskPlane()) {
    BlendSetup setup;
    setup.mode = g_state.mode;
    setup.strength = g_state.strength;
    std::copy(g_state.tint, g_state.tint + 3, setup.tint);
    setup.texelAlpha = texelAlpha;
    setup.destAlpha = CurrentTargetHasAlpha();
    blender_ = MakeRowBlender(setup);
}

void Painter::Row(int x, int y, const uint32_t* src, int n) const {
    uint32_t* dst = target_->Row(y) + x;
    if (!mask_) {
        blender_.Run(dst, src, n);
        return;
    }
    // Only the runs the mask lets through.
    const uint8_t* m = mask_ + static_cast<size_t>(y) * static_cast<size_t>(target_->width) + x;
    // With mask bytes 0 0 7 0 and n = 4, the blender runs twice: 2 texels from 0, then 1 texel
    // from 3.
    int i = 0;
    while (i < n) {
        while (i < n && m[i] != 0) ++i;
        const int start = i;
        while (i < n && m[i] == 0) ++i;
        if (i > start) blender_.Run(dst + start, src + start, i - start);
    }
}

void BlitSurfaceToTarget(const KitSurface& src, int x, int y) {
    Painter painter(true);
    if (!painter.Active()) return;
    const KitSurface& target = painter.Target();
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Summed in long long, as x + width could overflow an int. For x = -10, a 50 wide source and a
    // 640 wide target, x0 is 0 and x1 is 40, and reading starts at source texel 10.
    const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + src.width, target.width));
    const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + src.height, target.height));
    for (int row = y0; row < y1; ++row)
        if (x1 > x0) painter.Row(x0, row, src.Row(row - y) + (x0 - x), x1 - x0);
}
}  // namespace kit

int SetBlendMode(int mode, int strength) {
    kit::g_state.mode = mode;
    kit::g_state.strength = std::clamp(strength, 0, 255);
    return 0;
}

int SetDrawTint(int r, int g, int b) {
    kit::g_state.tint[0] = std::clamp(r, 0, 255);
    kit::g_state.tint[1] = std::clamp(g, 0, 255);
    kit::g_state.tint[2] = std::clamp(b, 0, 255);
    return 0;
}

int SetDrawBilinear(int on) {
    kit::g_state.bilinear = on != 0;
    return 0;
}

int ClearDrawTarget() {
    KitSurface& target = kit::CurrentTarget();
    // Transparent black where alpha is kept, else opaque black; blend state and mask play no part.
    const uint32_t fill = kit::CurrentTargetHasAlpha() ? 0u : 0xFF000000u;
    // One block is filled word by word and then copied over the rest: the
    // copies cost the same in every build, while a word-by-word loop over
    // the whole screen is slow wherever the compiler instruments loops.
    std::vector<uint32_t>& words = target.pixels;
    const size_t block = std::min<size_t>(1024, words.size());
    std::fill_n(words.data(), block, fill);
    // Copies start past the first block, so source and destination never overlap, and the last may
    // be shorter. An empty surface gives block 0 and skips the loop.
    for (size_t at = block; at < words.size(); at += block)
        std::memcpy(words.data() + at, words.data(), std::min(block, words.size() - at) * sizeof(uint32_t));
    return 0;
}

int SetDrawTargetScreen(int screen) {
    if (screen == kit::kBackBufferScreen) {
        kit::g_targetScreen = screen;
        return 0;
    }
    const kit::detail::GraphImage* g = kit::detail::FindGraph(screen);
    // On failure the earlier target stays selected.
    if (!g || !g->drawable) return -1;
    kit::g_targetScreen = screen;
    return 0;
}
