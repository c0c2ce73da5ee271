// The options' switch between full screen and a window.
#include "core/graphic_tables.h"
#include "core/game_state.h"
#include "core/startup_data.h"
#include "dungeon/loading_views.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/system.h"
#include "town/options.h"

void SwitchWindowMode(OptionsMenu& options, bool window) {
    EffectGraphicsLoaded = 1;
    if (window) {
        ChangeWindowMode(1);
        WindowedFlag = 1;
    } else {
        SetScreenMode(640, 480, 32, 60);
        ChangeWindowMode(0);
        WindowedFlag = 0;
    }
    // The interface is loaded again under the title's loading view.
    LOADVIEW0 view;
    view.Start(0, 1);
    SetGraphTextureSplit(1);
    if (LoadUiGraphics(&view)) {
        ClearDrawTarget();
        PresentBackBuffer();
    }
    const unsigned char fullScreen = static_cast<unsigned char>(1 - WindowedFlag);
    WriteLaunchSettings("F", &fullScreen);
    options.pageFrame = -100;
    options.page = kOptionPageUnset;
    // The effect pictures are loaded again when next needed.
    EffectGraphicsLoaded = 0;
}
