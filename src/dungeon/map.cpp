/*
 * Prepares the generator's state before a floor is built and decides when a block of the
 * map-forming script may run. ResetMapForFloor restores the parameters, clears the session's live
 * arrays and registers the MAP for expressions. LoadFloorData then wipes the work of the previous
 * floor, reads the new floor's keys, opens its script and enters phase 1. From there SetBuildPhase
 * moves the build on, and LookupVariable supplies the current state to expressions while answering
 * is set.
 */
#include "dungeon/map.h"

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/random.h"
#include "dungeon/generator_variables.h"
#include "dungeon/session.h"
#include "items/item_table.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {
constexpr int kViewerArea = -1;
constexpr int kItemIdLimit = 65535;
}  // namespace

// Distances are kept in whole sixteenths of a cell: 2.53 becomes 40, as does 2.5, and
// CompareDistanceEntries then calls the two equal.
void AddDistanceEntry(DistanceList& list, int object, int id, double distance) {
    if (list.count < 0 || list.count >= kDistanceListSize) return;
    list.entries[list.count++] = {object, id, static_cast<int>(distance * 16.0)};
}

int CompareDistanceEntries(const DistanceEntry& a, const DistanceEntry& b) {
    return a.distance < b.distance ? -1 : (a.distance > b.distance ? 1 : 0);
}

void InitRoomRecord(RoomRecord& room) { room = RoomRecord{}; }

bool MAP::LookupVariable(EvalValue& out, const char* name, int index) {
    if (!answering) return false;
    GeneratorVariableSource v;
    v.nr = nr;
    v.df = df;
    v.area = area;
    v.floor = floor;
    v.width = width;
    v.height = height;
    v.cursorX = cursor.x;
    v.cursorY = cursor.y;
    v.previousX = prevCursor.x;
    v.previousY = prevCursor.y;
    v.startX = start.x;
    v.startY = start.y;
    v.endX = end.x;
    v.endY = end.y;
    v.startDir = startdir;
    return LookupGeneratorVariable(v, out, name, index);
}

void MAP::SetDefaults() {
    // Assigning through the base class resets the keys alone; grid, rooms and cursors stay. Width
    // and height are not among the keys and need their own lines.
    static_cast<MapGeneratorKeys&>(*this) = MapGeneratorKeys{};
    width = kMapMinSize;
    height = kMapMinSize;
}

void MAP::ClearFilterList() { std::fill(std::begin(filter), std::end(filter), -1); }

void MAP::CloseMapfScript() {
    if (mapf.IsOpen()) mapf.Close();
    mapf.Init();
}


void ResetMapForFloor(MAP& map, DungeonSession* session) {
    map.SetDefaults();
    map.floor = 0;
    map.area = 0;
    map.phase = 0;
    ResetItemRanks(ItemTable, 0, kItemIdLimit);
    if (session) {
        std::fill(std::begin(session->cells), std::end(session->cells), 0);
        std::fill(std::begin(session->floorObjects), std::end(session->floorObjects), 0);
        std::fill(std::begin(session->minimap), std::end(session->minimap), 0);
        session->width = 0;
        session->height = 0;
        session->item_rare_max = static_cast<uint8_t>(MaxItemRank);
        session->scroll_rare_max = static_cast<uint8_t>(MaxItemRank);
        // One font for every floor's name, made at the first floor and kept
        // until the floor resources are released (opening a face is costly).
        if (session->floorNameFont == -1)
            session->floorNameFont = CreateFontToHandle(nullptr, 18, 5, kFontEdged | kFontAntialiased);
        session->floorName[0] = '\0';
        session->floorNameColour = PackColor(190, 200, 230);
        session->mp_reducerate = 1.0;
        session->floorNameWidth = 80;
        session->normal_enemy = 1.0;
        session->allow_sroomitembox = 0;
        session->sroomcircle_start_itembox = 1;
        session->sroomcircle_switch = 1;
        session->sroomcircle_worp = 1;
        session->sroomcircle_stup = 1;
    }
    // A script still open from an abandoned build is closed, not leaked.
    map.CloseMapfScript();
    map.OpenMapfScript(nullptr);
    map.startdir = static_cast<int>(NextRandom() & 3);
    // Registration alone gives no answers: LookupVariable refuses until a MapVariableScope sets
    // answering.
    RegisterEvalListener(&map);
}

void MAP::LoadFloorData(int n) {
    // Opened before the keys and the script are read, so that their expressions can already use
    // the generator's variables; the old flag returns on exit.
    MapVariableScope answering(*this);
    SeedRandom();
    area = GameArea;
    phase = 0;
    floor = n;
    // Area 3, floor 7 gives "00307". Floors need to stay below 100, since floor 100 of area 3
    // would share "00400" with floor 0 of area 4.
    std::snprintf(mapId, sizeof mapId, "%05d", GameArea * 100 + n);
    std::fill(std::begin(grid), std::end(grid), 0);
    // The marks are indices into the grid just cleared, so the two are emptied together.
    floodMarks.clear();
    std::fill(std::begin(special), std::end(special), -1);
    start = {};
    end = {};
    for (RoomRecord& room : rooms) InitRoomRecord(room);
    for (RoadDigger& digger : diggers) digger = RoadDigger{};
    ClearFilterList();
    nr = -1;
    df = -1;
    tries = 0;
    buildRounds = 0;
    digPasses = 0;
    char floorId[kMapIdSize];
    std::copy(std::begin(mapId), std::end(mapId), floorId);
    ReadGeneratorKeys(floorId);
    OpenMapfScript(mapId);
    // Phase 1, as SetBuildPhase makes it, whatever the viewer's keys.
    SetBuildPhase(1, true, true);
}

void MAP::SetBuildPhase(int newPhase, bool resetCounters, bool force) {
    // The generator viewer steps phase by phase while left Shift is held.
    if (GameArea == kViewerArea && IsButtonHeld(0, BTN_LSHIFT) && !force &&
        !IsButtonPressedNow(0, BTN_Z, GameInput)) {
        // A held step changes nothing, neither phase nor counters, so the same request can simply
        // be made again.
        return;
    }
    // The old phase is tested before it is overwritten. A block for phase 3 with blockAtStart 0
    // becomes active on leaving 3, one with blockAtStart 1 on entering it.
    if (blockPhase == phase && blockAtStart == 0) mapfActive = 1;
    phase = newPhase;
    if (blockPhase == newPhase && blockAtStart == 1) mapfActive = 1;
    if (resetCounters) std::fill(std::begin(stepCounters), std::end(stepCounters), 0);
}
