// Starting without a sound device: one line of the game's own on stderr and
// nothing from the sound libraries SDL loads.
#include "kit/system.h"
#include "kit/sound_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {
TEST(AudioQuietTest, AFailedDeviceLeavesOneLineAboutSound) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    // ALSA prints its own errors when it finds no card; a machine with a
    // sound card opens it and prints nothing.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(StartKit(), 0);
    const bool open = kit::testing::AudioDeviceOpen();
    EndKit();
    const std::string said = testing::internal::GetCapturedStderr();
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    int soundLines = 0;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Display:", 0) == 0) continue;  // the way frames are shown
        EXPECT_EQ(line, "No audio device: running silent.");
        ++soundLines;
    }
    EXPECT_EQ(soundLines, open ? 0 : 1) << said;
}
}  // namespace
