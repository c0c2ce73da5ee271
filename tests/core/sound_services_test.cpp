/*
 * Runs the sound services on a headless kit. Tests write one short tone under the file names the
 * loaders look for, load a block of sounds and follow the requests down to the kit's handles.
 * IsSoundPlaying gives the evidence: 1 while a sound plays, 0 when it is loaded but silent, -1
 * once its handle is deleted. Effects and voices wait as a requestCount until PlayRequestedSounds
 * starts them. Pools, volumes, scene and session are global, so the fixture resets them around
 * each test.
 */
#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/loading_view.h"
#include "core/sound_loading.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "kit/sound.h"
#include "support/headless.h"
#include "services_test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <memory>

namespace {
using StopAfter = StopAfterView;
// Every effect and voice file gets these same bytes, because the tests ask which entry plays and
// not what is heard.
const std::string kTone = FixtureBytes("kit/effect_tone.ogg");

class SoundServicesTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        SeVolume = VoiceVolume = 128;
        MonoSoundFlag = 0;
        SceneSelect = 1;
        CurrentSession = nullptr;
    }
    void TearDown() override {
        // Emptying the pools and the table here keeps handles of one test from reaching the next.
        DeleteAllPooledSounds();
        ReleaseSoundTable();
        CurrentSession = nullptr;
        SceneSelect = 0;
        HeadlessKitTest::TearDown();
    }
    void WriteEffect(const std::string& name) { folder_.Write("sound/se/" + name + ".ogg", kTone); }
};
}  // namespace

TEST_F(SoundServicesTest, ThreeRequestsInAFrameStartOnePlay) {
    WriteEffect("sys_enter");
    // The loader returns true although just one file of its block exists, so success says nothing
    // about a single entry and the handle needs its own check.
    ASSERT_TRUE(LoadSystemSounds(nullptr));
    StSound& s = SoundEffectPool[kSeSysEnter];
    ASSERT_NE(s.handle, -1);
    for (int i = 0; i < 3; ++i) RequestSoundEffect(&s, true, kNoSoundPosition);
    EXPECT_EQ(s.requestCount, 3);
    PlayRequestedSounds(0);
    EXPECT_EQ(s.requestCount, 0);
    EXPECT_EQ(IsSoundPlaying(s.handle), 1);
}

TEST_F(SoundServicesTest, RefusalPlaysInsteadOfConfirmation) {
    WriteEffect("sys_enter");
    WriteEffect("sys_boo");
    ASSERT_TRUE(LoadSystemSounds(nullptr));
    RequestSoundEffect(&SoundEffectPool[kSeSysEnter], true, kNoSoundPosition);
    RequestSoundEffect(&SoundEffectPool[kSeSysBoo], true, kNoSoundPosition);
    PlayRequestedSounds(0);
    // 0 and not -1: the confirmation is still loaded, it was just not started.
    EXPECT_EQ(IsSoundPlaying(SoundEffectPool[kSeSysEnter].handle), 0);
    EXPECT_EQ(IsSoundPlaying(SoundEffectPool[kSeSysBoo].handle), 1);
}

TEST_F(SoundServicesTest, EffectVolumeZeroPlaysNothing) {
    WriteEffect("sys_select");
    ASSERT_TRUE(LoadSystemSounds(nullptr));
    SeVolume = 0;
    RequestSoundEffect(&SoundEffectPool[kSeSysSelect], true, 1.0);
    // Both ways of asking for an effect have to respect the volume.
    PlaySoundNearPlayer(&SoundEffectPool[kSeSysSelect], 0, 0);
    PlayRequestedSounds(0);
    EXPECT_EQ(IsSoundPlaying(SoundEffectPool[kSeSysSelect].handle), 0);
}

TEST_F(SoundServicesTest, PooledPickTakesAnIdleCopyOrFails) {
    WriteEffect("mg_iceneedle");  // entries 34 … 38
    ASSERT_TRUE(LoadSystemSounds(nullptr));
    StSound* group = &SoundEffectPool[34];
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(group[i].handle, -1);
        PlaySoundHandle(group[i].handle, 3, 1);
    }
    // With every copy busy, the third argument decides: false gives -1 and leaves the counts
    // alone, true stops one copy and requests it again.
    EXPECT_EQ(RequestPooledSound(group, 5, false, 3), -1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(group[i].requestCount, 0);
    const int start = RequestPooledSound(group, 5, true, 3);
    ASSERT_GE(start, 0);
    ASSERT_LT(start, 5);
    EXPECT_EQ(group[start].requestCount, 1);
    EXPECT_EQ(IsSoundPlaying(group[start].handle), 0);  // stopped to restart
    // One idle copy: it is the one taken, i steps after the start.
    StopSoundHandle(group[2].handle);
    // The forced restart left this copy stopped with a request pending. Both are undone so that
    // entry 2 is the one idle copy.
    group[start].requestCount = 0;
    PlaySoundHandle(group[start].handle, 3, 1);
    const int i = RequestPooledSound(group, 5, true, 3);
    EXPECT_EQ(group[2].requestCount, 1);
    // The result is the index itself when all copies were busy, but the number of steps from the
    // start when an idle one was found. From a start of 3, entry 2 is 4 steps on: (3 + 4) % 5 = 2.
    EXPECT_EQ((start + i) % 5, 2);
    // Pointers: the same pick; an empty group fails instead of dividing by 0.
    StSound* pointers[2] = {&group[0], &group[1]};
    EXPECT_GE(RequestPooledSoundPtr(pointers, 2, 0), 0);
    EXPECT_EQ(RequestPooledSound(group, 0, true, 0), -1);
    EXPECT_EQ(RequestPooledSoundPtr(pointers, 0, 0), -1);
}

TEST_F(SoundServicesTest, PlayStartKeepsEntry86AndReplacesTheRest) {
    WriteEffect("mg_deathact");
    WriteEffect("swing_punch00");
    WriteEffect("magic00");
    WriteEffect("talk03");
    // The argument of LoadPlaySounds picks the leading digit: 1 reads 10065.ogg into entry 65, as
    // 0 reads 00003.ogg into entry 3.
    folder_.Write("sound/vo/10065.ogg", kTone);
    ASSERT_TRUE(LoadSystemSounds(nullptr));
    ASSERT_TRUE(LoadWeaponSounds(nullptr));
    // The handles are noted before the load overwrites the entries, since only the old numbers can
    // show what was kept and what was deleted.
    const int deathAct = SoundEffectPool[86].handle;
    const int weapon = SoundEffectPool[87].handle;
    ASSERT_NE(deathAct, -1);
    ASSERT_NE(weapon, -1);
    ASSERT_TRUE(LoadPlaySounds(1, nullptr));
    EXPECT_EQ(SoundEffectPool[86].handle, deathAct);
    EXPECT_EQ(SoundEffectPool[87].handle, -1);
    EXPECT_EQ(IsSoundPlaying(weapon), -1);  // deleted, not leaked
    EXPECT_NE(SoundEffectPool[102].handle, -1);
    // Each talk file fills four entries, so talk03 covers 3 × 4 = 12 to 15, and 16 belongs to the
    // next file, which was not written.
    EXPECT_NE(MessageBlipPool[12].handle, -1);
    EXPECT_NE(MessageBlipPool[15].handle, -1);
    EXPECT_EQ(MessageBlipPool[16].handle, -1);
    EXPECT_NE(VoiceClipPool[65].handle, -1);
    // Loading the system block again deletes what it held.
    ASSERT_TRUE(LoadSystemSounds(nullptr));
    EXPECT_EQ(IsSoundPlaying(deathAct), -1);
    EXPECT_NE(SoundEffectPool[86].handle, -1);
}

TEST_F(SoundServicesTest, LoadersStopWhenTheViewAsks) {
    StopAfter view(10);
    EXPECT_FALSE(LoadSystemSounds(&view));
    // Ten steps are allowed and the eleventh is refused. The count stays at 11 because the loader
    // stops there; steps are counted even though no sound file was written.
    EXPECT_EQ(view.steps, 11);
    StopAfter playView(60);
    EXPECT_FALSE(LoadPlaySounds(0, &playView));
    EXPECT_EQ(playView.steps, 61);
}

TEST_F(SoundServicesTest, VoiceSlotsAndSoundObjects) {
    folder_.Write("sound/vo/0lets.ogg", kTone);
    // The file exists, so these two calls fail because of the slot number. It was written with
    // slashes and is found with backslashes.
    EXPECT_EQ(LoadVoiceFile(-1, "sound\\vo\\0lets.ogg"), -1);
    EXPECT_EQ(LoadVoiceFile(20, "sound\\vo\\0lets.ogg"), -1);
    const int first = LoadVoiceFile(3, "sound\\vo\\0lets.ogg");
    ASSERT_NE(first, -1);
    PlaySoundHandle(first, 1, 1);
    const int second = LoadVoiceFile(3, "sound\\vo\\0lets.ogg");
    EXPECT_NE(second, -1);
    // Loading into a used slot deletes its old sound, even one that is playing.
    EXPECT_EQ(IsSoundPlaying(first), -1);
    EXPECT_EQ(VoiceSlots[3], second);

    WriteEffect("enemy_roar");
    int volume = 77;
    // The table takes the object over: ReleaseSoundTable empties the entry and deletes its sound,
    // so the test must not delete it. The handle is noted below for the check after that.
    SoundObjectTable[5] = new StActiveSound("sound\\se\\", "enemy_roar", &volume);
    const int object = SoundObjectTable[5]->handle;
    EXPECT_NE(object, -1);
    EXPECT_EQ(SoundObjectTable[5]->GetVolume(), 77);
    StActiveSound tooLong("sound\\se\\", std::string(60, 'a').c_str(), &volume);
    EXPECT_EQ(tooLong.handle, -1);

    ReleaseSoundTable();
    EXPECT_EQ(SoundObjectTable[5], nullptr);
    EXPECT_EQ(VoiceSlots[3], -1);
    EXPECT_EQ(IsSoundPlaying(object), -1);
    EXPECT_EQ(IsSoundPlaying(second), -1);
}

TEST_F(SoundServicesTest, VoiceClipsCutEachOtherOff) {
    folder_.Write("sound/vo/00003.ogg", kTone);
    folder_.Write("sound/vo/00004.ogg", kTone);
    ASSERT_TRUE(LoadPlaySounds(0, nullptr));
    PlaySoundHandle(VoiceClipPool[3].handle, 1, 1);
    VoiceClipPool[7].requestCount = 1;
    // One voice at a time: this stops clip 3, which is playing, and drops the waiting request of
    // clip 7. Clip 4 itself becomes a request.
    PlayVoiceClip(2.0, VoiceClipPool, 4);
    EXPECT_EQ(IsSoundPlaying(VoiceClipPool[3].handle), 0);
    EXPECT_EQ(VoiceClipPool[7].requestCount, 0);
    EXPECT_EQ(VoiceClipPool[4].requestCount, 1);
    EXPECT_DOUBLE_EQ(VoiceClipPool[4].x, 2.0);
    PlayVoiceClip(2.0, VoiceClipPool, 66);  // out of the pool: nothing
    EXPECT_EQ(VoiceClipPool[4].requestCount, 1);
    VoiceVolume = 0;
    PlayVoiceClip(2.0, VoiceClipPool, 3);
    EXPECT_EQ(VoiceClipPool[3].requestCount, 0);
}

TEST_F(SoundServicesTest, NearbySoundsOnlyInTheDungeon) {
    auto session = std::make_unique<DungeonSession>();
    Player& heroine = *session->player;
    heroine.x = 10;
    heroine.y = 10;
    CurrentSession = session.get();
    StSound s;
    // The distance is the sum of both axes, 6 + 6 = 12, and 12 is still heard. A straight line
    // would be about 8.5 and let the next call through as well.
    PlaySoundNearPlayer(&s, 16.0, 16.0);  // 12 cells
    EXPECT_EQ(s.requestCount, 1);
    PlaySoundNearPlayer(&s, 16.5, 16.0);  // 12.5 cells
    EXPECT_EQ(s.requestCount, 1);
    CurrentSession = nullptr;
    // Without a session there is no distance test, so even x = 160 is counted.
    PlaySoundNearPlayer(&s, 160.0, 16.0);
    EXPECT_EQ(s.requestCount, 2);
}

TEST_F(SoundServicesTest, BlipVolumeRefusesSetsOutsideTheTable) {
    // -1 and 18 must be ignored; 17 is the last set that is accepted.
    SetMessageBlipVolume(-1, 0);
    SetMessageBlipVolume(18, 0);
    SetMessageBlipVolume(17, 5);
    SetSoundVolumes(200, 100);
    EXPECT_EQ(SeVolume, 200);
    EXPECT_EQ(VoiceVolume, 100);
    CentreAllSoundPans();
}

TEST_F(SoundServicesTest, SoundPathsAreRefusedWhenTooLong) {
    char path[64];
    // Folder 9, name 50 and ".ogg" 4 make 63 characters, which with the closing zero fill the 64
    // bytes exactly. One more letter is refused.
    EXPECT_TRUE(MakeSoundPath(path, "sound\\se\\", std::string(50, 'a').c_str()));
    EXPECT_FALSE(MakeSoundPath(path, "sound\\se\\", std::string(51, 'a').c_str()));
    // A refused path is left empty, not cut short, so it cannot name a different file.
    EXPECT_STREQ(path, "");
}
