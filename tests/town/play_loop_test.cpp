// The play scene through the real scene loop: a slot written by the game is
// continued from the title, the town comes up under its loading view, the
// marker walks, Esc opens the system menu, the home's diary saves, dungeon 1
// is entered and its first floor played, and the system menu leaves through
// the farewell view to the title; a second run comes back from a dive with a
// return and passes the result screens. Frames at fixed counts are compared
// with golden pictures (write them anew only on purpose).
#include "title_fixture.h"

#include "characters/player.h"
#include "dungeon/loading_views.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/global_variables.h"
#include "script/eval.h"
#include "kit/frame.h"
#include "support/golden_frame.h"
#include "town/home_diary.h"
#include "town/play_scene.h"
#include "town/system_menu.h"
#include "town/world_map.h"

#include <cstring>
#include <map>

using namespace title_test;

namespace {
int g_titles = 0;
int g_plays = 0;
bool g_sawLeaveView = false;
bool g_sawStartView = false;
int g_divesEnded = 0;
int g_lastResult = 0;
std::map<std::string, bool> g_shots;
std::string g_shotFolder;

void Shot(const char* name) {
    if (g_shots[name]) return;
    g_shots[name] = true;
    SaveFramePng((g_shotFolder + "/" + name + ".png").c_str());
}

// The real play scene, with the frames the test keeps.
class WatchedPlay final : public Scene {
public:
    bool Start() override {
        ++g_plays;
        const bool ok = play.Start();
        g_sawStartView = dynamic_cast<LOADVIEW1*>(PlayStartView) != nullptr;
        return ok;
    }
    void Step() override {
        play.Step();
        g_sawLeaveView = g_sawLeaveView || dynamic_cast<LOADVIEW3*>(TitleLoadingView) != nullptr;
        const WMap* map = CurrentWMap;
        if (SystemMenuOpen && SystemMenuState == 25 && map) Shot("play_system_menu");
        if (map && !SystemMenuOpen && GameFloor == 0 && PlayFrame >= 40 && map->mapFrame >= 60 && !EventRunning())
            Shot("play_free_map");
        if (map && GameFloor >= kPanelCode && GameFloor < kEntryCode && PlayFrame == 20) Shot("loop_panel");
        const auto* diary = map ? dynamic_cast<const HomeDiary*>(map->openMenu.get()) : nullptr;
        if (diary && GameFloor == kDiaryCode && diary->menuFrame == 62) Shot("loop_diary");
        if (map && GameFloor == kResultReturned - 1 && PlayFrame >= 298) Shot("loop_result");
        if (std::getenv("POMURA_PLAY_TRACE") && SceneFrameCount % 50 == 0)
            std::fprintf(stderr, "play %d map %p floor %d pf %d mf %d ev %d menu %d/%d\n", SceneFrameCount,
                         static_cast<const void*>(map), GameFloor, PlayFrame, map ? map->mapFrame : -1,
                         EventRunning(), SystemMenuOpen, SystemMenuState);
    }
    scPlay play;
};

Scene* MakeLoopScene(int select) {
    if (select == 0) {
        ++g_titles;
        return new WatchedTitle();
    }
    return select == 1 ? new WatchedPlay() : nullptr;
}

class PlayLoopTest : public TitleSceneTest {
protected:
    void SetUp() override {
        TitleSceneTest::SetUp();
        if (IsSkipped()) return;
        SetSceneFactory(&MakeLoopScene);
        // Events read the game's variables as in the game (GameMain sets
        // the same provider up).
        EvalListenerSlots[3] = &variables_;
        g_titles = g_plays = 0;
        g_sawLeaveView = g_sawStartView = false;
        g_shots.clear();
        g_shotFolder = folder_.str();
        g_divesEnded = g_lastResult = 0;
        PlayHooks.swapWatcher = [](bool toDive) {
            if (toDive) return;
            ++g_divesEnded;
            g_lastResult = GameFloor;
        };
    }
    void TearDown() override {
        EvalListenerSlots[3] = nullptr;
        kit::testing::SetMessagePumpHook(nullptr);
        PlayHooks = PlaySceneHooks{};
        for (int key : {KEY_Z, KEY_X, KEY_ESCAPE, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT})
            kit::testing::SetKey(key, false);
        TitleSceneTest::TearDown();
    }
    GlobalVariableProvider variables_;
    void ExpectShots(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            ASSERT_TRUE(g_shots[name]) << name;
            ExpectGoldenFrame(g_shotFolder + "/" + name + ".png", std::string("town/") + name);
        }
    }
};

// One tap: down on this pump call, up two calls later.
struct Tapper {
    int key = 0;
    int releaseAt = -1;
    int readyAt = 0;
    void Pump(int call) {
        if (call == releaseAt) kit::testing::SetKey(key, false);
    }
    bool Tap(int call, int k, int pause = 6) {
        if (call < readyAt) return false;
        key = k;
        kit::testing::SetKey(k, true);
        releaseAt = call + 2;
        readyAt = call + 2 + pause;
        return true;
    }
};

// The marker stands on a point of the free map with no event running.
bool Still() {
    const WMap* map = CurrentWMap;
    return map && map->currentRoad == -1 && map->mapFrame >= 20 && GameFloor == 0 && !SystemMenuOpen &&
           !EventRunning();
}
int PointId() { return CurrentWMap ? CurrentWMap->points[CurrentWMap->currentPoint].id : -9999; }
bool OnDungeon(int id) {
    return CurrentWMap && CurrentWMap->points[CurrentWMap->currentPoint].isDungeon == 1 && PointId() == id;
}
// The first floor of the dive stands ready: no event, the floor view run out.
bool OnFloorOne() {
    return CurrentSession && GameFloor == 1 && !EventRunning() && FloorLoadingView &&
           FloorLoadingView->counter <= LOADDRAWER::kLoadViewIdle;
}

// The title's Z presses up to the continued game; true once play runs.
bool ThroughTheTitle(Tapper& tap, int call) {
    if (g_plays > 0) return true;
    if (g_title && g_title->stateTimer >= 60 && (g_title->state == kTitleMenu || g_title->state == kTitleSlotList))
        tap.Tap(call, KEY_Z, 20);
    return false;
}

// From the free map at the home: right to the tool shop, down to dungeon 1,
// Z on the panel once it has slid in, Z through the entry events; true once
// the first floor stands ready.
struct ToDungeonOne {
    int step = 0;
    bool Run(Tapper& tap, int call) {
        switch (step) {
        case 0:
            if (Still() && tap.Tap(call, KEY_RIGHT)) step = 1;
            break;
        case 1:
            if (Still() && PointId() == 1001 && tap.Tap(call, KEY_DOWN)) step = 2;
            break;
        case 2:
            if (Still() && OnDungeon(1) && tap.Tap(call, KEY_Z)) step = 3;
            break;
        case 3:
            if (GameFloor >= kPanelCode && GameFloor < kEntryCode && PlayFrame >= 25 && tap.Tap(call, KEY_Z)) step = 4;
            break;
        case 4:
            if (OnFloorOne()) return true;
            if (EventRunning()) tap.Tap(call, KEY_Z, 8);
            break;
        }
        return false;
    }
};

// Esc, then the menu's last row ("セーブしてゲーム終了" in town,
// "セーブせずにゲーム終了" in a dungeon) and "はい"; Z presses follow while
// the farewell view runs (they are ignored).
struct QuitThroughTheMenu {
    int step = 0;
    void Run(Tapper& tap, int call) {
        switch (step) {
        case 0:
            if (tap.Tap(call, KEY_ESCAPE)) step = 1;
            break;
        case 1:  // from "戻る" one down
            if (SystemMenuState > 40 && tap.Tap(call, KEY_DOWN)) step = 2;
            break;
        case 2:
            if (tap.Tap(call, KEY_Z)) step = 3;
            break;
        case 3:  // from "いいえ" up to "はい"
            if (SystemMenuState > kSystemMenuConfirm + 30 && tap.Tap(call, KEY_UP)) step = 4;
            break;
        case 4:
            if (tap.Tap(call, KEY_Z)) step = 5;
            break;
        default:
            tap.Tap(call, KEY_Z, 3);
            break;
        }
    }
};

// Back at the title after the farewell view: the window closes.
bool BackAtTheTitle() {
    if (g_titles < 2) return false;
    if (g_title && g_title->state == kTitleMenu && g_title->stateTimer > 10) kit::testing::RequestClose();
    return true;
}

TEST_F(PlayLoopTest, ContinueWalkSaveInTheDiaryDiveAndQuitWithoutSaving) {
    const std::string written = WriteStartSlot();
    Tapper tap;
    ToDungeonOne dive;
    std::string afterDiary;
    int firstPoint = -9999, walkedTo = -9999, playedFrames = 0, heroineX = 0, heroineMovedBy = 0;
    bool menuClosed = false;
    // 0 town, 1 menu open, 2 menu closed, 3 walked, 4 home, 5 diary, 6 saved, 7 dive, 8 played,
    // 9 quitting, 10 title again
    int stage = 0;
    QuitThroughTheMenu quit;
    kit::testing::SetMessagePumpHook([&](int call) {
        tap.Pump(call);
        if (call > 12000) kit::testing::RequestClose();
        if (!ThroughTheTitle(tap, call)) return;
        if (BackAtTheTitle()) {
            if (stage == 9) stage = 10;
            return;
        }
        const WMap* map = CurrentWMap;
        switch (stage) {
        case 0:
            if (map && EventRunning()) {
                tap.Tap(call, KEY_Z, 8);
            } else if (Still() && g_shots["play_free_map"] && map->mapFrame > 60 && tap.Tap(call, KEY_ESCAPE)) {
                firstPoint = PointId();
                stage = 1;
            }
            break;
        case 1:  // the cursor stands on "戻る"
            if (SystemMenuState > 40 && tap.Tap(call, KEY_Z)) stage = 2;
            break;
        case 2:
            menuClosed = menuClosed || !SystemMenuOpen;
            if (Still() && tap.Tap(call, KEY_RIGHT)) stage = 3;
            break;
        case 3:
            if (Still() && PointId() != firstPoint) {
                walkedTo = PointId();
                if (tap.Tap(call, KEY_LEFT)) stage = 4;
            }
            break;
        case 4:
            if (Still() && PointId() == 1000 && tap.Tap(call, KEY_Z)) stage = 5;
            break;
        case 5:
            if (GameFloor == kDiaryCode) {
                const auto* diary = dynamic_cast<const HomeDiary*>(map->openMenu.get());
                if (diary && diary->menuFrame >= 70 && tap.Tap(call, KEY_Z)) stage = 6;  // "セーブする"
            } else if (EventRunning()) {
                tap.Tap(call, KEY_Z, 8);
            }
            break;
        case 6:
            if (Still()) {
                afterDiary = Saved("00.sdd");
                stage = 7;
            }
            break;
        case 7:
            if (dive.Run(tap, call)) {
                heroineX = static_cast<int>(CurrentSession->player->x);
                kit::testing::SetKey(KEY_RIGHT, true);
                stage = 8;
            }
            break;
        case 8:  // she walks right for a while on floor 1
            if (++playedFrames == 40) {
                kit::testing::SetKey(KEY_RIGHT, false);
                heroineMovedBy = static_cast<int>(CurrentSession->player->x) - heroineX;
            } else if (playedFrames > 50) {
                stage = 9;
            }
            break;
        case 9:
            quit.Run(tap, call);
            break;
        }
        if (std::getenv("POMURA_PLAY_TRACE") && call % 25 == 0)
            std::fprintf(stderr, "call %d stage %d point %d floor %d area %d menu %d/%d ev %d\n", call, stage, PointId(),
                         GameFloor, GameArea, SystemMenuOpen, SystemMenuState, EventRunning());
    });
    RunSceneLoop();
    EXPECT_EQ(g_plays, 1);
    EXPECT_TRUE(g_sawStartView);
    EXPECT_TRUE(menuClosed);
    EXPECT_EQ(firstPoint, 1000);
    EXPECT_EQ(walkedTo, 1001);
    EXPECT_GT(heroineMovedBy, 0);
    EXPECT_EQ(stage, 10);
    EXPECT_TRUE(g_sawLeaveView);
    EXPECT_EQ(g_titles, 2);
    EXPECT_EQ(g_divesEnded, 0);
    ASSERT_FALSE(afterDiary.empty());
    EXPECT_NE(afterDiary, written);           // the diary saved
    EXPECT_EQ(Saved("00.sdd"), afterDiary);  // the quit from the dungeon did not
    ExpectShots({"play_free_map", "play_system_menu", "loop_diary", "loop_panel"});
}

TEST_F(PlayLoopTest, ADiveEndsWithAReturnAndTheResultsPass) {
    WriteStartSlot();
    Tapper tap;
    ToDungeonOne dive;
    QuitThroughTheMenu quit;
    std::string afterResults;
    int stage = 0;  // 0 town, 1 dive, 2 returned, 3 results, 4 save and quit, 5 title again
    kit::testing::SetMessagePumpHook([&](int call) {
        tap.Pump(call);
        if (call > 12000) kit::testing::RequestClose();
        if (!ThroughTheTitle(tap, call)) return;
        if (BackAtTheTitle()) {
            if (stage == 4) stage = 5;
            return;
        }
        switch (stage) {
        case 0:
            if (CurrentWMap && EventRunning()) tap.Tap(call, KEY_Z, 8);
            else if (Still()) stage = 1;
            break;
        case 1:
            if (dive.Run(tap, call)) {
                CurrentSession->player->state = kResultReturned;
                stage = 2;
            }
            break;
        case 2:
            if (g_divesEnded == 1) stage = 3;
            break;
        case 3:
            if (Still()) {
                afterResults = Saved("00.sdd");
                stage = 4;
            } else {
                tap.Tap(call, KEY_Z, 8);
            }
            break;
        case 4:
            quit.Run(tap, call);
            break;
        }
    });
    RunSceneLoop();
    EXPECT_EQ(stage, 5);
    EXPECT_EQ(g_plays, 1);
    EXPECT_EQ(g_divesEnded, 1);
    EXPECT_EQ(g_lastResult, kResultReturned);
    EXPECT_TRUE(g_sawLeaveView);
    EXPECT_FALSE(afterResults.empty());
    EXPECT_NE(Saved("00.sdd"), afterResults);  // the quit from town saved anew
    ExpectShots({"loop_result"});
}

}  // namespace
