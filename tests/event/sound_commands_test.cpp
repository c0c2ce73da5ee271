/*
 * Runs the event script's sound, voice and music commands one line at a time against real sound
 * handles, then checks the voice slots, the sound cache and the music channels. TokenizeLine is
 * given no reader, so the words of a line reach the command through shared state and each line
 * must be split just before its command runs. Slots, channels and volumes are globals too, which
 * is why SetUp and TearDown reset them around every test. Music fades advance only when a test
 * steps them through Frames.
 */
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "event/stage_commands.h"
#include "event/event_system.h"
#include "kit/sound.h"
#include "kit/sound_testing.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, not an error, so a missing fixture shows up
// later as a sound that fails to load.
std::string Fixture(const char* relative) {
    std::ifstream in(std::string(FIXTURE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SoundCommandsTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        // The effect and voice volumes differ so that a test can tell from a sound's volume which
        // of the two was applied.
        SeVolume = 100;
        VoiceVolume = 200;
        BgmVolume = 255;
        InitVoiceSlots();
        const std::string tone = Fixture("kit/effect_tone.ogg");
        // The voice line exists with the prefix 1 and with none, but not with 0, and the prefix
        // cases of VOICE_FILE depend on that.
        for (const char* f : {"sound/se/door.ogg", "sound/se/bell.ogg", "sound/vo/1talk01.ogg", "sound/vo/talk01.ogg"}) {
            folder_.Write(f, tone);
        }
        folder_.Write("bgm/theme.ogg", Fixture("kit/music_chord.ogg"));
        events_->soundCache.Init(kSoundCacheSize);
        ResetBgmChannels();
        ResetBgmRequestState(false);
    }
    void TearDown() override {
        // Free takes no release function, so the cached handles have to be handed to
        // DeleteSoundHandle before it.
        events_->soundCache.ClearFrom(DeleteSoundHandle, 0);
        events_->soundCache.Free();
        FadeOutAllBgm();
        ResetBgmChannels();
        ResetBgmRequestState(false);
        ReleaseSoundTable();
        NOWCHARACTER = 0;
        SeVolume = VoiceVolume = BgmVolume = 128;
        HeadlessKitTest::TearDown();
    }
    // Runs one command line through its function.
    void Run(int16_t (*command)(EventSystem&, ScriptReader&), const char* line) {
        TokenizeLine(line, " ,\t");
        EXPECT_EQ(command(*events_, reader_), 0) << line;
    }
    // A failed inspection is reported but does not stop the test, so callers first assert that a
    // slot's handle is not -1.
    static kit::testing::SoundSettings Settings(int handle) {
        kit::testing::SoundSettings s;
        EXPECT_TRUE(kit::testing::InspectSound(handle, s)) << handle;
        return s;
    }
    // Counts n in fours and rounds up: Frames(8) steps the fades twice, Frames(5) would as well.
    static void Frames(int n) {
        for (int i = 0; i < n; i += 4) StepBgmFades(4);
    }

    std::unique_ptr<EventSystem> events_ = std::make_unique<EventSystem>();
    ScriptReader reader_;
};

TEST_F(SoundCommandsTest, SoundFilePlaysInTheEffectOrVoiceSlot) {
    Run(CmdSoundFile, "SOUND_FILE door");
    ASSERT_NE(VoiceSlots[4], -1);
    auto s = Settings(VoiceSlots[4]);
    EXPECT_EQ(s.volume, 100);
    EXPECT_TRUE(s.playing);
    EXPECT_FALSE(s.looping);
    Run(CmdSoundFile, "SOUND_FILE door V");
    ASSERT_NE(VoiceSlots[5], -1);
    s = Settings(VoiceSlots[5]);
    EXPECT_EQ(s.volume, 200);
    EXPECT_TRUE(s.playing);
}

TEST_F(SoundCommandsTest, VoiceFileNamesTheHeroineAndHoldsTheSlot) {
    NOWCHARACTER = 1;
    Run(CmdVoiceFile, "VOICE_FILE N talk01");
    ASSERT_NE(VoiceSlots[5], -1);
    EXPECT_TRUE(Settings(VoiceSlots[5]).playing);
    // Slot 25 is held to 19, the last one the command uses; without a number the voice went to
    // slot 5.
    Run(CmdVoiceFile, "VOICE_FILE 1 talk01 25");
    EXPECT_NE(VoiceSlots[19], -1);
    Run(CmdVoiceFile, "VOICE_FILE '' talk01 7");  // no prefix
    EXPECT_NE(VoiceSlots[7], -1);
    Run(CmdVoiceFile, "VOICE_FILE -1 talk01 8");  // negative: no prefix either
    EXPECT_NE(VoiceSlots[8], -1);
    // Zero counts as a real prefix, unlike '' and -1. Plain talk01 exists and would have filled
    // slot 9 had the zero been dropped.
    Run(CmdVoiceFile, "VOICE_FILE 0 talk01 9");  // no "0talk01"
    EXPECT_EQ(VoiceSlots[9], -1);
}

TEST_F(SoundCommandsTest, NamesThatClimbOutOpenNothing) {
    // Puts a file exactly where ..\door leads from sound/se, so the empty slot shows that the name
    // was refused and not that the file was missing. The voice and music names below also lead to
    // existing files.
    folder_.Write("sound/door.ogg", Fixture("kit/effect_tone.ogg"));
    Run(CmdSoundFile, "SOUND_FILE ..\\door");
    EXPECT_EQ(VoiceSlots[4], -1);
    Run(CmdVoiceFile, "VOICE_FILE '' ..\\se\\door");
    EXPECT_EQ(VoiceSlots[5], -1);
    Run(CmdLoadBgm, "LOAD_BGM ..\\bgm\\theme");
    EXPECT_EQ(Bgm.Channels[0].handle, -1);
    EXPECT_EQ(Bgm.Channels[1].handle, -1);
}

TEST_F(SoundCommandsTest, CachedSoundsLoopPanFadeAndStop) {
    // The SOUND_MEM family finds sounds by their cached name, so the test loads and inserts the
    // sound itself; from then on the cache holds the handle and TearDown releases it.
    const int bell = LoadSoundFile("sound/se/bell.ogg");
    ASSERT_NE(events_->soundCache.Insert(bell, "bell"), -1);
    Run(CmdSoundMem, "SOUND_MEM bell L");
    EXPECT_TRUE(Settings(bell).looping);
    EXPECT_TRUE(Settings(bell).playing);
    Run(CmdPanSoundMem, "PAN_SOUND_MEM bell -3000");
    EXPECT_EQ(Settings(bell).pan, -3000);
    // The volume 300 is cut to 255, and the fade is recorded in the first sound channel with its
    // length of 8.
    Run(CmdVolSoundMem, "VOL_SOUND_MEM bell 300 8");
    EXPECT_EQ(events_->soundChannels.channel[0].handle, bell);
    EXPECT_EQ(events_->soundChannels.channel[0].targetVolume, 255);
    EXPECT_EQ(events_->soundChannels.channel[0].length, 8);
    Run(CmdStopSoundMem, "STOP_SOUND_MEM bell");
    EXPECT_FALSE(Settings(bell).playing);
    // Playing again without L has to clear the loop setting left on the same handle by the first
    // call.
    Run(CmdSoundMem, "SOUND_MEM bell");
    EXPECT_FALSE(Settings(bell).looping);
    Run(CmdSoundMem, "SOUND_MEM nothing L");  // not cached: nothing
}

TEST_F(SoundCommandsTest, StoppedMusicResumesWhereItStopped) {
    Run(CmdLoadBgm, "LOAD_BGM theme");
    Run(CmdReplaceBgm, "REPLACE_BGM 4");
    Frames(8);
    // Taken after REPLACE_BGM, because that command changes Bgm.Current.
    FadingBGM& channel = Bgm.Channels[Bgm.Current];
    const int handle = channel.handle;
    ASSERT_NE(handle, -1);
    // Moves away from the start so that resuming can be told from playing anew. The stop position
    // is only bounded from below, since the music may play on while it fades out.
    SetSoundPositionMs(500, handle);
    Run(CmdStopBgm, "STOP_BGM 60 0");
    Frames(64);
    EXPECT_EQ(channel.handle, handle);
    EXPECT_FALSE(Settings(handle).playing);
    const int stoppedAt = GetSoundPositionMs(handle);
    EXPECT_GE(stoppedAt, 500);
    Run(CmdStartBgm, "START_BGM 60");
    Frames(4);
    EXPECT_TRUE(Settings(handle).playing);
    EXPECT_EQ(GetSoundPositionMs(handle), stoppedAt);
}

TEST_F(SoundCommandsTest, ReplaceWithoutArgumentsCrossFadesInOneFrameWithoutBanner) {
    folder_.Write("bgm/next.ogg", Fixture("kit/music_chord.ogg"));
    Run(CmdLoadBgm, "LOAD_BGM theme");
    // Makes theme the current piece, so that the second replacement has something to fade out.
    Run(CmdReplaceBgm, "REPLACE_BGM");
    Frames(4);
    Run(CmdLoadBgm, "LOAD_BGM next");
    // Set by hand to show that a replacement without arguments drops a waiting title instead of
    // moving it to the banner.
    std::snprintf(Bgm.PendingTitle, kBgmTitleSize, "Title");
    const int old = Bgm.Current;
    Run(CmdReplaceBgm, "REPLACE_BGM");
    EXPECT_NE(Bgm.Current, old);
    // One frame: the new piece is at full volume and the old one is gone.
    EXPECT_EQ(Bgm.Channels[Bgm.Current].fadeVolume, 255);
    EXPECT_EQ(Bgm.Channels[old].handle, -1);
    EXPECT_STREQ(Bgm.BannerText, "");
    EXPECT_STREQ(Bgm.PendingTitle, "");
}

TEST_F(SoundCommandsTest, MasterVolumeIsHeldAndDefaultNameBounded) {
    // The target is held to 255 and a length of 0 becomes 1; with no arguments the command uses
    // 255 and 1.
    Run(CmdSetBgmVol, "SET_BGMVOL 300 30");
    EXPECT_EQ(BgmMasterFade.targetVolume, 255);
    EXPECT_EQ(BgmMasterFade.length, 30);
    Run(CmdSetBgmVol, "SET_BGMVOL 20 0");
    EXPECT_EQ(BgmMasterFade.targetVolume, 20);
    EXPECT_EQ(BgmMasterFade.length, 1);
    Run(CmdSetBgmVol, "SET_BGMVOL");
    EXPECT_EQ(BgmMasterFade.targetVolume, 255);
    EXPECT_EQ(BgmMasterFade.length, 1);

    Run(CmdSetDefaultBgm, "SET_DEFAULT_BGM town");
    EXPECT_STREQ(Bgm.DefaultBgmName, "town");
    // 18 ASCII bytes and a double-byte character: the character is dropped whole.
    Run(CmdSetDefaultBgm, "SET_DEFAULT_BGM abcdefghijklmnopqr\x82\xA0");
    // The 18 letters and the two-byte character make 20 bytes before the terminator. A cut made by
    // bytes alone could keep the first half of the character.
    EXPECT_STREQ(Bgm.DefaultBgmName, "abcdefghijklmnopqr");
    Run(CmdSetDefaultBgm, "SET_DEFAULT_BGM");
    EXPECT_STREQ(Bgm.DefaultBgmName, "");
    // Sets a name first, so the empty result shows that a refused name clears the old default and
    // does not leave it standing.
    Run(CmdSetDefaultBgm, "SET_DEFAULT_BGM town");
    Run(CmdSetDefaultBgm, "SET_DEFAULT_BGM ..\\x");
    EXPECT_STREQ(Bgm.DefaultBgmName, "");
}

}  // namespace
