// A new game's heroine and difficulty, the writing of its slot, and the
// start of play that continuing a slot shares.
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "core/startup_data.h"
#include "event/help_texts.h"
#include "event/message_window.h"
#include "files/host_path.h"
#include "kit/graph.h"
#include "town/config_file.h"
#include "town/facility_menu.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"
#include "town/title_draw.h"
#include "town/title_scene.h"

#include <cstdio>
#include <cstring>

namespace {
void Request(int sound) { RequestSoundEffect(&SoundEffectPool[sound], true, kNoSoundPosition); }

// Loads first to last inclusive. The number in the file name is also the index in handles, so 2
// and 3 fill handles[2] and handles[3]; the pattern must take exactly one int.
void LoadNumbered(int* handles, int first, int last, const char* pattern) {
    char path[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(path, sizeof path, pattern, i);
        handles[i] = LoadGraphFile(path);
    }
}

// True on every frame the key is down, unlike TitlePressed, which makes it the test for key
// repeat.
bool Held(uint32_t mask) { return (GameInput.ButtonsNow & mask) != 0; }
}  // namespace

// Loads just the first two figures; the highlights and the rest wait for the choice's own set-up.
void scTitle::LoadHeroineIntroGraphics() {
    LoadNumbered(figureGraphs, 0, 1, "graphic\\O_title\\chars%04d.png");
    heroineTitleGraph = LoadGraphFile("graphic\\O_title\\selectchar.png");
    heroineIntroLoaded = 1;
}

void scTitle::LoadHeroineChoiceGraphics() {
    LoadNumbered(figureGraphs, 2, 3, "graphic\\O_title\\chars%04d.png");
    LoadNumbered(layerGraphs, 0, 5, "graphic\\O_title\\charl%04d.png");
    LoadNumbered(snapshotGraphs, 0, 9, "graphic\\O_title\\snap__%04d.jpg");
    LoadNumbered(captionGraphs, 0, 1, "graphic\\O_title\\cap__%04d.png");
    arrowGraph = LoadGraphFile("graphic\\O_title\\carrow.png");
    heroineChoiceLoaded = 1;
}

void scTitle::LoadDifficultyGraphics() {
    difficultyTitleGraph = LoadGraphFile("graphic\\O_title\\selectgr.png");
    difficultyLoaded = 1;
}

// Back from a heroine screen to the name entry, on the end button.
static void BackToNameEntry(scTitle& t) {
    // nameEntered is left alone, so the name entry's set-up finds the typed name and puts its
    // cursor behind it.
    t.panelTimer = t.pulseTimer = 0;
    t.cursor = kNameEndButton;
    Request(kSeSysCancel);
    t.state = kTitleNameNew;
    t.stateTimer = -100;
}

bool scTitle::UpdateHeroineIntro() {
    if (stateTimer < 0) {
        panelTimer = pulseTimer = stateTimer = 0;
        SceneSubTimer = 0;
        if (!heroineIntroLoaded) LoadHeroineIntroGraphics();
    }
    // The intro passes into the choice by itself after 16 frames; cancel works only until then.
    if (stateTimer >= 16) {
        state = kTitleHeroineChoice;
        stateTimer = -100;
        return false;
    }
    if (TitlePressed(BTN_X | BTN_ESC)) BackToNameEntry(*this);
    return false;
}

// The steps after every change of heroine (and at the set-up).
void scTitle::SetUpHeroineChoice(int previous) {
    // The timer must be read before it is reset. A change within 18 frames, while the slide is
    // still running, gives -1 instead of the previous heroine, and so does the set-up, where the
    // timer is 0.
    subCursor = stateTimer < 18 ? -1 : previous;
    stateTimer = 0;
    // In this state panelTimer is the slide's target position, not a time: 232 for heroine 0 and
    // -232 for heroine 1. pulseTimer is given the starting position.
    panelTimer = 232 - 464 * (cursor % 2);
}

bool scTitle::UpdateHeroineChoice() {
    if (stateTimer < 0) {
        panelTimer = pulseTimer = stateTimer = 0;
        cursor = 0;
        if (!heroineChoiceLoaded) LoadHeroineChoiceGraphics();
        SetUpHeroineChoice(0);
    }
    // The counter rests at -1. A press from rest moves at once and sets 14, so a held key moves
    // again 14 frames later and then every 6 frames; after a release it runs back down to -1.
    if (MenuRepeatHorizontal >= 0) --MenuRepeatHorizontal;
    int step = 0;
    if (TitlePressed(BTN_LEFT)) step = -1;
    else if (TitlePressed(BTN_RIGHT)) step = 1;
    else if (Held(BTN_LEFT) && MenuRepeatHorizontal <= 0) step = -1;
    else if (Held(BTN_RIGHT) && MenuRepeatHorizontal <= 0) step = 1;
    if (step != 0) {
        const int previous = cursor;
        cursor += step;
        // The choice stops at its ends instead of wrapping, and a press against an end makes no
        // sound and starts no slide.
        if (cursor < 0) cursor = 0;
        if (cursor > 1) cursor = 1;
        MenuRepeatHorizontal = MenuRepeatHorizontal == -1 ? 14 : 6;
        if (cursor != previous) {
            Request(kSeSysSelect);
            // The slide goes on from where the figures stand.
            const double s = TitleEase(stateTimer / 18.0);
            // Blends start and target into the present position: from 0 towards 232 with s = 0.5
            // it gives 116. This has to come before SetUpHeroineChoice, which overwrites both the
            // timer and the target.
            pulseTimer = static_cast<int>((1 - s) * pulseTimer + s * panelTimer);
            SetUpHeroineChoice(previous);
        }
    }
    if (TitlePressed(BTN_Z)) {
        Request(kSeSysEnter);
        // The heroine travels in the state number, 30 or 31, because the difficulty screen uses
        // cursor for its own list.
        state = kTitleDifficulty + cursor;
        stateTimer = -100;
    } else if (TitlePressed(BTN_X | BTN_ESC)) {
        BackToNameEntry(*this);
    }
    MessageWindow.Update();
    return false;
}

bool scTitle::UpdateDifficulty() {
    const int heroine = state - kTitleDifficulty;
    // The description is shown at set-up and after a move, not again on every frame.
    bool describe = false;
    if (stateTimer < 0) {
        cursor = GameRank;
        stateTimer = 0;
        if (!difficultyLoaded) LoadDifficultyGraphics();
        describe = true;
    }
    if (MoveMenuCursorVertical(&cursor, 0, 4, false)) describe = true;
    if (describe) ShowDifficultyDescription(cursor);
    if (TitlePressed(BTN_Z)) {
        // The chosen difficulty goes into the options file.
        OptionsMenu chosen;
        // The file is read into a fresh OptionsMenu first, so writing it back changes the
        // difficulty and keeps the other settings. If the read fails, nothing is written.
        TitleMessageCode = LoadOptionsFromFile(chosen);
        if (TitleMessageCode == 0) {
            SetGameRankOption(chosen, cursor);
            TitleMessageCode = WriteConfigFile(chosen);
        }
        if (TitleMessageCode != 0) {
            GoToMessage();
            return false;
        }
        // NewGame takes the heroine from cursor, which held the difficulty until here.
        cursor = heroine;
        PlayFrame = 0;
        state = kTitleNewGame;
        return NewGame();
    }
    if (TitlePressed(BTN_X | BTN_ESC)) {
        cursor = heroine;
        subCursor = -1;
        CloseMessageWindow();
        state = kTitleHeroineChoice;
        stateTimer = 256;  // the choice goes on without its set-up
        // With start and target equal, the figures stand in place and do not slide in again.
        pulseTimer = panelTimer;
    }
    MessageWindow.Update();
    return false;
}

// Resets the progress, then puts the heroine, slot and name on top and writes the slot. The order
// matters, because WriteSaveSlot stores what the globals hold at that moment.
bool scTitle::NewGame() {
    stateTimer = 0;
    ResetGameProgress();
    NOWCHARACTER = static_cast<int8_t>(cursor);
    CurrentSaveSlot = static_cast<int8_t>(slot);
    std::memcpy(SaveName, nameEntered, sizeof SaveName);
    // The slot stores PlayTimeBase + SceneFrameCount: the title's own frames
    // are not play time.
    PlayTimeBase = -SceneFrameCount;
    // A negative slot counts as error 1. The slot itself is written only after its options copy
    // succeeded.
    TitleMessageCode = slot < 0 ? 1 : CopyConfigToSlot();
    if (TitleMessageCode == 0) TitleMessageCode = WriteSaveSlot();
    if (TitleMessageCode != 0) {
        GoToMessage();
        return false;
    }
    state = kTitleStartPlay;
    // The fresh slot is read back by the same path that continuing uses.
    return StartPlay();
}

// Remembers the slot, settles which options apply and loads the save. Each failure goes to the
// message screen before SceneSelect is changed, so the title keeps running.
bool scTitle::StartPlay() {
    const unsigned char value[] = {static_cast<unsigned char>(slot)};
    // Start reads this value back, so the next title opens with the same slot selected.
    WriteLaunchSettings("S", value);
    CurrentSaveSlot = static_cast<int8_t>(slot);
    if (!optionsVisited) {
        // The slot's own options come back; a missing copy keeps the current.
        std::FILE* copy = OpenHostFile(SaveSlotPath(slot, ".cfg").c_str(), "rb");
        if (copy != nullptr) RestoreConfigFromSlot(copy);
        // Reads the options again, so that a restored file takes effect in the running program.
        InitOptionsMenu(*options, false);
    } else {
        // The player changed or saw the options during this title, so here the current settings
        // replace the slot's copy.
        TitleMessageCode = slot < 0 ? 1 : CopyConfigToSlot();
        if (TitleMessageCode != 0) {
            GoToMessage();
            return false;
        }
    }
    TitleMessageCode = ReadSaveSlot(false);
    if (TitleMessageCode != 0) {
        GoToMessage();
        return false;
    }
    // Reached only with a loaded slot. The true result makes Step return before it draws, and the
    // screen as it stands is kept in WorkScreen.
    SceneSelect = 1;
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
    StartFadeOut(Bgm.Channels[Bgm.Current & 1], 100, true);
    return true;
}
