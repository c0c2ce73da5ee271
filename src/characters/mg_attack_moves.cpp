// The slide and the dash thrust.
#include "characters/mg_attacks.h"

#include "characters/mg_motion.h"
#include "characters/mg_spell_common.h"
#include "characters/player.h"
#include "characters/player_stats.h"
#include "characters/weapons.h"
#include "core/angle.h"
#include "core/rounding.h"
#include "core/sound_objects.h"
#include "core/voices.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
NamedSound Sliding{"sliding00"};
NamedSound HitSliding{"hitsliding00"};
NamedSound Dash{"dash00"};
}  // namespace

// Age drives the whole move: 0 sets the pose, 1-10 slide and hit, and from 11 on the player slows
// down and can steer again.
AttackTiming StepSlide(DungeonSession* s, int index, Player& h) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 26;
        h.state = 170;
        h.z = kPlayerStandingZ;
        h.PoseTimer = 14;
        h.actionCode = 0x74000;
        h.BodyFacing = h.facing = h.MoveAngle;
        h.Speed = 0.01;
    }
    if (r.age >= 1 && r.age <= 10) {
        if (r.age == 1) {
            h.actionCode = 0x72000;
            RequestUnplaced(Sliding);
            PlayVoiceClip3Or4();
        }
        // The player is held slightly off the standing height for the whole slide, and age 11 puts
        // both heights back.
        h.z = 0.11;
        r.z = 0.11;
        h.Speed = 0.198;
        const double heading = h.BodyFacing * kTwoPiMg;
        const int res = MoveAndCollide(s, r.ownerCode, index, r.x, r.y, r.z, false, false, false, 0.34,
                                       0.68 * std::cos(heading), 0.68 * std::sin(heading), 0.0, 0.5);
        if (r.power > 0.0) {
            MgHit hit = HitAt(r);
            hit.full = res;
            hit.power = 3.0 * r.power;
            hit.cooldown = h.PoseTimer;
            hit.heightWeight = 0.7;
            hit.reach = -100.0;
            hit.scale = 0.7;
            hit.knockback = 0.0002;
            hit.lift = 0.006;
            hit.direction = h.BodyFacing;
            hit.last = 0.184 * r.power;
            if (DealMgHit(s, index, hit)) {
                // Each hit leaves about a third of the power, so a slide that starts at 1 strikes
                // with 3, then 1.02, then about 0.35.
                r.power *= 0.34;
                HitSliding.Request(r.x);
            }
        }
        // True at ages 1 and 6 only.
        if ((r.age - 1) % 5 == 0) {
            PlaceMapEffect(s, 2, 27000, r.x, r.y, r.z, index, 0, false);
            PlaceMapEffect(s, 0, 27001, r.x, r.y, r.z, index, 0, false);
        }
    }
    if (r.age >= 11) {
        if (r.age == 11) {
            h.actionCode = 0x73000;
            h.Speed = 0.162;
            h.z = r.z = kPlayerStandingZ;
        }
        TurnTowards(h.BodyFacing, h.MoveAngle, 0.0272);
        // From 0.162 the speed reaches zero in ten frames, and the maximum stops it from turning
        // into a backward drift.
        h.Speed = std::max(0.0, h.Speed - 0.017);
    }
    return {1, 11, false};
}

namespace {
// The thrust's level segment swept from the record's position.
void SweepThrust(DungeonSession* s, int index, Player& h, int sinceWindUp) {
    MgRecord& r = s->mgs[index];
    const double X = r.targetX;
    int n = 1, kind = 0, variant = -1, count = 12;
    double value = 0.607 * X + 0.89;
    const uint8_t* status = nullptr;
    StSound* hitSound = nullptr;
    GetWeaponParams(r, &kind, &n, &variant, &count, &value, &status, nullptr, &hitSound, nullptr, nullptr);
    const int nn = std::max(n, 1);
    int D = WeaponRuleDamage(WeaponNumber(r.type), n, r.work1, r.power);
    // Weapons with a variant strike harder here: a damage of 10 becomes 14.
    if (variant >= 0) D = TruncToInt(D * 1.4);
    // In the first five frames of the thrust every step is tested singly. Later the nearest part
    // of the path, up to three steps, is crossed in one move.
    const int k = sinceWindUp <= 4 ? 0 : std::min(nn, 3);
    const int N = nn + k;
    const double stepX = r.work3 / N * std::cos(r.work2), stepY = r.work3 / N * std::sin(r.work2);
    double px = r.x, py = r.y, pz = r.z;
    // Tries: k steps at once, then one step each up to N, then one unmoved.
    for (int i = 0; i <= N - k + 1; ++i) {
        // With nn 5 and k 3, N is 8: one move of 3/8, five of 1/8, then a check in place. The
        // parts add up to the full length in work3.
        const double m = i == 0 ? k : i <= N - k ? 1.0 : 0.0;
        if (i == 0 && k == 0) continue;
        const int res = MoveAndCollide(s, r.ownerCode, index, px, py, pz, false, false, false, r.targetZ,
                                       stepX * m, stepY * m, 0.0, 0.15);
        if (res == kMoveWall || res == kMoveBelowFloor) break;
        if (res < 0 || res >= kSessionCharacterCount || !s->characters[res]) continue;
        MgHit hit;
        hit.full = res;
        hit.power = D;
        hit.kind = kind;
        hit.cooldown = count;
        hit.statusRecord = status;
        hit.x = px, hit.y = py, hit.z = pz;
        hit.heightWeight = 0.15;
        hit.reach = -100.0;
        hit.scale = 0.85;
        hit.knockback = value;
        hit.lift = 0.58 / (X + 0.85);
        hit.direction = h.BodyFacing;
        // Falls from 0.264 on the first hit towards 0.132 as work1 approaches n.
        hit.last = 0.132 * ((n - r.work1) / nn + 1.0);
        if (!DealMgHit(s, index, hit)) continue;
        if (hitSound) RequestSoundEffect(hitSound, true, px);
        // Recomputes D for the next victim; a false result ends the sweep.
        if (!ComputeWeaponDamage(&D, &h, s, r, 0)) break;
    }
}
}  // namespace

// Three phases by age: wind-up before W, the thrust for the 35 frames from W to E - 1, and
// recovery from E on. All lengths are recomputed each frame from the record, so targetY must stay
// unchanged during the move.
AttackTiming StepDashThrust(DungeonSession* s, int index, Player& h) {
    MgRecord& r = s->mgs[index];
    const WeaponGroups g = WeaponGroupsOf(r.type);
    const double T = r.targetY, X = r.targetX;
    const int Q = PlayerStatBlock.MagicWaitBonus;
    const int W = TimingValue(21 * T + 11 - Q), E = W + 35, V = TimingValue(12.6 * T + 11 - Q);
    const int t = r.type % 1000;
    if (r.age == 0) {
        const double P = static_cast<double>(V) + E;
        // Coming out of a combo step, the thrust skips part of its wind-up.
        const bool chained = h.state == 161 || h.state == 163 || h.state == 165;
        if (chained) {
            const double f = h.state == 161 ? 0.21 : h.state == 163 ? 0.77 : 0.48;
            // With W 32 and state 163 the age jumps to 24, leaving 8 frames. The cap at W - 1
            // matters because the thrust is set up only on the frame where age equals W.
            r.age = std::min(W - 1, TruncToInt(W * f));
            h.state = 188;
            h.PoseTimer = TruncToInt(P - (r.age - 1.2 - 2 * T));
            r.lifetime = TruncToInt((7 * T + 8) * 0.7 + P);
        } else {
            h.state = 181;
            // Negative during a full wind-up; the start of the thrust flips the sign. A chained
            // thrust gets a positive timer from the beginning.
            h.PoseTimer = TruncToInt(-P);
            r.lifetime = TruncToInt(7 * T + 8 + P);
        }
        h.z = kPlayerStandingZ;
        h.actionCode = 0x74000;
        h.Speed = 0.021;
        h.BodyFacing = h.facing = r.direction = h.MoveAngle;
        r.usePending = 1;
    }
    if (r.age < W) {
        TurnTowards(h.BodyFacing, h.MoveAngle, 0.0092);
        h.facing = r.direction = h.BodyFacing;
        // The speed decays over the last quarter of the wind-up, so the player nearly stands still
        // before the thrust.
        if (r.age >= TruncToInt(0.75 * W)) h.Speed *= 0.6;
    } else if (r.age < E) {
        // Sets the reach, the size and the hit count that SweepThrust reads further down in this
        // same frame, so it has to come first.
        if (r.age == W) {
            if (h.state == 181) h.state = 182;
            if (h.PoseTimer < 0) h.PoseTimer = -h.PoseTimer;
            h.actionCode = 0x75000;
            RequestUnplaced(Dash);
            PlayVoiceClipFromList();
            r.usePending = 0;
            r.work1 = 0.0;
            r.targetZ = 0.41 * X + 0.52;
            r.work3 = 0.89 * X + 0.95 + 0.2 * g.knuckle;
        }
        h.Speed = 0.14;
        // SweepThrust expects this heading in radians, while BodyFacing is in turns.
        r.work2 = h.BodyFacing * kTwoPiMg;
        if (DrawnFrame()) PlaceMapEffect(s, 3, 28000 + t, r.x, r.y, r.z, index, 0, false);
        if ((r.age - W) % 2 == 0) PlaceMapEffect(s, 1, 2028000 + t, r.x, r.y, r.z, index, 0, false);
        if ((r.age - W) % 12 == 0) PlaceMapEffect(s, 1, 28000, r.x, r.y, r.z, index, 4, false);
        if (r.power > 0.0) SweepThrust(s, index, h, r.age - W);
    } else {
        if (r.age == E) {
            h.actionCode = 0x73000;
            h.Speed = 0.03;
        }
        if (h.z > kPlayerStandingZ) {
            // The fall gets faster with each frame: nothing at E, then 0.012, 0.024 and 0.036, or
            // 0.072 after three frames.
            h.z -= 0.012 * (r.age - E);
            if (h.z <= kPlayerStandingZ) {
                // Setting the exact standing height makes the test above fail from now on, so the
                // landing object is spawned once.
                h.z = kPlayerStandingZ;
                h.Speed = 0.0;
                h.SpawnOwnedMg(s, 20100, 0, true, 1.0, r.x, r.y, r.z, r.targetX, r.targetY, r.targetZ);
            }
        }
        h.Speed = std::max(0.0, h.Speed - 0.0014);
    }
    return {W, E, false};
}
