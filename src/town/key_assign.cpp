// The assignment pages' frame.
#include "town/key_assign.h"

#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/sound_objects.h"
#include "event/message_window.h"
#include "kit/graph.h"
#include "kit/input.h"
#include "town/config_file.h"
#include "town/options.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {
// Walks the player through giving the eleven buttons new keys or pad buttons. StepKeyAssignPage
// runs once a frame: a negative pageFrame makes SetUp back up the assignment, then a new press
// goes straight into GameInput.Assignment and o.cursor moves on. At the decision step Keep leaves
// the live values standing, while Cancel writes the backup over them. Both leave through Finish,
// which changes o.page, so they must pick their page-dependent text and data before calling it.
struct StepHelp {
    const char* line1;
    const char* line2;
};
// Steps 0 … 3 add the press text to their first line.
constexpr StepHelp kStepHelp[kAssignDecisionStep + 1] = {
    {"↑キーに相当する", ""},
    {"↓キーに相当する", ""},
    {"←キーに相当する", ""},
    {"→キーに相当する", ""},
    {"【決定】 決定／調べるなどの動作を", "行うボタンです。"},
    {"【アイテム】 キャンセル、アイテムの使用を行うボタンです。", ""},
    {"【回転】 使用アイテムの切替を行うボタンです。", ""},
    {"【マップ】 マップの表示状態の切替や、", "アイテムソートを行うボタンです。"},
    {"【スロー】 歩行、ロックオンの制御に", "使うボタンです。"},
    {"【小部屋】小部屋のメニューの展開に", "使うボタンです。"},
    {"【ポーズ】 ポーズやキャンセルを行うボタンです。", ""},
    {"変更を適用する場合は決定ボタンを、しない場合は", "キャンセルボタンまたはESCキーを押して下さい。"},
};

bool IsKeyPage(const OptionsMenu& o) { return o.page == kKeyAssignPage; }
void Request(int sound) { RequestSoundEffect(&SoundEffectPool[sound], true, kNoSoundPosition); }
bool Pressed(uint32_t button) { return IsButtonPressedNow(0, button, GameInput); }
// Looks at the key itself and not at the assignment, so Escape answers whichever keys the buttons
// sit on. A held key gives false.
bool RawKeyPressed(int code) { return GameInput.KeysNow[code] != 0 && GameInput.KeysPrevious[code] == 0; }

void ShowHelp(const OptionsMenu& o) {
    const int step = std::clamp(o.cursor, 0, kAssignDecisionStep);
    char line1[160];
    if (step <= 3) {
        std::snprintf(line1, sizeof line1, "%s%s", kStepHelp[step].line1,
                      IsKeyPage(o) ? "キーボードを押して下さい。" : "パッドのボタンを押して下さい。");
    } else {
        std::snprintf(line1, sizeof line1, "%s", kStepHelp[step].line1);
    }
    MessageWindow.SetMessage(line1, kStepHelp[step].line2, -1, -1, false);
}

void SetUp(OptionsMenu& o) {
    o.pageFrame = 0;
    o.cursor = 0;
    o.helpDirty = 1;
    const ButtonAssignment& a = GameInput.Assignment;
    if (IsKeyPage(o)) {
        std::copy(std::begin(a.keys), std::end(a.keys), o.keyBackup);
    } else {
        // Pads are backed up as table indices, the numbers the Old column prints; a mask outside
        // the table becomes -1.
        for (int i = 0; i < kVirtualButtonCount; ++i) o.padBackup[i] = PadMaskIndex(a.pads[i].mask);
        std::fill(std::begin(o.padNewIndex), std::end(o.padNewIndex), 0);
    }
}

// The lowest key code that went down this frame, -1 for none.
int NewKey() {
    // Scanning upward settles ties: if codes 30 and 44 go down in one frame, 30 is returned and 44
    // is dropped.
    for (int code = 0; code < 256; ++code) {
        if (RawKeyPressed(code)) return code;
    }
    return -1;
}

// The lowest table index of a pad bit that went down this frame on the
// first joypad, -1 for none.
int NewPadIndex() {
    const uint32_t now = GameInput.PadNow[0], before = GameInput.PadPrevious[0];
    for (int i = 0; i < kPadMaskCount; ++i) {
        if ((now & kPadMaskTable[i]) && !(before & kPadMaskTable[i])) return i;
    }
    return -1;
}

void Finish(OptionsMenu& o) {
    o.pageFrame = 0;
    // Needs the old page number, so it must come before the page changes: page 10 gives row 15,
    // page 11 gives row 16.
    o.cursor = o.page + 5;
    o.page = kOptionPageMain;
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
    ResetInputState(GameInput);
}

// Copies nothing, because the steps have already written the new values into the live assignment.
void Keep(OptionsMenu& o) {
    Request(kSeWorpend);
    MessageWindow.SetMessage(IsKeyPage(o) ? "キーアサイン設定を保存しました。" : "パッドアサイン設定を保存しました。", "",
                             -1, -1, false);
    Finish(o);
}

void Cancel(OptionsMenu& o) {
    Request(kSeSysCancel);
    MessageWindow.SetMessage(
        IsKeyPage(o) ? "キーアサイン設定をキャンセルしました。" : "パッドアサイン設定をキャンセルしました。", "", -1, -1,
        false);
    ButtonAssignment& a = GameInput.Assignment;
    if (IsKeyPage(o)) {
        std::copy(std::begin(o.keyBackup), std::end(o.keyBackup), a.keys);
    } else {
        for (int i = 0; i < kVirtualButtonCount; ++i) {
            // A mask the table does not hold had no index: it stays as it is.
            const int index = o.padBackup[i];
            if (index >= 0 && index < kPadMaskCount) a.pads[i].mask = kPadMaskTable[index];
        }
    }
    Finish(o);
}
}  // namespace

int PadMaskIndex(unsigned mask) {
    const auto* found = std::find(std::begin(kPadMaskTable), std::end(kPadMaskTable), mask);
    return found == std::end(kPadMaskTable) ? -1 : static_cast<int>(found - std::begin(kPadMaskTable));
}

void StepKeyAssignPage(OptionsMenu& o) {
    if (o.pageFrame < 0) SetUp(o);
    if (o.helpDirty) {
        o.helpDirty = 0;
        ShowHelp(o);
    }
    ButtonAssignment& a = GameInput.Assignment;
    if (o.cursor < kAssignSteps) {
        const int step = std::max(o.cursor, 0);
        if (IsKeyPage(o)) {
            // Escape is an ordinary key here and can be assigned, so this page cannot be cancelled
            // before the decision step. A key taken by an earlier step is accepted again.
            if (const int key = NewKey(); key >= 0) {
                a.keys[step] = key;
                o.cursor = step + 1;
                o.helpDirty = 1;
                Request(kSeSysEnter);
            }
        } else {
            if (const int index = NewPadIndex(); index >= 0) {
                a.pads[step].mask = kPadMaskTable[index];
                o.padNewIndex[step] = index;
                o.cursor = step + 1;
                o.helpDirty = 1;
                Request(kSeSysEnter);
            }
            if (RawKeyPressed(KEY_ESCAPE)) Cancel(o);
        }
        // Leaves even when step 10 has just been filled, so the same press is not also read as the
        // answer to keep or cancel.
        return;
    }
    // Tested before Z, so cancelling wins when both go down in one frame.
    if (Pressed(BTN_X) || RawKeyPressed(KEY_ESCAPE)) {
        Cancel(o);
    } else if (Pressed(BTN_Z)) {
        Keep(o);
    }
}
