// Mine spells, rock lumps, the ground blast and the boss focus; the event
// trigger, cell watchers, screen effects and corner pickups are in
// mg_service_watchers.cpp, the bubble companion in mg_service_bubble.cpp.
#include "characters/char_state.h"
#include "characters/mg_behaviours.h"
#include "characters/mg_object_kit.h"
#include "characters/mg_service.h"
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/rounding.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "core/voices.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <cmath>

using namespace mgk;

int RockLumpCounter = 0;

namespace {
void MineSpell(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    // Owners of the keep class cast the spell as their own object, which follows them; otherwise
    // the mine itself releases it and an alarm sounds.
    const bool keep = owner.ownerClass == kOwnerClassKeep;
    if (r.age == 0) {
        r.work3 = 1.0;
        r.x = r.targetX;
        r.y = r.targetY;
        r.z = r.targetZ;
        // The delay before release is 72 updates unless owner 0 has a valid owner code; then it
        // depends on the character and a stat factor.
        double c = 72.0;
        if (owner.index == 0 && r.ownerCode >= 0) {
            if (keep) c = (NOWCHARACTER == 0 ? 135.0 : 72.0) * PlayerStatBlock.BasicAttackFactorA;
            else c = (NOWCHARACTER == 0 ? 40.0 : 50.0) * PlayerStatBlock.BasicAttackFactorB;
        }
        // Truncated to a whole number because the release below compares it with the age for
        // equality; a fraction would never match.
        r.work2 = TruncToInt(c);
        r.lifetime = TruncToInt(r.work2 + 120.0);
        r.held = 1;
        r.followOwner = keep ? 1 : 0;
        const int element = GetTypeElementCode(r.type);
        EfAt(s, 200 + element, 0, r.x, r.y, 200.0, 40);
        EfAt(s, 200 + element, 0, r.x, r.y, 250.0, 50);
        Snd("openminespell", r.x);
    }
    if (StSound* hum = SoundEffectNamed("openminespell")) RequestSoundEffect(hum, false, r.x);
    if (r.age == r.work2) {
        if (keep) {
            if (owner.character)
                owner.character->SpawnOwnedMg(s, r.type - 4000, r.ownerCode, true, r.power, r.x, r.y, r.z, r.targetX,
                                              r.targetY, r.targetZ);
        } else {
            SpawnMgAtMg(s, index, r.type - 4000, r.x, r.y, r.z, r.targetX, r.targetY, r.targetZ);
        }
    }
    if (Drawn()) {
        PlaceMapEffect(s, 0, 24102, r.x, r.y, r.z, index, 0, true);
        Ef(s, r, 24103);
        if (r.age + 25 >= r.work2) Ef(s, r, 24104);
        if (!keep && r.age < 60) Ef(s, r, 24105, 1);
    }
    if (!keep && (r.age == 7 || r.age == 32 || r.age == 57)) Snd("redmsalert", r.x);
    if (keep && owner.index == 0 && r.age == 1) PlayVoiceClip21To24();
}

void RockLump(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        r.lifetime = 120;
        r.z += 0.25;
        r.targetZ += 0.35;
        // Both angles must be taken while the target fields still hold a place. From here on those
        // fields hold the movement per update, 0.089 in length along the aimed line.
        const double h = HeadingToTarget(r);
        const double e = std::atan2(r.targetZ - r.z, std::hypot(r.targetX - r.x, r.targetY - r.y));
        r.direction = h / kTwoPi;
        r.barrier = 1;
        r.targetX = 0.089 * std::cos(h) * std::cos(e);
        r.targetY = 0.089 * std::sin(h) * std::cos(e);
        r.targetZ = 0.089 * std::sin(e);
        // Six sizes in rotation, with radius and power growing together: counter 0 gives about
        // 0.36 and 0.64, counter 5 gives 0.8 and 1.0.
        const int k = RockLumpCounter;
        r.work1 = (k + 4) / 9.0 * 0.8;
        r.work2 = (k + 9) / 14.0;
        RockLumpCounter = k >= 5 ? 0 : k + 1;
        Ef(s, r, 40001, 1, 8);
        if (r.type == 22000) SndNear("floorbreak", r.x, r.y);
    }
    // Lowers the vertical speed a little on each update, which bends the flight into an arc.
    r.targetZ -= 0.00195;
    int result = kMoveFree;
    // A barrier of 0 skips the move and goes straight to the break below. Otherwise a free move
    // draws the lump and returns, and any other result strikes, breaks and removes it.
    if (r.barrier != 0) {
        result = Move(s, index, false, false, false, r.work1, r.targetX, r.targetY, r.targetZ);
        if (result == kMoveFree) {
            if (Drawn()) {
                EfFollow(s, r, index, 40000, 2);
                EfAt(s, 24100, 0, r.x, r.y, r.work1 * 65.0, 1);
            }
            return;
        }
    }
    Hit(s, index, result, false, TruncToInt(r.work2 * r.power), 0, -26, kNoStatus, kSameAsEnemies, r.x, r.y, r.z, 1.0,
        -100.0, 1.0, 0.3 * r.work1, 0.03, r.direction, 0.02);
    EfAt(s, 3011, 3, r.x, r.y, 4.0, 6);
    Ef(s, r, 40001, 2, 12);
    if (r.type == 22000) Snd("mg_lumpbreak", r.x);
    RemoveMg(s, index);
}

void GroundBlast(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    // Target x is a time here, not a place. The blast comes two updates before a quarter of the
    // lifetime: 40 gives a lifetime of 160 and a blast at age 38. Below 2 the blast age is
    // negative and it never comes.
    if (r.age == 0) r.lifetime = TruncToInt(4.0 * r.targetX);
    if (r.age == r.lifetime / 4 - 2) {
        // This sound needs a hit; the crack and the effects below come either way.
        if (Hit(s, index, kNone, true, TruncToInt(r.power), 0, 10, 30, kSameAsEnemies, r.x, r.y, 0.75, 1.0, 2.4, 1.0,
                0.9, 0.004, -100.0, 0.2))
            Snd("mg_lumpbreak", r.x);
        for (int delay : {5, 25, 45}) EfAt(s, 216, 0, r.x, r.y, 450.0, 30, delay);
        EfAt(s, 203, 0, r.x, r.y, 614.0, 20);
        EfAt(s, 22345, 2, r.x, r.y, 0.0, 56);
        EfAt(s, 3011, 3, r.x, r.y, 25.0, 7);
        Snd("mg_crackbreak", r.x);
    }
    if (Drawn()) PlaceMapEffect(s, 0, 22323, r.x, r.y, 0.0, index, 0, false);
}

void BossFocus(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age == 0) {
        // Holds the session's focus until one update before the lifetime ends, age 64, where it is
        // set back to -1.
        s->focusedMg = static_cast<int16_t>(index);
        r.lifetime = 65;
        r.followOwner = 1;
        Ef(s, r, 59051, 3, 5);
        EfAt(s, 3000, 3, 200.0, 0.0, 0.0, 1);
        EfAt(s, 3000, 3, 200.0, 0.0, 0.0, 15, 10);
        EfAt(s, 3020, 3, 0.0, 3.0, 50.0, 35);
        Snd("bosskilled", kNoPos);
    }
    // Closes a tenth of the remaining gap per update, so the camera glides in and slows down.
    // Height counts at 0.6 towards the vertical centre.
    FieldCamera.centreX += (r.x - FieldCamera.centreX) * 0.1;
    FieldCamera.centreY += (r.y + 0.6 * r.z - FieldCamera.centreY) * 0.1;
    if (r.age == r.lifetime - 1) s->focusedMg = -1;
}
}  // namespace

// Types not matched here go on to the floor watchers, so a new type handled in this file needs its
// test before the last branch.
void UpdateMineSpellMg(DungeonSession* s, int index, const MgOwner& owner) {
    const int type = s->mgs[index].type;
    if (type >= 6000 && type <= 6999) MineSpell(s, index, owner);
    else if (type == 22000 || type == 22001) RockLump(s, index);
    else if (type == 22020) GroundBlast(s, index);
    else if (type == 23999) BossFocus(s, index);
    else if (type == 24920) UpdateBubbleMg(s, index);
    else UpdateFloorWatcherMg(s, index, owner);
}
