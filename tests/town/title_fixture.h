// The title through the real scene loop over the generated sample data, a
// fresh writable folder, the virtual clock and scripted keys. Scene 1 is the
// real play scene, watched: what it starts with is noted, and after its
// first frame the program ends; scene 0 is the real title, kept reachable
// for the checks.
#pragma once

#include "core/angle.h"
#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/menu_lists.h"
#include "core/random.h"
#include "core/scene.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "core/startup_data.h"
#include "event/event_globals.h"
#include "event/message_window.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/game_reset.h"
#include "support/headless.h"
#include "support/temp_folder.h"
#include "support/temp_game_folder.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/play_scene.h"
#include "town/recipes.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"
#include "town/title_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace title_test {

// What the play scene started with.
struct PlayStart {
    bool started = false;
    int heroine = -1, slot = -1, money = -1, rank = -1;
    bool ran = false;  // its Start succeeded and its first frame ran
};
inline PlayStart g_play;
inline scTitle* g_title = nullptr;

class RecordingPlay final : public Scene {
public:
    bool Start() override {
        g_play = {true, NOWCHARACTER, CurrentSaveSlot, HomeMoney, GameRank};
        PlayHooks.beforeStartViewStep = [] { kit::testing::AdvanceClock(4000); };
        if (!play.Start()) return false;
        return true;
    }
    void Step() override {
        play.Step();
        g_play.ran = true;
        SceneSelect = static_cast<int8_t>(255);
    }
    ~RecordingPlay() override { PlayHooks = PlaySceneHooks{}; }
    scPlay play;
};

class WatchedTitle final : public Scene {
public:
    WatchedTitle() { g_title = &title; }
    ~WatchedTitle() override { g_title = nullptr; }
    bool Start() override { return title.Start(); }
    void Step() override {
        title.Step();
        if (std::getenv("POMURA_TITLE_TRACE") && (title.state != lastState || title.stateTimer < 2)) {
            std::fprintf(stderr, "frame %d state %d timer %d cursor %d sub %d code %d\n", SceneFrameCount, title.state,
                         title.stateTimer, title.cursor, title.subCursor, TitleMessageCode);
            lastState = title.state;
        }
        if (onStep) onStep(title);
    }
    scTitle title;
    int lastState = -99;
    static inline std::function<void(scTitle&)> onStep;
};

inline Scene* MakeScene(int select) {
    if (select == 0) return new WatchedTitle();
    if (select == 1) return new RecordingPlay();
    return nullptr;
}

// One key press of one frame, then `wait` frames before the next.
struct Press {
    int key;
    int wait = 3;
    int hold = 1;  // frames the key stays down
};

class TitleSceneTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        if (!std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders"))
            GTEST_SKIP() << "placeholders not generated";
        kit::SetGameFolder(GAMEDATA_DIR);
        kit::SetWritableFolder(writable_.str());
        ResetStartedGameTables();
        SetDefaultKeyConfig(GameInput.Assignment);
        std::fill(std::begin(GameParams), std::end(GameParams), 0);
        LoadGameParams();
        ASSERT_TRUE(LoadItemTable());
        LoadRecipeTable();
        LoadNextDungeonTables();
        SeedRandomFrom(12345);
        std::srand(7);
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        std::fill(std::begin(MenuPulseTimers), std::end(MenuPulseTimers), 0);
        EffectGraphicsLoaded = 1;  // the plain loading view: shorter
        WindowedFlag = 1;
        TitleMessageCode = 0;
        SceneFrameCount = 0;   // a slot written before the loop runs counts it as play time
        g_play = {};
        WatchedTitle::onStep = nullptr;
        SetSceneFactory(MakeScene);
    }
    void TearDown() override {
        kit::testing::SetMessagePumpHook(nullptr);
        WatchedTitle::onStep = nullptr;
        SetSceneFactory(nullptr);
        ResetMessageWindow();
        ReleaseAllResources();
        EffectGraphicsLoaded = 0;
        SceneSelect = 0;
        HeadlessKitTest::TearDown();
    }

    // Runs the scene loop: once the title menu stands ready (its intro
    // over), the presses follow; `guard` frames after the last one the window
    // closes.
    void Run(const std::vector<Press>& presses, int guard = 120, int readyState = 0, int readyTimer = 60) {
        int next = -1;
        size_t index = 0;
        int releaseAt = -1;
        int releaseKey = 0;
        int closeAt = -1;
        kit::testing::SetMessagePumpHook([&](int call) {
            if (call == releaseAt) kit::testing::SetKey(releaseKey, false);
            if (next < 0) {
                if (g_title && g_title->state == readyState && g_title->stateTimer >= readyTimer) {
                    next = call + 1;
                    closeAt = call + guard;
                }
                if (call > 3000) kit::testing::RequestClose();
                return;
            }
            if (call == closeAt) {
                if (g_play.started && !g_play.ran) ++closeAt;  // the play scene's Start is still loading
                else kit::testing::RequestClose();
            }
            if (index < presses.size() && call == next) {
                kit::testing::SetKey(presses[index].key, true);
                releaseAt = call + presses[index].hold;
                releaseKey = presses[index].key;
                next = releaseAt + std::max(presses[index].wait, 2);
                ++index;
                closeAt = next + guard;
            }
        });
        RunSceneLoop();
        kit::testing::SetMessagePumpHook(nullptr);
        for (int key : {KEY_Z, KEY_X, KEY_ESCAPE, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT})
            kit::testing::SetKey(key, false);
    }

    std::string Saved(const std::string& name) const {
        return TempGameFolder::Read(writable_.str() + "/savedata/" + name);
    }
    // A slot of a story under way written by the game itself.
    std::string WriteStartSlot() {
        ResetGameProgress();
        PHASE = 3;
        const uint8_t name[4] = {0, 11, 0xFF, 172};
        std::memcpy(SaveName, name, 4);
        EventFileName[0] = '\0';
        CurrentSaveSlot = 0;
        std::filesystem::create_directories(writable_.path() / "savedata");
        EXPECT_EQ(WriteSaveSlot(), 0);
        std::string bytes = Saved("00.sdd");
        ResetGameProgress();
        return bytes;
    }

    // A new game in slot 0 named "ああああ" with heroine 0 at the default
    // difficulty.
    static std::vector<Press> NewGameKeys() {
        return {{KEY_Z}, {KEY_Z}, {KEY_Z}, {KEY_Z}, {KEY_Z}, {KEY_Z}, {KEY_Z, 20}, {KEY_Z}, {KEY_Z}};
    }

    TempFolder writable_;
};

}  // namespace title_test
