// The floor-generator viewer through the dive stage on the fixture dungeon:
// the rooms view, stepping, the floor keys, the full build and entering.
#include "dive_fixture.h"

#include "core/startup_data.h"
#include "dungeon/floor_build.h"

using namespace testing_dive;

namespace {
int g_steps = 0;
// Runs once per build step. Moving the virtual clock makes each step cost time, which the headless
// clock would not show by itself.
void CountAndCharge() {
    ++g_steps;
    kit::testing::AdvanceClock(DiveStage::buildStepMicros);
}

class FloorViewerTest : public DiveTest {
protected:
    void SetUp() override {
        DiveTest::SetUp();
        g_steps = 0;
        WriteKt(1);
    }
    // The fourth number becomes GameParams[3], the floor StartViewer reads, so a test wanting
    // another floor calls this before StartViewer. LoadGameParams brings the new text into memory.
    void WriteKt(int floor) {
        folder_.Write("data/KT.txt", "1\n-1\n13\n" + std::to_string(floor) + "\n-1\n");
        LoadGameParams();
    }
    // The stage in the viewer: GameArea `area`, the floor of "data/KT.txt".
    void StartViewer(int area) {
        StartFixtureDive();
        GameArea = area;
        GameFloor = GameParams[3];
        SetBuildStepHook(&CountAndCharge);
    }
    // Counts the build steps of one frame's update. The count is taken in afterUpdate, and -1
    // comes back if that callback never ran.
    int StepsOfFrame() {
        g_steps = 0;
        int steps = -1;
        stage_->afterUpdate = [&](int) { steps = g_steps; };
        EXPECT_TRUE(Frame());
        // The callback holds a reference to the local `steps`, so it must not outlive this call.
        stage_->afterUpdate = nullptr;
        return steps;
    }
};
}  // namespace

TEST_F(FloorViewerTest, TheRoomsViewStopsEachFrameBeforeTheRoads) {
    StartViewer(kViewerRoomsArea);
    StepsOfFrame();
    ASSERT_NE(CurrentSession, nullptr);
    EXPECT_EQ(EventsSuspended, 1);
    EXPECT_EQ(S().map.floor, 1);
    EXPECT_GE(S().map.phase, 30);
    EXPECT_LE(S().map.phase, 35);
    // Every frame must stop in phases 30 to 35 or finish the floor; the limit of 200 keeps a build
    // that never completes from hanging the test.
    for (int i = 0; i < 200 && !S().map.IsBuildComplete(); ++i) {
        EXPECT_GE(StepsOfFrame(), 2);
        const int phase = S().map.phase;
        EXPECT_TRUE((phase >= 30 && phase <= 35) || S().map.IsBuildComplete()) << phase;
    }
    EXPECT_TRUE(S().map.IsBuildComplete());
    EXPECT_EQ(GameArea, kViewerRoomsArea);
}

TEST_F(FloorViewerTest, TheStepViewBuildsOneStepAFrameAndFourWithC) {
    StartViewer(kViewerStepArea);
    // The first frame enters the viewer, so its step count is left out of the comparison.
    StepsOfFrame();
    EXPECT_EQ(StepsOfFrame(), 1);
    EXPECT_EQ(StepsOfFrame(), 1);
    kit::testing::SetKey(KEY_C, true);
    EXPECT_EQ(StepsOfFrame(), 4);
    kit::testing::SetKey(KEY_C, false);
    EXPECT_EQ(StepsOfFrame(), 1);
}

TEST_F(FloorViewerTest, UpAndDownStayWithinTheFloors) {
    StartViewer(kViewerStepArea);
    StepsOfFrame();
    // Floor 1 is the lowest, so down changes nothing. A move up is written to GameParams[3] as
    // well as GameFloor, and the map is loaded anew for it.
    Press(KEY_DOWN);
    EXPECT_EQ(GameFloor, 1);
    EXPECT_EQ(GameParams[3], 1);
    Press(KEY_UP);
    EXPECT_EQ(GameFloor, 2);
    EXPECT_EQ(GameParams[3], 2);
    EXPECT_EQ(S().map.floor, 2);
}

TEST_F(FloorViewerTest, UpOnTheLastFloorStays) {
    WriteKt(99);
    StartViewer(kViewerStepArea);
    StepsOfFrame();
    EXPECT_EQ(S().map.floor, 99);
    Press(KEY_UP);
    EXPECT_EQ(GameFloor, 99);
    EXPECT_EQ(S().map.floor, 99);
}

TEST_F(FloorViewerTest, AFloorZeroInTheFileBuildsFloorOneAndRReadsTheFileAgain) {
    WriteKt(0);
    StartViewer(kViewerStepArea);
    StepsOfFrame();
    EXPECT_EQ(GameFloor, 1);
    EXPECT_EQ(S().map.floor, 1);
    // Several frames take the build past phase 1, so that finding phase 1 after R proves a
    // restart.
    Frames(5);
    const int phase = S().map.phase;
    EXPECT_GT(phase, 1);
    // Written without LoadGameParams, so floor 3 can only arrive through the key.
    folder_.Write("data/KT.txt", "1\n-1\n13\n3\n-1\n");
    Press(KEY_R);
    EXPECT_EQ(GameFloor, 3);
    EXPECT_EQ(GameParams[3], 3);
    EXPECT_EQ(S().map.floor, 3);
    EXPECT_EQ(S().map.phase, 1);
    EXPECT_EQ(EffectGraphicsLoaded, 0);
}

TEST_F(FloorViewerTest, FBuildsToTheEndPresentingFramesAndZEntersTheFloor) {
    StartViewer(kViewerStepArea);
    StepsOfFrame();
    const int presents = kit::testing::PresentCount();
    Press(KEY_F);
    EXPECT_TRUE(S().map.IsBuildComplete());
    // The frame presents once by itself; anything beyond that comes from within the build.
    EXPECT_GT(kit::testing::PresentCount(), presents + 1) << "frames presented during the build";
    EXPECT_EQ(GameArea, kViewerStepArea);
    Press(KEY_Z);
    EXPECT_EQ(GameArea, 13);
    EXPECT_EQ(GameFloor, 1);
    EXPECT_EQ(EventsSuspended, 0);
    EXPECT_NE(EffectGraphicsLoaded, 0);
    // After entering, the map already belongs to the next floor: GameFloor is 1 and the map's
    // floor 2.
    EXPECT_EQ(S().map.floor, 2);
    EXPECT_EQ(DungeonFrameCounter, 1);
    Frames(3);
    EXPECT_EQ(GameArea, 13);
}

TEST_F(FloorViewerTest, ClosingTheWindowDuringTheFullBuildStopsTheUpdate) {
    StartViewer(kViewerStepArea);
    StepsOfFrame();
    // The key is set by hand and passed on by EndFrame, which leaves room to request the close
    // before the Step that runs the full build.
    kit::testing::SetKey(KEY_F, true);
    ASSERT_TRUE(EndFrame(true, true, 0));
    kit::testing::RequestClose();
    stage_->Step();
    EXPECT_TRUE(stage_->updateFailed);
    kit::testing::SetKey(KEY_F, false);
    // The close request belongs to the kit, not the stage, and would otherwise reach later tests.
    kit::testing::ResetCloseRequest();
}
