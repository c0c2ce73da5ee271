// Contacts of magic objects with characters: the recent-hit records, area
// hits with a falloff, the homing target search and the bullet ring.
#include "characters/mg_contact.h"

#include "characters/char_state.h"
#include "characters/mg_motion.h"
#include "characters/mg_table.h"
#include "core/random.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Applies the hits of magic objects to characters, and finds targets and positions for them. The
// owner code decides everything about sides: MgSidesOf turns it into the sides searched and the
// one character left out, for both area hits and homing. An area hit gathers characters, scales
// the blow by distance, and asks RecordHit whether this object may hit this victim yet before
// TakeHit is called. This pointer is a hook that may stay null, which disables the parent
// exemption.
bool (*EnemyIgnoresParentHits)(const CharState* enemy, const CharState* self) = nullptr;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// One less than the array in HitCharactersInArea, so the primary target still fits after a full
// search.
constexpr int kAreaHitCapacity = 63;
// Passed as a direction, this means straight outward from the blow's centre. It is compared
// exactly, so it must be passed unchanged.
constexpr int kSameDirection = -100;

CharState* CharacterAt(const DungeonSession* s, int index) {
    if (!s || index < 0 || index >= kSessionCharacterCount) return nullptr;
    return s->characters[index];
}

bool IgnoresParent(const MgSides& sides, const CharState* victim, const CharState* self) {
    return sides.hitsEnemies && sides.hitsHeroine && !victim->IsHeroine() && EnemyIgnoresParentHits &&
           EnemyIgnoresParentHits(victim, self);
}

// The share of the blow a character at distance takes.
double FalloffFactor(const CharState& c, double x, double y, double z, double heightWeight, double radius,
                     double falloff) {
    // Distance is measured to the body's surface: from a centre one radius above c.z, less that
    // radius, and 0 inside the body.
    const double b = c.radius;
    const double dz = z - c.z - b;
    double d = std::max(0.0, std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) + heightWeight * dz * dz) - b);
    double scale = falloff;
    // A negative falloff is a distance, not a scale: -0.5 moves the victim half a cell closer and
    // leaves the strength at 1.
    if (falloff < 0.0) {
        d = std::max(0.0, d + falloff);
        scale = 1.0;
    }
    // The blow is full out to a fifth of the radius. With radius 2 and falloff 1, distance 0.4
    // gives 1.0, while distance 2 gives t = 0.2 and a factor of about 0.31.
    const double t = radius != 0.0 ? 1.2 - d / radius : 1.0;
    return std::min(1.0, scale * std::sin(std::min(t, 1.0) * kPi / 2.0));
}
}  // namespace

MgSides MgSidesOf(int ownerCode) {
    MgSides s;
    const MgOwner o = DecodeMgOwner(nullptr, ownerCode);
    s.hitsEnemies = o.hitsEnemies;
    s.hitsHeroine = o.hitsHeroine;
    if (!s.hitsEnemies && !s.hitsHeroine) return s;
    // A non-negative code of the free class names no character to spare, so selfIndex stays -1.
    if (ownerCode < 0 || o.ownerClass != kOwnerClassFree) s.selfIndex = o.index;
    return s;
}

// Decides whether an object may hit again, and stores the hit if so. The same object, type and
// owner is refused while its record stands at 2 or more; 1 already counts as expired. A new hit
// takes its own record at 0, then one at 1, then the lowest below the maximum. Taking over a live
// record forgets that object's wait. When every record is at the maximum the hit is refused.
bool CharState::RecordHit(RecentHit* records, int mgIndex, int mgType, int ownerCode, uint16_t cooldown) {
    RecentHit* chosen = nullptr;
    for (int i = 0; i < kRecentHitCount && !chosen; ++i) {
        RecentHit& r = records[i];
        if (r.mgIndex != mgIndex || r.mgType != mgType || r.ownerCode != ownerCode) continue;
        if (r.cooldown == 0) chosen = &r;
        else if (r.cooldown >= 2) return false;
    }
    if (!chosen) {
        for (int i = 0; i < kRecentHitCount && !chosen; ++i)
            if (records[i].cooldown == 1) chosen = &records[i];
    }
    if (!chosen) {
        for (int i = 0; i < kRecentHitCount; ++i) {
            if (records[i].cooldown < kMaxRecentHitCooldown && (!chosen || records[i].cooldown < chosen->cooldown)) chosen = &records[i];
        }
    }
    if (!chosen) return false;
    *chosen = RecentHit{cooldown, mgIndex, mgType, ownerCode};
    return true;
}

bool HitCharactersInArea(DungeonSession* s, int mgIndex, int primaryTarget, bool ignoreWalls, int power,
                         int element, int cooldown, const uint8_t* statusTable, int heroinePower, double x,
                         double y, double z, double heightWeight, double radius, double falloff, double impact,
                         double knockback, double direction, double lift) {
    MgRecord* mg = MgAt(s, mgIndex);
    if (!mg || mg->type == 0) return false;
    // Owner and type are copied before the barrier contact and the blows, so the later steps do
    // not depend on what those calls do to the record.
    const int ownerCode = mg->ownerCode;
    const int type = mg->type;
    CollideWithBarrierMgs(s, ownerCode, x, y, z, heightWeight, radius);
    if (heroinePower == -65535) heroinePower = power;
    const MgSides sides = MgSidesOf(ownerCode);
    const MgOwner owner = DecodeMgOwner(s, ownerCode);
    CharState* self = CharacterAt(s, sides.selfIndex);
    CharState** found[kAreaHitCapacity + 1] = {};
    int n = s->FindCharactersInArea(found, kAreaHitCapacity, !ignoreWalls, sides.hitsHeroine ? 1 : 0, 0,
                                    sides.hitsEnemies ? 65535 : 0, self, x, y, z, heightWeight, 0.0, radius, 0.0);
    CharState* primary = CharacterAt(s, primaryTarget);
    // The primary target joins even if the search left it out, so radius, walls and side do not
    // exclude it.
    if (primary && std::none_of(found, found + n, [&](CharState** e) { return *e == primary; }))
        found[n++] = &s->characters[primaryTarget];
    CharState* lastVictim = nullptr;
    for (int i = 0; i < n; ++i) {
        CharState* v = *found[i];
        if (!v) continue;
        const double factor =
            v == primary ? 1.0 : FalloffFactor(*v, x, y, z, heightWeight, radius, falloff);
        int p = power;
        int cd = 0;
        if (v->IsHeroine()) {
            p = heroinePower;
            // The sign of the cooldown matters: -30 gives the heroine 30 but enemies 1.
            cd = std::max(1, std::abs(cooldown));
        } else {
            if (IgnoresParent(sides, v, self)) continue;
            cd = std::max(1, cooldown);
        }
        if (owner.ownerClass == kOwnerClassBoth && ownerCode >= 0) {
            const bool ownSide = owner.index >= 10 ? !v->IsHeroine() : v->IsHeroine();
            // Objects that hit both sides do a quarter to their owner's side, in whole numbers: 10
            // becomes 2.
            if (ownSide) p = p / 4;
        }
        double dir = direction;
        if (dir == kSameDirection) dir = std::atan2(v->y - y, v->x - x) / kTwoPi;
        // The added 1 offsets RecordHit treating 1 as expired, and makes the stored value at least
        // 2, so an immediate repeat is refused.
        const auto recorded = static_cast<uint16_t>(std::min(cd + 1, kMaxRecentHitCooldown));
        if (!CharState::RecordHit(v->recentHits, mgIndex, type, ownerCode, recorded)) continue;
        const int hpBefore = v->hp;
        if (v->TakeHit(s, mgIndex, static_cast<int>(p * factor), element, impact * factor, knockback * factor, dir,
                       lift, statusTable, cd))
            lastVictim = v;
        if (CharState* ownerChar = owner.character) {
            // Health gained during the hit counts as 0 dealt, not as a negative amount.
            const int taken = std::max(0, hpBefore - v->hp);
            if (ownerChar->OnHitDealt(s, v, ownerCode, taken)) lastVictim = v;
        }
    }
    if (!lastVictim) return false;
    if (owner.ownerClass != kOwnerClassKeep && owner.ownerClass != kOwnerClassFree) {
        if (owner.character) owner.character->SetLastVictim(lastVictim);
    }
    return true;
}

bool FindMgTarget(DungeonSession* s, int ownerCode, double& outX, double& outY, double& outZ, bool checkLines,
                  double radius, double x, double y, double z, double offsetX, double offsetY, double offsetZ) {
    if (!s) return false;
    double px = x + offsetX, py = y + offsetY, pz = z + offsetZ;
    // When a wall lies between the object and the offset point, the search is centred on the
    // object itself.
    if (checkLines && !IsLineClear(s, x, y, px, py, false)) px = x, py = y, pz = z;
    const MgSides sides = MgSidesOf(ownerCode);
    CharState** found[5] = {};
    const int n = s->FindCharactersInArea(found, 5, checkLines, sides.hitsHeroine ? 1 : 0, 0,
                                          sides.hitsEnemies ? 65535 : 0, CharacterAt(s, sides.selfIndex), px, py, pz,
                                          0.3, 0.0, radius, 0.0);
    for (int i = 0; i < n; ++i) {
        const CharState* c = *found[i];
        // The line is checked from the object, not from the offset point, and the first candidate
        // that passes wins. At most five are considered, and the outputs stay untouched on
        // failure.
        if (!c || (checkLines && !IsLineClear(s, x, y, c->x, c->y, false))) continue;
        outX = c->x;
        outY = c->y;
        outZ = c->z;
        return true;
    }
    return false;
}

double GetAngleToCharacter(const DungeonSession* s, int index, double x, double y) {
    const CharState* c = CharacterAt(s, index);
    // A missing character gives 0, which is also a valid angle, so the result cannot tell the two
    // apart.
    return c ? std::atan2(c->y - y, c->x - x) / kTwoPi : 0.0;
}

double GetDistanceToCharacter(const DungeonSession* s, int index, double x, double y) {
    const CharState* c = CharacterAt(s, index);
    return c ? std::sqrt((x - c->x) * (x - c->x) + (y - c->y) * (y - c->y)) : 0.0;
}

void SpawnBulletRing(int ownerIndex, DungeonSession* s, uint8_t n, double power, double x, double y) {
    if (!s) return;
    const int ownerCode = ownerIndex + kOwnerClassBoth;
    for (int i = 0; i < 12; ++i) {
        const int32_t r = static_cast<int32_t>(NextRandom());
        const double a = kTwoPi * (r % 113) / 113.0;
        const double speed = 0.5 + 1.1 * (r % 142) / 142.0;
        // The target point lies 1.3 cells out at the drawn angle, and the last argument, the
        // target height elsewhere, carries the speed. FindMgBehaviour knows the types for n = 0, 1
        // and 20.
        SpawnMg(s, 22000 + n, ownerCode, power, x, y, 0.0, x + 1.3 * std::cos(a), y + 1.3 * std::sin(a), speed);
    }
    PlaceMapEffect(s, 0, 216, x, y, 380.0, 40, 0, false);
}
