#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "core/scene.h"
#include "core/system_state.h"
#include "dungeon/loading_views.h"
#include "kit/frame.h"
#include "kit/mask.h"

#include <new>

namespace {
// Stands in for the title until the title screen exists: it loads the
// interface pictures under the title's loading view, then shows a cleared
// screen that waits for the window to close.
class HoldingScene final : public Scene {
public:
    bool Start() override {
        const bool effectsWereLoaded = EffectGraphicsLoaded != 0;
        ReleaseAllResources();
        // The farewell view of save-and-quit, when there is one, shows this
        // load; otherwise the title's own view.
        LOADDRAWER* view = TitleLoadingView;
        if (view == nullptr) {
            auto* own = new LOADVIEW0();
            SysState.DebugLog1 = 0;
            own->Start(effectsWereLoaded ? 0 : 1, 1);
            view = own;
        }
        SceneSelect = 0;
        const bool loaded = LoadUiGraphics(view);
        if (loaded) {
            ClearDrawTarget();
            PresentBackBuffer();
        }
        delete view;
        TitleLoadingView = nullptr;
        if (!loaded) {
            SceneSelect = static_cast<int8_t>(255);
            return false;
        }
        // The farewell view never gives its use of the mask screen back.
        MaskScreenUsers = 0;
        EndMaskScreen();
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
