// The Alra's behaviour: the hurt check, the wake-up, watching and aimed
// bursts, the root scheduler, taking and eating the heroine, the stem
// volleys beside all of it, its defeat and the sway of its body.
#include "characters/player.h"
#include "characters/weapons.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "enemies/alra.h"
#include "enemies/alra_root.h"
#include "kit/sound.h"

#include <algorithm>
#include <cmath>

namespace {
// Runs the Alra one step at a time. Behave notes lost hit points, dispatches on state, lets the
// roots be given orders, runs the stem beside it and ends with the sway. The states are 101
// waking, 110-119 watching, 200 bursting, 1000 waiting for the heroine, 1001 and 1002 eating, and
// -240 dying. The body and its roots share a grab stage in the links, which decides when watching
// gives way to taking. A state change mostly sets actionTimer to -1, so that the new state's first
// step finds 0.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kBurstShot = 15030;
constexpr int kStemShot = 15061;
constexpr int kEatingInflict = 43;

// States from -1999 to -1000 count as held. WaitToTake relies on the finer form: root 12 holding
// the heroine shows as -1012.
bool Held(const CharState* c) { return c && c->state <= -1000 && c->state > -2000; }

// Requests a sound entry only while it is not playing (a loop held on).
void RequestUnlessPlaying(int entry, double x) {
    StSound* s = SoundObjectTable[entry];
    if (s) RequestSoundEffect(s, IsSoundPlaying(s->handle) != 1, x);
}

void Screen(DungeonSession* s, int type, double x, double y, double h, int parameter) {
    PlaceMapEffect(s, 3, type, x, y, h, parameter, 0, false);
}
}  // namespace

void ENK_Alra::Juice(DungeonSession* session) const {
    // One random number gives both coordinates and the parameter, and the two effects share them,
    // so they coincide at a point within half a cell of the body's centre.
    const uint32_t r = NextRandom();
    const double jx = x - 0.5 + (r % 135) / 135.0, jy = y - 0.5 + (r % 155) / 155.0;
    const int p = static_cast<int>(r % 360);
    PlaceMapEffect(session, 1, 30160, jx, jy, 3.0, p, 0, true);
    PlaceMapEffect(session, 0, 30165, jx, jy, 3.0, p, 0, true);
}

// A fixed timeline: leaves at 0, voice at 20, opening at 125, and at 140 the hand-over to
// watching.
void ENK_Alra::WakeUp(DungeonSession* session) {
    if (actionTimer == 0) {
        actionCode = 0x1000;
        RequestKindSoundNear(kAlraLeaf0Sound, x, y);
    } else if (actionTimer == 20) {
        RequestAlraVoice(0, x);
    } else if (actionTimer == 125) {
        RequestKindSoundNear(kAlraOpenSound, x, y);
        actionCode = 0x2000;
    } else if (actionTimer == 140) {
        actionCode = 0x3000;
        state = 110;
        actionTimer = -1;
        Screen(session, 3010, 9.0, 9.0, 0.0, 15);
        PlaceMapEffect(session, 2, 53080, x, y, 1.8, id, 0, true);
    }
}

// False when the grab stage sent the Alra on to take the heroine.
bool ENK_Alra::Watch(DungeonSession* session) {
    if (GrabStage() == kGrabStageNear) {
        state = 1000;
        // Zero rather than -1, because WaitToTake runs its opening step at once in this same call.
        actionTimer = 0;
        WaitToTake(session);
        return false;
    }
    // Only the wake-up leads to 110; later returns to watching use 111, so this voice is heard
    // once.
    if (state == 110 && actionTimer == 15) RequestAlraVoice(1, x);
    TurnTowards(facing, GetAimAngle(0.0), 0.0031);
    // A far grab whose victim has got free would otherwise keep the stage occupied and block the
    // burst below.
    if (GrabStage() == kGrabStageFar && !Held(target)) SetGrabStage(kGrabStageFree);
    if (actionTimer >= 180 && GrabStage() == kGrabStageFree) {
        state = 200;
        actionTimer = -1;
    }
    return true;
}

void ENK_Alra::Burst(DungeonSession* session) {
    if (actionTimer == 0) {
        actionCode = 0x6000;
        RequestKindSoundNear(kAlraChargeSound, x, y);
    } else if (actionTimer == 20) {
        RequestAlraVoice(3, x);
    } else if (actionTimer == 40) {
        const double power = GetAttackFactor(), sz = z + 0.5 * BodyHeight() + 1.8;
        for (int i = 0; i < 4; ++i) {
            // The four shots ask for different aim points: the x argument is 0.2, 1.89, 2.88 and
            // 3.87, the y argument 0.2, 0.91, 1.62 and 2.33.
            const double tx = GetAimX(0.2 + 0.99 * i + (i > 0 ? 0.7 : 0.0));
            const double ty = GetAimY(0.2 + 0.71 * i);
            SpawnOwnedMg(session, kBurstShot, id + 0x20000, false, power, x, y, sz, tx, ty, 0.75);
        }
        PlaySoundNearPlayer(SoundEffectNamed("throwbomb"), x, y);
        state = 111;
        actionCode = 0x7000;
        actionTimer = -1;
    }
}

// Gives every root its next order, but only once none of them is above state 101, that is, still
// busy with the last one. Behave calls this every 15 scheduled steps, so most calls may simply
// find the roots at work. RootRound counts only the calls that hand out orders.
void ENK_Alra::AssignRoots() {
    if (!links) return;
    const int n = std::min(KindDb->RootCount, links->entryCount);
    for (int i = 0; i < n; ++i) {
        const Enemy* root = links->entries[i].part;
        if (root && root->state > 101) return;
    }
    const double ax = GetAimX(0.0), ay = GetAimY(0.0);
    auto isNear = [&](const Enemy* r) { return std::hypot(r->x - ax, r->y - ay) < 3.7; };
    int nearCount = 0;
    for (int i = 0; i < n; ++i) {
        const Enemy* root = links->entries[i].part;
        if (root && isNear(root)) ++nearCount;
    }
    int k = 0, nearSeen = 0;
    for (int i = 0; i < n; ++i) {
        Enemy* root = links->entries[i].part;
        if (!root) continue;
        int order;
        // With two or more roots within 3.7 cells of the aim point, the first two get the pair
        // 2001 and 2011 and further near ones 141. A single near root is treated like the rest.
        if (nearCount >= 2 && isNear(root)) {
            order = nearSeen == 0 ? 2001 : nearSeen == 1 ? 2011 : 141;
            ++nearSeen;
        } else {
            // k counts the existing roots, near ones included. With eight and none near, an odd
            // round gives 111, 121 up to 181; an even round gives the first one 1001 instead of
            // 111.
            order = k == 0 && RootRound % 2 == 0 ? 1001 : 111 + 10 * k;
        }
        // A root already knocked down keeps its own sequence.
        if (root->state >= 0) root->state = order;
        ++k;
    }
    ++RootRound;
}

void ENK_Alra::WaitToTake(DungeonSession* session) {
    if (actionTimer == 0) {
        facing = GetAimAngle(0.0);
        actionCode = 0x5000;
        StSound* pair[2] = {SoundObjectTable[kAlraVoice0 + 4], SoundObjectTable[kAlraVoice0 + 5]};
        if (pair[0] && pair[1]) RequestPooledSoundPtr(pair, 2, static_cast<int>(x));
    }
    // Every 120 steps, checks that some root really holds the heroine. Without this the Alra would
    // wait on when the hold ended but the stage stayed near. The test below then sends it back to
    // watching in the same step.
    if (actionTimer % 120 == 119 && links) {
        const CharState* heroine = session->characters[0];
        bool held = false;
        const int n = std::min(KindDb->RootCount, links->entryCount);
        for (int i = 0; i < n; ++i) {
            const Enemy* root = links->entries[i].part;
            if (root && heroine && heroine->state == -1000 - root->id) held = true;
        }
        if (!held) SetGrabStage(kGrabStageFree);
    }
    if (GrabStage() != kGrabStageNear) {
        state = 111;
        actionTimer = -1;
        return;
    }
    const double dx = GetAimX(0.0) - x, dy = GetAimY(0.0) - y, dz = GetAimZ(0.0) - (z + radius);
    // She must be within one cell of the point at height z + radius, and at least 52 steps must
    // have passed.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) >= 1.0 || actionTimer < 52 || !target) return;
    CharState* victim = session->characters[target->id] == target ? session->characters[target->id] : nullptr;
    // A refused grab leaves the state and the stage as they are, so it is tried again on the next
    // step.
    if (!victim || !victim->BeGrabbed(session, this, 290, 0x99000, true)) return;
    actionCode = 0x10000;
    // Cleared here because Watch would otherwise send the Alra straight back to state 1000 after
    // the meal.
    SetGrabStage(kGrabStageFree);
    state = 1001;
    actionTimer = -1;
    RequestPoolSound("hitpress", x);
    RequestPoolSound("hit_sword00", x);
    RequestAlraVoice(2, x);
}

void ENK_Alra::Eat(DungeonSession* session) {
    CharState* h = GetGrabbedCharacter(session, lastVictim);
    facing = 0.25;
    int bite = 0;
    if (actionTimer % 45 == 0) RequestKindSound(kAlraLeaf0Sound, x);
    if (actionTimer % 25 == 0) {
        bite = 15;
        // Adds 0 or 1 to the timer, so the next bite follows after 25 or 24 steps and the rhythm
        // stays slightly uneven.
        actionTimer += static_cast<int>(NextRandom() & 1);
        RequestKindSound(kAlraEat0Sound, x);
        Screen(session, 3004, 70.0, 0.0, 0.0, 6);
        Screen(session, 3010, 12.0, 12.0, 0.0, 9);
        Screen(session, 3010, 2.0, 2.0, 0.0, 30);
        Screen(session, 3020, 0.0, 0.0, 40.0, 37 - actionTimer);
        Juice(session);
    }
    RequestUnlessPlaying(kAlraEat1Sound, x);
    if (NextRandom() % 13 == 0) Juice(session);
    if (NextRandom() % 40 == 0) {
        RequestUnlessPlaying(kAlraEatBurnSound, x);
        Juice(session);
        Screen(session, 3004, 70.0, 0.0, 0.0, 6);
        Screen(session, 3010, 12.0, 12.0, 0.0, 9);
    }
    shakeX = static_cast<int8_t>(static_cast<int>(NextRandom() % 7) - 3);
    shakeY = static_cast<int8_t>(static_cast<int>(NextRandom() % 3) - 1);
    // The status record goes along only in state 1001; the first bite moves on to 1002, so later
    // bites do not pass it again.
    const uint8_t* inflict = state == 1001 ? StatusInflictRecordAt(kEatingInflict) : nullptr;
    // A false result ends the meal: the shake is cleared and the Alra returns to watching.
    if (!PlaceCharacterAround(session, h, this, 0.1, 0.0, 6.4, bite, 0x99000, inflict)) {
        shakeX = shakeY = 0;
        state = 111;
        actionTimer = -1;
        actionCode = 0x3000;
        return;
    }
    if (bite == 15) {
        // Each bite gives the Alra 12 hit points, held to its maximum. Behave sees a rise, not a
        // loss, so no hurt reaction follows.
        ChangeHp(12, false, true);
        hp = std::min(hp, maxHp);
        state = 1002;
    }
    session->SwapCharactersInCell(this, h);
}

void ENK_Alra::Volley(DungeonSession* session) {
    if (StatusRuns(kStatusCurse)) return;
    const double power = 23.0 * GetAttackFactor();
    for (int i = 0; i < 3; ++i) {
        // The three shots leave at the stem's angle and 0.065 of a turn (about 23 degrees) to
        // either side, sloping down from body height to z one cell out.
        const double a = kTwoPi * (StemAngle + (i - 1) * 0.065);
        SpawnOwnedMg(session, kStemShot, id, true, power, x, y, z + BodyHeight(), x + TableCos(a), y + TableSin(a), z);
    }
}

// A loop of 359 steps kept in kindValue2, apart from actionTimer, so it goes on through the body's
// state changes. Volleys fall at 170, 192, 214 and 236. The stem turns at 0.002 while it seeks and
// at 0.0008 from the first volley to the end, so the heroine can outrun its aim.
void ENK_Alra::StemCycle(DungeonSession* session) {
    int t = kindValue2;
    double step = 0.002;
    if (t == 155) {
        FlowerAction = 0x6000;
    } else if (t == 168) {
        // Cancels the increment at the end and so holds the count at 168 while the heroine is
        // being taken or eaten. Past this point a volley series is no longer held back.
        if (GrabStage() == kGrabStageNear || state >= 1000) --t;
    } else if (t >= 170 && t <= 257) {
        if ((t - 170) % 22 == 0) Volley(session);
        step = 0.0008;
    } else if (t >= 258 && t <= 357) {
        step = 0.0008;
    } else if (t >= 358) {
        t = -1;
        FlowerAction = 0x5000;
        step = 0.0008;
    }
    TurnTowards(StemAngle, GetAimAngle(0.0), step);
    kindValue2 = t + 1;
}

// The dying sequence; true once it is over.
bool ENK_Alra::Dying(DungeonSession* session) {
    const double h = z + BodyHeight();
    if (actionTimer == 0) {
        HandleDefeat(session);
        RequestAlraVoice(7, x);
        actionCode = FlowerAction = 0x90000;
        hitEffectTimer = 1;
        PlaceMapEffect(session, 3, 59005, x, y, h, 16, 0, true);
        RequestKindSoundNear(kAlraLeaf0Sound, x, y);
        // Ends the overlay that SpawnSetup placed and puts 3722 in its place.
        FinishOverlayEffect3721(session);
        PlaceUniqueOverlayEffect(session, 3722, 0.0, 0.0, 0.0, 60, 0);
    }
    if (actionTimer % 20 == 0 && actionTimer < 170) {
        PlaceMapEffect(session, 1, 59005, x, y, h, 13, 0, true);
        RequestPoolSound("explode01", x);
    }
    if (actionTimer == 65) {
        actionCode = 0x91000;
        RequestKindSoundNear(kAlraLeaf0Sound, x, y);
    }
    if (actionTimer >= 150) return true;
    // Restarts the hit effect whenever it runs out, so it lasts through the whole dying sequence.
    if (hitEffectTimer > 160 || hitEffectTimer == -1) hitEffectTimer = 1;
    return false;
}

void ENK_Alra::Sway() {
    // Drops the low twelve bits so that every code within an action sways alike.
    const int a = actionCode & ~0xFFF;
    double f = 1.0, amp = 0.015;
    bool still = false;
    switch (a) {
    case 0x1000: case 0x3000: f = 2.2; amp = 0.028; break;
    case 0x10000: f = 1.3; amp = 0.028; break;
    case 0x90000: case 0x91000: f = 3.8; amp = 0.041; break;
    case 0x2000: still = true; break;
    default: break;
    }
    if (still) {
        SwayAngle = 0.0;
    } else {
        if (HurtTimer != 0) {
            f *= 0.4;
            amp *= 1.4;
        }
        // One swing takes 163 / f steps: 163 by default, about 43 when dying. An amp of 0.015
        // turns is about 0.094 radians.
        SwayAngle = kTwoPi * amp * TableCos(kTwoPi * SwayFrame * f / 163.0);
        if ((a == 0x10000 || a == 0x90000 || a == 0x91000) && SwayAngle != 0.0) {
            const int q = RandomTable[KindMod(PlayFrame, kRandomTableSize)];
            const double s = SwayAngle, m = 1.0 - std::fabs(s);
            // Exaggerates the sway while keeping its sign: 0.1 becomes 1 - 0.9 * 0.9 * 0.9 =
            // 0.271, then varies by up to a fifth either way. Zero is excluded above because it
            // has no sign to keep.
            SwayAngle = (s > 0 ? 1.0 : -1.0) * (1.0 - m * m * m) * (0.8 + 0.4 * KindMod(q, 74) / 74.0);
            // Gives -2 to 2 and replaces the sideways shake that Eat set earlier in the step.
            shakeX = static_cast<int8_t>(std::trunc(KindMod(q, 71) / 71.0 * 4.6 - 2.2));
        }
    }
    ++SwayFrame;
    // Eat reads this earlier in the step, so a victim noted before does not carry over into the
    // next one.
    lastVictim = nullptr;
}

bool ENK_Alra::Behave(DungeonSession* session) {
    if (hp != SeenHp) {
        if (hp < SeenHp) {
            HurtTimer = 20;
            RequestKindSoundNear(kAlraLeaf1Sound, x, y);
            RequestAlraVoice(6, x);
        }
        SeenHp = hp;
    }
    if (HurtTimer != 0) --HurtTimer;
    if (state >= 0) {
        // Knocked back, the Alra does not move: it only picks a target again and returns to its
        // resting action.
        if (InKnockbackBand(actionCode)) {
            AcquireTarget(session, true);
            actionCode = 0x5000;
        }
        // Without a target the step ends here after the sway: the state, the roots and the stem
        // all stand still.
        if (!target) {
            actionCode = 0;
            Sway();
            return true;
        }
        const int before = state;
        bool schedule = false;
        if (state == 101) WakeUp(session);
        else if (state >= 110 && state <= 119) schedule = Watch(session);
        else if (state == 200) {
            Burst(session);
            schedule = true;
        } else if (state == 1000) WaitToTake(session);
        else if (state == 1001 || state == 1002) Eat(session);
        // The state is tested again after the call, so a step that has just left for taking the
        // heroine gives the roots no new orders.
        if (schedule && state >= 110 && state <= 999 && (before != 200 || state != 1000)) {
            if (kindValue1 % 15 == 0) AssignRoots();
            ++kindValue1;
        }
        StemCycle(session);
    }
    // Knockback states above -240 are overruled too, while the bound keeps the defeat from
    // starting twice. The timer is set to 0, not -1, because Dying runs its first step right
    // below.
    if (state > -240 && hp <= 0) {
        state = -240;
        actionTimer = 0;
        // Rooted: the defeat's knockback does not carry it off.
        knockSpeed = knockLift = 0.0;
        z = 0.0;
    }
    if (state == -240 && Dying(session)) return true;
    Sway();
    return false;
}
