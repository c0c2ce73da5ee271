// The headless kit with every sound, load mode, capture and served file
// undone after each sound test.
#pragma once

#include "kit/sound.h"
#include "kit/sound_testing.h"
#include "kit/system.h"
#include "sound_ogg_writer.h"
#include "support/headless.h"

class SoundTestBase : public HeadlessKitTest {
protected:
    void TearDown() override {
        DeleteAllSoundHandles(0);
        SetSoundLoadMode(0);
        kit::testing::CaptureAudio(false);
        testing_sound::StopServingFiles();
        HeadlessKitTest::TearDown();
    }
    // Ends `n` frames: the null output mixes 16 ms per frame.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) ProcessWindowMessages();
    }
};
