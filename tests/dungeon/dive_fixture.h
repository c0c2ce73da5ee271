// A dive through the test dive stage, one frame at a time as the scene loop
// runs it (EndFrame, then the stage's Step), on the virtual clock with
// scripted keys and a fixed seed. The fixture dungeon 13 (five small floors
// without enemies, tests/fixtures/dungeon/013nn.mapdata) is written into the
// temporary game folder; UseSampleData switches to gamedata's dungeons.
#pragma once

#include "characters/enemy_db.h"
#include "characters/player.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/random.h"
#include "core/sound_loading.h"
#include "dungeon/loading_views.h"
#include "dungeon/play_update.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/item_fixture.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/game_reset.h"
#include "support/dive_stage.h"
#include "support/headless.h"
#include "support/test_enemy.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/system_menu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testing_dive {
inline std::string FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(FIXTURE_DIR) + "/dungeon/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// What the play update reported, in order.
struct Report {
    PlayStep step;
    int value;
};
inline std::vector<Report> g_reports;
inline void Record(PlayStep step, int value) { g_reports.push_back({step, value}); }

constexpr int kFixtureArea = 13;

class DiveTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        for (int n = 1; n <= 5; ++n) {
            const std::string name = "0130" + std::to_string(n) + ".mapdata";
            folder_.Write("data/map/" + name, FixtureBytes(name));
        }
        testing_items::ClearItemState();
        ResetGameStateForDive(7);
        g_testEnemyKind = TestEnemyKind{};
        g_testEnemyKind.firstId = 100;
        g_testEnemyKind.lastId = 999;
        SetEnemyDbFactory(TestEnemyFactory);
        g_reports.clear();
        SetPlayStepWatcher(&Record);
    }
    void TearDown() override {
        SetPlayStepWatcher(nullptr);
        stage_.reset();
        SetEnemyDbFactory(nullptr);
        g_testEnemyKind = TestEnemyKind{};
        ReleaseAllResources();
        ClearFixedRandomSeed();
        testing_items::ClearItemState();
        GameMainStopped = 0;
        EventsSuspended = 0;
        FieldHidden = 0;
        SystemMenuOpen = 0;
        SceneSelect = 0;
        HeadlessKitTest::TearDown();
    }
    void UseSampleData() {
        kit::SetGameFolder(GAMEDATA_DIR);
        LoadItemTable();
    }
    // Makes the stage and runs its Start (the dive begins with the next Step).
    void StartStage(const DiveSetup& setup) {
        stage_ = std::make_unique<DiveStage>(setup);
        ASSERT_TRUE(stage_->Start());
    }
    void StartFixtureDive() {
        DiveSetup setup;
        setup.area = kFixtureArea;
        setup.depth = 5;
        setup.name = "Fixture";
        StartStage(setup);
    }
    // One frame as the scene loop runs it.
    bool Frame() {
        if (!EndFrame(true, FrameTiming.DrawSkip == 0, SceneFrameCount % 4 == 0 ? 4 : 0)) return false;
        stage_->Step();
        return SceneSelect == 1;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(Frame()) << "frame " << i;
    }
    // Presses a key for one frame (down for this frame, up the next).
    void Press(int key) {
        kit::testing::SetKey(key, true);
        Frame();
        kit::testing::SetKey(key, false);
    }
    DungeonSession& S() { return *CurrentSession; }
    LOADVIEW2& View() { return *static_cast<LOADVIEW2*>(FloorLoadingView); }
    std::vector<int> Values(PlayStep step) const {
        std::vector<int> out;
        for (const Report& r : g_reports) {
            if (r.step == step) out.push_back(r.value);
        }
        return out;
    }

    std::unique_ptr<DiveStage> stage_;
};
}  // namespace testing_dive
