// Small objects of the floor: the light keeper, the peel, the dash landing
// sound and the dropped stick.
#include "characters/char_state.h"
#include "characters/mg_behaviours.h"
#include "characters/mg_object_kit.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/sound_objects.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effect_frame.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <algorithm>
#include <cmath>

using namespace mgk;

namespace {
// Runs four small floor objects, each update handing one record to the handler for its type. Every
// handler does its setup at age 0 and leaves the counting up of age to its caller, though two of
// them write age back to keep a record alive. Peel and Stick read the target fields once as a
// throw, then reuse them as speeds, a bounce count or a spin angle, so those fields mean something
// else after the first update.
constexpr int kStickRestAge = 60000;

void LightKeeper(DungeonSession* s, MgRecord& r) {
    if (r.age == 0) r.lifetime = 100;
    // Age goes back to 0 at each multiple of 32, so it stays short of the lifetime of 100.
    if (r.age % 32 == 0) {
        r.age = 0;
        DungeonSession::ApplyDarknessLevel(s, -1);
    }
}

void Peel(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        // The heading must be read before the next lines overwrite the target with speeds per
        // update.
        const double h = HeadingToTarget(r);
        r.targetX = 0.012 * std::cos(h);
        r.targetY = 0.012 * std::sin(h);
        r.targetZ = 0.012;
        r.lifetime = 1200;
        r.work1 = (R(PlayFrame % 128) % 333) / 333.0 * kTwoPi;
        LazyEffectImage(BananaImage, "IE\\banana.png");
    }
    if (r.z > 0.0) {
        r.targetZ -= 0.00183;
        Move(s, index, false, false, false, 0.89, r.targetX, r.targetY, r.targetZ);
        // Resting at exactly 0 is what switches later updates to the hit test below.
        if (r.z <= 0.0) r.z = 0.0;
        r.work1 += kPi / 100.0;
    } else if (r.age % 3 == 0) {
        // A hit throws the peel up again at 0.1, and it slides on along its old heading until it
        // lands.
        if (Hit(s, index, kNone, false, 4.0 * r.power, 0, 3120, kNoStatus, kSameAsEnemies, r.x, r.y, r.z + 0.5, 1.2,
                0.5, -100.0, 100.0, 0.01, -100.0, 0.01))
            r.z = r.targetZ = 0.1;
    }
    if (Drawn()) {
        EfFollow(s, r, index, 200710, 2);
        EfAt(s, 24100, 0, r.x, r.y, 35.0, 1);
    }
}

void LandingSound(MgRecord& r) {
    if (r.age == 0) {
        r.lifetime = 5;
        SndEntry(2, kNoPos);
    }
    if (r.age == 3) SndEntry(3, kNoPos);
}

void Stick(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 65535;
        const int q = R(SceneFrameCount % 127);
        // targetX comes in as a direction in turns and is spread by up to a tenth either way: 0.25
        // with a remainder of 0 gives 0.15, or 54 degrees.
        r.work1 = (r.targetX - 0.1 + (q % 73) / 73.0 * 0.2) * kTwoPi;
        r.work2 = r.targetY;
        r.targetZ = 0.12;
        r.targetX = 0.0;
        r.targetY = (q % 731) / 731.0 * kTwoPi;
    }
    // targetX now counts floor bounces; after the fourth the stick lies still.
    if (r.targetX < 4.0) {
        r.targetZ -= 0.008;
        r.targetY += index % 2 == 1 ? 0.0754 : -0.0754;
        const int result = Move(s, index, false, true, false, 0.0, r.work2 * std::cos(r.work1),
                                r.work2 * std::sin(r.work1), r.targetZ);
        if (result == kMoveWall) {
            double turns = r.work1 / kTwoPi;
            AdjustMoveForWalls(s, r.work2, turns, r.x, r.y, 0.9);
            r.work1 = turns * kTwoPi;
            SndNear("weapondrop_stick", r.x, r.y);
        } else if (result == kMoveBelowFloor) {
            r.z = 0.03;
            r.targetX += 1.0;
            r.targetZ *= -0.8;
            r.work2 *= 0.7;
            SndNear("weapondrop_stick", r.x, r.y);
        }
    }
    if (r.targetX >= 4.0) r.z = 0.0;
    if (Drawn()) {
        EfFollow(s, r, index, 201010, 2);
        EfAt(s, 24100, 0, r.x, r.y, 35.0, 1);
    }
    // The cap lies below the lifetime of 65535, so a resting stick does not age out.
    r.age = std::min(r.age, kStickRestAge);
}
}  // namespace

void UpdateFloorKeeperMg(DungeonSession* s, int index, const MgOwner&) {
    MgRecord& r = s->mgs[index];
    switch (r.type) {
    case 20070: LightKeeper(s, r); break;
    case 20071: Peel(s, index); break;
    case 20100: LandingSound(r); break;
    case 20101: Stick(s, index); break;
    default: break;
    }
}
