// The bosses of a floor: the boss table, and the goal gate that opens when
// the last boss is gone and every switch is pressed.
#pragma once

class DungeonSession;

// Registers a boss (slot >= 0 that character, -2 the newest enemy that is
// not a part and not yet registered, other negatives nothing) and, with a
// non-empty title, loads its title picture "graphic\F_bosstitle\<title>.png".
// The entry used, or -1.
int RegisterBoss(DungeonSession* session, int slot, const char* title);
// Bosses of the boss table still alive.
int CountLivingBosses(const DungeonSession* session);
// After the defeat of character `id`: the gate lock is counted again, and
// the gate object placed at the goal when it has just opened. True when `id`
// was a boss.
bool UpdateBossGate(DungeonSession* session, int id);
// Frees the entry of `id`; true when there was one.
bool ReleaseBossSlot(DungeonSession* session, int id);
// The entry of `id` (all six are searched, passing over free ones), or -1.
int FindBossSlot(const DungeonSession* session, int id);
