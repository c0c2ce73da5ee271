// The bosses of a floor.
#pragma once

class DungeonSession;

// Bosses of the boss table still alive.
int CountLivingBosses(const DungeonSession* session);
