// The enemy side a dungeon session holds: the data of one enemy ID
// (EnemyDB, one subclass per enemy kind), the floor's table of enemy groups
// and the boss table.
#pragma once

#include "characters/char_state_db.h"
#include "items/drop_table.h"

#include <cstdint>

class DungeonSession;
class Enemy;
class LOADDRAWER;

// Sets the 21 weights of a drop table to 0.
void ClearDropTable(DropTable& table);

// The data of one enemy ID; its stats part holds the enemy ID as owner id.
// A kind's constructor runs the base construction with its ID, reads the
// enemy file (LoadEnemyFile) and then does its own work.
class EnemyDB : public CharStateDB {
public:
    // The stats block's defaults, every own field 0; the owner id is `id`.
    explicit EnemyDB(int id = 0);
    EnemyDB(const EnemyDB&) = delete;
    EnemyDB& operator=(const EnemyDB&) = delete;
    // Each kind cleans up after itself.
    virtual ~EnemyDB() = default;
    // Makes an enemy of this ID for character table slot `slot` (its id,
    // stats and base fields set); null when it cannot be made.
    virtual Enemy* CreateEnemy(DungeonSession* session, int slot) = 0;
    // Reads "data/enemydb/<id, five digits>.enm" into this object; false
    // only when the file cannot be opened (the values are then unchanged).
    bool LoadEnemyFile(int id);

    // The idle wait after an action: stoptime0 + u × stoptime1 frames; the
    // same while the enemy has a target (fin_).
    int32_t fout_stoptime0 = 0;
    int32_t fout_stoptime1 = 0;
    int32_t fin_stoptime0 = 0;
    int32_t fin_stoptime1 = 0;
    // Entry 0 the item-drop chance per thousand; 1-20 the outcomes' weights.
    DropTable dropTable = {};
    // The power-orb chance out of 255.
    uint8_t drop_powerorb = 0;
    // The highest item and scroll ranks a drop may roll.
    uint8_t item_rare_max = 0;
    uint8_t scroll_rare_max = 0;
    // Divisor of the heroine's drop luck; 0 or below the fixed 133.
    int16_t rarehosei_rv = 0;
    // 1 only for the giant's body kind.
    uint8_t kindFlag = 0;
};

// Makes the EnemyDB of the kind whose ID range holds `id` (the kinds'
// code defines it, characters/../enemies); null for an ID of no kind.
// `progress` is the loading view handed to the kinds.
EnemyDB* CreateEnemyDb(int id, LOADDRAWER* progress);
// The function GetEnemyDb makes enemy data with: CreateEnemyDb unless a test
// put its own in place (null restores CreateEnemyDb).
using EnemyDbFactory = EnemyDB* (*)(int id, LOADDRAWER* progress);
void SetEnemyDbFactory(EnemyDbFactory factory);
EnemyDbFactory CurrentEnemyDbFactory();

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
// Deletes the cached enemy data that no character on the floor uses. Enemies
// hold plain pointers to their data, so a floor file's "RESETDB" after its
// "PUT" keeps the kinds of the enemies it placed until the floor reset
// removes them; the kept entries move to the front of the cache.
void FreeUnusedEnemyDbs(DungeonSession* session);
// The enemy part of the floor reset: map-dot colours, every character but
// the heroine removed, the cache freed, bosses and floor enemy rows reset.
void ResetEnemyState(DungeonSession* session);
