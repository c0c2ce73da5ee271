// Fuzzes the ground kinds with hostile enemy files: the first byte picks
// one of the kinds' IDs, the rest is that ID's enemy file. One enemy of it
// is spawned beside the heroine on a small open floor with a few walls and
// is stepped and drawn for 300 frames, the heroine kept alive.
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/system.h"
#include "script/macro_table.h"
#include "support/named_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {
constexpr int kIds[] = {100, 101, 102, 120, 125, 160, 161, 162, 180, 199, 200, 201, 205,
                        220, 221, 222, 223, 320, 321, 360,
                        5000, 5001, 5002, 5003, 6000, 6040};

DungeonSession* Session = nullptr;

void SetUpOnce() {
    if (Session) return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (StartKit() != 0) std::abort();
    Session = new DungeonSession();
    CurrentSession = Session;
    Session->width = Session->height = 24;
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 24; ++y) {
            const bool wall = x == 0 || y == 0 || x == 23 || y == 23 || (x == 15 && y > 5 && y < 18);
            Session->cells[x * kFloorGridSize + y] = wall ? kCellPlainWall : kCellRoad;
        }
    }
    FieldCamera.centreX = FieldCamera.centreY = 12.5;
    SetEnemyDbFactory(nullptr);
}

void ResetHeroine() {
    Player& h = *Session->player;
    h.InitBase();
    h.state = 1;
    h.hp = h.maxHp = 1000000;
    h.x = h.y = 12.5;
    h.prevX = h.prevY = 12.5;
    h.radius = 0.15;
    Session->MoveCharacterInCells(&h, 0, 0, 12, 25, true);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    SetUpOnce();
    const int id = kIds[data[0] % std::size(kIds)];
    char name[16];
    std::snprintf(name, sizeof name, "%05d.enm", id);
    fuzzing::ServeNamedFiles({{name, std::string(reinterpret_cast<const char*>(data) + 1, size - 1)}});
    Macros = MacroTable{};
    SetFixedRandomSeed(1);
    SeedRandomFrom(1);
    PlayFrame = 0;
    GameArea = 3;
    ResetHeroine();
    SpawnEnemyGroup(Session, -1, id, 1, 13, 12, 0, nullptr, nullptr, nullptr);
    for (int frame = 0; frame < 300; ++frame) {
        UpdateAllEnemies(Session);
        for (int slot = 1; slot < kSessionCharacterCount; ++slot) {
            if (CharState* c = Session->characters[slot]) c->Draw(Session, 0);
        }
        Player& h = *Session->player;
        if (h.hp < 1000) h.hp = 1000000;
        ++PlayFrame;
        if (frame % 50 == 49) {
            ClearMgTable(Session);
            ClearMapEffects(Session, false);
        }
    }
    RemoveAllEnemies(Session);
    FreeEnemyDbCache(Session);
    ClearMgTable(Session);
    ClearMapEffects(Session, false);
    fuzzing::EndNamedFiles();
    return 0;
}
