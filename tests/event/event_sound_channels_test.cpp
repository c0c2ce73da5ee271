#include "core/game_state.h"
#include "core/services_test_helpers.h"
#include "event/event_sound_channels.h"
#include "kit/sound.h"
#include "support/headless.h"

#include <gtest/gtest.h>

namespace {
class EventSoundTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        SeVolume = 200;
        const std::string tone = FixtureBytes("kit/music_chord.ogg");
        for (int i = 0; i < 5; ++i) {
            const std::string name = "sound/se/tone" + std::to_string(i) + ".ogg";
            WriteFile(name, tone);
            sounds[i] = LoadSoundFile(("sound\\se\\tone" + std::to_string(i) + ".ogg").c_str(), 3);
            ASSERT_NE(sounds[i], -1);
        }
    }
    void TearDown() override {
        SeVolume = 128;
        HeadlessKitTest::TearDown();
    }
    void WriteFile(const std::string& relative, const std::string& bytes) { folder_.Write(relative, bytes); }
    static bool Playing(int h) { return IsSoundPlaying(h) == 1; }
    static bool Free(const FadingSE& c) {
        return c.handle == -1 && c.fadeVolume == 255 && c.startVolume == 255 && c.targetVolume == 255 &&
               c.position == 0 && c.length == 0;
    }
    int sounds[5] = {};
};
}  // namespace

TEST_F(EventSoundTest, ChannelsStartFreeAtFullVolume) {
    EventSoundChannels ch;
    for (const FadingSE& c : ch.channel) {
        EXPECT_TRUE(Free(c));
        EXPECT_EQ(c.volume, &SeVolume);
        EXPECT_EQ(c.playType, kPlayOnce);
        EXPECT_EQ(c.master, &c);
    }
}

TEST_F(EventSoundTest, FadeToFullStartsASoundThatIsNotPlaying) {
    EventSoundChannels ch;
    ASSERT_FALSE(Playing(sounds[0]));
    FadeEventSound(ch, sounds[0], 30, 255);
    EXPECT_TRUE(Playing(sounds[0]));
    EXPECT_EQ(ch.channel[0].handle, sounds[0]);
    EXPECT_EQ(ch.channel[0].startVolume, 255);  // a free channel starts from 255
    EXPECT_EQ(ch.channel[0].length, 30);
}

TEST_F(EventSoundTest, FadeToSilenceStopsTheSoundAtItsEnd) {
    for (int step : {4, 404}) {
        EventSoundChannels ch;
        const int h = sounds[0];
        StopSoundHandle(h);
        FadeEventSound(ch, h, 40, 255);
        ASSERT_TRUE(Playing(h));
        FadeEventSound(ch, h, 40, 0);  // the same channel, from 255
        EXPECT_EQ(ch.channel[0].startVolume, 255);
        EXPECT_EQ(ch.channel[1].handle, -1);
        int stoppedAt = -1;
        for (int frame = 1; frame <= 60 && stoppedAt < 0; ++frame) {
            if (frame % 4 == 0) StepEventSoundFades(ch, step);
            if (!Playing(h)) stoppedAt = frame;
        }
        EXPECT_EQ(stoppedAt, step == 4 ? 40 : 4) << step;
        EXPECT_EQ(ch.channel[0].position, 40);
        EXPECT_EQ(ch.channel[0].handle, h);  // it keeps the sound until released
    }
}

TEST_F(EventSoundTest, AFifthSoundFindsNoChannel) {
    EventSoundChannels ch;
    for (int i = 0; i < 4; ++i) FadeEventSound(ch, sounds[i], 10, 200);
    FadeEventSound(ch, sounds[4], 10, 200);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ch.channel[i].handle, sounds[i]);
        EXPECT_EQ(ch.channel[i].targetVolume, 200);
    }
    EXPECT_FALSE(Playing(sounds[4]));
    // Handle -1 takes no channel either.
    ReleaseEventSoundChannel(ch, sounds[3]);
    FadeEventSound(ch, -1, 10, 200);
    EXPECT_TRUE(Free(ch.channel[3]));
}

TEST_F(EventSoundTest, ReleaseFreesEveryChannelHoldingTheSound) {
    EventSoundChannels ch;
    FadeEventSound(ch, sounds[0], 10, 100);
    FadeEventSound(ch, sounds[1], 10, 100);
    ReleaseEventSoundChannel(ch, sounds[0]);
    // A free channel before the one holding the sound is taken first.
    FadeEventSound(ch, sounds[1], 10, 50);
    ASSERT_EQ(ch.channel[0].handle, sounds[1]);
    ASSERT_EQ(ch.channel[1].handle, sounds[1]);
    FadeEventSound(ch, sounds[2], 10, 100);
    ReleaseEventSoundChannel(ch, sounds[1]);
    EXPECT_TRUE(Free(ch.channel[0]));
    EXPECT_TRUE(Free(ch.channel[1]));
    EXPECT_EQ(ch.channel[2].handle, sounds[2]);
    ResetEventSoundChannels(ch);
    for (const FadingSE& c : ch.channel) EXPECT_TRUE(Free(c));
}
