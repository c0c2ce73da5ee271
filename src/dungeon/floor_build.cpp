/*
 * Drives the floor build one step at a time, with the progress kept in the MAP so that a later
 * call resumes where the last one stopped. Each step goes to the map script while one of its
 * blocks is active, and otherwise to the work of the current phase. BuildFloor runs a bounded
 * number of steps, and BuildFloorWithProgress repeats it until the floor is complete, the view
 * asks to stop, or the live phases are reached without a session.
 */
#include "dungeon/floor_build.h"

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "dungeon/map.h"
#include "dungeon/session.h"
#include "script/macro_table.h"

namespace floor_build {

double Uniform() { return static_cast<double>(NextRandom() % 10000) / 10000.0; }

// Holding left Shift in area -1 stops the build, and each press of Z lets it through for that
// moment.
bool ViewerHolds() {
    return GameArea == -1 && IsButtonHeld(0, BTN_LSHIFT) && !IsButtonPressedNow(0, BTN_Z, GameInput);
}

}  // namespace floor_build

namespace {

using namespace floor_build;

// Has to list the same phases as the cases of RunPhase: a phase missing here would be jumped over
// by NextHandledPhase.
bool HasHandler(int phase) {
    switch (phase) {
    case 1: case 11: case 12: case 13: case 20: case 21: case 30: case 31: case 32: case 36: case 37:
    case 41: case 42: case 46: case 47: case 50: case 70: case 80: case 88: case 89: case 90: case 99:
        return true;
    default:
        return false;
    }
}

int NextHandledPhase(int phase) {
    // Phase 13 leads to 20 and 50 to 70; after 99 the search ends at 100, which has no handler.
    int p = phase + 1;
    while (p < kBuildDonePhase && !HasHandler(p)) ++p;
    return p;
}

int Cells(int cellsPerStep, int fallback) { return cellsPerStep > 0 ? cellsPerStep : fallback; }

// One step of the current phase's own work.
void RunPhase(DungeonSession* session, MAP& map, int cellsPerStep, LOADDRAWER* view) {
    const int wholeMap = map.width * map.height;
    switch (map.phase) {
    case 1: SpecialList(map); break;
    case 11: case 12: case 13: SmallRoom(map); break;
    case 20: UnpairedWarp(map); break;
    case 21: LargeRoom(map); break;
    case 30: RoomWalls(map, Cells(cellsPerStep, wholeMap)); break;
    case 31: case 32: {
        int moves = Cells(cellsPerStep, 60);
        // The faster digging applies only when the caller set no bound of its own.
        if (cellsPerStep <= 0 && GameArea == -1 && IsButtonPressedNow(0, BTN_Z, GameInput)) moves = 300;
        DigRoads(map, moves);
        break;
    }
    case 36: case 37: Flood(map, Cells(cellsPerStep, wholeMap)); break;
    case 41: case 42: LinkRooms(map, Cells(cellsPerStep, kMapRoomCount)); break;
    case 46: case 47: ConnectRooms(map); break;
    case 50: Pillars(map, Cells(cellsPerStep, wholeMap)); break;
    case 70: Wells(map); break;
    case 80: if (session) LiveFloor(*session, map, view); break;
    case 88: if (session) LiveCodes(*session, map, Cells(cellsPerStep, kMapGridSize * kMapGridSize)); break;
    case 89: if (session) Weeds(*session, map, Cells(cellsPerStep, 20000)); break;
    case 90: if (session) Items(*session, map, Cells(cellsPerStep, 20000)); break;
    case 99: if (session) Finish(*session, map, view); break;
    default:
        // A phase without work of its own (reached through the script) moves
        // on once no block of the script is running in it.
        map.SetBuildPhase(NextHandledPhase(map.phase), true, true);
        break;
    }
}

}  // namespace

namespace {
BuildStepHook g_stepHook = nullptr;
}  // namespace

void SetBuildStepHook(BuildStepHook hook) { g_stepHook = hook; }

void BuildFloor(DungeonSession* session, MAP& map, int steps, int cellsPerStep, LOADDRAWER* view) {
    MapVariableScope answering(map);
    for (; steps > 0; --steps) {
        const bool live = map.phase >= kBuildLivePhase;
        // Without a session nothing of the live floor is built, and the
        // script waits with it.
        if (live && session == nullptr) return;
        // Called after the session test, so a refused step is not charged.
        if (g_stepHook) g_stepHook();
        if (map.blockPhase == -1) map.SeekMapfBlock(view);
        if (map.mapfActive) {
            if (!ViewerHolds()) map.RunMapfLine(session, view, nullptr);
            // A held script line still uses up its step, so the loop ends instead of spinning
            // until the key is released.
            continue;
        }
        // Tested only after the script, so that a block belonging to the final phase can still
        // run.
        if (map.phase >= kBuildDonePhase) {
            // No block runs any more: the script has nothing left to do.
            if (map.mapf.IsOpen()) map.CloseMapfScript();
            return;
        }
        RunPhase(session, map, cellsPerStep, view);
    }
}

bool BuildFloorWithProgress(DungeonSession* session, MAP& map, LOADDRAWER* view) {
    while (!map.IsBuildComplete()) {
        BuildFloor(session, map, 200, 0, view);
        // Stopping here leaves the floor half built, with the script and the local defines as they
        // are.
        if (!StepLoadView(view)) return false;
        // Without a session the build cannot pass phase 80.
        if (session == nullptr && map.phase >= kBuildLivePhase) break;
    }
    if (map.mapf.IsOpen()) map.CloseMapfScript();
    DropLocalDefines();
    return true;
}
