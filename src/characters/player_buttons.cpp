// The heroine's action buttons: the gear ring (C), pickups and floor objects
// (Z), the front item (X, and Z for heroine 0), the camp point (Z with X, or
// S); and the channel states that hold a channelled magic.
#include "characters/player.h"

#include "characters/char_effects.h"
#include "characters/player_item_use.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/input_state.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_objects.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
NamedSound magic00("magic00"), chorus("chorus");

bool Pressed(uint32_t bit) { return IsButtonPressedNow(0, bit, GameInput); }
bool Held(uint32_t bit) { return IsButtonHeld(0, bit); }
bool Released(uint32_t bit) { return !(GameInput.ButtonsNow & bit) && (GameInput.ButtonsPrevious & bit); }

bool ChannelledMgLives(const DungeonSession* s, const Player& p) {
    for (int i = 0; i < p.ListedMgCount(); ++i) {
        const int type = s->mgs[p.ownMgs[i]].type;
        if (type >= 25000 && type <= 29999) return true;
    }
    return false;
}

int FrontCellObject(const DungeonSession* s, const Player& p) {
    const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
    if (cx < 0 || cy < 0 || cx >= s->width || cy >= s->height) return 0;
    return s->floorObjects[cx * kFloorGridSize + cy];
}
}  // namespace

bool Player::StepChannelStates(DungeonSession* session) {
    if (session != nullptr && ChannelledMgLives(session, *this)) {
        if (state >= 160 && state < 170) UpdateStatusEffects(session, 10);
        else if (state >= 170 && state < 190) UpdateStatusEffects(session, 11);
        const int step = hyper ? 2 : 1;
        if (PoseTimer > 0) PoseTimer -= step;
        else if (PoseTimer < 0) PoseTimer += step;
        return true;  // she does not move this frame
    }
    state = 1;
    Speed = 0.0;
    PoseTimer = -1;
    actionCode = 0;
    BodyFacing = facing = MoveAngle;
    z = 0.75;
    return false;
}

void Player::StepButtons(DungeonSession* session) {
    if (session == nullptr) return;
    const bool held = IsHeld() || StatusRuns(kStatusFrozen);
    const bool canMove = state > -200 && state < 200;
    const bool canUse = state > -250 && state < 2000 && Downed == 0 && !held;
    const bool channel = state >= 150 && state < 200;
    // 1. The gear ring; an item under her fills an emptied front slot.
    if (Pressed(BTN_C)) {
        GearTurn = 10;
    } else if (GearTurn == 9 && GearSlots[0] == -1 && std::abs(CellObjectCode) >= 10000) {
        CellObjectCode = std::abs(CellObjectCode);
        CheckCellEvents(session, true);
    }
    // 2. The camp point.
    if ((Held(BTN_Z) && Pressed(BTN_X)) || (Held(BTN_X) && Pressed(BTN_Z)) || (Pressed(BTN_Z) && Pressed(BTN_X)) ||
        Pressed(BTN_S)) {
        if (useCode > 0 && IsRoomCircleActive(GetFloorCell(session, useCellX, useCellY), session) && canMove &&
            ownMgCount == 0) {
            state = 2000;
            PoseTimer = 0;
            AnimCounter = 0x5000;
            actionCode = 0;
            PlaceMapEffect(session, 3, 4, useCellX + 0.5, useCellY + 0.5, 0, 103, 0, false);
            PlaceMapEffect(session, 0, 5, useCellX + 0.5, useCellY + 0.5, 0, 103, 0, false);
            magic00.Request(useCellX);
            chorus.Request(useCellX);
        }
        return;
    }
    // 3. The pickup, on Z's release (automatic mode) or press (Z mode).
    if (CellObjectCode != 0 && canUse && (!channel || state < 160)) {
        if (ManualPickup ? Pressed(BTN_Z) : Released(BTN_Z)) {
            CellObjectCode = std::abs(CellObjectCode);
            CheckCellEvents(session, true);
        }
    }
    // 4. The floor object in reach.
    if (Pressed(BTN_Z) && canUse && useCode >= 1000 && (NOWCHARACTER != MORINE || !AnyCounterPositive())) {
        if (UseFloorObject(session, this, canUse)) return;
    }
    // 5. The front item.
    if (UseItemDenied) {
        UseHoldCount = 26;
        return;
    }
    int& hold = ButtonHoldCounters.X;
    if (hold >= -25 && hold <= -1) hold = -25;
    if (NOWCHARACTER == MORINE && Pressed(BTN_Z)) hold = -1;
    if (channel) {
        // The punch, slide and 190s hand a tap over; so does the second half
        // of a combo step (161, 163, 165), where the next step is chained.
        const bool comboSecondHalf = state >= 160 && state < 170 && state % 2 == 1;
        if ((state / 10) % 2 == 1 || comboSecondHalf) {
            if (hold < 0) UseHoldCount = hold;
        } else {
            UseHoldCount = 0;
        }
    } else if (hold != 0) {
        UseHoldCount = hold;
    } else if (!canUse) {
        UseHoldCount = 0;
    }
    if (UseHoldCount < -25 || UseHoldCount > -1) return;
    if (!canUse && !(GearSlots[0] >= 0 && GearSlots[0] - GearSlots[0] % 64 == AlwaysUsableItemHandle)) return;
    const bool hadItem = GearSlots[0] != -1;
    const int r = UseItem(session, canMove);
    if (r == 2) {
        invulnerable = std::max(std::abs(invulnerable), std::max(invulnerable, 0) + 30);
        if (state > -220 && state <= -210) {
            state = -200;
            PoseTimer = 18;
        }
        UseHoldCount = 0;
    } else if (r != -1) {
        UseHoldCount = 0;
    }
    if (hadItem && GearSlots[0] == -1) {
        const int code = FrontCellObject(session, *this);
        if (code >= 10000) {
            CellObjectCode = code;
            CheckCellEvents(session, true);
        }
    }
}
