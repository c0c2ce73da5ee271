// The start of play through the real scene loop over the generated sample
// data, with a test owner in place of the play scene: the title hands over
// with its last frame captured, the start makes the opening view (a new
// game) or the prologue view, loads the play sounds under it, plays the
// opening to 450, ends the view and lets its frames fade it out. Frames at
// fixed counts are compared with golden pictures in tests/fixtures/dungeon.
#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "core/scene.h"
#include "core/sound_loading.h"
#include "dungeon/loading_views.h"
#include "kit/draw_shape.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/mask.h"
#include "kit/mask_plane.h"
#include "kit/testing.h"
#include "support/golden_frame.h"
#include "support/game_reset.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {
struct PlayStartLog {
    LOADDRAWER* view = nullptr;
    bool opening = false;
    bool started = false;
    bool closeAt100 = false;
    int stoppedAt = -1000;  // the view's count when a Step answered false
    int frames = 0;
    int maskUsersDuringFade = -1;
};
PlayStartLog g_log;

// The title's part: its frame, captured into WorkScreen when the game starts.
class TitleStandIn final : public Scene {
public:
    bool Start() override { return LoadUiGraphics(nullptr); }
    void Step() override {
        DecideDrawSkip();
        for (int i = 0; i < 16; ++i)
            DrawRectShape(0, i * 30, 640, i * 30 + 30, PackColor(30 + 12 * i, 90, 200 - 10 * i), 1);
        DrawCircleShape(320, 240, 80, PackColor(250, 230, 120), 1);
        if (++frames_ == 3) {
            GetDrawScreenGraph(0, 0, 640, 480, WorkScreen, 1);
            SceneSelect = 1;
        }
    }

private:
    int frames_ = 0;
};

// The play scene's start and draw step as far as the views go.
class PlayOwner final : public Scene {
public:
    ~PlayOwner() override {
        delete g_log.view;
        g_log.view = nullptr;
        delete FloorLoadingView;
        FloorLoadingView = nullptr;
    }
    bool Start() override {
        MaskScreenUsers = 0;
        EndMaskScreen();
        auto* floor = new LOADVIEW2();
        FloorLoadingView = floor;
        g_log.opening = PHASE == 0 && PHASEV == 0;
        LOADDRAWER* view = g_log.opening ? static_cast<LOADDRAWER*>(new LOADVIEW4()) : new LOADVIEW1();
        g_log.view = view;
        view->Start(NOWCHARACTER, 1);
        if (!LoadPlaySounds(NOWCHARACTER, view)) {
            SceneSelect = 0;
            return false;
        }
        if (g_log.opening) {
            while (view->counter < 450) {
                kit::testing::AdvanceClock(1000);  // the time the wait takes
                if (g_log.closeAt100 && view->counter >= 100) kit::testing::RequestClose();
                if (!view->Step()) {
                    g_log.stoppedAt = view->counter;
                    return false;
                }
            }
        }
        g_log.started = true;
        view->End();
        return true;
    }
    void Step() override {
        DecideDrawSkip();
        ++g_log.frames;
        if (FrameTiming.DrawSkip) return;
        // The scene's own layers: a field stand-in.
        for (int i = 0; i < 8; ++i)
            DrawRectShape(i * 80, 0, i * 80 + 80, 480, PackColor(60 + 20 * i, 120, 60), 1);
        if (g_log.view) {
            g_log.view->Step();
            if (g_log.view->counter == -20) g_log.maskUsersDuringFade = MaskScreenUsers;
            if (g_log.view->counter <= -41) {
                delete g_log.view;
                g_log.view = nullptr;
                SceneSelect = -1;
            }
        }
        FloorLoadingView->Step();
    }
};

Scene* MakeScene(int select) {
    if (select == 0) return new TitleStandIn();
    return new PlayOwner();
}

class PlayStartTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        if (!std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders"))
            GTEST_SKIP() << "placeholders not generated";
        kit::SetGameFolder(GAMEDATA_DIR);
        ResetStartedGameTables();
        SeedRandomFrom(4321);
        g_log = {};
        NOWCHARACTER = 0;
        PHASE = PHASEV = 0;
        SetSceneFactory(&MakeScene);
    }
    void TearDown() override {
        SetSceneFactory(nullptr);
        kit::testing::SetMessagePumpHook(nullptr);
        PHASE = PHASEV = 0;
        ReleaseAllResources();
        SceneSelect = 0;
        HeadlessKitTest::TearDown();
    }
    // Runs the loop, saving the frame presented when the view's count first
    // reaches each of `counts`; returns the saved files by count.
    std::map<int, std::string> RunCapturing(std::initializer_list<int> counts) {
        std::map<int, std::string> saved;
        kit::testing::SetMessagePumpHook([&](int call) {
            if (call > 2000) kit::testing::RequestClose();  // a guard
            if (!g_log.view) return;
            for (int c : counts) {
                if (g_log.view->counter == c && !saved.count(c)) {
                    saved[c] = folder_.str() + "/frame" + std::to_string(c) + ".png";
                    SaveFramePng(saved[c].c_str());
                }
            }
        });
        RunSceneLoop();
        return saved;
    }
};
}  // namespace

TEST_F(PlayStartTest, ANewGameOpensWithTheRunInAndFadesItOut) {
    const auto saved = RunCapturing({20, 120, 300, -10});
    EXPECT_TRUE(g_log.started);
    EXPECT_TRUE(g_log.opening);
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_EQ(g_log.view, nullptr);  // deleted at -41
    EXPECT_EQ(g_log.frames, 40);
    ASSERT_EQ(saved.size(), 4u);
    ExpectGoldenFrame(saved.at(20), "dungeon/opening_20");
    ExpectGoldenFrame(saved.at(120), "dungeon/opening_120");
    ExpectGoldenFrame(saved.at(300), "dungeon/opening_300");
    ExpectGoldenFrame(saved.at(-10), "dungeon/opening_fade_10");
}

TEST_F(PlayStartTest, ALaterStartShowsThePrologueAndWipesItAway) {
    PHASE = 1;
    NOWCHARACTER = 1;
    const auto saved = RunCapturing({-5, -12});
    EXPECT_TRUE(g_log.started);
    EXPECT_FALSE(g_log.opening);
    EXPECT_EQ(g_log.maskUsersDuringFade, 1);
    EXPECT_EQ(MaskScreenUsers, 0);  // given back when the view was deleted
    EXPECT_FALSE(kit::detail::GetMaskPlane().exists);
    EXPECT_EQ(g_log.frames, 40);
    ASSERT_EQ(saved.size(), 2u);
    ExpectGoldenFrame(saved.at(-5), "dungeon/prologue_wipe_5");
    ExpectGoldenFrame(saved.at(-12), "dungeon/prologue_wipe_12");
}

TEST_F(PlayStartTest, ClosingTheWindowDuringTheOpeningStopsTheOwnerAtOnce) {
    g_log.closeAt100 = true;
    RunSceneLoop();
    EXPECT_FALSE(g_log.started);
    EXPECT_EQ(g_log.frames, 0);
    EXPECT_EQ(static_cast<uint8_t>(SceneSelect), 255);
    // The first due frame after the request answered false.
    EXPECT_EQ(g_log.stoppedAt, 101);
}
