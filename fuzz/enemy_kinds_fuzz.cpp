// Fuzzes the enemy kinds with hostile enemy files: the first byte picks
// one of the kinds' IDs, the rest is that ID's enemy file (a witch's: its
// first half, her rod's the second; the Gaia's family: the head's, bodies'
// and blocks' files apart by zero bytes). One enemy of it is spawned beside
// the heroine on a small open floor with a few walls and is stepped and
// drawn for 300 frames (fewer once no enemy is left), the heroine kept
// alive. With the windy, fan lasers aimed at far-off and unreadable points
// are stepped and their trails drawn.
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/system.h"
#include "script/macro_table.h"
#include "support/headless_kit.h"
#include "support/named_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {
constexpr int kIds[] = {100, 101, 102, 120, 125, 160, 161, 162, 180, 199, 200, 201, 205,
                        220, 221, 222, 223, 320, 321, 360, 400, 401, 441, 480, 520, 521, 560, 600,
                        640, 6080, 6120, 5000, 5001, 5002, 5003, 6000, 6040, 7000, 7040, 7080};
// The windy's fan lasers' targets: far off and unreadable.
constexpr double kLaserTargets[] = {1e30, -1e30, __builtin_nan("")};
constexpr int kLaserRound = 50;          // frames between rounds of lasers
constexpr int kLaserTrailEffect = 65080;  // the map effect drawing a laser's trail

DungeonSession* Session = nullptr;

void SetUpOnce() {
    if (Session) return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (StartKit() != 0) std::abort();
    fuzzing::FindNoKitFiles();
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

// A trail drawn for one of the lasers this harness fired (its magic object's
// index is the effect's parameter).
bool IsOurLaserTrail(const MapEffect& e, const int (&ours)[std::size(kLaserTargets)]) {
    if (e.type != kLaserTrailEffect) return false;
    for (int mg : ours) {
        if (mg >= 0 && e.parameter == mg) return true;
    }
    return false;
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
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (id >= 7000 && id < 7120) {
        // The Gaia's family: the head's, the bodies' and the blocks' files,
        // split at zero bytes (a missing one repeats the first).
        std::vector<std::string> files(1);
        for (char c : text) {
            if (c == '\0' && files.size() < 3) files.emplace_back();
            else files.back() += c;
        }
        fuzzing::ServeNamedFiles({{"07000.enm", files[0]},
                                  {"07040.enm", files.size() > 1 ? files[1] : files[0]},
                                  {"07080.enm", files.size() > 2 ? files[2] : files[0]}});
    } else if (id == 400 || id == 401) {
        char rod[16];
        std::snprintf(rod, sizeof rod, "%05d.enm", id + 40);
        fuzzing::ServeNamedFiles({{name, text.substr(0, text.size() / 2)}, {rod, text.substr(text.size() / 2)}});
    } else {
        fuzzing::ServeNamedFiles({{name, text}});
    }
    Macros = MacroTable{};
    SetFixedRandomSeed(1);
    SeedRandomFrom(1);
    PlayFrame = 0;
    GameArea = 3;
    ResetHeroine();
    SpawnEnemyGroup(Session, -1, id, 1, 13, 12, 0, nullptr, nullptr, nullptr);
    const bool lasers = id == 480;
    int ourLasers[std::size(kLaserTargets)] = {-1, -1, -1};
    for (int frame = 0; frame < 300; ++frame) {
        if (lasers && frame % kLaserRound == 0) {
            int n = 0;
            for (double t : kLaserTargets)
                ourLasers[n++] = SpawnMg(Session, 15081, 10, 5.0, 12.5, 12.5, 0.75, t, -t, 0.75);
        }
        UpdateAllEnemies(Session);
        if (lasers) {
            UpdateMgs(Session, -1);
            UpdateMapEffects(Session);
            // Every round of our lasers starts from the same points: their
            // trails are drawn in the first round; everything else, the
            // windy's own lasers included, in every frame.
            for (int slot = 0; slot < kMapEffectCount; ++slot) {
                if (frame < kLaserRound || !IsOurLaserTrail(Session->mapEffects[slot], ourLasers))
                    DrawMapEffect(Session, slot);
            }
        }
        bool anyEnemy = false;
        for (int slot = 1; slot < kSessionCharacterCount; ++slot) {
            if (CharState* c = Session->characters[slot]) {
                c->Draw(Session, 0);
                anyEnemy = true;
            }
        }
        // Once every enemy is gone (or none was made) the frames left change
        // nothing; the lasers keep their rounds.
        if (!anyEnemy && !lasers) break;
        Player& h = *Session->player;
        if (h.hp < 1000) h.hp = 1000000;
        ++PlayFrame;
        if (frame % kLaserRound == kLaserRound - 1) {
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
