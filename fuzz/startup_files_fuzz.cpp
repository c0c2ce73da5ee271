// Fuzzes the small files start-up reads: the input is served (from memory)
// as "data/KT.txt", both "data\wmap\%02d.wmn" and "watch.txt", and written
// as "default.dat" in a scratch writable folder, which is then read, updated
// in place and checked for the first run's defaults.
#include "core/startup_data.h"
#include "script/macro_table.h"
#include "support/memory_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::ServeInput(data, size);
    Macros = MacroTable{};
    LoadGameParams();
    LoadNextDungeonTables();
    LoadWatchSwitch();
    fuzzing::EndInput();

    fuzzing::WriteScratchFile("default.dat", data, size);
    int full = 0, skip = 0, slot = 0, other = 0;
    ReadLaunchSettings("FPS?", &full, &skip, &slot, &other);
    const unsigned char values[] = {static_cast<unsigned char>(size & 15), 3, 12};
    WriteLaunchSettings(size > 0 && data[0] >= 'A' ? "SFZ" : "PS", values);
    ReadLaunchSettings("FPS", &full, &skip, &slot);
    CreateLaunchSettingsWhenMissing(full, skip);
    return 0;
}
