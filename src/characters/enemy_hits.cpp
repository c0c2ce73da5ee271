// Hits on an enemy: damage, stagger and knockback; the target search; what
// an enemy forgets of a removed character.
#include "characters/enemy.h"

#include "characters/bosses.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "characters/char_effects.h"
#include "dungeon/field_view.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Yields steps of 0.0001 from 0 up to 0.9999; 1.0 itself does not occur, which the test for a
// flung hit in TakeHit relies on.
double Uniform() { return (NextRandom() % 10000) / 10000.0; }
}  // namespace

void Enemy::StartKnockback(DungeonSession* session, bool flung, bool removeOwnMgs, double speed, double direction,
                           double lift) {
    const int oldState = state;
    if (flung) {
        state = -210;
        actionCode = 0x25000;
        // A flung enemy gets at least 0.1 of lift, whereas a mere stagger keeps the given lift and
        // slides 3.5 times as fast.
        lift = lift > 0.0 ? lift + 0.1 : 0.1;
    } else {
        state = -200;
        actionCode = 0x20000;
        speed *= 3.5;
    }
    lastVictim = nullptr;
    // The enemy is raised at once, and by 0.13 more if it was not already in a negative state.
    // This needs oldState, as state has been overwritten above.
    z += 0.07 + lift / 3.0 + (oldState >= 0 ? 0.13 : 0.0);
    knockSpeed = speed;
    // A direction of -100.0 means none was given, and the enemy goes straight backwards, half a
    // turn from its facing. Otherwise the direction is scattered by up to 0.07 of a turn, about 25
    // degrees, to either side.
    if (direction == -100.0) {
        knockDirection = facing + 0.5;
    } else {
        knockDirection = direction - 0.07 + Uniform() * 0.14;
    }
    WrapTurnInPlace(knockDirection);
    knockLift = lift * 0.78;
    // Weight slows only the living: weight 3 divides speed and lift by 2.4, weight 1 divides the
    // speed by 1.2 and leaves the lift. A defeated enemy flies with the full values.
    if (IsAlive()) {
        const double w = stats ? stats->weight : 1.0;
        knockSpeed /= std::max(1.2, w - 0.6);
        knockLift /= std::max(1.0, w - 0.6);
    }
    actionTimer = 0;
    CharState* heroine = session ? session->characters[0] : nullptr;
    // The heroine's state of -1000 - id means this enemy is holding her, and a knocked-back enemy
    // has to let go.
    if (heroine && heroine->state == -1000 - id) heroine->ReleaseGrab(session);
    if (removeOwnMgs && session) RemoveEndedMgs(session);
}

bool Enemy::TakeHit(DungeonSession* session, int mgIndex, int damage, int element, double power, double speed,
                    double direction, double lift, const uint8_t* inflict, int) {
    const int owner = mgIndex >= 0 && mgIndex < kMgCount && session ? session->mgs[mgIndex].ownerCode : -1;
    const double w = stats ? stats->weight : 1.0;
    // The power needed grows with the square of the weight. At weight 2, a power of 4 or less
    // cannot fling, 5 does so about half the time, and 6 or more does on every roll.
    const bool flung = power / w > Uniform() + w;
    bool result = false;
    if (ApplyHitDamage(session, owner, damage, flung, element, inflict, direction, lift)) {
        // A hyper enemy takes the damage but stands its ground, unless it is frozen or asleep.
        if (!(hyper && !StatusRuns(kStatusFrozen) && !StatusRuns(kStatusSleep)))
            StartKnockback(session, flung, false, speed, direction, lift);
        const int ownerClass = owner >= 0 ? owner / 65536 * 65536 : 0;
        // The owner code holds a class in multiples of 65536 and an index below that. Index 0
        // counts as the heroine except in classes 0x10000 and 0x20000. Each hit that lands
        // rewrites the flag, so the last one decides the bonus in DropChance.
        hitByHeroine = owner >= 0 && owner % 65536 == 0 && ownerClass != 0x10000 && ownerClass != 0x20000 ? 1 : 0;
        // CanAct is asked after the knockback has set the state. An enemy that cannot act loses
        // its target, but bosses and those with an infl of 255 or more keep theirs.
        if (target && !CanAct() && FindBossSlot(session, id) == -1 && (!stats || stats->infl < 255.0))
            ClearTarget();
        result = true;
    }
    if (links) ClearLinkedHitEffects();
    return result;
}

// Parts copy their parent's target and do not search. Others search on their turn, or at once when
// forced, as ForgetCharacter does; a search that finds nobody clears the target.
void Enemy::AcquireTarget(DungeonSession* session, bool force) {
    if (parent) {
        target = parent->target;
        return;
    }
    if (!session || !stats || stats->infl <= 0.0) return;
    const CharState* heroine = session->characters[0];
    double radius, width, direction;
    bool lineOfSight;
    const bool sightFree = stats->ignorewall || (liftCheck == 1 && z > 0.7);
    if (force) {
        radius = std::max(stats->infl, stats->infl2);
        width = 0.0;
        direction = facing;
        lineOfSight = !sightFree;
    } else {
        if (state < 0) return;
        if (state < 100) {
            // Idle enemies search every 32 frames, staggered by ID to spread the cost: ID 0 at
            // frame 24, ID 1 at 16, ID 2 at 8, ID 3 at 0, and ID 4 together with ID 0 again. The
            // 8LL keeps the sum from overflowing an int.
            if (PositiveMod(PlayFrame + 8LL * id, 32) != 24) return;
            if (!heroine || std::fabs(heroine->x - x) >= FieldView.ViewReachX ||
                std::fabs(heroine->y - y) >= FieldView.ViewReachY)
                return;
            radius = stats->infl;
            width = stats->inflangledev;
            direction = facing;
            lineOfSight = !sightFree;
        } else {
            // Active enemies search only every 128 frames, using infl2, half the width and the aim
            // angle in place of the facing.
            if (PositiveMod(PlayFrame + 8LL * id, 128) != 125) return;
            if (target && !CanAct() && IsLineClear(session, x, y, target->x, target->y, false)) return;
            radius = stats->infl2;
            width = stats->inflangledev * 0.5;
            direction = GetAimAngle(0.0);
            lineOfSight = false;
        }
    }
    CharState** found[1] = {};
    const int n = session->FindCharactersInArea(found, 1, lineOfSight, 1, INT_MAX, INT_MAX, this, x, y, z, 0.25,
                                                direction, radius, width);
    target = n > 0 && found[0] ? *found[0] : nullptr;
    if (target && state < 100) {  // an enemy already active keeps its state, forced or not
        actionTimer = 0;
        // An idle state keeps its number within the active range: 7 becomes 107. A negative state,
        // which only a forced search brings this far, becomes 100.
        state = 100 + std::max(state, 0);
    }
}

// The removed character is only compared by address, not read. HandleDefeat and removal depend on
// this to leave no pointer behind, and an emptied link entry can be filled again by SpawnLinked.
void Enemy::ForgetCharacter(DungeonSession* session, const CharState* removed) {
    if (target == removed) {
        ClearTarget();
        AcquireTarget(session, true);
    }
    if (lastVictim == removed) lastVictim = nullptr;
    if (parent == removed) parent = nullptr;
    if (pushPartner1 == removed) pushPartner1 = nullptr;
    if (pushPartner2 == removed) pushPartner2 = nullptr;
    if (links) {
        for (int i = 0; i < links->entryCount; ++i) {
            if (links->entries[i].part == removed) links->entries[i] = LinkEntry{};
        }
    }
}
