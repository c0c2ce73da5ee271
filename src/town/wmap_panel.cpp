// The dungeon panel: the rings to carry in order, the gear ring, and
// "挑戦する" (its entry event, then the dive) or back to the map.
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "town/ring_carry_list.h"
#include "town/world_map.h"

#include <algorithm>
#include <cstdio>

namespace {
bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }

// Filled gear slots first, in their order.
void PackGearSlots() {
    std::stable_partition(std::begin(GearSlots), std::end(GearSlots), [](ItemHandle h) { return h != -1; });
}

int CarriedRings() {
    return static_cast<int>(std::find(std::begin(RingCarryList), std::end(RingCarryList), -1) - RingCarryList);
}
}  // namespace

void WMap::StepPanel() {
    const int index = GameFloor - kPanelCode;
    if (index >= dungeonCount) {
        // A code from a script that names no record of this map.
        GameFloor = 0;
        PlayFrame = -100;
        return;
    }
    const DungeonInfo& d = dungeons[index];
    if (PlayFrame < 0) {
        PlayFrame = 0;
        if (d.item_max < 3) PackGearSlots();
        RecalcStatsFromItemList(PlayerStatBlock, RingCarryList, d.equip_max);
    }
    MoveMenuCursorVertical(&panelCursor, 0, 1, false);
    if (Pressed(BTN_X) || Pressed(BTN_ESC)) {
        GameFloor = 0;
        PlayFrame = 0;
        return;
    }
    if (Pressed(BTN_C)) GearTurn = 10;
    RotateItemGear();
    if (const int n = CarriedRings(); n >= 2) {
        if (Pressed(BTN_LSHIFT) || Pressed(BTN_LEFT)) {
            std::rotate(RingCarryList, RingCarryList + 1, RingCarryList + n);
            RequestSoundEffect(&SoundEffectPool[kSeSysEnter], true, kNoSoundPosition);
        } else if (Pressed(BTN_RIGHT)) {
            std::rotate(RingCarryList, RingCarryList + n - 1, RingCarryList + n);
            RequestSoundEffect(&SoundEffectPool[kSeSysEnter], true, kNoSoundPosition);
        }
    }
    if (!Pressed(BTN_Z)) return;
    if (panelCursor != 0) {
        GameFloor = 0;
        PlayFrame = 0;
        return;
    }
    GameFloor = kEntryCode + index;
    PlayFrame = -1;
    std::snprintf(EventFileName, kEventFileNameSize, "%06d", d.id + 2100);
    eventframe = -1;
}
