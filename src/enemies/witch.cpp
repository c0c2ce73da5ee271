// The witch's data and behaviour (her drawing: witch_draw.cpp).
#include "enemies/witch.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {
// Drives a hovering caster that circles her target and casts through a linked rod. Once her hat
// has risen, Decide waits and then picks StartCast or NewCircle; NewCircle plans an arc and Fly
// follows it until she lands and decides again. The arc's centre is kept in knockDirection and
// knockLift, its end in DestX and DestY, and kindValue2 counts bumps. Most paths finish through
// Hover and End, which ease height and hat; End relies on the sway target and rate that Behave
// sets first in each call.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kRodId = 440;
constexpr double kRodDistance = 1.8;
constexpr double kUnderFloor = -150.0;
constexpr int kDecideFrames = 65;
constexpr int kCirclePoints = 40;
constexpr int kBumpLimit = 16;

void LoadVoices(const char* name, WitchVoice group, LOADDRAWER* progress) {
    char file[64];
    for (int i = 0; i < group.count; ++i) {
        const int entry = group.first + i;
        // Entries already filled are kept, so loading a second witch kind does not replace voices.
        // The progress step below still counts them, which keeps the number of steps constant.
        if (!SoundObjectTable[entry]) {
            std::snprintf(file, sizeof file, "N\\%s%d", name, i);
            SoundObjectTable[entry] = new (std::nothrow) StActiveSound("sound\\vo\\", file, &VoiceVolume);
        }
        if (progress) progress->Step();
    }
}
}  // namespace

// The array holds 8 voices but group.count is passed on whole, so a group must not be larger than
// 8. Clamping x first keeps the conversion to int within range.
void PlayWitchVoice(WitchVoice group, double x) {
    StSound* voices[8] = {};
    for (int i = 0; i < group.count && i < 8; ++i) voices[i] = SoundObjectTable[group.first + i];
    RequestPooledSoundPtr(voices, group.count, static_cast<int>(std::clamp(x, -1e6, 1e6)));
}

EDB_witch::EDB_witch(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 40;
    if (variant >= 0 && variant < kWitchVariants)
        LoadKindImages(WitchImages[variant], variant,
                       {{"N\\witch%02d\\hat_%04d.png", 0, 4},
                        {"N\\witch%02d\\w%d_%04d.png", 3, 6},
                        {"N\\witch%02d\\dmg%d_%04d.png", 2, 3}},
                       progress);
    LoadVoices("witch_laugh", kWitchLaugh, progress);
    LoadVoices("witch_mag", kWitchCast, progress);
    LoadVoices("witch_dmg", kWitchHurt, progress);
    LoadVoices("witch_rev", kWitchRecover, progress);
    LoadVoices("witch_dead", kWitchDeath, progress);
    LoadKindSounds({{kWitchAppearSound, "witchappear"}, {kWitchMoveSound, "witchmove"},
                    {kWitchRodSound, "witchweaponappear"}},
                   progress);
    if (id == 400) {
        CastChance = 0.8;
        CastTime = 70;
        // The 0 ends the list, which is why three powers are enough for it.
        const int spells[] = {19000, 19400, 19401, 0};
        for (int i = 0; i < 4; ++i) SpellList[i] = spells[i];
        for (int i = 0; i < 3; ++i) SpellPowers[i] = atk[i];
    } else if (id == 401) {
        ArriveDistance = 1.1;
        CastChance = 0.8;
        CastTime = 80;
        SpellList[0] = 2200;
        SpellPowers[0] = atk[0] / 100.0;
    }
}

Enemy* EDB_witch::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_witch>(this, slot); }

EnemyDB* MakeWitchDb(int id, LOADDRAWER* progress) {
    if (id - 400 < 0 || id - 400 >= kWitchVariants) return nullptr;
    return MakeKindDb<EDB_witch>(id, progress);
}

bool ENK_witch::SpawnSetup(DungeonSession* session, LOADDRAWER* progress) {
    z = 0.0;
    HatLift = 0.0;
    HatSway = 0.0;
    CircleRadius = 2.5;
    DestX = x;
    DestY = y;
    state = 0;
    LastBodyImage = -1;
    LastBodyMirror = 0;
    invulnerable = 1;
    SpellIndex = 0;
    const int variant = KindDb->ownerId - 400;
    if (variant < 0 || variant >= kWitchVariants) return true;
    // The link table is made before the rod is spawned into it. If the rod cannot be created, the
    // setup returns false.
    AllocLinks(1);
    const double a = KindUniform() * kTwoPi;
    return SpawnLinked(session, kRodId + variant, true, true, progress, x + kRodDistance * TableCos(a),
                       y + kRodDistance * TableSin(a), kUnderFloor) != nullptr;
}

bool ENK_witch::End(DungeonSession* session) {
    const int t = actionTimer;
    if (state <= -200 && hp <= 0) {
        if (t == 0) PlayWitchVoice(kWitchDeath, x);
    } else if (LastBodyImage != -1 && KindMod(t, 3) == 2) {
        PlaceMapEffect(session, 0, LastBodyMirror == 1 ? 50401 : 50400, x, y, z, LastBodyImage, 2, false);
    }
    HatSway += (swayTarget_ - HatSway) * swayRate_;
    return false;
}

bool ENK_witch::Hover(DungeonSession* session, double zt) {
    HatLift += (37.0 - HatLift) * 0.15;
    z += (zt - z) * 0.1;
    return End(session);
}

// Plans the next arc. A mix of 1 centres it near the aim point, a negative mix on her far side
// from it: with her at 0 and the aim at 5, mix -1.4 gives -7 before the random shift of 2.4.
// Returns true when there is no target and no arc was made.
bool ENK_witch::NewCircle(double mix) {
    if (!target) {
        actionCode = 0x5000;
        return true;
    }
    const double a = KindUniform() * kTwoPi;
    CircleRadius = KindUniform() * 1.1 + 2.1;
    const double ax = GetAimX(0.0), ay = GetAimY(0.0);
    const double cx = x + (ax - x) * mix + 2.4 * TableCos(a);
    const double cy = y + (ay - y) * mix + 2.4 * TableSin(a);
    knockDirection = cx;
    knockLift = cy;
    double best = -1.0;
    // Takes the farthest of 40 points on the circle from the aim point as the goal. With mix 1 the
    // centre is 2.4 away, so a radius of 2.1 puts the goal about 4.5 from the target.
    for (int i = 0; i < kCirclePoints; ++i) {
        const double px = cx + CircleRadius * TableCos(kTwoPi * i / kCirclePoints);
        const double py = cy + CircleRadius * TableSin(kTwoPi * i / kCirclePoints);
        const double d = std::hypot(px - ax, py - ay);
        if (d > best) {
            best = d;
            DestX = px;
            DestY = py;
        }
    }
    // Stays 0 in flight; Fly restores it on arrival, and Behave does so at the start of an action.
    radius = 0.0;
    // Marks the arc as planned: Engaged calls NewCircle while the timer is below 100 and Fly from
    // then on.
    actionTimer = 100;
    kindValue2 = 0;
    invulnerable = 30;
    RequestKindSoundNear(kWitchMoveSound, x, y);
    return false;
}

bool ENK_witch::Fly(DungeonSession* session) {
    const double cx = knockDirection, cy = knockLift, r = CircleRadius;
    const double a0 = std::atan2(y - cy, x - cx) / kTwoPi;
    const double a1 = std::atan2(DestY - cy, DestX - cx) / kTwoPi;
    // A share of the remaining angle, so she slows toward the goal: a gap of 0.25 turn gives a
    // step of 0.0035.
    const double step = std::min(TurnDifference(a0, a1) * 0.014, 0.012);
    // Her place is rebuilt from centre and radius, so the first call sets her on the circle at her
    // present bearing, whatever her distance from the centre was.
    x = cx + r * TableCos(kTwoPi * (a0 + step));
    y = cy + r * TableSin(kTwoPi * (a0 + step));
    facing = GetAimAngle(0.0);
    const double zt = 0.9 + 0.37 * TableCos(kTwoPi * actionTimer / 125.0);
    const double toDest = std::hypot(DestX - x, DestY - y);
    if (ActionBand(*this) == 0x3000) {
        // In this band kindValue2 counts frames with contact, and 16 of them end the flight early.
        // It is then cleared and reused below to count calls, which limits the landing glide to
        // 16.
        if (contact != -1) ++kindValue2;
        if (toDest < KindDb->ArriveDistance || kindValue2 >= kBumpLimit) {
            kindValue2 = 0;
            actionCode = 0x4000;
            radius = KindDb->radius;
            if (invulnerable > 0) invulnerable = 0;
        }
        return Hover(session, zt);
    }
    if (++kindValue2 >= kBumpLimit || toDest < 0.2) {
        DestX = x;
        DestY = y;
        actionCode = 0x5000;
        return true;
    }
    return Hover(session, zt);
}

bool ENK_witch::StartCast(DungeonSession* session) {
    actionTimer = 0;
    const double zt = 0.9 + 0.37 * TableCos(0.0);
    // Without a rod there is nothing to cast through, so she goes back to deciding.
    if (CountLinks() == 0) {
        actionCode = 0x5000;
        return Hover(session, zt);
    }
    actionCode = 0x10000;
    const EDB_witch& db = *KindDb;
    const int spell = db.SpellList[SpellIndex];
    const double power = db.SpellPowers[SpellIndex];
    const int charge = std::clamp(db.CastTime + 1, 0, 255);
    // Packs spell and charge time into one number; the clamp to 255 keeps the charge out of the
    // spell's bits. Spell 19000 with CastTime 70 gives 0x54A3847, whose last byte 0x47 is 71.
    const int type = 0x5000000 + spell * 256 + charge;
    const bool circle = spell >= 19000 && spell <= 19999;
    for (int i = 0; i < links->entryCount; ++i) {
        Enemy* rod = links->entries[i].part;
        if (!rod) continue;
        if (circle) rod->FireMg(session, type, -1, 0, power, 3.0, 0.0, 0.0);
        else rod->FireMg(session, type, 0, 0, power, 0.0, 0.0, 0.0);
    }
    PlayWitchVoice({kWitchCast.first, circle ? 4 : kWitchCast.count}, x);
    // The bound is tested before the list is read. For id 400 the index goes 0, 1, 2 and back to
    // 0.
    if (++SpellIndex >= 4 || db.SpellList[SpellIndex] == 0) SpellIndex = 0;
    return Hover(session, zt);
}

bool ENK_witch::Decide(DungeonSession* session) {
    facing += TurnDifference(facing, GetAimAngle(0.0)) * 0.15;
    WrapTurnInPlace(facing);
    const int t = actionTimer;
    const double zt = 0.9 + 0.37 * TableCos(kTwoPi * t / 125.0);
    if (t < kDecideFrames) return Hover(session, zt);
    // Close to the target she flies without drawing a random number; farther off CastChance
    // decides.
    if (AimDistance(*this) > KindDb->NearDistance && KindUniform() < KindDb->CastChance) return StartCast(session);
    // Set before the call, because NewCircle replaces it with 0x5000 when there is no target.
    actionCode = 0x3000;
    if (NewCircle(1.0)) return true;
    return Hover(session, zt);
}

bool ENK_witch::Engaged(DungeonSession* session) {
    const int t = actionTimer;
    double zt = 0.9 + 0.37 * TableCos(kTwoPi * t / 125.0);
    switch (ActionBand(*this)) {
    case 0x0000:
        // Aims at 38 so that the easing really crosses the 37 tested below; the cap of 0.6 keeps
        // the start of the rise even.
        HatLift += std::min((38.0 - HatLift) * 0.045, 0.6);
        if (HatLift > 37.0) {
            PlayWitchVoice(kWitchLaugh, x);
            actionCode = 0x1000;
            return true;
        }
        z += (zt - z) * 0.1;
        return End(session);
    case 0x1000:
        actionCode = 0x5000;
        invulnerable = 0;
        return Hover(session, zt);
    case 0x3000:
    case 0x4000:
        if (!target) return Decide(session);
        if (t < 100) return NewCircle(1.0) || Hover(session, zt);
        return Fly(session);
    case 0x5000: return Decide(session);
    case 0x6000:
        zt += 0.3;
        if (t >= 60) {
            // Restarts the timer so that Decide waits its full 65 frames after the recovery.
            actionTimer = 0;
            actionCode = 0x5000;
        }
        return Hover(session, zt);
    case 0x10000:
        if (t == 0) return StartCast(session);
        if (t >= KindDb->CastTime) {
            actionCode = 0x5000;
            return true;
        }
        return Hover(session, zt);
    default: return Hover(session, zt);
    }
}

bool ENK_witch::Behave(DungeonSession* session) {
    const int band = ActionBand(*this);
    if (band == 0) {
        swayTarget_ = 0.0;
        swayRate_ = 0.08;
    } else {
        // A 42-frame swing whose phase depends on the id, so that witches do not sway together.
        swayTarget_ = TableCos(kTwoPi * KindMod(PlayFrame + 8LL * id, 42) / 42.0) * 0.06283185307179587;
        swayRate_ = band == 0x6000 ? 0.08 : 0.3;
    }
    const int t = actionTimer;
    if (state < 0) {
        if (state >= -209 && state <= -200 && t == 0) PlayWitchVoice(kWitchHurt, x);
        if (state >= -219 && state <= -210) {
            if (t == 0) PlayWitchVoice(kWitchHurt, x);
            if (z <= 0.0) {
                // On the ground the fall moves on by bands: 0x25000 to 0x26000 at once, then to
                // 0x27000 when the slide has slowed below 0.1 and knockLift is at least 9.
                if (band == 0x25000) actionCode = 0x26000;
                else if (band == 0x26000 && knockSpeed < 0.1 && knockLift >= 9.0) actionCode = 0x27000;
            }
        }
        return End(session);
    }
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        const double s = KindMod(static_cast<long long>(id) + PlayFrame, 2) == 1 ? 1.0 : -1.0;
        // After a heavy knock she hovers in 0x6000 with the hat thrown 72 degrees aside; after a
        // light one she flees at once on an arc away from the target. The side alternates with id
        // and frame.
        if (actionCode >= 0x25000) {
            PlayWitchVoice(kWitchRecover, x);
            actionCode = 0x6000;
            HatSway = s * 0.4 * kPi;
        } else {
            actionCode = 0x3000;
            HatSway += s * 0.14 * kPi;
            if (NewCircle(-1.4)) return true;
            return Fly(session);
        }
    }
    if (actionTimer == 0) {
        // An arc cut short would otherwise leave the radius at 0.
        radius = KindDb->radius;
        if (state < 100) {
            actionCode = 0;
        } else if (ActionBand(*this) == 0) {
            RequestKindSoundNear(kWitchAppearSound, x, y);
            facing = GetAimAngle(0.0);
            DestX = x;
            DestY = y;
        }
    }
    if (state < 100) {
        if (HatLift <= 0.0 && z <= 0.0) return true;
        // The hat sinks faster as the action goes on: 0.1 at timer 0, up to 0.4 from timer 15.
        HatLift = std::max(0.0, HatLift - std::min(0.4, 0.1 + 0.02 * actionTimer));
        z += (0.0 - z) * 0.1;
        return End(session);
    }
    return Engaged(session);
}
