// The weapon combo's wind-up objects and the strokes they release.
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
#include "dungeon/floor_search.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
// Every state other than 162-165 counts as step 1, so callers must check the range themselves.
int StepOfState(int state) {
    if (state == 162 || state == 163) return 2;
    if (state == 164 || state == 165) return 3;
    return 1;
}
// Indexed by step; entry 0 only pads the table.
constexpr int kStepState[4] = {0, 160, 162, 164};
}  // namespace

// Works out a step's frame counts from the scale T, the reduction Q and the boomerang share bm.
// The pose and lifetime build on the earlier counts, so the order matters. Step 3 with T 1, Q 2
// and bm 0 takes its wind-up from 9.8 and its active time from 15. The minimums keep both phases
// in being however large Q is.
ComboTimings ComboStepTimings(int step, double T, int Q, double bm) {
    ComboTimings c{};
    switch (step) {
    case 2:
        c.windUp = std::max(2, TimingValue(6.2 * T + 3 - Q));
        c.active = std::max(3, TimingValue((7 + 7 * bm) * T + 4 + 10 * bm - Q));
        // The subtraction can go below zero for a large T, so the end is held at least one frame
        // after the wind-up.
        c.end = c.windUp + std::max(1, TimingValue(c.active - 10 * T));
        c.pose = TimingValue(4 * T + 2 + c.active + c.windUp);
        c.lifetime = TimingValue(3 * T + 3 + c.pose);
        c.action = 0x65000;
        break;
    case 3:
        c.windUp = std::max(2, TimingValue(6.8 * T + 5 - Q));
        c.active = std::max(3, TimingValue((12 + 11 * bm) * T + 5 + 8 * bm - Q));
        c.end = c.windUp + std::max(1, TimingValue(0.15 * c.active));
        c.pose = TimingValue(15 * T + 7 + c.active + c.windUp);
        c.lifetime = TimingValue(9 * T + 13 + c.pose);
        c.action = 0x67000;
        break;
    default:
        c.windUp = std::max(2, TimingValue(7.2 * T + 2 - Q));
        c.active = std::max(3, TimingValue((5 + 5 * bm) * T + 3 + 11 * bm - Q));
        c.end = c.windUp + std::max(1, TimingValue(c.active - 13 * T));
        c.pose = TimingValue(6 * T + 6 + c.active + c.windUp);
        c.lifetime = TimingValue(6 * T + 6 + c.pose);
        c.action = 0x63000;
        break;
    }
    return c;
}

// Runs once per frame of the wind-up object. Age 0 picks the step from the state the player was
// in; later frames read it back from the state set then, and recompute the same timings.
AttackTiming StepComboAttack(DungeonSession* s, int index, Player& h) {
    MgRecord& r = s->mgs[index];
    const WeaponGroups g = WeaponGroupsOf(r.type);
    const int Q = PlayerStatBlock.MagicWaitBonus;
    if (r.age == 0) {
        int step = 1;
        // State 161 leads on to step 2 and 163 to step 3, while anything else starts the combo
        // anew. Knuckles coming from 150 or 151 skip straight to step 2.
        if (h.state == 161 || ((h.state == 150 || h.state == 151) && g.knuckle > 0.0)) step = 2;
        else if (h.state == 163) step = 3;
        h.state = kStepState[step];
        const ComboTimings c = ComboStepTimings(step, r.targetY, Q, g.boomerang);
        h.Speed = 0.0;
        h.z = kPlayerStandingZ;
        h.BodyFacing = h.facing = r.direction = h.MoveAngle;
        // The pitch is kept in turns while it is steered, and release turns it back into radians.
        r.work3 = PitchToAim(h, h.x, h.y, h.z) / kTwoPiMg;
        r.followOwner = 0;
        h.PoseTimer = c.pose;
        r.lifetime = c.lifetime;
        h.actionCode = c.action;
        if (step == 1) r.usePending = 1;
    } else if (h.state < 160 || h.state > 165) {
        // The player has left the combo states, so the object ends without releasing a stroke. The
        // return must follow at once, since r no longer refers to a live object.
        RemoveMg(s, index);
        return {-1, -1, true};
    }
    const int step = StepOfState(h.state);
    const ComboTimings c = ComboStepTimings(step, r.targetY, Q, g.boomerang);
    // Aim can be steered only during the wind-up; the stroke takes whatever heading and pitch it
    // ended with.
    if (r.age < c.windUp) {
        TurnTowards(h.BodyFacing, h.MoveAngle, 0.0162);
        h.facing = h.BodyFacing;
        TurnTowards(r.work3, PitchToAim(h, h.x, h.y, h.z) / kTwoPiMg, 0.0173);
    }
    const int t = r.type % 1000;
    const auto release = [&](int base) {
        // The hundred-thousands digit carries the step: base 2026000 at step 3 with t 12 gives
        // 2226012, which StepStroke reads as L 2. The base 2326000 gives L 3-5 for the second
        // strokes.
        const int n = SpawnMgAtMg(s, index, base + 100000 * (step - 1) + t, r.x, r.y, r.z, r.targetX, r.targetY,
                                  r.targetZ);
        if (MgRecord* m = MgAt(s, n)) {
            m->direction = h.BodyFacing;
            m->work3 = s->mgs[index].work3 * kTwoPiMg;
        }
    };
    if (r.age == c.windUp) {
        release(2026000);
        s->mgs[index].usePending = 0;
    }
    MgRecord& rr = s->mgs[index];
    if (rr.age >= c.windUp && rr.age < c.windUp + c.active) {
        int variant = -1;
        GetWeaponParams(rr, nullptr, nullptr, &variant, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr);
        // Some weapons release a second stroke, variant frames after the first. A variant outside
        // the active time, such as the default -1, releases none.
        if (variant >= 0 && variant < c.active && rr.age == c.windUp + variant) release(2326000);
    }
    if (rr.age < c.windUp || rr.age >= c.windUp + c.active) h.Speed = std::max(0.0, h.Speed - 0.017);
    // The mask drops the low 12 bits, so an action already in the 0x70000 group is left to run and
    // not restarted each frame.
    if (h.PoseTimer == 0 && (h.actionCode & ~0xFFF) != 0x70000) h.actionCode = 0x70000;
    return {c.windUp, c.end, false};
}

// L 0-2 are the first strokes of the three steps and L 3-5 the second ones, so s3 is the step
// counted from 0. The object follows the player and traces the weapon's path for hits.
AttackTiming StepStroke(DungeonSession* s, int index, Player& h) {
    MgRecord& r = s->mgs[index];
    const WeaponGroups g = WeaponGroupsOf(r.type);
    const int L = (r.type / 100000) % 10;
    const int s3 = L % 3;
    const double X = r.targetX, T = r.targetY;
    if (r.age == 0) {
        const ComboTimings c = ComboStepTimings(s3 + 1, T, PlayerStatBlock.MagicWaitBonus, g.boomerang);
        static constexpr int kAction[3] = {0x64000, 0x66000, 0x68000};
        h.actionCode = kAction[s3];
        h.Speed = s3 == 0 ? 0.12 : s3 == 1 ? 0.1 : 0.24 - 0.1 * g.boomerang;
        r.lifetime = c.active;
        PlaceMapEffect(s, 2, 26000 + r.type % 1000, r.x, r.y, L, index, 0, false);
        r.work2 = std::sqrt(std::pow(h.GetAimX(0.0) - h.x, 2) + std::pow(h.GetAimY(0.0) - h.y, 2) +
                            std::pow(h.GetAimZ(0.0) - h.z, 2));
        // Adds 60 frames after the stroke proper. Everything below that depends on the stroke's
        // length must take them off again, as strokeFrames does.
        r.lifetime += 60;
        r.work1 = 0.0;
    }
    r.x = h.x;
    r.y = h.y;
    r.z = kPlayerStandingZ;
    h.z = kPlayerStandingZ;
    h.Speed = std::max(0.0, h.Speed - 0.019);

    r.targetZ = 0.1 + 0.16 * X + 0.12 * g.sword + (0.09 * X + 0.03) * g.boomerang;
    double kb = s3 == 0 ? 0.07 : s3 == 1 ? 0.6 : 4.0;
    // Only the third step lets the weapon replace the default knockback.
    if (s3 == 2) GetWeaponParams(r, nullptr, nullptr, nullptr, nullptr, &kb, nullptr, nullptr, nullptr, nullptr,
                                 nullptr);
    const double gf = s3 == 2 ? 1.5 : 1.0;
    int n = 1, kind = 0;
    const uint8_t* status = nullptr;
    StSound* swing = nullptr;
    StSound* hitSound = nullptr;
    GetWeaponParams(r, &kind, &n, nullptr, nullptr, nullptr, &status, &swing, &hitSound, nullptr, nullptr);
    const double nn = std::max(n, 1);
    int d = 3;
    if (TruncToInt(r.work1) < n) GetComboStepDamage(r, L, &d);
    const int strokeFrames = r.lifetime - 60;
    if (r.power > 0.0 && strokeFrames > 0) {
        double bx, by, bz, vx, vy, vz;
        GetWeaponStrokePoint(r, L, static_cast<double>(r.age) / strokeFrames, &bx, &by, &bz, &vx, &vy, &vz);
        // A stroke point behind a wall, seen from the player, hits nothing, and neither does one
        // that is not a finite number.
        if (std::isfinite(bx) && std::isfinite(by) && IsLineClear(s, h.x, h.y, bx, by, false)) {
            double px = bx, py = by, pz = bz;
            for (int i = 0; i <= n && i <= kMaxTraceSteps; ++i) {
                // The movement is split into n equal parts, then a last pass tests without moving:
                // n 3 gives three thirds and one standing check.
                const double f = i < n ? 1.0 / nn : 0.0;
                const int res = MoveAndCollide(s, r.ownerCode, index, px, py, pz, false, false, false, r.targetZ,
                                               vx * f, vy * f, vz * f, 0.15);
                if (res == kMoveWall || res == kMoveBelowFloor) break;
                if (res < 0 || res >= kSessionCharacterCount || !s->characters[res]) continue;
                // The share of hits left weakens the later ones. With n 4 and work1 1 it is 0.75,
                // so the lift is scaled by 0.825 and last by 0.875.
                const double R = (n - r.work1) / nn;
                const double a = std::max(1.1, X), b = std::max(0.3, X), c2 = std::max(0.9, X);
                const double third = L == 2 ? 1.0 : 0.0;
                MgHit hit;
                hit.full = res;
                hit.power = d;
                hit.kind = kind;
                hit.cooldown = h.PoseTimer;
                hit.x = px, hit.y = py, hit.z = pz;
                hit.heightWeight = 0.15;
                hit.reach = -100.0;
                hit.scale = -0.5;
                hit.knockback = kb;
                hit.lift = (0.013 + 0.0028 * (b + 0.1) + (0.12 + 0.005 * c2) * third) * (0.3 + 0.7 * R) * gf;
                hit.direction = r.direction;
                hit.last = (0.123 + 0.052 * a + (0.08 + 0.025 * X) * third) * (0.5 + 0.5 * R);
                hit.statusRecord = status;
                const CharState& victim = *s->characters[res];
                // Copied before the hit, so the push below uses where the victim stood and need
                // not read the victim again.
                const double vx0 = victim.x, vy0 = victim.y;
                const double vw = victim.stats ? victim.stats->weight : 1.0;
                if (!DealMgHit(s, index, hit)) continue;
                if (g.boomerang == 0.0) {
                    const double hw = h.stats ? h.stats->weight : 1.0;
                    // Heavier victims push the player back, away from them. A weight of 1.8 or
                    // more against 1.0 gives 0.07 * 0.8 = 0.056; a lighter victim gives no push.
                    const double push = std::min(0.16, 0.07 * std::max(0.0, std::min(1.8, vw) - hw));
                    MovePolarOffsetByStep(h.BodyFacing, h.Speed, push, std::atan2(h.y - vy0, h.x - vx0));
                }
                if (hitSound) RequestSoundEffect(hitSound, true, px);
                // Updates the damage for the next victim, and a false result ends the trace.
                if (!ComputeWeaponDamage(&d, &h, s, r, L)) break;
            }
        }
    }
    if (strokeFrames > 0) {
        // Second strokes sound later: in a 20-frame stroke at frame 4 for L 0-2, but at frame 6
        // for L 3-5.
        const int soundAge = TruncToInt(strokeFrames * (L < 3 ? 0.2 : 0.34));
        if (r.age == soundAge) {
            if (L < 3) PlayVoiceClipByState(L);
            if (swing) RequestSoundEffect(swing, true, r.x + 1.7 * std::cos(kTwoPiMg * r.direction));
        }
    }
    // Falls on the last stroke frame, after its hits are done: with 15 stroke frames the lifetime
    // is 75 and this is age 14. The object then lives on without dealing damage.
    if (r.age == r.lifetime - 61) r.power = -1.0;
    return {-1, -1, false};
}
