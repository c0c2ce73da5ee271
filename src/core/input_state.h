// The twelve virtual buttons: the keyboard and four joypads folded once a
// frame, through an assignment table, into one word of button bits.
#pragma once

#include <cstdint>

enum VirtualButton : uint32_t {
    BTN_DOWN = 1, BTN_LEFT = 2, BTN_RIGHT = 4, BTN_UP = 8,
    BTN_Z = 16, BTN_X = 32, BTN_C = 64, BTN_A = 128,
    BTN_LSHIFT = 256, BTN_S = 512, BTN_Q = 1024, BTN_ESC = 4096,
};

constexpr int kVirtualButtonCount = 12;
// The bits in the order of the assignment table.
extern const uint32_t kAssignmentButtonBits[kVirtualButtonCount];

struct PadAssignment {
    uint32_t mask = 0;
    int pad = 0;  // 0 … 3
};

struct ButtonAssignment {
    PadAssignment pads[kVirtualButtonCount];
    int keys[kVirtualButtonCount] = {};
};

struct InputState {
    uint8_t KeysPrevious[256] = {};
    uint8_t KeysNow[256] = {};
    uint32_t ButtonsPrevious = 0;
    uint32_t ButtonsNow = 0;
    uint8_t FirstFrame = 0;
    uint32_t PadNow[4] = {};
    uint32_t PadPrevious[4] = {};
    ButtonAssignment Assignment;
};

// The game's one input record.
extern InputState GameInput;

// Hold counters of left Shift, X and A: frames held (1 on the first), the
// negative count on the release frame, 0 otherwise.
struct HoldCounters {
    int LShift = 0;
    int X = 0;
    int A = 0;
};
extern HoldCounters ButtonHoldCounters;

void SetDefaultKeyConfig(ButtonAssignment& assignment);
// Takes key codes and pad entries from outside (the configuration file):
// a key outside 0 … 255 or a pad outside 0 … 3 falls back to the default.
void SanitizeAssignment(ButtonAssignment& assignment);
void InitInput();
void ResetInputState(InputState& state);
void UpdateInput(InputState& state);

bool IsButtonPressedNow(int player, uint32_t mask, const InputState& state);
bool IsButtonHeld(int player, uint32_t mask);
void SetButton20HoldTo60();
