// The options file "savedata\config.cfg", exactly 36 bytes:
//   0       format byte, 8
//   1 … 13  options 1, 2, 3, 4, 5, 7 … 14 (0 and 6 live in "default.dat"),
//           each the value plus the option's entry of kConfigOptionOffsets,
//           modulo 256
//   14 … 24 key codes of Up, Down, Left, Right, Z, X, C, A, left Shift, S,
//           Escape (the low byte)
//   25 … 35 their pad masks, as 12 + the mask's index in kPadMaskTable
// Q and the pad index of every button are not kept.
#pragma once

#include <cstddef>
#include <cstdint>

struct OptionsMenu;

constexpr const char* kConfigFilePath = "savedata\\config.cfg";
constexpr size_t kConfigFileSize = 36;
constexpr uint8_t kConfigFormat = 8;
constexpr int kConfigButtonCount = 11;
constexpr int kPadMaskCount = 14;
constexpr int kPadByteBase = 12;

// Added to option i (1 … 14) when written, subtracted when read. Chosen once
// and never changed: every file written so far reads back through it.
extern const uint8_t kConfigOptionOffsets[15];
// The joypad bits a button can take: down, left, right, up, buttons 1 … 10.
extern const uint32_t kPadMaskTable[kPadMaskCount];

// Results of WriteConfigFile besides 0 and -1 (no save folder): the
// temporary file could not be created, or writing, syncing or the rename
// failed. The old file is then untouched.
constexpr int kConfigOpenError = 3;
constexpr int kConfigWriteError = 5;

// Reads the file into the options and the key and pad assignment: 0, or -1
// when the save folder cannot be made. A missing, short or foreign file is
// no error: what was read stays, the rest keeps its value.
int ReadConfigFile(OptionsMenu& options);
// Takes the file's bytes (any length) as ReadConfigFile does.
void ApplyConfigBytes(OptionsMenu& options, const uint8_t* bytes, size_t size);
// The 36 bytes of the current options and assignment.
void BuildConfigBytes(const OptionsMenu& options, uint8_t (&bytes)[kConfigFileSize]);
// Writes the file whole (atomically), then in play with a save slot copies
// it to the slot, and sets FrameSkip from option 6 with "P" in
// "default.dat". 0, -1 without a save folder, kConfigOpenError or
// kConfigWriteError (FrameSkip and "default.dat" then stay as they were).
// The result is also kept in options.writeResult.
int WriteConfigFile(OptionsMenu& options);
