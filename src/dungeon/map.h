// The floor generator: a 200 × 200 grid of generator cell codes with the
// rooms, road diggers and parameters the build phases work with. One MAP
// lives in the dungeon session and is reused for every floor of a dive,
// always one floor ahead of the floor being played. It answers the
// generator's variables in expressions as an evalListener.
#pragma once

#include "items/drop_table.h"
#include "script/eval.h"
#include "script/script_reader.h"

#include <cstdint>
#include <vector>

class DungeonSession;
class LOADDRAWER;

constexpr int kMapGridSize = 200;  // cells a side; index x × 200 + y
constexpr int kMapMinSize = 20;
constexpr int kMapMaxSize = 180;
constexpr int kMapSpecialCount = 60;
constexpr int kMapRoomCount = 200;
constexpr int kMapDiggerCount = 300;
constexpr int kMapFilterCount = 7;
constexpr int kMapIdSize = 10;  // nine characters and the terminator
// A free cursor stays within this many cells of the grid: far beyond the
// reach of every builder, so the cells around it never overflow.
constexpr int kMapCursorReach = 1 << 20;

// Generator cell codes of its own (the live codes are in floor_cells.h).
constexpr int kGenReachedLargeWall = 22;
constexpr int kGenPlainFloor = 111;
constexpr int kGenReachedLargeFloor = 115;
constexpr int kGenSpreadLargeFloor = 116;
constexpr int kGenRoadWallBase = 10000;  // + digger index
constexpr int kGenReachedRoadWall = 15001;
constexpr int kGenRoadBase = 20000;      // + digger index
constexpr int kGenPlainRoad = 24999;
constexpr int kGenReachedRoad = 25000;
constexpr int kGenSpreadRoad = 25001;

struct CellPoint16 {
    int16_t x = -1;
    int16_t y = -1;
};

struct CellPoint {
    int x = 0;
    int y = 0;
};

// A room: a small room by its centre (w = h = 0), a large room by its
// top-left corner and size.
struct RoomRecord {
    uint8_t used = 0;
    uint8_t linked = 0;  // found joined to the start room's network
    int x = 0, y = 0, w = 0, h = 0;
    int openForm = 0;  // 1: built open, no inner walls
    DropTable drops = {};
};

// A road walker. `state` is remaining length × 10 + direction, -1 free.
struct RoadDigger {
    int state = -1;
    int baseLength = 0;
    int lengthRange = 0;
    int x = 0, y = 0;
    uint8_t joined = 0;  // digs the reached marks 25000 / 15001
    uint8_t crossed = 0;
    int targetX = -1, targetY = -1;
    uint8_t turnHistory = 0;
};

// The distance list of the connecting phases.
constexpr int kDistanceListSize = 128;
struct DistanceEntry {
    int object = 0;
    int id = 0;
    int distance = 0;  // distance × 16
};
struct DistanceList {
    DistanceEntry entries[kDistanceListSize] = {};
    int count = 0;
};
// The generator keys of the floor file (pass 1) with their defaults.
struct MapGeneratorKeys {
    uint8_t sroom_switch = 1;
    int lroom = 0;
    uint8_t sroom_worp_min = 0;
    uint8_t sroom_worp = 0;
    uint8_t allow_island = 1;
    uint8_t sroom_itembox = 0;
    uint8_t sroom_itembox_lock = 0;
    uint8_t ringbox_prob = 0;
    uint8_t sroom_wallpattern = 0;
    uint8_t sroom_powerup = 0, sroom_speedup = 0, sroom_regenerate = 0, sroom_hpcure = 0, sroom_mpcure = 0,
            sroom_hyper = 0, sroom_lighten = 0;
    uint8_t sroom_powerup2 = 0, sroom_speedup2 = 0, sroom_regenerate2 = 0, sroom_hpcure2 = 0, sroom_mpcure2 = 0,
            sroom_hyper2 = 0, sroom_lighten2 = 0;
    uint8_t sroom_store_proc = 0;
    uint8_t sroom_store_magicstore = 0;
    uint8_t sroom_store_itemstore = 0;
    double sroom_road = 1.0;
    double road_x = 0.5;
    double road_t = 0.5;
    int road_i = 0;
    double m_rh = 0.0;
    uint8_t lroom_mergerate = 102;
    uint16_t lroom_marumenum = 0;
    uint8_t lroom_marumelgt = 0;
    uint8_t lroom_marumeskiplgt = 1;
    int lroom_smin = 6;
    int lroom_smax = 30;
    int lroom_hmin = 3;
    int lroom_rmax = 0;
    int wallwell = 0;
    DropTable dropTable = {};
    uint8_t floor20rev_lroom = 31;
    uint8_t floor20rev_road = 16;
    uint8_t weedrev_lroom = 0;
    float sibire = 0.3f;
    int findModeProb = 70;
    float enemy_min = 0.0f;
    float enemy_max = 0.0f;
};

// Appends {object, id, trunc(distance × 16)}; a full list stays as it is.
void AddDistanceEntry(DistanceList& list, int object, int id, double distance);
// Ascending by distance.
int CompareDistanceEntries(const DistanceEntry& a, const DistanceEntry& b);
void InitRoomRecord(RoomRecord& room);

class MAP : public evalListener, public MapGeneratorKeys {
public:
    MAP() = default;
    MAP(const MAP&) = delete;
    MAP& operator=(const MAP&) = delete;

    bool Lookup(EvalValue& out, const char* name, int index) override { return LookupVariable(out, name, index); }
    // The generator's variables (cursor, start and goal, floor size, cell
    // codes, random positions); answered only while `answering` is set, that
    // is while the floor's files are read or the build runs.
    bool LookupVariable(EvalValue& out, const char* name, int index);
    uint8_t answering = 0;

    // Record.
    uint8_t mapalready = 0;
    int8_t nr = -1;
    int8_t df = -1;
    int phase = 0;  // 0 … 100, 100 built
    int area = 0;
    int floor = 0;
    int width = kMapMinSize;
    int height = kMapMinSize;
    char mapId[kMapIdSize] = {};
    int stepCounters[3] = {};
    int tries = 0;
    int grid[kMapGridSize * kMapGridSize] = {};
    int special[kMapSpecialCount] = {};
    CellPoint16 start;
    CellPoint16 end;
    RoomRecord rooms[kMapRoomCount];
    RoadDigger diggers[kMapDiggerCount];
    int filter[kMapFilterCount] = {-1, -1, -1, -1, -1, -1, -1};

    int startdir = 0;  // first door direction of the start room, 0 … 3
    // Bounds of a build that cannot link its rooms: connection attempts and
    // returns to the flood, and digging or flood passes.
    int buildRounds = 0;
    int digPasses = 0;
    // Grid indices written with a mark the flood still has to spread (115 or
    // 25000), so that a flood pass visits those cells without a full scan.
    // Entries may be stale; every cell holding such a mark is listed.
    std::vector<int> floodMarks;

    // The map-forming script.
    ScriptReader mapf;
    uint8_t mapfActive = 0;
    int blockPhase = -2;  // -2 no file, -1 no block header yet, else its phase
    uint8_t blockAtStart = 1;
    CellPoint cursor;
    CellPoint prevCursor;

    // Record operations.
    void SetDefaults();
    void LoadFloorData(int n);
    void SetBuildPhase(int newPhase, bool resetCounters, bool force);
    bool IsBuildComplete() const { return phase == 100 && !mapf.IsOpen(); }
    void CloseMapfScript();
    // Resets the script state; with a name opens "data/map/<name>.mapf" and
    // runs its lines up to the first block header. False when no block waits.
    bool OpenMapfScript(const char* name);
    // While no block is set, runs lines up to the next header; true when one
    // was found.
    bool SeekMapfBlock(LOADDRAWER* view);
    // Reads and runs one line of `reader` (null: the MAP's own script); -1
    // when the file has ended, else 0 or 1 (1: a block header was found or
    // the block stopped waiting).
    int RunMapfLine(DungeonSession* session, LOADDRAWER* view, ScriptReader* reader);
    // The cursor, held inside the grid.
    void ClampMapfCursor(int x, int y);
    // A point held within kMapCursorReach of the grid, and the free cursor set there.
    CellPoint NearGrid(long long x, long long y) const;
    void SetFreeCursor(long long x, long long y) { cursor = NearGrid(x, y); }
    void ClearFilterList();

    // Floor parameter file, pass 1.
    void ReadGeneratorKeys(const char* name);
    // One line (already in ScriptTokens) of pass 1; `section` is the file's
    // section state. False when the line was no generator key.
    bool ApplyGeneratorKey(const char* line, ScriptReader& reader, int& section);

    // Cell operations. "Inside" is inside width × height.
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int GetCell(int x, int y) const;
    bool IsCellWriteBlocked(int x, int y, int code) const;
    void SetCell(int x, int y, int code, bool protect);
    bool IsFloorOrRoadCell(int x, int y) const;
    bool IsSeparatorCell(int x, int y) const;
    void FillCutRect(int cx, int cy, int code, int hx, int hy, int cut, bool filled, bool protect);
    void FillCutRectAt(int x0, int y0, int code, long long w, long long h, int cut, bool filled, bool protect);
    void DrawCellLine(int x0, int y0, int dx, int dy, int code, bool corners, bool protect, int* exitX, int* exitY);
    void WallLargeRooms(int x0, int y0, int w, int h);
    bool IsPathClearOfSeparators(bool local, double x1, double y1, double x2, double y2) const;

    // Room and road builders.
    RoadDigger* StartRoadDigger(int direction, int x, int y, bool force);
    RoomRecord* BuildSmallRoom(int index, int x, int y, int centreCode, int firstDirection, int roadCount,
                               int doorPattern, bool protect);
    bool LinkRoadToDoor(RoomRecord& room, bool mark);
    int RollRoomChance(int diggerIndex, int code);
    bool PickRoomCellForRoad(int roomIndex, double* centreX, double* centreY, bool reachedSide, double* joinX,
                             double* joinY);
    void GetRoomCentre(const RoomRecord& room, double* x, double* y) const;

    // Writes `code` at (x, y) under the FILTER rule alone.
    void SetCellFiltered(int x, int y, int code);
    bool PassesFilter(int current) const;

private:
    void ReadKeysFile(const char* name);
    bool RunFreeMapfCommand(DungeonSession* session, LOADDRAWER* view, ScriptReader& reader);
    void RunBlockMapfCommand(DungeonSession* session, LOADDRAWER* view);
    void RunInlineMapData(DungeonSession* session, LOADDRAWER* view, ScriptReader& reader, const char* word);
    bool MapfRect(int first, int& x, int& y, int& w, int& h) const;
    RoomRecord* FirstFreeRoomRecord();
    int keyIncludeDepth_ = 0;  // nested "SCRIPT" files being read
    int keyIncludesRead_ = 0;  // "SCRIPT" files read in this key pass
};

// Lets the MAP answer its variables for the lifetime of the scope.
class MapVariableScope {
public:
    explicit MapVariableScope(MAP& map) : map_(map), was_(map.answering) { map.answering = 1; }
    ~MapVariableScope() { map_.answering = was_; }
    MapVariableScope(const MapVariableScope&) = delete;
    MapVariableScope& operator=(const MapVariableScope&) = delete;

private:
    MAP& map_;
    uint8_t was_;
};

// The generator's reset at the start of a dive (generator defaults, live
// grids and minimap cleared, item ranks restored, floor name settings, the
// MAP registered as a variable provider).
void ResetMapForFloor(MAP& map, DungeonSession* session);
