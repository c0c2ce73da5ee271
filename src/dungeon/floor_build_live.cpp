// Build phases 50-99: pillars and wells on the generator grid, then the
// live floor: the heroine at the start, pass 2 of the floor file, the live
// codes, weeds, items, the floor name and pass 3 with the enemies.
#include "dungeon/floor_build.h"

#include "characters/char_state.h"
#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/floor_build_util.h"
#include "dungeon/floor_keys.h"
#include "dungeon/floor_search.h"
#include "dungeon/map.h"
#include "dungeon/map_effects.h"
#include "dungeon/number_format.h"
#include "dungeon/session.h"
#include "items/drop_table.h"
#include "items/item_table.h"
#include "kit/font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace floor_build {
namespace {

// Finishes the generated grid and turns it into a playable floor. Pillars and Wells still work on
// map.grid, where they replace leftover walls; LiveFloor then resets the session, LiveCodes copies
// the translated cells into it, and Weeds, Items and Finish fill it. The order matters: Weeds
// writes into the session's cells and Finish looks for doors there, so both must come after
// LiveCodes, and the door search also needs the goal and size set by LiveFloor. The longer steps
// work within a budget per call and keep their place in map.stepCounters.
constexpr int kPillarPasses = 15;
constexpr int kWellTries = 601;

// Fences (20) and large walls (21) count as leftover too, so pillars and wells can replace them.
bool IsLeftoverWall(int c) { return c == 0 || (c >= 20 && c <= 29) || (c >= 10000 && c <= 19999); }

// Translates a generator code into a live one; the generator's wall and road ranges shrink to
// single codes. The two rates mean one in N: 20 turns about one floor cell in 20 into 115, and 0
// turns none and keeps the modulo from dividing by zero.
int LiveCode(const MAP& map, int code) {
    if (code < 0) return 0;
    if (code == 121) return CurrentDungeon.depth == GameFloor ? 122 : 121;
    if (code == kGenReachedLargeWall) return 21;
    if (code >= 110 && code <= 119)
        return map.floor20rev_lroom != 0 && NextRandom() % map.floor20rev_lroom == 0 ? 115 : 110;
    if (code >= 10000 && code <= 19999) return 1;
    if (code >= 20000 && code <= 29999)
        return map.floor20rev_road != 0 && NextRandom() % map.floor20rev_road == 0 ? 108 : 100;
    return code;
}

// Area 3, floor 7 gives "00307".
void FloorId(const MAP& map, char (&id)[16]) { std::snprintf(id, sizeof id, "%05d", map.area * 100 + map.floor); }

bool HeroineNear(DungeonSession& session, int x, int y) {
    CharState** found = nullptr;
    return session.FindCharactersInArea(&found, 1, false, 1, 0, 0, nullptr, x, y, 0.75, 0.0, 0.0, 2.0, 0.0) > 0;
}

// Tries to place one object of each code at least 9 cells from the start, counted along the axes:
// offsets 5 and 3 are refused, 5 and 4 pass. A refused spot uses up a try, and a code that runs
// out of tries is left out.
void PlacePickups(DungeonSession& session, const MAP& map) {
    if (map.mapalready) return;
    for (int code = 1000; code <= 1002; ++code) {
        for (int n = 0; n < kMaxDropRepeats; ++n) {
            const int x = static_cast<int>(NextRandom() % static_cast<uint32_t>(map.width));
            const int y = static_cast<int>(NextRandom() % static_cast<uint32_t>(map.height));
            if (CityBlock(x, y, map.start.x, map.start.y) < 9) continue;
            if (PlaceObjectNear(&session, x, y, code, -1, false, nullptr, nullptr)) break;
        }
    }
}

// The direction of the next floor's start door, from the goal's doors.
int NextStartDirection(const DungeonSession& session) {
    const int gx = session.goalX, gy = session.goalY;
    // The three arrays run in parallel: a door two cells away in +y gives direction 1, in -x 2, in
    // -y 3 and in +x 0.
    const int ox[4] = {0, -2, 0, 2}, oy[4] = {2, 0, -2, 0}, dir[4] = {1, 2, 3, 0};
    int found[4], count = 0;
    for (int k = 0; k < 4; ++k) {
        const int x = gx + ox[k], y = gy + oy[k];
        if (x < 0 || y < 0 || x >= session.width || y >= session.height) continue;
        if (IsDoorCode(session.cells[x * kFloorGridSize + y])) found[count++] = dir[k];
    }
    // Without a door at the goal the direction is drawn at random, so the next floor still gets a
    // value from 0 to 3.
    if (count == 0) return static_cast<int>(NextRandom() & 3);
    const int k = static_cast<int>(NextRandom() % static_cast<uint32_t>(count));
    return found[count - 1 - k];
}

void NameFloor(DungeonSession& session, const MAP& map) {
    char name[kFloorNameSize * 2];
    if (CurrentDungeon.depth == GameFloor) {
        std::snprintf(name, sizeof name, "%s %s", CurrentDungeon.name, CurrentDungeon.last_floor);
    } else {
        char floorText[20];
        FormatDataNumber(floorText, sizeof floorText, CurrentDungeon.floor_view, std::max(map.floor, 1));
        std::snprintf(name, sizeof name, "%s %s", CurrentDungeon.name, floorText);
    }
    CopyShiftJisBounded(session.floorName, kFloorNameSize, name);
    // The width is measured on the stored name, not on the longer buffer, so it still fits when
    // the copy was cut short.
    session.floorNameWidth = MeasureStringWidth(session.floorName, static_cast<int>(std::strlen(session.floorName)),
                                                session.floorNameFont);
}

}  // namespace

// Turns single wall cells standing in the open into code 30. c1 is the cell and c2 the pass; the
// passes repeat because a new 30 counts as an open corner for its diagonal neighbours and can make
// them qualify later.
void Pillars(MAP& map, int cells) {
    if (ViewerHolds()) return;
    int& c1 = map.stepCounters[0];
    int& c2 = map.stepCounters[1];
    const int total = map.width * map.height;
    for (int n = 0; n < cells; ++n, ++c1) {
        if (c1 >= total) {
            c1 = 0;
            if (++c2 >= kPillarPasses) map.SetBuildPhase(70, true, false);
            return;
        }
        const int x = c1 % map.width, y = c1 / map.width;
        if (!IsLeftoverWall(map.GetCell(x, y))) continue;
        bool enclosed = true;
        for (int d = 0; d < 4 && enclosed; ++d) enclosed = map.IsFloorOrRoadCell(x + kNeighbourDx[d], y + kNeighbourDy[d]);
        if (!enclosed) continue;
        // Two of the four corners must be open or already 30. A cell with floor on its four sides
        // but walls on three corners stays a wall.
        int open = 0;
        for (int dx : {-1, 1})
            for (int dy : {-1, 1})
                open += map.IsFloorOrRoadCell(x + dx, y + dy) ||
                        (map.IsInside(x + dx, y + dy) && map.GetCell(x + dx, y + dy) == 30);
        if (open >= 2) map.SetCell(x, y, 30, false);
    }
}

// Makes one attempt per call to fill a rectangle of leftover wall with code 15. c1 counts the
// successes up to wallwell, and tries ends the phase when too few places fit. A negative wallwell
// fills the leftover walls of the whole map at once.
void Wells(MAP& map) {
    if (ViewerHolds()) return;
    int& c1 = map.stepCounters[0];
    if (map.wallwell < 0) {
        for (int x = 0; x < map.width; ++x)
            for (int y = 0; y < map.height; ++y)
                if (IsLeftoverWall(map.GetCell(x, y))) map.SetCell(x, y, 15, false);
        map.SetBuildPhase(80, true, true);
        return;
    }
    if (c1 >= map.wallwell || map.tries >= kWellTries) {
        map.SetBuildPhase(80, true, false);
        map.tries = 0;
        return;
    }
    ++map.tries;
    int w = 0, h = 0;
    if (!DrawAreaSize(map, w, h)) return;
    // The random point is the rectangle's centre, so the corner can be negative; the loops below
    // check for cells outside.
    const int x0 = static_cast<int>(Uniform() * map.width - w / 2);
    const int y0 = static_cast<int>(Uniform() * map.height - h / 2);
    int count = 0;
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y) count += !map.IsInside(x, y) || IsLeftoverWall(map.GetCell(x, y));
    // Cells outside count as wall. With lroom_mergerate 255 and a 4 by 5 area, at least 15 of the
    // 20 cells must be wall.
    if (count * 255.0 < map.lroom_mergerate * 0.75 * w * h) return;
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y)
            if (map.IsInside(x, y) && IsLeftoverWall(map.GetCell(x, y))) map.SetCell(x, y, 15, true);
    ++c1;
}

void LiveFloor(DungeonSession& session, MAP& map, LOADDRAWER* view) {
    if (CharState* heroine = session.characters[0]) {
        heroine->x = map.start.x + 0.5;
        heroine->y = map.start.y + 0.5;
    }
    ClearMapEffects(&session, GameFloor > 1);
    ClearTextEffects(&session);
    RemoveAllMgs(&session);
    session.ResetCharacters(true);
    char id[16];
    FloorId(map, id);
    ReadFloorKeys(session, "itembasic", view);
    ReadFloorKeys(session, id, view);
    std::fill(std::begin(session.floorObjects), std::end(session.floorObjects), 0);
    std::fill(std::begin(session.minimap), std::end(session.minimap), 0);
    session.width = map.width;
    session.height = map.height;
    session.goalX = map.end.x;
    session.goalY = map.end.y;
    map.SetBuildPhase(88, true, true);
}

// Walks the whole storage, not just width by height. One index serves both arrays, so the two
// grids must keep the same layout.
void LiveCodes(DungeonSession& session, MAP& map, int cells) {
    if (ViewerHolds()) return;
    int& c1 = map.stepCounters[0];
    for (int n = 0; n < cells; ++n, ++c1) {
        if (c1 >= kFloorCellCount) {
            map.SetBuildPhase(89, true, false);
            return;
        }
        session.cells[c1] = LiveCode(map, map.grid[c1]);
    }
}

// c1 holds the room index times 100 plus the draw, so a room gets 100 draws: 240 is draw 40 of
// room 2. The first unused record ends the phase, so used rooms have to stand at the front of the
// array.
void Weeds(DungeonSession& session, MAP& map, int tries) {
    if (map.weedrev_lroom == 0) {
        map.SetBuildPhase(90, true, true);
        return;
    }
    int& c1 = map.stepCounters[0];
    for (int n = 0; n < tries; ++n) {
        const int index = c1 / 100;
        if (index >= kMapRoomCount || !map.rooms[index].used) {
            map.SetBuildPhase(90, true, false);
            return;
        }
        const RoomRecord& r = map.rooms[index];
        // A record without an area is skipped whole, since the draws below take a remainder by w
        // and h.
        if (r.w <= 0 || r.h <= 0) {
            c1 = (index + 1) * 100;
            continue;
        }
        ++c1;
        if (NextRandom() % map.weedrev_lroom != 0) continue;
        for (int k = 0; k < 7; ++k) {
            const int x = static_cast<int>(NextRandom() % static_cast<uint32_t>(r.w)) + r.x;
            const int y = static_cast<int>(NextRandom() % static_cast<uint32_t>(r.h)) + r.y;
            if (CanPlaceObjectAt(&session, x, y, 2)) {
                session.cells[x * kFloorGridSize + y] = 30;
                break;
            }
        }
    }
}

// One try of a room's drops; the drop stays owed when it finds no place.
void DropTry(DungeonSession& session, MAP& map, const RoomRecord& r) {
    // Owed drops live in a step counter, not in the room, so one that found no place can still
    // land in a later room.
    int& owed = map.stepCounters[1];
    int& placed = map.stepCounters[2];
    if (RollOneIn(r.drops[kDropChanceEntry])) ++owed;
    if (owed <= 0) return;
    // Only a spot near the heroine is drawn again, with a new outcome; the other failures end the
    // try and leave the debt as it was.
    for (int repeat = 0; repeat < kMaxDropRepeats; ++repeat) {
        const int outcome = RollDrop(r.drops, session.item_rare_max, session.scroll_rare_max, 0.0);
        const int x = static_cast<int>(NextRandom() % static_cast<uint32_t>(r.w)) + r.x;
        const int y = static_cast<int>(NextRandom() % static_cast<uint32_t>(r.h)) + r.y;
        if ((x == map.start.x && y == map.start.y) || (x == map.end.x && y == map.end.y)) return;
        if (HeroineNear(session, x, y)) continue;
        if (outcome == -1) return;
        if (PlaceObjectNear(&session, x, y, outcome, 1, false, nullptr, nullptr)) ++placed, --owed;
        return;
    }
}

void Items(DungeonSession& session, MAP& map, int tries) {
    if (ViewerHolds()) return;
    int& c1 = map.stepCounters[0];
    for (int n = 0; n < tries; ++n) {
        const int index = c1 / 100;
        if (index >= kMapRoomCount || !map.rooms[index].used) {
            PlacePickups(session, map);
            map.SetBuildPhase(99, true, false);
            return;
        }
        const RoomRecord& r = map.rooms[index];
        if (r.w <= 0 || r.h <= 0) {
            c1 = (index + 1) * 100;
            continue;
        }
        // Counted before the try, so a failed drop cannot hold up the scan.
        ++c1;
        DropTry(session, map, r);
    }
}

void Finish(DungeonSession& session, MAP& map, LOADDRAWER* view) {
    NameFloor(session, map);
    map.startdir = NextStartDirection(session);
    char id[16];
    FloorId(map, id);
    // The enemy keys are read before the enemies are placed.
    ReadEnemyKeys(session, id, view, false);
    PopulateFloorEnemies(&session, map.rooms, map.enemy_min, map.enemy_max, view);
    map.SetBuildPhase(kBuildDonePhase, true, true);
}

}  // namespace floor_build
