/*
 * Turns a room code into its effect on the heroine, with the last digit of the code choosing
 * between timed statuses, a refill of HP or fullness, a power orb and a lamp. A case that would
 * achieve nothing returns early, so the shared ending that plays the cell effect and, for codes
 * 150 to 159, replaces the floor cell is reached only when the effect took place or the digit has
 * no case. Codes 160 to 169 leave the floor cell as it is.
 */
#include "characters/character_effects.h"

#include "characters/char_effects.h"
#include "characters/player.h"
#include "core/game_state.h"
#include "core/sound_objects.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <algorithm>

namespace {
NamedSound itemu01("itemu01"), powerorb("powerorb"), voon("voon"), serburned("serburned");

constexpr int kLampBurnFrames = 1680;

// Two boosts at her position; both skippable.
void Boosts(DungeonSession* s, const Player& h, int first, int second, int secondDelay) {
    PlaceMapEffect(s, 3, first, h.x, h.y, h.z, 20, 0, true);
    PlaceMapEffect(s, 3, second, h.x, h.y, h.z, 20, secondDelay, true);
}

// Lights a lamp at the cell; false while the lamp lit there still burns.
bool LightLamp(DungeonSession* s, const Player& h, int cx, int cy) {
    // At age 1679 the lamp still refuses a second lighting; at 1680 the cell can be lit again.
    for (const LightTimer& t : s->lightTimers)
        if (t.age >= 0 && t.a == cx && t.b == cy && t.age < kLampBurnFrames) return false;
    // A negative age marks a free entry. With none free the last entry is overwritten, and the
    // lamp it tracked no longer blocks its own cell.
    auto free = std::find_if(std::begin(s->lightTimers), std::end(s->lightTimers),
                             [](const LightTimer& t) { return t.age < 0; });
    LightTimer& lamp = free != std::end(s->lightTimers) ? *free : s->lightTimers[kLightTimerCount - 1];
    lamp = {0, cx, cy};
    PlaceMapEffect(s, 3, 101, cx + 0.5, cy + 0.5, 1.9, 30, 0, true);
    PlaceMapEffect(s, 3, 102, cx + 0.5, cy + 0.5, 1.9, 30, 5, true);
    voon.Request(h.x);
    serburned.Request(h.x);
    return true;
}

// The power orb: false when the object table had no room.
bool SpawnPowerOrb(DungeonSession* s, Player& h) {
    // The factors multiply: anger with attack up gives 3.0, anger with sadness cancels out to 1.0.
    double power = 1.0;
    if (h.StatusRuns(kStatusAnger)) power *= 2;
    if (h.StatusRuns(kStatusSad)) power *= 0.5;
    if (h.StatusRuns(kStatusAttackUp)) power *= 1.5;
    const double bodyHeight = h.stats != nullptr ? h.stats->radius : h.radius;
    const int index = h.SpawnOwnedMg(s, 20001, h.id, true, power, h.x, h.y, h.z + bodyHeight, h.GetAimX(0.0),
                                     h.GetAimY(0.0), h.GetAimZ(0.0));
    s->focusedMg = static_cast<int16_t>(index);
    powerorb.Request(h.x);
    return index >= 0;
}
}  // namespace

void PlaceEffectAtCharacter(DungeonSession* s, Player* h, int code) {
    if (s == nullptr || h == nullptr) return;
    const int cx = h->useCellX, cy = h->useCellY;
    switch (code % 10) {
    case 0:
        h->StartStatus(kStatusAttackUp);
        h->StartStatus(kStatusDefenceUp);
        Boosts(s, *h, 101, 106, 20);
        break;
    case 1:
        h->StartStatus(kStatusSpeedUp);
        Boosts(s, *h, 104, 105, 5);
        break;
    case 2:
        h->StartStatus(kStatusRegenerate);
        Boosts(s, *h, 107, 100, 5);
        break;
    case 3:
        if (h->hp >= h->maxHp) return;
        // The oversized amount relies on ChangeHp cutting the result to the maximum: 120 of 300 HP
        // with an HP factor of 1 ends at 300, not 10119.
        h->ChangeHp(std::max(h->maxHp, 9999), false, false);
        Boosts(s, *h, 104, 103, 5);
        itemu01.Request(kNoSoundPosition);
        break;
    case 4:
        if (h->Fullness >= h->MaxFullness) return;
        h->ChangeFullness(std::max(h->MaxFullness, 9999));
        Boosts(s, *h, 103, 102, 5);
        itemu01.Request(kNoSoundPosition);
        break;
    case 5:
        if (h->hyper) return;
        if (!SpawnPowerOrb(s, *h)) return;  // no orb: the cell stays
        break;
    case 6:
        if (!LightLamp(s, *h, cx, cy)) return;
        break;
    default:
        break;
    }
    PlaceMapEffect(s, 2, code + 10, cx + 0.5, cy + 0.5, 0.0, 70, 0, true);
    if (code >= 150 && code <= 159) {
        SetFloorCell(s, cx, cy, s->sroomcircle_start_itembox && s->sroomcircle_stup ? 120 : 101);
        h->useCode = 1000;
        h->UpdatePosition(s, 1, false);
    }
}
