// The one dungeon in play. The session is built when GameArea rises above
// -10 and deleted when it falls to -10 or below; while it lives every
// dungeon-side operation reaches it through CurrentSession.
//
// The session is large (about 20 MB, most of it the per-cell character
// lists): always allocate it on the heap.
#pragma once

#include "characters/enemy_db.h"
#include "characters/mg_record.h"
#include "dungeon/map.h"
#include "dungeon/map_effects.h"
#include "items/item_lists.h"

#include <cstdint>

class CharState;
class LOADDRAWER;
class Player;
struct CampMenu;

constexpr int kSessionCharacterCount = 300;  // 0 the heroine, 10 … 299 enemies
constexpr int kFirstEnemySlot = 10;

// The live grids: 200 × 200 cells, index x × 200 + y.
constexpr int kFloorGridSize = 200;
constexpr int kFloorCellCount = kFloorGridSize * kFloorGridSize;
// The minimap covers cells -10 … 209 a side: index (x + 10) × 220 + (y + 10).
constexpr int kMinimapMargin = 10;
constexpr int kMinimapSize = 220;

// Per-cell character lists: columns -20 … 219, half-cell rows -40 … 439,
// 20 characters each.
constexpr int kCellListColumnOffset = 20;
constexpr int kCellListColumns = 240;
constexpr int kCellListRowOffset = 40;
constexpr int kCellListRows = 480;
constexpr int kCellListCapacity = 20;

constexpr int kRecentDropCount = 10;
struct RecentDrop {
    int x = -1;
    int y = -1;
    int age = 0;
};

constexpr int kLightTimerCount = 4;
struct LightTimer {
    int age = -1;  // -1 free
    int a = -1;
    int b = -1;
};

constexpr int kFloorNameSize = 60;

class DungeonSession {
public:
    DungeonSession();
    ~DungeonSession();
    DungeonSession(const DungeonSession&) = delete;
    DungeonSession& operator=(const DungeonSession&) = delete;

    // The reset when a dive starts at floor 1, and before a floor replay.
    void ResetFloorState();
    // Sets the sight ranges of a darkness level (-1 … 2; others keep them)
    // and the heroine's sight from them. The session may be null.
    static void ApplyDarknessLevel(DungeonSession* session, int level);
    void ApplyDarknessLevel(int level) { ApplyDarknessLevel(this, level); }
    // Finishes the floor the MAP holds (the build's phases 80-100) under the
    // view (may be null), readies the heroine and the session's per-floor
    // state on it, and reads the next floor's files. False when the view
    // asked to stop.
    bool EnterFloor(LOADDRAWER* progressView);
    // Frees the floor's graphics, sounds and font, and takes the MAP out of
    // the expression-variable providers.
    void ReleaseFloorResources();

    // Per-cell character lists.
    void MoveCharacterInCells(CharState* character, int oldColumn, int oldHalfRow, int newColumn, int newHalfRow,
                              bool force);
    void SwapCharactersInCell(CharState* a, CharState* b);
    void ResetCharacters(bool keepHeroine);
    void RemoveCharacter(CharState* character);
    int FindCharactersInArea(CharState*** out, int maxCount, bool lineOfSight, int sideLimit, int kindLow,
                             int kindHigh, const CharState* self, double x, double y, double z,
                             double verticalWeight, double facing, double radius, double turnWeight);
    // The list of column x, half-cell row r; null outside the lists' range.
    CharState** CellList(int column, int halfRow);
    // Whether the list lies in the range used for this floor.
    bool IsCellListInUse(int column, int halfRow) const;
    // Empties every list (and its count).
    void ClearCellLists();

    CampMenu* campMenu = nullptr;
    uint8_t bgmPending = 0;
    int darkness = 0;  // 0, 60 or 120
    int sightRanges[4] = {};
    double wall_height = 1.0;
    double under_wall_height[2] = {};
    uint8_t next_is_floor = 1;
    uint8_t next_is_worp = 0;
    uint8_t floor_mirror = 0;
    int hole_floor = 0;
    int floor20anim = 14;
    uint8_t no_hit_wall = 0;
    uint8_t sroom_norest = 0;
    uint8_t itembox_material_rare_max = 0;
    uint8_t itembox_ring_rare_max = 0;
    int switchLock = 0;
    RecentDrop recentDrops[kRecentDropCount];
    int extraSpawnCount = 0;
    uint8_t bossAlive = 0;
    uint8_t revealFlags[3] = {};
    uint8_t exitRequested = 0;
    int16_t focusedMg = -1;
    LightTimer lightTimers[kLightTimerCount];
    MAP map;
    CharState* characters[kSessionCharacterCount] = {};
    Player* player = nullptr;  // the same object as characters[0]
    EnemyDB* enemyDbCache[kEnemyDbCacheSize] = {};
    // 18 MB, cleared by ClearCellLists (not by an initialiser): its whole
    // pages go back to the system, so only the lists a floor fills take memory.
    CharState* cellLists[kCellListColumns][kCellListRows][kCellListCapacity];
    // Entries in use in each list, kept by the list operations: the area
    // query reads these instead of the lists themselves.
    uint8_t cellListCounts[kCellListColumns][kCellListRows] = {};
    ItemSlot* storeStock = nullptr;  // kStoreStockSize entries, owned; null without a store
    FloorEnemyRow floorEnemies[kFloorEnemyRowCount];
    int cells[kFloorCellCount] = {};         // the live cell codes
    int minimap[kMinimapSize * kMinimapSize] = {};
    int floorObjects[kFloorCellCount] = {};  // pickups; 10000 + an ItemHandle is an item
    int width = 0;
    int height = 0;
    int floorNameFont = -1;
    char floorName[kFloorNameSize] = {};
    uint32_t floorNameColour = 0;
    int floorNameWidth = 80;
    int goalX = 0;
    int goalY = 0;
    uint8_t allow_sroomitembox = 0;
    double mp_reducerate = 1.0;
    double normal_enemy = 1.0;
    uint8_t item_rare_max = 0;
    uint8_t scroll_rare_max = 0;
    uint8_t sroomcircle_start_itembox = 1;
    uint8_t sroomcircle_switch = 1;
    uint8_t sroomcircle_worp = 1;
    uint8_t sroomcircle_stup = 1;
    BossTable bossTable;

    MgRecord mgs[kMgCount];
    MapEffect mapEffects[kMapEffectCount];
    MapEffectRowLists mapEffectRows;
    int mapEffectCursors[4] = {-1, 99, 199, 299};  // the slot last taken per group
    TextEffect textEffects[kTextEffectCount];
};

// Null while no dungeon is played.
extern DungeonSession* CurrentSession;
// The heroine's map-marker colours: (240, 240, 100) and black.
extern uint32_t PlayerMarkerColours[2];
// Frames since the current floor was entered; -100 at construction.
extern int DungeonFrameCounter;
// The deepest floor reached in the dungeon being played (kept by the floor
// changes; the heroine's floor-entry voice compares it with GameFloor).
extern int16_t FloorReached;

// Moves the items left on the floor (and after a fall some of the heroine's
// gear and rings) into the town store. Called on every floor exit and at
// teardown.
void CollectFloorItemList(DungeonSession* session);
