// The Gaia's attacks: the needle volley, the spells, the sparkle shot, the
// breath, the bite and hold, and the summoning of blocks.
#include "enemies/gaia.h"

#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/sound.h"

#include <algorithm>
#include <cmath>

namespace {
// Runs the attacks as scripts over actionTimer: fixed counts change actionCode, by which the pose
// and the head's picture are chosen, and spawn shots, spells or blocks, until the step hands over
// to another state. On the way out the count is left at -1, one short of the 0 that the set-up
// branches wait for. The volley keeps its shot count in state itself, and the bite turns into the
// hold once lastVictim can be grabbed. Sparkle, breath, bite and summon clear ringArmed, so that
// parts crossing the floor then make splashes in place of bullet rings.
constexpr double kTwoPi = 6.283185307179586;
constexpr int kBubbleSoundEntry = 84;  // "bubble00"
constexpr int kCurseFirstSpell = 0x5000000;
constexpr int kCurseLastSpell = 0x5FFFFFF;

void Effect(DungeonSession* s, int group, int type, double x, double y, double h, int p, int delay = 0) {
    PlaceMapEffect(s, group, type, x, y, h, p, delay, false);
}
}  // namespace

void ENK_Gaia::SpellFromMouth(DungeonSession* session, int type, double power) {
    // Curse stops only types in this range. Both spells StepSpells passes here lie in it (84482097
    // is 0x5091831, 84485189 is 0x5092445), so a cursed Gaia goes through the pose and the sounds
    // without casting.
    if (StatusRuns(kStatusCurse) && type >= kCurseFirstSpell && type <= kCurseLastSpell) return;
    SpawnOwnedMg(session, type, id + kOwnerClassBoth, true, power, x, y, z + radius, GetAimX(0.0), GetAimY(0.0),
                 GetAimZ(0.0));
}

void ENK_Gaia::StepVolley(DungeonSession* session) {
    const int c = actionTimer;
    if (c == 0) {
        actionCode = 0x30000;
        RequestKindSound(kGaiaSndAct, centre[0]);
    }
    // Counts 31, 51, 71 and so on open the firing pose nine frames ahead of the shots at 40, 60,
    // 80; the shot itself sets the pose back to 0x30000.
    if (c >= 31 && (c - 31) % 20 == 0) actionCode = 0x31000;
    if (c < 40) return;
    // The sweep has a period of 162 frames: 41 steps forward, 81 back, 40 forward. With 81 steps
    // each way it ends where it began, after swinging about 0.28 turn to either side.
    facing += std::cos(kTwoPi * (c - 40) / 162.0) > 0.0 ? 0.007 : -0.007;
    WrapTurnInPlace(facing);
    if ((c - 40) % 20 != 0) return;
    // The state number counts the shots, so anything that tests state must accept the whole run up
    // to 1015. Entered at 1000, the fifteenth shot, at count 320, ends the volley.
    ++state;
    const double tx = GetAimX(0.0), ty = GetAimY(0.0);
    const double d1 = std::hypot(tx - centre[0], ty - centre[1]);
    const double d2 = std::hypot(tx - x, ty - y);
    const double d3 = std::hypot(x - centre[0], y - centre[1]);
    const double diff = TurnDifference(facing, GetAimAngle(0.0));
    const double u = KindUniform();
    double range = 0.0, direction = facing;
    if (diff < 0.07 && d3 <= d1) {
        // Range is the head's distance to the aim point plus a random spread. A draw of u = 0.5
        // adds 0 here and takes 0.1 off in the other branch, whose spread is wider; only this
        // branch also bends the shot 70% of the way toward the aim.
        range = d2 + (2.0 * u - 1.0);
        direction = WrapTurn(facing + 0.7 * diff);
    } else {
        range = d2 + 4.8 * u - 2.5;
    }
    // Keeps the landing point at least 2.5 cells from the head, however close the aim point is or
    // however low the draw.
    range = std::max(range, 2.5);
    SpawnOwnedMg(session, 4305, id + kOwnerClassBoth, true, 200.0, x, y, z + radius,
                 x + range * std::cos(kTwoPi * direction), y + range * std::sin(kTwoPi * direction), 0.75);
    Effect(session, 3, 3010, 7.0, 7.0, 0.0, 3);
    if (state >= 1015) {
        state = 201;
        actionTimer = -1;
    } else {
        actionCode = 0x30000;
    }
}

void ENK_Gaia::StepSpells(DungeonSession* session) {
    const int c = actionTimer;
    if (state == 1100) {
        if (c == 0) {
            actionCode = 0x61000;
            RequestKindSound(kGaiaSndAct, centre[0]);
            SpellFromMouth(session, 84482097, GetAttackFactor() * 1.6);
        }
        if (c == 48) actionCode = 0x32000;
        if (c == 160) {
            state = 201;
            actionTimer = -1;
        }
    } else if (state == 1200) {
        // The spell is cast twice, at 0 and 200, and each cast's pose ends 68 frames later; the
        // burst and the sound belong to the first cast alone.
        if (c == 0 || c == 200) {
            actionCode = 0x61000;
            SpellFromMouth(session, 84485189, GetAttackFactor() * 0.7);
        }
        if (c == 0) {
            Effect(session, 3, 16, centre[0], centre[1], 3.0, 120);
            RequestKindSound(kGaiaSndAct, centre[0]);
        }
        if (c == 68 || c == 268) actionCode = 0x32000;
        if (c == 390) {
            state = 201;
            actionTimer = -1;
        }
    } else {  // 1500, the special spell, then the breath
        if (c == 0) {
            actionCode = 0x61000;
            Effect(session, 3, 16, centre[0], centre[1], 3.0, 120);
            RequestKindSound(kGaiaSndAct, centre[0]);
            RequestKindSound(kGaiaSndScream0 + 2, x);
        }
        if (c == 30) FireMg(session, 88852571, 0, 0, 1.0, 5.0, 0.0, 0.0);
        if (c == 120) actionCode = 0x32000;
        if (c == 170) actionCode = 0x5000;
        if (c == 180) {
            // This state runs straight on into 1400 instead of returning to 201 as the other two
            // do.
            state = 1400;
            actionTimer = -1;
        }
    }
}

void ENK_Gaia::StepSparkle(DungeonSession* session) {
    const int c = actionTimer;
    if (c == 0) {
        actionCode = 0x35000;
        ringArmed = 0;
    }
    if (c >= 50 && c <= 194) {
        // One table entry per frame, picked by id and frame count, drives the whole scatter. The
        // different moduli turn it into unlike offsets within 2.2 of the head: r = 1000 gives type
        // 573 and 1000 % 133 = 69, so x shifts by about 0.08.
        const int r = KindMod(RandomTable[KindMod(13 * id + SceneFrameCount, 128)], 1 << 30);
        Effect(session, 1, 573 + r % 2, x - 2.2 + 4.4 * (r % 133) / 133.0, y - 2.2 + 4.4 * (r % 143) / 143.0,
               z - 2.2 + 4.4 * (r % 162) / 162.0, 180);
        PlaceMapEffect(session, 1, 523, x - 2.2 + 4.4 * (r % 153) / 153.0, y - 2.2 + 4.4 * (r % 193) / 193.0,
                       z - 2.2 + 4.4 * (r % 210) / 210.0, 250, 0, true);
    }
    if (c == 72)
        FireMg(session, 15110, 0, kOwnerClassBoth, 35.0, x + 4.0 * std::cos(kTwoPi * facing),
               y + 4.0 * std::sin(kTwoPi * facing), 0.0);
    if (c == 235) {
        state = 201;
        actionTimer = -1;
    }
}

void ENK_Gaia::StepBreath(DungeonSession* session) {
    const int c = actionTimer;
    const double fx = std::cos(kTwoPi * facing), fy = std::sin(kTwoPi * facing);
    if (c == 0) {
        actionCode = 0x50000;
        Effect(session, 3, 16, centre[0], centre[1], 3.0, 160);
        RequestKindSound(kGaiaSndAct, centre[0]);
        RequestKindSound(kGaiaSndScream0 + 2, x);
        ringArmed = 0;
    }
    if (c == 30) {
        actionCode = 0x36000;
        Effect(session, 3, 16, centre[0], centre[1], 3.0, 160);
        const double sx = x + 2.8 * fx, sy = y + 2.8 * fy, sz = z + 0.7;
        SpawnOwnedMg(session, 17900, OwnerCode(), true, 1.0, sx, sy, sz, 0.0, 0.0, 350.0);
        SpawnOwnedMg(session, 17901, OwnerCode(), true, 1.0, sx, sy, sz, 3.0, 7.0, 320.0);
        RequestKindSound(kGaiaSndLaser, centre[0]);
    }
    // The turn is measured from the centre, not from the head, which itself swings about the
    // centre. At 0.002 turn a frame a half turn takes 250 frames; stopping at 320 fixes the
    // direction 30 frames before the shot at 350.
    if (c < 320) {
        const double toAim = std::atan2(GetAimY(0.0) - centre[1], GetAimX(0.0) - centre[0]) / kTwoPi;
        TurnTowards(facing, toAim, 0.002);
    }
    if (c == 350) {
        actionCode = 0x33000;
        FireMg(session, 15120, 0, kOwnerClassBoth, 410.0, x + 0.5 * fx, y + 0.5 * fy, 0.0);
    }
    if (c == 480) {
        state = 201;
        actionTimer = -1;
    }
}

void ENK_Gaia::StepBite(DungeonSession* session) {
    const int c = actionTimer;
    const int n = state % 10;
    if (c == 0) {
        actionCode = 0x50000;
        Effect(session, 3, 16, centre[0], centre[1], 3.0, 160);
        ringArmed = 0;
        RequestKindSound(kBubbleSoundEntry, centre[0]);
        // Drops a victim left over from before the bite, so that only a hit made during it can
        // lead to a grab.
        lastVictim = nullptr;
        RequestKindSound(kGaiaSndScream0 + 1, x);
    }
    if (c == 35) {
        actionCode = 0x51000;
        RequestKindSound(kGaiaSndClose, centre[0]);
    }
    if (c < 50) return;
    // A character already held is not grabbed again. Hits still count after the last bite object
    // at 58, right up to the end at 120.
    if (lastVictim && !GetGrabbedCharacter(session, lastVictim)) {
        if (lastVictim->BeGrabbed(session, this, 500, 0x21000, false)) {
            // Starting at 1 skips the bite's set-up at 0 and also the squeeze that StepHold makes
            // on multiples of 60. The hold then runs in this same frame, which puts the victim in
            // place at once.
            actionTimer = 1;
            state = 5200;
            RequestPoolSound("mg_deathact", -100.0);
        }
    }
    lastVictim = nullptr;
    if (state == 5200) {
        StepHold(session);
        return;
    }
    if (c <= 58)
        SpawnOwnedMg(session, 10502, OwnerCode(), true, GetAttackFactor() * 200.0, centre[0], centre[1], 0.75,
                     centre[0], centre[1], 1.75);
    if (c == 120) {
        // The last digit of the state selects what follows: a bite state ending in 1 goes on to
        // 202.
        state = 201 + n;
        actionTimer = -1;
    }
}

void ENK_Gaia::StepHold(DungeonSession* session) {
    CharState* held = GetGrabbedCharacter(session, nullptr);
    double power = 0.0;
    if (actionTimer % 60 == 0) {
        power = 40.0;
        // Skipping 0 to 49 counts makes the next squeeze come 11 to 60 frames later. The skip
        // stays below 60, so it can't jump over a multiple and lose a squeeze.
        actionTimer += static_cast<int>(NextRandom() % 50);
        // The coil's frame count rewinds, but never into the pose bits.
        const int back = static_cast<int>(NextRandom() % 20);
        // For example 0x51005 with back = 9 would give 0x50FFC, which belongs to pose 0x50000; the
        // larger value, 0x51000, is kept.
        actionCode = std::max(actionCode - back, actionCode - (actionCode & 0xFFF));
        RequestPoolSound("hitpress", x);
        Effect(session, 3, 3002, 50.0, 0.0, 0.0, 4);
        Effect(session, 3, 3010, 6.0, 6.0, 0.0, 5);
        Effect(session, 3, 3010, 2.0, 2.0, 0.0, 30);
    }
    shakeX = static_cast<int8_t>(static_cast<int>(NextRandom() % 9) - 4);
    shakeY = static_cast<int8_t>(static_cast<int>(NextRandom() % 5) - 2);
    // Radius and angle lead from the head back to the centre, so the victim stays in the middle of
    // the coil wherever the head moves. The height trembles between 1.65 and 1.75 every four
    // counts.
    const double radius = std::hypot(centre[0] - x, centre[1] - y);
    const double angle = std::atan2(centre[1] - y, centre[0] - x) / kTwoPi;
    const double height = 1.7 + 0.05 * std::cos(3.141592653589793 * actionTimer / 2.0);
    // Power is 40 on squeeze frames and 0 otherwise. A false result is the hold's only way out,
    // and the shake must be cleared there because Behave copies it to the bodies.
    if (!PlaceCharacterAround(session, held, this, radius, angle, height, power, 0x21001, nullptr)) {
        shakeX = shakeY = 0;
        state = 210;
        actionTimer = -1;
    }
}

void ENK_Gaia::StepSummon(DungeonSession* session) {
    const int c = actionTimer;
    if (c == 0) {
        ringArmed = 0;
        actionCode = 0x60000;
        Effect(session, 3, 16, centre[0], centre[1], 3.0, 160);
        const double s = HpShare();
        // knockSpeed serves here as the number of frames between blocks, fixed once at the start.
        // Over the 160 frames below, 12, 10 and 8 allow at most 14, 16 and 20 blocks.
        knockSpeed = s >= 0.85 ? 12.0 : (s >= 0.5 ? 10.0 : 8.0);
    }
    const int k = c - 45;
    if (k >= 0 && k < 160) {
        if (k % 50 == 0) {
            Effect(session, 3, 3010, 30.0, 30.0, 0.0, 5);
            Effect(session, 3, 3010, 2.0, 2.0, 0.0, 45, 5);
        }
        // The floor of 1 keeps the modulo below from dividing by zero.
        const int interval = std::max(1, static_cast<int>(knockSpeed));
        double bx = 0.0, by = 0.0;
        // The search runs only on drop frames; if it finds no free spot, that block is left out
        // and not made up for later.
        if (k % interval == 0 && FindBlockFreePosition(session, 20.0, &bx, &by))
            SpawnEnemyGroup(session, -1, kGaiaBlockFirstId, 1, static_cast<int>(bx), static_cast<int>(by), 0,
                            nullptr, nullptr, nullptr);
        StSound* quake = SoundEffectNamed("mg_earthquake");
        // Asks for the rumble again only once it has stopped, which keeps it going without a new
        // start each frame.
        if (!quake || IsSoundPlaying(quake->handle) != 1) RequestPoolSound("mg_earthquake", centre[0]);
    }
    if (c == 205) {
        ringArmed = 0;
        actionCode = 0x5000;
    }
    if (c == 305) {
        state = 202;
        actionTimer = -1;
    }
}
