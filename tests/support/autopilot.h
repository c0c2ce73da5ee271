// Input that reaches goals: the autopilot reads the live game (the world
// map's points and roads, the live floor grid, the character table, the
// pickups) and answers only with scripted keys through kit::testing. It
// never writes game state. Call Pump first in every message-pump call, then
// the goal of the moment; a goal returns true once it is reached.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class DungeonSession;
class WMap;

using CellPath = std::vector<std::pair<int, int>>;

class Autopilot {
public:
    // Releases a tapped key whose time is up; counts the calls.
    void Pump(int call);
    // Presses `key` for two calls, then waits `pause` calls before the next
    // tap; false (nothing pressed) while a tap or its pause runs.
    bool Tap(int key, int pause = 6);
    // Lets go of every key the autopilot holds or taps.
    void ReleaseAll();

    // Moves a menu cursor from `current` to `wanted` with Up and Down taps;
    // true once it is there.
    bool ChooseRow(int current, int wanted, int pause = 6);

    // The world map: true while the marker stands still on a point and no
    // event runs.
    static bool MapStill(const WMap& map);
    // The point `id` (a dungeon or an event point) on the map, or -1.
    static int FindPoint(const WMap& map, int id, bool isDungeon);
    // The first road direction of a shortest journey from the marker's point
    // to `target` (a point index), or -1 when the roads do not lead there.
    static int FirstJourney(const WMap& map, int target);
    // Taps the arrows of the journeys to point `id`; true once the marker
    // stands still on it.
    bool WalkMapTo(const WMap& map, int id, bool isDungeon);

    // The floor: a shortest walk over open cells (four directions) from one
    // cell to another, both ends included; empty when none leads there. A
    // blocked goal (an enemy over a wall) is reached from a neighbour.
    static CellPath FindPath(const DungeonSession& s, int fromX, int fromY, int toX, int toY);
    // Holds the arrows along the path to the cell; true once the heroine
    // stands in it near its centre (keys released).
    bool WalkToCell(const DungeonSession& s, int x, int y);
    // The slot of the enemy nearest by walk, or -1.
    static int NearestEnemy(const DungeonSession& s);
    // The slot of a living boss of the floor (the goal room stays locked
    // while one lives), or -1.
    static int LivingBoss(const DungeonSession& s);
    // Walks at the enemy in `slot`, faces it and strikes with the front item
    // (X) whenever it is close; true once the slot is free (it is gone).
    bool Fight(const DungeonSession& s, int slot);
    // The nearest cell (by walk) holding an item pickup (with
    // `bagItemsOnly`, one that goes into the bag, not a gear item), or
    // (-1, -1).
    static std::pair<int, int> NearestItem(const DungeonSession& s, bool bagItemsOnly = false);
    // Steps onto the cell and takes its item with Z; true once the cell no
    // longer holds it (empty, or a gear item swapped for the front item).
    bool TakeItem(const DungeonSession& s, int x, int y);
    // The nearest cell (by walk) whose (x, y, code) passes `wanted`, or (-1, -1).
    static std::pair<int, int> NearestCell(const DungeonSession& s,
                                           const std::function<bool(int x, int y, int code)>& wanted);
    // The nearest cell (by walk) with the cell code, or (-1, -1).
    static std::pair<int, int> NearestCellWithCode(const DungeonSession& s, int code);
    // Walks onto the exit and presses Z there (repeatedly, until the caller
    // sees the floor change).
    void UseExit(const DungeonSession& s, int x, int y);

    int calls = 0;

private:
    void Hold(bool left, bool right, bool up, bool down);
    int tapKey_ = 0;
    int releaseAt_ = -1;
    int readyAt_ = 0;
    bool holding_ = false;
    int itemX_ = -1, itemY_ = -1, item_ = 0;
};

// A hash of the frame's live state: the scene, GameArea, GameFloor, the
// heroine, every character and every live object (zero for the parts that
// do not exist). Two runs of the same route give the same sequence.
uint64_t PlayStateHash(int scene);

// The floor's invariants for a frame, "" when they hold: the heroine in slot
// 0 and inside the floor, every own-object entry naming an object 1-127,
// every listed character in the list of its own cell, every cell list's
// count the number of its entries.
std::string FloorInvariants(DungeonSession& s);
