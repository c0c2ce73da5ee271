// The options screen hosted as the title hosts it, through the real scene
// loop with the virtual clock and scripted keys, over the generated
// pictures. Page frames 10 (dropping in over the cross-fade) and 40 are
// compared with golden pictures in tests/fixtures/town; write them anew only
// on purpose, with POMURA_UPDATE_GOLDEN=1, and look at them before committing.
#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/menu_lists.h"
#include "core/scene.h"
#include "event/message_window.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/golden_frame.h"
#include "support/headless.h"
#include "support/temp_folder.h"
#include "support/temp_game_folder.h"
#include "town/config_file.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {
// Runs the options as a scene of its own and checks both what they draw and what they save. Start
// paints a backdrop, opens the menu and captures the screen; Step advances the menu, draws it and
// stores two chosen frames as PNGs. The test presses keys from the message pump, counted by its
// calls. Closing the menu sets SceneSelect to -1, which ends the loop, and only then are the files
// and pictures compared.
const std::string kGameData = GAMEDATA_DIR;

class OptionsScene : public Scene {
public:
    explicit OptionsScene(std::string framesFolder) : folder(std::move(framesFolder)) {}
    bool Start() override {
        if (!LoadUiGraphics(nullptr)) return false;
        // The title's last frame, which the options fade in over.
        SetDrawTargetScreen(-2);
        // Sixteen bands of 30 lines fill the 480 lines of the screen, from (40, 60, 160) at the
        // top to (220, 60, 40) at the bottom, so the cross-fade has something uneven to show.
        for (int i = 0; i < 16; ++i) DrawRectShape(0, i * 30, 640, i * 30 + 30, PackColor(40 + 12 * i, 60, 160 - 8 * i), 1);
        options = std::make_unique<OptionsMenu>();
        if (InitOptionsMenu(*options, false) != 0) return false;
        // The bands must be captured before the first step draws the page over them.
        GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
        return true;
    }
    void Step() override {
        StepOptionsMenu(*options);
        if (options->closing) {
            options.reset();
            SceneSelect = -1;
            // The menu is gone at this point, so going on to the drawing would use a null pointer.
            return;
        }
        DecideDrawSkip();
        // A skipped frame is neither drawn nor saved. Page frames 10 and 40 give a picture only
        // when they fall on drawn frames.
        if (FrameTiming.DrawSkip != 0) return;
        DrawOptionsMenu(*options);
        MessageWindow.Draw(false);
        const int n = options->pageFrame;
        if (n == 10 || n == 40) SaveFramePng((folder + "/frame" + std::to_string(n) + ".png").c_str());
    }

    std::string folder;
    std::unique_ptr<OptionsMenu> options;
};

class OptionsSceneTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        // Without the generated pictures the golden frames could not match, so the test is skipped
        // instead of failing.
        if (!std::filesystem::exists(kGameData + "/graphic/.placeholders")) GTEST_SKIP() << "placeholders not generated";
        kit::SetGameFolder(kGameData);
        // What the menu saves goes into a temporary folder, not among the game's data.
        kit::SetWritableFolder(writable_.str());
        BuildSinCosTable();
        InitFrameTiming();
        InitInput();
        MakeStandardColours();
        // The cursor's counters and the random seed start from fixed values, as the pictures must
        // come out the same in every run.
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        std::fill(std::begin(MenuPulseTimers), std::end(MenuPulseTimers), 0);
        WindowedFlag = 1;
        ResetMessageWindow();
        std::srand(7);
    }
    void TearDown() override {
        // The hook is global and would go on pressing keys in the next test.
        kit::testing::SetMessagePumpHook(nullptr);
        ResetMessageWindow();
        ReleaseAllResources();
        FrameTiming.FrameSkip = 1;
        HeadlessKitTest::TearDown();
    }
    TempFolder writable_;
};
}  // namespace

TEST_F(OptionsSceneTest, LouderMusicAndThirtyFramesThenSaveAndLeave) {
    kit::testing::SetMessagePumpHook([&](int call) {
        auto key = [&](int code, int from) {
            if (call == from) kit::testing::SetKey(code, true);
            if (call == from + 2) kit::testing::SetKey(code, false);
        };
        // One Down reaches the music row and two Rights raise it from 11 to 13. Five more Downs
        // lead to the frame rate row, where one Right chooses thirty frames. The first X goes to
        // the last row and the second leaves.
        key(KEY_DOWN, 45);
        key(KEY_RIGHT, 50);
        key(KEY_RIGHT, 55);
        // Each press lasts two calls and starts four after the one before, which leaves two calls
        // with the key up, so these are five presses and not one held key.
        for (int i = 0; i < 5; ++i) key(KEY_DOWN, 60 + 4 * i);
        key(KEY_RIGHT, 85);
        key(KEY_X, 90);
        key(KEY_X, 95);
        if (call > 300) kit::testing::RequestClose();  // a guard: the screen must close by itself
    });
    SceneSelect = 0;
    OptionsScene scene(folder_.str());
    RunScene(scene);
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_EQ(scene.options, nullptr);
    const std::string config = TempGameFolder::Read(writable_.str() + "/savedata/config.cfg");
    ASSERT_EQ(config.size(), kConfigFileSize);
    // The file holds each value with an offset of its own added, and both sides are cut to a byte
    // so that a sum above 255 compares correctly.
    EXPECT_EQ(static_cast<uint8_t>(config[1]), static_cast<uint8_t>(13 + kConfigOptionOffsets[kOptBgm]));
    EXPECT_NE(TempGameFolder::Read(writable_.str() + "/default.dat").find("P2"), std::string::npos);
    // The choice of thirty frames shows twice: as P2 in the launch file and as a skip of 2 in the
    // running game.
    EXPECT_EQ(FrameTiming.FrameSkip, 2);
    ExpectGoldenFrame(folder_.str() + "/frame10.png", "town/options_frame10");
    ExpectGoldenFrame(folder_.str() + "/frame40.png", "town/options_frame40");
}
