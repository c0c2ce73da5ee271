// The behaviour families not written yet: their types only age until each
// family's own file replaces its function here.
#include "characters/mg_behaviours.h"

void UpdateItemEffectMg(DungeonSession*, int, const MgOwner&) {}
void UpdateItemUseMg(DungeonSession*, int, const MgOwner&) {}
void UpdateFloorKeeperMg(DungeonSession*, int, const MgOwner&) {}
void UpdateMineSpellMg(DungeonSession*, int, const MgOwner&) {}
void UpdateItemUse2Mg(DungeonSession*, int, const MgOwner&) {}
void UpdateEnemyShotMg(DungeonSession*, int, const MgOwner&) {}
void UpdateEnemyStrikeMg(DungeonSession*, int, const MgOwner&) {}
