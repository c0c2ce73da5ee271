#include "characters/enemy_db.h"

#include "dungeon/session.h"
#include "kit/frame.h"

#include <algorithm>
#include <iterator>

uint32_t EnemyMapDotColours[2] = {};

void FreeEnemyDbCache(DungeonSession* session) {
    if (!session) return;
    for (EnemyDB*& db : session->enemyDbCache) {
        delete db;
        db = nullptr;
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
