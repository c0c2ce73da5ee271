// Fuzzes the world map: the input is cut at zero bytes into the ".wmap" file
// and two ".dgn" files (any id ending in 1, and every other id); both passes
// run and the map takes 300 updates with button bits from the input's bytes.
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/random.h"
#include "event/event_globals.h"
#include "script/macro_table.h"
#include "support/headless_kit.h"
#include "support/named_files.h"
#include "town/play_records.h"
#include "town/system_menu.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {
std::vector<std::string> Split(const uint8_t* data, size_t size, size_t parts) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= size && out.size() + 1 < parts; ++i) {
        if (i == size || data[i] == 0) {
            out.emplace_back(reinterpret_cast<const char*>(data) + start, i - start);
            start = i + 1;
        }
    }
    out.emplace_back(start < size ? std::string(reinterpret_cast<const char*>(data) + start, size - start) : "");
    while (out.size() < parts) out.emplace_back();
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::StartHeadlessKitOnce();
    std::vector<std::string> files = Split(data, size, 3);
    fuzzing::ServeNamedFiles({{".wmap", files[0]}, {"1.dgn", files[1]}, {".dgn", files[2]}});
    Macros = MacroTable{};
    SetFixedRandomSeed(1);
    SeedRandomFrom(1);
    GameArea = -10;
    GameFloor = 0;
    EventFileName[0] = '\0';
    WMapMoveToPoint = -1;
    SystemMenuOpen = 0;
    std::memset(VisitedDungeonList, 0, sizeof VisitedDungeonList);
    {
        WMap map;
        for (int frame = 0; frame < 300; ++frame) {
            GameInput.ButtonsPrevious = GameInput.ButtonsNow;
            GameInput.ButtonsNow = size ? data[frame % size] & ~static_cast<uint32_t>(BTN_ESC) : 0;
            map.UpdateWorldMap();
            // The map's own requests stand in for the events they start.
            EventFileName[0] = '\0';
            if (GameArea > -10) GameArea = -10;
            if (frame % 97 == 96) WMapReloadRequest = 1;
        }
    }
    fuzzing::EndNamedFiles();
    return 0;
}
