// A character's own magic objects: firing, the own-object list, and the
// interruption of the list by a hit.
#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "characters/mg_table.h"
#include "characters/player_item_use.h"
#include "dungeon/session.h"
#include "items/equipment.h"

#include <algorithm>

namespace {
// Fires a character's magic objects and keeps the list of their record indices. FireMg settles aim
// and power, SpawnOwnedMg creates the object and lists it, and RemoveMg calls back into ForgetMg
// to take it out again. For character 0 the list runs side by side with QuickUseLog, so positions
// in one refer to the other. Removal shortens the list while it is being walked, so such loops
// read the count again at each step.
bool InRange(int v, int low, int high) { return v >= low && v <= high; }

int OwnerClassOf(int ownerCode) { return ownerCode - MgOwnerIndex(ownerCode); }

// Classes 0x10000 and 0x20000 are neither interrupted by hits nor released.
bool IsKeptClass(int ownerCode) {
    const int c = OwnerClassOf(ownerCode);
    return c == kOwnerClassKeep || c == kOwnerClassFree;
}
}  // namespace

int CharState::FireMg(DungeonSession* session, int type, int spread, int ownerClass, double power, double targetX,
                      double targetY, double targetZ) {
    // While the curse runs, these types fail with -1, the same result as a full table.
    if (StatusRuns(kStatusCurse) &&
        (InRange(type, 2000, 2999) || InRange(type, 15000, 19999) || InRange(type, 0x5000000, 0x5FFFFFF)))
        return -1;
    // A spread of 0 or more replaces the caller's target with the character's own aim; a negative
    // one keeps it.
    if (spread >= 0) {
        targetX = GetAimX(spread);
        targetY = GetAimY(spread);
        targetZ = GetAimZ(spread);
    }
    // Types 4000 to 4999 keep the power they were given, without the attack factor.
    if (!InRange(type, 4000, 4999)) power *= GetAttackFactor();
    const double lift = stats ? stats->radius : 0.0;
    return SpawnOwnedMg(session, type, id + ownerClass, true, power, x, y, z + lift, targetX, targetY, targetZ);
}

int CharState::SpawnOwnedMg(DungeonSession* session, int type, int ownerCode, bool list, double power, double sx,
                            double sy, double sz, double targetX, double targetY, double targetZ) {
    // Confusion turns a plain object into one that hits both sides: code 5 becomes 0x30005. Other
    // classes keep their code.
    if (OwnerClassOf(ownerCode) == kOwnerClassPlain && StatusRuns(kStatusConfuse))
        ownerCode = MgOwnerIndex(ownerCode) + kOwnerClassBoth;
    const int index = SpawnMg(session, type, ownerCode, power, sx, sy, sz, targetX, targetY, targetZ);
    // With a full list the object still flies, but the release, detach and removal loops below
    // don't reach it. Free-class objects are left out on purpose of the same rule.
    if (list && index >= 0 && ownMgCount < kOwnMgCapacity && OwnerClassOf(ownerCode) != kOwnerClassFree)
        ownMgs[ownMgCount++] = static_cast<uint8_t>(index);
    return index;
}

int CharState::ForgetMg(DungeonSession*, int index, bool dropQuickUse) {
    int removed = 0;
    int i = 0;
    while (i < ListedMgCount()) {
        if (ownMgs[i] != index) {
            ++i;
            continue;
        }
        const int count = ListedMgCount();
        // Closes the gap: forgetting 9 in 4, 9, 12 leaves 4, 12, 0. The position i is not
        // advanced, so a duplicate that slides into it is found too.
        std::copy(ownMgs + i + 1, ownMgs + count, ownMgs + i);
        ownMgs[count - 1] = 0;
        // The log entry goes only if the use was still pending; otherwise the log stays as it is.
        if (id == 0 && dropQuickUse) {
            std::copy(QuickUseLog + i + 1, QuickUseLog + count, QuickUseLog + i);
            QuickUseLog[count - 1] = -1;
        }
        ownMgCount = static_cast<uint8_t>(count - 1);
        ++removed;
        // With the heroine's last object gone in state 1, the item flag is refreshed and a counter
        // from 0x1000 to 0x2FFF, such as the 0x2000 set by CommitUse, goes back to 0.
        if (id == 0 && ownMgCount == 0 && state == 1) {
            if (auto* heroine = dynamic_cast<Player*>(this)) {
                UpdateUsableItemFlag(*heroine);
                if (InRange(heroine->AnimCounter, 0x1000, 0x2FFF)) heroine->AnimCounter = 0;
            }
        }
    }
    return removed;
}

void CharState::ReleaseHeldMgs(DungeonSession* session) {
    for (int i = 0; i < ListedMgCount(); ++i) {
        MgRecord* r = MgAt(session, ownMgs[i]);
        // The target stays where it was last aimed, while followOwner can still move the object
        // along.
        if (ownMgs[i] != 0 && r && !IsKeptClass(r->ownerCode)) r->held = 0;
    }
}

void CharState::DetachOwnMgs(DungeonSession* session) {
    for (int i = 0; i < ListedMgCount(); ++i) {
        MgRecord* r = MgAt(session, ownMgs[i]);
        // The object stays at its current position; if held is set, its target still follows the
        // owner's aim.
        if (ownMgs[i] != 0 && r && !IsKeptClass(r->ownerCode)) r->followOwner = 0;
    }
}

void CharState::RemoveEndedMgs(DungeonSession* session) {
    const bool cancelMagic = stats && stats->hitCancelsMagic == 1;
    int i = 0;
    while (i < ListedMgCount()) {
        const int index = ownMgs[i];
        const MgRecord* r = MgAt(session, index);
        if (index == 0 || !r || r->type == 0) {
            ++i;  // a free record stays listed
            continue;
        }
        const int before = ListedMgCount();
        if (MgOwnerIndex(r->ownerCode) != id) {
            // The index now belongs to another character's object: drop the
            // entry, leave the object alone.
            std::copy(ownMgs + i + 1, ownMgs + before, ownMgs + i);
            ownMgs[before - 1] = 0;
            if (id == 0) {
                std::copy(QuickUseLog + i + 1, QuickUseLog + before, QuickUseLog + i);
                QuickUseLog[before - 1] = -1;
            }
            ownMgCount = static_cast<uint8_t>(before - 1);
            continue;
        }
        // Plain and both-sides objects are removed by a hit. Kept and free ones survive only while
        // hp is above 0, and types 6000 to 6999 also need hitCancelsMagic to be off.
        const bool kept = IsKeptClass(r->ownerCode) && !(cancelMagic && InRange(r->type, 6000, 6999)) && hp > 0;
        if (!kept) RemoveMg(session, index);
        // RemoveMg shortens the list through ForgetMg, so the next entry has already moved to
        // position i. Advancing then would skip it.
        if (ListedMgCount() == before) ++i;
    }
}

int CharState::FindFirstLiveMg(DungeonSession* session) const {
    for (int i = 0; i < ListedMgCount(); ++i) {
        const MgRecord* r = MgAt(session, ownMgs[i]);
        // The first in list order, which need not be the lowest index.
        if (ownMgs[i] != 0 && r && r->type != 0) return ownMgs[i];
    }
    return -1;
}

int CharState::FindFirstFlaggedMg(DungeonSession* session) const {
    for (int i = 0; i < ListedMgCount(); ++i) {
        const MgRecord* r = MgAt(session, ownMgs[i]);
        // No type test is needed, as RemoveMg clears usePending when it frees a record.
        if (ownMgs[i] != 0 && r && r->usePending) return ownMgs[i];
    }
    return -1;
}

int CharState::CountFlyingMgs(DungeonSession* session) const {
    int n = 0;
    for (int i = 0; i < ListedMgCount(); ++i) {
        const MgRecord* r = MgAt(session, ownMgs[i]);
        // Kept and free classes don't count, just as ReleaseHeldMgs and DetachOwnMgs pass them
        // over.
        if (ownMgs[i] != 0 && r && r->type != 0 && !IsKeptClass(r->ownerCode)) ++n;
    }
    return n;
}
