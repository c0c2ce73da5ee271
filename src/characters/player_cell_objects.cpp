// What the heroine takes off the floor: coins, recharge crystals, map orbs,
// gear items and bag items.
#include "characters/player.h"

#include "characters/char_effects.h"
#include "characters/player_item_use.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/sound_objects.h"
#include "core/sound_names.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_objects.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "items/item_lists.h"
#include "town/options.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
// Decides by code range what a floor object does when she takes it, and whether it leaves the
// floor. HandleCellObject empties the cell first, tries the effect, and writes the code back if
// nothing was taken; its result is the taken code, or 0. Gear goes through TakeGearItem, which may
// turn the ring or put the old front item back on the floor. Because the cell is already empty by
// then, it does not count as occupied by the item being picked up.
NamedSound score2("score2"), score3("score3"), scrollPlus("scrollplus1"), item03("item03"),
    getItemBig("getitembig2"), score1("score1");

// Pooled sounds: the copies of a run follow its first entry.
void PooledSound(NamedSound& first, const char* name, double x) {
    // Stays silent when the sound is not available or no run carries this name.
    if (StSound* s = first.Get()) {
        for (int i = 0; i < kSoundEffectRunCount; ++i) {
            if (std::strcmp(kSoundEffectRuns[i].name, name) == 0) {
                RequestPooledSound(s, kSoundEffectRuns[i].copies, true, static_cast<int>(x));
                return;
            }
        }
    }
}

void CoinEffects(DungeonSession* s, double cx, double cy, std::initializer_list<int> delays) {
    for (int d : delays) {
        PlaceMapEffect(s, 3, 303, cx, cy, 0.8, 17, d, false);
        PlaceMapEffect(s, 3, 323, cx, cy, 0.8, 20, d, false);
    }
}

void ShowName(DungeonSession* s, int code, int cx, int cy, double z, int duration) {
    char name[kItemNameTextSize];
    FormatItemName(code - 10000, name, sizeof name);
    PlaceTextEffect(s, code, name, cx + 0.5, cy + 0.5, z, duration, 0);
}
}  // namespace

// Returns false when the item must stay on the floor; the front slot then still holds what it
// held.
bool Player::TakeGearItem(DungeonSession* s, ItemHandle h, int cx, int cy) {
    const auto free = std::find(std::begin(GearSlots), std::end(GearSlots), -1);
    const int first = free == std::end(GearSlots) ? -1 : static_cast<int>(free - std::begin(GearSlots));
    // While her magic flies, a full ring refuses the item, and so does a free slot behind the
    // front unless automatic rotation can bring it forward. No swap with the floor happens in that
    // time.
    if (CountFlyingMgs(s) > 0) {
        if (first < 0) return false;
        if (first > 0 && !AutoGearRotation) return false;
    }
    if (AutoGearRotation && first > 0) {
        // One turn for each slot between the front and the first free one: a free slot 3 takes
        // three turns.
        for (int i = 0; i < first; ++i) {
            GearTurn = 10;
            RotateItemGear();
        }
    }
    if (GearSlots[0] != -1) {
        // The old front item goes back on the floor; with no cell for it
        // nothing is swapped.
        int ox = 0, oy = 0;
        if (!PlaceObjectNear(s, cx, cy, GearSlots[0] + 10000, -2, true, &ox, &oy)) return false;
    }
    // Written only after the old item has found a cell, since this overwrites the last reference
    // the slot had to it.
    GearSlots[0] = h;
    UpdateUsableItemFlag(*this);
    item03.Request(kNoSoundPosition);
    return true;
}

int Player::HandleCellObject(DungeonSession* s, int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= s->width || cy >= s->height) return 0;
    int& cell = s->floorObjects[cx * kFloorGridSize + cy];
    const int c = cell;
    cell = 0;
    const double ex = cx + 0.5, ey = cy + 0.5;
    int taken = 0;
    if (c == 110) {
        // The cap cuts off the surplus, and the coin is still used up when the purse is full.
        DungeonMoney = std::min(DungeonMoney + 1, kDungeonMoneyCap);
        PlaceMapEffect(s, 3, 303, ex, ey, 0.8, 10, 0, false);
        PooledSound(score1, "score1", x);
        taken = c;
    } else if (c == 111 || c == 112) {
        DungeonMoney = std::min(DungeonMoney + (c == 111 ? 3 : 15), kDungeonMoneyCap);
        if (c == 111) CoinEffects(s, ex, ey, {0, 4});
        else CoinEffects(s, ex, ey, {0, 3, 6});
        PooledSound(score2, "score2", x);
        if (c == 112) score3.Request(x);
        taken = c;
    } else if (c >= 120 && c <= 122) {
        // Codes 120, 121 and 122 pass 1, 2 and 3. If the front item refuses the recharge, the
        // crystal stays on the floor.
        if (RechargeItem(&GearSlots[0], c - 119)) {
            UpdateUsableItemFlag(*this);
            PlaceMapEffect(s, 0, 833, ex, ey, z, 18, 0, false);
            PlaceMapEffect(s, 2, 746, ex, ey, z, 20, 13, false);
            scrollPlus.Request(x);
            taken = c;
        }
    } else if (c >= 1000 && c <= 1002) {
        RevealFloorByKind(s, c % 10, x, y);
        taken = c;
    } else if (c >= 10000 && ItemRecordOf(c - 10000) != nullptr) {
        const ItemHandle h = c - 10000;
        // The record's id, not the handle, separates gear (below 10000) from bag items. A bag item
        // that cannot be added stays in its cell.
        if (ItemRecordOf(h)->id < 10000) {
            if (TakeGearItem(s, h, cx, cy)) taken = c;
        } else if (AddToSlotList(DungeonBag, kBagSize, h, 1) > 0) {
            PlaceMapEffect(s, 2, 403, ex, ey, z, 4, 0, false);
            PlaceMapEffect(s, 2, 463, ex, ey, z, 6, 0, false);
            ShowName(s, c, cx, cy, z, 140);
            getItemBig.Request(kNoSoundPosition);
            taken = c;
        }
    }
    // Undoes the early clearing, so a refused object is not lost.
    if (taken == 0) cell = c;
    return taken;
}
