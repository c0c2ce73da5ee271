// The picture viewer through the real frame loop: EndFrame with the virtual
// clock, scripted keys set from the message pump, frames read as presented.
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "event/picture_viewer.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/folders.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/input.h"
#include "kit/soft_image.h"
#include "kit/surface.h"
#include "kit/testing.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
struct Scroll {
    int x, y;
    bool operator==(const Scroll&) const = default;
};

class PictureViewerTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        MakeStandardColours();
        InitFrameTiming();
        InitInput();
        SceneSelect = 0;
    }
    void TearDown() override {
        kit::testing::ReleaseAllKeys();
        SceneSelect = 0;
        HeadlessKitTest::TearDown();
    }

    // A picture whose every pixel names its place: red x & 255, green
    // y & 255, blue 50 × (x >> 8) + 10 × (y >> 8). Saved under graphic/S.
    std::string GradientPicture(const std::string& name, int w, int h) {
        const int g = CreateDrawableScreen(w, h, 0);
        SetDrawTargetScreen(g);
        SetBlendMode(2, 255);
        for (int x = 0; x < w; ++x) DrawRectShape(x, 0, x + 1, h, PackColor(x & 255, 0, 50 * (x >> 8)), 1);
        for (int y = 0; y < h; ++y) DrawRectShape(0, y, w, y + 1, PackColor(0, y & 255, 10 * (y >> 8)), 1);
        SetBlendMode(0, 255);
        SetDrawTargetScreen(-2);
        std::filesystem::create_directories(folder_.path() / "graphic" / "S");
        SaveGraphPng(g, (folder_.str() + "/graphic/S/" + name).c_str());
        DeleteGraphHandle(g);
        return "graphic\\S\\" + name;
    }
    // The picture place shown at screen (sx, sy); {-1, -1} for black.
    static Scroll PlaceAt(int sx, int sy) {
        const uint32_t p = kit::BackBuffer().At(sx, sy);
        const int r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
        if ((p & 0xFFFFFF) == 0) return {-1, -1};
        return {r + 256 * (b / 50), g + 256 * (b % 50 / 10)};
    }

    // Keys for each frame (called after the frame's input was read, so keys
    // set here act in the next one) and the frames seen as presented.
    struct Run {
        bool result = false;
        std::vector<Scroll> topLeft;  // picture place at screen (0, 0), per presented frame
        std::vector<uint32_t> probe;  // the probe pixel, per presented frame
        int zReadAtPresent = -1;      // PresentCount when Z was read
        int presentsAtEnd = 0;
        int presentsAtStart = 0;
    };
    Run View(const std::string& path, const char* options, std::function<void(int)> keys, int zFrame,
             int probeX = 0, int probeY = 0) {
        Run run;
        run.presentsAtStart = kit::testing::PresentCount();
        int lastPresent = run.presentsAtStart;
        kit::testing::SetMessagePumpHook([&](int call) {
            const int presents = kit::testing::PresentCount();
            if (presents != lastPresent) {
                // Screen (1, 1) rather than (0, 0): picture (0, 0) is black.
                const Scroll s = PlaceAt(1, 1);
                run.topLeft.push_back(s.x < 0 ? s : Scroll{s.x - 1, s.y - 1});
                run.probe.push_back(kit::BackBuffer().At(probeX, probeY) & 0xFFFFFF);
                lastPresent = presents;
            }
            if (call == zFrame + 1) run.zReadAtPresent = presents;
            kit::testing::ReleaseAllKeys();
            keys(call);
            if (call == zFrame) kit::testing::SetKey(KEY_Z, true);
        });
        run.result = ShowScrollPicture(path.c_str(), options);
        kit::testing::SetMessagePumpHook(nullptr);
        run.presentsAtEnd = kit::testing::PresentCount();
        return run;
    }
    static void Hold(std::initializer_list<int> keys) {
        for (int k : keys) kit::testing::SetKey(k, true);
    }
};
}  // namespace

TEST_F(PictureViewerTest, SmallPictureStandsCentredAndDoesNotScroll) {
    const std::string path = GradientPicture("small.png", 320, 200);
    const Run run = View(path, "", [](int) { Hold({KEY_RIGHT, KEY_DOWN}); }, 30, 160, 140);
    EXPECT_TRUE(run.result);
    ASSERT_GE(run.probe.size(), 25u);
    for (uint32_t p : run.probe) EXPECT_EQ(p, 0u);  // picture (0, 0) is black: red, green, blue all 0
    // Its neighbours show the picture's first row and column, every frame.
    EXPECT_EQ(PlaceAt(161, 140), (Scroll{1, 0}));
    EXPECT_EQ(PlaceAt(160 + 319, 140 + 199), (Scroll{319, 199}));
    EXPECT_EQ(PlaceAt(159, 150), (Scroll{-1, -1}));
    EXPECT_EQ(PlaceAt(480, 150), (Scroll{-1, -1}));
}

TEST_F(PictureViewerTest, LargePictureScrollsToItsBounds) {
    const std::string path = GradientPicture("large.png", 1280, 960);
    // Right and Down held from the first frame to frame 400, then Z.
    const Run run = View(path, "", [](int call) {
        if (call < 400) Hold({KEY_RIGHT, KEY_DOWN});
    }, 410);
    EXPECT_TRUE(run.result);
    ASSERT_GT(run.topLeft.size(), 400u);
    EXPECT_EQ(run.topLeft[1], (Scroll{0, 0}));  // the frame before any key: the top-left corner
    EXPECT_EQ(run.topLeft[2], (Scroll{3, 3}));
    Scroll farthest{0, 0};
    for (const Scroll& s : run.topLeft) {
        farthest.x = std::max(farthest.x, s.x);
        farthest.y = std::max(farthest.y, s.y);
    }
    EXPECT_EQ(farthest, (Scroll{639, 479}));
    EXPECT_EQ(run.topLeft.back(), (Scroll{639, 479}));
    // The last column and row lie just beyond the screen's edges.
    EXPECT_EQ(PlaceAt(639, 479), (Scroll{1278, 958}));
}

TEST_F(PictureViewerTest, LeftAndRightTogetherStayPut) {
    const std::string path = GradientPicture("large.png", 1280, 960);
    const Run run = View(path, "", [](int call) {
        if (call < 20) Hold({KEY_RIGHT});
        else if (call < 40) Hold({KEY_LEFT, KEY_RIGHT});
        else if (call < 50) Hold({KEY_LEFT, KEY_UP});
    }, 60);
    ASSERT_GT(run.topLeft.size(), 55u);
    EXPECT_EQ(run.topLeft[20], (Scroll{57, 0}));
    EXPECT_EQ(run.topLeft[21], (Scroll{57, 0}));
    EXPECT_EQ(run.topLeft[40], (Scroll{57, 0}));
    EXPECT_EQ(run.topLeft[50], (Scroll{27, 0}));  // Left moves; Up stops at 0
}

TEST_F(PictureViewerTest, ClosingWithAndWithoutTheFadeOut) {
    const std::string path = GradientPicture("small.png", 320, 200);
    const Run plain = View(path, "s", [](int) {}, 10);
    EXPECT_TRUE(plain.result);
    EXPECT_EQ(plain.presentsAtEnd, plain.zReadAtPresent);  // returns in the frame Z is pressed

    const Run faded = View(path, "xEx", [](int) {}, 10, 200, 200);
    EXPECT_TRUE(faded.result);
    EXPECT_EQ(faded.presentsAtEnd - faded.zReadAtPresent, 60);
    // The box grows from clear to nearly black over the 60 closing frames.
    const size_t first = faded.probe.size() - 60;
    const uint32_t shown = faded.probe[first - 1];
    EXPECT_EQ(faded.probe[first], shown);
    EXPECT_LT(faded.probe[first + 59] & 0xFF, (shown & 0xFF) / 10 + 1);
    EXPECT_LT(faded.probe[first + 30] & 0xFF00, shown & 0xFF00);

    // X and Esc close as Z does.
    for (int key : {KEY_X, KEY_ESCAPE}) {
        const Run other = View(path, "", [key](int call) {
            if (call == 5) Hold({key});
        }, 1000);
        EXPECT_TRUE(other.result);
        EXPECT_LT(other.presentsAtEnd - other.presentsAtStart, 10);
    }
}

TEST_F(PictureViewerTest, FadeInFromBlack) {
    const std::string path = GradientPicture("small.png", 320, 200);
    const Run run = View(path, "S", [](int) {}, 80, 300, 200);
    ASSERT_GT(run.probe.size(), 63u);
    // probe[0] is the frame presented before the viewer drew; then t = 0 … 59.
    EXPECT_EQ(run.probe[1], 0u);
    const uint32_t shown = run.probe[62];
    EXPECT_NE(shown, 0u);
    EXPECT_NE(run.probe[60], shown);  // t = 59: a faint box
    EXPECT_EQ(run.probe[61], shown);  // t = 60: clear
}

TEST_F(PictureViewerTest, MissingPictureAndCloseRequest) {
    int pumps = 0;
    kit::testing::SetMessagePumpHook([&](int) { ++pumps; });
    const int before = kit::testing::PresentCount();
    EXPECT_TRUE(ShowScrollPicture("graphic\\S\\none.png", "SE"));
    EXPECT_TRUE(ShowScrollPicture("..\\outside.png", ""));
    EXPECT_EQ(kit::testing::PresentCount(), before);
    EXPECT_EQ(pumps, 0);
    kit::testing::SetMessagePumpHook(nullptr);

    const std::string path = GradientPicture("small.png", 320, 200);
    for (int closeAt : {1, 5}) {
        const int marker = CreateDrawableScreen(1, 1, 0);
        kit::testing::SetMessagePumpHook([&](int call) {
            if (call == closeAt) kit::testing::RequestClose();
        });
        EXPECT_FALSE(ShowScrollPicture(path.c_str(), "SE")) << closeAt;
        kit::testing::SetMessagePumpHook(nullptr);
        kit::testing::ResetCloseRequest();
        // The viewer's picture took the next handle and is gone again.
        int w = 0, h = 0;
        EXPECT_EQ(QueryGraphSize(marker + 1, &w, &h), -1);
        const int after = CreateDrawableScreen(1, 1, 0);
        EXPECT_EQ(after, marker + 2);
    }
    // And after a normal close.
    const int marker = CreateDrawableScreen(1, 1, 0);
    View(path, "E", [](int) {}, 3);
    int w = 0, h = 0;
    EXPECT_EQ(QueryGraphSize(marker + 1, &w, &h), -1);
}

TEST_F(PictureViewerTest, SampleMapThroughTheFrameLoop) {
    const std::string root = GAMEDATA_DIR;
    if (!std::filesystem::exists(root + "/graphic/.placeholders")) GTEST_SKIP() << "placeholders not generated";
    kit::SetGameFolder(root);
    const int soft = LoadSoftImageFile("graphic\\S\\sample_map.jpg");
    ASSERT_NE(soft, -1);
    int r = 0, g = 0, b = 0, a = 0;
    GetSoftImagePixel(soft, 639, 479, &r, &g, &b, &a);
    DeleteSoftImage(soft);
    const uint32_t corner = static_cast<uint32_t>(r << 16 | g << 8 | b);
    // Right held 300 frames, Down 200, then Z.
    const Run run = View("graphic\\S\\sample_map.jpg", "SE", [](int call) {
        if (call < 300) Hold({KEY_RIGHT});
        else if (call < 500) Hold({KEY_DOWN});
    }, 510);
    EXPECT_TRUE(run.result);
    ASSERT_GT(run.probe.size(), 61u);
    EXPECT_EQ(run.probe[run.probe.size() - 61], corner);  // the last frame before closing
    EXPECT_EQ(run.presentsAtEnd - run.zReadAtPresent, 60);
}
