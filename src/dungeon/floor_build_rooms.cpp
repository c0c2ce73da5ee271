// Build phases 1-30: the special-cell list, the small rooms, the unpaired
// warp, the large rooms and the room walls.
#include "dungeon/floor_build.h"

#include "dungeon/floor_build_util.h"

#include "core/random.h"
#include "core/rounding.h"
#include "dungeon/map.h"
#include "items/drop_table.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace floor_build {
namespace {

constexpr int kPlacementTries = 601;


// The record made last: the one before the first free record.
const RoomRecord* LastRoom(const MAP& map) {
    // When no record is free the last index is taken. When the first record is free the index is
    // -1 and the result is null, so callers must test it.
    const int free = FirstFreeRoom(map);
    const int last = free < 0 ? kMapRoomCount - 1 : free - 1;
    return last >= 0 && map.rooms[last].used ? &map.rooms[last] : nullptr;
}

// The 7 × 7 square round the centre, without its corners, is inside and
// holds only empty cells, large-room floor or large-room walls.
bool HasRoomSpace(const MAP& map, int x, int y) {
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
            // Only the four corners have |dx| + |dy| = 6, so 45 of the 49 cells are tested.
            if (std::abs(dx) + std::abs(dy) == 6) continue;
            if (!map.IsInside(x + dx, y + dy)) return false;
            const int code = map.GetCell(x + dx, y + dy);
            if (code != 0 && code != 110 && code != 21) return false;
        }
    }
    return true;
}

// The code a warp room takes so that warps come in pairs; -1 when this
// centre may not take the pending partner (too near) or no record is free.
int PairedWarpCode(const MAP& map, int x, int y) {
    const int free = FirstFreeRoom(map);
    // Later scans read the warps from the records, so a warp without a record could never be
    // matched with a partner.
    if (free < 0) return -1;
    int seen[100] = {};
    int highest = 200;
    bool any = false;
    const RoomRecord* pendingRoom[100] = {};
    for (int i = 0; i < free; ++i) {
        const RoomRecord& r = map.rooms[i];
        const int code = map.GetCell(r.x, r.y);
        if (!IsWarpCode(code)) continue;
        // IsWarpCode admits 200 to 299, which keeps the index within 0 to 99.
        ++seen[code - 200];
        pendingRoom[code - 200] = &r;
        highest = std::max(highest, code);
        any = true;
    }
    // An odd count marks a warp that still waits. The first such code decides, so no new pair
    // begins before the old one is complete: after 200, 200 and 201 the next centre gets 201 or is
    // refused.
    for (int k = 0; k < 100; ++k) {
        if (seen[k] % 2 == 0) continue;
        const RoomRecord& partner = *pendingRoom[k];
        // On a 50 × 50 floor this is 90 × 0.25 = 22.5, so the partner must be at least 23 steps
        // away.
        const double least = (map.width + map.height - 10) * 0.25;
        return CityBlock(partner.x, partner.y, x, y) >= least ? 200 + k : -1;
    }
    return any ? std::min(highest + 1, 299) : 200;
}

// Squaring f favours few roads: with sroom_road 8, f = 0.5 gives 2 and f = 1 gives 8, cut to 4.
// Codes 70 to 73 lose two, which can make the result negative.
int RoadCount(const MAP& map, int code) {
    const double f = static_cast<double>(NextRandom() % 20 + 1) / 20.0;
    int roads = static_cast<int>(f * f * map.sroom_road);
    if (code >= 70 && code <= 73) roads -= 2;
    return std::min(roads, 4);
}

int DoorPattern(const MAP& map, int c1, int code) {
    if (c1 == 0) return 1;
    if (c1 == 1) return 2;
    // SpecialList puts the switch rooms right after the start and the end: with sroom_switch 3
    // they are at positions 2, 3 and 4.
    if (c1 >= 2 && c1 <= map.sroom_switch + 1) return 4;
    if (code == 72 || code == 73) return 3;
    if ((code >= 150 && code <= 169) || code >= 180) return 7;
    return 0;
}

void EndSmallRooms(MAP& map) {
    map.SetBuildPhase(20, true, false);
    map.tries = 0;
}

}  // namespace

// SmallRoom and DoorPattern find the start, the end and the switches by their position, so the
// order of the first entries must stay. Once the list is full, add drops further codes.
void SpecialList(MAP& map) {
    map.stepCounters[2] = -1;
    int n = 0;
    auto add = [&](int code) {
        if (n < kMapSpecialCount) map.special[n++] = code;
    };
    add(120);
    add(121);
    for (int i = 0; i < map.sroom_switch; ++i) add(50);
    // Each pair adds two entries, and PairedWarpCode picks the real codes on placement. With
    // sroom_worp_min 1, sroom_worp 4 and a draw of 0.5, 1 + 1.5 is cut to 2 pairs.
    const int spread = std::abs(map.sroom_worp - map.sroom_worp_min);
    const int pairs = static_cast<int>(map.sroom_worp_min + Uniform() * spread);
    for (int i = 0; i < pairs; ++i) {
        add(200);
        add(200);
    }
    for (int k = 0; k < map.sroom_itembox; ++k) {
        int code = 70;
        // The draw is 0 to 254, so a ringbox_prob of 255 always adds 1 and 0 never does.
        if (static_cast<int>(NextRandom() % 255) < map.ringbox_prob) code += 1;
        if (k < map.sroom_itembox_lock) code += 2;
        add(code);
    }
    for (int i = 0; i < map.sroom_itembox_lock; ++i) add(52);
    // Stores are dealt in rounds of rising code, which SmallRoom needs to keep a round together.
    // Counts of 2, 1 and 1 give 170, 171, 172, 170.
    while (map.sroom_store_proc > 0 || map.sroom_store_magicstore > 0 || map.sroom_store_itemstore > 0) {
        if (map.sroom_store_proc > 0) add(170), --map.sroom_store_proc;
        if (map.sroom_store_magicstore > 0) add(171), --map.sroom_store_magicstore;
        // Setting the count to 0 adds this store once, whatever its count was.
        if (map.sroom_store_itemstore > 0) add(172), map.sroom_store_itemstore = 0;
    }
    const std::pair<uint8_t, int> effects[] = {
        {map.sroom_powerup, 150},  {map.sroom_speedup, 151},  {map.sroom_regenerate, 152},
        {map.sroom_hpcure, 153},   {map.sroom_mpcure, 154},   {map.sroom_hyper, 155},
        {map.sroom_lighten, 156},  {map.sroom_powerup2, 160}, {map.sroom_speedup2, 161},
        {map.sroom_regenerate2, 162}, {map.sroom_hpcure2, 163}, {map.sroom_mpcure2, 164},
        {map.sroom_hyper2, 165},   {map.sroom_lighten2, 166},
    };
    for (const auto& [count, code] : effects)
        for (int i = 0; i < count; ++i) add(code);
    map.sroom_store_itemstore = 0;
    map.SetBuildPhase(11, false, false);
}

// Makes at most one try per call for the entry at c1. A refused spot returns without moving c1, so
// the next call tries the same entry elsewhere.
void SmallRoom(MAP& map) {
    if (ViewerHolds()) return;
    int& c1 = map.stepCounters[0];
    // The phase gives a lower bound for the position, so the start is not made again in phase 12,
    // nor the end in phase 13.
    if (map.phase == 12) c1 = std::max(c1, 1);
    if (map.phase == 13) c1 = std::max(c1, 2);
    const int code = c1 < kMapSpecialCount ? map.special[c1] : -1;
    // The start and the end are always made; the other rooms end with the tries.
    const bool mustPlace = c1 <= 1;
    if (code == -1 || (map.tries >= kPlacementTries && !mustPlace)) {
        EndSmallRooms(map);
        return;
    }
    ++map.tries;
    // The centre falls in 3 to width - 4, so the 7 × 7 square fits. Width and height must be above
    // 6 for the modulo.
    int x = static_cast<int>(NextRandom() % static_cast<uint32_t>(map.width - 6)) + 3;
    int y = static_cast<int>(NextRandom() % static_cast<uint32_t>(map.height - 6)) + 3;
    bool fixed = false;
    if (mustPlace) {
        const CellPoint16& p = c1 == 0 ? map.start : map.end;
        // One given coordinate is enough to skip the space test; the other then stays random.
        if (p.x >= 0) x = std::min<int>(p.x, map.width - 1), fixed = true;
        if (p.y >= 0) y = std::min<int>(p.y, map.height - 1), fixed = true;
    }
    // Out of tries, the start and the end go where they fall.
    const bool anywhere = fixed || (mustPlace && map.tries >= kPlacementTries);
    if (!anywhere && !HasRoomSpace(map, x, y)) return;
    int centreCode = code;
    if (!mustPlace) {
        // c1 is at least 2 here, so the index is valid. A store that follows a lower store code
        // must lie within 15 steps of the last room; 170 may start a new group at a distance.
        const int previous = map.special[c1 - 1];
        const RoomRecord* last = LastRoom(map);
        if (code >= 171 && code <= 179 && previous >= 170 && previous < code && last &&
            CityBlock(last->x, last->y, x, y) > 15)
            return;
        if (IsWarpCode(code)) {
            centreCode = PairedWarpCode(map, x, y);
            if (centreCode < 0) return;
        }
    }
    if (c1 == 0) map.start = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    if (c1 == 1) map.end = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    // The positions were stored just above, so the start and the end match themselves and get one
    // road without a random draw.
    const bool atEnds = (x == map.start.x && y == map.start.y) || (x == map.end.x && y == map.end.y);
    const int roads = atEnds ? 1 : RoadCount(map, centreCode);
    RoomRecord* room = map.BuildSmallRoom(-1, x, y, centreCode, c1 == 0 ? map.startdir : -1, roads,
                                          DoorPattern(map, c1, centreCode), true);
    if (room == nullptr && mustPlace) map.SetCell(x, y, centreCode, false);  // no record left: the cell still counts
    if (c1 == 0 && room) room->linked = 1;
    if (c1 == 0) map.SetBuildPhase(12, false, false);
    if (c1 == 1) map.SetBuildPhase(13, false, false);
    ++c1;
    if (c1 >= kMapSpecialCount) EndSmallRooms(map);
}

// Pairs are completed one after another, so with an odd count the last warp in record order is the
// one left alone. Its room becomes plain floor.
void UnpairedWarp(MAP& map) {
    RoomRecord* last = nullptr;
    int count = 0;
    for (RoomRecord& r : map.rooms) {
        if (!r.used || r.w != 0 || !IsWarpCode(map.GetCell(r.x, r.y))) continue;
        ++count;
        last = &r;
    }
    if (count % 2 == 1 && last) {
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) map.SetCell(last->x + dx, last->y + dy, kGenPlainFloor, false);
        // The record changes from a centre with w = 0 to the corner of a 7 × 7 area: centre 20
        // becomes 17. The cells are filled first because the loop counts from the centre.
        last->x -= 3;
        last->y -= 3;
        last->w = 7;
        last->h = 7;
    }
    map.SetBuildPhase(21, true, false);
}

}  // namespace floor_build
