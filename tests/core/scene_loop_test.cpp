/*
 * Runs the scene loop headless with small test scenes in place of the game's own. MakeTestScene is
 * installed as the scene factory, and the scenes it makes write what happened to them into g_log.
 * The message pump hook serves as the script: its call number tells the frame, and at chosen calls
 * it presses keys or asks for the close. SetUp clears the log and the two scene switches before
 * each test, because these globals outlive a test.
 */
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/scene.h"
#include "core/startup.h"
#include "kit/frame.h"
#include "kit/input.h"
#include "kit/surface.h"
#include "kit/testing.h"
#include "kit/timing.h"
#include "support/headless.h"
#include "town/play_records.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {
// Kept outside the scenes so that a test can read it after the loop has returned. All scenes of
// one run add to the same step count.
struct SceneLog {
    std::vector<int> started;
    int steps = 0;
    bool zPressedSeen = false;
    bool zHeldAtStart = false;
};
SceneLog g_log;
int g_failCreate = -1;         // scene number whose creation fails, -1 none
int g_redirectFromStart = -1;  // scene 0's Start switches to this scene

class TestScene : public Scene {
public:
    explicit TestScene(int n) : n_(n) {}
    bool Start() override {
        g_log.started.push_back(n_);
        // Only scene 0 redirects; scene 1 would otherwise ask for itself again.
        if (n_ == 0 && g_redirectFromStart >= 0) SceneSelect = static_cast<int8_t>(g_redirectFromStart);
        return true;
    }
    void Step() override {
        ++g_log.steps;
        // Samples the held state on the first Step of the run. Together with zPressedSeen it tells
        // a key that is merely down from a new press.
        if (g_log.steps == 1) g_log.zHeldAtStart = (GameInput.ButtonsNow & BTN_Z) != 0;
        if (IsButtonPressedNow(0, BTN_Z, GameInput)) g_log.zPressedSeen = true;
        // Draw something recognisable: a frame counter band.
        auto& back = kit::BackBuffer();
        for (int x = 0; x < back.width; ++x) back.Row(g_log.steps % back.height)[x] = 0xFFFF8000u;
    }

private:
    int n_;
};

Scene* MakeTestScene(int n) {
    // A null scene is how a failed creation is reported to the loop.
    if (n == g_failCreate) return nullptr;
    return new TestScene(n);
}

class SceneLoopTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        g_log = SceneLog{};
        g_failCreate = -1;
        g_redirectFromStart = -1;
        SetSceneFactory(MakeTestScene);
        InitFrameTiming();
        InitInput();
        CurrentSaveSlot = 8;
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        HeadlessKitTest::TearDown();
    }
};
}  // namespace

TEST_F(SceneLoopTest, RunsSixtyFramesWithInputThenClosesAndSavesTheFrame) {
    const std::string png = folder_.str() + "/last.png";
    kit::testing::SetMessagePumpHook([&](int call) {
        if (call == 10) kit::testing::SetKey(KEY_Z, true);
        if (call == 12) kit::testing::SetKey(KEY_Z, false);
        if (call == 60) {
            SaveFramePng(png.c_str());
            kit::testing::RequestClose();
        }
    });
    const uint64_t start = GetTickMicros(0);
    RunSceneLoop();
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_EQ(g_log.started, std::vector<int>{0});
    EXPECT_EQ(g_log.steps, 59);  // the closing frame's Step never runs
    EXPECT_TRUE(g_log.zPressedSeen);
    // The closing frame still takes its time though it has no Step: 60 × 16000 = 960000 µs for 59
    // steps.
    EXPECT_EQ(GetTickMicros(0) - start, 60u * 16000u);
    std::ifstream in(png, std::ios::binary);
    char sig[8] = {};
    // A PNG file begins with the byte 0x89 and then the letters PNG, so the compare skips one
    // byte. A missing file leaves sig zeroed and fails it.
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

TEST_F(SceneLoopTest, ZHeldAcrossTheSwitchIsNotAPressInTheNewScene) {
    kit::testing::SetKey(KEY_Z, true);
    kit::testing::SetMessagePumpHook([](int call) {
        if (call == 5) kit::testing::RequestClose();
    });
    RunSceneLoop();
    EXPECT_TRUE(g_log.zHeldAtStart);
    EXPECT_FALSE(g_log.zPressedSeen);
}

TEST_F(SceneLoopTest, StartThatSwitchesSceneRunsNoFrame) {
    g_redirectFromStart = 1;
    kit::testing::SetMessagePumpHook([](int call) {
        if (call == 3) kit::testing::RequestClose();
    });
    RunSceneLoop();
    EXPECT_EQ(g_log.started, (std::vector<int>{0, 1}));
    EXPECT_EQ(g_log.steps, 2);  // both from scene 1
}

TEST_F(SceneLoopTest, FailedFirstTitleShowsTheErrorAndEnds) {
    g_failCreate = 0;
    kit::testing::SetMessagePumpHook([](int call) {
        if (call == 12) kit::testing::SetKey(KEY_Z, true);
        if (call > 100) kit::testing::RequestClose();  // a guard: the dialog must end by itself
    });
    RunSceneLoop();
    EXPECT_TRUE(g_log.started.empty());
    // A close would have left -1 here, so 0 shows that the dialog ended through the key and not
    // through the guard.
    EXPECT_EQ(SceneSelect, 0);
}

TEST_F(SceneLoopTest, FailedPlaySceneGoesBackToTheTitle) {
    g_redirectFromStart = 1;
    g_failCreate = 1;
    kit::testing::SetMessagePumpHook([](int call) {
        if (call == 12) kit::testing::SetKey(KEY_Z, true);
        if (call == 14) kit::testing::SetKey(KEY_Z, false);
        if (call == 30) kit::testing::RequestClose();
    });
    RunSceneLoop();
    // The title, the dialog, then the title again (whose Start asks for play
    // again), and so on until the window closes.
    ASSERT_GE(g_log.started.size(), 2u);
    // Scene 1 never enters the log, since the factory gives null and no Start can run.
    EXPECT_EQ(g_log.started[0], 0);
    EXPECT_EQ(g_log.started[1], 0);
}

TEST_F(SceneLoopTest, ClosingDuringTheDialogEndsTheProgram) {
    g_failCreate = 0;
    kit::testing::SetMessagePumpHook([](int call) {
        if (call == 4) kit::testing::RequestClose();
    });
    EXPECT_FALSE(ShowSceneSwitchError(1));
}

TEST_F(SceneLoopTest, SaveFolderIsMadeWithoutChangingTheCurrentFolder) {
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    EXPECT_TRUE(EnsureSaveFolder());
    EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "savedata"));
    // A folder that is already there counts as success.
    EXPECT_TRUE(EnsureSaveFolder());
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
}
