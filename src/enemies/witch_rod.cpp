// The witch's rod: its data, its following of the witch and its tumble.
#include "enemies/witch_rod.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"
#include "enemies/witch.h"
#include "kit/blend.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
// The rod waits at this height, where Draw skips it. Easing from here toward 3.5 by 0.06 of the
// gap brings it above the floor after about 62 calls, which delays its appearance behind hers.
constexpr double kUnderFloor = -150.0;
constexpr int kFollowing = 150;

int Rnd(long long index) { return RandomTable[KindMod(index, kRandomTableSize)]; }
}  // namespace

EDB_witchrod::EDB_witchrod(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    const int variant = id % 40;
    // The picture goes into entry 28 of the witch's own image row, right after her damage pictures
    // (22 to 27). Rod ID 440 and witch ID 400 both give variant 0, so they share a row.
    if (variant >= 0 && variant < kWitchVariants)
        LoadKindImages(WitchImages[variant] + kWitchRodImage, variant, {{"N\\witch%02d\\rod_%04d.png", 0, 1}},
                       progress);
}

Enemy* EDB_witchrod::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_witchrod>(this, slot); }

EnemyDB* MakeWitchRodDb(int id, LOADDRAWER* progress) {
    if (id - 440 < 0 || id - 440 >= kWitchVariants) return nullptr;
    return MakeKindDb<EDB_witchrod>(id, progress);
}

bool ENK_witchrod::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    z = kUnderFloor;
    state = 0;
    invulnerable = -1;
    TumbleSpin = 0.0;
    hyper = 1;
    TurnSpeed = 0.0;
    return true;
}

// Sparkle kinds: 0 rising, 1 casting, 2 orbiting.
void ENK_witchrod::Sparkle(DungeonSession* session, double w, double h0, double h1, int kind) {
    // One table entry feeds all values. The different divisors 57, 58 and 59 keep x, y and height
    // from moving in step; with w = 0.8 the x offset runs from -0.8 to about 0.77.
    const int r = Rnd(actionTimer);
    int parameter = 400, delay = (r / 13) % 2;
    if (kind == 1) {
        parameter = 260 + r % 155;
        delay = r % 5;
    } else if (kind == 2) {
        parameter = 260;
        delay = r % 4;
    }
    PlaceMapEffect(session, 2, r % 2 == 0 ? 551 : 556, x - w + 2.0 * w * (r % 57) / 57.0,
                   y - w + 2.0 * w * (r % 58) / 58.0, z - h0 + h1 * (r % 59) / 59.0, parameter, delay, false);
}

void ENK_witchrod::NewTilt() {
    const int r = Rnd(static_cast<long long>(id) + PlayFrame + 9);
    // While the rod follows, knockSpeed holds the tilt target in turns, from -0.25 to about -0.07.
    // Resetting actionTimer starts the 100 frames until the next tilt.
    knockSpeed = (r % 195) / 195.0 * 0.18 - 0.25;
    actionTimer = 0;
    TurnSpeed = r % 7 == 1 ? (r % 2 == 1 ? 0.08 : -0.08) : 0.0;
}

void ENK_witchrod::NewSpin() {
    const int r = Rnd(static_cast<long long>(id) + PlayFrame);
    // Either direction, between about 0.006 and 0.06 turns a frame. kindValue1 counts the spins,
    // which Tumble reads as the number of bounces so far.
    TumbleSpin = (r % 2 == 1 ? 1.0 : -1.0) * (0.06 - (r % 131) / 131.0 * 0.054);
    ++kindValue1;
}

bool ENK_witchrod::FollowWitch(DungeonSession* session, Enemy& p, bool& result) {
    const int pa = p.actionCode;
    // From 0x20000 on the witch is not steering the rod, so Behave goes on to its knockback test.
    if (pa >= 0x20000 || pa < 0) return false;
    if (p.state < 100) {
        if (z <= 0.0) {
            result = true;
            return true;
        }
        state = 0;
        if (pa >= 0x1000) return false;
        // The goal lies just below the floor. Easing toward 0 itself would never cross it, and the
        // rod would not reach the step that hides it at kUnderFloor.
        z += (-0.07 - z) * 0.06;
        if (z <= 0.0) {
            z = kUnderFloor;
            PlaceMapEffect(session, 0, 201, x, y, 70.0, 65, 0, false);
            PlaceMapEffect(session, 1, 221, x, y, 0.0, 55, 0, false);
            result = true;
            return true;
        }
        return false;
    }
    const int t = actionTimer;
    if (t == 0 && pa < 0x1000) {
        PlaceMapEffect(session, 1, 50440, x, y, 0.0, id, 0, false);
        facing = -0.25;
    }
    if (pa < 0x2000) {
        z += (3.5 - z) * 0.06;
        if (z <= 0.0) return false;
        // True on the call in which the rod comes through the floor. Raising lastZ keeps the
        // effect and the sound from being repeated.
        if (lastZ < 0.0) {
            lastZ = 0.0;
            PlaceMapEffect(session, 0, 201, x, y, 70.0, 35, 0, false);
            RequestKindSoundNear(kWitchRodSound, x, y);
        }
        if (KindMod(t, 3) == 0) Sparkle(session, 0.8, 0.4, 1.0, 0);
        return false;
    }
    if (pa >= 0x10000 && pa <= 0x10FFF) {
        // During a cast the rod closes a twentieth of the gap to her each call and climbs toward
        // 4.1 above her, spinning 0.09 turns a frame. State is left alone, so following resumes
        // afterwards with its old offset.
        x += (p.x - x) * 0.05;
        y += (p.y - y) * 0.05;
        z += (p.z + 4.1 - z) * 0.08;
        facing += 0.09;
        if (KindMod(t, 2) == 0) Sparkle(session, 0.65, 0.4, 1.0, 1);
        return false;
    }
    // The first following call only sets up. With kindValue1 at 0, the next call outside band
    // 0x3000 picks an offset at once instead of using what the knock fields held.
    if (state != kFollowing) {
        state = kFollowing;
        kindValue1 = 0;
        NewTilt();
    } else {
        // In band 0x3000 the rod keeps its place on the floor plan but still tilts and follows her
        // height.
        if ((pa & ~0xFFF) != 0x3000) {
            if (KindMod(kindValue1, 80) == 0) {
                const int r = Rnd(static_cast<long long>(id) + PlayFrame + 24);
                // Every 80 calls a new point on an ellipse, 1 by 2.3, is chosen. The knock fields
                // hold it in the witch's own axes and it is turned by her facing below: offset (1,
                // 0) at facing 0.25 lies at y + 1.
                const double a = (r % 95) / 95.0 * kTwoPi;
                knockDirection = TableCos(a);
                knockLift = 2.3 * TableSin(a);
            }
            ++kindValue1;
            const double th = p.facing * kTwoPi;
            const double tx = p.x + knockDirection * TableCos(th) - knockLift * TableSin(th);
            const double ty = p.y + knockDirection * TableSin(th) + knockLift * TableCos(th);
            x += (tx - x) * 0.021;
            y += (ty - y) * 0.021;
        }
        const double d = TurnDifference(facing, knockSpeed);
        // The speed changes by 0.002 a call instead of the angle being set, so the rod swings past
        // its tilt and back like a pendulum.
        if (d > 0.0) TurnSpeed = std::min(TurnSpeed + 0.002, 0.05);
        else if (d < 0.0) TurnSpeed = std::max(TurnSpeed - 0.002, -0.05);
        facing += TurnSpeed;
        z += (p.z - z) * 0.021;
        if (actionTimer >= 100) NewTilt();
    }
    if (KindMod(actionTimer, 4) == 0) Sparkle(session, 0.45, 0.3, 0.65, 2);
    return false;
}

bool ENK_witchrod::Tumble() {
    if (actionTimer == 0) {
        NewSpin();
        actionTimer = 0;
    }
    facing += TumbleSpin;
    if (z > 0.0) {
        // TurnSpeed serves here as a memory of the last vertical speed in the air, which the
        // landing code needs for its rebound.
        TurnSpeed = knockLift;
        return false;
    }
    if (kindValue1 < 3) {
        if (kindValue1 == 0) PlaySoundNearPlayer(SoundEffectNamed("weapondrop_stick"), x, y);
        // Each landing keeps 0.4 of the speed: 0.5 rebounds at 0.2, then 0.08. The tiny height
        // puts the rod above the floor again, so the next call does not count it as landed. After
        // three bounces it stays down.
        knockLift = std::fabs(TurnSpeed) * 0.4;
        z = 0.0001;
        NewSpin();
        facing += TumbleSpin;
        TurnSpeed = knockLift;
        return false;
    }
    // The rod comes to rest lying one way or the other, whichever is nearer: facing 0.1 goes to 0,
    // facing 0.3 to 0.5.
    const double goal = std::fabs(TurnDifference(facing, 0.0)) < 0.25 ? 0.0 : 0.5;
    TurnTowards(facing, goal, 0.06);
    return false;
}

bool ENK_witchrod::Behave(DungeonSession* session) {
    Enemy* p = parent;
    // Without a witch, or once her links are gone, the rod defeats itself, so it cannot outlive
    // her.
    if (!p || !p->links) {
        hp = kDefeatedHp;
        return true;
    }
    if (IsAlive()) {
        bool result = false;
        if (FollowWitch(session, *p, result)) return result;
        // The state test keeps a rod already flung from being flung again on each frame she is
        // hurt. kindValue1 starts at -1 because the first NewSpin raises it to 0, the value that
        // marks the first landing.
        if (InKnockbackBand(p->actionCode) && state > -200) {
            kindValue1 = -1;
            const int r = Rnd(static_cast<long long>(id) + actionTimer);
            StartKnockback(session, true, true, (r % 71) / 71.0 * 0.08, (r % 135) / 135.0, (r % 89) / 89.0 * 0.04);
            actionTimer = 0;
        }
        if (p->CanAct() && KindMod(PlayFrame, 3) == 0)
            PlaceMapEffect(session, 0, 451, p->x, p->y, p->z - 0.12, 1, 0, false);
    }
    if (state <= -200) return Tumble();
    return false;
}

void ENK_witchrod::Draw(DungeonSession* session, int) {
    if (z < 0.0) return;
    const int variant = KindDb->ownerId % 40;
    if (variant < 0 || variant >= kWitchVariants) return;
    SpritePart rod;
    rod.image = WitchImages[variant][kWitchRodImage];
    rod.pivotX = 36;
    rod.pivotY = 32;
    rod.angle = facing * kTwoPi;
    int blend = kit::kBlendAlpha;
    if (parent) {
        const int band = parent->actionCode & ~0xFFF;
        // While she is in the hat or appearing, the rod flickers, switching between additive and
        // normal blending every 6 frames.
        if ((band == 0 || band == 0x1000) && KindMod(actionTimer / 6, 2) == 0) blend = kit::kBlendAdd;
    }
    const KindView v = ProjectEnemy(*this);
    DrawAttachedParts(session, v.x, v.y, *this, 255, &rod, 1, blend, v.scale, 0.0);
}
