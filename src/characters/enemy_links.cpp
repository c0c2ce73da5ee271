// Multi-part enemies (a parent's list of parts that share its target, pass
// on their hit-point losses and die with it) and holding the heroine.
#include "characters/enemy.h"

#include "characters/enemy_spawn.h"
#include "characters/mg_contact.h"
#include "core/random.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kLinkAllocTries = 100;

// A part whose data carries the kind flag (the giant's body) is not hit by
// its parent's own objects.
bool IgnoresParentHits(const CharState* enemy, const CharState* self) {
    // The cast gives null for characters that are not enemies, and the exception holds only
    // between a part and its own parent; objects of others still hit the part.
    const auto* e = dynamic_cast<const Enemy*>(enemy);
    return e && self && e->parent == self && e->enemyDb && e->enemyDb->kindFlag != 0;
}
// The variable exists for its initializer, which installs the test in the hook during static
// initialization, with no call needed from elsewhere.
const bool g_hookSet = [] {
    EnemyIgnoresParentHits = IgnoresParentHits;
    return true;
}();
}  // namespace

// The old list is freed before the new one is made. The allocation returns null instead of
// throwing and is tried up to 100 times; links can still be null afterwards, so the methods here
// test it.
void Enemy::AllocLinks(int n) {
    delete links;
    links = nullptr;
    for (int t = 0; t < kLinkAllocTries && !links; ++t) links = new (std::nothrow) LinkEnemy(n);
}

// AllocLinks has to come first, as without a list nothing is spawned. The part is made as a group
// of one, moved to a free spot, given its parent and then listed. A null result does not prove
// that no part exists: with a full list it stays, with its parent set.
Enemy* Enemy::SpawnLinked(DungeonSession* session, int partId, bool dieWithParent, bool syncHp,
                          LOADDRAWER* progress, double px, double py, double pz) {
    if (!links || !session) return nullptr;
    int entry = -1;
    if (SpawnEnemyGroup(session, -1, partId, 1, static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)),
                        0, progress, nullptr, &entry) <= 0 ||
        entry < 0)
        return nullptr;
    auto* part = dynamic_cast<Enemy*>(session->characters[entry]);
    if (!part) return nullptr;
    // A part that respects walls needs a free spot near the requested one, and px and py are
    // replaced by it. If there is none, the part just spawned is taken out again.
    if (part->stats && !part->stats->ignorewall &&
        !FindSpawnPositionAround(session, part->id - 65536, &px, &py, 0, false, px, py, 0.0)) {
        session->RemoveCharacter(part);
        return nullptr;
    }
    part->parent = this;
    part->SetPosition(session, px, py, pz, false);
    for (int i = 0; i < links->entryCount; ++i) {
        LinkEntry& e = links->entries[i];
        if (e.part) continue;
        // A lastHp of -1 marks a part whose hit points are not shared; SyncLinkedDamage skips it.
        // A shared one starts from its full maxHp.
        e = LinkEntry{part, static_cast<uint8_t>(dieWithParent ? 1 : 0), syncHp ? part->maxHp : -1};
        return part;
    }
    return nullptr;  // a full list: the part stays on the floor unlisted
}

int Enemy::CountLinks() const {
    if (!links) return 0;
    int n = 0;
    for (int i = 0; i < links->entryCount; ++i) n += links->entries[i].part ? 1 : 0;
    return n;
}

void Enemy::ClearLinkedHitEffects() {
    if (!links) return;
    for (int i = 0; i < links->entryCount; ++i) {
        LinkEntry& e = links->entries[i];
        // With the timer at -1, the next SyncLinkedDamage can copy the parent's effect to the
        // part, since it does so only when the part's timer is the lower one.
        if (e.part && e.lastHp > 0) e.part->hitEffectTimer = -1;
    }
}

// Each shared part's change since the last call is applied to the parent: a part going from 100 to
// 70 costs the parent 30, and healing passes on in the same way. Once lastHp reaches 0, the part
// is left out for good.
void Enemy::SyncLinkedDamage(DungeonSession*) {
    if (!links) return;
    for (int i = 0; i < links->entryCount; ++i) {
        LinkEntry& e = links->entries[i];
        if (!e.part || e.lastHp <= 0) continue;
        // Overkill is not passed on: a part with 20 left that falls to -50 counts as 0 and costs
        // the parent 20.
        const int partHp = std::max(e.part->hp, 0);
        const long long d = static_cast<long long>(partHp) - e.lastHp;
        // Hit effects run both ways. An unchanged part takes the parent's effect if that lasts
        // longer; a part that lost hit points gives its own to the parent, from where parts later
        // in the list pick it up in this same pass.
        if (d == 0) {
            if (e.part->hitEffectTimer < hitEffectTimer) {
                e.part->hitEffectTimer = hitEffectTimer;
                e.part->hitEffectKind = hitEffectKind;
            }
            continue;
        }
        ChangeHp(static_cast<int>(d), false, false);
        if (d < 0) {
            hitEffectKind = e.part->hitEffectKind;
            hitEffectTimer = e.part->hitEffectTimer;
        }
        e.lastHp = partHp;
    }
}

void Enemy::KillLinkedParts() {
    if (!links) return;
    for (int i = 0; i < links->entryCount; ++i) {
        LinkEntry& e = links->entries[i];
        if (!e.part || !e.dieWithParent || !e.part->IsAlive()) continue;
        // The hit points are set directly, without a hit or knockback. The entry is cleared last
        // because e.part is still needed for the two writes.
        e.part->hp = kDefeatedHp;
        e.part->parent = nullptr;
        e = LinkEntry{};
    }
}

CharState* Enemy::GetGrabbedCharacter(DungeonSession* session, CharState* candidate) const {
    CharState* c = candidate ? candidate : (session ? session->characters[0] : nullptr);
    // The holder's ID is encoded in the held character's state: the enemy with ID 12 holds whoever
    // is in state -1012. Without a candidate the heroine is checked.
    return c && c->state == -1000 - id ? c : nullptr;
}

// Angles are in turns, a radius of 0 or less puts the held one right on the holder, and a height
// of -100.0 keeps its own. False means a missing character or that this very call defeated the
// held one; one already defeated still gives true.
bool PlaceCharacterAround(DungeonSession* session, CharState* held, CharState* holder, double radius, double angle,
                          double height, double power, int action, const uint8_t* extra) {
    if (!held || !holder) return false;
    if (radius > 0.0) {
        held->x = holder->x + std::cos(angle * kTwoPi) * radius;
        held->y = holder->y + std::sin(angle * kTwoPi) * radius;
    } else {
        held->x = holder->x;
        held->y = holder->y;
    }
    if (height != -100.0) held->z = height;
    // The held one shakes with a random share of at most 12/13 of a fifth of the holder's shake,
    // cut to a whole number: 10 gives 0 or 1.
    const double ux = (NextRandom() % 13) / 13.0;
    held->shakeX = static_cast<int8_t>(ux * holder->shakeX * 0.2);
    const double uy = (NextRandom() % 13) / 13.0;
    held->shakeY = static_cast<int8_t>(uy * holder->shakeY * 0.2);
    held->invulnerable = 0;
    holder->UpdatePosition(session, -1, 0);
    held->UpdatePosition(session, -1, 0);
    if (power > 0.0) {
        const bool wasAlive = held->hp > 0;
        // The direction is taken after both positions are committed, because collision may have
        // moved either one. On the same spot atan2 gives 0.
        const double direction = std::atan2(held->y - holder->y, held->x - holder->x) / kTwoPi;
        // The clamp comes before the cast, since a double beyond the int range would be undefined;
        // 2e9 still fits.
        const int damage = static_cast<int>(std::clamp(power, 0.0, 2e9));
        const bool hit = held->TakeHit(session, -1, damage, 0, 0.0, 0.0, direction, (held->z - holder->z) / 13.0,
                                       extra, 0);
        if (hit && wasAlive && held->hp <= 0) return false;
    }
    if (action >= 0) held->actionCode = action;
    return true;
}
