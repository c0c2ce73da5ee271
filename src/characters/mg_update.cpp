// One frame of the magic objects: owner decode, follow and aim, the type's
// behaviour, the use commit, the element trail, aging and removal.
#include "characters/char_effects.h"
#include "characters/char_state_db.h"
#include "characters/mg_behaviours.h"
#include "core/angle.h"
#include "core/random.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "town/options.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Drives the magic objects through one frame. For each live record UpdateOne decodes the owner,
// refreshes position and aim, runs the type's behaviour, commits a pending item use, places the
// trail, and then ages or removes the record. A behaviour may end its own object or update its own
// record a second time, so the steps after it depend on values saved before it and on the shared
// Running state.
constexpr double kTwoPi = 2.0 * M_PI;

// The record whose update runs, and whether its behaviour ran the update of
// that same record once more (the heroine's attacks in hyper mode).
struct RunningUpdate {
    int index = -1;
    bool rerun = false;
};
// Each UpdateOne saves this and puts it back, so updates can nest.
RunningUpdate Running;

double Uniform() { return static_cast<double>(NextRandom() % 10000) / 10000.0; }

// In turns, from -0.5 to 0.5; a target on the object itself gives 0.
void AimAlong(MgRecord& r) { r.direction = std::atan2(r.targetY - r.y, r.targetX - r.x) / kTwoPi; }

void FollowOwner(MgRecord& r, const CharState& owner) {
    if (r.followOwner) {
        r.x = owner.x;
        r.y = owner.y;
        r.z = owner.z + owner.radius;
    }
    if (r.held) {
        r.targetX = owner.GetAimX(0.0);
        r.targetY = owner.GetAimY(0.0);
        r.targetZ = owner.GetAimZ(0.0);
        // The aim is pulled in to at least 6.0 from the object, or infl2 + 1 if that is more. With
        // reach 6, an aim 12 and 16 away (distance 20) becomes 3.6 and 4.8. The height is not
        // scaled.
        const double reach = std::max(6.0, (owner.stats ? owner.stats->infl2 : 0.0) + 1.0);
        const double dx = r.targetX - r.x, dy = r.targetY - r.y;
        const double d = std::hypot(dx, dy);
        if (d >= reach && d > 0.0) {
            r.targetX = r.x + dx / d * reach;
            r.targetY = r.y + dy / d * reach;
        }
    }
}

// Class 0x20000 with `held`: look for anybody near, else wander.
void Seek(DungeonSession* s, MgRecord& r) {
    // The search runs every fourth frame; between searches the last target stands.
    if (r.age % 4 == 0) {
        CharState** found[1] = {};
        if (s->FindCharactersInArea(found, 1, false, 1, 0, INT_MAX, nullptr, r.x, r.y, r.z, 0.5, 0.0, 7.0, 0.0) > 0) {
            const CharState& c = **found[0];
            r.targetX = c.x;
            r.targetY = c.y;
            r.targetZ = c.z + (c.stats ? c.stats->radius : 0.0);
            AimAlong(r);
            return;
        }
    }
    // The first wander comes at age 66, then every 33 frames: a turn of up to a tenth of a circle
    // either way and a new target 6 to 11.5 away.
    if (r.age >= 60 && r.age % 33 == 0) {
        r.direction += Uniform() * 0.2 - 0.1;
        WrapTurnInPlace(r.direction);
        const double reach = Uniform() * 5.5 + 6.0;
        r.targetX = r.x + TableCos(kTwoPi * r.direction) * reach;
        r.targetY = r.y + TableSin(kTwoPi * r.direction) * reach;
    }
}

void FollowAndAim(DungeonSession* s, MgRecord& r, const MgOwner& owner) {
    // With both flags clear the direction is left alone, so a behaviour can keep its own value
    // there.
    if (!r.followOwner && !r.held) return;
    if (r.ownerCode < 0) return;
    switch (owner.ownerClass) {
    case kOwnerClassPlain:
    case kOwnerClassKeep:
    case kOwnerClassBoth:
        if (owner.character) FollowOwner(r, *owner.character);
        AimAlong(r);
        break;
    case kOwnerClassFree:
        if (r.held) Seek(s, r);
        break;
    default:
        break;
    }
}

// Pays the heroine's gear uses of the object's item use.
void CommitUse(DungeonSession* s, const MgOwner& owner, int startType, int listCount) {
    Player* heroine = s->player;
    // Raises the counter into the range that ForgetMg resets once the heroine's list is empty. It
    // comes before the class test, so it applies to kept and free objects too.
    if (startType >= 2000 && startType <= 2999 && heroine && heroine->state >= 0 && heroine->state <= 149)
        heroine->AnimCounter = std::max(heroine->AnimCounter, 0x2000);
    if (owner.ownerClass == kOwnerClassKeep || owner.ownerClass == kOwnerClassFree) return;
    // The count was taken before the behaviour ran, since the behaviour can shorten the list.
    for (int k = 0; k < std::min(listCount, kQuickUseLogSize); ++k) {
        if (QuickUseLog[k] != -1) PayQuickUseEntry(QuickUseLog[k]);
    }
}

void PlaceTrail(DungeonSession* s, const MgRecord& r) {
    // The hundreds digit of the type: 2240 gives 2.
    const int digit = PositiveMod(r.type, 1000) / 100 % 10;
    if (r.age % 3 == 0) PlaceMapEffect(s, 0, 460 + MapElementIndexA(digit), r.x, r.y, r.z - 0.5, 3, 0, true);
    if (r.age % 5 == 0) PlaceMapEffect(s, 0, 400 + GetTypeElementCode(r.type), r.x, r.y, r.z - 0.5, 2, 2, true);
}

void UpdateOne(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.type == 0) return;
    if (Running.index == index) {
        // A behaviour runs its own record once more; only one such run.
        if (Running.rerun) return;
        // Say the behaviour of record 5 updates record 5 again. The flag set here is saved in the
        // inner call's outer and restored when it ends, so the first call sees it and stops after
        // its behaviour. The inner call does the commit, aging and removal, which therefore happen
        // once.
        Running.rerun = true;
    }
    const RunningUpdate outer = Running;
    Running = {index, outer.index == index};
    const MgOwner owner = DecodeMgOwner(s, r.ownerCode);
    // Saved because the type may be 0 by the time the use is committed.
    const int startType = r.type;
    if (startType >= 2000 && startType <= 2999) RunScrollCastPrologue(s, index, owner);
    const bool pendingBefore = r.usePending == 1;
    // Stays 0 for owners other than character 0, which rules out a commit for them.
    const int listCount = owner.index == 0 && s->characters[0] ? s->characters[0]->ownMgCount : 0;
    if (r.type != 0) FollowAndAim(s, r, owner);
    if (r.type != 0) {
        if (MgBehaviour behaviour = FindMgBehaviour(r.type)) behaviour(s, index, owner);
    }
    const bool reran = Running.rerun && outer.index != index;
    Running = outer;
    if (reran) return;  // the second run did the rest
    // The use is committed when the behaviour clears usePending, or else in the last frame, age
    // 199 for a lifetime of 200. This must stay above the type test, so that an object that ended
    // itself still gets here.
    if (listCount > 0 && pendingBefore && (r.usePending == 0 || r.age >= r.lifetime - 1))
        CommitUse(s, owner, startType, listCount);
    if (r.type == 0) return;
    if (r.trail == 1 && !EffectsReduced) PlaceTrail(s, r);
    if (r.age < INT_MAX) ++r.age;
    // A lifetime of N gives the behaviour ages 0 to N - 1.
    if (r.age >= r.lifetime) RemoveMg(s, index);
}
}  // namespace

void UpdateMgs(DungeonSession* session, int index) {
    if (!session || index >= kMgCount) return;
    if (index >= 0) {
        UpdateOne(session, index);
        return;
    }
    // An object created in a higher slot still runs in this frame; one in a lower slot waits for
    // the next.
    for (int i = 0; i < kMgCount; ++i) UpdateOne(session, i);
}
