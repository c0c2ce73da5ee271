// The enemy side a dungeon session holds: the data of one enemy ID
// (EnemyDB, one subclass per enemy kind), the floor's table of enemy groups
// and the boss table.
#pragma once

#include "characters/char_state_db.h"

#include <cstdint>

class CharState;
class DungeonSession;

// The data of one enemy ID; its stats part holds the enemy ID as owner id.
class EnemyDB : public CharStateDB {
public:
    EnemyDB() = default;
    EnemyDB(const EnemyDB&) = delete;
    EnemyDB& operator=(const EnemyDB&) = delete;
    // Each kind cleans up after itself.
    virtual ~EnemyDB() = default;
    // Makes an enemy of this ID for character table slot `slot`.
    virtual CharState* CreateEnemy(DungeonSession* session, int slot) = 0;
};

constexpr int kEnemyDbCacheSize = 30;

// One row of the floor's enemy groups; the table ends at the first row of
// weight 0.
struct FloorEnemyRow {
    uint16_t enemyId = 0;
    uint16_t weight = 0;
    uint8_t countMin = 1;
    uint8_t countMax = 1;
};
constexpr int kFloorEnemyRowCount = 30;

// The registered bosses: their character slots (-1 free) and the hit points
// their bars show.
constexpr int kBossSlotCount = 6;
struct BossTable {
    int bossSlots[kBossSlotCount] = {-1, -1, -1, -1, -1, -1};
    int shownHp[kBossSlotCount] = {-1, -1, -1, -1, -1, -1};
};

// The two dot colours of enemies on the map view.
extern uint32_t EnemyMapDotColours[2];

// Deletes the session's cached enemy data and empties the cache.
void FreeEnemyDbCache(DungeonSession* session);
// The enemy part of the floor reset: map-dot colours, every character but
// the heroine removed, the cache freed, bosses and floor enemy rows reset.
void ResetEnemyState(DungeonSession* session);
