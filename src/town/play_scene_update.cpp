// The play scene's frame: the update of the map or the dive and the event
// frame, with the swap between them inside the update.
#include "town/play_scene.h"

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "dungeon/play_update.h"
#include "dungeon/session.h"
#include "event/event_system.h"
#include "town/world_map.h"

#include <cstdlib>
#include <new>

namespace {
enum class Pass { Done, Again, Failed };

DungeonSession* MakeSession() {
    return PlayHooks.makeSession ? PlayHooks.makeSession() : new (std::nothrow) DungeonSession();
}

// Updates whichever object matches GameArea, building it if needed, then runs the event frame.
// When the update itself changes the area's side, the old object is deleted and Again is returned
// before the event frame, so the next pass works with the new one.
Pass UpdateOnce() {
    if (GameArea <= -10 && PlayHooks.diveOnly) {
        // no map: only the event frame runs until a new dive is set up
    } else if (GameArea <= -10) {
        if (CurrentWMap == nullptr) {
            std::srand(0);
            SeedRandom();
            // The result is only tested for null: the code below goes through CurrentWMap, so it
            // relies on the map registering itself there while being constructed.
            if (new (std::nothrow) WMap() == nullptr) {
                ShowSceneSwitchError(1);
                return Pass::Failed;
            }
        }
        if (!CurrentWMap->UpdateWorldMap()) return Pass::Failed;
        if (GameArea > -10) {
            delete CurrentWMap;
            if (PlayHooks.swapWatcher) PlayHooks.swapWatcher(true);
            return Pass::Again;
        }
    } else {
        if (CurrentSession == nullptr) {
            std::srand(0);
            SeedRandom();
            CurrentSession = MakeSession();
            if (CurrentSession == nullptr) {
                // Returns to the area kept in preField, 10 becoming -10, so GameArea no longer
                // asks for the dive that could not be made.
                GameArea = -static_cast<int>(static_cast<uint16_t>(preField));
                ShowSceneSwitchError(1);
                return Pass::Failed;
            }
        }
        if (!PlayUpdate()) return Pass::Failed;
        if (GameArea <= -10) {
            EndPlaySession();
            if (PlayHooks.swapWatcher) PlayHooks.swapWatcher(false);
            return Pass::Again;
        }
    }
    UpdateMoneyShown();
    if (!RunEventFrame()) return Pass::Failed;
    // Runs another pass in the same frame when there is no dive, the floor number is 20000 or more
    // and PlayFrame is negative.
    if (CurrentSession == nullptr && GameFloor >= 20000 && PlayFrame < 0) return Pass::Again;
    return Pass::Done;
}
}  // namespace

bool UpdatePlay() {
    for (int pass = 0; pass < kUpdatePassLimit; ++pass) {
        switch (UpdateOnce()) {
        case Pass::Failed: return false;
        case Pass::Done: return SceneSelect == 1;
        case Pass::Again: break;
        }
    }
    // Reached after eight passes that all asked for another; the frame then counts as finished,
    // which keeps a repeated swap from hanging the program.
    return SceneSelect == 1;
}

void scPlay::Step() {
    if (TitleLoadingView != nullptr) {
        // Z is cleared from both the current and the previous state, so comparing them shows
        // neither a press nor a release.
        GameInput.ButtonsNow &= ~static_cast<uint32_t>(BTN_Z);
        GameInput.ButtonsPrevious &= ~static_cast<uint32_t>(BTN_Z);
        if (TitleLoadingView->counter >= kQuitViewHandOver) {
            SceneSelect = 0;
            return;
        }
    }
    if (UpdatePlay()) {
        DrawPlay();
    } else if (SceneSelect == 1) {
        SceneSelect = 0;
    }
}
