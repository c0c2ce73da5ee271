// The world map between the dungeons: the town and the field, read from a
// ".wmap" file of points and roads, with the dungeons its points lead to read
// from ".dgn" files. It exists while GameArea is -10 or below; the play scene
// builds it when the game enters the map and deletes it when a dive starts.
// It answers the script names "barended", "barlisten" and "nextdgn".
#pragma once

#include "dungeon/dungeon_info.h"
#include "items/gear_view.h"
#include "items/item_lists.h"
#include "script/eval.h"
#include "town/facility_menu.h"

#include <cstdint>
#include <memory>
#include <string>

constexpr int kBarTalkCount = 180;
constexpr int kWMapPointMax = 30;
constexpr int kWMapRoadMax = 800;
constexpr int kWMapDungeonMax = 40;
constexpr int kResultListCount = 3;
constexpr int kWMapNameSize = 42;  // a point's label
constexpr int kWMapNameMax = 39;   // bytes of a name

// Directions of a point's roads.
enum WMapDirection : int { kRoadLeft = 0, kRoadUp = 1, kRoadRight = 2, kRoadDown = 3 };

struct BarTalk {
    int id = -1;  // -1: free
    uint8_t heard = 0;
};

struct WMapPoint {
    int16_t x = 0, y = 0;  // relative to the background centre
    int16_t roads[4] = {-1, -1, -1, -1};
    int id = -1;
    uint8_t isDungeon = 0;
    uint8_t isNew = 0;
    // An event point's name; a dungeon point's first byte is its index in
    // `dungeons`.
    char label[kWMapNameSize] = {};
    int nameLength = -1;  // -1: no name (a dungeon point whose file failed)
};

struct WMapRoad {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int prev = -1;  // a point (prevIsPoint) or a road ending at the start
    int next = -1;  // a point (nextIsPoint) or a road starting at the end
    uint8_t nextIsPoint = 0;
    uint8_t prevIsPoint = 0;
};

class WMap final : public evalListener {
public:
    WMap();
    ~WMap() override;
    WMap(const WMap&) = delete;
    WMap& operator=(const WMap&) = delete;

    bool Lookup(EvalValue& out, const char* name, int index) override;

    // The tables empty, every dungeon record at its defaults, mapFrame 0.
    void ClearWMapPoints();
    // The first pass of the area's file: background, centre, scroll margin.
    void LoadWMapBackground();
    // The second pass: points, roads and dungeon records, then the linking.
    void LoadWMapPoints();
    int FindRoadStartingAt(int x, int y) const;
    int FindRoadEndingAt(int x, int y) const;
    int FindWMapPointAt(int x, int y) const;
    int FindWMapPointById(int id, bool isDungeon) const;
    // The marker onto currentPoint (0 when negative), standing still.
    void CenterOnCurrentPoint();
    void ReleaseGraphRecord();
    // The bar talk to tell next: the least heard, ties in random order.
    int PickBarTalk();
    // The point a journey along `road` (travelled in reverse or not) ends on,
    // or -1 when its chain meets nothing or reaches no point within
    // roadCount links.
    int JourneyDestination(int road, bool reverse) const;
    // One frame of the map: loading, the marker, the panel, the dive start,
    // the results, the hosted menus and the view. Returns true.
    bool UpdateWorldMap();

    BarTalk barTalks[kBarTalkCount];
    int barTalkCount = 0;
    int scrollX = 0, scrollY = 0;  // WMAP_SCROLL's shift of the view
    int mapFrame = 0;
    ItemSlot resultLists[kResultListCount][kBagSize];
    int resultCounts[kResultListCount] = {};
    int resultTops[kResultListCount] = {};
    int resultCursors[kResultListCount] = {};
    int resultTab = 0;
    int resultValues[2] = {};
    int resultPoints = 0;
    DungeonInfo dungeons[kWMapDungeonMax];
    int dungeonCount = 0;
    double cursorX = 0, cursorY = 0;
    int16_t targetX = 0, targetY = 0;
    int currentPoint = 0;
    int currentRoad = -1;
    uint8_t travelReverse = 0;
    int panelCursor = 0;
    WMapPoint points[kWMapPointMax];
    WMapRoad roads[kWMapRoadMax];
    int pointCount = 0, roadCount = 0;
    GearView gearView;
    std::unique_ptr<WmapSpecialMenu> openMenu;
    int scrollMargin = 0;
    int bgGraph = -1;
    std::string bgFile;  // the game path bgGraph was loaded from
    int bgWidth = 640, bgHeight = 480;
    int bgCenterX = 320, bgCenterY = 240;
    int viewX = 320, viewY = 240;
    int newMarkGraph = -1;
    int nextMarkGraphs[2] = {-1, -1};
    int thumbGraph = -1;
    char thumbName[12] = {};

private:
    void LinkWMap();
    void StepFreeMap();
    void StepPanel();
    void StepResults();
    void StepJourney();
    void StepView();
    void StartJourney(int direction);
    void FirstResultFrame(int outcome);
};

// The world map while it exists (its constructor sets it, its destructor
// clears it); null otherwise.
extern WMap* CurrentWMap;

// Reads "data\wmap\NNNN.dgn" into `out`; false (and `out` untouched) for an
// id of 0 or less or a file that does not open.
bool LoadDungeonInfo(int id, DungeonInfo& out);

// Starts the dive into `d` once its entry event has run: the record becomes
// CurrentDungeon, GameArea its id, and the chosen rings and gear leave home.
void EnterChosenDungeon(WMap& map, const DungeonInfo& d);

// True while an event runs.
bool EventRunning();

// Result codes of a dive (GameFloor on the map).
constexpr int kResultCleared = -10000;
constexpr int kResultFell = -10010;
constexpr int kResultReturned = -10020;
constexpr int kResultLast = -10220;
constexpr int kPanelCode = 1000;
constexpr int kEntryCode = 2000;
// Outcome of a result code: 0 cleared, 1 fell, 2 returned.
constexpr int ResultOutcome(int code) { return ((-code) % 200) / 10; }
