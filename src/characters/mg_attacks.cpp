// The common frame rules of the heroine's attack objects and the punch.
#include "characters/mg_attacks.h"

#include "characters/mg_behaviours.h"
#include "core/angle.h"
#include "characters/mg_motion.h"
#include "characters/mg_spell_common.h"
#include "characters/player.h"
#include "core/rounding.h"
#include "core/voices.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
// Runs one heroine attack object per frame. UpdateHeroineAttackMg checks the owner and her state,
// picks a step function by the type's thousands, then uses the wind-up and end ages that step
// returns to advance her state and finish the action. StepPunch is the step defined here: it poses
// her at age 0 and strikes once at the wind-up age. Steps and dispatcher share the record's age,
// power and lifetime, and a power of -1 marks an attack that is over.
NamedSound HiPunch{"hi_punch00"};
NamedSound SwingPunch{"swing_punch00"};

bool IsHeroineAttackOwner(DungeonSession* s, const MgRecord& r) {
    return r.ownerCode == 0 && s->player && s->characters[0] == s->player;
}
}  // namespace

WeaponGroups WeaponGroupsOf(int type) {
    const int t = type % 1000;
    WeaponGroups g;
    g.knuckle = t >= 1 && t <= 99 ? 1.0 : 0.0;
    g.sword = t >= 301 && t <= 399 ? 1.0 : 0.0;
    g.boomerang = t >= 401 && t <= 499 ? 1.0 : 0.0;
    return g;
}

double PitchToAim(const Player& h, double x, double y, double z) {
    if (!h.target) return 0.0;
    return std::atan2(h.GetAimZ(0.0) - z, std::hypot(h.GetAimX(0.0) - x, h.GetAimY(0.0) - y));
}

AttackTiming StepPunch(DungeonSession* s, int index, Player& h) {
    MgRecord& r = s->mgs[index];
    const WeaponGroups g = WeaponGroupsOf(r.type);
    // Here targetX and targetY carry attack parameters, not a position: targetY gives the wind-up
    // and targetX scales the knuckle reach.
    AttackTiming at{TimingValue(r.targetY), 2};
    if (r.age == 0) {
        r.lifetime = 16;
        h.state = 150;
        h.z = kPlayerStandingZ;
        h.actionCode = 0x60000;
        h.PoseTimer = 9;
        h.BodyFacing = h.facing = h.MoveAngle;
    }
    // This test follows the age 0 block because a wind-up of 0 runs both in one frame, and the
    // blow needs the BodyFacing set there.
    if (r.age == at.windUp) {
        h.actionCode = 0x61000;
        r.followOwner = 0;
        r.targetZ = 0.24;
        const double reach = 0.58 + 0.29 * g.knuckle * r.targetX;
        // Power 1 gives 10 and power 2 gives 25, where the cap holds, so power 3 also gives 25.
        // AttackStrength then scales the result, after the cap.
        const int p = TruncToInt(std::min(25.0, 10.0 * ((r.power - 1.0) * 1.5 + 1.0)) * h.AttackStrength);
        const double heading = h.BodyFacing * kTwoPiMg;
        const double pitch = PitchToAim(h, h.x, h.y, h.z);
        if (r.power > 0.0) {
            // The probe touches where it starts: the second try, unmoved, is the fist's reach.
            double px = r.x, py = r.y, pz = r.z;
            for (int attempt = 0; attempt < 2; ++attempt) {
                const double d = attempt == 0 ? reach : 0.0;
                const int struck = MoveAndCollide(s, r.ownerCode, index, px, py, pz, true, false, false, 0.24,
                                                  d * std::cos(heading) * std::cos(pitch),
                                                  d * std::sin(heading) * std::cos(pitch), d * std::sin(pitch), 0.18);
                MgHit hit;
                hit.full = struck;
                hit.power = p;
                hit.cooldown = h.PoseTimer;
                hit.x = px, hit.y = py, hit.z = pz;
                hit.heightWeight = 0.18;
                hit.reach = -100.0;
                hit.scale = -0.5;
                hit.knockback = 0.04;
                hit.lift = 0.032;
                hit.direction = h.BodyFacing;
                hit.last = 0.05;
                // A miss goes on to the second try; a landed blow ends the loop, so one punch
                // deals at most one hit.
                if (!DealMgHit(s, index, hit)) continue;
                HiPunch.Request(r.x);
                if (struck >= 0 && struck < kSessionCharacterCount && s->characters[struck]) {
                    const CharState& v = *s->characters[struck];
                    const double vw = v.stats ? v.stats->weight : 1.0, hw = h.stats ? h.stats->weight : 1.0;
                    // Recoil grows with the victim's weight: at equal weights of 1 it is 0.022,
                    // against 2.5 it is 0.187, and a victim at or below 0.8 of her weight gives
                    // none.
                    const double push = std::clamp((std::min(2.5, vw) - 0.8 * hw) * 0.11, 0.0, 0.22);
                    MovePolarOffsetByStep(h.BodyFacing, h.Speed, push, std::atan2(h.y - v.y, h.x - v.x));
                }
                // Only a landed blow tires her, after p was computed. From 1.0 bare hands fall to
                // 0.46, then about 0.21, then the floor of 0.18; a knuckle falls only to 0.84.
                h.AttackStrength = std::max(0.18, 0.46 * h.AttackStrength + 0.38 * g.knuckle);
                break;
            }
        }
        SwingPunch.Request(r.x);
        PlayVoiceClip0To2();
        PlaceMapEffect(s, 2, 25000 + r.type % 1000, h.x, h.y, 1.0, index, 0, false);
    }
    h.Speed = std::max(0.0, h.Speed - 0.018);
    return at;
}

void UpdateHeroineAttackMg(DungeonSession* s, int index, const MgOwner&) {
    MgRecord& r = s->mgs[index];
    if (r.type >= 29000 && r.type <= 29999) return;
    if (!IsHeroineAttackOwner(s, r)) {
        RemoveMg(s, index);
        return;
    }
    Player& h = *s->player;
    // Must precede the step: a finished attack, or one whose owner left states 0 to 199, must not
    // pose her or strike again.
    if (r.power <= -1.0 || h.state < 0 || h.state > 199) {
        r.power = -1.0;
        return;
    }
    if (r.followOwner) r.direction = h.BodyFacing;
    AttackTiming at;
    const int band = r.type >= 2000000 ? 0 : r.type / 1000;
    switch (band) {
    case 25: at = StepPunch(s, index, h); break;
    case 26: at = StepComboAttack(s, index, h); break;
    case 27: at = StepSlide(s, index, h); break;
    case 28: at = StepDashThrust(s, index, h); break;
    default: at = StepStroke(s, index, h); break;
    }
    if (at.removed || r.type == 0) return;
    // Hyper skips the wind-up by moving the age forward and handing the record back to UpdateMgs.
    // The return keeps the code below from using timings taken before the jump.
    if (h.hyper && r.age < at.windUp) {
        r.age = at.windUp;
        UpdateMgs(s, index);
        return;
    }
    // With wind-up 6 and end 20 the state advances at age 20, or at 13 when hyper is 1, since the
    // span of 14 is halved.
    if (r.age - at.windUp == (at.end - at.windUp) / (h.hyper + 1)) ++h.state;
    if (r.age == at.end) {
        r.followOwner = 0;
    } else if (r.age == r.lifetime - 1) {
        if (r.type >= 25000 && r.type <= 29999) {
            ResetPlayerPose(&h);
            h.ForgetMg(s, index, true);
            // The record outlives the action by 50 frames, but its power of -1 makes later calls
            // leave early.
            r.lifetime += 50;
        }
        r.power = -1.0;
    }
}
