// Fuzzes the enemy files: the input is split at the first zero byte into
// "data/enemydb/00100.enm" and "00101.enm" (so each may include the other),
// both are read through a plain enemy kind, one enemy of each is spawned on
// a small open floor and both run a few frames.
#include "characters/enemy.h"
#include "characters/enemy_spawn.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "kit/system.h"
#include "script/macro_table.h"
#include "support/named_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
class FuzzEnemy : public Enemy {
public:
    // The session and drawer go unused, and returning true unconditionally means setup never
    // depends on what the enemy file held.
    bool SpawnSetup(DungeonSession*, LOADDRAWER*) override { return true; }
    bool Behave(DungeonSession*) override {
        x += 0.05;
        // The counter goes up before the test, so calls 1 to 4 return false and call 5 returns
        // true, then every fifth call after it.
        return ++frames % 5 == 0;
    }
    void Draw(DungeonSession*, int) override {}
    int frames = 0;
};

class FuzzEnemyDB : public EnemyDB {
public:
    explicit FuzzEnemyDB(int id) : EnemyDB(id) { LoadEnemyFile(id); }
    Enemy* CreateEnemy(DungeonSession*, int slot) override {
        auto* e = new FuzzEnemy;
        e->id = slot;
        // The enemy keeps plain pointers to this object in both stats and enemyDb, so this object
        // has to outlive it.
        e->stats = this;
        e->InitBase();
        e->enemyDb = this;
        return e;
    }
};

EnemyDB* MakeFuzzEnemyDb(int id, LOADDRAWER*) { return id == 100 || id == 101 ? new FuzzEnemyDB(id) : nullptr; }

DungeonSession* Session = nullptr;

void SetUpOnce() {
    if (Session) return;
    // The last argument 0 keeps a driver already set in the environment; both must be in place
    // before StartKit brings SDL up.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (StartKit() != 0) std::abort();
    Session = new DungeonSession();
    CurrentSession = Session;
    Session->width = Session->height = 24;
    for (int x = 0; x < 24; ++x) {
        // Columns are kFloorGridSize cells apart whatever the floor's width, so cell (2, 3) is at
        // 2 * kFloorGridSize + 3.
        for (int y = 0; y < 24; ++y) Session->cells[x * kFloorGridSize + y] = kCellRoad;
    }
    Player& h = *Session->player;
    h.InitBase();
    h.state = 1;
    h.hp = h.maxHp = 1000;
    h.x = h.y = 12.5;
    FieldCamera.centreX = FieldCamera.centreY = 12.5;
    SetEnemyDbFactory(MakeFuzzEnemyDb);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    const char* text = reinterpret_cast<const char*>(data);
    const char* split = static_cast<const char*>(std::memchr(text, 0, size));
    std::string first(text, split ? static_cast<size_t>(split - text) : size);
    // For the five bytes "ab\0cd", split - text is 2, so the second file gets 5 - 2 - 1 = 2 bytes,
    // "cd"; later zero bytes stay in it. With no zero byte it is empty.
    std::string second(split ? split + 1 : text + size, split ? size - (split - text) - 1 : 0);
    fuzzing::ServeNamedFiles({{"00100.enm", std::move(first)}, {"00101.enm", std::move(second)}});
    // The session outlives a run, so macros, seed and frame count start afresh to make an input
    // repeatable.
    Macros = MacroTable{};
    SetFixedRandomSeed(1);
    SeedRandomFrom(1);
    PlayFrame = 0;
    SpawnEnemyGroup(Session, -1, 100, 1, 10, 10, 0, nullptr, nullptr, nullptr);
    SpawnEnemyGroup(Session, -1, 101, 1, 14, 14, 0, nullptr, nullptr, nullptr);
    for (int frame = 0; frame < 8; ++frame) {
        UpdateAllEnemies(Session);
        ++PlayFrame;
    }
    // Enemies go before the cache, since they point into its entries.
    RemoveAllEnemies(Session);
    FreeEnemyDbCache(Session);
    fuzzing::EndNamedFiles();
    return 0;
}
