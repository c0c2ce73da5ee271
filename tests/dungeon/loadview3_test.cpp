// The farewell screen: the clock wipe, the farewell voice at the volume saved
// before the silence, the flat disc of reduced effects and the hand-over of
// the frames to the title.
#include "../core/services_test_helpers.h"
#include "core/bgm.h"
#include "core/sound_loading.h"
#include "core/sound_objects.h"
#include "dungeon/loading_views.h"
#include "kit/mask_plane.h"
#include "kit/sound_testing.h"
#include "kit/system.h"
#include "loading_views_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
class LeavingViewTest : public LoadingViewsTest {
protected:
    void SetUp() override {
        LoadingViewsTest::SetUp();
        NOWCHARACTER = 0;
        InitVoiceSlots();
    }
    void TearDown() override {
        kit::testing::CaptureAudio(false);
        ReleaseSoundTable();
        LoadingViewsTest::TearDown();
    }
    // Over the play scene (SceneSelect 1) every Step draws one count; the
    // scene's frame is white. Steps until the view has drawn count c.
    static void DrawOverSceneAt(LOADVIEW3& view, int c) {
        FillScreen(kWhite);
        view.counter = c - 1;
        ASSERT_TRUE(view.Step());
        ASSERT_EQ(view.counter, c);
    }
    // The black pixels of [x1, x2) × [y1, y2) away from the disc, which the
    // test leaves without pictures.
    static int BlackAwayFromDisc(int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += PixelAt(x, y) == kBlack;
        return n;
    }
};
}  // namespace

TEST_F(LeavingViewTest, ClockWipeCoversTheScreenQuadrantByQuadrant) {
    LOADVIEW3 view;
    view.Start(0, 0);
    // 120: only a line straight up from the centre.
    DrawOverSceneAt(view, 120);
    EXPECT_EQ(BlackAwayFromDisc(0, 0, 640, 200), 200);
    for (int y = 0; y < 200; ++y) ASSERT_EQ(PixelAt(468, y), kBlack) << y;
    // 130: the quadrant right of x 468 and above y 327, exactly.
    DrawOverSceneAt(view, 130);
    EXPECT_EQ(CountColour(468, 0, 640, 327, kBlack), Area(468, 0, 640, 327));
    EXPECT_EQ(CountColour(0, 0, 468, 200, kWhite), Area(0, 0, 468, 200));
    EXPECT_EQ(CountColour(0, 440, 640, 480, kWhite), Area(0, 440, 640, 480));
    EXPECT_EQ(PixelAt(467, 100), kWhite);
    EXPECT_EQ(PixelAt(600, 327), kWhite);
    // 159: three quadrants and all of the fourth but a wedge of 9° left of
    // 12 o'clock (some 52 pixels wide at the top).
    DrawOverSceneAt(view, 159);
    EXPECT_EQ(CountColour(468, 0, 640, 327, kBlack), Area(468, 0, 640, 327));
    EXPECT_EQ(CountColour(468, 440, 640, 480, kBlack), Area(468, 440, 640, 480));
    EXPECT_EQ(CountColour(0, 327, 350, 480, kBlack), Area(0, 327, 350, 480));
    const int left = CountColour(0, 0, 468, 200, kWhite);
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 9000);
    EXPECT_EQ(PixelAt(467, 0), kWhite);
    EXPECT_EQ(PixelAt(420, 0), kWhite);
    EXPECT_EQ(PixelAt(410, 0), kBlack);
    EXPECT_EQ(PixelAt(300, 100), kBlack);
    // 160 and on: all of it.
    for (int c : {160, 161, 300}) {
        DrawOverSceneAt(view, c);
        EXPECT_EQ(CountColour(0, 0, 640, 200, kBlack), Area(0, 0, 640, 200)) << c;
        EXPECT_EQ(CountColour(0, 0, 350, 480, kBlack), Area(0, 0, 350, 480)) << c;
    }
}

TEST_F(LeavingViewTest, SilencesTheGameAndSaysFarewellOnceAtTheSavedVolume) {
    folder_.Write("sound/vo/0bye.ogg", FixtureBytes("kit/effect_tone.ogg"));
    VoiceVolume = SeVolume = 200;
    LOADVIEW3 view;
    view.Start(0, 0);
    EXPECT_EQ(VoiceVolume, 0);
    EXPECT_EQ(SeVolume, 0);
    EXPECT_EQ(view.savedVoiceVolume, 200);
    EXPECT_EQ(view.counter, 0);
    kit::testing::CaptureAudio(true);
    std::vector<int> loadedAt;
    int slot = VoiceSlots[0];
    for (int c = 1; c <= 60; ++c) {
        ASSERT_TRUE(view.Step());
        ASSERT_EQ(view.counter, c);
        if (VoiceSlots[0] != slot) loadedAt.push_back(c);
        slot = VoiceSlots[0];
    }
    EXPECT_EQ(loadedAt, (std::vector<int>{30}));
    EXPECT_TRUE(view.voicePlayed);
    // Heard although the voices are silenced.
    kit::testing::TakeCapturedAudio();
    for (int i = 0; i < 4; ++i) ProcessWindowMessages();
    const std::vector<float> samples = kit::testing::TakeCapturedAudio();
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.01f);
}

TEST_F(LeavingViewTest, ReducedEffectsDrawAFlatDiscWithoutTheMaskScreen) {
    WriteMask("graphic/O_load/3_circlemask.png", 222, false);
    auto& plane = kit::detail::GetMaskPlane();
    for (int reduced : {1, 0}) {
        EffectsReduced = static_cast<uint8_t>(reduced);
        MaskScreenUsers = 0;
        LOADVIEW3 view;
        view.Start(0, 0);
        EXPECT_EQ(view.discMask == -1, reduced == 1);
        for (int c = 1; c <= 45; ++c) ASSERT_TRUE(view.Step());
        EXPECT_EQ(plane.exists, reduced == 0);
        EXPECT_EQ(MaskScreenUsers, reduced ? 0 : 1);
        EXPECT_EQ(PixelAt(540, 380) == (Rgb{251, 189, 172}), reduced == 1);
        EndMaskScreen();
    }
    MaskScreenUsers = 0;
}

TEST_F(LeavingViewTest, TheDiscIsWhiteForTheFirstSixCounts) {
    LOADVIEW3 view;
    view.Start(0, 0);
    DrawOverSceneAt(view, 5);
    FillScreen(kBlack);
    view.counter = 4;
    ASSERT_TRUE(view.Step());
    EXPECT_EQ(PixelAt(540, 380), kWhite);
    EXPECT_EQ(PixelAt(468 + 111, 327), kBlack);
}

TEST_F(LeavingViewTest, StartedAtTheTitleItPresentsItsOwnFrames) {
    SceneSelect = 0;
    LOADVIEW3 view;
    view.Start(0, 0);
    EXPECT_TRUE(view.ownFrames);
    const int presents = kit::testing::PresentCount();
    ASSERT_TRUE(view.Step());  // not due yet: at most one frame every 12 ms
    EXPECT_EQ(kit::testing::PresentCount(), presents);
    EXPECT_EQ(view.counter, 0);
    ASSERT_TRUE(StepDue(view));
    EXPECT_EQ(kit::testing::PresentCount(), presents + 1);
    EXPECT_EQ(view.counter, 1);
}

TEST_F(LeavingViewTest, WhenTheTitleIsSelectedThePicturesAreLoadedAgainOnce) {
    WritePicture("graphic/O_load/3_circle.png", 222, 222, kWhite);
    WriteMask("graphic/O_load/3_circlemask.png", 222, false);
    LOADVIEW3 view;
    view.Start(1, 0);
    EXPECT_FALSE(view.ownFrames);
    ASSERT_FALSE(Deleted(view.discImage));
    const int presents = kit::testing::PresentCount();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(view.Step());
    EXPECT_EQ(kit::testing::PresentCount(), presents);
    // The title starts: everything is released.
    SceneSelect = 0;
    ReleaseAllResources();
    ASSERT_TRUE(Deleted(view.discImage));
    ASSERT_TRUE(view.Step());  // not due: nothing happens yet
    EXPECT_FALSE(view.ownFrames);
    ASSERT_TRUE(StepDue(view));
    EXPECT_TRUE(view.ownFrames);
    EXPECT_FALSE(Deleted(view.discImage));
    EXPECT_NE(view.discMask, -1);
    EXPECT_EQ(kit::testing::PresentCount(), presents + 1);
    const int disc = view.discImage;
    ASSERT_TRUE(StepDue(view));
    EXPECT_EQ(view.discImage, disc);
    EXPECT_EQ(kit::testing::PresentCount(), presents + 2);
}
