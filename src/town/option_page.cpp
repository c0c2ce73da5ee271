// The options screen's frame and its option page.
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "core/voices.h"
#include "event/message_window.h"
#include "kit/graph.h"
#include "kit/sound.h"
#include "town/config_file.h"
#include "town/key_assign.h"
#include "town/option_texts.h"
#include "town/options.h"

#include <cstdio>

namespace {
// Frames before a held direction repeats, then between repeats.
constexpr int kFirstRepeat = 14;
constexpr int kNextRepeat = 6;
// MoveOptionCursor's repeat counter, one for every caller.
int optionRepeat = -1;

bool Pressed(uint32_t button) { return IsButtonPressedNow(0, button, GameInput); }
void Request(int sound) { RequestSoundEffect(&SoundEffectPool[sound], true, kNoSoundPosition); }
void PlayAtOnce(int sound) { PlaySoundHandle(SoundEffectPool[sound].handle, 1, 1); }

bool InPlay() { return SceneSelect == 1; }
bool IsVolumeRow(int row) { return row >= kOptBgm && row <= kOptVoice; }

void LoadPagePictures(OptionsMenu& o) {
    // The handles are overwritten below, so the old pictures have to be released first.
    DeleteGraphHandle(o.backgroundGraph);
    DeleteGraphHandle(o.cannotChangeGraph);
    char path[40];
    std::snprintf(path, sizeof path, "graphic\\screen\\option%d.jpg", o.sampleHeroine);
    o.backgroundGraph = LoadGraphFile(path);
    o.cannotChangeGraph = LoadGraphFile("graphic\\O\\option_cannotchange.png");
}

// Just marks the menu as closing; StepOptionsMenu releases it at the end of the step, so the code
// in between may still use o. A failed write is reported on stderr and does not keep the menu
// open.
void SaveAndLeave(OptionsMenu& o) {
    o.closing = 1;
    ApplyOptions(o);
    if (const int result = WriteConfigFile(o); result != 0) {
        std::fprintf(stderr, "options: the options file was not written (%d)\n", result);
    }
}

void RowAction(OptionsMenu& o, bool changed) {
    const int row = o.cursor;
    const bool confirm = Pressed(BTN_Z);
    switch (row) {
    case kOptWindowMode:
        // Moving left or right only selects a mode. The switch waits for BTN_Z, and is skipped
        // when the chosen mode is the current one.
        if (!InPlay() && confirm && o.option[kOptWindowMode] != WindowedFlag) {
            SwitchWindowMode(o, o.option[kOptWindowMode] == 1);
        }
        break;
    case kOptSe:
        if (changed) PlayAtOnce(kSeWorpend);  // a sample of the new volume
        break;
    case kOptVoice:
        if (changed) PlayAtOnce(kSeVoNya);
        break;
    case kOptTextSpeed:
    case kOptDifficulty:
    case kOptLockOnPattern:
    case kOptPickup:
        // The help for these rows is requested again when the choice changes. StepOptionPage has
        // passed its help check by now, so it appears in the next step.
        if (changed) o.helpDirty = 1;
        break;
    case kRowKeyAssign:
    case kRowPadAssign:
        if (confirm) {
            // Any negative frame number marks a page that has just been opened; StepOptionPage
            // sets it to 0 on its next call.
            o.pageFrame = -100;
            o.page = row == kRowKeyAssign ? kKeyAssignPage : kPadAssignPage;
        }
        break;
    case kRowDefaults:
        if (confirm) {
            InitOptionsMenu(o, true);
            o.pageFrame = -100;
            GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);  // for the cross-fade
        }
        break;
    case kRowLeave:
        if (confirm) SaveAndLeave(o);
        break;
    default:
        break;
    }
}
}  // namespace

bool MoveOptionCursor(int8_t* value, bool wrap, uint8_t max) {
    // The counter rests at -1. A first press steps at once and sets 14, so a held direction steps
    // again on the 14th call after it and then on every 6th. A new press before the counter is
    // back at -1 also steps at once, but sets 6.
    if (optionRepeat > -1) --optionRepeat;
    int step = 0;
    if (Pressed(BTN_RIGHT)) {
        step = 1;
    } else if (Pressed(BTN_LEFT)) {
        step = -1;
    } else if (IsButtonHeld(0, BTN_RIGHT) && optionRepeat <= 0) {
        step = 1;
    } else if (IsButtonHeld(0, BTN_LEFT) && optionRepeat <= 0) {
        step = -1;
    } else {
        return false;
    }
    // Computed as int, so a step past the int8_t range cannot overflow before the limits apply.
    // With max 3, a step right from 3 gives 0 when wrapping and stays 3 otherwise.
    int v = *value + step;
    if (v > max) v = wrap ? 0 : max;
    if (v < 0) v = wrap ? max : 0;
    *value = static_cast<int8_t>(v);
    optionRepeat = optionRepeat == -1 ? kFirstRepeat : kNextRepeat;
    // True means that a step was made, even if the limit left the value as it was; a volume row at
    // its end therefore still counts as changed.
    return true;
}

void StepOptionPage(OptionsMenu& o) {
    if (o.pageFrame < 0) {
        o.helpDirty = 1;
        o.pageFrame = 0;
        // The voice and the pictures belong to the first opening alone; a restart of the frame
        // count on an already set page skips them.
        if (o.page == kOptionPageUnset) {
            o.page = kOptionPageMain;
            PlayOptionVoice(o.sampleHeroine);
            LoadPagePictures(o);
        }
    }
    // Handled before the input, so a cursor move or a changed choice updates the help one step
    // later.
    if (o.helpDirty) {
        o.helpDirty = 0;
        ShowOptionHelp(o.cursor);
    }
    // Cancel takes two presses: the first moves the cursor to the leave row and scrolls it into
    // view, the second saves and closes. The return keeps the same step from also moving the
    // cursor or running a row's action.
    if (Pressed(BTN_X) || Pressed(BTN_ESC)) {
        if (o.cursor == kRowLeave) {
            SaveAndLeave(o);
        } else {
            o.cursor = kRowLeave;
            o.helpDirty = 1;
            ClampScrollToCursor(&o.firstVisibleRow, &o.cursor, kOptionVisibleRows);
        }
        Request(kSeSysCancel);
        return;
    }
    if (MoveMenuCursorVertical(&o.cursor, 0, kOptionRowCount - 1, false)) {
        o.helpDirty = 1;
        ClampScrollToCursor(&o.firstVisibleRow, &o.cursor, kOptionVisibleRows);
    }
    const int row = o.cursor;
    bool changed = false;
    // Only these rows have a value to change. The test also keeps the action rows from indexing
    // o.option and kOptionBounds.
    if ((row >= kOptBgm && row <= kOptAutoSave) || (row == kOptWindowMode && !InPlay())) {
        // Volumes stop at their ends, while the other choices wrap round.
        changed = MoveOptionCursor(&o.option[row], !IsVolumeRow(row), kOptionBounds[row]);
        if (changed) {
            // Volume rows skip the select sound; RowAction plays a sample for two of them instead.
            // ApplyOptions runs before RowAction, so the settings are applied by the time the
            // sample starts.
            if (!IsVolumeRow(row)) Request(kSeSysSelect);
            ApplyOptions(o);
        }
    }
    RowAction(o, changed);
}

void StepOptionsMenu(OptionsMenu& o) {
    if (o.page == kOptionPageUnset || o.page == kOptionPageMain) {
        StepOptionPage(o);
    } else if (o.page == kKeyAssignPage || o.page == kPadAssignPage) {
        StepKeyAssignPage(o);
    }
    // The message window advances on every page, since the help texts are shown in it.
    MessageWindow.Update();
    if (o.pageFrame < kOptionPageFrameMax) ++o.pageFrame;
    // Must stay last: everything above still uses the menu's data, and closing may have been set
    // in this very step.
    if (o.closing) ReleaseOptionsMenu(o);
}
