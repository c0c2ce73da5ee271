// Room and road builders of the generator: small rooms with their doors and
// first roads, road diggers, joining rooms to the network reached from the
// start room, and picking cells of a room to connect.
#include "dungeon/map.h"

#include "core/random.h"
#include "dungeon/floor_cells.h"
#include "dungeon/map_codes.h"

#include <algorithm>
#include <iterator>

namespace {
// Runs from 0 in steps of 0.0001 and stays below 1, so a product with n, once truncated, stays
// below n.
double Uniform() { return (NextRandom() % 10000) / 10000.0; }

bool IsSpreadMark(int c) { return c == kGenSpreadLargeFloor || c == kGenSpreadRoad; }
bool IsRoadSideWall(int c) { return c >= 10000 && c <= 19999; }
// PickRoomCellForRoad tests kGenSpreadRoad separately where only roads not yet reached are meant.
bool IsRoad(int c) { return c >= 20000 && c <= 29999; }
}  // namespace

// Takes the first free digger and sets its course. It returns null, with the digger table and the
// random sequence untouched, when no digger is free or the place is refused, because the draws
// come after the last test.
RoadDigger* MAP::StartRoadDigger(int direction, int x, int y, bool force) {
    // The script's "ROAD" may pass any direction: only 0 … 3 start a digger.
    if (direction < 0 || direction > 3) return nullptr;
    RoadDigger* digger = std::find_if(std::begin(diggers), std::end(diggers),
                                      [](const RoadDigger& d) { return d.state == -1; });
    if (digger == std::end(diggers)) return nullptr;
    const int startCell = GetCell(x, y);
    const int ahead = GetCell(x + kDirDx[direction], y + kDirDy[direction]);
    if (IsSpreadMark(ahead)) return nullptr;
    // The digger counts as joined when its start cell or one of the cells behind and beside it
    // carries a spread mark. Such a mark straight ahead was refused above, as there would be
    // nothing left to dig.
    bool joined = IsSpreadMark(startCell);
    for (int k = 1; k < 4; ++k) {
        const int d = (direction + k) % 4;
        if (IsSpreadMark(GetCell(x + kDirDx[d], y + kDirDy[d]))) joined = true;
    }
    if (IsProtectedGenCode(startCell)) return nullptr;
    // `force` lifts the tests for protected cells, walls and roads ahead and for the kind of start
    // cell. A protected start cell and a spread mark ahead are refused even then.
    if (!force) {
        if (IsProtectedGenCode(ahead) || IsRoadSideWall(ahead) || IsRoad(ahead)) return nullptr;
        const bool diggable = startCell == kGenPlainFloor || startCell == 0 || startCell == kGenLargeRoomWall ||
                              startCell == kGenReachedLargeWall || startCell == kGenReachedRoadWall ||
                              IsRoadSideWall(startCell);
        if (!diggable) return nullptr;
    }
    const double r1 = Uniform();
    const double r2 = Uniform();
    const double r3 = Uniform();
    digger->baseLength = static_cast<int>(r1 * road_i * 0.5);
    digger->lengthRange = static_cast<int>(r2 * road_i + 2.0);
    // Packs direction and length into one number: the last digit is the direction, the rest the
    // length. With road_i 20 and all three draws at 0.5, baseLength is 5, lengthRange 12 and the
    // length 6 + 5 + 2 = 13, so direction 2 gives 132.
    digger->state = direction + 10 * static_cast<int>(r3 * digger->lengthRange + digger->baseLength + 2.0);
    digger->x = x;
    digger->y = y;
    digger->joined = joined ? 1 : 0;
    digger->turnHistory = static_cast<uint8_t>(direction);
    digger->crossed = 0;
    digger->targetX = -1;
    digger->targetY = -1;
    return digger;
}

// Index −1 takes the first unused room record and returns null when none is left. Another valid
// index is used as it is, even if that record is already in use.
RoomRecord* MAP::BuildSmallRoom(int index, int x, int y, int centreCode, int firstDirection, int roadCount,
                                int doorPattern, bool protect) {
    RoomRecord* room = nullptr;
    if (index == -1) {
        room = std::find_if(std::begin(rooms), std::end(rooms), [](const RoomRecord& r) { return r.used == 0; });
        if (room == std::end(rooms)) return nullptr;
    } else if (index >= 0 && index < kMapRoomCount) {
        room = &rooms[index];
    } else {
        return nullptr;
    }
    room->used = 1;
    room->linked = 0;
    room->x = x;
    room->y = y;
    // Size 0 marks a small room whose x, y is its centre. GetRoomCentre and PickRoomCellForRoad
    // rely on this, since x, y of a room with a size is its low corner.
    room->w = 0;
    room->h = 0;
    FillCutRect(x, y, kCellSmallRoomFloor, 1, 1, 0, true, protect);
    // Door patterns 1 to 3 always get the closed form, because only that form places doors by
    // pattern and gives them the red or yellow code.
    const bool open = sroom_wallpattern == 1 && doorPattern != 1 && doorPattern != 2 && doorPattern != 3;
    if (open) {
        FillCutRect(x, y, kGenLargeRoomWall, 3, 3, 2, false, protect);
        FillCutRect(x, y, kCellDoorOpen, 2, 2, 1, false, protect);
    } else {
        FillCutRect(x, y, kGenLargeRoomWall, 4, 4, 2, false, protect);
        FillCutRect(x, y, kCellLargeRoomFloor, 3, 3, 1, false, protect);
        for (int sx = -2; sx <= 2; sx += 4) {
            for (int sy = -2; sy <= 2; sy += 4) SetCell(x + sx, y + sy, kCellLargeRoomFloor, protect);
        }
        FillCutRect(x, y, kGenSmallRoomInnerWall, 2, 2, 1, false, protect);
    }
    room->openForm = open ? 1 : 0;
    SetCellFiltered(x, y, centreCode);

    int order[4] = {0, 1, 2, 3};
    ShuffleArray(order, 4, sizeof(int));
    int* first = std::find(std::begin(order), std::end(order), firstDirection);
    // Moves firstDirection to the front and keeps the others in shuffled order: {2, 0, 3, 1} with
    // 3 becomes {3, 2, 0, 1}. A value outside 0 … 3 is not found and leaves the first direction to
    // chance.
    if (first != std::end(order)) std::rotate(std::begin(order), first, first + 1);

    if (!open) {
        const int door = doorPattern == 2 ? kCellDoorRed : (doorPattern == 3 ? kCellDoorYellow : kCellDoorOpen);
        const int d = order[0];
        auto putDoor = [&](int dir) { SetCellFiltered(x + 2 * kDirDx[dir], y + 2 * kDirDy[dir], door); };
        putDoor(d);
        // Further doors are placed relative to the first: pattern 4 adds the opposite side, 5 the
        // next direction, 6 both neighbouring directions and 7 all three. With d = 3, pattern 5
        // gives doors at 3 and 0.
        if (doorPattern == 4 || doorPattern == 7) putDoor((d + 2) % 4);
        if (doorPattern >= 5 && doorPattern <= 7) putDoor((d + 1) % 4);
        if (doorPattern == 6 || doorPattern == 7) putDoor((d + 3) % 4);
    }

    int tried = 0;
    for (int i = 0; i < 4 && tried < roadCount; ++i) {
        const int d = order[i];
        // A road starts 4 cells from the centre, so this margin keeps its start off the outermost
        // cells: at width 40, x = 35 would start it in the last column, 39. A side skipped here
        // does not use up roadCount.
        const bool nearEdge = (d == 0 && x < 5) || (d == 1 && y < 5) || (d == 2 && x >= width - 5) ||
                              (d == 3 && y >= height - 5);
        if (nearEdge) continue;
        if (GetCell(x + 3 * kDirDx[d], y + 3 * kDirDy[d]) == kCellLargeRoomFloor) {
            StartRoadDigger(d, x + 4 * kDirDx[d], y + 4 * kDirDy[d], false);
        }
        // Counts the attempt even when no digger started, so fewer than roadCount roads may
        // result.
        ++tried;
    }
    return room;
}

// Works in two modes on the cells next to the room's doors. With `mark` it turns them into their
// reached codes and tells whether a walkable cell changed. Without it, it only tests whether the
// room is connected, and records a success in `linked`.
bool MAP::LinkRoadToDoor(RoomRecord& room, bool mark) {
    // In the test a closed room starts as connected and one counted cell without a spread mark
    // disproves it; an open room starts as not connected and one spread mark is enough.
    bool result = mark ? false : room.openForm == 0;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            const int doorX = room.x + dx, doorY = room.y + dy;
            if (!IsGenDoorCode(GetCell(doorX, doorY))) continue;
            for (int k = 0; k < 4; ++k) {
                const int nx = doorX + kDirDx[k], ny = doorY + kDirDy[k];
                const int c = GetCell(nx, ny);
                if (mark) {
                    int to = c;
                    if (c == kGenLargeRoomWall) to = kGenReachedLargeWall;
                    else if (c >= 10000 && c <= 15000) to = kGenReachedRoadWall;
                    else if (c == kCellLargeRoomFloor || c == kGenPlainFloor) to = kGenReachedLargeFloor;
                    else if (c >= 20000 && c <= 24999) to = kGenReachedRoad;
                    if (to == c) continue;
                    SetCellFiltered(nx, ny, to);
                    // Reads the cell again because the filtered write may have left it as it was;
                    // only a real change of a walkable cell counts.
                    if (GetCell(nx, ny) != c && IsWalkableCode(c)) result = true;
                    continue;
                }
                const bool counts = IsWalkableCode(c) && !IsGenDoorCode(c) && !(c >= 50 && c <= 89) &&
                                    !(c >= 120 && c <= 299) && c != kCellSmallRoomFloor;
                if (!counts) continue;
                if (room.openForm == 0 && !IsSpreadMark(c)) result = false;
                if (room.openForm != 0 && IsSpreadMark(c)) result = true;
            }
        }
    }
    if (!mark && result) room.linked = 1;
    return result;
}

// Draws 2 with chance road_x, 1 with chance road_t, otherwise 0. The shares change when the code
// belongs to the digger's own road.
int MAP::RollRoomChance(int diggerIndex, int code) {
    const double r = Uniform();
    double a = road_x;
    double b = road_t;
    if (diggerIndex >= 0 && diggerIndex < kMapDiggerCount) {
        const RoadDigger& d = diggers[diggerIndex];
        // A joined digger's own road carries the common reached codes; before that, its cells
        // carry the base code plus the digger's index.
        const bool own = d.joined ? (code == kGenReachedRoad || code == kGenReachedRoadWall)
                                  : (code == kGenRoadBase + diggerIndex || code == kGenRoadWallBase + diggerIndex);
        if (own) {
            b = road_t * m_rh;
            // What the second share loses goes to the first, so the total stays the same: road_x
            // 0.1, road_t 0.2 and m_rh 0.5 give b = 0.1 and a = 0.2. With m_rh 2, b is 0.4 and a
            // is held at 0, so the total rises to 0.4.
            a = std::max(0.0, road_x + road_t - b);
        }
    }
    if (r < a) return 2;
    if (r < a + b) return 1;
    return 0;
}

void MAP::GetRoomCentre(const RoomRecord& room, double* x, double* y) const {
    if (room.w == 0) {
        if (x) *x = room.x;
        if (y) *y = room.y;
        return;
    }
    if (x) *x = room.x + room.w / 2;
    if (y) *y = room.y + room.h / 2;
}

// Averages the positions of the room's cells on one side, reached or not yet reached, and looks
// for a wall cell where the two sides could be joined. The search runs only if joinX and joinY
// both hold −1 on entry; otherwise the result is false, though the centre is still computed.
bool MAP::PickRoomCellForRoad(int roomIndex, double* centreX, double* centreY, bool reachedSide, double* joinX,
                              double* joinY) {
    if (roomIndex < 0 || roomIndex >= kMapRoomCount) return false;
    const RoomRecord& room = rooms[roomIndex];
    int x0 = room.x, y0 = room.y, w = room.w, h = room.h;
    // A small room has no size of its own, so the 9 × 9 block around its centre is used.
    if (w <= 0 || h <= 0) {
        x0 = room.x - 4;
        y0 = room.y - 4;
        w = 9;
        h = 9;
    }
    double meanX = room.x + 0.5, meanY = room.y + 0.5;
    int counted = 0;
    bool joinFound = false;
    const int a = static_cast<int>(NextRandom() % static_cast<uint32_t>(w));
    const int b = static_cast<int>(NextRandom() % static_cast<uint32_t>(h));
    auto otherSide = [&](int c) {
        if (!reachedSide) return IsSpreadMark(c);
        return c == kCellLargeRoomFloor || c == kGenPlainFloor || (IsRoad(c) && c != kGenSpreadRoad);
    };
    auto isJoinWall = [&](int c) { return !IsProtectedGenCode(c) && !IsWalkableCode(c); };
    for (long long i = 0; i < w; ++i) {
        for (long long j = 0; j < h; ++j) {
            // The random offsets a and b and the mixed steps scatter the visits, so the join is
            // not always found in the same corner. In a 9 × 9 block with a = 4 and b = 7 the first
            // cells are (4, 7), (7, 8) and (1, 0).
            const int cx = static_cast<int>((i + 3 * j + a) % w + x0);
            const int cy = static_cast<int>((b + 14 * i + j) % h + y0);
            const int c = GetCell(cx, cy);
            const bool counts =
                reachedSide ? (IsSpreadMark(c) || c == kGenReachedLargeWall || c == kGenReachedRoadWall)
                            : (c == kCellLargeRoomFloor || c == kGenPlainFloor || (IsRoad(c) && c != kGenSpreadRoad) ||
                               (!IsWalkableCode(c) && c != kGenReachedLargeWall && c != kGenReachedRoadWall));
            if (!counts) continue;
            ++counted;
            // Running mean: the first counted cell replaces the starting value, and cells at 4.5
            // and 6.5 then give 5.5.
            meanX += (cx + 0.5 - meanX) / counted;
            meanY += (cy + 0.5 - meanY) / counted;
            // Once a join is set, the remaining cells only add to the mean.
            if (!joinX || !joinY || *joinX != -1.0 || *joinY != -1.0 || !IsWalkableCode(c)) continue;
            static constexpr int kDiag[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& dg : kDiag) {
                if (!otherSide(GetCell(cx + dg[0], cy + dg[1]))) continue;
                // The two cells between, in direction order.
                const int dirX = dg[0] < 0 ? 0 : 2;
                const int dirY = dg[1] < 0 ? 1 : 3;
                // For the diagonal (1, −1) these are directions 1 and 2; the lower one is tried
                // first, and the first that is neither protected nor walkable becomes the join.
                const int firstDir = std::min(dirX, dirY), secondDir = std::max(dirX, dirY);
                for (const int dir : {firstDir, secondDir}) {
                    const int jx = cx + kDirDx[dir], jy = cy + kDirDy[dir];
                    if (isJoinWall(GetCell(jx, jy))) {
                        *joinX = jx;
                        *joinY = jy;
                        break;
                    }
                }
                if (*joinX != -1.0) break;
            }
            // Without a diagonal match, a cell not yet reached may still touch a reached wall
            // directly, and that wall then becomes the join.
            if (*joinX == -1.0 && !reachedSide) {
                for (int k = 0; k < 4; ++k) {
                    const int jx = cx + kDirDx[k], jy = cy + kDirDy[k];
                    const int n = GetCell(jx, jy);
                    if ((n == kGenReachedLargeWall || n == kGenReachedRoadWall) && !IsProtectedGenCode(n)) {
                        *joinX = jx;
                        *joinY = jy;
                        break;
                    }
                }
            }
            if (*joinX != -1.0) joinFound = true;
        }
    }
    if (counted > 0) {
        if (centreX) *centreX = meanX;
        if (centreY) *centreY = meanY;
    } else {
        if (centreX) *centreX = room.x + 0.5;
        if (centreY) *centreY = room.y + 0.5;
    }
    return joinFound;
}
