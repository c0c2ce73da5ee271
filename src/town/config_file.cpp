// Reading and writing "savedata\config.cfg". Literals stay ASCII: the
// reader is fuzzed.
#include "town/config_file.h"

#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/scene.h"
#include "core/startup_data.h"
#include "files/atomic_write.h"
#include "files/host_path.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/save_slots.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

// ApplyConfigBytes and BuildConfigBytes leave entries 0 and 6 unused, because both loops start at
// 1 and pass over option 6. With entry 1 at 0x3A, a value of 2 is stored as 0x3C and comes back as
// 0x3C - 0x3A = 2.
const uint8_t kConfigOptionOffsets[15] = {0,    0x3A, 0x51, 0x6C, 0x27, 0x93, 0x48, 0xB5,
                                          0x1D, 0xC2, 0x5E, 0x87, 0xE9, 0x33, 0x7F};
const uint32_t kPadMaskTable[kPadMaskCount] = {0x1,  0x2,  0x4,   0x8,   0x10,  0x20,  0x40,
                                               0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000};

namespace {
constexpr int kFrameSkipOption = 6;

// Option 6 counts from 0 and FrameSkip from 1: a FrameSkip of 1 gives 0, 2 gives 1, and anything
// outside is pulled to the nearer end.
int8_t FrameSkipOptionValue() { return static_cast<int8_t>(std::clamp(FrameTiming.FrameSkip - 1, 0, 1)); }

// The pad byte of a mask; a mask outside the table writes a byte the reader
// passes over, so that the button keeps its mask.
uint8_t PadByteOf(uint32_t mask) {
    // Only an exact match counts, so 0 or a mask with two bits set is not found. Mask 0x8 sits at
    // index 3 and becomes byte 12 + 3 = 15.
    const auto* found = std::find(std::begin(kPadMaskTable), std::end(kPadMaskTable), mask);
    if (found == std::end(kPadMaskTable)) return 0xFF;
    return static_cast<uint8_t>(kPadByteBase + (found - std::begin(kPadMaskTable)));
}
}  // namespace

void ApplyConfigBytes(OptionsMenu& options, const uint8_t* bytes, size_t size) {
    size_t at = 0;
    auto next = [&](uint8_t& b) {
        if (at >= size) return false;
        b = bytes[at++];
        return true;
    };
    uint8_t b = 0;
    // The format is checked before anything is stored, so empty input or another format leaves
    // even option 6 as it was.
    if (!next(b) || b != kConfigFormat) return;
    for (int i = 1; i < kOptionCount; ++i) {
        if (i == kFrameSkipOption) {
            // No byte is consumed here. BuildConfigBytes writes none for this option either, and a
            // read would shift every later field by one.
            options.option[i] = FrameSkipOptionValue();
            continue;
        }
        if (!next(b)) return;
        // The cast wraps the difference into 0 … 255. Byte 0x10 under offset 0x3A gives 214, not
        // -42, which would slip past the test below since that checks only the upper bound.
        const int value = static_cast<uint8_t>(b - kConfigOptionOffsets[i]);
        if (value <= kOptionBounds[i]) options.option[i] = static_cast<int8_t>(value);
    }
    ButtonAssignment& a = GameInput.Assignment;
    for (int k = 0; k < kConfigButtonCount; ++k) {
        if (!next(b)) return;
        a.keys[k] = b;
    }
    for (int k = 0; k < kConfigButtonCount; ++k) {
        if (!next(b)) return;
        if (b >= kPadByteBase && b < kPadByteBase + kPadMaskCount) a.pads[k].mask = kPadMaskTable[b - kPadByteBase];
    }
}

int ReadConfigFile(OptionsMenu& options) {
    if (!EnsureSaveFolder()) return -1;
    std::FILE* f = OpenHostFile(kConfigFilePath, "rb");
    if (!f) return 0;
    uint8_t bytes[kConfigFileSize];
    size_t size = 0;
    // Byte by byte: the end of the file, then a read error, ends it.
    for (int c; size < kConfigFileSize && (c = std::fgetc(f)) != EOF;) bytes[size++] = static_cast<uint8_t>(c);
    std::fclose(f);
    ApplyConfigBytes(options, bytes, size);
    return 0;
}

void BuildConfigBytes(const OptionsMenu& options, uint8_t (&bytes)[kConfigFileSize]) {
    size_t at = 0;
    bytes[at++] = kConfigFormat;
    for (int i = 1; i < kOptionCount; ++i) {
        if (i != kFrameSkipOption) bytes[at++] = static_cast<uint8_t>(options.option[i] + kConfigOptionOffsets[i]);
    }
    const ButtonAssignment& a = GameInput.Assignment;
    for (int k = 0; k < kConfigButtonCount; ++k) bytes[at++] = static_cast<uint8_t>(a.keys[k] & 0xFF);
    for (int k = 0; k < kConfigButtonCount; ++k) bytes[at++] = PadByteOf(a.pads[k].mask);
}

int WriteConfigFile(OptionsMenu& options) {
    if (!EnsureSaveFolder()) return options.writeResult = -1;
    uint8_t bytes[kConfigFileSize];
    BuildConfigBytes(options, bytes);
    AtomicWriteStep failed = AtomicWriteStep::kNone;
    if (!WriteFileAtomically(kConfigFilePath, bytes, sizeof bytes, &failed)) {
        return options.writeResult = failed == AtomicWriteStep::kCreate ? kConfigOpenError : kConfigWriteError;
    }
    // The slot copy has to follow the successful write, since it is the new file that goes to the
    // slot.
    if (SceneSelect == 1 && CurrentSaveSlot >= 0 && CurrentSaveSlot < 8) CopyConfigToSlot();
    FrameTiming.FrameSkip = options.option[kFrameSkipOption] + 1;
    // Only the byte for "default.dat" is held to 1 … 2; FrameTiming keeps the option's value plus
    // 1 as it is.
    const unsigned char p = static_cast<unsigned char>(std::clamp(FrameTiming.FrameSkip, 1, 2));
    WriteLaunchSettings("P", &p);
    return options.writeResult = 0;
}
