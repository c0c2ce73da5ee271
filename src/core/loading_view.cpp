/*
 * Paces the frames of loading views and counts the users of the mask screen. A due frame runs
 * through BeginOwnFrame, the view's drawing and EndOwnFrame; a skipped one is ended inside
 * BeginOwnFrame and never reaches the drawing.
 */
#include "core/loading_view.h"

#include "core/frame_timing.h"
#include "kit/frame.h"
#include "kit/mask.h"
#include "kit/timing.h"
#include "town/options.h"

LOADDRAWER* FloorLoadingView = nullptr;
LOADDRAWER* TitleLoadingView = nullptr;
int8_t MaskScreenUsers = 0;

bool LoadViewFrameDue(LOADDRAWER& view, bool force) {
    const auto& t = FrameTiming;
    if (!force) {
        const int64_t elapsed =
            static_cast<int64_t>(GetTickMicros(0)) - static_cast<int64_t>(t.LastFrameStamp);
        const int64_t due = static_cast<int64_t>(t.DrawInterval) * 12000 + t.WaitRemainder;
        if (elapsed < due) return true;
    }
    // The counter moves away from 0: with DrawInterval 1, 5 becomes 6 and -5 becomes -6, so a
    // fade-out ends at -41.
    view.counter += view.counter >= 0 ? t.DrawInterval : -t.DrawInterval;
    return false;
}

void EnterMaskScreen() {
    if (EffectsReduced) return;
    if (MaskScreenUsers == 0) StartMaskScreen();
    ++MaskScreenUsers;
}

void LeaveMaskScreen() {
    if (--MaskScreenUsers < 0) {
        // Left at -1, the count would keep the next EnterMaskScreen from starting the screen.
        MaskScreenUsers = 0;
        return;
    }
    if (MaskScreenUsers == 0) EndMaskScreen();
}

namespace loadview_detail {
bool BeginOwnFrame(bool& result) {
    DecideDrawSkip();
    if (FrameTiming.DrawSkip) {
        result = EndFrame(false, false, FrameTiming.FrameSkip);
        return false;
    }
    ClearDrawTarget();
    return true;
}

bool EndOwnFrame() { return EndFrame(false, FrameTiming.DrawSkip == 0, FrameTiming.DrawInterval); }
}  // namespace loadview_detail
