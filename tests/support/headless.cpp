/*
 * Prepares process-wide kit state before each test and puts it back afterwards.
 */
#include "support/headless.h"

#include "kit/folders.h"
#include "kit/system.h"
#include "kit/testing.h"

#include <cstdlib>

void HeadlessKitTest::SetUp() {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kit::SetGameFolder(folder_.str());
    kit::SetWritableFolder(folder_.str());
    kit::testing::UseVirtualClock(true);
    kit::testing::UseScriptedInput(true);
    kit::testing::ResetCloseRequest();
    kit::testing::SetMessagePumpHook(nullptr);
    ASSERT_EQ(StartKit(), 0);
}

void HeadlessKitTest::TearDown() {
    // Removed before EndKit so a test's hook cannot run during shutdown.
    kit::testing::SetMessagePumpHook(nullptr);
    EndKit();
    kit::testing::UseScriptedInput(false);
    kit::testing::UseVirtualClock(false);
    kit::testing::ResetCloseRequest();
}
