// Keyboard and joypads, read as the game expects them: a 256-byte keyboard
// snapshot indexed by DirectInput key codes and four joypad bit words.
#pragma once

#include <cstdint>

// DirectInput key codes the game names.
enum : int {
    KEY_ESCAPE = 0x01, KEY_Q = 0x10, KEY_R = 0x13, KEY_A = 0x1E, KEY_S = 0x1F, KEY_F = 0x21,
    KEY_LSHIFT = 0x2A, KEY_Z = 0x2C, KEY_X = 0x2D, KEY_C = 0x2E,
    KEY_UP = 0xC8, KEY_LEFT = 0xCB, KEY_RIGHT = 0xCD, KEY_DOWN = 0xD0,
};

// Joypad direction bits; button n (1-based) is bit 16 << (n - 1).
enum : uint32_t { PAD_DOWN = 1, PAD_LEFT = 2, PAD_RIGHT = 4, PAD_UP = 8 };
constexpr uint32_t PadButtonBit(int n) { return 16u << (n - 1); }

// Fills 256 bytes: 1 for every key that is down, else 0. 0 on success.
int GetKeyboardAll(uint8_t keys[256]);
// The bits of joypad `pad` (1 … 4; 0 and other values give 0).
uint32_t GetPadInputState(int pad);
