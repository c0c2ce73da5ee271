// The behaviour families not written yet: their types only age until each
// family's own file replaces its function here.
#include "characters/mg_behaviours.h"

void RunScrollCastPrologue(DungeonSession*, int, const MgOwner&) {}
void UpdateScrollCastMg(DungeonSession*, int, const MgOwner&) {}
void UpdateSpellEffectMg(DungeonSession*, int, const MgOwner&) {}
void UpdateSpellEffect2Mg(DungeonSession*, int, const MgOwner&) {}
void UpdateThunderMg(DungeonSession*, int, const MgOwner&) {}
void UpdateDarkEffectMg(DungeonSession*, int, const MgOwner&) {}
void UpdatePowerOrbMg(DungeonSession*, int, const MgOwner&) {}
void UpdateHeroineAttackMg(DungeonSession*, int, const MgOwner&) {}
