/*
 * Runs the whole game in the headless kit and checks what it leaves behind, then reads the archive
 * key setting with and without its environment variable. The first test steers the run from the
 * message pump hook, which acts by call number; values that exist only during the run are captured
 * there, and the rest is checked after GameMain returns.
 */
#include "core/game_state.h"
#include "core/startup.h"
#include "kit/folders.h"
#include "kit/testing.h"
#include "script/eval.h"
#include "support/headless.h"
#include "town/recipes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {
class StartupTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        kit::SetGameFolder(GAMEDATA_DIR);
    }
};
}  // namespace

TEST_F(StartupTest, GameRunsUntilTheWindowClosesAndEndsWithZero) {
    int frames = 0;
    int gfb7 = 0;
    kit::testing::SetMessagePumpHook([&](int call) {
        frames = call;
        if (call == 20) {
            // Scripts read the game's state through the global provider in slot 3.
            GFB[7] = 1;
            // Evaluated during the run, because slot 3 is null once GameMain has returned. With
            // GFB[7] at 1 the result is 1 * 5 = 5.
            gfb7 = EvalInt("GFB[7]*5");
            GFB[7] = 0;
        }
        if (call == 30) kit::testing::RequestClose();
    });
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(gfb7, 5);
    EXPECT_EQ(EvalListenerSlots[3], nullptr);
    EXPECT_EQ(SceneSelect, -1);
    EXPECT_EQ(RecipeCount, 7) << "the sample recipes are read after the item table";
    // The Shift-JIS title reaches the window as UTF-8.
    const char8_t* utf8 = u8"ぽむらでぃす！体験版 v1.21";
    EXPECT_EQ(kit::testing::WindowTitle(), std::string(reinterpret_cast<const char*>(utf8)));
}

TEST(ArchiveKey, IsASettingWithTheBuiltInDefault) {
    unsetenv("POMURA_ARCHIVE_KEY");
    EXPECT_STREQ(ArchiveKeySetting(), "3f9c7a1e-50c2-4e81-b3a6-c71d0f2e4b95");
    setenv("POMURA_ARCHIVE_KEY", "another-key", 1);
    EXPECT_STREQ(ArchiveKeySetting(), "another-key");
    unsetenv("POMURA_ARCHIVE_KEY");
}
