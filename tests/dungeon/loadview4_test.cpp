// The start-of-play view: the capture and blur, the sprites it loads itself,
// the band, the run-in, the pose with its voice and caption, frame skipping
// and the fade.
#include "../core/services_test_helpers.h"
#include "core/player_sprites.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "dungeon/loading_views.h"
#include "loading_views_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Differs from the black band and the white frames, so a single pixel tells whether the caption is
// drawn.
constexpr Rgb kCaption{240, 200, 40};

// One call of the view's sprite hook, with the values as they were at that moment. noSession is
// true if session, player and output were all null.
struct SpriteCall {
    int heroine, animCode, direction, strength;
    double x, y, scale;
    bool noSession;
};
// Global because the hook is a plain function pointer and carries no context. SetUp empties it,
// and tests that count calls clear it before a Step.
std::vector<SpriteCall> g_sprites;

// Takes the place of the real sprite drawing through view.drawSprite. It paints nothing, so the
// pixel checks see just the background, band and caption. The animation code is copied out of its
// pointer, since the view may reuse that variable for the next frame.
void RecordSprite(int heroine, DungeonSession* session, Player* player, int* animCode, int*, int direction,
                  int strength, int, int* output, double x, double y, double scale) {
    g_sprites.push_back({heroine, *animCode, direction, strength, x, y, scale,
                         session == nullptr && player == nullptr && output == nullptr});
}

class StartOfPlayViewTest : public LoadingViewsTest {
protected:
    void SetUp() override {
        LoadingViewsTest::SetUp();
        g_sprites.clear();
        InitVoiceSlots();
    }
    void TearDown() override {
        // The sounds go before the base class tears down what the fixture set up, the reverse of
        // the order in SetUp.
        ReleaseSoundTable();
        LoadingViewsTest::TearDown();
    }
    // A started view with its sprites ready (heroine 2 has none to load).
    void StartReady(LOADVIEW4& view) {
        view.drawSprite = &RecordSprite;
        view.Start(2, 1);
        ASSERT_EQ(view.spritesReady, 1);
        // Heroine 2 was needed just to get through Start without sprite files. From here on the
        // view runs as heroine 0, whose voice file one test provides, with a plain block as its
        // caption.
        view.heroine = 0;
        view.captionImage = Solid(218, 62, kCaption);
    }
    static void DrawAt(LOADVIEW4& view, int t) {
        view.counter = t - 1;
        ASSERT_TRUE(StepDue(view));
        ASSERT_EQ(view.counter, t);
    }
    static bool RowBlack(int y) { return CountColour(0, y, 640, y + 1, kBlack) == 640; }
};
}  // namespace

TEST_F(StartOfPlayViewTest, StartCapturesBlursAndLoadsTheSpritesWithItselfAsTheView) {
    WritePicture("graphic/O_load/4_lets.png", 218, 62, kCaption);
    FillScreen(kWhite);
    LOADVIEW4 view;
    view.drawSprite = &RecordSprite;
    // A negative remainder makes frames due at once, so the test does not depend on how long the
    // load takes.
    FrameTiming.WaitRemainder = -12000;  // every Step inside the load draws a frame
    view.Start(0, 1);
    EXPECT_EQ(view.spritesReady, 1);
    EXPECT_FALSE(Deleted(view.captionImage));
    // The sprite loader stepped the view (held at 50 until the sprites were ready).
    EXPECT_EQ(view.counter, 50);
    EXPECT_NE(PlayerSpriteHandles.run[0][0], -1);
    EXPECT_NE(PlayerSpriteHandles.ya[0], -1);
    // The capture holds the screen as it was; the blur is a darker copy.
    SetDrawTargetScreen(-2);
    DrawGraphAt(0, 0, WorkScreen, 0);
    EXPECT_EQ(PixelAt(320, 240), kWhite);
    DrawGraphAt(0, 0, WorkScreenAlpha, 0);
    const Rgb blurred = PixelAt(320, 240);
    // The captured screen is white all over, and blurring alone would leave it at 255. A value
    // below that shows the darkening, and one above 100 that the picture is still visible.
    EXPECT_GT(blurred.r, 100);
    EXPECT_LT(blurred.r, 255);
}

TEST_F(StartOfPlayViewTest, CountWaitsAtFiftyForTheSprites) {
    LOADVIEW4 view;
    StartReady(view);
    view.spritesReady = 0;
    for (int c : {49, 50, 51, 80}) {
        // Counts beyond the limit are pulled back as well: from 79 the Step ends at 50, not at 80.
        view.counter = c - 1;
        ASSERT_TRUE(StepDue(view));
        EXPECT_EQ(view.counter, std::min(c, 50)) << c;
    }
    view.spritesReady = 1;
    ASSERT_TRUE(StepDue(view));
    EXPECT_EQ(view.counter, 51);
}

TEST_F(StartOfPlayViewTest, BandOpensToRows164To287AndStays) {
    // White before Start, which captures the screen. The background around the band is then not
    // black, and RowBlack can find the band's edges.
    FillScreen(kWhite);
    LOADVIEW4 view;
    StartReady(view);
    for (int t : {35, 36, 100, 149, 150, 300}) {
        DrawAt(view, t);
        EXPECT_FALSE(RowBlack(163)) << t;
        for (int y = 164; y < 288; ++y) {
            // The caption is 62 rows high, 185 to 246, and covers part of the band from count 150
            // on.
            if (y >= 185 && y < 247 && t >= 150) continue;  // the caption
            ASSERT_TRUE(RowBlack(y)) << t << " row " << y;
        }
        EXPECT_FALSE(RowBlack(288)) << t;
    }
    DrawAt(view, 1);  // narrow at first, about the line y = 226
    EXPECT_FALSE(RowBlack(220));
    EXPECT_TRUE(RowBlack(225));
}

TEST_F(StartOfPlayViewTest, RunsInThenPosesCallsOutOnceAndShowsTheCaption) {
    folder_.Write("sound/vo/0lets.ogg", FixtureBytes("kit/effect_tone.ogg"));
    LOADVIEW4 view;
    StartReady(view);
    view.counter = 34;
    std::vector<int> voiceAt;
    int slot = VoiceSlots[0];
    for (int t = 35; t <= 300; ++t) {
        g_sprites.clear();
        ASSERT_TRUE(StepDue(view));
        ASSERT_EQ(view.counter, t);
        ASSERT_EQ(g_sprites.size(), 1u);
        const SpriteCall& s = g_sprites[0];
        EXPECT_TRUE(s.noSession);
        EXPECT_EQ(s.y, 257);
        EXPECT_EQ(s.scale, 1.0);
        EXPECT_EQ(s.direction, 0);
        EXPECT_EQ(s.strength, 255);
        if (t < 150) {
            // The run covers 508 pixels in 115 counts: x is 660 at count 35, about 156.4 at 149,
            // and would reach 152 at 150, where the pose stands. So there is no jump between the
            // two.
            EXPECT_DOUBLE_EQ(s.x, 660 - (t - 35) / 115.0 * 508) << t;
            EXPECT_EQ(s.animCode, LOADVIEW4::kRunCode + t - 35);
            EXPECT_NE(PixelAt(317, 216), kCaption) << t;
        } else {
            EXPECT_EQ(s.x, 152) << t;
            EXPECT_EQ(s.animCode, LOADVIEW4::kPoseCode + t - 150);
            EXPECT_EQ(PixelAt(317, 216), kCaption) << t;
        }
        // A changed handle in slot 0 means a voice was loaded. Collecting the counts shows both
        // when it happened and that it happened once.
        if (VoiceSlots[0] != slot) voiceAt.push_back(t);
        slot = VoiceSlots[0];
    }
    EXPECT_EQ(voiceAt, (std::vector<int>{150}));
}

TEST_F(StartOfPlayViewTest, WithFrameSkipTwoTheCountReaches450After225DueFrames) {
    FrameTiming.FrameSkip = 2;
    FrameTiming.DrawInterval = 2;  // as the title's last frame decided it
    LOADVIEW4 view;
    StartReady(view);
    const int presents = kit::testing::PresentCount();
    int due = 0;
    while (view.counter < 450 && due < 1000) {
        const int before = view.counter;
        ASSERT_TRUE(StepDue(view));
        // A Step that leaves the count alone was not due and is left out. The limit of 1000 in the
        // loop ends the test if the count ever sticks.
        if (view.counter != before) ++due;
        ASSERT_EQ((view.counter - before) % 2, 0);
    }
    EXPECT_EQ(view.counter, 450);
    EXPECT_EQ(due, 225);
    const int presented = kit::testing::PresentCount() - presents;
    // The count moves by 2 per due frame, so 450 takes 225 of them. Every second one is presented,
    // which gives 112 or 113 depending on where the alternation starts.
    EXPECT_GE(presented, 112);
    EXPECT_LE(presented, 113);
}

TEST_F(StartOfPlayViewTest, FadesEverythingOverTheSceneFrame) {
    LOADVIEW4 view;
    StartReady(view);
    // Filled after StartReady because Start writes the blur itself and would overwrite it. White
    // fading over white changes nothing, so the pixels below depend on band and caption alone.
    FillGraphColor(WorkScreenAlpha, 255, 255, 255);  // a white blur: the band shows alone
    // Past 150, so the fade begins from the pose with its caption, not from the run.
    view.counter = 400;
    view.End();
    struct Case {
        int c, strength;
    };
    // The strength is 255 · (40 + c) / 40, rounded down: 38/40 gives 242, 19/40 gives 121, and -40
    // gives 0, where the sprite is still drawn once.
    for (const Case k : {Case{-2, 242}, Case{-21, 121}, Case{-40, 0}}) {
        FillScreen(kWhite);
        g_sprites.clear();
        view.counter = k.c + 1;
        ASSERT_TRUE(view.Step());  // over the scene's frame: always due
        ASSERT_EQ(view.counter, k.c);
        ASSERT_EQ(g_sprites.size(), 1u);
        EXPECT_EQ(g_sprites[0].strength, k.strength);
        EXPECT_EQ(g_sprites[0].x, 152);
        // The band at that strength over white.
        EXPECT_NEAR(PixelAt(20, 200).r, 255 - k.strength, 1) << k.c;
        // The caption, too, over the band.
        const int band = 255 - k.strength;
        // The caption blends over the already faded band. At -21 the band reads 134, so the result
        // is (134 · 134 + 240 · 121) / 255 = 184. Two blends round twice, hence the tolerance of
        // 2.
        EXPECT_NEAR(PixelAt(317, 216).r, (band * (255 - k.strength) + kCaption.r * k.strength) / 255, 2) << k.c;
    }
    const int presents = kit::testing::PresentCount();
    int frames = 0;
    view.counter = -1;
    while (view.counter > -41) {
        ASSERT_TRUE(view.Step());
        ++frames;
    }
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(kit::testing::PresentCount(), presents);
}

TEST_F(StartOfPlayViewTest, ClosingTheWindowDuringTheSpriteLoadLeavesTheCountAtFifty) {
    LOADVIEW4 view;
    view.drawSprite = &RecordSprite;
    // Requested before Start, so the sprite load inside it breaks off and spritesReady stays 0.
    kit::testing::RequestClose();
    FrameTiming.WaitRemainder = -12000;
    view.Start(0, 1);
    EXPECT_EQ(view.spritesReady, 0);
    for (int i = 0; i < 100; ++i) {
        if (!StepDue(view)) break;
    }
    // Once the window is closing, Step keeps returning false. The count cannot have passed 50,
    // because the sprites never became ready.
    EXPECT_FALSE(StepDue(view));
    EXPECT_LE(view.counter, 50);
}
