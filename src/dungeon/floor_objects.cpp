/*
 * Turns the heroine's use of a cell object into its effect on the live floor: UseFloorObject
 * dispatches on useCode, and the helpers change cells, start map effects and sounds, and update
 * the session. A switch either updates the count held in switchLock or picks a yellow door, from
 * which ClearCode101Cells floods the small-room floor and opens the doors it meets. Boxes draw an
 * item into DungeonBag, or lay it out through PlaceObjectNear when the bag refuses it. The flood
 * uses the cell grid itself as scratch space, so its marks must be turned back before it returns.
 */
#include "dungeon/floor_objects.h"

#include "characters/bosses.h"
#include "characters/char_state.h"
#include "characters/character_effects.h"
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/sound_objects.h"
#include "dungeon/effect_bursts.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/minimap.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/tutorial_events.h"
#include "items/drop_table.h"
#include "items/item_handle.h"
#include "items/item_lists.h"
#include "items/item_table.h"

#include <cstdio>
#include <cstring>

namespace {
bool Inside(const DungeonSession* s, int x, int y) { return x >= 0 && y >= 0 && x < s->width && y < s->height; }

void OpenBox(DungeonSession* s, Player* heroine, int useCode) {
    // Parity picks the box kind, and codes 72 and 73 add 1 to the luck. For useCode 1073, c is 73,
    // k is 1 and locked is 1, so the draw is from box kind 2 with the raised luck.
    const int c = useCode - 1000, k = c % 2, locked = (c - 70) / 2;
    if (heroine->state >= -250) PickTutorialEvent(s, 0, useCode);
    // Money and Luck weigh the same, and 133 points of them together equal that extra 1.
    const double luck = locked + (DungeonMoney + PlayerStatBlock.Luck) / 133.0;
    const int x = heroine->useCellX, y = heroine->useCellY;
    // The draw runs while the cell still holds the box, so a search for a floor cell meets the
    // box's code there and not the new floor.
    GiveFloorItem(s, 3 - k, x, y, luck);
    SetFloorCell(s, x, y, s->sroomcircle_start_itembox ? kCellStart : kCellSmallRoomFloor);
    // 1000 is the bare offset without a cell code, for which UseFloorObject answers false, so the
    // emptied box is no longer on offer.
    heroine->useCode = 1000;
    heroine->UpdatePosition(s, 1, 0);
    const double cx = x + 0.5, cy = y + 0.5;
    PlaceMapEffect(s, 3, 6 + k, cx, cy, 0, 0, 0, false);
    PlaceMapEffect(s, 3, 403, cx, cy, 0, 22, 16, false);
    PlaceMapEffect(s, 3, 323, cx, cy, 0.8, 20, 0, false);
    RequestNamedSound("openitembox", cx);
    RequestNamedSound("getitembig", kNoSoundPosition);
}

void UseTownExit(DungeonSession* s, Player* heroine) {
    // Once the name is "020000" (20000 padded to six digits below), another use would restart the
    // effects and reset eventframe, so it stops here.
    if (std::strcmp(EventFileName, "020000") == 0) return;
    const double cx = heroine->useCellX + 0.5, cy = heroine->useCellY + 0.5;
    PlaceMapEffect(s, 3, 12, cx, cy, 0, 0, 0, false);
    PlaceMapEffect(s, 2, 405, cx, cy, 0.2, 30, 0, false);
    PlaceMapEffect(s, 0, 412, cx, cy, 0.2, 50, 2, false);
    PlaceMapEffect(s, 2, 265, cx, cy, 180.0, 96, 2, false);
    RequestNamedSound("chorus", cx);
    std::snprintf(EventFileName, 36, "%06d", 20000);
    eventframe = -1;
}

void StartWarp(DungeonSession* s, Player* heroine, int useCode) {
    // The warp's cell code stays readable in the state: useCode 1200 gives -3000 and 1299 gives
    // -3099.
    heroine->state = -1800 - useCode;
    heroine->DrawAlpha = 255;
    heroine->actionCode = 0;
    PlaceMapEffect(s, 3, 11, heroine->x, heroine->y, 0, 4, 0, false);
    PlaceMapEffect(s, 2, 2, heroine->x, heroine->y, 0, 4, 0, false);
    RequestNamedSound("worpstart", kNoSoundPosition);
}

// Doors beside a flooded cell open; a red door flashes.
void OpenDoorBeside(DungeonSession* s, CharState* character, int x, int y, bool& firstDoor) {
    const int code = GetFloorCell(s, x, y);
    // The flood calls this for each neighbour inside the floor that is not unvisited room floor,
    // so walls and cells already marked end here.
    if (code != kCellDoorYellow && code != kCellDoorRed) return;
    if (!Inside(s, x, y)) return;
    SetFloorCell(s, x, y, code == kCellDoorYellow ? kCellDoorGreen : kCellDoorOpen);
    if (MiniMapValue(s, x, y) > 0) MarkMiniMapCell(s, 0, x, y);
    if (code != kCellDoorRed) return;
    PlaceCellFlashEffects(s, x, y, firstDoor);
    // The flag belongs to the caller, so among the red doors opened by one flood just the first is
    // passed on as true.
    firstDoor = false;
    s->switchLock = -1;
    if (!s->bossAlive && character) {
        if (Player* heroine = dynamic_cast<Player*>(character)) heroine->VoiceTimer = 70;
    }
}
}  // namespace

// True means the code names an object, not that something started: a warp without confirm, or with
// the heroine in state 150 to 199, still answers true.
bool UseFloorObject(DungeonSession* s, Player* heroine, bool confirm) {
    if (!s || !heroine) return false;
    const int useCode = heroine->useCode;
    if (useCode == 1050 || useCode == 1052) {
        PressFloorSwitch(s, heroine, heroine->useCellX, heroine->useCellY, false);
    } else if (useCode >= 1070 && useCode <= 1073) {
        OpenBox(s, heroine, useCode);
    } else if (useCode == 1121) {
        s->exitRequested = 1;
    } else if (useCode == 1122 || useCode == 1123) {
        UseTownExit(s, heroine);
    } else if (useCode >= 1150 && useCode <= 1169) {
        PlaceEffectAtCharacter(s, heroine, useCode - 1000);
    } else if (useCode >= 1200 && useCode <= 1299) {
        if (!(heroine->state >= 150 && heroine->state <= 199) && confirm) StartWarp(s, heroine, useCode);
    } else {
        return false;
    }
    return true;
}

void PressFloorSwitch(DungeonSession* s, CharState* character, int x, int y, bool nearestDoor) {
    if (!s) return;
    // Must be read before the cell is overwritten below, because the old code decides whether this
    // switch counts towards the lock or opens a door.
    const bool counted = GetFloorCell(s, x, y) == kCellSwitch;
    PlaceCellBurstEffects(s, x, y, counted);
    if (Inside(s, x, y)) {
        s->cells[x * kFloorGridSize + y] = kCellSwitchPressed;
        if (MiniMapValue(s, x, y) > 0) s->minimap[(x + kMinimapMargin) * kMinimapSize + (y + kMinimapMargin)] = 6;
    }
    if (counted) {
        // The cell has been rewritten by now, so this switch is no longer an unpressed one. Two
        // bosses or switches left give 299; none left lowers a lock of 100 or more to 99 and
        // leaves a smaller value alone.
        const int n = CountLivingBosses(s) + CountUnpressedSwitches(s);
        if (n > 0) s->switchLock = n * 100 + 99;
        else if (s->switchLock >= 100) s->switchLock = 99;
    } else {
        int doorX = -1, doorY = -1;
        bool found = false;
        if (nearestDoor) {
            if (character)
                found = FindNearestYellowDoor(s, &doorX, &doorY, static_cast<int>(character->x),
                                              static_cast<int>(character->y));
        } else if (s->width > 0 && s->height > 0) {
            // Starts at a random cell and wraps round both axes, so each cell is tried at most
            // once and an existing yellow door is found. With width 10 and sx 7 the columns run 7,
            // 8, 9, 0 and on to 6.
            const int sx = static_cast<int>(NextRandom() % static_cast<uint32_t>(s->width));
            const int sy = static_cast<int>(NextRandom() % static_cast<uint32_t>(s->height));
            for (int i = 0; i < s->width && !found; ++i) {
                for (int j = 0; j < s->height && !found; ++j) {
                    const int cx = (sx + i) % s->width, cy = (sy + j) % s->height;
                    if (GetFloorCell(s, cx, cy) != kCellDoorYellow) continue;
                    doorX = cx;
                    doorY = cy;
                    found = true;
                }
            }
        }
        if (found) ClearCode101Cells(s, character, doorX, doorY);
    }
    if (Player* heroine = dynamic_cast<Player*>(character)) {
        if (heroine->useCode > 1000) heroine->useCode = 1000;
    }
    if (character) character->UpdatePosition(s, 1, 0);
}

void GiveFloorItem(DungeonSession* s, int boxKind, int x, int y, double luck) {
    if (!s) return;
    // The cap bounds the rank roll by the floor's own limit for material and ring boxes; other
    // kinds use the general maximum.
    const int cap = boxKind == 3 ? s->itembox_material_rare_max
                  : boxKind == 2 ? s->itembox_ring_rare_max
                                 : MaxItemRank;
    const int rank = RollItemRank(cap, luck);
    ItemHandle handle = PickRandomItem(boxKind, ItemTable, rank);
    if (handle < 0) {
        // Just the ring box has a fallback when the draw finds nothing: item id 25001 or 25002
        // with equal chance. Other kinds then give nothing.
        if (boxKind != 2) return;
        handle = FindItemHandleById(ItemTable, 25001 + static_cast<int>(NextRandom() % 2));
        if (handle < 0) return;
    }
    if (AddToSlotList(DungeonBag, kBagSize, handle, 1) == 1) {
        char name[kItemNameTextSize];
        FormatItemName(handle, name, sizeof name);
        PlaceTextEffect(s, 10000 + handle, name, x + 0.5, y + 0.5, 1.1, 140, 10);
        return;
    }
    // The bag is full (or the stack at 99): the item stays on the floor by the box.
    PlaceObjectNear(s, x, y, 10000 + handle, -2, false, nullptr, nullptr);
}

void RevealFloorByKind(DungeonSession* s, int kind, double x, double y) {
    if (!s) return;
    const int k = kind % 10;
    int t1 = 0, t2 = 0;
    if (k == 0) {
        s->revealFlags[0] = 1;
        // Runs from -1 to width and height inclusive, so the ring of cells just outside the floor
        // is tested too.
        for (int cx = -1; cx <= s->width; ++cx) {
            for (int cy = -1; cy <= s->height; ++cy) {
                const int code = GetFloorCell(s, cx, cy);
                if (code == 100 || code == 108 || (code >= 110 && code <= 119)) MarkMiniMapCell(s, 0, cx, cy);
            }
        }
        t1 = 100;
        t2 = 320;
    } else if (k == 1) {
        s->revealFlags[1] = 1;
        bool before = false, last = false;  // whether the cells one and two back were small-room floor
        for (int cy = 0; cy < s->height; ++cy) {
            for (int cx = 0; cx < s->width; ++cx) {
                const bool now = GetFloorCell(s, cx, cy) == kCellSmallRoomFloor;
                // Within a row this finds a single cell of another code between two small-room
                // floor cells. With floor at 4 and 6 but not at 5, it fires at cx 6 and reveals
                // around 5.
                if (now && before && !last) RevealMiniMapAround(s, cx - 1, cy, 4, 2);
                before = last;
                last = now;
            }
        }
        t1 = 102;
        t2 = 322;
    } else if (k == 2) {
        s->revealFlags[2] = 1;
        t1 = 101;
        t2 = 321;
    } else {
        return;
    }
    PlaceMapEffect(s, 3, t1, x, y, 1.2, 17, 0, false);
    for (int d = 5; d <= 25; d += 10) PlaceMapEffect(s, 3, t2, x, y, 0.8, 20, d, false);
    RequestNamedSound("item02", x);
}

// Marks -1 for room floor waiting to be visited and -2 for visited. Round h scans the square
// reaching h cells from (x, y), and a round that finds no waiting cell ends the flood, which
// visits nothing beyond nine cells on either axis.
void ClearCode101Cells(DungeonSession* s, CharState* character, int x, int y) {
    if (!s) return;
    static constexpr int kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, -1, 0, 1};
    auto cell = [&](int cx, int cy) -> int* { return Inside(s, cx, cy) ? &s->cells[cx * kFloorGridSize + cy] : nullptr; };
    if (int* c = cell(x, y); c && *c == kCellSmallRoomFloor) {
        *c = -1;
    } else {
        // For a door cell, as PressFloorSwitch passes, the room floor on its sides is the seed.
        // The door itself then opens when the flood meets it as a neighbour.
        for (int n = 0; n < 4; ++n)
            if (int* nb = cell(x + kDx[n], y + kDy[n]); nb && *nb == kCellSmallRoomFloor) *nb = -1;
    }
    bool firstDoor = true;
    int restore = 0;
    for (int h = 1; h <= 9; ++h) {
        bool found = false;
        for (int dx = -h; dx <= h; ++dx) {
            for (int dy = -h; dy <= h; ++dy) {
                int* c = cell(x + dx, y + dy);
                if (!c || *c != -1) continue;
                *c = -2;
                found = true;
                for (int n = 0; n < 4; ++n) {
                    const int nx = x + dx + kDx[n], ny = y + dy + kDy[n];
                    int* nb = cell(nx, ny);
                    if (!nb) continue;
                    if (*nb == kCellSmallRoomFloor) *nb = -1;
                    else OpenDoorBeside(s, character, nx, ny, firstDoor);
                }
            }
        }
        if (!found) {
            // Marks reach at most one cell beyond the last square scanned, so this square covers
            // them all. If round 9 still found cells, marks may lie 10 away and 11 covers them.
            restore = h + 1;
            break;
        }
        if (h == 9) restore = 11;
    }
    for (int dx = -restore; dx <= restore; ++dx) {
        for (int dy = -restore; dy <= restore; ++dy) {
            int* c = cell(x + dx, y + dy);
            // Doors opened meanwhile keep their new codes, since only the two marks are turned
            // back.
            if (c && (*c == -1 || *c == -2)) *c = kCellSmallRoomFloor;
        }
    }
}
