// "DATASAVE" in an event through the real scene loop: the slot is written
// and the saved notice shows on the next 120 presented frames; a save that
// fails shows none and the event goes on.
#include "event_fixture.h"

#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/scene.h"
#include "files/atomic_write.h"
#include "support/event_stage.h"
#include "support/temp_game_folder.h"
#include "town/play_records.h"
#include "town/save_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

class EventSaveTest : public EventTest {
protected:
    void TearDown() override {
        SetAtomicWriteFaultPlan({});
        CurrentSaveSlot = 8;
        FrameTiming.FrameSkip = 1;
        EventTest::TearDown();
    }
    // Runs the event "000050" (a save, then GFB[5] set) for 300 frames; the
    // notice timer after each frame.
    std::vector<int> RunSaveEvent(TempGameFolder& folder) {
        folder.Write("data/ev/000050.evt", "DATASAVE\nGFB_PUT 5 1\n");
        std::vector<int> timers;
        EventStage stage;
        stage.afterFrame = [&](int f) {
            timers.push_back(SavedNoticeTimer);
            if (f >= 300) SceneSelect = 5;
        };
        SceneSelect = 1;
        Start("000050");
        RunScene(stage);
        return timers;
    }
};

}  // namespace

TEST_F(EventSaveTest, DataSaveWritesTheSlotAndShowsTheNoticeFor120PresentedFrames) {
    TempGameFolder folder;
    CurrentSaveSlot = 2;
    FrameTiming.FrameSkip = 2;
    const std::vector<int> timers = RunSaveEvent(folder);
    EXPECT_TRUE(std::filesystem::exists(folder.Writable() + "/savedata/02.sdd"));
    EXPECT_EQ(GFB[5], 1);
    const auto saved = std::find_if(timers.begin(), timers.end(), [](int t) { return t < 120; });
    ASSERT_NE(saved, timers.end());
    const auto ended = std::find(saved, timers.end(), 120);
    ASSERT_NE(ended, timers.end());
    // Drawn every second frame: 120 presented frames over 240 of game time.
    EXPECT_NEAR(static_cast<double>(ended - saved), 240.0, 2.0);
    EXPECT_EQ(timers.back(), 120);
}

TEST_F(EventSaveTest, FailedSaveShowsNoNoticeAndTheEventGoesOn) {
    TempGameFolder folder;
    CurrentSaveSlot = 2;
    SetAtomicWriteFaultPlan({.fail = AtomicWriteStep::kWrite});
    testing::internal::CaptureStderr();
    const std::vector<int> timers = RunSaveEvent(folder);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "save failed (code 14)\n");
    EXPECT_EQ(GFB[5], 1);
    EXPECT_TRUE(std::all_of(timers.begin(), timers.end(), [](int t) { return t >= 120; }));
    EXPECT_FALSE(std::filesystem::exists(folder.Writable() + "/savedata/02.sdd"));
}
