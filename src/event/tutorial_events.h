// The tutorial dungeons' guide: from the floor, the heroine's surroundings
// and what just happened, it names the next tutorial event for the event
// runner to start.
#pragma once

class DungeonSession;

// Tutorial events are the numbered events 100000 and up; the tutorial runs
// in area 10 for heroine 0, 11 for heroine 1 and 90 for either. code: 0, a
// pickup or floor-object result (heal pickups 100 … 102, 110 … 112, 120,
// floor objects 1000 … 1002, an item as 10000 + its handle) or minus a
// defeated enemy's kind; objectCode: a floor object used (1050 … 1123) or 0.
// The step so far is the number of the event named in EventFileName; the
// chosen event is written there with eventframe -1. Nothing while the
// heroine is in a scene of her own (action state 2000 and up), while one of
// events 20000 … 20999 runs, or outside the tutorial areas.
void PickTutorialEvent(DungeonSession* session, int code, int objectCode);

// The first floor's look for the red barrier (cell code 99) round the
// heroine's cell (x, y): these eight cells in this order, `cellAt(x, y)`
// giving each code.
constexpr int kTutorialBarrierCells[8][2] = {{-1, -1}, {-2, 0}, {1, -1}, {0, -2}, {1, 1}, {2, 0}, {-1, 1}, {0, 2}};
template <class CellAt>
bool RedBarrierAround(int x, int y, CellAt cellAt) {
    for (const auto& d : kTutorialBarrierCells) {
        if (cellAt(x + d[0], y + d[1]) == 99) return true;
    }
    return false;
}
