/*
 * Checks how money is changed and shown. AddMoney changes the home or the dungeon balance and
 * clamps it, and UpdateMoneyShown then brings MoneyShown towards the balance, at once or in steps,
 * and adds what was gained to the statistics. Balances, floor, session pointer and sound pool are
 * globals, so the fixture sets them before each test.
 */
#include "core/game_state.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "town/play_records.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

// Ten characters of two bytes each; in UTF-8 they would take 30 bytes.
TEST(Text, LiteralsAreShiftJis) { EXPECT_EQ(std::strlen("■セーブしました。■"), 20u); }

namespace {
class MoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        HomeMoney = DungeonMoney = MoneyShown = 0;
        CoinSoundGate = 0;
        GameFloor = 0;
        EventFileName[0] = '\0';
        PlayStatistics[kStatMoneyEarned] = 0;
        CurrentSession = nullptr;
        SeVolume = 128;
        SoundEffectPool[kSeGettingCoin].requestCount = 0;
    }
    // CurrentSession may point at session_, which dies with the fixture right after this.
    void TearDown() override { CurrentSession = nullptr; }
    std::unique_ptr<DungeonSession> session_ = std::make_unique<DungeonSession>();
};
}  // namespace

TEST_F(MoneyTest, AddMoneyClampsToThePlace) {
    HomeMoney = 300;
    AddMoney(-500, false);
    EXPECT_EQ(HomeMoney, 0);
    CurrentSession = session_.get();
    DungeonMoney = 997;
    AddMoney(5, true);
    EXPECT_EQ(DungeonMoney, 999);
    EXPECT_EQ(MoneyShown, 999);
    CurrentSession = nullptr;
    HomeMoney = 999000;
    AddMoney(INT_MAX, false);  // must not wrap around
    EXPECT_EQ(HomeMoney, kHomeMoneyCap);
    AddMoney(INT_MIN, false);
    EXPECT_EQ(HomeMoney, 0);
}

TEST_F(MoneyTest, RiseOnTheFreeMapShowsAtOnce) {
    HomeMoney = 500;
    UpdateMoneyShown();
    EXPECT_EQ(MoneyShown, 500);
    EXPECT_EQ(PlayStatistics[kStatMoneyEarned], 500u);
    EXPECT_EQ(SoundEffectPool[kSeGettingCoin].requestCount, 0);
}

TEST_F(MoneyTest, FacilityScreenCountsWithTheCoinSound) {
    GameFloor = 23000;
    HomeMoney = 60;
    std::vector<int> shown;
    int coinRequests = 0;
    for (int i = 0; i < 24; ++i) {
        UpdateMoneyShown();
        shown.push_back(MoneyShown);
        coinRequests += SoundEffectPool[kSeGettingCoin].requestCount;
        // Cleared after each frame, so that a request is not added to the sum again in the next
        // one.
        SoundEffectPool[kSeGettingCoin].requestCount = 0;
    }
    // By 4 while more than 50 away, then by 1.
    EXPECT_EQ(shown[0], 4);
    EXPECT_EQ(shown[1], 8);
    EXPECT_EQ(shown[2], 12);
    EXPECT_EQ(shown[3], 13);
    // The gap is 60, 56 and 52 before the first three calls and 48 before the fourth. From 12, the
    // remaining 21 calls add 1 each and reach 33.
    EXPECT_EQ(shown[23], 33);
    EXPECT_EQ(coinRequests, 3);  // frames 0, 8 and 16
    EXPECT_EQ(PlayStatistics[kStatMoneyEarned], 33u);
}

TEST_F(MoneyTest, FallCountsDownAndEarnsNothing) {
    GameFloor = 23000;
    MoneyShown = 100;
    HomeMoney = 0;
    UpdateMoneyShown();
    EXPECT_EQ(MoneyShown, 96);
    EXPECT_EQ(PlayStatistics[kStatMoneyEarned], 0u);
}
