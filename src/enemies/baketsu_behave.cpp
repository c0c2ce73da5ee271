// The BAKETSU's state machine: poise, pauses, walk, slam, volley, grab and
// hold, rushes, wall recoil and collapse. Each call ends with the posture
// step (baketsu_posture.cpp) unless it returns early.
#include "enemies/baketsu.h"

#include "characters/mg_contact.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kCannonId = 6040;
constexpr int kBodyOwner = -65536;      // added to the slot: hits the heroine only
constexpr int kOwnerHitsAll = 196608;  // added to the slot: hits enemies too, never the BAKETSU
}  // namespace

// Plays one voice out of a run of count consecutive table entries, counted from kBkFirstVoice +
// first. The array has kBkVoiceCount slots, so count must not exceed that. x is clamped before the
// cast because converting a double outside the int range is undefined.
void ENK_BAKETSU::Voice(int first, int count) {
    StSound* run[kBkVoiceCount] = {};
    for (int i = 0; i < count; ++i) run[i] = SoundObjectTable[kBkFirstVoice + first + i];
    RequestPooledSoundPtr(run, count, static_cast<int>(std::clamp(x, -1e9, 1e9)));
}

void ENK_BAKETSU::Shake(DungeonSession* session, double amplitude, int frames) {
    PlaceMapEffect(session, 3, 3010, amplitude, amplitude, 0.0, frames, 0, false);
}

void ENK_BAKETSU::FootFall(DungeonSession* session, int foot) {
    PlaceMapEffect(session, 0, 383, Feet[foot][0], Feet[foot][1], 0.0, 20, 0, true);
    RequestKindSound(kBkFootSound, x);
}

// Covers states 100 to 199. A true result means there is no target, and Behave then returns at
// once without the posture step. State 101 keeps the actionCode it came with, while the others
// drop to the idle band. Low() cuts the pause short at tick 70 and leads to a rush, except in 191
// and 192, which wait out the full 120 ticks.
bool ENK_BAKETSU::Pause(DungeonSession* session) {
    (void)session;
    if (actionTimer == 0) {
        if (state != 101) actionCode = 0;
        shakeX = shakeY = 0;
    }
    if (!target) return true;
    // The slot number staggers the voice, so several in one room don't speak together: id 7 speaks
    // at tick 5, id 8 at tick 10.
    if (state == 101 && actionTimer == (id - 6) * 5) Voice(0, 1);
    if (actionTimer == 70 && state != 191 && state != 192 && Low()) {
        state = 400;
        actionTimer = -1;
    } else if (actionTimer >= 120) {
        // Set to -1, not 0, because the next state's entry block tests for 0 and the timer still
        // has to advance by one before that state starts.
        actionTimer = -1;
        // 191 follows a volley and leads to walk 201, which can't start another volley; the rest
        // lead to walk 200, which can.
        state = state == 191 ? 201 : 200;
    }
    return false;
}

void ENK_BAKETSU::Walk(DungeonSession* session) {
    // knockSpeed is borrowed as a sign here: +1 waits for Gait to fall below -0.6, -1 for it to
    // rise above 0.6. Flipping it with the sound gives one footfall per swing, however long Gait
    // stays past the threshold.
    double& stride = knockSpeed;
    if (actionTimer == 0) {
        actionCode = 0x1000;
        stride = 1.0;
    }
    const double aim = GetAimAngle(0.0);
    TurnTowards(facing, aim, 0.007);
    x += 0.045 * std::cos(kTwoPi * facing);
    y += 0.045 * std::sin(kTwoPi * facing);
    const double dx = x - GetAimX(0.0), dy = y - GetAimY(0.0), dz = z + radius - GetAimZ(0.0);
    // Distance is measured in body scales, so a larger body attacks from farther away: at
    // BodyScale 1.5 the limit of 3.2 means 4.8 units.
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz) / BodyScale;
    if (d < 3.2 && std::fabs(TurnDifference(facing, aim)) < 0.02) {
        // Resetting the timer and leaving state 200 here also shuts out the volley and timeout
        // checks below, so a close attack wins over both.
        actionTimer = -1;
        state = Low() ? 320 : 300;
    }
    if (state == 200 && links && CountLinks() < links->entryCount) {
        state = 310;
        actionTimer = -1;
    }
    if (actionTimer >= 600) {
        state = 190;
        actionTimer = -1;
    }
    if (stride < 0.0 && Gait > 0.6) {
        stride = 1.0;
        FootFall(session, 0);
    } else if (stride > 0.0 && Gait < -0.6) {
        stride = -1.0;
        FootFall(session, 1);
    }
}

void ENK_BAKETSU::Slam(DungeonSession* session) {
    // The three knock fields hold the hand position of the previous tick. They are read from tick
    // 42 on and written at the end of each call, so the last line of this method must stay after
    // the attack spawn.
    double* last[3] = {&knockSpeed, &knockDirection, &knockLift};
    const double* hand = Arms[0].Hand;
    if (actionTimer == 0) {
        actionCode = 0x5000;
        Shake(session, 1.0, 3);
        facing = GetAimAngle(0.0);
        Voice(5, 4);
    }
    // Clock of the strike: -42 on entry, 0 at tick 42. AnimateBody reads the same value in band
    // 0x6000, so hand motion and hits stay in step. Hits spawn from 0 to 16, the bullet ring
    // follows at 17 (tick 59), and the rest up to tick 160 is recovery.
    kindValue1 = actionTimer - 42;
    if (kindValue1 < 0 && actionTimer % 3 == 0)
        PlaceMapEffect(session, 3, 53000, hand[0], hand[1], hand[2], BaketsuImages[kBaketsuShockwave], 0, false);
    if (kindValue1 == 0) actionCode = 0x6000;
    if (kindValue1 >= 0 && kindValue1 <= 16)
        SpawnOwnedMg(session, 10500, id + kBodyOwner, true, GetAttackFactor() * 200.0, *last[0], *last[1], *last[2],
                     hand[0], hand[1], hand[2]);
    if (kindValue1 == 17) {
        Shake(session, 10.0, 12);
        SpawnBulletRing(id, session, 0, GetAttackFactor() * 55.0, hand[0], hand[1]);
    }
    if (actionTimer >= 160) {
        state = 190;
        actionTimer = -1;
    }
    if (kindValue1 < 17 || actionTimer % 5 == 0)
        PlaceMapEffect(session, 1, 53001, hand[0], hand[1], hand[2], BaketsuImages[kBaketsuHand], 0, false);
    for (int i = 0; i < 3; ++i) *last[i] = hand[i];
}

void ENK_BAKETSU::Volley(DungeonSession* session) {
    double& recoil = knockSpeed;
    if (actionTimer == 0) {
        actionCode = 0x7000;
        facing = GetAimAngle(0.0);
        recoil = 0.0;
        shakeX = 0;
        Voice(1, 4);
    }
    if (actionTimer >= 40) {
        double s = std::trunc(3.0 * std::cos(kTwoPi * actionTimer / 1.81));
        // From tick 70 the shake grows as a warning of the shot: a value of 2 becomes trunc(4.6) =
        // 4.
        if (actionTimer >= 70) s = std::trunc(s * 2.3);
        shakeX = static_cast<int8_t>(s);
    }
    if (actionTimer == 100) {
        Enemy* ball = SpawnLinked(session, kCannonId, true, false, nullptr, Arms[0].Hand[0], Arms[0].Hand[1], 0.0);
        if (ball) {
            // The last digit of state is the shot number and fans the shots out: 310 fires at
            // facing - 0.1 turns, 311 at facing + 0.1, 312 at + 0.3 and 313 at + 0.5.
            ball->facing = facing - 0.1 + (state % 10) * 0.2;
            RequestPoolSound("mg_lumpshot", x);
            recoil = 0.4;
        }
        ++state;
        // Restarting at 30 skips the entry block, so facing and the pose are kept between shots,
        // and the next shot comes 70 ticks later. The state advances even when no ball could be
        // spawned.
        actionTimer = 30;
        // Two shots end the volley at state 312 unless Low() holds at that moment; then it goes on
        // to four and ends at 314.
        if ((state == 312 && !Low()) || state >= 314) {
            state = 191;
            actionTimer = -1;
        }
    }
    if (recoil > 0.0) {
        // recoil shrinks before it is used, and the min stops it at exactly 0. From 0.4 the steps
        // are 0.375, 0.35 and so on, about 3 units in all over 16 ticks if the volley goes on that
        // long.
        recoil -= std::min(recoil, 0.025);
        x -= std::cos(kTwoPi * facing) * recoil;
        y -= std::sin(kTwoPi * facing) * recoil;
    }
}

void ENK_BAKETSU::Grab(DungeonSession* session) {
    double& heldY = knockDirection;
    if (actionTimer == 0) {
        actionCode = 0x8000;
        facing = GetAimAngle(0.0);
        knockSpeed = heldY = 0.0;
        Voice(5, 4);
    }
    // Clock of the lunge: below 0 it winds up and still turns slowly, 0 to 9 moves 0.28 a tick
    // (2.8 units in all) along a fixed facing, 10 spawns the catching hit, and 35 ends a miss.
    kindValue1 = actionTimer - 48;
    if (kindValue1 < 0) {
        TurnTowards(facing, GetAimAngle(0.0), 0.0025);
        if (actionTimer % 3 == 0) {
            for (const BaketsuArm& a : Arms)
                PlaceMapEffect(session, 3, 53000, a.Hand[0], a.Hand[1], a.Hand[2], BaketsuImages[kBaketsuShockwave], 0,
                               false);
        }
    }
    if (kindValue1 == 0) actionCode = 0x9000;
    if (kindValue1 >= 0 && kindValue1 <= 9) {
        x += 0.28 * std::cos(kTwoPi * facing);
        y += 0.28 * std::sin(kTwoPi * facing);
    }
    if (kindValue1 == 10) {
        Shake(session, 10.0, 12);
        SpawnOwnedMg(session, 10000, id, true, GetAttackFactor() * 100.0, 0.25, 0.0, -100.0, 1.25 * BodyScale, 1.8,
                     3.0);
        RequestKindSound(kBkSwingSound, x);
    }
    // The hold starts with the frame after the catch, so she keeps the
    // catch's pose for a frame.
    if (state == 321) Hold(session);
    if (lastVictim) {
        // The first test keeps a character that is already held from being grabbed again.
        // lastVictim is cleared whether or not the grab succeeds, so one hit gives one attempt.
        if (GetGrabbedCharacter(session, lastVictim) != lastVictim &&
            lastVictim->BeGrabbed(session, this, 80, 0x21000, false)) {
            state = 321;
            RequestPoolSound("mg_deathact", x);
        }
        lastVictim = nullptr;
    }
    // The timeout applies to 320 alone. Once 321 is reached, Hold decides when the grab ends.
    if (state == 320 && kindValue1 == 35) {
        state = 190;
        actionTimer = -1;
    }
    if (kindValue1 < 10 || actionTimer % 3 == 0) {
        for (const BaketsuArm& a : Arms) {
            // While holding, a hand whose y is larger than the held character's goes to effect
            // group 3 and the other to group 1, so the two hands can lie on either side of her.
            const int group = state == 321 && a.Hand[1] > heldY ? 3 : 1;
            PlaceMapEffect(session, group, 53001, a.Hand[0], a.Hand[1], a.Hand[2], BaketsuImages[kBaketsuHand], 0,
                           false);
        }
    }
}

// Runs inside Grab after the catch, in squeeze cycles of 39 ticks. A false result from
// PlaceCharacterAround ends the hold and returns before h is used again.
void ENK_BAKETSU::Hold(DungeonSession* session) {
    double& heldY = knockDirection;
    CharState* h = GetGrabbedCharacter(session, nullptr);
    if (h) heldY = h->y;
    const int r = actionTimer % 39;
    if (r == 0) {
        // The timer jumps ahead by 0 to 19 ticks, so squeezes come 20 to 39 ticks apart. r was
        // taken before the jump, so this tick still counts as r == 0 below and passes the 25.0.
        actionTimer += static_cast<int>(NextRandom() % 20);
        RequestPoolSound("hitpress", x);
        PlaceMapEffect(session, 3, 3002, 50.0, 0.0, 0.0, 4, 0, false);
        Shake(session, 6.0, 5);
        Shake(session, 2.0, 30);
    }
    shakeX = static_cast<int8_t>(std::trunc(3.0 * std::cos(kTwoPi * actionTimer / 1.9)));
    const double* hand = Arms[0].Hand;
    const double reach = std::hypot(hand[0] - x, hand[1] - y) + 0.12;
    const int pose = 0x20000 + 0x1000 * (RandomTable[KindMod(actionTimer, kRandomTableSize)] % 2);
    if (!PlaceCharacterAround(session, h, this, reach, BodyYaw, hand[2], r == 0 ? 25.0 : 0.0, pose, nullptr)) {
        state = 190;
        actionTimer = -1;
        return;
    }
    // The held character's shake fades over 12 ticks: amplitude 8 at r = 0, 4 at r = 6, gone at r
    // = 12.
    if (r < 12)
        h->shakeX = static_cast<int8_t>(
            std::trunc(h->shakeX + 8.0 * (12 - r) / 12.0 * std::cos(kTwoPi * kindValue1 / 1.9)));
}

// Aims for 50 ticks, then runs while still steering until tick 65; after that the direction is
// fixed. The run has no time limit of its own and goes on until a wall contact or a state change
// from outside this method.
void ENK_BAKETSU::Rush(DungeonSession* session) {
    double& speed = knockSpeed;
    if (actionTimer == 0) {
        actionCode = 0;
        z = 0.0;
        speed = 0.0;
        if (state == 400) Voice(9, 2);
    }
    if (actionTimer < 65) {
        facing += TurnDifference(facing, GetAimAngle(0.0)) * 0.12;
        WrapTurnInPlace(facing);
    }
    kindValue1 = actionTimer - 50;
    if (kindValue1 < 0) return;
    if (kindValue1 == 0) {
        RequestKindSound(kBkFootSound, x);
        actionCode = 0x10000;
    }
    if (kindValue1 >= 20 && kindValue1 % 10 == 0)
        SpawnOwnedMg(session, 10002, id + kOwnerHitsAll, true, GetAttackFactor() * 170.0, 0.25, 0.0, 5.0,
                     0.7 * BodyScale, 2.0, 10.0);
    if (contact == -3) {
        Shake(session, 14.0, 10);
        PlaceMapEffect(session, 1, 384, x, y, 7.5, 20, 0, false);
        PlaceMapEffect(session, 1, 384, x, y, 6.0, 20, 17, true);
        // Adding 11 both selects the recoil and counts the rushes. 400 becomes 411, which
        // WallRecoil sends back to 401; that becomes 412, which goes to pause 192. So a series is
        // two rushes long.
        state += 11;
        actionTimer = -1;
        RequestKindSound(kBkHitWallSound, x);
        return;
    }
    MoveToward(speed, 2.3, 0.0057);
    x += std::cos(kTwoPi * facing) * speed;
    y += std::sin(kTwoPi * facing) * speed;
}

// Slides back from 0.15 a tick, losing 0.005 each time, so it stands still after 30 ticks and
// about 2.2 units. The rest of the 145 ticks is an opening. True means there is no target left.
bool ENK_BAKETSU::WallRecoil(DungeonSession*) {
    double& speed = knockSpeed;
    if (actionTimer == 0) {
        actionCode = 0x30000;
        speed = 0.15;
        z = 0.0;
    }
    MoveToward(speed, 0.0, 0.005);
    x -= std::cos(kTwoPi * facing) * speed;
    y -= std::sin(kTwoPi * facing) * speed;
    if (actionTimer >= 145) {
        if (!target) return true;
        actionTimer = -1;
        state = state >= 412 ? 192 : state - 10;
    }
    return false;
}

// Runs the whole defeat: HandleDefeat once at tick 0, smoke from tick 120, and at tick 200 state
// -250 with a true result, which makes Behave return before the posture step.
bool ENK_BAKETSU::Collapse(DungeonSession* session) {
    if (actionTimer == 0) {
        HandleDefeat(session);
        Voice(15, 2);
        actionCode = 0x90000;
        PlaceMapEffect(session, 2, 53039, x, y, Arms[0].Hand[2], id, 0, true);
        RequestPoolSound("explode01", x);
    }
    if (actionTimer >= 120) {
        const double S = BodyScale, h0 = stats ? stats->radius : 0.0;
        for (int i = 1; i <= 2; ++i) {
            // One table value feeds all the offsets. The different moduli (73, 76, 85, 95) spread
            // it over x, y, z and size, and dividing by i sets the second puff apart from the
            // first. Offsets run from -1.5 up to just under 1.5 body scales.
            const int q = RandomTable[KindMod(13LL * id + actionTimer, kRandomTableSize)] / i;
            PlaceMapEffect(session, 3, 571 + q % 2, x + ((q % 73) / 73.0 * 3.0 - 1.5) * S,
                           y + ((q % 76) / 76.0 * 3.0 - 1.5) * S, z + 0.5 * h0 + ((q % 85) / 85.0 * 3.0 - 1.5) * S,
                           static_cast<int>(((q % 95) / 95.0 * 240.0 + 80.0) * S), 0, false);
        }
    }
    if (actionTimer >= 200) {
        state = -250;
        return true;
    }
    return false;
}

bool ENK_BAKETSU::Behave(DungeonSession* session) {
    if (hp < LastHp) {
        // The first 10 points of damage in a call cost no Poise: a loss of 25 hp takes 15. LastHp
        // follows hp downwards here, so the same loss isn't charged twice.
        Poise -= std::max(0, LastHp - hp - 10);
        LastHp = hp;
    }
    // Poise drifts by one every fourth frame towards FullPoise() from either side, so a fall in
    // the full value is followed as gradually as a recovery.
    if (PlayFrame % 4 == 0) {
        if (Poise < FullPoise()) ++Poise;
        else if (Poise > FullPoise()) --Poise;
    }
    // This must come after the Poise update, so that a hit which drives Poise below 0 clears hyper
    // in the same call.
    hyper = Poise >= 0 ? 1 : 0;
    if (state < 0) {
        if (state >= -219 && state <= -200) {
            if (hp <= 0) {
                state = -240;
                // 0 and not -1, because Collapse runs a few lines below in this same call and
                // needs its entry tick.
                actionTimer = 0;
            } else if (actionTimer == 0) {
                Voice(12, 3);
            }
        }
        if (state == -240 && Collapse(session)) return true;
    } else {
        // A knockback drops whatever action was running, refills Poise and starts over with a
        // walk, or with a rush when Low().
        if (InKnockbackBand(actionCode)) {
            AcquireTarget(session, true);
            Poise = FullPoise();
            actionCode = 0;
            actionTimer = -1;
            state = Low() ? 400 : 200;
        }
        if (state >= 100 && state <= 199) {
            if (Pause(session)) return true;
        } else if (state >= 200 && state <= 209) {
            Walk(session);
        } else if (state == 300) {
            Slam(session);
        } else if (state >= 310 && state <= 319) {
            Volley(session);
        } else if (state >= 320 && state <= 329) {
            Grab(session);
        } else if (state >= 400 && state <= 409) {
            Rush(session);
        }
        // A separate if, not part of the chain: a rush that has just hit the wall gets its first
        // backward step in the same call, with the timer at -1 and the rush speed still in
        // knockSpeed. The entry block replaces that speed at tick 0.
        if (state >= 410 && state <= 419 && WallRecoil(session)) return true;
    }
    // Posture comes last so that the hands and feet are built from the position and action just
    // set. The behaviour methods above therefore read hand points from the previous posture step.
    PostureStep(session);
    lastVictim = nullptr;
    return false;
}
