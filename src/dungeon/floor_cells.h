// The live floor: one cell code per cell (FloorCellGrid, the session's
// `cells`) and one pickup per cell (`floorObjects`), both 200 × 200 and
// indexed x × 200 + y; only width × height of them is the floor. Movement,
// collision, magic objects, floor objects and drawing read cells only through
// these operations.
#pragma once

class DungeonSession;

// Live cell codes.
constexpr int kCellPlainWall = 0;
constexpr int kCellRoadWall = 1;
constexpr int kCellSeparator = 13;
constexpr int kCellWellFirst = 15;
constexpr int kCellWellLast = 19;
constexpr int kCellFence = 20;
constexpr int kCellLargeRoomWall = 21;
constexpr int kCellPillar = 30;
constexpr int kCellSwitch = 50;
constexpr int kCellSwitchPressed = 51;
constexpr int kCellDoorSwitch = 52;
constexpr int kCellDoorYellow = 90;
constexpr int kCellDoorRed = 99;
constexpr int kCellRoad = 100;
constexpr int kCellSmallRoomFloor = 101;
constexpr int kCellDoorOpen = 102;
constexpr int kCellDoorGreen = 103;
constexpr int kCellLargeRoomFloor = 110;
constexpr int kCellStart = 120;
constexpr int kCellGoal = 121;
constexpr int kCellTownExit = 122;
constexpr int kCellWarpFirst = 200;
constexpr int kCellBlockingFirst = 300;

// Walkable codes: 30 … 89, 100 … 299 and the generator's roads 20000 … 29999.
constexpr bool IsWalkableCode(int code) {
    return (code >= 30 && code <= 89) || (code >= 100 && code <= 299) || (code >= 20000 && code <= 29999);
}

// The code of a cell; outside the floor a well (15) or a wall (0) by the
// floor's wall height and holes.
int GetFloorCell(const DungeonSession* session, int x, int y);
// Writes a cell inside the floor and keeps a revealed minimap cell in step.
void SetFloorCell(DungeonSession* session, int x, int y, int code);
// Walking is stopped: outside the floor, and every code that is not walkable.
bool IsCellBlocked(const DungeonSession* session, int x, int y);
// Flying is stopped: walls 0 … 14, 20 … 29 and 300 and above; not wells,
// not room codes, not the transient negative codes.
bool IsCellWallNotWell(const DungeonSession* session, int x, int y);
bool IsRoomCell(const DungeonSession* session, int x, int y);       // inside, 30 … 299
bool IsCellCode30To89(const DungeonSession* session, int x, int y); // inside, 30 … 89
// Whether the magic circle under a special cell is lit.
bool IsRoomCircleActive(int code, const DungeonSession* session);
int CountUnpressedSwitches(const DungeonSession* session);
// The cell with `code` strictly farthest from (px, py); the first of equally
// far cells wins, a match at distance 0 is never taken.
bool FindFarthestCellWithCode(const DungeonSession* session, int* outX, int* outY, int px, int py, int code);
// The nearest yellow door; the last of equally near doors wins.
bool FindNearestYellowDoor(const DungeonSession* session, int* outX, int* outY, int px, int py);

// Minimap: stores the kind of cell (x, y) at `level` (values level × 100 +
// kind; blocked cells as 1 without a level) for cells within the 10-cell
// margin round the floor; true when the stored value is above 100.
bool MarkMiniMapCell(DungeonSession* session, int level, int x, int y);
