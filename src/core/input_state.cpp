/*
 * Merges the keyboard and four pads into one set of virtual button bits per update and keeps the
 * previous set for comparison. InitInput has to run first, because ReadDevices looks keys and pads
 * up through the assignment. The hold counters are global and advance with whichever InputState is
 * updated.
 */
#include "core/input_state.h"

#include "kit/input.h"

#include <cstring>

const uint32_t kAssignmentButtonBits[kVirtualButtonCount] = {
    BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT, BTN_Z, BTN_X, BTN_C, BTN_A, BTN_LSHIFT, BTN_S, BTN_ESC, BTN_Q,
};

namespace {
constexpr int kDefaultKeys[kVirtualButtonCount] = {
    KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_Z, KEY_X, KEY_C, KEY_A, KEY_LSHIFT, KEY_S, KEY_ESCAPE, KEY_Q,
};

// Positive while held, negative for one update after release, then 0: three updates down and two
// up give 1, 2, 3, -3, 0.
void StepHoldCounter(int& c, bool down) {
    if (down) {
        if (c < 0) c = 0;
        ++c;
    } else {
        c = c > 0 ? -c : 0;
    }
}

void ReadDevices(InputState& s) {
    // The old state must be saved before the devices overwrite it.
    std::memcpy(s.PadPrevious, s.PadNow, sizeof s.PadNow);
    std::memcpy(s.KeysPrevious, s.KeysNow, sizeof s.KeysNow);
    s.ButtonsPrevious = s.ButtonsNow;
    s.ButtonsNow = 0;
    for (int i = 0; i < 4; ++i) s.PadNow[i] = GetPadInputState(i + 1);
    GetKeyboardAll(s.KeysNow);
    const auto& a = s.Assignment;
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        const int key = a.keys[i];
        // The range check keeps a bad key code from reading outside KeysNow; a key or a pad alone
        // is enough to set the bit.
        if (key >= 0 && key < 256 && s.KeysNow[key] == 1) s.ButtonsNow |= kAssignmentButtonBits[i];
        const int pad = a.pads[i].pad;
        if (pad >= 0 && pad < 4 && (a.pads[i].mask & s.PadNow[pad])) s.ButtonsNow |= kAssignmentButtonBits[i];
    }
    StepHoldCounter(ButtonHoldCounters.LShift, s.ButtonsNow & BTN_LSHIFT);
    StepHoldCounter(ButtonHoldCounters.X, s.ButtonsNow & BTN_X);
    StepHoldCounter(ButtonHoldCounters.A, s.ButtonsNow & BTN_A);
}
}  // namespace

InputState GameInput;
HoldCounters ButtonHoldCounters;

void SetDefaultKeyConfig(ButtonAssignment& assignment) {
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        // The default pad bit of each button is the button's own bit.
        assignment.pads[i] = PadAssignment{kAssignmentButtonBits[i], 0};
        assignment.keys[i] = kDefaultKeys[i];
    }
}

void SanitizeAssignment(ButtonAssignment& assignment) {
    ButtonAssignment defaults;
    SetDefaultKeyConfig(defaults);
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        if (assignment.keys[i] < 0 || assignment.keys[i] > 255) assignment.keys[i] = defaults.keys[i];
        // The whole pad entry is replaced, since a mask without a valid pad number has no meaning.
        if (assignment.pads[i].pad < 0 || assignment.pads[i].pad > 3) assignment.pads[i] = defaults.pads[i];
    }
}

void ResetInputState(InputState& state) {
    std::memset(state.KeysPrevious, 0, sizeof state.KeysPrevious);
    std::memset(state.KeysNow, 0, sizeof state.KeysNow);
    state.ButtonsPrevious = 0;
    state.ButtonsNow = 0;
    ButtonHoldCounters.LShift = 0;
    ButtonHoldCounters.X = 0;
    state.FirstFrame = 1;
}

void InitInput() {
    SetDefaultKeyConfig(GameInput.Assignment);
    ResetInputState(GameInput);
}

void UpdateInput(InputState& state) {
    ReadDevices(state);
    if (state.FirstFrame == 1) {
        state.FirstFrame = 0;
        // The second read makes previous equal to current, so a button already down after a reset
        // counts as held, not newly pressed. The hold counters also step twice.
        ReadDevices(state);
    }
}

bool IsButtonPressedNow(int player, uint32_t mask, const InputState& state) {
    // With several bits in the mask, one that was already down hides a new press of another.
    return player == 0 && (state.ButtonsNow & mask) != 0 && (state.ButtonsPrevious & mask) == 0;
}

bool IsButtonHeld(int player, uint32_t mask) {
    return player == 0 && (GameInput.ButtonsPrevious & mask) != 0 && (GameInput.ButtonsNow & mask) != 0;
}

void SetButton20HoldTo60() {
    int& c = ButtonHoldCounters.X;
    if (c > 0) {
        // A held X goes on to 61 at the next update, or to -60 if released; a release still
        // showing is wiped to 0.
        c = 60;
    } else if (c < 0) {
        c = 0;
    }
}
