// The behaviours of the magic-object types, one function per family; the
// update picks one by the type's band. A type no band lists has none and
// only ages.
#pragma once

#include "characters/mg_table.h"

// What every behaviour receives: the session, the record's index and its
// decoded owner.
using MgBehaviour = void (*)(DungeonSession* session, int index, const MgOwner& owner);

// The scroll cast effects that run before the follow step (types 2000-2999).
void RunScrollCastPrologue(DungeonSession* session, int index, const MgOwner& owner);

void UpdateScrollCastMg(DungeonSession* session, int index, const MgOwner& owner);     // scrolls, 18000
void UpdateSpellEffectMg(DungeonSession* session, int index, const MgOwner& owner);    // 4000-4130
void UpdateSpellEffect2Mg(DungeonSession* session, int index, const MgOwner& owner);   // 4300-4454, 18001
void UpdateThunderMg(DungeonSession* session, int index, const MgOwner& owner);        // 42xx, 2220, 2240
void UpdateItemEffectMg(DungeonSession* session, int index, const MgOwner& owner);     // 5004-5070, 8000
void UpdateDarkEffectMg(DungeonSession* session, int index, const MgOwner& owner);     // 45xx, 2540
void UpdateItemUseMg(DungeonSession* session, int index, const MgOwner& owner);        // 8002-8070
void UpdatePowerOrbMg(DungeonSession* session, int index, const MgOwner& owner);       // 20000-20026
void UpdateFloorKeeperMg(DungeonSession* session, int index, const MgOwner& owner);    // 20070-20101
void UpdateHeroineAttackMg(DungeonSession* session, int index, const MgOwner& owner);  // 25000-29999, weapons
void UpdateMineSpellMg(DungeonSession* session, int index, const MgOwner& owner);      // 6000-6999 and others
void UpdateItemUse2Mg(DungeonSession* session, int index, const MgOwner& owner);       // 9000-9004
void UpdateEnemyShotMg(DungeonSession* session, int index, const MgOwner& owner);      // 15001-15120
void UpdateEnemyStrikeMg(DungeonSession* session, int index, const MgOwner& owner);    // 10000-19450, 0x5xxxxxx

// The behaviour of `type`, or null.
MgBehaviour FindMgBehaviour(int type);

// Tests only (the game never sets it): runs `behaviour` for `type` in place
// of its own; null removes the override. A few types may be overridden at once.
void SetMgBehaviourForTest(int type, MgBehaviour behaviour);
void ClearMgBehavioursForTest();
