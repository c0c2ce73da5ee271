// The map object: its life, its tables, its script names and the bar talks.
#include "town/world_map.h"

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/random.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "kit/graph.h"
#include "script/text_tests.h"
#include "town/wmap_requests.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

WMap* CurrentWMap = nullptr;

namespace {
// Resets the caller's handle as well, so a second call on it deletes nothing.
void DeleteGraph(int& graph) {
    if (graph != -1) DeleteGraphHandle(graph);
    graph = -1;
}

// Sorts the least heard first. Both counts are bytes widened to int, so the subtraction can't
// overflow.
int CompareHeard(const void* a, const void* b) {
    return static_cast<const BarTalk*>(a)->heard - static_cast<const BarTalk*>(b)->heard;
}
}  // namespace

bool EventRunning() { return CurrentEventSystem != nullptr && CurrentEventSystem->idle == 0; }

WMap::WMap() {
    for (auto& list : resultLists) std::fill(std::begin(list), std::end(list), ItemSlot{});
    MoneyShown = HomeMoney;
    // Negative, so that with GameFloor 0 the first UpdateWorldMap goes through the start of the
    // free map.
    PlayFrame = -100;
    DungeonFrameCounter = 0;
    DiveEnding = 0;
    GameOverFlag = 0;  // back on the map, her fall is over
    ClearWMapPoints();
    // A new map reads its file again, whatever the flags of the last one
    // say (a dive sets GameArea without passing GAMEAREA).
    WMapBackgroundLoaded = WMapPointsLoaded = WMapReloadRequest = 0;
    newMarkGraph = LoadGraphFile("graphic\\O\\newmap.png", 0);
    for (int i = 0; i < 2; ++i) {
        char path[48];
        std::snprintf(path, sizeof path, "graphic\\O\\wmap_nextmap__%04d.png", i);
        nextMarkGraphs[i] = LoadGraphFile(path, 0);
    }
    UpdateInput(GameInput);
    RegisterEvalListener(this);
    CurrentWMap = this;
}

WMap::~WMap() {
    DeleteGraph(bgGraph);
    DeleteGraph(newMarkGraph);
    for (int& graph : nextMarkGraphs) DeleteGraph(graph);
    ReleaseGraphRecord();
    openMenu.reset();
    UnregisterEvalListener(this);
    gearView.UnmergeGear();
    // Left alone if another map has already registered itself, so deleting an old map doesn't hide
    // a newer one.
    if (CurrentWMap == this) CurrentWMap = nullptr;
}

// currentPoint and currentRoad keep their old indices, so a caller has to place the marker again,
// as the reload does with CenterOnCurrentPoint. Zeroing mapFrame also restarts the delay before
// the free map takes input.
void WMap::ClearWMapPoints() {
    std::fill(std::begin(points), std::end(points), WMapPoint{});
    std::fill(std::begin(roads), std::end(roads), WMapRoad{});
    std::fill(std::begin(dungeons), std::end(dungeons), DungeonInfo{});
    pointCount = roadCount = dungeonCount = 0;
    mapFrame = 0;
}

int WMap::FindRoadStartingAt(int x, int y) const {
    for (int i = 0; i < roadCount; ++i) {
        if (roads[i].x1 == x && roads[i].y1 == y) return i;
    }
    return -1;
}

int WMap::FindRoadEndingAt(int x, int y) const {
    for (int i = 0; i < roadCount; ++i) {
        if (roads[i].x2 == x && roads[i].y2 == y) return i;
    }
    return -1;
}

int WMap::FindWMapPointAt(int x, int y) const {
    for (int i = 0; i < pointCount; ++i) {
        if (points[i].x == x && points[i].y == y) return i;
    }
    return -1;
}

// Matches the kind too, since a dungeon and an event point may carry the same id. The first match
// wins; -1 means none.
int WMap::FindWMapPointById(int id, bool isDungeon) const {
    for (int i = 0; i < pointCount; ++i) {
        if (points[i].id == id && (points[i].isDungeon != 0) == isDungeon) return i;
    }
    return -1;
}

void WMap::CenterOnCurrentPoint() {
    // Checked against the array's size, not pointCount: with empty tables the marker goes to a
    // cleared point at (0, 0), the background's centre.
    if (currentPoint < 0 || currentPoint >= kWMapPointMax) currentPoint = 0;
    cursorX = points[currentPoint].x;
    cursorY = points[currentPoint].y;
    currentRoad = -1;
}

void WMap::ReleaseGraphRecord() {
    DeleteGraph(thumbGraph);
    // Emptied together with the handle; otherwise StepFreeMap would take the deleted picture for
    // one still loaded.
    thumbName[0] = '\0';
}

int WMap::PickBarTalk() {
    const int n = std::clamp(barTalkCount, 0, kBarTalkCount);
    if (n > 0) {
        // Shuffled before the sort so that equally heard talks don't come out in table order. With
        // heard counts 2, 0, 1, 0 one of the two unheard talks is told and its count becomes 1.
        // The table itself is reordered, so an index into barTalks doesn't stay with its talk.
        ShuffleArray(barTalks, n, sizeof(BarTalk));
        std::qsort(barTalks, n, sizeof(BarTalk), CompareHeard);
    }
    BarTalk& first = barTalks[0];
    // Stops at 255, because a byte wrapping to 0 would make the talk count as unheard.
    if (first.heard != 255) ++first.heard;
    return first.id;
}

// Returns false for a name it doesn't answer, leaving `out` untouched.
bool WMap::Lookup(EvalValue& out, const char* name, int) {
    if (KeywordEquals(name, "barended")) {
        // Free slots count as heard, so a table without talks gives 1.
        out.Whole = std::all_of(std::begin(barTalks), std::end(barTalks),
                                [](const BarTalk& t) { return t.id == -1 || t.heard >= 1; })
                        ? 1
                        : 0;
        return true;
    }
    if (KeywordEquals(name, "barlisten")) {
        // Reading this name has an effect: each evaluation picks a talk and raises its count.
        out.Whole = PickBarTalk();
        return true;
    }
    if (KeywordEquals(name, "nextdgn")) {
        // The story counters are script-writable: only the table's own rows.
        const int who = NOWCHARACTER;
        const int phase = PHASE;
        out.Whole = who >= 0 && who < 2 && phase >= 0 && phase < 16 ? NextDungeonTable[who][phase] : 0;
        return true;
    }
    return false;
}
