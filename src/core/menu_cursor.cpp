/*
 * Turns the button bits of this frame and the last into cursor steps, with one repeat countdown
 * for each direction of movement. The countdowns are shared by the menus and drop by one per call,
 * so the waits hold only when a routine runs once a frame.
 */
#include "core/menu_cursor.h"

#include "core/input_state.h"
#include "core/sound_objects.h"

#include <algorithm>
#include <cstdint>

int MenuRepeatVertical = -1;
int MenuRepeatHorizontal = -1;

namespace {
bool Pressed(uint32_t mask) { return (GameInput.ButtonsNow & mask) && !(GameInput.ButtonsPrevious & mask); }
bool Held(uint32_t mask) { return (GameInput.ButtonsNow & mask) != 0; }
}  // namespace

bool MoveMenuCursorVertical(int* cursor, int lo, int hi, bool reversed) {
    // These sounds come before the range test, so a menu with no lines still answers Z, X and Esc.
    if (Pressed(BTN_X) || Pressed(BTN_ESC)) RequestSoundEffect(&SoundEffectPool[kSeSysCancel], true, kNoSoundPosition);
    if (Pressed(BTN_Z)) RequestSoundEffect(&SoundEffectPool[kSeSysEnter], true, kNoSoundPosition);
    if (lo > hi || !cursor) return false;
    if (MenuRepeatVertical > -1) --MenuRepeatVertical;
    const uint32_t forward = reversed ? BTN_UP : BTN_DOWN;
    const uint32_t backward = reversed ? BTN_DOWN : BTN_UP;
    int step = 0;
    if (Pressed(forward)) {
        step = 1;
    } else if (Pressed(backward)) {
        step = -1;
    } else if (Held(forward) && MenuRepeatVertical <= 0) {
        step = 1;
    } else if (Held(backward) && MenuRepeatVertical == 0) {
        step = -1;
    } else {
        return false;
    }
    *cursor += step;
    if (*cursor > hi) *cursor = lo;
    if (*cursor < lo) *cursor = hi;
    RequestSoundEffect(&SoundEffectPool[kSeSysSelect], true, kNoSoundPosition);
    // A step taken at -1 waits 14 frames; one taken while the countdown is at 0 or above, a repeat
    // for instance, waits 6.
    MenuRepeatVertical = MenuRepeatVertical == -1 ? 14 : 6;
    return true;
}

bool MoveMenuCursorHorizontal(int* value, int lo, int hi, int back, int forward, bool wrap, bool zShift) {
    if (lo > hi || !value) return false;
    if (MenuRepeatHorizontal > -1) --MenuRepeatHorizontal;
    const uint32_t backKey = zShift ? BTN_LSHIFT : BTN_LEFT;
    const uint32_t forwardKey = zShift ? BTN_Z : BTN_RIGHT;
    int delta = 0;
    if (Pressed(backKey)) {
        delta = back;
    } else if (Pressed(forwardKey)) {
        delta = forward;
    } else if (!zShift && MenuRepeatHorizontal <= 0 && Held(backKey)) {
        delta = back;
    } else if (!zShift && MenuRepeatHorizontal <= 0 && Held(forwardKey)) {
        delta = forward;
    }
    if (delta == 0) return false;
    // In 64 bits: a far step or a wide range cannot overflow.
    const int64_t moved = static_cast<int64_t>(*value) + delta;
    int64_t result = moved;
    bool clamped = false;
    if (moved < lo || moved > hi) {
        if (wrap) {
            // One step past an end comes in at the other end; a step longer
            // than the range goes round as often as it needs.
            const int64_t span = static_cast<int64_t>(hi) - lo + 1;
            // % keeps the sign of its left side, hence the added span: in 0 … 9, 2 moved by -15 is
            // -13, whose remainder -3 becomes 7.
            result = lo + ((moved - lo) % span + span) % span;
        } else {
            result = moved < lo ? lo : hi;
            clamped = true;
        }
    }
    *value = static_cast<int>(result);
    if (!clamped) RequestSoundEffect(&SoundEffectPool[kSeSysSelect], true, kNoSoundPosition);
    MenuRepeatHorizontal = MenuRepeatHorizontal == -1 ? 14 : 6;
    return true;
}

void ClampScrollToCursor(int* first, const int* cursor, int lines) {
    if (!first || !cursor) return;
    int64_t top = *first;
    // With 10 lines from 5, cursor 15 moves the top to 6 and cursor 3 moves it to 3.
    if (*cursor >= top + lines) top = static_cast<int64_t>(*cursor) - lines + 1;
    if (*cursor < top) top = *cursor;
    *first = static_cast<int>(std::clamp<int64_t>(top, 0, INT32_MAX));
}
