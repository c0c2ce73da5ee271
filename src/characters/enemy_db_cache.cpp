// The session's cache of enemy data: one EnemyDB per enemy ID, made on first
// use through the kinds' factory.
#include "characters/enemy_db.h"
#include "characters/enemy_spawn.h"

#include "core/loading_view.h"
#include "dungeon/session.h"

namespace {
EnemyDbFactory g_factory = nullptr;
}

void SetEnemyDbFactory(EnemyDbFactory factory) { g_factory = factory; }
EnemyDbFactory CurrentEnemyDbFactory() { return g_factory ? g_factory : CreateEnemyDb; }

EnemyDB* GetEnemyDb(int id, LOADDRAWER* progress, DungeonSession* session) {
    if (session == nullptr) return nullptr;
    for (EnemyDB*& db : session->enemyDbCache) {
        if (db != nullptr) {
            if (db->ownerId == id) return db;
            continue;
        }
        StepLoadView(progress);
        db = CurrentEnemyDbFactory()(id, progress);
        return db;
    }
    return nullptr;  // 30 other IDs fill the cache
}
