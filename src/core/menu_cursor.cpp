#include "core/menu_cursor.h"

#include "core/input_state.h"
#include "core/sound_objects.h"

int MenuRepeatVertical = -1;
int MenuRepeatHorizontal = -1;

namespace {
bool Pressed(uint32_t mask) { return (GameInput.ButtonsNow & mask) && !(GameInput.ButtonsPrevious & mask); }
bool Held(uint32_t mask) { return (GameInput.ButtonsNow & mask) != 0; }
}  // namespace

bool MoveMenuCursorVertical(int* cursor, int lo, int hi, bool reversed) {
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
    MenuRepeatVertical = MenuRepeatVertical == -1 ? 14 : 6;
    return true;
}
