// The options: the settings the whole game reads, the OptionsMenu record
// that holds their values, and its screen, which the title, the system menu
// and the camp menu host. The same record without its screen loads, changes
// and saves the settings (title start, CHANGE_GAMERANK, a slot's copy).
//
// Host protocol: make an OptionsMenu, InitOptionsMenu(o, false) (do not
// open the screen when it returns -1), capture the screen into WorkScreen
// for the opening cross-fade, then StepOptionsMenu every frame and
// DrawOptionsMenu when drawing; after a step that set `closing` delete the
// object (the release ran inside that step).
#pragma once

#include "event/message_window.h"

#include <cstdint>
#include <memory>

// Settings read across the game, written by ApplyOptions (TextSpeedStep,
// the volumes, MonoSoundFlag and FrameSkip live with their owners).
// Set while the effect amount option is at its reduced setting: transitions
// fall back to plain fades and skippable map effects are refused.
extern uint8_t EffectsReduced;
// The difficulty 0 … 5 (very easy … one-hit death).
extern int GameRank;
// 1: AUTOSAVE does not save (the auto-save option is off).
extern uint8_t AutoSaveOff;
// 1: the lock-on holds only while left Shift is held.
extern uint8_t LockOnShiftOnly;
// 1: the lock-on cursor is drawn in its simple form.
extern uint8_t SimpleLockOnCursor;
// 1: consumables are picked up with Z, not by walking over them.
extern uint8_t ManualPickup;
// 1: a picked-up item's description shows at once.
extern uint8_t AutoItemDescription;
// 1: the gear ring turns to a gear slot that a pick-up filled.
extern uint8_t AutoGearRotation;

// Option indexes (= rows of the option page).
enum OptionIndex : int {
    kOptWindowMode = 0, kOptBgm = 1, kOptSe = 2, kOptVoice = 3, kOptMono = 4, kOptTextSpeed = 5,
    kOptFrameRate = 6, kOptDifficulty = 7, kOptLockOnPattern = 8, kOptLockOnCursor = 9, kOptPickup = 10,
    kOptItemDescription = 11, kOptGearRotation = 12, kOptEffects = 13, kOptAutoSave = 14,
};
constexpr int kOptionCount = 15;
// Rows without a value.
constexpr int kRowKeyAssign = 15, kRowPadAssign = 16, kRowDefaults = 17, kRowLeave = 18;
constexpr int kOptionRowCount = 19;
constexpr int kOptionVisibleRows = 12;
// Pages.
constexpr int kOptionPageUnset = -1, kOptionPageMain = 0, kKeyAssignPage = 10, kPadAssignPage = 11;
constexpr int kOptionPageFrameMax = 1000000;

// The highest value of each option (the lowest is 0).
extern const uint8_t kOptionBounds[kOptionCount];

struct OptionsMenu {
    uint8_t closing = 0;                              // saved and left: the host deletes the object
    std::unique_ptr<MsgContainer> savedMessageWindow; // the game's message while the screen is open
    uint8_t savedBgmTarget = 255;                     // the music master fade's target on opening
    int cursor = 0;                                   // row 0 … 18; the step 0 … 11 of an assignment page
    int firstVisibleRow = 0;
    int sampleHeroine = 0;                            // 0 or 1: background picture and voice sample
    int8_t option[kOptionCount] = {};
    uint8_t helpDirty = 0;
    int pageFrame = -100;                             // negative: set the page up again
    int page = kOptionPageUnset;
    int keyBackup[12] = {};
    int padBackup[12] = {};
    int padNewIndex[12] = {};
    int backgroundGraph = -1;                         // "graphic\screen\option%d.jpg"
    int cannotChangeGraph = -1;                       // "graphic\O\option_cannotchange.png"
    int writeResult = 0;                              // WriteConfigFile's last result, for the host
};

// Defaults (the window mode kept as it is), the default key and pad
// assignment; with skipFileRead applied at once (0). Otherwise the file is
// read (-1 when the save folder cannot be made: the object is still whole
// and deletable, but the screen is not to be opened), the message window is
// kept and emptied, and the options are applied.
int InitOptionsMenu(OptionsMenu& options, bool skipFileRead);
// The settings without the screen: defaults, default keys, the file, applied.
// 0, or -1 when the save folder cannot be made.
int LoadOptionsFromFile(OptionsMenu& options);
// The difficulty held to 0 … 5, then every setting applied.
void SetGameRankOption(OptionsMenu& options, int rank);
// Copies the option values to the game-wide settings (never the window
// mode): music volume with the master fade raised at once, the sound
// volumes, the rest.
void ApplyOptions(const OptionsMenu& options);
// One frame of the screen: the option page or an assignment page, the
// message window, the page clock; the release when it closed.
void StepOptionsMenu(OptionsMenu& options);
// Draws the background, the page and the opening cross-fade.
void DrawOptionsMenu(const OptionsMenu& options);
// Lets go of the pictures, gives the message window back and lets the music
// fall back to its level from before.
void ReleaseOptionsMenu(OptionsMenu& options);

// The option page's frame and drawing (option_page.cpp, option_draw.cpp).
void StepOptionPage(OptionsMenu& options);
void DrawOptionPage(const OptionsMenu& options);
// Left/right change of a value, 0 … max, wrapping or clamping; true when it
// changed. Held keys repeat after 14 frames, then every 6 (one counter for
// every caller).
bool MoveOptionCursor(int8_t* value, bool wrap, uint8_t max);
// Switches between full screen and window, reloads the interface under a
// loading view and sets the page up again.
void SwitchWindowMode(OptionsMenu& options, bool window);
