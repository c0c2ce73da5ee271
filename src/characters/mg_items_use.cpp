// What the heroine's items do once used: the stun bomb, the launcher, the
// missiles, the fire creeper, the floor traps, the rolling bomb and the
// burst. The barrage 8070 is in mg_items_barrage.cpp.
#include "characters/char_state.h"
#include "characters/mg_behaviours.h"
#include "characters/mg_items.h"
#include "characters/mg_object_kit.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/sound.h"

#include <algorithm>
#include <cmath>

using namespace mgk;

namespace {
// Radians per update, so a full turn takes about 83 updates.
constexpr double kArcSpin = 0.0754;

double Toward(double v, double target, double step) {
    if (v < target) return std::min(target, v + step);
    return std::max(target, v - step);
}

void PooledSound(const char* name, int copies, double x) {
    // An unknown name gives a negative index and stays silent, which also keeps the pool from
    // being read out of range.
    const int first = FindSoundEffectIndex(name);
    if (first >= 0) RequestPooledSound(&SoundEffectPool[first], copies, false, static_cast<int>(x));
}

// Searches for the heroine alone first, because she has a way to escape that the others lack:
// looking away.
void StunExplode(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    CharState** victims[65] = {};
    int n = s->FindCharactersInArea(victims, 1, true, 1, 0, 0, nullptr, r.x, r.y, r.z, 1.0, 0.0, 13.0, 0.0);
    if (n == 1) {
        const CharState* her = *victims[0];
        // She is caught if the bomb lies within 0.28 of a turn, about 100 degrees, to either side
        // of her facing. A bomb right behind her is 0.5 away and misses. Setting n to 0 lets the
        // next search overwrite her slot.
        const double toBomb = std::atan2(r.y - her->y, r.x - her->x) / kTwoPi;
        if (!(her->state > -200 && std::fabs(TurnDifference(her->GetFacing(), toBomb)) <= 0.28)) n = 0;
    }
    // Appends after the heroine if she was kept. One plus 63 makes 64 at most, within the 65
    // slots.
    n += s->FindCharactersInArea(victims + n, 63, false, 0, 0, 65535, nullptr, r.x, r.y, r.z, 1.0, 0.0, 13.0, 0.0);
    bool heroineHit = false;
    for (int i = 0; i < n; ++i) {
        CharState* v = *victims[i];
        if (!v) continue;
        const bool heroine = v->IsHeroine();
        // Six separate hits of 2.0 times the power; one landing on the heroine is enough to choose
        // the stronger effects below.
        for (int k = 0; k < 6; ++k) {
            if (Hit(s, index, v->id, true, 2.0 * r.power, 3, 0, 41, kSameAsEnemies, r.x, r.y, r.z, 0.0, -100.0, 0.0,
                    heroine ? -100.0 : 100.0, 0.0, 0.0, 0.0) &&
                heroine)
                heroineHit = true;
        }
    }
    EfAt(s, 3000, 3, 200.0, 0.0, 0.0, heroineHit ? 100 : 5, 2);
    Ef(s, r, 1220, heroineHit ? 3 : 0, 8);
    EfAt(s, 3010, 3, 19.0, 19.0, 0.0, 5);
    SndMade(kSndStunBomb, "Nstun_bomb", kNoPos);
    RemoveMg(s, index);
}

// Ticks while it flies and bounces, then explodes on the last update, when its barrier is gone, or
// at once if the thrower's state is already negative as it is thrown.
void StunBomb(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    bool explode = false;
    if (r.age == 0) {
        r.lifetime = 180;
        StartThrownArc(r, 0.08);
        // Reused as the strength of the pulse: 1.0 on each tick, then down by a fifth per update.
        // It must be set after StartThrownArc, which still aims by it.
        r.targetZ = 1.0;
        r.barrier = 2;
        Snd("throwbomb", kNoPos);
        SoundEntry(kSndStunCount, "Nstun_count", true);
        explode = owner.character && owner.character->state < 0;
    } else if (r.age % 20 == 0) {
        SndEntry(kSndStunCount, kNoPos);
        r.targetZ = 1.0;
    } else {
        r.targetZ *= 0.8;
    }
    if (!explode && r.barrier != 0 && r.age != r.lifetime - 1) {
        StepThrownArc(s, index, 0.0042, kArcSpin);
        EfFollow(s, r, index, 10010, 2);
        EfAt(s, 24100, 0, r.x, r.y, 40.0, 1);
        return;
    }
    StunExplode(s, index);
}

// Deals no damage itself. It fires five tear shots, reading its position and target anew for each
// one.
void Launcher(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 170;
        r.followOwner = 1;
        r.held = 1;
    }
    if (r.age == 0 || r.age == 25 || r.age == 42 || r.age == 62 || r.age == 90)
        SpawnMgAtMg(s, index, 5004, r.x, r.y, r.z, r.targetX, r.targetY, r.targetZ);
}

// Type 8006 flies straight and 8008 turns after a target. Anything but a free move, be it a wall,
// the floor or a character, leads to the explosion at the end.
void Missile(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool homing = r.type == 8008;
    if (r.age == 0) {
        r.lifetime = 600;
        r.work1 = HeadingToTarget(r);
        r.direction = r.work1 / kTwoPi;
        r.work2 = std::atan2(r.targetZ - r.z, std::hypot(r.targetX - r.x, r.targetY - r.y));
        r.work3 = 0.0;
        EfAt(s, 3010, 3, 15.0, 15.0, 0.0, 8, 1);
        SndMade(kSndMissile, "Nmissile", r.x);
    }
    if (homing) {
        double tx = 0.0, ty = 0.0, tz = 0.0;
        if (FindMgTarget(s, r.ownerCode, tx, ty, tz, true, 6.5, r.x, r.y, r.z, 5.0 * std::cos(r.work1),
                         5.0 * std::sin(r.work1), 0.0)) {
            const double before = r.work1;
            TurnTowardsRadians(r.work1, std::atan2(ty - r.y, tx - r.x), 0.0082);
            TurnTowardsRadians(r.work2, std::atan2(tz - r.z, std::hypot(tx - r.x, ty - r.y)), 0.0082);
            double change = std::fabs(r.work1 - before);
            // The heading may wrap past a full turn, which would look like a huge change. From
            // 6.280 to 0.005 the raw difference is 6.275, but the real one is about 0.0082.
            change = std::min(change, kTwoPi - change);
            // A turn close to the limit of 0.0082 means the target is well off the nose, so the
            // missile brakes. With the gain added below, it loses about 0.015 an update and can
            // turn more tightly.
            if (change > 0.007708) r.work3 = Toward(r.work3, 0.01, 0.02);
        }
    }
    // Starts from rest and passes 0.3 after 62 updates without braking, at about 0.304.
    if (r.work3 < 0.3) r.work3 += 0.0049;
    const double c = std::cos(r.work2);
    const int result = Move(s, index, false, false, false, 1.2, r.work3 * std::cos(r.work1) * c,
                            r.work3 * std::sin(r.work1) * c, r.work3 * std::sin(r.work2));
    if (result == kMoveFree) {
        if (r.age % 12 == 0) PlaceMapEffect(s, 1, 28000, r.x, r.y, r.z, index, 4, false);
        if (r.age % 2 == 0) Ef(s, r, 551, 1, 320, 2);
        EfFollow(s, r, index, homing ? 10040 : 10030, 2);
        return;
    }
    Hit(s, index, result, false, (homing ? 650.0 : 875.0) * r.power, 0, 26, kNoStatus, kSameAsEnemies, r.x, r.y,
        r.z, 0.0, -100.0, 0.0, 100.0, 0.25, r.direction, 0.25);
    EfAt(s, 200, 0, r.x, r.y, 400.0, 24);
    Ef(s, r, 383, 0, 20, 0, true);
    Ef(s, r, 383, 0, 22, 10, true);
    Ef(s, r, 383, 0, 21, 30, true);
    EfAt(s, 384, 0, r.x, r.y, 3.2, 40, 11, true);
    Ef(s, r, homing ? 406 : 401, 0, 10, 0, true);
    Ef(s, r, 430, 0, 15, 0, true);
    EfAt(s, 3010, 3, 4.0, 4.0, 0.0, 35, 1);
    EfAt(s, 3010, 3, 15.0, 15.0, 0.0, 5, 1);
    Snd("bomb_cake", r.x);
    PooledSound("mg_meteorbreak", 4, r.x);
    RemoveMg(s, index);
}

// Thrown through the air first, then crawls along the floor after a target and strikes every fifth
// age.
void Creeper(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 180;
        StartThrownArc(r, 0.14);
        Snd("throwbomb", kNoPos);
    }
    // Taken before the move, so that the update in which it lands can be told from later ones on
    // the ground.
    const bool inAir = r.z > 0.0;
    if (inAir) {
        WrapTurnInPlace(r.work2);
        if (r.work2 == -0.25) r.work3 += 0.0106;
        else StepMgBounce(r.work2, r.work3, 0.0106);
        r.targetY += index % 2 == 1 ? 0.1445 : -0.1445;
    } else {
        double tx = 0.0, ty = 0.0, tz = 0.0;
        if (FindMgTarget(s, r.ownerCode, tx, ty, tz, true, 13.5, r.x, r.y, r.z, -1.5 * std::cos(r.work1),
                         -1.5 * std::sin(r.work1), 0.0)) {
            TurnTowardsRadians(r.work1, std::atan2(ty - r.y, tx - r.x), 0.0062);
            r.direction = r.work1 / kTwoPi;
        }
    }
    const double c = std::cos(kTwoPi * r.work2);
    Move(s, index, false, false, false, 0.0, r.work3 * std::cos(r.work1) * c, r.work3 * std::sin(r.work1) * c,
         r.work3 * std::sin(kTwoPi * r.work2));
    if (inAir) {
        if (r.z > 0.0) {
            EfFollow(s, r, index, 10050, 2);
            EfAt(s, 24100, 0, r.x, r.y, 40.0, 1);
            return;
        }
        // Landing starts the crawl with a full lifetime of its own. Age 0 also passes the test
        // below, so the first strike comes in this same update.
        r.lifetime = 180;
        r.age = 0;
        r.z = 0.0;
        r.work3 = 0.09;
        r.work2 = 0.0;
    }
    if (r.age % 5 != 0) return;
    if (Hit(s, index, kNone, false, 2.0 * r.power, 1, 5, 12, kSameAsEnemies, r.x, r.y, r.z, 0.15, 2.0, -100.0,
            -100.0, 0.07, -100.0, 0.09))
        Snd("mg_darkballhit", r.x);
    EfFollow(s, r, index, 22020, 2);
    Ef(s, r, 410, 0, 4, 8);
    EfAt(s, 202, 0, r.x, r.y, 268.8, 3, 2);
    EfAt(s, 3011, 3, r.x, r.y, 8.0, 3);
    PooledSound("mg_firecolumn", 5, r.x);
}

// The record itself stays where it was thrown from; the trap's moving position is kept in targetX,
// targetY and targetZ. The heading must therefore be taken before they are overwritten.
void Trap(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    const bool poisoned = r.type == 8014;
    if (r.age == 0) {
        r.lifetime = 2600;
        r.work1 = HeadingToTarget(r);
        r.direction = r.work1 / kTwoPi;
        r.work3 = 0.08;
        r.targetX = r.x;
        r.targetY = r.y;
        r.targetZ = r.z;
        SndMade(kSndTrapFall, "Nmkbs_fall", r.x);
    }
    bool moved = false;
    // Height gains 0.18 less 0.0106 per age, so the trap rises up to age 16 and sinks from age 17.
    // Once set to 0 on the floor it does not move again.
    if (r.targetZ > 0.0) {
        MoveAndCollide(s, r.ownerCode, index, r.targetX, r.targetY, r.targetZ, false, true, false, 0.0,
                       r.work3 * std::cos(r.work1), r.work3 * std::sin(r.work1), 0.18 - r.age * 0.0106, 0.5);
        if (r.targetZ < 0.0) r.targetZ = 0.0;
        moved = true;
    }
    // Triggers within 0.6 in flight and 1.65 at rest. The landing update still counts as flight,
    // so the wide reach starts with the next one.
    const double reach = moved ? 0.6 : 1.65;
    const int saved = r.ownerCode;
    int full = kNone;
    // From age 16 the trap no longer strikes under its thrower's code, and the heroine can set it
    // off too. She is passed to Hit as character 0. The code is put back afterwards, since the
    // next update moves the trap under it.
    if (r.age >= 16) {
        r.ownerCode = kOwnerClassFree;
        const CharState* her = HeroineOf(s);
        if (her && std::fabs(her->x - r.targetX) + std::fabs(her->y - r.targetY) < reach) full = 0;
    }
    if (Hit(s, index, full, false, (poisoned ? 40.0 : 53.0) * r.power, 4, 42, poisoned ? 20 : kNoStatus,
            kSameAsEnemies, r.targetX, r.targetY, r.targetZ, 5.0, reach, -100.0, -100.0, 0.01, -100.0, 0.0))
        Snd("mg_darkballhit", r.x);
    r.ownerCode = saved;
    EfAt(s, 24100, 0, r.targetX, r.targetY, 160.0, 1);
    PlaceMapEffect(s, 0, poisoned ? 10070 : 10060, r.targetX, r.targetY, r.targetZ, index, 0, false);
}

void RollingBomb(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 120;
        StartThrownArc(r, 0.08);
        SoundEntry(kSndRollingBomb, "Nhstl_krkr", true);
    } else {
        StActiveSound* rattle = SoundObjectTable[kSndRollingBomb];
        // Starts the rattle again whenever it has stopped, so it lasts as long as the bomb does.
        if (rattle && IsSoundPlaying(rattle->handle) != 1) RequestSoundEffect(rattle, true, r.x);
        if (r.age % 3 == 0) {
            // The rounding down turns the remainder into a whole number from 0 to 3; the line
            // below gives 0 or 1.
            Ef(s, r, 1201, 1, 55, static_cast<int>(std::floor((R(7LL * index + PlayFrame) % 93) / 93.0 * 4.0)), true);
            Ef(s, r, 1215, 0, 65, static_cast<int>(std::floor((R(13LL * index + PlayFrame) % 106) / 106.0 * 2.0)));
        }
    }
    StepThrownArc(s, index, 0.0042, kArcSpin);
    if (r.age == r.lifetime - 1) {
        // The bomb does no harm itself but leaves a drain burst where its last step ended: 95.0 is
        // the power, and 17.0 fills targetX, which the burst reads as its reach. This comes before
        // the removal because it still needs the record.
        SpawnMg(s, 5016, r.ownerCode, 95.0, r.x, r.y, r.z, 17.0, 0.0, 0.0);
        RemoveMg(s, index);
        return;
    }
    EfFollow(s, r, index, 10080, 2);
    EfAt(s, 24100, 0, r.x, r.y, 40.0, 1);
}

void Burst(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    // The owner code is passed as a character only if it lies in the range of character indexes.
    // Codes with an owner class added, such as the bomb cake sets, fall outside and give kNone.
    const int full = r.ownerCode >= 0 && r.ownerCode < kSessionCharacterCount ? r.ownerCode : kNone;
    Hit(s, index, full, true, 220.0 * r.power, 6, 0, 11, kSameAsEnemies, r.x, r.y, r.z, 0.8, 2.5, 1.0, 1000.0, 2.9,
        -100.0, 0.7);
    Ef(s, r, 1237, 0, 30);
    EfAt(s, 3005, 3, 0.0, 0.0, 0.0, 5);
    Ef(s, r, 1221, 3, 25, 1);
    Ef(s, r, 1223, 1, 28, 1);
    Ef(s, r, 101, 2, 25, 1);
    Ef(s, r, 10081, 0, 70);
    Ef(s, r, 102, 0, 30);
    EfAt(s, 3000, 3, 100.0, 0.0, 0.0, 5, 5);
    EfAt(s, 3010, 3, 19.0, 19.0, 0.0, 8);
    Snd("mg_deathhit", r.targetX);
    SndMade(kSndBurstBall, "Nburstball", r.targetX);
    RemoveMg(s, index);
}
}  // namespace

// Routes an item to its behaviour by type. Paired types share one function, which reads the type
// again to pick strength and look: 8006 and 8008 for missiles, 8012 and 8014 for traps.
void UpdateItemUseMg(DungeonSession* s, int index, const MgOwner& owner) {
    switch (s->mgs[index].type) {
    case 8002: StunBomb(s, index, owner); break;
    case 8004: Launcher(s, index); break;
    case 8006:
    case 8008: Missile(s, index); break;
    case 8010: Creeper(s, index); break;
    case 8012:
    case 8014: Trap(s, index); break;
    case 8016: RollingBomb(s, index); break;
    case 8018: Burst(s, index); break;
    case 8070: UpdateItemBarrageMg(s, index, owner); break;
    default: break;
    }
}
