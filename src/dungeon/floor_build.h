// The floor build: a resumable phase machine over the MAP that lays out the
// special rooms, large rooms, roads, connections, pillars and wells on the
// generator grid in small bounded steps, then (with a session) turns the
// layout into the live floor with its settings, items and enemies.
//
// Phases: 1 special cells, 11-13 small rooms, 20 unpaired warps, 21 large
// rooms, 30 room walls, 31/32 road digging, 36/37 reachability flood, 41/42
// linking, 46/47 connecting roads, 50 pillars, 70 wells, 80 live floor,
// 88 live codes, 89 weeds, 90 items, 99 name and enemies, 100 built.
#pragma once

class DungeonSession;
class LOADDRAWER;
class MAP;

constexpr int kBuildDonePhase = 100;
constexpr int kBuildLivePhase = 80;  // the first phase that needs a session
// Digging passes and connection attempts a floor may take before its rooms
// are left as they are (a room that cannot be linked would loop forever).
constexpr int kMaxConnectionRounds = 2000;
constexpr int kMaxDigPasses = 5000;
// Repeats of one drop or pickup draw before it is given up.
constexpr int kMaxDropRepeats = 100;

// Runs `steps` build steps (fewer once the floor is built). `cellsPerStep`
// bounds the cells, rooms or diggers a sweeping phase handles a step; 0
// takes each phase's own default. Without a session the build stops at
// phase 80. `view` is stepped by the file readers (may be null).
void BuildFloor(DungeonSession* session, MAP& map, int steps, int cellsPerStep, LOADDRAWER* view);
// Called once per build step (tests charge a fixed time there); null none.
using BuildStepHook = void (*)();
void SetBuildStepHook(BuildStepHook hook);
// Builds to the end in rounds of 200 steps, stepping the view between them;
// false when the view asks to stop.
bool BuildFloorWithProgress(DungeonSession* session, MAP& map, LOADDRAWER* view);

// The phases, one step each (floor_build_*.cpp).
namespace floor_build {
void SpecialList(MAP& map);
void SmallRoom(MAP& map);
void UnpairedWarp(MAP& map);
void LargeRoom(MAP& map);
void RoomWalls(MAP& map, int cells);
void DigRoads(MAP& map, int moves);
void Flood(MAP& map, int cells);
void LinkRooms(MAP& map, int rooms);
void ConnectRooms(MAP& map);
void Pillars(MAP& map, int cells);
void Wells(MAP& map);
void LiveFloor(DungeonSession& session, MAP& map, LOADDRAWER* view);
void LiveCodes(DungeonSession& session, MAP& map, int cells);
void Weeds(DungeonSession& session, MAP& map, int tries);
void Items(DungeonSession& session, MAP& map, int tries);
void Finish(DungeonSession& session, MAP& map, LOADDRAWER* view);

// A random number in [0, 1): NextRandom mod 10000 / 10000.
double Uniform();
// Whether the viewer's left-Shift stepping holds the build this step.
bool ViewerHolds();
}  // namespace floor_build
