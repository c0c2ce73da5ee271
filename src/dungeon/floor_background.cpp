// The next floor's build in the time a drawn frame leaves over.
#include "core/frame_timing.h"
#include "dungeon/floor_build.h"
#include "dungeon/play_update.h"
#include "dungeon/session.h"
#include "kit/timing.h"

#include <cstdint>

namespace {
// A clock that does not move (a test's virtual clock without costs) would
// never end the budget; no real frame comes near this many steps.
constexpr int kMaxStepsPerFrame = 100000;
}  // namespace

void AdvanceFloorBuild() {
    DungeonSession* s = CurrentSession;
    if (s == nullptr || FrameTiming.DrawSkip) return;
    const int64_t budget = kBackgroundBuildMicros + FrameTiming.WaitRemainder;
    for (int i = 0; i < kMaxStepsPerFrame && s->map.phase < kBuildLivePhase; ++i) {
        const int64_t spent =
            static_cast<int64_t>(GetTickMicros(0)) - static_cast<int64_t>(FrameTiming.LastFrameStamp);
        if (spent >= budget) break;
        BuildFloor(nullptr, s->map, 1, 1, nullptr);
    }
}
