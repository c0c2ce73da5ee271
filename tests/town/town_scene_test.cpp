// The town and a dive through the test town stage, frame by frame as the
// scene loop runs it, over the sample data: a new game walks to dungeon 2,
// dives, comes back with a return, passes the three result screens and
// saves; the home opens the diary and the gate leads to the field and back.
#include "core/graphic_tables.h"
#include "core/menu_cursor.h"
#include "core/menu_lists.h"
#include "core/startup_data.h"
#include "dungeon/dive_fixture.h"
#include "event/global_variables.h"
#include "kit/frame.h"
#include "support/golden_frame.h"
#include "support/town_stage.h"
#include "town/home_diary.h"
#include "town/play_scene.h"
#include "town/play_records.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"
#include "town/world_map.h"
#include "town/wmap_requests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <functional>
#include <vector>

namespace {

// A menu that asks for its set-up again at every step.
class AskingMenu : public WmapSpecialMenu {
public:
    void Reset() override {}
    void Update() override { PlayFrame = -1; }
    void Draw() override {}
    static std::unique_ptr<WmapSpecialMenu> Make(int) {
        ++made;
        return std::make_unique<AskingMenu>();
    }
    static inline int made = 0;
};

class TownSceneTest : public testing_dive::DiveTest {
protected:
    void SetUp() override {
        DiveTest::SetUp();
        UseSampleData();
        ASSERT_TRUE(LoadUiGraphics(nullptr));
        // Loaded once at the game's start: the map marks the next dungeon by it.
        LoadNextDungeonTables();
        // The golden frames animate by these: the same start in any order of tests.
        SceneFrameCount = 0;
        PlayFrame = 0;
        std::fill(std::begin(MenuPulseTimers), std::end(MenuPulseTimers), 0);
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        EvalListenerSlots[3] = &globals_;
        ResetGameProgress();
        CurrentSaveSlot = 0;
        AutoSaveOff = 0;
        std::filesystem::create_directories(folder_.path() / "savedata");
        town_ = std::make_unique<TownStage>();
        ASSERT_TRUE(town_->Start());
        town_->afterUpdate = [this](int frame) {
            if (std::filesystem::exists(SlotPath())) {
                ++slotWrites_;
                std::filesystem::remove(SlotPath());
            }
            if (onUpdate_) onUpdate_(frame);
        };
        town_->afterFrame = [this](int) { TakeShots(); };
    }
    // The frames kept for the golden pictures: the panel slid in, the diary
    // open with its choice, the second result screen at its last count.
    void TakeShots() {
        const WMap* map = town_->map();
        if (map == nullptr) return;
        const char* name = nullptr;
        if (GameFloor >= kPanelCode && GameFloor < kEntryCode && PlayFrame == 20) name = "play_panel";
        if (GameFloor == kResultReturned - 1 && PlayFrame >= 298) name = "play_result";
        const auto* diary = dynamic_cast<const HomeDiary*>(map->openMenu.get());
        if (GameFloor == kDiaryCode && diary && diary->menuFrame == 62) name = "play_diary";
        if (name == nullptr || shots_.count(name)) return;
        shots_.insert(name);
        SaveFramePng((folder_.str() + "/" + name + ".png").c_str());
    }
    void ExpectShot(const std::string& name) {
        ASSERT_TRUE(shots_.count(name)) << name;
        ExpectGoldenFrame(folder_.str() + "/" + name + ".png", "town/" + name);
    }
    void TearDown() override {
        town_.reset();
        PlayHooks = PlaySceneHooks{};
        SetFacilityMenuFactory(nullptr);
        EvalListenerSlots[3] = nullptr;
        DiveTest::TearDown();
    }
    std::string SlotPath() const { return folder_.str() + "/savedata/00.sdd"; }

    bool TownFrame() {
        if (!EndFrame(true, FrameTiming.DrawSkip == 0, SceneFrameCount % 4 == 0 ? 4 : 0)) return false;
        town_->Step();
        return !town_->updateFailed;
    }
    void TownPress(int key) {
        kit::testing::SetKey(key, true);
        TownFrame();
        kit::testing::SetKey(key, false);
    }
    // Frames until `done`, pressing Z every 8th frame while an event runs
    // (or always, with `pressZ`); false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit, bool pressZ = false) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if ((pressZ || EventRunning()) && i % 8 == 7) {
                TownPress(KEY_Z);
            } else if (!TownFrame()) {
                return false;
            }
        }
        return done();
    }
    WMap& Map() { return *town_->map(); }
    bool Still() { return town_->map() && Map().currentRoad == -1 && Map().mapFrame >= 20 && !EventRunning(); }
    // Walks one road chain from the marker's point.
    void Walk(int key) {
        ASSERT_TRUE(RunUntil([&] { return Still(); }, 200));
        TownPress(key);
        ASSERT_NE(Map().currentRoad, -1);
        ASSERT_TRUE(RunUntil([&] { return Map().currentRoad == -1; }, 200));
    }
    // The marker onto an event point as WMAP_POINTMOVE puts it, then Z.
    void ZOnEvent(int id) {
        ASSERT_TRUE(RunUntil([&] { return Still(); }, 200));
        WMapMoveToDungeon = 0;
        WMapMoveToPoint = id;
        TownFrame();
        ASSERT_EQ(Map().points[Map().currentPoint].id, id);
        TownPress(KEY_Z);
    }

    GlobalVariableProvider globals_;
    std::unique_ptr<TownStage> town_;
    std::function<void(int)> onUpdate_;
    std::set<std::string> shots_;
    int slotWrites_ = 0;
};

TEST_F(TownSceneTest, ANewGameDivesIntoDungeonTwoAndComesBack) {
    // The new game's first event runs on the town map and hands out the gear.
    ASSERT_STREQ(EventFileName, "000000");
    ASSERT_TRUE(RunUntil([&] { return Still() && WMapPointsLoaded; }, 400));
    ASSERT_EQ(Map().currentPoint, 0);
    EXPECT_EQ(CountItemInSlots(HomeInventory, kBagSize, FindItemHandleById(ItemTable, 100)), 2);
    EXPECT_EQ(CountItemInSlots(HomeInventory, kBagSize, FindItemHandleById(ItemTable, 3000)), 1);
    for (int k = 0; k < 4; ++k) Walk(KEY_RIGHT);
    Walk(KEY_DOWN);
    const WMapPoint& point = Map().points[Map().currentPoint];
    ASSERT_EQ(point.isDungeon, 1);
    ASSERT_EQ(point.id, 2);
    const int index = static_cast<uint8_t>(point.label[0]);
    TownPress(KEY_Z);
    ASSERT_EQ(GameFloor, kPanelCode + index);
    for (int i = 0; i < 25; ++i) TownFrame();  // the panel slides in
    ExpectShot("play_panel");
    TownPress(KEY_Z);
    ASSERT_EQ(GameFloor, kEntryCode + index);
    ASSERT_STREQ(EventFileName, "002102");
    EXPECT_EQ(FloorLoadingView->counter, LOADDRAWER::kLoadViewIdle);
    // The entry event runs; the dive starts in the frame after it ends.
    int eventEnded = 0, diveStarted = 0;
    bool viewRan = false;
    onUpdate_ = [&](int frame) {
        viewRan = viewRan || FloorLoadingView->counter > LOADDRAWER::kLoadViewIdle;
        if (!eventEnded && EventFileName[0] == '\0') eventEnded = frame;
        if (!diveStarted && town_->divesStarted == 1) diveStarted = frame;
    };
    ASSERT_TRUE(RunUntil([&] { return town_->divesStarted == 1; }, 600));
    EXPECT_EQ(diveStarted, eventEnded + 1);
    EXPECT_EQ(GameArea, 2);
    EXPECT_EQ(CurrentDungeon.id, 2);
    ASSERT_NE(CurrentSession, nullptr);
    EXPECT_EQ(town_->map(), nullptr);
    EXPECT_EQ(VisitedDungeonList[0], 2);
    EXPECT_EQ(static_cast<LOADVIEW2*>(FloorLoadingView)->irisX, 640 - 480 + 320);  // the point on the screen
    // Floor 1 comes in under the floor view.
    onUpdate_ = [&](int) { viewRan = viewRan || FloorLoadingView->counter > LOADDRAWER::kLoadViewIdle; };
    ASSERT_TRUE(RunUntil([&] { return CurrentSession && GameFloor == 1 && !EventRunning(); }, 3000));
    EXPECT_TRUE(viewRan);
    ASSERT_TRUE(RunUntil([&] { return FloorLoadingView->counter <= LOADDRAWER::kLoadViewIdle; }, 2000));
    // The heroine reaches the return circle.
    CurrentSession->player->state = kResultReturned;
    onUpdate_ = nullptr;
    ASSERT_TRUE(RunUntil([&] { return town_->divesEnded == 1; }, 100));
    EXPECT_EQ(town_->lastResult, kResultReturned);
    ASSERT_NE(town_->map(), nullptr);
    EXPECT_EQ(CurrentSession, nullptr);
    // The three screens pass with Z.
    ASSERT_TRUE(RunUntil([&] { return GameFloor == 0 && Still() && WMapPointsLoaded; }, 1500, true));
    EXPECT_EQ(Map().points[Map().currentPoint].id, 2);
    EXPECT_EQ(Map().points[Map().currentPoint].isDungeon, 1);
    EXPECT_EQ(PlayStatistics[2], 1u);
    EXPECT_EQ(PlayStatistics[3], 1u);
    EXPECT_EQ(slotWrites_, 1);
    ExpectShot("play_result");
}

TEST_F(TownSceneTest, TheHomeOpensTheDiaryAndTheGateLeadsOut) {
    ASSERT_TRUE(RunUntil([&] { return Still() && WMapPointsLoaded; }, 400));
    // The update reruns in the frame GAMEFLOOR names the diary: it is made
    // and takes its first step before that frame is drawn.
    int openedFrame = 0, firstMenuFrame = -1;
    onUpdate_ = [&](int frame) {
        if (!openedFrame && GameFloor == kDiaryCode) {
            openedFrame = frame;
            auto* diary = dynamic_cast<HomeDiary*>(Map().openMenu.get());
            firstMenuFrame = diary ? diary->menuFrame : -2;
        }
    };
    ZOnEvent(1000);
    ASSERT_TRUE(RunUntil([&] { return openedFrame != 0; }, 60));
    EXPECT_EQ(firstMenuFrame, 1);
    onUpdate_ = nullptr;
    for (int i = 0; i < 70; ++i) TownFrame();
    ExpectShot("play_diary");
    TownPress(KEY_Z);
    EXPECT_EQ(GameFloor, 0);
    EXPECT_EQ(Map().openMenu, nullptr);
    ASSERT_TRUE(RunUntil([&] { return GameFloor == 0 && Still() && WMapPointsLoaded; }, 100));
    EXPECT_EQ(slotWrites_, 1);
    ZOnEvent(1006);
    ASSERT_TRUE(RunUntil([&] { return GameArea == -11 && Still() && WMapPointsLoaded; }, 100));
    EXPECT_EQ(Map().points[0].id, 1100);
    ZOnEvent(1100);
    ASSERT_TRUE(RunUntil([&] { return GameArea == -10 && Still() && WMapPointsLoaded; }, 100));
    EXPECT_EQ(Map().points[0].id, 1000);
    EXPECT_EQ(slotWrites_, 1);
}

TEST_F(TownSceneTest, AMenuThatKeepsAskingForItsSetUpStopsAfterEightPasses) {
    ASSERT_TRUE(RunUntil([&] { return Still() && WMapPointsLoaded; }, 400));
    SetFacilityMenuFactory(&AskingMenu::Make);
    AskingMenu::made = 0;
    GameFloor = kStoreCode;
    PlayFrame = -1;
    ASSERT_TRUE(UpdatePlay());
    EXPECT_EQ(AskingMenu::made, kUpdatePassLimit);
}

TEST_F(TownSceneTest, ADiveThatCannotBeBuiltGoesBackToTheField) {
    ASSERT_TRUE(RunUntil([&] { return Still() && WMapPointsLoaded; }, 400));
    PlayHooks.makeSession = [] { return static_cast<DungeonSession*>(nullptr); };
    // The error dialog takes a Z press.
    kit::testing::SetMessagePumpHook([](int n) { kit::testing::SetKey(KEY_Z, n % 4 == 3); });
    delete CurrentWMap;  // as the map's update does when a dive is chosen
    preField = 10;
    GameArea = 2;
    GameFloor = 0;
    EXPECT_FALSE(UpdatePlay());
    kit::testing::SetMessagePumpHook(nullptr);
    kit::testing::SetKey(KEY_Z, false);
    PlayHooks.makeSession = nullptr;
    EXPECT_EQ(GameArea, -10);
    EXPECT_EQ(CurrentSession, nullptr);
    EXPECT_EQ(CurrentWMap, nullptr);
}

}  // namespace
