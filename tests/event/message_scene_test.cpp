// The message window through the real scene loop: virtual clock, scripted
// keys, the frame pacing and a frame saved as PNG.
#include "core/frame_timing.h"
#include "core/scene.h"
#include "event/message_window.h"
#include "kit/input.h"
#include "kit/soft_image.h"
#include "kit/testing.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr Rgb kNameColour{255, 128, 0};
const int kFx = 320 - 232, kFy = 402 - 52;

struct FrameLog {
    int typed, timer, open;
    bool closed, arrow;
};

// Runs one window step per frame and logs the state after it. StepTyping comes before Update, so a
// closing press already loses one timer step in its own frame, and the keys set at the end are
// read in the next frame.
class MessageScene : public Scene {
public:
    explicit MessageScene(std::string png) : png_(std::move(png)) {}
    bool Start() override {
        MessageWindow.Reset();
        MessageWindow.SetSpeaker(0, "モリーネ", static_cast<int>(PackColor(kNameColour.r, kNameColour.g, kNameColour.b)));
        MessageWindow.SetMessage("ぽむらでぃすへようこそ！", "ダンジョンへ行こう。", 10000, 0, true);
        return true;
    }
    void Step() override {
        ++frame;
        // True only on the frame the button goes down: a bit set both now and before is masked
        // out.
        const bool pressed = (GameInput.ButtonsNow & ~GameInput.ButtonsPrevious & BTN_Z) != 0;
        const bool held = (GameInput.ButtonsNow & BTN_Z) != 0;
        FrameLog entry{};
        entry.closed = MessageWindow.StepTyping(pressed, held, false, true);
        MessageWindow.Update();
        DecideDrawSkip();
        // Draw moves the typing on by itself, so a skipped frame calls AdvanceText in its place.
        // Calling neither would stall the text, and entry.arrow stays false on such a frame.
        if (FrameTiming.DrawSkip == 0) {
            ClearDrawTarget();
            MessageWindow.Draw(true);
            entry.arrow = CountArrow() > 0;
            // The request stays pending over skipped frames, so the PNG is taken from a frame that
            // was really drawn.
            if (savePending) {
                SaveFramePng(png_.c_str());
                savePending = false;
                saved = true;
            }
        } else {
            MessageWindow.AdvanceText();
        }
        entry.typed = MessageWindow.typedCount;
        entry.timer = MessageWindow.messageTimer;
        entry.open = MessageWindow.openAmount;
        log.push_back(entry);
        // Keys for the next frame: Z on frame 5, and 10 frames after the text completed.
        if (completedAt < 0 && entry.typed < 0) {
            completedAt = frame;
            savePending = true;
        }
        // The completedAt > 0 test matters: with the initial -1 the sum would be 9, and Z would go
        // down on frame 9.
        const bool zNext = frame + 1 == 5 || (completedAt > 0 && frame + 1 == completedAt + 10);
        // Set on every frame, also to false, so the key is up again after one frame and each press
        // gives a single edge.
        kit::testing::SetKey(KEY_Z, zNext);
        // Ends the scene loop. With the closing press on frame 42, 150 frames leave ample time for
        // the window to shut.
        if (frame >= 150) SceneSelect = 5;
    }
    // Counts pixels of exactly the arrow's green in a small area of the window. Each comparison
    // adds 0 or 1.
    static int CountArrow() {
        int n = 0;
        for (int y = kFy + 70; y < kFy + 100; ++y) {
            for (int x = kFx + 215; x < kFx + 240; ++x) n += PixelAt(x, y) == Rgb{90, 220, 90};
        }
        return n;
    }

    std::vector<FrameLog> log;  // log[i] is frame i + 1
    int frame = 0;
    int completedAt = -1;
    bool savePending = false;
    bool saved = false;

private:
    std::string png_;
};

class MessageSceneTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        InitFrameTiming();
        InitInput();
        TextSpeedStep = 1;
        SceneSelect = 0;
    }
    // These globals outlive a test, and one test changes the frame skip, so they are put back
    // here.
    void TearDown() override {
        SceneSelect = 0;
        FrameTiming.FrameSkip = 1;
        MessageWindow.Reset();
        UiDrawingTest::TearDown();
    }
    // Frames count from 1 and the log from 0. A frame outside the log throws instead of reading
    // past its end.
    const FrameLog& At(const MessageScene& s, int frame) { return s.log.at(frame - 1); }
};
}  // namespace

TEST_F(MessageSceneTest, TypedMessageUnderASpeakerPlate) {
    MessageScene scene(folder_.str() + "/frame.png");
    RunScene(scene);
    ASSERT_GE(scene.log.size(), 100u);
    // The Z press on frame 5 changes nothing: still typing, not closed.
    EXPECT_FALSE(At(scene, 5).closed);
    EXPECT_EQ(At(scene, 5).typed, 0);
    EXPECT_EQ(At(scene, 10).typed, 1);
    // The text completes; the waiting arrow shows from then on.
    const int done = scene.completedAt;
    ASSERT_GT(done, 10);
    // Twelve characters in the first line and ten in the second. The first appears on frame 10,
    // the last on 31, and the text completes on 32.
    EXPECT_EQ(done, 10 + 22);  // 22 characters one a frame from frame 10, then the end is due
    EXPECT_FALSE(At(scene, done - 1).arrow);
    EXPECT_TRUE(At(scene, done).arrow);
    // The next Z closes it; the timer is 0 two frames later.
    const int close = done + 10;
    EXPECT_FALSE(At(scene, close - 1).closed);
    EXPECT_TRUE(At(scene, close).closed);
    EXPECT_EQ(At(scene, close).timer, 1);  // 2, then this frame's update
    EXPECT_EQ(At(scene, close + 1).timer, 0);
    EXPECT_FALSE(At(scene, close + 1).arrow);
    int shut = -1;
    for (int f = close; f <= static_cast<int>(scene.log.size()); ++f) {
        if (At(scene, f).open == 0) {
            shut = f;
            break;
        }
    }
    ASSERT_GT(shut, 0);
    // Counted from the frame where the timer reached 0. A fully open window stands at 40, so it
    // may take at most 40 frames to shut.
    EXPECT_LE(shut - (close + 1), 40);

    // The saved frame: glyphs in both text rows, the name slid in to fx + 42.
    ASSERT_TRUE(scene.saved);
    const int png = LoadSoftImageFile("frame.png");
    ASSERT_NE(png, -1);
    auto pixel = [&](int x, int y) {
        int r = 0, g = 0, b = 0, a = 0;
        GetSoftImagePixel(png, x, y, &r, &g, &b, &a);
        return Rgb{r, g, b};
    };
    auto count = [&](int x1, int y1, int x2, int y2, Rgb c) {
        int n = 0;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) n += pixel(x, y) == c;
        }
        return n;
    };
    const Rgb white{255, 255, 255};
    // Under a speaker plate the text sits 11 pixels lower: the rows start at 393 and 413.
    const int row0 = kFy + 32 + 11, row1 = row0 + 20;
    EXPECT_GT(count(kFx + 52, row0, kFx + 52 + 12 * 17, row0 + 18, white), 100);
    EXPECT_GT(count(kFx + 52, row1, kFx + 52 + 10 * 17, row1 + 18, white), 100);
    // Starts at the screen width, so a picture without any name pixel fails the upper bound below.
    // The 3 pixels allowed there leave room for the blank edge of the first glyph.
    int nameLeft = 640;
    for (int y = kFy + 20; y < kFy + 42; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (pixel(x, y) == kNameColour) nameLeft = std::min(nameLeft, x);
        }
    }
    EXPECT_GE(nameLeft, kFx + 42);
    EXPECT_LE(nameLeft, kFx + 42 + 3);
    EXPECT_GT(count(kFx + 42, kFy + 23, kFx + 42 + 80, kFy + 41, kNameColour), 30);
}

TEST_F(MessageSceneTest, SkippedDrawsKeepTheTypingPace) {
    // Some frames now run without drawing, yet the counts must match those of the test above frame
    // by frame.
    FrameTiming.FrameSkip = 2;
    MessageScene scene(folder_.str() + "/frame2.png");
    RunScene(scene);
    EXPECT_EQ(scene.completedAt, 10 + 22);
    EXPECT_EQ(At(scene, 10).typed, 1);
    EXPECT_EQ(At(scene, 11).typed, 2);
}
