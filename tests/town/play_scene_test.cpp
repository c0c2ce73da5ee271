// The play scene's start, its update loop and its drawing order.
#include "dungeon/dive_fixture.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "town/play_records.h"
#include "town/play_scene.h"
#include "town/ring_carry_list.h"
#include "town/world_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Every test starts from area −10, floor 0, cleared event variables and a parameter file of zeros.
// A test changes what it needs and only then calls Start(), because the scene reads this state
// while it starts.
class PlaySceneTest : public testing_dive::DiveTest {
protected:
    void SetUp() override {
        DiveTest::SetUp();
        folder_.Write("data/ev/000000.evt", "GFB_PUT 10 1\n");
        WriteParams(0, 0, 0);
        std::memset(GFC, 0, sizeof GFC);
        std::memset(GFB, 0, sizeof GFB);
        std::strcpy(EventFileName, "000000");
        GameArea = -10;
        GameFloor = 0;
        SceneFrameCount = 0;
        PlayTimeBase = 100000;
        // Start runs the start view to its end before it returns, so the test gets no turn in
        // between; the clock has to be moved on from this hook.
        PlayHooks.beforeStartViewStep = [] { kit::testing::AdvanceClock(4000); };
    }
    void TearDown() override {
        // The scene goes first, while the fixture state it was built on still stands.
        scene_.reset();
        PlayHooks = PlaySceneHooks{};
        SetFacilityMenuFactory(nullptr);
        kit::testing::ResetCloseRequest();
        DiveTest::TearDown();
    }
    // The second to fourth lines carry the parameters. p1 = −5 takes the area from p2, p1 = −2 is
    // the area itself, and p3 becomes the floor: −5, 2, −101 starts area 2 at floor −101.
    void WriteParams(int p1, int p2, int p3) const {
        folder_.Write("data/KT.txt", "1\n" + std::to_string(p1) + "\n" + std::to_string(p2) + "\n" +
                                         std::to_string(p3) + "\n-1\n");
    }
    bool Start() {
        scene_ = std::make_unique<scPlay>();
        return scene_->Start();
    }
    std::unique_ptr<scPlay> scene_;
};

TEST_F(PlaySceneTest, ANewGameShowsLoadViewFourAndStartsItsEvent) {
    ASSERT_TRUE(Start());
    EXPECT_NE(dynamic_cast<LOADVIEW4*>(PlayStartView), nullptr);
    EXPECT_EQ(PlayStartView->counter, -1);  // stepped up inside Start, then ended
    EXPECT_GT(SceneFrameCount, 0);
    // The frames counted during the start view are taken off the base, so base plus frame count
    // still gives 100000: after 30 frames the base would be 99970.
    EXPECT_EQ(PlayTimeBase, 100000 - SceneFrameCount);
    EXPECT_EQ(GFB[10], 1);  // "000000" ran in Start's event frame
    ASSERT_NE(FloorLoadingView, nullptr);
    auto* floorView = dynamic_cast<LOADVIEW2*>(FloorLoadingView);
    ASSERT_NE(floorView, nullptr);
    EXPECT_EQ(floorView->counter, LOADDRAWER::kLoadViewIdle);
    EXPECT_EQ(floorView->irisX, 460);
    EXPECT_EQ(floorView->irisY, 330);
    EXPECT_EQ(CurrentWMap, nullptr);
    EXPECT_EQ(CurrentSession, nullptr);
    EXPECT_EQ(CurrentDungeon.id, -1);
    EXPECT_EQ(CurrentDungeon.depth, 1);
    EXPECT_EQ(preField, 10);
}

// Her fall is marked until play starts again or the world map is built.
TEST_F(PlaySceneTest, TheFallMarkLastsUntilPlayStartsAgainOrTheMapIsBuilt) {
    GameOverFlag = 1;
    ASSERT_TRUE(Start());
    EXPECT_EQ(GameOverFlag, 0) << "a new play";
    // Set again, because Start has just cleared it and the map's constructor must now do so by
    // itself.
    GameOverFlag = 1;
    auto map = std::make_unique<WMap>();
    EXPECT_EQ(GameOverFlag, 0) << "a new world map";
}

TEST_F(PlaySceneTest, AContinuedGameShowsLoadViewOne) {
    PHASE = 3;
    ASSERT_TRUE(Start());
    EXPECT_NE(dynamic_cast<LOADVIEW1*>(PlayStartView), nullptr);
    EXPECT_EQ(PlayTimeBase, 100000 - SceneFrameCount);
    EXPECT_EQ(GFB[10], 1);
}

TEST_F(PlaySceneTest, AStartFromTheParamsFileTakesItsAreaFloorAndEvent) {
    struct Case { int p1, p2, p3, area; int itemMax; };
    for (const Case c : {Case{-5, 2, -101, 2, 2}, Case{-5, 2, -101, 2, 1}, Case{-2, 7, 3, -2, 1}}) {
        folder_.Write("data/wmap/0002.dgn", "name\nCaves\nitem_max " + std::to_string(c.itemMax) + "\n");
        WriteParams(c.p1, c.p2, c.p3);
        const ItemHandle g1 = testing_items::PutItem(0, {.id = 100});
        const ItemHandle g2 = testing_items::PutItem(1, {.id = 101});
        // Slot 0 is left empty so that the move to the front shows: −1, g1, g2 becomes g1, g2, −1
        // with item_max 2, and g1, −1, −1 with item_max 1.
        GearSlots[0] = -1;
        GearSlots[1] = g1;
        GearSlots[2] = g2;
        RingCarryList[3] = g1;
        ASSERT_TRUE(Start());
        EXPECT_EQ(PlayStartView, nullptr);
        EXPECT_EQ(GameArea, c.area);
        EXPECT_EQ(GameFloor, c.p3);
        if (c.area == 2) {
            EXPECT_EQ(CurrentDungeon.id, 2);
            EXPECT_EQ(GearSlots[0], g1);
            EXPECT_EQ(GearSlots[1], c.itemMax >= 2 ? g2 : -1);
            EXPECT_EQ(GearSlots[2], -1);
        }
        for (const ItemHandle h : RingCarryList) EXPECT_EQ(h, -1);
        EXPECT_STREQ(EventFileName, "-00002");
        EXPECT_EQ(eventframe, -1);
        // Start() builds the next scene before it lets go of the old one; ending the scene here
        // keeps two play scenes from overlapping.
        scene_.reset();
    }
}

TEST_F(PlaySceneTest, AWindowClosedWhileTheStartViewRunsEndsTheProgram) {
    // The request stands before the start view begins, and the message code is zeroed so that the
    // 1000 can only come from Start.
    kit::testing::RequestClose();
    TitleMessageCode = 0;
    EXPECT_FALSE(Start());
    EXPECT_EQ(TitleMessageCode, 1000);
}

TEST_F(PlaySceneTest, CreateSceneMakesThePlayScene) {
    std::unique_ptr<Scene> scene(CreateScene(1));
    EXPECT_NE(dynamic_cast<scPlay*>(scene.get()), nullptr);
}

}  // namespace

namespace {
std::vector<PlayDraw> g_drawn;

class PlayDrawOrderTest : public testing_dive::DiveTest {
protected:
    void SetUp() override {
        DiveTest::SetUp();
        g_drawn.clear();
        PlayHooks.drawWatcher = [](PlayDraw step) { g_drawn.push_back(step); };
    }
    void TearDown() override {
        PlayHooks = PlaySceneHooks{};
        FrameTiming.FrameSkip = 1;
        // The tests make the map with a bare new and keep no pointer; it registers itself in
        // CurrentWMap, through which it is freed here.
        delete CurrentWMap;
        DiveTest::TearDown();
    }
    static std::vector<PlayDraw> Drawn() {
        g_drawn.clear();
        DrawPlay();
        return g_drawn;
    }
};

using D = PlayDraw;

TEST_F(PlayDrawOrderTest, TheTownDrawsMapOverlayPanelLayerThenTheViews) {
    GameArea = -10;
    new WMap();
    EXPECT_EQ(Drawn(), (std::vector<D>{D::Clear, D::WorldMap, D::EventOverlay, D::DungeonPanel, D::EventLayer,
                                       D::BgmTitle}));
}

TEST_F(PlayDrawOrderTest, TheDiveDrawsItsFieldAndBuildsInTheTimeLeft) {
    StartFixtureDive();
    for (int i = 0; i < 2000 && !(CurrentSession && GameFloor == 1 &&
                                  FloorLoadingView->counter <= LOADDRAWER::kLoadViewIdle); ++i)
        ASSERT_TRUE(Frame());
    ASSERT_EQ(GameFloor, 1);
    FieldFadeLevel = 255;
    // The fade, the menu and the rank change only the steps before the overlay; this tail has to
    // follow them unchanged.
    const std::vector<D> tail = {D::EventOverlay, D::HudAndCampMenu, D::EventLayer, D::FloorBuild, D::BgmTitle,
                                 D::FloorView};
    auto with = [&](std::vector<D> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    EXPECT_EQ(Drawn(), with({D::Clear, D::Field}));
    FieldFadeLevel = 100;
    EXPECT_EQ(Drawn(), with({D::Field}));
    // The fade level is still 100, so no Clear comes. With the menu open, rank 3 draws the reduced
    // field and rank 2 the full one.
    SystemMenuOpen = 1;
    GameRank = 3;
    EXPECT_EQ(Drawn(), with({D::FieldReduced}));
    GameRank = 2;
    EXPECT_EQ(Drawn(), with({D::Field}));
    SystemMenuOpen = 0;
    // The viewer areas: the clear and no field.
    for (const int area : {-1, -2}) {
        GameArea = area;
        EXPECT_EQ(Drawn(), (std::vector<D>{D::Clear, D::BgmTitle, D::FloorView})) << area;
    }
    GameArea = testing_dive::kFixtureArea;
    // Frame skip 2: nothing on the frames the timing skips.
    FrameTiming.FrameSkip = 2;
    // With a skip of 2 the counts 0 and 2 draw, while 1 and 3 leave the log empty, even of Clear.
    int skipped = 0;
    for (int m = 0; m < 4; ++m) {
        FrameTiming.MeasureCounter = m;
        const auto drawn = Drawn();
        skipped += drawn.empty();
        EXPECT_EQ(drawn.empty(), m % 2 == 1);
    }
    EXPECT_EQ(skipped, 2);
}

TEST_F(PlayDrawOrderTest, TheStartViewGoesOnceItHasRunOut) {
    GameArea = -10;
    new WMap();
    auto* view = new LOADVIEW1();
    // A view at this count has run out: it is drawn once more as the last step and then
    // PlayStartView is cleared, so the local pointer is not used after Drawn().
    view->counter = -41;
    PlayStartView = view;
    const auto drawn = Drawn();
    EXPECT_EQ(drawn.back(), D::StartView);
    EXPECT_EQ(PlayStartView, nullptr);
}
TEST_F(PlayDrawOrderTest, TheQuitViewIgnoresZAndHandsOverAtItsCount) {
    GameArea = -10;
    scPlay scene;
    auto* view = new LOADVIEW3();
    TitleLoadingView = view;
    view->counter = 100;
    // Z is down in both the current and the previous state, and Step has to strip it from both, so
    // that neither a held key nor a change of it is seen.
    GameInput.ButtonsNow = GameInput.ButtonsPrevious = BTN_Z | BTN_X;
    scene.Step();
    EXPECT_EQ(GameInput.ButtonsNow & BTN_Z, 0u);
    EXPECT_EQ(GameInput.ButtonsPrevious & BTN_Z, 0u);
    EXPECT_EQ(SceneSelect, 1);
    // At this count Step selects scene 0 and returns without drawing. The view is left standing,
    // so the test frees it.
    view->counter = kQuitViewHandOver;
    g_drawn.clear();
    scene.Step();
    EXPECT_EQ(SceneSelect, 0);
    EXPECT_TRUE(g_drawn.empty());
    delete TitleLoadingView;
    TitleLoadingView = nullptr;
    GameInput = InputState{};
}
}  // namespace
