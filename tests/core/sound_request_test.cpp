/*
 * Checks how play requests gather in the sound entries before they are played. RequestSoundEffect
 * raises requestCount and settles the position x, and PlayRequestedSounds later clears the counts.
 * The entries hold no loaded sound, so the tests judge by counts and positions alone. The last
 * test covers the step from a position to a pan value.
 */
#include "core/game_state.h"
#include "core/sound_objects.h"

#include <gtest/gtest.h>

namespace {
class SoundRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        SeVolume = 128;
        MonoSoundFlag = 0;
        for (auto& s : SoundEffectPool) s = StSound{};
    }
    void TearDown() override {
        SeVolume = 128;
        MonoSoundFlag = 0;
        for (auto& s : SoundEffectPool) s.requestCount = 0;
    }
};
}  // namespace

TEST_F(SoundRequestTest, RequestsInOneFrameAverageTheirPositions) {
    StSound& s = SoundEffectPool[40];
    RequestSoundEffect(&s, true, 2.0);
    RequestSoundEffect(&s, true, 6.0);
    EXPECT_EQ(s.requestCount, 2);
    EXPECT_DOUBLE_EQ(s.x, 4.0);
    RequestSoundEffect(&s, true, kNoSoundPosition);
    EXPECT_DOUBLE_EQ(s.x, kNoSoundPosition);
    // A positioned request after a positionless one stays centred instead of
    // averaging with the "no position" value.
    RequestSoundEffect(&s, true, 5.0);
    EXPECT_DOUBLE_EQ(s.x, kNoSoundPosition);
    RequestSoundEffect(&s, false, 9.0);  // the source moved; nothing new plays
    // The four are 2.0, 6.0, the positionless one and 5.0. The call with false replaces x without
    // averaging and adds no count.
    EXPECT_EQ(s.requestCount, 4);
    EXPECT_DOUBLE_EQ(s.x, 9.0);
    PlayRequestedSounds(0);
    EXPECT_EQ(s.requestCount, 0);  // played (once) and cleared
}

TEST_F(SoundRequestTest, RefusalReplacesConfirmation) {
    RequestSoundEffect(&SoundEffectPool[kSeSysEnter], true, kNoSoundPosition);
    // This second request also takes back the confirmation already counted in the same frame.
    RequestSoundEffect(&SoundEffectPool[kSeSysBoo], true, kNoSoundPosition);
    EXPECT_EQ(SoundEffectPool[kSeSysEnter].requestCount, 0);
    EXPECT_EQ(SoundEffectPool[kSeSysBoo].requestCount, 1);
}

TEST_F(SoundRequestTest, SilentOrMonoSettings) {
    SeVolume = 0;
    RequestSoundEffect(&SoundEffectPool[7], true, 3.0);
    EXPECT_EQ(SoundEffectPool[7].requestCount, 0);
    SeVolume = 128;
    MonoSoundFlag = 1;
    RequestSoundEffect(&SoundEffectPool[7], true, 3.0);
    // With mono sound the given 3.0 is dropped and the sound stays centred.
    EXPECT_DOUBLE_EQ(SoundEffectPool[7].x, kNoSoundPosition);
    RequestSoundEffect(nullptr, true, 1.0);  // nothing happens
}

#include "characters/char_state.h"
#include "dungeon/session.h"
#include <memory>

TEST_F(SoundRequestTest, PanFollowsTheSourceAroundTheHeroine) {
    EXPECT_EQ(SoundPanFor(kNoSoundPosition), 0);
    EXPECT_EQ(SoundPanFor(250.0), 250);  // outside the dungeon x is the pan
    auto session = std::make_unique<DungeonSession>();
    Player& heroine = *session->player;
    heroine.x = 10.0;
    CurrentSession = session.get();
    // Each cell of distance is worth 800: (12 − 10) × 800 = 1600, and (−3 − 10) × 800 = −10400
    // before the limit.
    EXPECT_EQ(SoundPanFor(12.0), 1600);
    EXPECT_EQ(SoundPanFor(-3.0), -10000);  // -10400 held to the kit's range
    EXPECT_EQ(SoundPanFor(1e300), 10000);  // no int overflow
    EXPECT_EQ(SoundPanFor(kNoSoundPosition), 0);
    // The session dies with this scope, so the global pointer must be cleared first.
    CurrentSession = nullptr;
}
