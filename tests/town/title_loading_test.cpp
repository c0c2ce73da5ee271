// The title's start through the real scene loop over the generated sample
// data: the interface load under the title's own view (full or plain), under
// the farewell view of save-and-quit, and a close request during the load.
#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/scene.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "core/system_state.h"
#include "dungeon/loading_views.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/mask_plane.h"
#include "kit/testing.h"
#include "kit/timing.h"
#include "support/game_reset.h"
#include "support/headless.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {
class TitleLoadingTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        if (!std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders"))
            GTEST_SKIP() << "placeholders not generated";
        kit::SetGameFolder(GAMEDATA_DIR);
        ResetStartedGameTables();
        SetSceneFactory(nullptr);
        EffectGraphicsLoaded = 0;
        SysState.DebugLog1 = -7;
    }
    void TearDown() override {
        ReleaseAllResources();
        EffectGraphicsLoaded = 0;
        SceneSelect = 0;
        HeadlessKitTest::TearDown();
    }

    // What the hook saw at each present.
    struct Seen {
        std::vector<int> voiceChangedAt;  // hook calls at which VoiceSlots[1] changed
        int presentsAtFirstFrame = -1;    // presents up to the title's first frame
        bool barOutlineAtCall20 = false;
    };
    // Runs the scene loop until the title's first frame after its load.
    Seen RunTitle() {
        Seen seen;
        const int before = kit::testing::PresentCount();
        int slot = VoiceSlots[1];
        kit::testing::SetMessagePumpHook([&, before](int call) {
            if (VoiceSlots[1] != slot) seen.voiceChangedAt.push_back(call);
            slot = VoiceSlots[1];
            if (call == 20) seen.barOutlineAtCall20 = PixelAt(268, 378) == Rgb{255, 255, 255};
            // The view's End (in its destructor) reports its Steps; the
            // view sets 0 when it is made.
            if (SysState.DebugLog1 > 0 && seen.presentsAtFirstFrame < 0) {
                seen.presentsAtFirstFrame = kit::testing::PresentCount() - before;
                kit::testing::RequestClose();
            }
        });
        RunSceneLoop();
        kit::testing::SetMessagePumpHook(nullptr);
        return seen;
    }
};
}  // namespace

TEST_F(TitleLoadingTest, FirstStartShowsTheFullViewWithItsVoice) {
    const Seen seen = RunTitle();
    const int steps = SysState.DebugLog1;
    EXPECT_GT(steps, 215);
    // One present per load step, the final clear, then the first frame.
    EXPECT_EQ(seen.presentsAtFirstFrame, steps + 2);
    EXPECT_EQ(seen.voiceChangedAt, (std::vector<int>{216}));
    EXPECT_FALSE(seen.barOutlineAtCall20);
    EXPECT_EQ(TitleLoadingView, nullptr);
    EXPECT_EQ(static_cast<uint8_t>(SceneSelect), 255);
}

TEST_F(TitleLoadingTest, AfterPlayTheBarIsPlain) {
    EffectGraphicsLoaded = 1;
    const Seen seen = RunTitle();
    const int steps = SysState.DebugLog1;
    EXPECT_GT(steps, 215);
    EXPECT_EQ(seen.presentsAtFirstFrame, steps + 2);
    EXPECT_TRUE(seen.voiceChangedAt.empty());
    EXPECT_TRUE(seen.barOutlineAtCall20);
}

TEST_F(TitleLoadingTest, TheFarewellViewIsTakenOverAndReleased) {
    // Save-and-quit made the view during play; the play scene drew it to 162.
    SceneSelect = 1;
    auto* farewell = new LOADVIEW3();
    farewell->Start(0, 0);
    TitleLoadingView = farewell;
    for (int i = 0; i < 162; ++i) ASSERT_TRUE(farewell->Step());
    ASSERT_EQ(farewell->counter, 162);
    ASSERT_GT(MaskScreenUsers, 0);
    // On the real clock, so that the load takes time and frames fall due.
    kit::testing::UseVirtualClock(false);
    std::vector<uint64_t> presentedAt;
    bool loading = true;
    kit::testing::SetMessagePumpHook([&](int) {
        if (loading && TitleLoadingView == nullptr) {
            loading = false;  // the title's first frame
            kit::testing::RequestClose();
            return;
        }
        if (loading) presentedAt.push_back(GetTickMicros(0));
    });
    RunSceneLoop();
    kit::testing::SetMessagePumpHook(nullptr);
    EXPECT_FALSE(loading);
    EXPECT_EQ(SysState.DebugLog1, -7);  // no title view was made
    ASSERT_GE(presentedAt.size(), 2u);
    // The view's own frames during the load: at most one per 12 ms.
    for (size_t i = 1; i < presentedAt.size(); ++i) EXPECT_GE(presentedAt[i] - presentedAt[i - 1], 12000u) << i;
    EXPECT_EQ(TitleLoadingView, nullptr);
    EXPECT_EQ(MaskScreenUsers, 0);
    EXPECT_FALSE(kit::detail::GetMaskPlane().exists);
}

TEST_F(TitleLoadingTest, ClosingTheWindowDuringTheLoadEndsTheProgram) {
    int calls = 0;
    kit::testing::SetMessagePumpHook([&](int call) {
        calls = call;
        if (call == 5) kit::testing::RequestClose();
    });
    RunSceneLoop();
    kit::testing::SetMessagePumpHook(nullptr);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(static_cast<uint8_t>(SceneSelect), 255);
    EXPECT_EQ(SysState.DebugLog1, 5);  // the view was deleted after its fifth Step
    EXPECT_EQ(TitleLoadingView, nullptr);
}
