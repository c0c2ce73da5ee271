// The game's shared state: scene and frame counters, where the heroine is,
// the story flags and counters, game parameters, money, volumes and the
// standard colours. Everything lives for the whole run.
#pragma once

#include <cstdint>

// Scene and frame counters.
extern int8_t SceneSelect;      // 0 title, 1 play, anything else ends the program
extern int SceneFrameCount;     // frames of the current scene
extern int PlayFrame;           // the game clock in frames
extern int Timer1;              // frame counter for timed runs, read by scripts
extern int SavedNoticeTimer;    // frames since the last save (notice while 0 … 119)

// Place of the heroine.
extern int GameArea;            // above -10 a dungeon number, -10 and below the world map
extern int GameFloor;           // floor number, or the world-map state / open screen code
extern uint16_t preField;       // the field left before

// Story state.
constexpr int kStoryFlagCount = 200;
constexpr int kStoryCounterCount = 150;
extern uint8_t GFB[kStoryFlagCount];
extern int8_t GFC[kStoryCounterCount];
#define NOWCHARACTER (GFC[20])
#define PHASE (GFC[21])
#define PHASEV (GFC[22])
enum Heroine : int { MORINE = 0, KEIRA = 1 };

// Game data read at start-up.
constexpr int kGameParamCount = 32;
extern int GameParams[kGameParamCount];
extern uint8_t NextDungeonTable[2][16];
extern uint8_t WatchMode;
// 1 once the heroine has fallen in the dungeon.
extern uint8_t GameOverFlag;

// Money.
constexpr int kHomeMoneyCap = 999999;
constexpr int kDungeonMoneyCap = 999;
extern int HomeMoney;
extern int DungeonMoney;
extern int MoneyShown;
extern uint8_t CoinSoundGate;

// Sound and display switches.
extern int BgmVolume;
extern int SeVolume;
extern int VoiceVolume;
extern uint8_t MonoSoundFlag;
extern uint8_t WindowedFlag;

// The standard colours, made once at start-up.
struct StandardColourSet {
    uint32_t White, Black, Red, Yellow, Green, Blue, MutedBlue;
};
extern StandardColourSet StandardColours;
void MakeStandardColours();

// Adds `amount` (negative to pay) to the money of the current place, held to
// 0 … its cap; with showAtOnce the shown figure jumps there too.
void AddMoney(int amount, bool showAtOnce);
// Once a frame: moves the shown money figure toward the current money.
void UpdateMoneyShown();
// The current money: the dungeon's while a dungeon is played, else home's.
int& CurrentMoney();
