// Starting without a sound device: one line of the game's own on stderr and
// nothing from the sound libraries SDL loads. The kit says it once a process,
// so the check runs in a process of its own, whatever ran before it.
#include "kit/system.h"
#include "kit/sound_testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {
// Starts the kit on ALSA and ends the process: 0 when stderr held exactly
// the lines expected, else 1 (what was said goes to stderr for the report).
[[noreturn]] void StartOnAlsaAndJudge() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // ALSA prints its own errors when it finds no card; a machine with a
    // sound card opens it and prints nothing.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing::internal::CaptureStderr();
    const bool started = StartKit() == 0;
    const bool open = started && kit::testing::AudioDeviceOpen();
    if (started) EndKit();
    const std::string said = testing::internal::GetCapturedStderr();
    int soundLines = 0;
    bool others = false;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Display:", 0) == 0) continue;  // the way frames are shown
        others |= line != "No audio device: running silent.";
        ++soundLines;
    }
    const bool good = started && !others && soundLines == (open ? 0 : 1);
    std::fprintf(stderr, "%s[%s]\n", good ? "" : "unexpected: ", said.c_str());
    std::exit(good ? 0 : 1);
}

TEST(AudioQuietTest, AFailedDeviceLeavesOneLineAboutSound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork
    EXPECT_EXIT(StartOnAlsaAndJudge(), testing::ExitedWithCode(0), "");
}
}  // namespace
