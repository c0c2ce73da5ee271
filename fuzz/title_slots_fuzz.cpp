// Fuzzes the title's slot list readers: the input is a slot file, whose head
// the list reads, and a dungeon file, whose name line gives the place. The
// place must stay within 19 bytes and never end in half a character.
#include "core/game_state.h"
#include "support/memory_files.h"
#include "town/title_scene.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {
bool EndsInHalfCharacter(const char* text) {
    const size_t n = std::strlen(text);
    size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && i + 1 >= n) return true;
        i += lead ? 2 : 1;
    }
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static scTitle title;
    static const bool folder = std::filesystem::create_directories(fuzzing::ScratchFolder() + "/savedata") || true;
    (void)folder;
    fuzzing::WriteScratchFile("savedata/00.sdd", data, size);
    title.reloadSlotHeads = 1;
    title.ReloadSlotHeads();
    // The head's bytes name the heroine and phase, mostly within the
    // tables, sometimes past them as a damaged peek could.
    title.slotHeroine[0] = size > 4 ? static_cast<int8_t>(data[4] & 0x81) : 0;
    title.slotPhase[0] = size > 5 ? static_cast<int8_t>(data[5] & 0x8F) : 0;
    fuzzing::ServeInput(data, size);
    title.reloadSlotPlaces = 1;
    title.ReloadSlotPlaces();
    fuzzing::EndInput();
    for (const char* place : title.slotPlaces) {
        if (std::strlen(place) > 19 || EndsInHalfCharacter(place)) __builtin_trap();
    }
    return 0;
}
