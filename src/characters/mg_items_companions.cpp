// The warp circle, the bird that carries the heroine off the floor and the
// fairy that follows her and helps.
#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "characters/mg_behaviours.h"
#include "characters/mg_object_kit.h"
#include "characters/player.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/random.h"
#include "dungeon/effect_family_util.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace mgk;

namespace {
// Written into EventFileName as six digits, "020000". atoi drops the leading zero, so it reads
// back as 20000 and falls inside the range ReturnEventNamed accepts.
constexpr int kReturnEvent = 20000;

// atoi gives 0 for a name that does not start with a number, so such a name counts as no return
// event.
bool ReturnEventNamed() {
    const int named = std::atoi(EventFileName);
    return named >= 20000 && named <= 20999;
}

void WarpCircle(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 2000;
        Ef(s, r, 200104, 2, 60);
        EfAt(s, 3000, 3, 100.0, 0.0, 0.0, 50, 0, true);
        Snd("hyper_end", kNoPos);
    }
    if (Drawn()) EfFollow(s, r, index, 15000, 2);
    const CharState* her = HeroineOf(s);
    // The reach is a square of 1.0 either way on both axes. Once the name is written below,
    // ReturnEventNamed turns true, so a second press cannot start the event again.
    if (her && her->CanAct() && std::fabs(her->x - r.x) < 1.0 && std::fabs(her->y - r.y) < 1.0 &&
        !ReturnEventNamed() && IsButtonPressedNow(0, BTN_Z, GameInput)) {
        EfAt(s, 12, 3, r.x, r.y, 0.0);
        EfAt(s, 405, 2, r.x, r.y, 0.2, 30);
        EfAt(s, 412, 0, r.x, r.y, 0.2, 50, 2);
        EfAt(s, 265, 2, r.x, r.y, 180.0, 96, 2);
        Snd("chorus", r.x);
        std::snprintf(EventFileName, kEventFileNameSize, "%06d", kReturnEvent);
        eventframe = -1;
        // A circle older than 1000 goes back to 1000 and so has half its lifetime left for the
        // event; a younger one keeps its age.
        r.age = std::min(r.age, 1000);
    }
    // Keeps the circle from running out during a return: past 1920 it drops back to 1000 while the
    // event is still named or the heroine's state is -2000 or lower. Here the name must be exactly
    // 20000, not merely in the range used above.
    if (r.age > 1920 && (std::atoi(EventFileName) == kReturnEvent || (her && her->state <= -2000))) r.age = 1000;
}

// The record stays at the take-off point for the whole flight. The heroine's position is worked
// out afresh from it and the age, so nothing accumulates from update to update.
void Bird(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    Player* her = s->player;
    if (!her) {
        RemoveMg(s, index);
        return;
    }
    if (r.age == 0) {
        r.lifetime = 39;
        her->state = -3500;
        her->PoseTimer = -100;
        SndMade(kSndBirdSwing, "Nbird_swing", kNoPos);
        FieldCamera.focusX = FieldCamera.centreX;
        FieldCamera.focusY = FieldCamera.centreY;
        // Adds the length of the flight, the same 39 as the lifetime, to what the camera still had
        // to hold; change the two together.
        FieldCamera.focusFrames += 39;
        her->actionCode = 0x42000;
    }
    // Counting from 1 makes the last update, at age 38, reach the full distance: t = 39 gives x +
    // 4.0 and z + 6.0. Height grows with the square, so half the time brings half the x but a
    // quarter of the climb.
    const double t = r.age + 1;
    her->x = r.x + 4.0 * t / 39.0;
    her->y = r.y;
    her->z = r.z + 6.0 * (t / 39.0) * (t / 39.0);
    if (r.age == 0 || r.age == 4 || r.age == 8) EfAt(s, 59100 + r.age / 4, 1, her->x, her->y, her->z, 192);
    PlaceMapEffect(s, 3, 15010, her->x, her->y, her->z, index, 0, false);
    // She has to get her next state in this last update, since after the removal the bird no
    // longer steers her.
    if (r.age == r.lifetime - 1) {
        her->state = -3501;
        her->PoseTimer = -100;
        RemoveMg(s, index);
    }
}

void FairyHelpEffects(DungeonSession* s, const CharState& her, int big, int small) {
    const double z = her.z + (her.stats ? her.stats->radius : 0.0);
    EfAt(s, 69002, 0, her.x, her.y, z, big);
    EfAt(s, 69000, 2, her.x, her.y, z, small);
    EfAt(s, 64920, 2, her.x, her.y, z);
}

// The age serves as the state: below 200 she rises, from 200 she follows, from 10000 she is
// casting a help, and from 30000 she rests until 30120. Jumping between phases is done by
// assigning the age.
void Fairy(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    CharState* her = owner.character;
    if (!her) {  // nobody left to follow
        RemoveMg(s, index);
        return;
    }
    if (r.age == 0) {
        r.lifetime = 65535;
        // Starting at 1 lets the decrement in the rising phase bring the age to 0 rather than -1,
        // which would count up to 0 and run this setup again.
        r.age = 1;
        r.work1 = 0.0;
        LazyEffectImages(YouseiImages, 10, "IE\\yousei_%04d.png", 0);
        SndMade(kSndFairy, "Nfairy_appear", r.x);
    }
    if (r.age < 200) {
        r.z += 0.07;
        if (r.z >= 3.0) r.age = 200;
        else --r.age;
    } else if (r.age < 10000) {
        // The cap keeps a long spell of following from drifting into 10000 and above, where the
        // ages mean a help.
        r.age = std::min(r.age, 9000);
        r.z = 3.0 + 0.35 * std::sin(kTwoPi * (r.age - 200) / 195.0);
        if (r.age % 50 == 0) {
            // One table value gives both offsets through different moduli. With q = 100, the
            // remainders 30 and 9 put the point about 0.21 below her x and 1.20 below her y.
            const int q = RandomTable[PlayFrame & 127];
            r.targetX = her->x - 1.5 + (q % 70) / 70.0 * 3.0;
            r.targetY = her->y - 1.5 + (q % 91) / 91.0 * 3.0;
            r.direction = std::atan2(r.targetY - r.y, r.targetX - r.x) / kTwoPi;
        }
        const double d = std::fabs(her->x - r.x) + std::fabs(her->y - r.y);
        auto ease = [&](double target, double step) {
            r.work3 = r.work3 < target ? std::min(target, r.work3 + step) : std::max(target, r.work3 - step);
        };
        if (r.work3 < 0.0) r.work3 = 0.0;
        if (d > 4.0) ease(0.092, 0.009);
        else if (d >= 1.0) ease(0.045, 0.0009);
        else ease(0.007, 0.0029);
        r.x += r.work3 * std::cos(kTwoPi * r.direction);
        r.y += r.work3 * std::sin(kTwoPi * r.direction);
        if (d <= 3.5) {
            // Later tests overwrite earlier ones, so low health beats an ailment, and an ailment
            // beats renewing status 14 or 13. At 45 of 100 health the age becomes 10000 and 160 is
            // healed at 10040; at 15 of 100 it becomes 10500 and 400 is healed at 10575.
            int next = r.age;
            if (r.age > 800) {
                if (!her->StatusRuns(14)) next = 12500;
                else if (!her->StatusRuns(13)) next = 13000;
            }
            if (r.age % 60 == 0) {
                for (int k = 0; k <= 6; ++k) {
                    if (her->StatusRuns(k)) next = 12000;
                }
            }
            if (her->hp < 0.2 * her->maxHp) next = 10500;
            else if (her->hp < 0.5 * her->maxHp) next = 10000;
            r.age = next;
        }
    } else if (r.age < 30000) {
        if (r.age % 20 == 0) Ef(s, r, 464, 0, 5);
        switch (r.age) {
        case 10040:
            r.work1 += 9;
            her->ChangeHp(160, false, false);
            FairyHelpEffects(s, *her, 80, 30);
            Snd("recordwhitescroll", r.x);
            // Leaving for 30000 matters: if the age ran on from here it would reach 10575 and heal
            // a second time.
            r.age = 30000;
            break;
        case 10575:
            r.work1 += 30;
            her->ChangeHp(400, false, false);
            FairyHelpEffects(s, *her, 260, 60);
            Snd("recordwhitescroll", r.x);
            r.age = 30000;
            break;
        case 12055:
            r.work1 += 20;
            her->ClearStatusTimers();
            EfAt(s, 222, 0, her->x, her->y, her->z, 12);
            EfAt(s, 805, 0, her->x, her->y, her->z, 12);
            Snd("itemu00", kNoPos);
            r.age = 30000;
            break;
        case 12555:
            r.work1 += 20;
            her->statusTimers[14] = PlayFrame + 65535;
            EfAt(s, 227, 0, her->x, her->y, her->z, 12);
            EfAt(s, 808, 0, her->x, her->y, her->z, 12);
            r.age = 30000;
            break;
        case 13055:
            r.work1 += 18;
            her->statusTimers[13] = PlayFrame + 65535;
            EfAt(s, 224, 0, her->x, her->y, her->z, 12);
            EfAt(s, 805, 0, her->x, her->y, her->z, 12);
            r.age = 30000;
            break;
        default: break;
        }
    } else if (r.age >= 30120) {
        // work1 adds up what the helps have cost. Two helps of 20 make exactly 40 and she stays;
        // five small heals make 45 and she leaves.
        if (r.work1 > 40.0) {
            Snd("item01", r.x);
            Ef(s, r, 404, 0, 4);
            Ef(s, r, 100, 1, 30);
            Ef(s, r, 401, 0, 10);
            RemoveMg(s, index);
            return;
        }
        r.age = 200;
    }
    if (r.age % 16 == 0) Ef(s, r, 746, 0, 7, 2);
    if (Drawn()) {
        EfFollow(s, r, index, 15020, 2);
        EfAt(s, 24100, 0, r.x, r.y, 40.0, 1);
    }
}
}  // namespace

// Only the fairy is given the owner, because she follows that character; the circle and the bird
// look up the heroine through the session.
void UpdateItemUse2Mg(DungeonSession* s, int index, const MgOwner& owner) {
    switch (s->mgs[index].type) {
    case 9000: WarpCircle(s, index); break;
    case 9002: Bird(s, index); break;
    case 9004: Fairy(s, index, owner); break;
    default: break;
    }
}
