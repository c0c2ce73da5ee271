// The weapon event trigger, the cell watchers, the random screen effects and
// the four-corner pickups with the boss timer.
#include "characters/bosses.h"
#include "characters/char_state.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_object_kit.h"
#include "characters/mg_service.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/rounding.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "items/item_table.h"
#include "town/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace mgk;

namespace {
// Watches for a condition on the floor and acts when it is met: the heroine standing near with a
// given weapon equipped, a cell changing, a random wait running out, or corner pickups being
// taken. The handlers steer their own records by rewriting age and lifetime, holding age low while
// they wait. Two of them also keep a remembered value in lifetime, biased so that it still works
// as a long life. The corner handler shares GFC[70], GFC[72] and Timer1 across floors.
constexpr int kTriggerWeapon = 3223;
constexpr int kTriggerEvent = 448;
constexpr int kCodeBias = 10000;
constexpr int kCornerPickup = 102;
constexpr int kBossTimerLimit = 215999;

int CellUnder(const DungeonSession* s, double x, double y) {
    // Flooring first puts negative positions in the right cell: -0.3 gives -1, where plain
    // truncation would give 0.
    return GetFloorCell(s, TruncToInt(std::floor(x)), TruncToInt(std::floor(y)));
}

void WeaponTrigger(DungeonSession* s, MgRecord& r) {
    if (r.age == 0) {
        // Lifetime doubles as storage for the item handle: handle 37 is kept as 10037 and read
        // back by taking the bias off.
        r.lifetime = FindItemHandleById(ItemTable, kTriggerWeapon) + kCodeBias;
        r.work1 = 0.0;
    }
    // Until work1 latches at 1, age is held at 0, so the count to 60 begins only once the weapon
    // has been recognised.
    if (r.work1 != 1.0) {
        r.age = 0;
        const int handle = r.lifetime - kCodeBias;
        const CharState* her = HeroineOf(s);
        // Without the weapon the handle is -1, which an empty gear slot also holds.
        if (handle != -1 && her && std::fabs(her->x - r.x) < 1.0 && std::fabs(her->y - r.y) < 1.0 &&
            std::find(std::begin(GearSlots), std::end(GearSlots), handle) != std::end(GearSlots))
            r.work1 = 1.0;
    }
    if (r.age == 60) {
        std::snprintf(EventFileName, kEventFileNameSize, "%06d", kTriggerEvent);
        eventframe = -1;
        // The handle is no longer needed here, so lifetime can become 61 and end the record.
        r.lifetime = r.age + 1;
    }
}

void CellWatcher(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    // The cell's first code is the baseline; code 5 is stored as 10005 and compared every 32
    // updates.
    if (r.age == 0) r.lifetime = CellUnder(s, r.x, r.y) + kCodeBias;
    if (r.age == 0 || r.age % 32 != 0) return;
    r.age = 0;
    if (CellUnder(s, r.x, r.y) + kCodeBias == r.lifetime) return;
    // r.z is a number and not a height here: this type rounds it for the spawn call, the other
    // writes it into the target cell.
    if (r.type == 24902) {
        int entry = -1;
        if (SpawnEnemyGroup(s, -1, RoundHalfUp(r.z), 1, TruncToInt(r.targetX), TruncToInt(r.targetY), 0, nullptr,
                            nullptr, &entry) > 0 &&
            entry >= 0 && entry < kSessionCharacterCount && s->characters[entry])
            s->characters[entry]->SetPosition(s, r.targetX, r.targetY, r.targetZ, false);
    } else {
        SetFloorCell(s, TruncToInt(std::floor(r.targetX)), TruncToInt(std::floor(r.targetY)),
                     TruncToInt(std::floor(r.z)));
    }
    RemoveMg(s, index);
}

void ScreenEffect(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    // Wrapping on the last update restarts the cycle before the lifetime runs out.
    if (r.age == r.lifetime - 1) r.age = 0;
    if (r.age != 0) return;
    const bool first = r.type == 24910;
    r.lifetime = first ? 400 + static_cast<int>(NextRandom() % 500) : 600 + static_cast<int>(NextRandom() % 600);
    PlaceMapEffect(s, 3, first ? 3600 : 3601, 0.0, 0.0, 0.0, index, 0, true);
}

// The pickup code at a cell; a cell outside the grid holds nothing.
int PickupAt(const DungeonSession* s, int x, int y) {
    if (x < 0 || y < 0 || x >= kFloorGridSize || y >= kFloorGridSize) return 0;
    // x is the major index of the flat grid.
    return s->floorObjects[x * kFloorGridSize + y];
}

void CornerPickups(DungeonSession* s, MgRecord& r) {
    static constexpr int kCorners[4][2] = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
    if (r.age == 0) {
        if (CharState* her = HeroineOf(s)) her->invulnerable = 0;
        r.lifetime = 65535;
    }
    const int cx = TruncToInt(std::floor(r.x)), cy = TruncToInt(std::floor(r.y));
    // Odd floors hold the pickups, even floors run the boss timer.
    if (GameFloor % 2 != 0) {
        if (r.age == 0) {
            if (GameFloor == 1) {
                GFC[70] = 15;
                GFC[72] = 15;
                Timer1 = 0;
            }
            for (int k = 0; k < 4; ++k) {
                // Bit k stands for corner k, so only pickups still left from earlier floors are
                // placed again.
                if (GFC[70] & (1 << k))
                    PlaceObjectNear(s, cx + kCorners[k][0], cy + kCorners[k][1], kCornerPickup, 0, false, nullptr,
                                    nullptr);
            }
            s->switchLock = -1;
        }
        for (int k = 0; k < 4; ++k) {
            // A corner that reads 0 loses its bit: 15 with corner 2 gone becomes 11.
            if (PickupAt(s, cx + kCorners[k][0], cy + kCorners[k][1]) == 0)
                GFC[70] = static_cast<int8_t>(GFC[70] & ~(1 << k));
        }
    } else if (CountLivingBosses(s) > 0 && Timer1 < kBossTimerLimit) {
        ++Timer1;
    }
    // This can only fall, so it keeps the lowest rank met since floor 1 set it to 15.
    GFC[72] = static_cast<int8_t>(std::min<int>(GFC[72], static_cast<int8_t>(GameRank)));
    // Age never returns to 0, so the setup runs once.
    r.age = 5;
    EfAt(s, 3560, 3, 590.0, 450.0, 1.0, Timer1);
}
}  // namespace

void UpdateFloorWatcherMg(DungeonSession* s, int index, const MgOwner&) {
    MgRecord& r = s->mgs[index];
    switch (r.type) {
    case 24900: WeaponTrigger(s, r); break;
    case 24902:
    case 24903: CellWatcher(s, index); break;
    case 24910:
    case 24911: ScreenEffect(s, index); break;
    case 24925: CornerPickups(s, r); break;
    default: break;
    }
}
