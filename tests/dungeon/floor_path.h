// Paths on the live floor grid for the dive tests: the cells she can walk
// (roads, rooms, and the red and yellow doors that open before her), the
// shortest four-neighbour path to the first cell a goal accepts (breadth
// first), and the keys that walk her along such a path.
#pragma once

#include "characters/player.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"
#include "kit/input.h"
#include "kit/testing.h"

#include <cmath>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace testing_dive {
using Cell = std::pair<int, int>;

inline bool Walkable(const DungeonSession& s, int x, int y) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return false;
    const int code = s.cells[x * kFloorGridSize + y];
    return (code >= kCellRoad && code < kCellBlockingFirst) || code == kCellDoorRed || code == kCellDoorYellow;
}

// The cell she stands in.
inline Cell CellOf(const CharState& c) { return {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y))}; }

// The shortest 4-neighbour path from `from` to the first cell `goal` accepts
// (both ends included); empty when none is reachable.
template <class Goal>
std::vector<Cell> FindPath(const DungeonSession& s, Cell from, Goal goal) {
    std::map<Cell, Cell> came;
    std::deque<Cell> open{from};
    came[from] = from;
    while (!open.empty()) {
        const Cell c = open.front();
        open.pop_front();
        if (goal(c)) {
            std::vector<Cell> path{c};
            for (Cell p = c; p != from; p = came[p]) path.insert(path.begin(), came[p]);
            return path;
        }
        constexpr int kD[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        for (const auto& d : kD) {
            const Cell n{c.first + d[0], c.second + d[1]};
            if (came.count(n) || !Walkable(s, n.first, n.second)) continue;
            came[n] = c;
            open.push_back(n);
        }
    }
    return {};
}

// Holds the arrows toward the centre of path[next], moving on to the next
// cell once she is within 0.3 of it; false (keys released) at the path's end.
inline bool SteerAlong(const Player& h, const std::vector<Cell>& path, size_t& next) {
    while (next < path.size()) {
        const double dx = path[next].first + 0.5 - h.x, dy = path[next].second + 0.5 - h.y;
        if (std::abs(dx) < 0.3 && std::abs(dy) < 0.3) {
            ++next;
            continue;
        }
        kit::testing::SetKey(KEY_RIGHT, dx > 0.12);
        kit::testing::SetKey(KEY_LEFT, dx < -0.12);
        kit::testing::SetKey(KEY_DOWN, dy > 0.12);
        kit::testing::SetKey(KEY_UP, dy < -0.12);
        return true;
    }
    kit::testing::ReleaseAllKeys();
    return false;
}
}  // namespace testing_dive
