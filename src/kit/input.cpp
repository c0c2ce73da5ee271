/*
 * Turns SDL's keyboard, controller and joystick state into a 256-byte key snapshot and pad bit
 * words. Devices are put into four slots by OpenInputDevices or by SDL's added and removed events,
 * and a pad number is the slot index plus one. Reads poll the state SDL holds at that moment, so
 * SDL's events must be pumped between them for the values to change. While scripted input is on,
 * both readers return the test arrays instead and do not touch the devices.
 */
#include "kit/input.h"

#include "kit/keymap.h"
#include "kit/platform_state.h"
#include "kit/testing.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kPads = 4;
// The comparisons are strict: an axis at 12000 gives no direction, one at 12001 does. That is a
// little over a third of the travel.
constexpr int kStickDeadZone = 12000;  // of ±32767

struct PadDevice {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;  // plain joystick SDL does not know
    // -1 marks a free slot. SDL's instance ids start at 0, so no removal event matches a free
    // slot.
    SDL_JoystickID id = -1;
};
std::array<PadDevice, kPads> g_pads;

bool g_scripted = false;
std::array<uint8_t, 256> g_scriptKeys{};
std::array<uint32_t, kPads> g_scriptPads{};

void OpenDevice(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL may announce a device that was already opened, so a known id is dropped here and one
    // device never fills two slots. A bad index gives id -1, which any free slot matches, so it
    // ends here too.
    for (const auto& pad : g_pads) {
        if (pad.id == id) return;
    }
    // The first free slot is taken, so a pad plugged in later can reuse a lower number. With all
    // four taken the device is ignored, and a failed open leaves the slot free.
    for (auto& pad : g_pads) {
        if (pad.controller || pad.joystick) continue;
        if (SDL_IsGameController(deviceIndex)) {
            pad.controller = SDL_GameControllerOpen(deviceIndex);
        } else {
            pad.joystick = SDL_JoystickOpen(deviceIndex);
        }
        if (pad.controller || pad.joystick) pad.id = id;
        return;
    }
}

void CloseDevice(PadDevice& pad) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    if (pad.joystick) SDL_JoystickClose(pad.joystick);
    // Only this slot is reset; the other pads keep their numbers.
    pad = PadDevice{};
}

uint32_t DirectionBits(int x, int y) {
    uint32_t bits = 0;
    if (x < -kStickDeadZone) bits |= PAD_LEFT;
    if (x > kStickDeadZone) bits |= PAD_RIGHT;
    if (y < -kStickDeadZone) bits |= PAD_UP;
    if (y > kStickDeadZone) bits |= PAD_DOWN;
    return bits;
}

// Controller buttons in the game's numbering: A 1, B 2, X 3, Y 4, left
// shoulder 5, right shoulder 6, Back 7, Guide 8, Start 9, stick clicks 10, 11.
uint32_t ControllerBits(SDL_GameController* c) {
    struct ButtonNumber {
        SDL_GameControllerButton button;
        int number;
    };
    static constexpr ButtonNumber kButtons[] = {
        {SDL_CONTROLLER_BUTTON_A, 1}, {SDL_CONTROLLER_BUTTON_B, 2},
        {SDL_CONTROLLER_BUTTON_X, 3}, {SDL_CONTROLLER_BUTTON_Y, 4},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 5}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 6},
        {SDL_CONTROLLER_BUTTON_BACK, 7}, {SDL_CONTROLLER_BUTTON_GUIDE, 8},
        {SDL_CONTROLLER_BUTTON_START, 9}, {SDL_CONTROLLER_BUTTON_LEFTSTICK, 10},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 11},
    };
    // Stick and direction pad are merged, so opposite directions can both be set when the two
    // disagree.
    uint32_t bits = DirectionBits(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                                  SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= PAD_DOWN;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= PAD_LEFT;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= PAD_RIGHT;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= PAD_UP;
    for (const auto& b : kButtons) {
        if (SDL_GameControllerGetButton(c, b.button)) bits |= PadButtonBit(b.number);
    }
    return bits;
}

// A plain joystick keeps its own button numbers (button i is number i + 1).
uint32_t JoystickBits(SDL_Joystick* j) {
    uint32_t bits = 0;
    if (SDL_JoystickNumAxes(j) >= 2) bits |= DirectionBits(SDL_JoystickGetAxis(j, 0), SDL_JoystickGetAxis(j, 1));
    if (SDL_JoystickNumHats(j) >= 1) {
        const Uint8 hat = SDL_JoystickGetHat(j, 0);
        if (hat & SDL_HAT_DOWN) bits |= PAD_DOWN;
        if (hat & SDL_HAT_LEFT) bits |= PAD_LEFT;
        if (hat & SDL_HAT_RIGHT) bits |= PAD_RIGHT;
        if (hat & SDL_HAT_UP) bits |= PAD_UP;
    }
    const int buttons = SDL_JoystickNumButtons(j);
    // Button 28 gets 16 << 27, the top bit of the word; a further button would be shifted out of
    // it.
    for (int i = 0; i < buttons && i < 28; ++i) {
        if (SDL_JoystickGetButton(j, i)) bits |= PadButtonBit(i + 1);
    }
    return bits;
}
}  // namespace

namespace kit::detail {
void OpenInputDevices() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) OpenDevice(i);
}

void CloseInputDevices() {
    for (auto& pad : g_pads) CloseDevice(pad);
}

void HandleInputEvent(const SDL_Event& event) {
    if (event.type == SDL_JOYDEVICEADDED) {
        // The event's number is a device index when a device is added but an instance id when one
        // is removed, hence the different handling.
        OpenDevice(event.jdevice.which);
    } else if (event.type == SDL_JOYDEVICEREMOVED) {
        for (auto& pad : g_pads) {
            if (pad.id == event.jdevice.which) CloseDevice(pad);
        }
    }
}

bool ScriptedInput() { return g_scripted; }
}  // namespace kit::detail

int GetKeyboardAll(uint8_t keys[256]) {
    if (g_scripted) {
        std::memcpy(keys, g_scriptKeys.data(), 256);
        return 0;
    }
    // Cleared before the start check, so a caller asking too early still gets a buffer with all
    // keys up.
    std::memset(keys, 0, 256);
    if (!kit::detail::GetPlatform().started) return 0;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc) {
        if (!state[sc]) continue;
        const int code = kit::detail::DirectInputCode(static_cast<SDL_Scancode>(sc));
        // Code 0 means the key has no DirectInput code, so keys[0] stays 0; codes past the buffer
        // are dropped.
        if (code > 0 && code < 256) keys[code] = 1;
    }
    return 0;
}

uint32_t GetPadInputState(int pad) {
    if (pad < 1 || pad > kPads) return 0;
    if (g_scripted) return g_scriptPads[pad - 1];
    const auto& device = g_pads[pad - 1];
    if (device.controller) return ControllerBits(device.controller);
    if (device.joystick) return JoystickBits(device.joystick);
    return 0;
}

namespace kit::testing {
// Switching either way clears the scripted keys and pads, so nothing held in one run carries over
// to the next.
void UseScriptedInput(bool on) {
    g_scripted = on;
    g_scriptKeys.fill(0);
    g_scriptPads.fill(0);
}
void SetKey(int keyCode, bool down) {
    if (keyCode >= 0 && keyCode < 256) g_scriptKeys[keyCode] = down ? 1 : 0;
}
void ReleaseAllKeys() { g_scriptKeys.fill(0); }
void SetPadBits(int pad, uint32_t bits) {
    if (pad >= 1 && pad <= kPads) g_scriptPads[pad - 1] = bits;
}
}  // namespace kit::testing
