// The start of a dive, the background build of the next floor, the exit to
// it and the floor jumps, through the dive stage on the fixture dungeon.
#include "dive_fixture.h"

#include "dungeon/floor_build.h"
#include "kit/timing.h"

#include <cstdio>

using namespace testing_dive;

namespace {
// The loading view as it was when a floor's files had been loaded. It is copied because the view
// goes on changing and has ended by the time a test can look.
struct ViewAtLoad {
    int floor = 0;
    int counter = 0;
    bool iris = false;
    bool own = false;
    int presents = 0;
};
std::vector<ViewAtLoad> g_views;
int g_steps = 0;

// Passes each step on to Record and adds a snapshot for loaded floors only, so g_views has one
// entry per floor in load order, while g_reports keeps every step.
void RecordWithView(PlayStep step, int value) {
    Record(step, value);
    if (step != PlayStep::FloorDataLoaded) return;
    const auto* v = static_cast<LOADVIEW2*>(FloorLoadingView);
    g_views.push_back({value, v->counter, v->irisMode, v->ownFrames, kit::testing::PresentCount()});
}

// Build step hook that counts and also moves the virtual clock by the usual cost of a step.
// Without the charge, building would take no time on that clock and a time limit would never be
// reached.
void CountAndCharge() {
    ++g_steps;
    kit::testing::AdvanceClock(DiveStage::buildStepMicros);
}

class DiveFloorChangesTest : public DiveTest {
protected:
    void SetUp() override {
        DiveTest::SetUp();
        g_views.clear();
        g_steps = 0;
        // Replaces the watcher set by the base SetUp; the base TearDown removes it.
        SetPlayStepWatcher(&RecordWithView);
    }
};
}  // namespace

TEST_F(DiveFloorChangesTest, ADiveStartsOnFloorOneAndBuildsFloorTwoBehindThePlay) {
    StartFixtureDive();
    int phaseAfterUpdate = -1;
    int counterAfterUpdate = 0;
    // Sampled inside the frame, because background building follows the update and may have raised
    // the phase before Frame returns.
    stage_->afterUpdate = [&](int) {
        phaseAfterUpdate = S().map.phase;
        counterAfterUpdate = View().counter;
    };
    ASSERT_TRUE(Frame());
    stage_->afterUpdate = nullptr;
    ASSERT_NE(CurrentSession, nullptr);
    // The view started with (1, 1) before floor 1's files were read.
    ASSERT_GE(g_views.size(), 2u);
    EXPECT_EQ(g_views[0].floor, 1);
    EXPECT_EQ(g_views[0].counter, 0);
    EXPECT_TRUE(g_views[0].iris);
    EXPECT_TRUE(g_views[0].own);
    // Floor 1 was finished by EnterFloor, which read floor 2's files.
    EXPECT_EQ(g_views[1].floor, 2);
    EXPECT_EQ(GameFloor, 1);
    EXPECT_GT(S().width, 0);
    EXPECT_NE(EffectGraphicsLoaded, 0);
    // No pre-build on the first entry: floor 2 waits at phase 1.
    EXPECT_EQ(S().map.floor, 2);
    EXPECT_EQ(phaseAfterUpdate, 1);
    EXPECT_EQ(counterAfterUpdate, -1);  // ended
    // The first play frame ran in the same update.
    EXPECT_EQ(Values(PlayStep::PlayFrameAdvanced).size(), 1u);
    EXPECT_EQ(DungeonFrameCounter, 1);
    EXPECT_EQ(PlayFrame, 1);

    // Floor 2 is built after the drawn frames, within the budget.
    int framesToPhase80 = 0;
    // The limit of 3000 frames turns a build that stalls into a failed check below instead of an
    // endless loop.
    while (S().map.phase < kBuildLivePhase && framesToPhase80 < 3000) {
        ASSERT_TRUE(Frame());
        ++framesToPhase80;
        const int64_t spent = static_cast<int64_t>(GetTickMicros(0)) - static_cast<int64_t>(FrameTiming.LastFrameStamp);
        // The budget can be overrun by work begun just before it ran out, so one build step and
        // one view step are allowed on top, together with the remainder of the wait.
        EXPECT_LE(spent, kBackgroundBuildMicros + FrameTiming.WaitRemainder +
                             static_cast<int64_t>(DiveStage::buildStepMicros + DiveStage::viewStepMicros));
    }
    EXPECT_EQ(S().map.phase, kBuildLivePhase);  // the live phases wait for the entry
    EXPECT_EQ(GameFloor, 1);
    std::printf("floor 2 at phase 80 after %d frames of floor 1\n", framesToPhase80);
}

TEST_F(DiveFloorChangesTest, WithFrameSkipTwoTheSkippedFramesBuildNothing) {
    StartFixtureDive();
    ASSERT_TRUE(Frame());
    FrameTiming.FrameSkip = 2;
    int drawn = 0, skipped = 0;
    for (int i = 0; i < 40 && S().map.phase < kBuildLivePhase; ++i) {
        int before = 0;
        // The phase is taken between the update and the building. A skipped frame must end with
        // the same phase; a drawn one is only counted, since nothing here demands progress from
        // it.
        stage_->afterUpdate = [&](int) { before = S().map.phase; };
        ASSERT_TRUE(Frame());
        if (FrameTiming.DrawSkip) {
            ++skipped;
            EXPECT_EQ(S().map.phase, before);
        } else {
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_GT(skipped, 0);
    FrameTiming.FrameSkip = 1;
}

TEST_F(DiveFloorChangesTest, TheExitEntersTheNextFloorUnderThePlainViewAndPrebuildsTheOneAfter) {
    StartFixtureDive();
    ASSERT_TRUE(Frame());
    Frames(5);
    g_reports.clear();
    g_views.clear();
    // Set between two frames, so the next Frame carries out the whole change of floor.
    S().exitRequested = 1;
    SetBuildStepHook(&CountAndCharge);
    int stepsAtLoad = -1;
    SetPlayStepWatcher([](PlayStep step, int value) {
        RecordWithView(step, value);
        // Steps spent on completing floor 2 are thrown away here, so stepsAtLoad counts only work
        // done after floor 3 was loaded. The lambda captures nothing and uses the counters at file
        // level.
        if (step == PlayStep::FloorDataLoaded) g_steps = 0;  // the pre-build starts here
    });
    int counterAfterUpdate = 0;
    stage_->afterUpdate = [&](int) {
        stepsAtLoad = g_steps;
        counterAfterUpdate = View().counter;
    };
    ASSERT_TRUE(Frame());
    ChargeBuildSteps(DiveStage::buildStepMicros);
    EXPECT_EQ(Values(PlayStep::ItemsCarried), std::vector<int>{1});
    ASSERT_EQ(g_views.size(), 1u);
    EXPECT_EQ(g_views[0].floor, 3);
    EXPECT_FALSE(g_views[0].iris);
    EXPECT_GE(g_views[0].counter, 0);
    EXPECT_EQ(GameFloor, 2);
    EXPECT_EQ(FloorReached, 2);
    EXPECT_EQ(S().map.floor, 3);
    EXPECT_GT(S().map.phase, 1);
    EXPECT_LE(S().map.phase, kBuildLivePhase);  // no phase that needs the session
    EXPECT_GT(stepsAtLoad, 0);
    EXPECT_EQ(counterAfterUpdate, -1);  // ended
    // The last play frame of floor 2 and the first of floor 3.
    EXPECT_EQ(Values(PlayStep::PlayFrameAdvanced).size(), 2u);
    // The counter starts again with the new floor, so it is 1 after that floor's first play frame.
    EXPECT_EQ(DungeonFrameCounter, 1);
}

TEST_F(DiveFloorChangesTest, AJumpReplaysTheFloorsBelowWithoutShowingThem) {
    struct Case {
        int jump;
        bool iris;
    };
    // Both values lead to floor 5, as 100 + 5 and 200 + 5 with a minus sign. They differ in the
    // view: the first uses the iris, the second does not.
    for (const Case c : {Case{-105, true}, Case{-205, false}}) {
        SCOPED_TRACE(c.jump);
        FloorReached = 9;  // left from an earlier dive
        StartFixtureDive();
        ASSERT_TRUE(Frame());
        EXPECT_EQ(FloorReached, 1) << "a new dive starts from nothing reached";
        g_reports.clear();
        g_views.clear();
        GameFloor = c.jump;
        ASSERT_TRUE(Frame());
        // Entering a floor also reads the one after it, so floor 6 is reported although the dive
        // is set up with a depth of 5.
        EXPECT_EQ(Values(PlayStep::FloorDataLoaded), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(Values(PlayStep::ItemsCarried), (std::vector<int>{1, 2, 3}));
        ASSERT_EQ(g_views.size(), 6u);
        // Nothing is presented while floors 1-4 are replayed.
        for (int i = 1; i < 5; ++i) EXPECT_EQ(g_views[i].presents, g_views[0].presents) << "floor " << g_views[i].floor;
        EXPECT_EQ(g_views[0].iris, c.iris);
        EXPECT_EQ(GameFloor, 5);
        EXPECT_EQ(FloorReached, 5);
        EXPECT_EQ(S().map.floor, 6);
        EXPECT_EQ(DungeonFrameCounter, 1);
        // Ends this dive before the next case. Without it, StartStage would construct the new
        // stage while the old one still existed.
        stage_.reset();
    }
}

TEST_F(DiveFloorChangesTest, JumpTwoHundredEntersFloorOneAndOtherValuesOnlyCount) {
    StartFixtureDive();
    ASSERT_TRUE(Frame());
    Frames(3);
    g_reports.clear();
    g_views.clear();
    // The counterpart of -205 with no floor added: it enters floor 1 again, under the plain view
    // and with no items reported as carried.
    GameFloor = -200;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Values(PlayStep::FloorDataLoaded), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Values(PlayStep::ItemsCarried).empty());
    ASSERT_FALSE(g_views.empty());
    EXPECT_FALSE(g_views[0].iris);
    EXPECT_EQ(GameFloor, 1);
    // Neither value is taken as a jump: GameFloor keeps it and no step is reported. The dungeon's
    // frame counter still rises by one while PlayFrame stands still.
    for (int value : {-50, -300}) {
        g_reports.clear();
        GameFloor = value;
        const int counter = DungeonFrameCounter;
        const int playFrame = PlayFrame;
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(g_reports.empty());
        EXPECT_EQ(GameFloor, value);
        EXPECT_EQ(DungeonFrameCounter, counter + 1);
        EXPECT_EQ(PlayFrame, playFrame);
    }
}
