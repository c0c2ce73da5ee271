// Every sample dungeon has its point on the town or the field map, the
// panel's keys and thumbnail; the autopilot, from a new game, walks to each
// point in turn, enters floor 1, and after the test ends the dive with a
// return (-10020) stands on the free map at that dungeon's point again.
#include "mainroad/route.h"

#include "core/game_state.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/session.h"
#include "characters/player.h"
#include "kit/folders.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/autopilot.h"
#include "support/temp_folder.h"
#include "town/system_menu.h"
#include "town/title_scene.h"
#include "town/wmap_requests.h"
#include "town/world_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace mainroad;

namespace {
constexpr int kSampleDungeons[] = {1, 2, 3, 4, 5, 6, 20, 80};

bool SampleDataReady() { return std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/.placeholders"); }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The dungeon ids of a ".wmap" file's DANGEON lines.
std::vector<int> MapDungeons(const std::string& file) {
    std::vector<int> ids;
    std::ifstream in(std::string(GAMEDATA_DIR) + "/data/wmap/" + file);
    std::string line;
    while (std::getline(in, line)) {
        int x = 0, y = 0, id = 0;
        if (std::sscanf(line.c_str(), "DANGEON %d %d %d", &x, &y, &id) == 3) ids.push_back(id);
    }
    return ids;
}

TEST(SampleTownsTest, EveryDungeonHasItsPointPanelKeysAndThumbnail) {
    std::vector<int> onMaps = MapDungeons("10.wmap");
    for (int id : MapDungeons("11.wmap")) onMaps.push_back(id);
    for (int id : kSampleDungeons) {
        EXPECT_EQ(std::count(onMaps.begin(), onMaps.end(), id), 1) << "dungeon " << id << " has one point";
        char name[32];
        std::snprintf(name, sizeof name, "/data/wmap/%04d.dgn", id);
        const std::string text = ReadText(std::string(GAMEDATA_DIR) + name);
        for (const char* key : {"name", "description", "difficulty", "depth", "thumbnail_filepath"})
            EXPECT_NE(text.find(key), std::string::npos) << id << " lacks " << key;
        const size_t at = text.find("thumbnail_filepath ");
        ASSERT_NE(at, std::string::npos) << id;
        const std::string thumb = text.substr(at + 19, text.find_first_of("\r\n", at) - at - 19);
        if (SampleDataReady()) {
            EXPECT_TRUE(std::filesystem::exists(std::string(GAMEDATA_DIR) + "/graphic/Wmap_thumb/" + thumb + ".png"))
                << id << " " << thumb;
        }
    }
}

// The walk: a new game, then for each dungeon the gate between the town and
// the field when needed, the point, the panel, the entry and floor 1.
class DungeonTour {
public:
    void Step(int call) {
        pilot_.Pump(call);
        ++inStep_;
        if (index_ >= static_cast<int>(std::size(kSampleDungeons)) || call > 120000 || inStep_ > 8000) {
            if (index_ < static_cast<int>(std::size(kSampleDungeons)))
                ADD_FAILURE() << "stuck on the way to dungeon " << kSampleDungeons[index_] << " (area " << GameArea
                              << ", floor " << GameFloor << ")";
            kit::testing::RequestClose();
            return;
        }
        if (std::getenv("POMURA_ROUTE_TRACE") && call % 100 == 0)
            std::fprintf(stderr, "call %d dungeon %d step %d area %d floor %d ev %d frame %d menu %d\n", call,
                         kSampleDungeons[index_], step_, GameArea, GameFloor, EventRunning(), PlayFrame,
                         SystemMenuOpen);
        if (Watch.scene == 0) return Title();
        const int id = kSampleDungeons[index_];
        if (CurrentSession) return Dive(id);
        // Events first: the map reads its points only while none runs.
        if (EventRunning()) {
            pilot_.Tap(KEY_Z, 10);
            return;
        }
        const WMap* map = CurrentWMap;
        if (!map) return;
        // The results (the map reads its points again after them).
        if ((GameFloor != 0 && step_ == 0) || (GameFloor <= kResultCleared)) {
            pilot_.Tap(KEY_Z, 10);
            return;
        }
        if (!WMapPointsLoaded) return;
        if (step_ == 2) return Back(*map, id);
        if (step_ == 1) {
            // The panel: " 挑戦する " after it slid in.
            if (GameFloor >= kPanelCode && GameFloor < kEntryCode && ++panelFrames_ > 30) pilot_.Tap(KEY_Z, 10);
            return;
        }
        if (!Autopilot::MapStill(*map)) return;
        if (Autopilot::FindPoint(*map, id, true) < 0) {
            // The other map: through the village gate (1006) or back to the village (1100).
            const int gate = GameArea == -10 ? 1006 : 1100;
            if (pilot_.WalkMapTo(*map, gate, false)) pilot_.Tap(KEY_Z, 30);
            return;
        }
        if (pilot_.WalkMapTo(*map, id, true) && pilot_.Tap(KEY_Z, 10)) {
            step_ = 1;
            panelFrames_ = 0;
        }
    }
    std::vector<int> entered, returned;

private:
    void Title() {
        scTitle* t = Watch.title;
        if (!t) return;
        if (titleKey_ == 0 && !(t->state == kTitleMenu && t->stateTimer >= 60)) return;
        static constexpr int kPauses[] = {2, 2, 2, 2, 2, 2, 19, 2, 2};
        if (titleKey_ < 9 && pilot_.Tap(KEY_Z, kPauses[titleKey_])) ++titleKey_;
    }
    void Dive(int id) {
        step_ = 1;
        DungeonSession& s = *CurrentSession;
        if (GameFloor == 1 && DungeonFrameCounter > 30 && !EventRunning() && s.player) {
            if (entered.empty() || entered.back() != id) entered.push_back(id);
            // The test ends the dive as the return circle would.
            s.player->state = kResultReturned;
            step_ = 2;
            return;
        }
        if (EventRunning()) pilot_.Tap(KEY_Z, 10);
    }
    void Back(const WMap& map, int id) {
        if (GameFloor != 0 || !Autopilot::MapStill(map)) return;
        const WMapPoint& p = map.points[map.currentPoint];
        if (p.isDungeon && p.id == id) returned.push_back(id);
        ++index_;
        step_ = 0;
        inStep_ = 0;
    }

    Autopilot pilot_;
    int titleKey_ = 0;
    int index_ = 0;
    int step_ = 0;  // 0 walking, 1 panel and dive, 2 results
    int inStep_ = 0;
    int panelFrames_ = 0;
};

TEST(SampleTownsTest, TheAutopilotEntersEveryDungeonAndComesBackToItsPoint) {
    if (!SampleDataReady()) GTEST_SKIP() << "placeholders not generated";
    TempFolder writable;
    DungeonTour tour;
    RunGame(writable.str(), 977, [&](int call) { tour.Step(call); });
    const std::vector<int> all(std::begin(kSampleDungeons), std::end(kSampleDungeons));
    EXPECT_EQ(tour.entered, all);
    EXPECT_EQ(tour.returned, all);
}

}  // namespace
