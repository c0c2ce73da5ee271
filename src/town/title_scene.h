// The title scene: the first scene after start-up and the one play returns
// to. Its Start loads the interface under the title's loading view, reads
// and rewrites the options, peeks at the eight save slots (their story flags
// open the music room's pieces) and starts the title music. Its Step runs
// one state machine: the title menu with its intro and idle movie, the
// options, the music room, the message screen of every error code, the
// save-slot list with continue, rename and delete, and a new game's name,
// heroine and difficulty, which writes the slot and starts play.
//
// A state is entered by writing `state` and a negative `stateTimer`; the
// state's set-up runs in the same frame (after the input is read again, so
// the key that caused the change is no fresh press).
#pragma once

#include "core/scene.h"
#include "town/name_table.h"

#include <cstdint>
#include <cstdio>
#include <memory>

struct MusicRoom;
struct OptionsMenu;

constexpr int kTitleSlotCount = 8;
constexpr int kSlotPlaceSize = 20;
constexpr int kTitleMessageSize = 152;

// The screen states.
enum TitleState : int {
    kTitleMessage = -1,
    kTitleMenu = 0,          // with the intro
    kTitleMenuReturn = 1,    // coming back from another screen
    kTitleSlotList = 2,
    kTitleNameNew = 11,
    kTitleNameRename = 12,
    kTitleHeroineIntro = 20,
    kTitleHeroineChoice = 21,
    kTitleDifficulty = 30,   // 30 + heroine
    kTitleNewGame = 50,
    kTitleStartPlay = 51,
    kTitleOptions = 100,
    kTitleMusicRoom = 200,
};

// The idle movie's frame on the title menu.
constexpr int kTitleMovieFrame = 1000;
// A Step reruns its update at most this often for states entered in it.
constexpr int kTitleMaxReruns = 8;

class scTitle final : public Scene {
public:
    scTitle();
    ~scTitle() override;
    bool Start() override;
    void Step() override;

    // Deletes every title picture and the name font (they reload when a
    // state that needs them is next set up).
    void ReleaseTitleGraphics();
    bool IsSaveSlotEmpty(int s) const;

    uint8_t optionsVisited = 0;
    uint8_t reloadSlotHeads = 0;
    uint8_t reloadSlotPlaces = 0;
    int cursor = 0;
    int subCursor = 0;
    int state = 0;
    int stateTimer = 0;
    int pulseTimer = 0;
    int panelTimer = 0;
    int movieIndex = 0;
    std::unique_ptr<OptionsMenu> options;
    std::unique_ptr<MusicRoom> musicRoom;
    int musicRoomError = 0;
    uint8_t slotNames[kTitleSlotCount][4] = {};
    uint8_t slotTimes[kTitleSlotCount][3] = {};
    int8_t slotHeroine[kTitleSlotCount] = {};
    int8_t slotPhase[kTitleSlotCount] = {};
    char slotPlaces[kTitleSlotCount][kSlotPlaceSize] = {};
    int slot = 0;
    uint8_t nameEntered[4] = {};
    NameCell nameTable[kNameTableSize] = {};
    char messageText[kTitleMessageSize] = {};
    uint8_t heroineIntroLoaded = 0;
    uint8_t heroineChoiceLoaded = 0;
    uint8_t difficultyLoaded = 0;
    // Pictures under "graphic\": 0 when made, -1 after a release.
    int figureGraphs[4] = {};      // O_title\chars0000-0003: figures, then highlights
    int layerGraphs[6] = {};       // O_title\charl0000-0005: three per heroine
    int captionGraphs[2] = {};     // O_title\cap__0000-0001
    int snapshotGraphs[10] = {};   // O_title\snap__0000-0009
    int arrowGraph = 0;            // O_title\carrow
    int heroineTitleGraph = 0;     // O_title\selectchar
    int difficultyTitleGraph = 0;  // O_title\selectgr
    int backgroundGraph = 0;       // screen\titlebkg0000
    int logoGraphs[2] = {};        // screen\titlelogo0-1
    int nameFont = 0;

    // The slot list's re-reads (at the top of every update in state 2).
    void ReloadSlotHeads();
    void ReloadSlotPlaces();

private:
    // The handler of the current state; true when the Step ends at once
    // (play starts).
    bool RunState();
    void DrawState();
    void GoToMessage();

    bool UpdateMessage();
    bool UpdateTitleMenu();
    bool UpdateOptions();
    bool UpdateMusicRoomState();
    bool UpdateSlotList();
    bool UpdateNameEntry();
    bool UpdateHeroineIntro();
    bool UpdateHeroineChoice();
    bool UpdateDifficulty();
    bool NewGame();
    bool StartPlay();

    void SetUpHeroineChoice(int previous);
    void LoadTitleMenuGraphics();
    void LoadHeroineIntroGraphics();
    void LoadHeroineChoiceGraphics();
    void LoadDifficultyGraphics();
};

// The slot-head and place reads as the slot list does them, for one slot:
// the head (7 bytes) from an open file, and the place name from a ".dgn"
// game file (both tested on arbitrary bytes).
void ReadSlotHead(std::FILE* file, uint8_t name[4], uint8_t time[3]);
void ReadDungeonPlaceName(const char* gamePath, char place[kSlotPlaceSize]);
