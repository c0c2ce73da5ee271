// Enemy creation by ID, the floor's enemy groups and bosses. No enemy kind
// exists yet: these keep the least behaviour (nothing is created) until the
// enemy framework replaces their bodies. (The magic objects a floor file
// places go through SpawnMg, characters/mg_table.h.)
#pragma once

class DungeonSession;
class EnemyDB;
class LOADDRAWER;
struct RoomRecord;

// The cached data of enemy `id`, made on first use (the view is stepped
// before); null when the ID has no kind or the cache is full.
EnemyDB* GetEnemyDb(int id, LOADDRAWER* progress, DungeonSession* session);
// Creates up to `count` enemies of `id` around cell (x, y) (`slot` -1: free
// slots) at least `minHeroineDistance` from the heroine; how many were made.
int SpawnEnemyGroup(DungeonSession* session, int slot, int id, int count, int x, int y, int minHeroineDistance,
                    LOADDRAWER* progress, int* outSlot, int* outEntry);
// The floor's first enemy groups in the generator's rooms.
void PopulateFloorEnemies(DungeonSession* session, const RoomRecord* rooms, double minGroups, double maxGroups,
                          LOADDRAWER* progress);
// Removes every enemy (slots 10-299) and clears the boss table.
void RemoveAllEnemies(DungeonSession* session);
// Registers a boss (slot >= 0 that character, -2 the newest enemy not yet
// registered, other negatives nothing) and, with a title, loads its title
// picture "graphic\F_bosstitle\<title>.png". The entry used, or -1.
int RegisterBoss(DungeonSession* session, int slot, const char* title);
