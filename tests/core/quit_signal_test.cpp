// SIGINT and SIGTERM end the game as closing its window does: the close is
// seen at the end of the frame that was running, the scene loop ends and
// GameMain returns 0 with the kit ended. A scripted run (tests, benchmarks)
// restarts games and closes the loop for its own ends, so there the signals
// keep their default action and end the process at once.
#include "core/game_state.h"
#include "core/startup.h"
#include "kit/folders.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {
bool DefaultAction(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// The game as a player runs it (no scripted input), headless on the virtual
// clock.
class QuitSignalTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        UseDummyDrivers();
        kit::SetGameFolder(GAMEDATA_DIR);
        kit::SetWritableFolder(writable_.str());
        kit::testing::UseScriptedInput(false);
        kit::testing::UseVirtualClock(true);
        kit::testing::ResetCloseRequest();
    }
    void TearDown() override {
        kit::testing::SetMessagePumpHook(nullptr);
        EndKit();
        kit::testing::UseVirtualClock(false);
        kit::testing::ResetCloseRequest();
    }

    TempFolder writable_;
};
}  // namespace

TEST_P(QuitSignalTest, EndsTheGameAtTheNextFrameAsClosingTheWindowDoes) {
    const int signal = GetParam();
    int frames = 0;
    kit::testing::SetMessagePumpHook([&](int call) {
        frames = call;
        if (call == 30) {
            ASSERT_FALSE(DefaultAction(signal)) << "the running game turns the signal into a close";
            std::raise(signal);
        }
    });
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_FALSE(KitStarted());
    EXPECT_TRUE(DefaultAction(signal)) << "the kit's end gives the signal back";
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGTERM, SIGINT));

TEST(ScriptedRunSignalTest, SigtermEndsTheProcessAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UseDummyDrivers();
            kit::testing::UseScriptedInput(true);
            if (StartKit() != 0) std::exit(1);
            std::raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}
