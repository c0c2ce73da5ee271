// Fuzzes the options file: the input is written as "savedata\config.cfg" in
// a scratch writable folder and loaded, then the options are written and
// read back, which must give the same values.
#include "core/input_state.h"
#include "core/scene.h"
#include "support/memory_files.h"
#include "town/config_file.h"
#include "town/options.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The scratch folder (which the kit's folders then name) with its "savedata".
    static const bool ready = (fuzzing::ScratchFolder(), EnsureSaveFolder());
    if (!ready) return 0;
    fuzzing::WriteScratchFile("savedata/config.cfg", data, size);
    OptionsMenu first;
    if (LoadOptionsFromFile(first) != 0) return 0;
    const ButtonAssignment read = GameInput.Assignment;
    if (WriteConfigFile(first) != 0) return 0;
    OptionsMenu second;
    LoadOptionsFromFile(second);
    for (int i = 1; i < kOptionCount; ++i) {
        if (first.option[i] != second.option[i]) std::abort();
    }
    for (int k = 0; k < kConfigButtonCount; ++k) {
        if ((read.keys[k] & 0xFF) != GameInput.Assignment.keys[k]) std::abort();
        if (read.pads[k].mask != GameInput.Assignment.pads[k].mask) std::abort();
    }
    return 0;
}
