// Enemy creation by ID and the floor's enemy groups. (Bosses are in
// characters/bosses.h; the magic objects a floor file places go through
// SpawnMg, characters/mg_table.h.)
#pragma once

#include "characters/bosses.h"

class DungeonSession;
class EnemyDB;
class LOADDRAWER;
struct RoomRecord;

// The cached data of enemy `id`, made on first use (the view is stepped
// before); null when the ID has no kind or the cache is full.
EnemyDB* GetEnemyDb(int id, LOADDRAWER* progress, DungeonSession* session);
// Why a group of enemies ended.
enum class GroupEnd {
    Complete,  // every member of the count was made
    NoSlot,    // the character table is full
    NoPlace,   // a member found no cell to stand on
    Refused,   // a member could not be made or set up (or nothing could be drawn)
};

// Creates up to `count` enemies of `id` around cell (x, y) and returns how
// many were made. `slot` -1: free slots from 10; 1-299: that slot (its
// character removed first); others make nothing. `id` 0/-1 draws a row of
// the floor's enemy table, `count` 0/-1 then its size. Members keep
// `minHeroineDistance` from the heroine (0 none); the first member with no
// place, or that cannot be made or set up, ends the group. `outSlot`
// receives the slot cursor after the group (300 when the table is full),
// `outEntry` the slot of the last enemy made, `outEnd` why it ended.
int SpawnEnemyGroup(DungeonSession* session, int slot, int id, int count, int x, int y, int minHeroineDistance,
                    LOADDRAWER* progress, int* outSlot, int* outEntry, GroupEnd* outEnd = nullptr);
// The floor's first enemy groups in the generator's rooms; none once the
// table is full.
void PopulateFloorEnemies(DungeonSession* session, const RoomRecord* rooms, double minGroups, double maxGroups,
                          LOADDRAWER* progress);
// Removes every enemy (slots 10-299) and clears the boss table.
void RemoveAllEnemies(DungeonSession* session);
