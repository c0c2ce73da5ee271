// The block commands of the map-forming script: cursor moves, cells,
// rectangles, lines, rooms and roads on the generator grid, and the items,
// enemies and magic objects of the live floor.
#include "dungeon/map.h"

#include "characters/enemy_spawn.h"
#include "characters/mg_table.h"
#include "core/random.h"
#include "dungeon/floor_build.h"
#include "dungeon/floor_search.h"
#include "dungeon/session.h"
#include "items/drop_table.h"
#include "items/item_handle.h"
#include "items/item_table.h"
#include "script/eval.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>

namespace {

constexpr int kEnemyTries = 9;
constexpr int kDropSeekTries = 401;
constexpr int kItemsPhase = 89;  // items are laid once phase 88 has finished
constexpr int kLiveObjectsPhase = 88;  // phase 80 has run

// A token counts as given when its text is not empty, so a written 0 is given and a missing one
// can fall back to a default.
bool Given(int i) { return ScriptTokens[i][0] != '\0'; }
int Int(int i) { return EvalInt(ScriptTokens[i]); }
int IntOr(int i, int fallback) { return Given(i) ? Int(i) : fallback; }
// A missing token means protection is on; it goes off only for a token that evaluates to 0.
bool Protect(int i) { return !Given(i) || Int(i) != 0; }
bool Key(const char* keyword) { return KeywordEquals(ScriptTokens[0], keyword); }

// Squaring f favours few roads: with sroom_road 4, a draw of 9 gives f = 0.5 and 0.25 × 4 = 1
// road, and only the top draw, f = 1, gives 4. Codes 70 to 73 then lose two, so the result may
// fall below 0; the upper end is held at 4.
int SmallRoomRoads(const MAP& map, int code) {
    const double f = static_cast<double>(NextRandom() % 20 + 1) / 20.0;
    int roads = static_cast<int>(f * f * map.sroom_road);
    if (code >= 70 && code <= 73) roads -= 2;
    return std::min(roads, 4);
}

}  // namespace

// A rectangle from tokens first … first + 3 (corner default the cursor,
// size default 1, held inside the grid); false when its corner lies outside.
bool MAP::MapfRect(int first, int& x, int& y, int& w, int& h) const {
    x = IntOr(first, cursor.x);
    y = IntOr(first + 1, cursor.y);
    // This test must come before the size clamps: with the corner inside the grid, width - x and
    // height - y are at least 1, so the bounds of std::clamp stay in order. In a grid 50 wide, x =
    // 45 with a size of 10 gives w = 5.
    if (!IsInside(x, y)) return false;
    w = std::clamp(IntOr(first + 2, 1), 1, width - x);
    h = std::clamp(IntOr(first + 3, 1), 1, height - y);
    return true;
}

// Picks the command by token 0; an unknown keyword does nothing. The session may be null, as it is
// while OpenMapfScript and SeekMapfBlock read ahead, so commands for the live floor test it, along
// with the phase, before they act.
void MAP::RunBlockMapfCommand(DungeonSession* session, LOADDRAWER* view) {
    if (Key("SEEK")) {
        // Saved before the move, since SEEKBACK returns to this cell.
        prevCursor = cursor;
        if (Given(3) && Int(3) != 0) SetFreeCursor(Int(1), Int(2));
        else ClampMapfCursor(Int(1), Int(2));
    } else if (Key("SEEKBACK")) {
        // The copy is needed because the next line overwrites prevCursor. Cursor and prevCursor
        // trade places, so a second SEEKBACK goes forward again; a previous cell off the grid
        // comes back clamped to its edge.
        const CellPoint back = prevCursor;
        prevCursor = cursor;
        ClampMapfCursor(back.x, back.y);
    } else if (Key("SEEKDIR")) {
        // With one argument it is the distance and the direction is 3; with two, the direction
        // comes first. From (10, 10), "SEEKDIR 5" goes to (10, 15) and "SEEKDIR 2 5" to (15, 10).
        const bool withDir = Given(2);
        const int dir = withDir ? std::clamp(Int(1), 0, 3) : 3;
        const long long n = withDir ? Int(2) : Int(1);
        const bool free = withDir && Given(3) && Int(3) != 0;
        static constexpr int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
        prevCursor = cursor;
        // n is 64 bits wide so that a huge distance cannot overflow here; the sum is brought back
        // into int range before ClampMapfCursor, which takes ints.
        const long long x = cursor.x + dx[dir] * n, y = cursor.y + dy[dir] * n;
        if (free) SetFreeCursor(x, y);
        else ClampMapfCursor(static_cast<int>(std::clamp<long long>(x, INT32_MIN, INT32_MAX)),
                             static_cast<int>(std::clamp<long long>(y, INT32_MIN, INT32_MAX)));
    } else if (Key("STARTPOINT")) {
        // A free cursor may be off the grid, and the point is stored in 16 bits: anything below 0
        // becomes -1, so x = -5 is kept as -1.
        start = {static_cast<int16_t>(std::clamp(cursor.x, -1, 32767)), static_cast<int16_t>(std::clamp(cursor.y, -1, 32767))};
    } else if (Key("ENDPOINT")) {
        // Up to and including kBuildLivePhase the end point belongs to the generator; later it
        // goes straight to the session's goal, and without a session nothing changes.
        if (phase <= kBuildLivePhase) {
            end = {static_cast<int16_t>(std::clamp(cursor.x, -1, 32767)), static_cast<int16_t>(std::clamp(cursor.y, -1, 32767))};
        } else if (session) {
            session->goalX = cursor.x;
            session->goalY = cursor.y;
        }
    } else if (Key("SROOM")) {
        const int code = IntOr(1, 120);
        const int pattern = IntOr(4, 0);
        // Without a direction token, pattern 1 takes startdir and the other patterns take 3.
        const int dir = Given(2) ? std::clamp(Int(2), 0, 3) : (pattern == 1 ? startdir : 3);
        // A written count is held to 0 … 3, while a rolled one can reach 4. The random draw
        // happens only when the token is missing, so writing the count also shifts the later
        // random numbers.
        const int roads = Given(3) ? std::clamp(Int(3), 0, 3) : SmallRoomRoads(*this, code);
        BuildSmallRoom(-1, cursor.x, cursor.y, code, dir, roads, pattern, Protect(5));
    } else if (Key("PUT")) {
        SetCell(cursor.x, cursor.y, Int(1), Protect(2));
    } else if (Key("RECT")) {
        FillCutRect(cursor.x, cursor.y, Int(1), Int(2), Int(3), Int(4), true, Protect(5));
    } else if (Key("FRAMEFULL")) {
        // The margins are taken off both sides: in a grid 50 wide, mx = 3 gives a rectangle from x
        // = 3 that is 44 wide. One margin given alone serves both axes.
        const int mx = Int(2);
        const int my = IntOr(3, mx);
        FillCutRectAt(mx, my, Int(1), width - 2LL * mx, height - 2LL * my, Int(4), false, Protect(5));
    } else if (Key("RECTA")) {
        int x, y, w, h;
        if (MapfRect(2, x, y, w, h)) FillCutRectAt(x, y, Int(1), w, h, Int(6), true, Protect(7));
    } else if (Key("ROAD")) {
        StartRoadDigger(Int(1), cursor.x, cursor.y, true);
    } else if (Key("LINE")) {
        prevCursor = cursor;
        // The pair -1, -1 stands for "no exit"; the cursor is moved here only when the line
        // reports an exit outside the grid.
        int exitX = -1, exitY = -1;
        DrawCellLine(cursor.x, cursor.y, Int(2), Int(3), Int(1), Given(4) && Int(4) != 0, Protect(5), &exitX, &exitY);
        if (exitX != -1 || exitY != -1) {
            if (!IsInside(exitX, exitY)) SetFreeCursor(exitX, exitY);
        }
    } else if (Key("D_LROOM")) {
        int x, y, w, h;
        RoomRecord* room = FirstFreeRoomRecord();
        if (room && MapfRect(1, x, y, w, h)) {
            InitRoomRecord(*room);
            // Marks the record as taken, so FirstFreeRoomRecord passes over it from now on. When
            // no record is free or the corner is outside, the line does nothing.
            room->used = 1;
            room->x = x, room->y = y, room->w = w, room->h = h;
            if (Given(5) && Int(5) != 0) {
                room->drops = dropTable;
                JitterDropTable(room->drops);
            }
        }
    } else if (Key("D_SROOM")) {
        if (RoomRecord* room = FirstFreeRoomRecord()) {
            InitRoomRecord(*room);
            room->used = 1;
            room->x = cursor.x, room->y = cursor.y;
        }
    } else if (Key("LWALL")) {
        int x, y, w, h;
        if (MapfRect(1, x, y, w, h)) WallLargeRooms(x, y, w, h);
    } else if (Key("ITEMDROP")) {
        if (session == nullptr || phase < kItemsPhase) return;
        ItemHandle h = FindItemHandleById(ItemTable, Int(1));
        if (h < 0) return;
        // Both ways of setting the charges return a handle that replaces the first one, and it can
        // again be negative; such an item is not placed.
        h = Given(2) ? SetItemCharges(h, Int(2)) : RollInitialCharges(h);
        if (h >= 0) PlaceObjectNear(session, cursor.x, cursor.y, kDroppedItemBase + h, Int(3), false, nullptr, nullptr);
    } else if (Key("ITEMDROPSEEK")) {
        // Places no item itself: it moves the cursor to a free cell near a random point of the
        // rectangle, for a command such as ITEMDROP to use next. If every try fails, the cursor
        // stays where it was.
        if (session == nullptr || phase < kItemsPhase) return;
        const long long x0 = Int(1), y0 = Int(2);
        // At least 1, because both sizes are divisors of the random draws below.
        const uint32_t w = static_cast<uint32_t>(std::max(Int(3), 1)), h = static_cast<uint32_t>(std::max(Int(4), 1));
        const int mode = Int(5);
        for (int i = 0; i < kDropSeekTries; ++i) {
            // Row before column: swapping the two draws would lay a different floor from the same
            // random sequence.
            const uint32_t ry = NextRandom() % h;
            const uint32_t rx = NextRandom() % w;
            const CellPoint at = NearGrid(x0 + rx, y0 + ry);
            int fx = 0, fy = 0;
            if (FindFreeCellSpiral(session, at.x, at.y, mode, &fx, &fy)) {
                cursor = {fx, fy};
                break;
            }
        }
    } else if (Key("ENDLAND")) {
        SetBuildPhase(36, true, false);
    } else if (Key("FILTER")) {
        ClearFilterList();
        // The list ends at the first missing token; entries after it stay as ClearFilterList left
        // them.
        for (int i = 0; i < kMapFilterCount && Given(i + 1); ++i) filter[i] = Int(i + 1);
    } else if (Key("MSET")) {
        if (session == nullptr || phase < kLiveObjectsPhase) return;
        // The added 0.5 puts the object in the middle of the cursor's cell.
        SpawnMg(session, Int(1), 0, EvalDouble(ScriptTokens[2]), cursor.x + 0.5, cursor.y + 0.5,
                EvalDouble(ScriptTokens[3]), EvalDouble(ScriptTokens[4]), EvalDouble(ScriptTokens[5]),
                EvalDouble(ScriptTokens[6]));
    } else if (Key("ENEMY") || Key("BOSSENEMY")) {
        if (session == nullptr || phase < kBuildDonePhase) return;
        const bool boss = Key("BOSSENEMY");
        const int id = Int(1);
        const int count = std::max(IntOr(2, 1), 0);
        // Tries again until a group yields at least one enemy, then stops, so a boss is registered
        // once and only after a spawn that worked.
        for (int i = 0; i < kEnemyTries; ++i) {
            if (SpawnEnemyGroup(session, -1, id, count, cursor.x, cursor.y, 0, view, nullptr, nullptr) > 0) {
                if (boss) RegisterBoss(session, -2, "");
                break;
            }
        }
    }
}

// Returns a pointer into rooms, or null when all are taken. It does not reserve the record: until
// the caller sets used, the next call returns the same one.
RoomRecord* MAP::FirstFreeRoomRecord() {
    for (RoomRecord& room : rooms)
        if (!room.used) return &room;
    return nullptr;
}
