/*
 * Shows the play statistics and a two-entry choice, and writes the save slot when the first entry
 * is chosen. The state is menuFrame and cursor: Update advances both, and Draw derives its picture
 * from them. An early Z only skips the opening; a later one chooses and leaves.
 */
#include "town/home_diary.h"

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "event/message_window.h"
#include "town/message_codes.h"
#include "town/play_records.h"
#include "town/save_slots.h"

#include <cstdio>

namespace {
constexpr const char* kLineFormats[kDiaryLineCount] = {
    "与えたダメージ累計 : %u",         "受けたダメージ累計 : %u", "ダンジョンに潜った回数 : %u",
    "ダンジョンをクリアした回数 : %u", "力尽きた回数 : %u",       "取得したお金累計 : %u",
    "「悠久のコロセウム」最短クリアタイム : %s",
};
constexpr uint32_t kLongestShownTime = 3599;

bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }

// GameFloor 0 makes the map delete the diary in this frame.
void Leave(int& menuFrame) {
    GameFloor = 0;
    // The next Update takes a negative frame as a fresh opening and resets. Callers must return at
    // once, before ++menuFrame.
    menuFrame = -100;
}
}  // namespace

bool FormatDiaryLine(int index, uint32_t value, char* out, size_t size) {
    if (index < 0 || index >= kDiaryLineCount) return false;
    if (index == kDiaryLineCount - 1) {
        // 3599 seconds give 59:59, the last time that fits two digits of minutes.
        if (value > kLongestShownTime) return false;
        char time[16];
        std::snprintf(time, sizeof time, "%02u:%02u", value / 60, value % 60);
        std::snprintf(out, size, kLineFormats[index], time);
    } else {
        std::snprintf(out, size, kLineFormats[index], value);
    }
    return true;
}

void HomeDiary::Reset() {
    menuFrame = 0;
    cursor = 0;
}

void HomeDiary::Update() {
    if (menuFrame < 0) {
        Reset();
        CloseMessageWindow();
    }
    MoveMenuCursorVertical(&cursor, 0, 1, false);
    if (Pressed(BTN_Z)) {
        if (menuFrame < kDiaryChoiceFrame) {
            menuFrame = kDiaryChoiceFrame;
        } else {
            if (cursor == 0) {
                // A nonzero code is shown as a message, yet the menu leaves either way.
                if (const int code = WriteSaveSlot(); code != 0) {
                    char text[128];
                    FormatMessageCode(code, text, sizeof text);
                    MessageWindow.SetMessage(text, "", -1, -1, false);
                }
            }
            return Leave(menuFrame);
        }
    } else if (Pressed(BTN_X) || Pressed(BTN_ESC)) {
        return Leave(menuFrame);
    }
    ++menuFrame;
}
