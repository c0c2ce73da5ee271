// The play scene through the real scene loop: a slot written by the game is
// continued from the title, the town comes up under its loading view, Esc
// opens the system menu and its save-and-quit leaves through the farewell
// view to the title. Frames of the free map and of the menu are compared
// with golden pictures (write them anew only on purpose).
#include "title_fixture.h"

#include "dungeon/loading_views.h"
#include "event/event_globals.h"
#include "kit/frame.h"
#include "support/golden_frame.h"
#include "town/play_scene.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"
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
        if (SystemMenuOpen && SystemMenuState == 26) Shot("play_system_menu");
        if (map && !SystemMenuOpen && GameFloor == 0 && PlayFrame >= 40 && map->mapFrame >= 60 && !EventRunning())
            Shot("play_free_map");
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
        g_titles = g_plays = 0;
        g_sawLeaveView = g_sawStartView = false;
        g_shots.clear();
        g_shotFolder = folder_.str();
    }
    void TearDown() override {
        kit::testing::SetMessagePumpHook(nullptr);
        TitleSceneTest::TearDown();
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

TEST_F(PlayLoopTest, ContinueTheTownTheSystemMenuAndSaveAndQuit) {
    ResetGameProgress();
    PHASE = 3;
    const uint8_t name[4] = {0, 11, 0xFF, 172};
    std::memcpy(SaveName, name, 4);
    EventFileName[0] = '\0';
    CurrentSaveSlot = 0;
    std::filesystem::create_directories(writable_.path() / "savedata");
    ASSERT_EQ(WriteSaveSlot(), 0);
    const std::string before = Saved("00.sdd");
    ResetGameProgress();
    Tapper tap;
    int stage = 0;  // 0 title, 1 town, 2 menu down, 3 confirm, 4 up, 5 yes, 6 leaving, 7 back at the title
    kit::testing::SetMessagePumpHook([&](int call) {
        tap.Pump(call);
        if (call > 6000) kit::testing::RequestClose();
        if (g_plays == 0) {
            if (g_title && g_title->stateTimer >= 60 && (g_title->state == kTitleMenu || g_title->state == kTitleSlotList))
                tap.Tap(call, KEY_Z, 20);
            return;
        }
        if (g_titles >= 2) {
            if (stage == 6) stage = 7;
            if (g_title && g_title->state == kTitleMenu && g_title->stateTimer > 10) kit::testing::RequestClose();
            return;
        }
        const WMap* map = CurrentWMap;
        if (stage == 0) stage = 1;
        if (stage == 1 && map) {
            if (EventRunning()) {
                tap.Tap(call, KEY_Z, 8);
            } else if (g_shots["play_free_map"] && map->mapFrame > 60 && tap.Tap(call, KEY_ESCAPE)) {
                stage = 2;
            }
        } else if (stage == 2 && SystemMenuState > 40 && tap.Tap(call, KEY_DOWN)) {
            stage = 3;
        } else if (stage == 3 && tap.Tap(call, KEY_Z)) {
            stage = 4;
        } else if (stage == 4 && SystemMenuState > kSystemMenuConfirm + 30 && tap.Tap(call, KEY_UP)) {
            stage = 5;
        } else if (stage == 5 && tap.Tap(call, KEY_Z)) {
            stage = 6;
        } else if (stage == 6) {
            tap.Tap(call, KEY_Z, 3);  // ignored while the farewell view runs
        }
    });
    RunSceneLoop();
    EXPECT_EQ(g_plays, 1);
    EXPECT_TRUE(g_sawStartView);
    EXPECT_EQ(stage, 7);
    EXPECT_TRUE(g_sawLeaveView);
    EXPECT_EQ(g_titles, 2);
    const std::string after = Saved("00.sdd");
    EXPECT_FALSE(after.empty());
    EXPECT_NE(after, before);  // saved anew by the quit
    for (const char* name : {"play_free_map", "play_system_menu"}) {
        ASSERT_TRUE(g_shots[name]) << name;
        ExpectGoldenFrame(g_shotFolder + "/" + name + ".png", std::string("town/") + name);
    }
}

}  // namespace
