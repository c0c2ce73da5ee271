// Small helpers shared by the build phases.
#pragma once

#include "dungeon/map.h"

#include <cstdlib>

namespace floor_build {

// The four neighbours in their order: -x, -y, +x, +y.
constexpr int kNeighbourDx[4] = {-1, 0, 1, 0};
constexpr int kNeighbourDy[4] = {0, -1, 0, 1};

inline int FirstFreeRoom(const MAP& map) {
    for (int i = 0; i < kMapRoomCount; ++i)
        if (!map.rooms[i].used) return i;
    return -1;
}

inline bool IsWarpCode(int code) { return code >= 200 && code <= 299; }
inline bool IsRoadCode(int code) { return code >= 20000 && code <= 29999; }
// Room, floor and road cells of the generator grid.
inline bool IsWalkableGen(int code) {
    return (code >= 30 && code <= 89) || (code >= 100 && code <= 299) || IsRoadCode(code);
}
inline bool IsDoorCode(int code) { return (code >= 90 && code <= 99) || code == 102 || code == 103; }
inline int CityBlock(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

// The cell in direction d, or -1 outside the map.
inline int CellToward(const MAP& map, int x, int y, int d, int steps = 1) {
    const int nx = x + kNeighbourDx[d & 3] * steps, ny = y + kNeighbourDy[d & 3] * steps;
    return map.IsInside(nx, ny) ? map.GetCell(nx, ny) : -1;
}

// Draws the size of a large room or well area from the area keys; false
// when it is empty or as wide or high as the floor.
bool DrawAreaSize(const MAP& map, int& w, int& h);

}  // namespace floor_build
