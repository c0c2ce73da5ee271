#include "characters/enemy_db.h"

#include "characters/char_state.h"
#include "characters/enemy.h"
#include "dungeon/session.h"
#include "kit/frame.h"

#include <algorithm>
#include <iterator>
#include <utility>

uint32_t EnemyMapDotColours[2] = {};

void FreeEnemyDbCache(DungeonSession* session) {
    if (!session) return;
    for (EnemyDB*& db : session->enemyDbCache) {
        delete db;
        db = nullptr;
    }
}

namespace {
// Whether a character on the floor still reads this enemy data.
bool HeldByACharacter(const DungeonSession& session, const EnemyDB* db) {
    for (const CharState* c : session.characters) {
        if (!c) continue;
        if (c->stats == db) return true;
        if (const auto* e = dynamic_cast<const Enemy*>(c); e && e->enemyDb == db) return true;
    }
    return false;
}
}  // namespace

void FreeUnusedEnemyDbs(DungeonSession* session) {
    if (!session) return;
    // The kept entries close up at the front, so a lookup still finds them
    // before a free entry.
    int kept = 0;
    for (EnemyDB*& db : session->enemyDbCache) {
        EnemyDB* const entry = std::exchange(db, nullptr);
        if (!entry) continue;
        if (HeldByACharacter(*session, entry)) session->enemyDbCache[kept++] = entry;
        else delete entry;
    }
}

void ResetEnemyState(DungeonSession* session) {
    EnemyMapDotColours[0] = PackColor(0, 40, 255);
    EnemyMapDotColours[1] = PackColor(255, 70, 0);
    if (!session) return;
    session->ResetCharacters(false);
    FreeEnemyDbCache(session);
    session->bossTable = BossTable{};
    std::fill(std::begin(session->floorEnemies), std::end(session->floorEnemies), FloorEnemyRow{});
}
