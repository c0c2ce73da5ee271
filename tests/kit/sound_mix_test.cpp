// What the mixer makes of volume, pan, many voices and cross-fades, read from
// the null output's captured samples.
#include "kit/mixer.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

using testing_sound::EncodeOgg;
using testing_sound::Tone;

namespace {
struct Levels {
    double left = 0, right = 0;
};

// RMS of each channel over interleaved stereo samples [from, to) in frames.
// A capture shorter than the range (a real device may deliver less) fails
// the test and reads as silence.
Levels Rms(const std::vector<float>& s, size_t from, size_t to) {
    Levels l;
    // Two floats make a frame, hence size() / 2. Refusing an empty range also keeps the division
    // below from dividing by zero.
    if (from >= to || to > s.size() / 2) {
        ADD_FAILURE() << "captured " << s.size() / 2 << " frames, wanted [" << from << ", " << to << ")";
        return l;
    }
    // Squares are summed and the root of their mean is taken, so a sine of amplitude 0.5 reads as
    // about 0.35 whatever its phase.
    for (size_t i = from; i < to; ++i) {
        l.left += s[2 * i] * s[2 * i];
        l.right += s[2 * i + 1] * s[2 * i + 1];
    }
    l.left = std::sqrt(l.left / static_cast<double>(to - from));
    l.right = std::sqrt(l.right / static_cast<double>(to - from));
    return l;
}

class SoundMixTest : public SoundTestBase {
protected:
    // The base TearDown stops both the file serving and the capture begun here, so this class
    // needs none of its own.
    void SetUp() override {
        SoundTestBase::SetUp();
        testing_sound::ServeFiles({{"sound\\se\\tone.ogg", EncodeOgg(48000, 1, Tone(48000, 1, 1.0, 500))},
                                   {"bgm\\a.ogg", EncodeOgg(44100, 2, Tone(44100, 2, 2.0, 330))},
                                   {"bgm\\b.ogg", EncodeOgg(44100, 2, Tone(44100, 2, 2.0, 523))}});
        kit::testing::CaptureAudio(true);
    }
    // Plays the tone at a volume and pan for 4 frames; the levels of the last 3.
    static Levels PlayTone(int volume, int pan) {
        // Volume and pan are set before the sound starts, so the first mixed sample already has
        // them.
        const int h = LoadSoundFile("sound\\se\\tone.ogg", 3, -1);
        SetSoundVolume(volume, h);
        SetSoundPan(pan, h);
        PlaySoundHandle(h, kPlayOnce, 1);
        // Throws away what earlier calls captured, so `out` begins with the first of the four
        // frames.
        kit::testing::TakeCapturedAudio();
        for (int i = 0; i < 4; ++i) ProcessWindowMessages();
        const auto out = kit::testing::TakeCapturedAudio();
        DeleteSoundHandle(h, 0);
        // The range starts one frame in, which keeps the start of the sound out of the measured
        // level.
        return Rms(out, kit::detail::kFrameSamples, out.size() / 2);
    }
};

TEST_F(SoundMixTest, PanTakesDecibelsOffTheFarChannel) {
    const Levels centre = PlayTone(255, 0);
    // Guards the divisions below: the centred level is the reference for each ratio.
    ASSERT_GT(centre.left, 0.2);
    EXPECT_NEAR(centre.right / centre.left, 1.0, 1e-6);
    const struct {
        // Pan counts hundredths of a decibel: 1600 is 16 dB, and 10^(-16/20) is 0.158. A positive
        // pan lowers the left channel, a negative one the right. At 10000 the gain is 10^(-100/20)
        // = 1e-5, which at the tolerance of 0.01 means silence.
        int pan;
        double leftGain, rightGain;
    } cases[] = {
        {1600, 0.158, 1.0},     // two cells right of the heroine: −16 dB on the left
        {-1600, 1.0, 0.158},
        {10000, 1e-5, 1.0},
        {20000, 1e-5, 1.0},     // held to 10000
        {-10400, 1.0, 1e-5},    // held to −10000
    };
    for (const auto& c : cases) {
        const Levels l = PlayTone(255, c.pan);
        EXPECT_NEAR(l.left / centre.left, c.leftGain, 0.01) << c.pan;
        EXPECT_NEAR(l.right / centre.right, c.rightGain, 0.01) << c.pan;
    }
}

TEST_F(SoundMixTest, VolumeIsLinearAmplitude) {
    const Levels full = PlayTone(255, 0);
    // 64 gives 64 / 255 = 0.251 of the full level, and 300 is held to 255, so it gives 1.
    for (int v : {0, 64, 128, 300}) {
        const Levels l = PlayTone(v, 0);
        EXPECT_NEAR(l.left / full.left, std::min(v, 255) / 255.0, 0.01) << v;
    }
}

TEST_F(SoundMixTest, TwoStreamsCrossFadeWithoutAGap) {
    // The mode applies to the loads that follow it, so it is put back to 0 once both streams are
    // open.
    SetSoundLoadMode(3);
    const int a = LoadSoundFile("bgm\\a.ogg", 2, -1);
    const int b = LoadSoundFile("bgm\\b.ogg", 1, -1);
    SetSoundLoadMode(0);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    PlaySoundHandle(a, kPlayLoop, 1);
    ProcessWindowMessages();
    const Levels before = Rms(kit::testing::TakeCapturedAudio(), 0, kit::detail::kFrameSamples);
    // The second stream starts silent, so its start adds no jump in level.
    SetSoundVolume(0, b);
    PlaySoundHandle(b, kPlayLoop, 1);
    // Integer steps: at frame 15 the volumes are 191 and 63, at frame 60 they are 0 and 255.
    for (int f = 1; f <= 60; ++f) {
        SetSoundVolume(255 * (60 - f) / 60, a);
        SetSoundVolume(255 * f / 60, b);
        ProcessWindowMessages();
        const Levels now = Rms(kit::testing::TakeCapturedAudio(), 0, kit::detail::kFrameSamples);
        // Halfway both play at 127 of 255. Tones of different pitch add by power, so the level is
        // about 0.70 of the start, the lowest point of the fade. A stream that dropped out there
        // would leave only 0.5 and fail.
        ASSERT_GT(now.left, 0.6 * before.left) << "frame " << f;
        ASSERT_EQ(IsSoundPlaying(a), 1);
        ASSERT_EQ(IsSoundPlaying(b), 1);
    }
    StopSoundHandle(a);
    ProcessWindowMessages();
    const Levels after = Rms(kit::testing::TakeCapturedAudio(), 0, kit::detail::kFrameSamples);
    // Both tones have the same amplitude, so the second one alone must match the first one alone.
    EXPECT_NEAR(after.left, before.left, 0.05 * before.left);
}

TEST_F(SoundMixTest, HundredsOfEffectsAndTwentyTwoStreamsAtOnce) {
    std::vector<int> handles;
    for (int i = 0; i < 300; ++i) handles.push_back(LoadSoundFile("sound\\se\\tone.ogg", 3 + i % 5, -1));
    SetSoundLoadMode(3);
    for (int i = 0; i < 22; ++i) handles.push_back(LoadSoundFile(i < 2 ? "bgm\\a.ogg" : "bgm\\b.ogg", i, -1));
    SetSoundLoadMode(0);
    for (int h : handles) {
        ASSERT_GT(h, 0);
        // At 2 of 255 each voice is very quiet: all 322 together reach at most about 2.5 times one
        // voice at full volume.
        SetSoundVolume(2, h);
        PlaySoundHandle(h, kPlayOnce, 1);
    }
    ProcessWindowMessages();
    for (int h : handles) EXPECT_EQ(IsSoundPlaying(h), 1);
    // The last stream started must have moved on by one whole 16 ms frame, like a sound playing
    // alone.
    EXPECT_NEAR(GetSoundPositionMs(handles.back()), 16, 1);
}

// The game thread changes handles while the audio thread mixes.
TEST_F(SoundMixTest, HandlesAreSafeWhileTheAudioThreadMixes) {
    std::atomic<bool> stop{false};
    // Stands in for a device callback. The lock is taken anew in each pass and released at its
    // end, so the game thread gets its turns between mixes.
    std::thread audio([&] {
        std::vector<float> out(2 * 256);
        while (!stop) {
            std::fill(out.begin(), out.end(), 0.0f);
            auto& mixer = kit::detail::GetMixer();
            std::lock_guard lock(mixer.Lock());
            mixer.Mix(out.data(), 256);
        }
    });
    // Odd rounds use load mode 3 and even rounds mode 0. Two rounds in three leave their handle
    // alive, so live voices pile up while the other thread mixes.
    for (int round = 0; round < 30; ++round) {
        SetSoundLoadMode(round % 2 ? 3 : 0);
        const int h = LoadSoundFile(round % 2 ? "bgm\\a.ogg" : "sound\\se\\tone.ogg", 3, -1);
        PlaySoundHandle(h, kPlayLoop, 1);
        SetSoundPan(round * 100, h);
        SetSoundPositionMs(round * 10, h);
        IsSoundPlaying(h);
        StopSoundHandle(h);
        PlaySoundHandle(h, kPlayOnce, 0);
        if (round % 3 == 0) DeleteSoundHandle(h, 0);
    }
    // Still runs against the mixing thread, so handles are deleted while they may be in use. Only
    // then is the thread stopped, and it must be joined before `stop`, which it reads by
    // reference, goes out of scope.
    DeleteAllSoundHandles(0);
    stop = true;
    audio.join();
    SUCCEED();
}
}  // namespace
