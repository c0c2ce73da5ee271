// The decorative effects: focus lines, the sweat spray's drop lives, frame
// determinism and a golden capture of states 128-132. The golden picture is
// written anew only on purpose: run with POMURA_UPDATE_GOLDEN=1 after a
// deliberate change, look at it, and commit it.
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "event/ev_picture_draw.h"
#include "event/event_system.h"
#include "kit/draw_shape.h"
#include "kit/image_load.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {
// Draws the decorative effects with images and random numbers that are the same on every run, then
// checks them against positions worked out by hand and against a stored picture. What an effect
// shows follows from SceneFrameCount, RandomTable and the picture's own values, so tests set the
// frame, call DrawAll and read pixels. The random table, the images and the frame count are
// globals: SetUp replaces the table before anything is drawn, and TearDown puts it back.
class EvEffectsTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        std::copy(std::begin(RandomTable), std::end(RandomTable), savedRandom);
        // A plain formula in place of the usual contents, because the places of the drops and thus
        // the golden pixels depend on this table.
        for (int i = 0; i < kRandomTableSize; ++i) RandomTable[i] = 7919 * i + 12345;
        events = std::make_unique<EventSystem>();
        // A 4 × 4 grid of 5-pixel cells, image k tinted by its blue.
        for (int k = 0; k < 4; ++k) SyutyusenImages[k] = Grid(k);
        PicSwitchImage = Quadrants(10, 16);
        PicHeartImage = Quadrants(16, 16);
    }
    void TearDown() override {
        // Other tests share the table and must find what was there before.
        std::copy(std::begin(savedRandom), std::end(savedRandom), RandomTable);
        events.reset();
        SceneFrameCount = 0;
        UiDrawingTest::TearDown();
    }
    // Red tells the column, green the row and blue the image: column 1, row 0 of image 2 is (80,
    // 40, 150). No part is ever 0, so no cell is black and taken as transparent.
    static Rgb GridColour(int col, int row, int k) { return {40 * col + 40, 40 * row + 40, 50 * k + 50}; }
    static int Grid(int k) {
        const int g = Solid(20, 20, GridColour(0, 0, k));
        SetDrawTargetScreen(g);
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                const Rgb c = GridColour(col, row, k);
                // Cells meet without a gap: right and bottom edges are exclusive, so column 0
                // covers pixels 0 to 4.
                DrawRectShape(5 * col, 5 * row, 5 * col + 5, 5 * row + 5, PackColor(c.r, c.g, c.b), 1);
            }
        }
        // Back to the screen, or the next draws would go into this image.
        SetDrawTargetScreen(-2);
        return g;
    }
    static int Quadrants(int w, int h) {
        const int g = Solid(w, h, {255, 60, 60});
        SetDrawTargetScreen(g);
        DrawRectShape(w / 2, 0, w, h / 2, PackColor(60, 255, 60), 1);
        DrawRectShape(0, h / 2, w / 2, h, PackColor(60, 60, 255), 1);
        DrawRectShape(w / 2, h / 2, w, h, PackColor(255, 255, 60), 1);
        SetDrawTargetScreen(-2);
        return g;
    }
    EvPicture& Effect(int i, int state, int x, int y, double scale, int flip) {
        EvPicture& p = events->pictures[i];
        SetEvPictureEffect(p, state, x, y, scale, flip);
        return p;
    }
    void DrawAll() {
        ClearDrawTarget();
        // Pictures are drawn in index order, so a higher index lies on top; those not set up are
        // hidden and add nothing.
        for (EvPicture& p : events->pictures) DrawEvPicture(*events, p);
    }

    std::unique_ptr<EventSystem> events;
    int savedRandom[kRandomTableSize] = {};
};
}  // namespace

TEST_F(EvEffectsTest, FocusLinesReachTheFarthestEdgeAndChangeEvery3Frames) {
    Effect(0, kPicSyutyusen, 100, 400, 1.0, 0);
    for (int f = 0; f < 15; ++f) {
        SceneFrameCount = f;
        DrawAll();
        // Frames 0 to 2 use image 0, frames 3 to 5 image 1, and frame 12 starts again: frame 7
        // gives 7 / 3 = 2.
        const int k = (f % 12) / 3;
        // Stretched over (-440, 0)-(640, 800): columns of 270 and rows of 200
        // pixels, the centre at (100, 400).
        EXPECT_EQ(PixelAt(0, 0), GridColour(1, 0, k)) << f;
        // Just left of and above the centre: (99 + 440) / 270 = 1 and 399 / 200 = 1. One pixel
        // further both divisions give 2, so the grid's middle lies exactly on the picture's place.
        EXPECT_EQ(PixelAt(99, 399), GridColour(1, 1, k)) << f;
        EXPECT_EQ(PixelAt(100, 400), GridColour(2, 2, k)) << f;
        // A cell border again: (369 + 440) / 270 is still 2, while 370 gives 810 / 270 = 3.
        EXPECT_EQ(PixelAt(369, 199), GridColour(2, 0, k)) << f;
        EXPECT_EQ(PixelAt(370, 200), GridColour(3, 1, k)) << f;
        EXPECT_EQ(PixelAt(639, 479), GridColour(3, 2, k)) << f;
    }
    // Additive at the fade's strength.
    SceneFrameCount = 0;
    ClearDrawTarget();
    // A dark grey ground tells adding from covering: half of red 80 on top of 10 gives 50, and
    // half of blue 50 gives 35.
    DrawRectShape(0, 0, 640, 480, PackColor(10, 10, 10), 1);
    StartEvPictureFadeIn(events->pictures[0], 2);
    UpdateEvPicture(events->pictures[0]);
    // Drawn directly, because DrawAll would clear the grey ground first.
    DrawEvPicture(*events, events->pictures[0]);
    const Rgb c = PixelAt(0, 0), full = GridColour(1, 0, 0);
    EXPECT_NEAR(c.r, 10 + full.r / 2, 1);
    EXPECT_NEAR(c.b, 10 + full.b / 2, 1);
}

TEST_F(EvEffectsTest, SweatSprayDrawsOnlyLiveDrops) {
    // Drops spread round the place, so each is seen at its own centre.
    for (int n = 0; n < 50; ++n) RandomTable[(n + 53) & 127] = 3 * n;
    // Smaller than the fixture's image, so that neighbouring drops overlap less and one drop's
    // centre is not lit by another.
    PicSwitchImage = Quadrants(4, 4);
    const int X = 320, Y = 240;
    Effect(0, kPicSweat3, X, Y, 2.0, 0);
    // Works out where drop n stands at life e. Its random number is 3n, which picks an angle for x
    // and another for y. The offsets are cut to whole pixels before the scale of 2 is applied.
    auto centre = [&](int n, int e) {
        const int r = 3 * n;
        const double pi = std::numbers::pi;
        const int dx = static_cast<int>(TableCos(2 * pi * (r % 153) / 153.0) * 53.0);
        // The last term grows with the life, so a drop sinks. Drop 1 has r = 3 and at life 17 has
        // come down (3 + 38) × 17 / 20 = 34.
        const int dy = static_cast<int>(46.0 * TableSin(2 * pi * (r % 118) / 118.0) - 24.0 + ((r % 6) + 38) * e / 20);
        return std::pair<int, int>{X + 2 * dx, Y + 2 * dy};
    };
    auto litAt = [](std::pair<int, int> c) {
        return !(PixelAt(c.first, c.second) == Rgb{0, 0, 0});
    };
    // At the scene's start every drop's life is 0 or below: nothing.
    SceneFrameCount = 0;
    DrawAll();
    EXPECT_EQ(LitIn(0, 0, 640, 480), 0);
    // Frame 1: drop 0 alone, at life 1.
    SceneFrameCount = 1;
    DrawAll();
    EXPECT_TRUE(litAt(centre(0, 1)));
    // A single 4 × 4 drop at scale 2 would cover 64 pixels, so the bound rules out a whole spray.
    EXPECT_LT(LitIn(0, 0, 640, 480), 200);
    // Frame 20: drop 0 is past its 19 frames; drops 1 … 6 live.
    SceneFrameCount = 20;
    DrawAll();
    EXPECT_FALSE(litAt(centre(0, 20)));
    // Drop n starts 3n frames late, so at frame 20 its life is 20 - 3n: 17 for drop 1, 2 for drop
    // 6 and already -1 for drop 7.
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(litAt(centre(n, 20 - 3 * n))) << n;
    EXPECT_FALSE(litAt(centre(7, 0)));
    // Frame 88: drops with 88 − 3n mod 68 in 1 … 19.
    SceneFrameCount = 88;
    DrawAll();
    for (int n = 0; n < 50; ++n) {
        // Drop 1 gives 85 % 68 = 17, in its second round. From drop 30 on the remainder is
        // negative, which the test below leaves out. Spent drops are not checked, as a live one
        // may cover their place.
        const int e = (88 - 3 * n) % 68;
        if (e >= 1 && e <= 19) {
            EXPECT_TRUE(litAt(centre(n, e))) << n;
        }
    }
}

TEST_F(EvEffectsTest, SameFrameSamePixelsAndGoldenCapture) {
    Effect(0, kPicSyutyusen, 320, 240, 1.0, 0);
    StartEvPictureFadeIn(events->pictures[0], 4);  // faint lines under the marks
    // One step of four, so the lines are added at a quarter of their strength.
    UpdateEvPicture(events->pictures[0]);
    Effect(1, kPicSweat2, 220, 120, 1.0, 0);
    Effect(2, kPicSweat2, 420, 120, 1.0, 1);
    Effect(3, kPicSweat3, 120, 330, 1.5, 0);
    Effect(4, kPicHeart, 320, 330, 2.0, 1);
    Effect(5, kPicHeart2, 520, 330, 1.5, 0);
    SceneFrameCount = 37;
    DrawAll();
    const std::vector<uint32_t> first = kit::BackBuffer().pixels;
    SceneFrameCount = 38;
    DrawAll();
    // Shows that the comparison below can fail at all. Frames 37 and 38 use the same focus-line
    // image, so the change comes from the other effects.
    EXPECT_NE(kit::BackBuffer().pixels, first);
    SceneFrameCount = 37;
    DrawAll();
    // An ASSERT, because a stored picture means nothing if one frame can be drawn in two ways.
    ASSERT_EQ(kit::BackBuffer().pixels, first);

    const std::string golden = std::string(FIXTURE_DIR) + "/event/golden_effects.png";
    const char* update = std::getenv("POMURA_UPDATE_GOLDEN");
    // Just the value 1 counts, so a variable that is set but empty or 0 does not overwrite the
    // picture.
    if (update && std::string(update) == "1") {
        const int g = CreateDrawableScreen(640, 480, 0);
        GetDrawScreenGraph(0, 0, 640, 480, g);
        ASSERT_EQ(SaveGraphPng(g, golden.c_str()), 0);
        // Ends the test here: a run that writes the picture compares nothing.
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << golden << " (write it with POMURA_UPDATE_GOLDEN=1)";
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    kit::DecodedImage image;
    ASSERT_TRUE(kit::DecodeImage(bytes, image));
    // The loop below reads 640 × 480 pixels from the decoded image, so a wrong size has to stop
    // the test first.
    ASSERT_EQ(image.surface.width, 640);
    ASSERT_EQ(image.surface.height, 480);
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
        // The screen's alpha byte is forced to 255 to match the opaque pixels of the stored
        // picture, so only colours can differ.
        for (int x = 0; x < 640; ++x) differing += (kit::BackBuffer().At(x, y) | 0xFF000000u) != image.surface.At(x, y);
    }
    // Saved only on a difference, so that the two pictures can be looked at side by side.
    if (differing) SaveFramePng("golden_effects_actual.png");
    EXPECT_EQ(differing, 0) << "the effects differ from the golden picture (see golden_effects_actual.png)";
}
