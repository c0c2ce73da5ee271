#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/scene.h"
#include "kit/frame.h"

#include <new>

namespace {
// Stands in for the title until the title screen exists: a cleared screen
// that waits for the window to close.
class HoldingScene final : public Scene {
public:
    bool Start() override {
        ReleaseAllResources();
        if (!LoadUiGraphics(nullptr)) {
            SceneSelect = static_cast<int8_t>(255);
            return false;
        }
        return true;
    }
    void Step() override {
        DecideDrawSkip();
        if (FrameTiming.DrawSkip == 0) ClearDrawTarget();
    }
};
}  // namespace

Scene* CreateScene(int select) {
    switch (select) {
    case 0:
        return new (std::nothrow) HoldingScene();
    default:
        return nullptr;  // the play scene does not exist yet
    }
}
