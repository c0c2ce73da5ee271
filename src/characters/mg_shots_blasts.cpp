// The Uni blast that sets off the Unis it catches, the Gaia's needle line and
// its sweeping laser.
#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "characters/enemy.h"
#include "characters/mg_object_kit.h"
#include "characters/mg_shots.h"
#include "core/rounding.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

using namespace mgk;

namespace {
// Handles three area attacks: a delayed blast that spreads from one Uni to the next, a needle line
// that grows outward, and a laser that sweeps round. The blast waits for its last update, then
// kills each Uni it hits and spawns a new blast there with a longer delay for each. A Uni is told
// by a living non-heroine whose owner id lies from 600 to 639. The line and the laser leave their
// own record in place and trace or spawn the attack afresh each update.
bool IsUni(const CharState* c) {
    if (!c || c->IsHeroine() || !c->IsAlive() || !c->stats) return false;
    return c->stats->ownerId >= 600 && c->stats->ownerId <= 639;
}

void UniBlast(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    // targetX is the delay, so a value of 2 gives lifetime 3 and the blast goes off at age 2.
    if (r.age == 0) r.lifetime = TruncToInt(r.targetX + 1.0);
    if (r.age != r.lifetime - 1) return;
    r.ownerCode = owner.index + kOwnerClassBoth;
    // Later blasts start from 1 and the first from 0. A first blast catching three Unis passes on
    // 2, 4 and 6; a chained one passes on 3, 5 and 7.
    int c = r.lifetime != 1 ? 1 : 0;
    CharState** found[33] = {};
    const CharState* self = owner.index >= 0 && owner.index < kSessionCharacterCount ? s->characters[owner.index]
                                                                                    : nullptr;
    const int n = s->FindCharactersInArea(found, 32, true, 1, 0, 65535, self, r.x, r.y, r.z, 0.9, 0.0, 3.8, 0.0);
    for (int i = 0; i < n; ++i) {
        CharState* v = *found[i];
        if (!v) continue;
        if (v->IsHeroine()) v->invulnerable = 0;
        // This must be read before Hit, which may kill the Uni and make the living test fail.
        const bool candidate = IsUni(v);
        const bool hit = Hit(s, index, v->id, false, r.power * 2.0, 4, 0, kNoStatus, r.power, r.x, r.y, r.z, 0.9,
                             -100.0, -100.0, 0.81, 0.05, -100.0, 0.6);
        if (!hit || !candidate) continue;
        c += 2;
        // The hit alone need not kill, so hp is forced far below zero.
        v->hp = -10000000;
        if (auto* enemy = dynamic_cast<Enemy*>(v)) enemy->dropChoice = 0;
        SpawnMg(s, 15100, v->id + kOwnerClassBoth, r.power, v->x, v->y, v->z, c, 0.0, 0.0);
    }
    EfAt(s, 3010, 3, 15.0, 15.0, 0.0, 5, 1);
    EfAt(s, 203, 0, r.x, r.y, 400.0, 24);
    Ef(s, r, 383, 0, 20, 0, true);
    Ef(s, r, 383, 0, 20, 5, true);
    Ef(s, r, 50601, 1, 200);
    Ef(s, r, 50601, 1, 220);
    Ef(s, r, 50601, 0, 260);
    Ef(s, r, 383, 0, 20, 10, true);
    Ef(s, r, 403, 0, 10, 0, true);
    for (int p : {20, 30, 40}) Ef(s, r, 15, 0, p, 0, true);
    Snd("bomb_cake", r.x);
    RemoveMg(s, index);
}

void NeedleLine(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 120;
        r.work1 = HeadingToTarget(r);
        r.direction = r.work1 / kTwoPi;
        r.work3 = 2.5;
        r.z = 0.75;
    }
    double px = r.x, py = r.y, pz = r.z;
    double v = 1.7;
    // The line gains one segment per update up to ten, 2.5 apart, so it reaches 25 from age 10 on.
    // At age 0 there is none.
    int n = std::min(r.age, 10);
    const bool hitting = r.age % 8 == 0;
    while (n > 0) {
        --n;
        // The width grows along the line, from 2.1 at the first segment to 5.7 at the tenth.
        v += 0.4;
        if (hitting && Hit(s, index, kNone, true, r.power, 0, 0, kNoStatus, kSameAsEnemies, px, py, r.targetZ, 0.0, v,
                           -100.0, -100.0, 0.012, r.direction, 0.0001))
            SndEntry(kSndAlraSpear, px);
        const int result = MoveAndCollide(s, r.ownerCode, index, px, py, pz, true, true, false, 0.0,
                                          2.5 * std::cos(r.work1), 2.5 * std::sin(r.work1), 0.0, 0.5);
        PlaceMapEffect(s, 3, 65110, px, py, v, index, 0, false);
        // After a wall just one more segment is drawn.
        if (result == kMoveWall && n >= 2) n = 1;
    }
    if (r.age % 4 == 0) SndEntry(kSndGaiaNeedle, r.x);
}

void SweepingLaser(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 120;
        r.followOwner = 1;
        r.work1 = HeadingToTarget(r);
        r.direction = r.work1 / kTwoPi;
        SndEntry(kSndGaiaLaser, r.x);
        EfAt(s, 3002, 3, 200.0, 0.0, 0.0, 5);
        EfAt(s, 3020, 3, 0.0, 0.0, 50.0, 120, 5);
        EfAt(s, 3010, 3, 16.0, 16.0, 0.0, 15, 5);
        EfAt(s, 3010, 3, 6.0, 6.0, 0.0, 90, 20);
    }
    // The sweep runs from -0.35 turn (-126 degrees) at age 0 to about +0.07 at age 119, relative
    // to the starting heading.
    const double sweep = kTwoPi * (0.425 * r.age / std::max(1, r.lifetime) - 0.35);
    // A fresh 18001 object is spawned every update with the current angle.
    SpawnMgAtMg(s, index, 18001, r.x, r.y, r.z - 3.0, r.work1, sweep, 15.0);
    if (r.age % 15 == 14) EfAt(s, 3002, 3, 70.0, 0.0, 0.0, 1);
}
}  // namespace

void UpdateEnemyBlastMg(DungeonSession* s, int index, const MgOwner& owner) {
    switch (s->mgs[index].type) {
    case 15100: UniBlast(s, index, owner); break;
    case 15110: NeedleLine(s, index); break;
    case 15120: SweepingLaser(s, index); break;
    default: break;
    }
}
