// The heroine's hunger, regeneration and hunger messages; hyper mode.
#include "player_fixture.h"

#include "characters/player_texts.h"
#include "core/graphic_tables.h"
#include "dungeon/map_effects.h"
#include "event/event_globals.h"
#include "event/message_window.h"
#include "items/equipment.h"

#include <cstring>
#include <vector>

namespace {
using testing_characters::PlayerTest;

// Drives the heroine frame by frame and checks how her Fullness drains, how hunger turns into lost
// hp, when she regenerates and when the hunger messages appear. The tests write her counters
// directly to bring an event close, then let Frame advance the game and read the result. Set-up
// pins the hunger rate, the rank and the message switch, since the expected periods and messages
// depend on those globals.
class PlayerHungerTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        PlayerStatBlock.HungerRate = 1.0;
        GameRank = 2;
        MsgCmdInGameDenied = 0;
    }
    // The request count is cumulative, so a test must take the difference between two readings.
    int Stomachs() { return SoundEffectPool[FindSoundEffectIndex("stomach")].requestCount; }
    int CountEffects(int type) {
        int n = 0;
        for (const MapEffect& e : S().mapEffects) n += e.type == type;
        return n;
    }
};

TEST_F(PlayerHungerTest, TextsAreTheGccCompiledShiftJisLiterals) {
    EXPECT_STREQ(player_texts::kHungerLine1, "おなかがへってきた…。");
    EXPECT_STREQ(player_texts::kHungerLine2, "はらぺこでふらふらしてきた…。");
    EXPECT_STREQ(player_texts::kHungerLine3, "空腹でくるしい…。");
    EXPECT_STREQ(player_texts::kHungerLine4, "早くなにかを食べないと…！");
    EXPECT_STREQ(player_texts::kBarrierLine1, "結界は施錠されています。通るには");
    EXPECT_STREQ(player_texts::kBarrierLine2, "フロア内のスイッチを押す必要があります。");
}

TEST_F(PlayerHungerTest, StandingLosesAPointEveryFiftyFrames) {
    Player& h = Heroine();
    h.Fullness = 1000;
    h.HungerCounter = 0;
    int first = -1;
    // With a period of 50 the first point goes on frame 52, then on 102, 152 and so on up to 502.
    // That makes ten drops, hence 990 at the end.
    for (int f = 1; f <= 502; ++f) {
        Frame(0);
        if (first < 0 && h.Fullness == 999) first = f;
    }
    EXPECT_EQ(first, 52);
    EXPECT_EQ(h.Fullness, 990);
}

TEST_F(PlayerHungerTest, PeriodsByRankAndRunning) {
    // The base of 50 frames is halved by running and divided by the hunger rate: 50 / 2.0 gives
    // the 25 of the last case. Below rank 2 the periods grow longer.
    EXPECT_EQ(HungerPeriod(false, 1.0, 2), 50);
    EXPECT_EQ(HungerPeriod(true, 1.0, 2), 25);
    EXPECT_EQ(HungerPeriod(true, 1.0, 1), 80);
    EXPECT_EQ(HungerPeriod(true, 1.0, 0), 120);
    EXPECT_EQ(HungerPeriod(false, 2.0, 5), 25);
    // Running freely through frames: a point every 25 after the first.
    Player& h = Heroine();
    Place(2.5, 20.5);
    h.HungerCounter = 0;
    std::vector<int> drops;
    int last = h.Fullness;
    for (int f = 0; f < 200; ++f) {
        Frame(BTN_RIGHT);
        if (h.Fullness != last) drops.push_back(f);
        last = h.Fullness;
    }
    ASSERT_GE(drops.size(), 3u);
    // The gap before drops[1] is left out, because getting up to speed can still affect the first
    // drop.
    EXPECT_EQ(drops[2] - drops[1], 25);
}

TEST_F(PlayerHungerTest, RunningIntoAWallCountsAsStanding) {
    MakeFloor(40, 40, 101);
    for (int y = 0; y < 40; ++y) SetCellCode(12, y, 0);
    Place(11.5, 20.5);
    Player& h = Heroine();
    // These frames press her against the wall column at x 12 before measuring starts, so the
    // approach doesn't count as running.
    for (int f = 0; f < 20; ++f) Frame(BTN_RIGHT);
    std::vector<int> drops;
    int last = h.Fullness;
    for (int f = 0; f < 200; ++f) {
        Frame(BTN_RIGHT);
        if (h.Fullness != last) drops.push_back(f);
        last = h.Fullness;
    }
    ASSERT_GE(drops.size(), 3u);
    EXPECT_EQ(drops[2] - drops[1], 50);
}

TEST_F(PlayerHungerTest, HyperModeKeepsFullnessButStarvationStillHurts) {
    Player& h = Heroine();
    h.hyper = 1;
    h.Fullness = 500;
    // A counter of 100 is well past the standing period of 50, so a point would be due on this
    // frame without hyper mode.
    h.HungerCounter = 100;
    Frame(0);
    EXPECT_EQ(h.Fullness, 500);
    h.Fullness = -3;
    h.hp = 500;
    Frame(0);
    // Three points below zero cost 15 hp, five for each, and Fullness then returns to 0 so the
    // debt is paid once.
    EXPECT_EQ(h.hp, 485);
    EXPECT_EQ(h.Fullness, 0);
}

TEST_F(PlayerHungerTest, RegenerationPeriods) {
    Player& h = Heroine();
    h.hp = 500;
    PlayerStatBlock.RegenSteady = 1;
    h.RegenCounter = 181;
    Frame(0);
    EXPECT_EQ(h.hp, 506);
    PlayerStatBlock.RegenSteady = 0;
    PlayerStatBlock.RegenWhenSlow = 1;
    h.RegenCounter = 91;
    h.Speed = 0.09;  // faster than half: nothing
    Frame(0);
    EXPECT_EQ(h.hp, 506);
    h.Speed = 0.0;
    // The counter isn't set again here: the refused frame before left it due, so stopping heals at
    // once.
    Frame(0);
    EXPECT_EQ(h.hp, 512);
}

TEST_F(PlayerHungerTest, ADropFrom400To5ShowsAllThreeMessages) {
    Player& h = Heroine();
    h.Fullness = 400;
    Frame(0);
    // Read after a frame at 400, so a sound from reaching that level isn't counted with the drop
    // to 5.
    const int before = Stomachs();
    h.Fullness = 5;
    Frame(0);
    EXPECT_EQ(h.HungerLatch[0] + h.HungerLatch[1] + h.HungerLatch[2], 3);
    // Three latches set in one frame ask for the stomach sound twice, so the sounds don't match
    // the latches one to one.
    EXPECT_EQ(Stomachs() - before, 2);
    bool shown = false;
    for (const MessagePage& page : MessageWindow.pages) shown = shown || std::strcmp(page.line1, player_texts::kHungerLine3) == 0;
    EXPECT_TRUE(shown);
    // Denied messages: the latches still set, nothing later.
    h.Fullness = 600;
    Frame(0);
    EXPECT_EQ(h.HungerLatch[0] + h.HungerLatch[1] + h.HungerLatch[2], 0);
    MsgCmdInGameDenied = 1;
    h.Fullness = 250;
    Frame(0);
    EXPECT_EQ(h.HungerLatch[0], 1);
    MsgCmdInGameDenied = 0;
}
}  // namespace
