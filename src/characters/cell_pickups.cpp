// The pickups lying on floor cells: healing orbs and magic crystals.
#include "characters/char_state.h"

#include "characters/char_effects.h"
#include "characters/char_state_db.h"
#include "characters/player_stats.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "town/options.h"

#include <cmath>

namespace {
NamedSound g_smallPickup("item00");
NamedSound g_pickup("item01");

struct OrbKind {
    int size;
    int healBase;
};
// Indexed by code - 100. The size sets the number of effect pairs and picks the sound; healBase
// scales the healing.
constexpr OrbKind kOrbs[3] = {{1, 1}, {2, 3}, {3, 8}};
}  // namespace

int CharState::PickUpCellObject(DungeonSession* session, int cellX, int cellY) {
    if (!session || cellX < 0 || cellX >= session->width || cellY < 0 || cellY >= session->height ||
        cellX >= kFloorGridSize || cellY >= kFloorGridSize)
        return 0;
    int& cell = session->floorObjects[cellX * kFloorGridSize + cellY];
    const int code = cell;
    // The cell is emptied up front and gets its code back at the end if nothing was taken, as with
    // a crystal when the character cannot act.
    cell = 0;
    const double cx = cellX + 0.5, cy = cellY + 0.5;
    if (code >= 100 && code <= 102) {
        const OrbKind orb = kOrbs[code - 100];
        // Full means the cap ChangeHp keeps: the heroine's factor, an enemy's maxHp.
        const long long cap = IsHeroine() ? static_cast<long long>(std::trunc(maxHp * PlayerStatBlock.HpFactor))
                                          : maxHp;
        // At full hit points the maximum grows by 4, 12 or 32 before the healing is applied.
        if (hp == cap) maxHp += 4 * orb.healBase;
        const int easy = GameRank <= 1 ? 1 : 0;
        // Ranks up to 1 heal half as much again: orb 101 gives 20 * 3 * 1.5 = 90 there and 60 on
        // higher ranks.
        ChangeHp(static_cast<int>(20 * orb.healBase * (1 + 0.5 * easy)), false, false);
        for (int k = 0; k < orb.size; ++k) {
            PlaceMapEffect(session, 3, 308, cx, cy, 0.8, 17, 4 * k, false);
            PlaceMapEffect(session, 3, 328, cx, cy, 0.8, 20, 4 * k, false);
        }
        (orb.size == 1 ? g_smallPickup : g_pickup).Request(x);
        return code;
    }
    if (code >= 2000 && code <= 2999 && CanAct()) {
        const int d = code % 10;
        // The last digit is removed from the type and selects power and owner class instead: 2013
        // fires type 6010, or 6020 when the bonus flag is 1.
        const int type = code - d + 4000 + 10 * PlayerStatBlock.PickupBonusFlag;
        int ownerClass = 0x10000;
        double power = 1.0;
        if (d == 0) power = GameRank <= 1 ? 1.7 : 1.5;
        else if (d == 1) {
            ownerClass = 0x20000;
            power = 1.7;
        }
        FireMg(session, type, -1, ownerClass, power, cx, cy, 0.75);
        return code;
    }
    cell = code;
    return 0;
}
