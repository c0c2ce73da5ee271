// Sound handles under the null output: one 16 ms frame of samples is mixed
// per message pump, so play times, loops and resumes are exact.
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using testing_sound::EncodeOgg;
using testing_sound::Tone;

namespace {
using SoundPlayTest = SoundTestBase;

// The rate is the one the file is encoded at, and the mode goes to SetSoundLoadMode before the
// load. The captured output runs at 48000 Hz, so the other two rates also check that a rate change
// leaves the length at 500 ms.
struct LoadCase {
    int rate;
    int mode;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.rate << " Hz, load mode " << c.mode; }

class HalfSecondSound : public SoundPlayTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HalfSecondSound, PlaysFor31FramesAndEndsBy33) {
    const LoadCase c = GetParam();
    testing_sound::ServeFiles({{"sound\\se\\half.ogg", EncodeOgg(c.rate, 1, Tone(c.rate, 1, 0.5, 440))}});
    SetSoundLoadMode(c.mode);
    const int h = LoadSoundFile("sound\\se\\half.ogg", 3, -1);
    ASSERT_GT(h, 0);
    EXPECT_EQ(GetSoundLengthMs(h), 500);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    ASSERT_EQ(PlaySoundHandle(h, kPlayOnce, 1), 0);
    // 31 frames are 31 × 16 = 496 ms, 4 ms short of the sound's end. The sound runs out inside
    // frame 32 (512 ms), and the check after frame 33 leaves one more frame for the handle to
    // report it.
    for (int frame = 1; frame <= 31; ++frame) {
        Frames(1);
        ASSERT_EQ(IsSoundPlaying(h), 1) << "frame " << frame;
    }
    Frames(2);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(GetSoundPositionMs(h), 0) << "a natural end rewinds";
}

INSTANTIATE_TEST_SUITE_P(RatesAndModes, HalfSecondSound,
                         ::testing::Values(LoadCase{44100, 0}, LoadCase{48000, 0}, LoadCase{22050, 0},
                                           LoadCase{44100, 3}, LoadCase{48000, 3}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so rate and mode are joined into names like 44100Hz_mode0.
                             return std::to_string(info.param.rate) + "Hz_mode" + std::to_string(info.param.mode);
                         });

TEST_F(SoundPlayTest, LoopGoesBackToTheLoopPoint) {
    // 200 ms of silence, then 300 ms of tone: a loop from 200 ms never falls
    // silent again, one from the start would.
    std::vector<float> samples = Tone(44100, 1, 0.5, 440);
    std::fill(samples.begin(), samples.begin() + 44100 / 5, 0.0f);
    testing_sound::ServeFiles({{"bgm\\loop.ogg", EncodeOgg(44100, 1, samples)}});
    for (int mode : {0, 3}) {
        SetSoundLoadMode(mode);
        const int h = LoadSoundFile("bgm\\loop.ogg", 2, -1);
        ASSERT_GT(h, 0);
        SetSoundLoopPosMs(200, h);
        kit::testing::CaptureAudio(true);
        PlaySoundHandle(h, kPlayLoop, 1);
        Frames(32);  // 512 ms: 12 ms past the loop point
        EXPECT_EQ(IsSoundPlaying(h), 1);
        EXPECT_NEAR(GetSoundPositionMs(h), 212, 1);
        Frames(13);  // 720 ms
        // 720 - 500 = 220 ms into the second pass, which began at 200 ms and not at 0, hence 200 +
        // 220 = 420. The third pass begins at 800 ms.
        EXPECT_NEAR(GetSoundPositionMs(h), 420, 1);
        Frames(40);
        // Capture began before the play call, so the first float belongs to the sound's start. The
        // output is interleaved stereo at 48000 Hz: the walk starts at float 49920, which is 520
        // ms and past the first pass with its silence, and a step of 960 floats is 480 sample
        // pairs, 10 ms.
        const std::vector<float> out = kit::testing::TakeCapturedAudio();
        // Every 10 ms window after the first pass holds sound.
        for (size_t at = 2 * 48000 * 52 / 100; at + 960 <= out.size(); at += 960) {
            // A 440 Hz wave lasts about 2.3 ms, so a 10 ms window holds several peaks. The tone's
            // amplitude is 0.5, and the limit of 0.2 leaves room for what the lossy codec changes.
            float peak = 0;
            for (size_t i = at; i < at + 960; ++i) peak = std::max(peak, std::abs(out[i]));
            ASSERT_GT(peak, 0.2f) << "mode " << mode << " at sample " << at / 2;
        }
        DeleteSoundHandle(h, 0);
    }
}

TEST_F(SoundPlayTest, ALoopPointPastTheEndLoopsFromTheStart) {
    testing_sound::ServeFiles({{"bgm\\short.ogg", EncodeOgg(48000, 1, Tone(48000, 1, 0.25, 440))}});
    const int h = LoadSoundFile("bgm\\short.ogg", 2, -1);
    SetSoundLoopPosMs(90000, h);
    PlaySoundHandle(h, kPlayLoop, 1);
    Frames(20);  // 320 ms: 70 ms into the second pass
    EXPECT_EQ(IsSoundPlaying(h), 1);
    EXPECT_NEAR(GetSoundPositionMs(h), 70, 1);
}

TEST_F(SoundPlayTest, StopKeepsThePositionAndPlayResumesOrRestarts) {
    testing_sound::ServeFiles({{"sound\\vo\\v.ogg", EncodeOgg(48000, 2, Tone(48000, 2, 1.0, 300))}});
    for (int mode : {0, 3}) {
        SetSoundLoadMode(mode);
        const int h = LoadSoundFile("sound\\vo\\v.ogg", 0, -1);  // a voice slot 0 is a fine buffer count
        ASSERT_GT(h, 0);
        PlaySoundHandle(h, kPlayOnce, 1);
        Frames(10);
        StopSoundHandle(h);
        EXPECT_EQ(IsSoundPlaying(h), 0);
        EXPECT_EQ(GetSoundPositionMs(h), 160);
        Frames(5);
        EXPECT_EQ(GetSoundPositionMs(h), 160);
        // The last argument chooses: 0 goes on from the kept 160 ms, so 5 frames give 160 + 80 =
        // 240, while the 1 below goes back to 0 at once, before another frame is mixed.
        PlaySoundHandle(h, kPlayOnce, 0);
        Frames(5);
        EXPECT_EQ(GetSoundPositionMs(h), 240) << "resumed";
        PlaySoundHandle(h, kPlayOnce, 1);
        EXPECT_EQ(GetSoundPositionMs(h), 0) << "restarted while playing";
        Frames(1);
        EXPECT_EQ(GetSoundPositionMs(h), 16);
        SetSoundPositionMs(0, h);
        EXPECT_EQ(GetSoundPositionMs(h), 0);
        DeleteSoundHandle(h, 0);
    }
}

TEST_F(SoundPlayTest, InvalidHandlesAreRefused) {
    // The bytes open with the Ogg page signature and then break off, so a loader that looked at
    // the first four bytes alone would accept them.
    testing_sound::ServeFiles({{"sound\\se\\bad.ogg", {'O', 'g', 'g', 'S', 0, 1, 2}}});
    EXPECT_EQ(LoadSoundFile("sound\\se\\missing.ogg", 3, -1), -1);
    EXPECT_EQ(LoadSoundFile("sound\\se\\bad.ogg", 3, -1), -1);
    EXPECT_EQ(LoadSoundFile(nullptr, 3, -1), -1);
    for (int h : {-1, 0, 1, 0x7FFFFFFF}) {
        EXPECT_EQ(IsSoundPlaying(h), -1);
        EXPECT_EQ(PlaySoundHandle(h, kPlayOnce, 1), -1);
        EXPECT_EQ(StopSoundHandle(h), -1);
        EXPECT_EQ(SetSoundVolume(128, h), -1);
        EXPECT_EQ(ChangeSoundVolume(128, h), -1);
        EXPECT_EQ(SetSoundPan(0, h), -1);
        EXPECT_EQ(SetSoundLoopPosMs(0, h), -1);
        EXPECT_EQ(SetSoundPositionMs(0, h), -1);
        EXPECT_EQ(GetSoundPositionMs(h), -1);
        EXPECT_EQ(DeleteSoundHandle(h, 0), -1);
    }
    testing_sound::ServeFiles({{"sound\\se\\a.ogg", EncodeOgg(44100, 1, Tone(44100, 1, 0.1, 440))}});
    const int h = LoadSoundFile("sound\\se\\a.ogg", 3, -1);
    ASSERT_GT(h, 0);
    EXPECT_EQ(DeleteSoundHandle(h, 0), 0);
    EXPECT_EQ(IsSoundPlaying(h), -1);
    const int again = LoadSoundFile("sound\\se\\a.ogg", 3, -1);
    // A handle number must not come back at once: if the new sound got the old number, code still
    // holding h would control the wrong sound.
    EXPECT_NE(again, h);
    EXPECT_EQ(IsSoundPlaying(h), -1) << "a stale handle names nothing";
    DeleteAllSoundHandles(0);
    EXPECT_EQ(IsSoundPlaying(again), -1);
}

TEST_F(SoundPlayTest, MusicPlayerReplacesItsPiece) {
    testing_sound::ServeFiles({{"bgm\\a.ogg", EncodeOgg(44100, 2, Tone(44100, 2, 0.3, 440))},
                               {"bgm\\b.ogg", EncodeOgg(44100, 2, Tone(44100, 2, 0.3, 660))}});
    kit::testing::CaptureAudio(true);
    EXPECT_EQ(PlayMusicFile("bgm\\a.ogg", 1), 0);
    EXPECT_EQ(PlayMusicFile("bgm\\b.ogg", 1), 0);
    EXPECT_EQ(PlayMusicFile("bgm\\none.ogg", 1), -1);
    EXPECT_EQ(PlayMusicFile("bgm\\b.ogg", 1), 0);
    Frames(5);
    EXPECT_EQ(StopMusicFile(), 0);
    // The first stop leaves no piece to stop, so the second call is refused.
    EXPECT_EQ(StopMusicFile(), -1);
}
}  // namespace
