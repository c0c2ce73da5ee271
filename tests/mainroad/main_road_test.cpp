// The main road through the real scene loop: route A from a fresh
// installation to the save and quit, the restart as a fresh process that
// continues the slot, and route A twice with the same files and frames.
#include "mainroad/route.h"

#include "core/game_state.h"
#include "event/event_globals.h"
#include "core/loading_view.h"
#include "dungeon/loading_views.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/autopilot.h"
#include "support/temp_folder.h"
#include "town/play_records.h"
#include "town/play_scene.h"
#include "town/title_scene.h"
#include "town/wmap_requests.h"
#include "town/world_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace mainroad;

namespace {
bool SampleDataReady() { return std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders"); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the restart saw.
struct Continued {
    int listSlot = -1;
    bool nameSeen = false;
    bool startView = false;
    bool onHome = false;
    std::string home;
};

// The restart: Z on the title opens the list on slot 0, Z and Z continue it;
// the town comes up under LOADVIEW1.
Continued ContinueSlotZero(const std::string& writable) {
    Continued seen;
    Autopilot pilot;
    int taps = 0;
    bool done = false;
    Watch.onStart = [&](int scene) {
        if (scene == 1) seen.startView = dynamic_cast<LOADVIEW1*>(PlayStartView) != nullptr;
    };
    RunGame(writable, 4821, [&](int call) {
        pilot.Pump(call);
        if (std::getenv("POMURA_ROUTE_TRACE") && call % 50 == 0)
            std::fprintf(stderr, "restart call %d scene %d area %d floor %d event '%s'\n", call, Watch.scene, GameArea,
                         GameFloor, EventFileName);
        if (call > 8000 || done) {
            kit::testing::RequestClose();
            return;
        }
        if (Watch.scene == 0 && Watch.title) {
            scTitle& t = *Watch.title;
            if (taps == 0 && !(t.state == kTitleMenu && t.stateTimer >= 60)) return;
            if (t.state == kTitleSlotList && seen.listSlot < 0) {
                seen.listSlot = t.slot;
                seen.nameSeen = std::memcmp(t.slotNames[0], "\0\0\0\0", 4) == 0;
            }
            if (taps < 3 && pilot.Tap(KEY_Z, 10)) ++taps;
            return;
        }
        const WMap* map = CurrentWMap;
        if (Watch.scene == 1 && map && WMapPointsLoaded && GameFloor == 0 && Autopilot::MapStill(*map)) {
            const WMapPoint& p = map->points[map->currentPoint];
            // The play record starts empty, so the town opens on its first
            // point, the home.
            seen.onHome = map->currentPoint == 0 && !p.isDungeon && p.id == 1000 && GameArea == -10;
            seen.home = HomeState();
            done = true;
        } else if (EventRunning()) {
            pilot.Tap(KEY_Z, 8);
        }
    });
    Watch.onStart = nullptr;
    return seen;
}

class MainRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SampleDataReady()) GTEST_SKIP() << "placeholders not generated";
    }
};

// The whole road: floor 2's boss defeated, the goal room's exit, the
// results, the diary's save, a save-and-quit that fails and one that
// succeeds, the title, then a restart that continues the slot.
TEST_F(MainRoadTest, RouteAFromANewGameToTheRestart) {
    TempFolder writable;
    const RouteRecord route = RunRouteA(writable.str(), true);
    ASSERT_TRUE(route.finished);
    EXPECT_EQ(route.checkpoints.front(), "new game");
    EXPECT_EQ(route.checkpoints.back(), "title again");
    EXPECT_FALSE(HasTemporaryFile(writable.str() + "/savedata"));
    // The restart: a fresh process that knows nothing but the files.
    std::ofstream(writable.str() + "/expected_home.txt") << route.homeBeforeQuit;
    EXPECT_EQ(RunFreshProcess("MainRoadRestart.ContinuesSlotZero", "POMURA_MAINROAD_RESTART", writable.str()), 0);
}

// Run only as the fresh process of the test above.
TEST(MainRoadRestart, ContinuesSlotZero) {
    const char* folder = std::getenv("POMURA_MAINROAD_RESTART");
    if (!folder) GTEST_SKIP() << "the restart half of the main road";
    const std::string writable = folder;
    const std::string slotBefore = ReadSaved(writable, "00.sdd");
    const Continued seen = ContinueSlotZero(writable);
    EXPECT_EQ(seen.listSlot, 0);
    EXPECT_TRUE(seen.nameSeen) << "the slot's name";
    EXPECT_TRUE(seen.startView) << "LOADVIEW1";
    EXPECT_TRUE(seen.onHome) << "the town on the home point";
    EXPECT_EQ(seen.home, ReadFile(writable + "/expected_home.txt"));
    const std::string slotAfter = ReadSaved(writable, "00.sdd");
    ASSERT_GE(slotAfter.size(), 8u);
    // The play time (bytes 4-7, little-endian frames) does not fall.
    uint32_t before = 0, after = 0;
    std::memcpy(&before, slotBefore.data() + 4, 4);
    std::memcpy(&after, slotAfter.data() + 4, 4);
    EXPECT_GE(after, before);
}

TEST_F(MainRoadTest, RouteATwiceGivesTheSameFilesAndFrames) {
    // Both runs at once, each in a fresh process.
    TempFolder folders[2];
    int children[2];
    for (int i = 0; i < 2; ++i)
        children[i] = StartFreshProcess("MainRoadRun.RouteA", "POMURA_MAINROAD_RUN", folders[i].str());
    RouteRecord runs[2];
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(WaitFreshProcess(children[i]), 0);
        runs[i] = LoadRecord(folders[i].str() + "/route.txt");
    }
    ASSERT_TRUE(runs[0].finished && runs[1].finished);
    EXPECT_EQ(runs[0].checkpoints, runs[1].checkpoints);
    ASSERT_EQ(runs[0].slots.size(), runs[1].slots.size());
    for (size_t i = 0; i < runs[0].slots.size(); ++i)
        EXPECT_TRUE(runs[0].slots[i] == runs[1].slots[i]) << "00.sdd at " << runs[0].checkpoints[i];
    EXPECT_EQ(runs[0].hashes.size(), runs[1].hashes.size());
    EXPECT_TRUE(runs[0].hashes == runs[1].hashes) << "the per-frame hash";
}

// Run only as a fresh process of the test above.
TEST(MainRoadRun, RouteA) {
    const char* folder = std::getenv("POMURA_MAINROAD_RUN");
    if (!folder) GTEST_SKIP() << "one run of route A in a fresh process";
    const RouteRecord route = RunRouteA(folder, true);
    SaveRecord(route, std::string(folder) + "/route.txt");
    EXPECT_TRUE(route.finished);
}

}  // namespace
