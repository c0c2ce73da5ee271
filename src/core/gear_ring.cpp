#include "core/gear_ring.h"

#include "characters/char_state.h"
#include "characters/player_item_use.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "items/equipment.h"

int GearTurn = 0;

void RotateItemGear() {
    if (GearTurn == 10) {
        const ItemHandle front = GearSlots[0];
        GearSlots[0] = GearSlots[1];
        GearSlots[1] = GearSlots[2];
        GearSlots[2] = front;
        if (CurrentSession) {
            // Uses not charged yet follow their item to its new slot.
            for (int8_t& entry : QuickUseLog) {
                if (entry == -1) continue;
                const int v = static_cast<uint8_t>(entry);
                entry = static_cast<int8_t>(8 * (v / 8) + (v % 8 + 2) % 3);
            }
            if (CurrentSession->player) UpdateUsableItemFlag(*CurrentSession->player);
        }
        RequestSoundEffect(&SoundEffectPool[kSeItemGear], true, kNoSoundPosition);
    }
    if (GearTurn > 0) --GearTurn;
    else if (GearTurn < 0) ++GearTurn;
}
