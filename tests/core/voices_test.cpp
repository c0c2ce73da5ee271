/*
 * Checks which voice clip each playing rule requests, and which slot a streamed line fills.
 * LoadClips fills the clip pool for one heroine with the same tone under every name; a rule is
 * then called and Requested reads the choice back from the pool's request counts. The last test
 * skips the pool and writes just the streamed files it needs.
 */
#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "core/voices.h"
#include "dungeon/session.h"
#include "kit/sound.h"
#include "support/headless.h"
#include "services_test_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <memory>

namespace {
class VoicesTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        VoiceVolume = SeVolume = 128;
        MonoSoundFlag = 0;
        tone_ = FixtureBytes("kit/effect_tone.ogg");
    }
    void TearDown() override {
        // Pooled sounds and the sound table are released while the headless kit is still up, so
        // the base TearDown comes last.
        DeleteAllPooledSounds();
        ReleaseSoundTable();
        NOWCHARACTER = 0;
        HeadlessKitTest::TearDown();
    }
    // Loads every clip of the heroine (all idle).
    void LoadClips(int heroine) {
        NOWCHARACTER = static_cast<int8_t>(heroine);
        for (int k = 0; k < kVoiceClipPoolSize; ++k) {
            char name[32];
            // The heroine's number is followed by the clip in four digits: heroine 1 and clip 7
            // give sound/vo/10007.ogg.
            std::snprintf(name, sizeof name, "sound/vo/%d%04d.ogg", heroine, k);
            folder_.Write(name, tone_);
        }
        ASSERT_TRUE(LoadPlaySounds(heroine, nullptr));
    }
    // Returns the highest clip index with a pending request, or -1 if there is none. It sees one
    // clip only, so tests that call several rules in a row depend on each new pick dropping the
    // earlier request.
    static int Requested() {
        int found = -1;
        for (int k = 0; k < kVoiceClipPoolSize; ++k) {
            if (VoiceClipPool[k].requestCount > 0) found = k;
        }
        return found;
    }
    std::string tone_;
};
}  // namespace

TEST_F(VoicesTest, ItemLineOnlyForTheSecondHeroine) {
    LoadClips(0);
    PlayItemVoiceClip(2105);
    EXPECT_EQ(Requested(), -1);
    LoadClips(1);
    PlayItemVoiceClip(2105);
    EXPECT_EQ(Requested(), 1);
    // Cleared by hand, so that the request for clip 1 cannot be mistaken for an answer to the next
    // two numbers.
    VoiceClipPool[1].requestCount = 0;
    PlayItemVoiceClip(2130);
    EXPECT_EQ(Requested(), -1);
    PlayItemVoiceClip(3105);
    EXPECT_EQ(Requested(), -1);
}

TEST_F(VoicesTest, ClipFortyFourWaitsForSilence) {
    LoadClips(0);
    // A pending request and a sounding handle each block clip 44 on their own, so the first is
    // taken back before the second is tried.
    VoiceClipPool[10].requestCount = 1;
    EXPECT_FALSE(PlayVoiceClip44());
    VoiceClipPool[10].requestCount = 0;
    PlaySoundHandle(VoiceClipPool[43].handle, 1, 1);
    EXPECT_FALSE(PlayVoiceClip44());
    StopSoundHandle(VoiceClipPool[43].handle);
    EXPECT_TRUE(PlayVoiceClip44());
    EXPECT_EQ(Requested(), 44);
}

TEST_F(VoicesTest, RulesPickFromTheirRanges) {
    LoadClips(0);
    PlayVoiceClipByState(-1);
    EXPECT_EQ(Requested(), -1);
    PlayVoiceClip30Or31();
    EXPECT_GE(Requested(), 30);
    EXPECT_LE(Requested(), 31);
    PlayVoiceClip21To24();
    EXPECT_GE(Requested(), 21);
    EXPECT_LE(Requested(), 24);
    PlayVoiceClip26Or32();
    EXPECT_TRUE(Requested() == 26 || Requested() == 32);
    auto owner = std::make_unique<DungeonSession>();
    DungeonSession& session = *owner;
    Player& heroine = *session.player;
    // At 0 hp the pick has to be 38 or 39; 40 is not accepted in this state.
    heroine.hp = 0;
    PlayVoiceClip38To40(&session);
    EXPECT_GE(Requested(), 38);
    EXPECT_LE(Requested(), 39);
    // The pick may differ from call to call, so it is repeated; 45 counts as valid beside 41 to
    // 43.
    for (int i = 0; i < 20; ++i) {
        PlayVoiceClip41To43(&session);
        const int clip = Requested();
        EXPECT_TRUE(clip == 45 || (clip >= 41 && clip <= 43)) << clip;
    }
}

TEST_F(VoicesTest, SecondHeroineDownSaysHerOwnLines) {
    LoadClips(1);
    auto owner = std::make_unique<DungeonSession>();
    DungeonSession& session = *owner;
    Player& heroine = *session.player;
    heroine.hp = 0;
    for (int i = 0; i < 20; ++i) {
        PlayVoiceClip34To37(&session);
        const int clip = Requested();
        // Two separate ranges are valid here, and 53 lies in neither, while the next rule may
        // choose it.
        EXPECT_TRUE((clip >= 48 && clip <= 52) || (clip >= 58 && clip <= 65)) << clip;
        PlayVoiceClipHeroine1(&session);
        EXPECT_GE(Requested(), 48);
        EXPECT_LE(Requested(), 53);
    }
    heroine.hp = 5;
    PlayVoiceClip55To57(&session);
    EXPECT_GE(Requested(), 55);
    EXPECT_LE(Requested(), 57);
}

TEST_F(VoicesTest, StreamedLinesLoadIntoTheHeroinesSlot) {
    NOWCHARACTER = 1;
    // All three endings are written, so whichever of them is chosen finds its file.
    for (int r = 0; r < 3; ++r) folder_.Write("sound/vo/1tunnelo" + std::to_string(r) + ".ogg", tone_);
    folder_.Write("sound/vo/17go.ogg", tone_);
    folder_.Write("sound/vo/0lets.ogg", tone_);
    PlayTunneloVoice();
    EXPECT_NE(VoiceSlots[1], -1);
    EXPECT_EQ(IsSoundPlaying(VoiceSlots[1]), 1);
    PlayGoVoice();
    EXPECT_NE(VoiceSlots[17], -1);
    PlayLetsVoice(0);
    EXPECT_NE(VoiceSlots[0], -1);
    PlayLetsVoice(25);   // no such heroine: nothing
    PlayOptionVoice(-1);
    PlayByeVoice(40);    // missing file: the slot stays empty
    // Slot 1 held the line played at the start, so -1 means a later call emptied it.
    EXPECT_EQ(VoiceSlots[1], -1);
}
