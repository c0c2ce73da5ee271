/*
 * Holds the shared game variables and the money logic. AddMoney changes the real balance at once,
 * while UpdateMoneyShown lets the displayed figure follow frame by frame with coin sounds. Both
 * pick the purse through CurrentMoney, so the presence of a session decides which balance, cap and
 * statistics apply.
 */
#include "core/game_state.h"

#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "kit/frame.h"
#include "town/play_records.h"

#include <algorithm>

int8_t SceneSelect = 0;
int SceneFrameCount = 0;
int PlayFrame = 0;
int Timer1 = 0;
// Starts beyond 119, so no saved notice appears before a save.
int SavedNoticeTimer = 20000;

int GameArea = 0;
int GameFloor = 0;
uint16_t preField = 0;

uint8_t GFB[kStoryFlagCount] = {};
int8_t GFC[kStoryCounterCount] = {};

int GameParams[kGameParamCount] = {};
uint8_t NextDungeonTable[2][16] = {};
uint8_t WatchMode = 0;
uint8_t GameOverFlag = 0;

int HomeMoney = 0;
int DungeonMoney = 0;
int MoneyShown = 0;
uint8_t CoinSoundGate = 0;

int BgmVolume = 128;
int SeVolume = 128;
int VoiceVolume = 128;
uint8_t MonoSoundFlag = 0;
uint8_t WindowedFlag = 1;

StandardColourSet StandardColours = {};

void MakeStandardColours() {
    StandardColours.White = PackColor(255, 255, 255);
    StandardColours.Black = PackColor(0, 0, 0);
    StandardColours.Red = PackColor(255, 0, 0);
    StandardColours.Yellow = PackColor(255, 255, 0);
    StandardColours.Green = PackColor(0, 255, 0);
    StandardColours.Blue = PackColor(0, 0, 255);
    StandardColours.MutedBlue = PackColor(70, 100, 200);
}

// Returns a reference into one of the two purses; one kept across the start or end of a session
// would still point at the old purse.
int& CurrentMoney() { return CurrentSession ? DungeonMoney : HomeMoney; }

void AddMoney(int amount, bool showAtOnce) {
    const int cap = CurrentSession ? kDungeonMoneyCap : kHomeMoneyCap;
    int& target = CurrentMoney();
    // Summed in 64 bits so a huge amount cannot wrap around.
    const int64_t value = static_cast<int64_t>(target) + amount;
    target = static_cast<int>(std::clamp<int64_t>(value, 0, cap));
    // With both figures equal, UpdateMoneyShown sees no change, so this amount makes no coin sound
    // and is not counted as earned.
    if (showAtOnce) MoneyShown = target;
}

namespace {
void AddMoneyEarned(int rise) {
    if (rise > 0 && !CurrentSession) PlayStatistics[kStatMoneyEarned] += rise;
}

void CountCoinGateDown() {
    if (CoinSoundGate > 0) --CoinSoundGate;
}
}  // namespace

void UpdateMoneyShown() {
    const int money = CurrentMoney();
    if (MoneyShown == money) {
        CountCoinGateDown();
        return;
    }
    // This case skips the counting animation: the figure jumps in one frame, silently, but a rise
    // still enters the statistics.
    if (EventFileName[0] == '\0' && GameFloor < 20000 && !CurrentSession) {
        AddMoneyEarned(money - MoneyShown);
        MoneyShown = money;
        CountCoinGateDown();
        return;
    }
    const int before = MoneyShown;
    // Steps of 4 while more than 50 away, then of 1, so the figure lands exactly. From 0 to 100 it
    // takes 13 steps to 52 and 48 more to 100.
    if (MoneyShown > money + 50) {
        MoneyShown -= 4;
    } else if (MoneyShown < money - 50) {
        MoneyShown += 4;
    } else {
        MoneyShown += MoneyShown < money ? 1 : -1;
    }
    AddMoneyEarned(MoneyShown - before);
    // The gate spaces the sounds: one plays, seven frames count down, and the next plays on the
    // eighth.
    if (CoinSoundGate == 0) {
        RequestSoundEffect(&SoundEffectPool[kSeGettingCoin], true, kNoSoundPosition);
        CoinSoundGate = 7;
    } else {
        --CoinSoundGate;
    }
}
