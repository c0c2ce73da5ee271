// One picture drawn at several places in one pass gives exactly the pixels
// of one plain draw per place, in every blend state, at the edges and beyond.
#include "draw_test_util.h"

#include "kit/draw_graph.h"
#include "kit/graph.h"
#include "kit/mask.h"

#include <random>
#include <vector>

namespace {
std::vector<uint32_t> Noise(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> p(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (uint32_t& v : p) v = static_cast<uint32_t>(random());
    return p;
}

// Draws the noisy picture at the places onto a noisy back buffer both ways
// and compares every pixel.
class GraphEachTest : public drawtest::DrawTest {
protected:
    void Compare(int picture, const std::vector<GraphPlace>& places, int transparent = 0) {
        const std::vector<uint32_t> start = Noise(640, 480, 7);
        kit::BackBuffer().pixels = start;
        for (const GraphPlace& p : places) DrawGraphAt(p.x, p.y, picture, transparent);
        const std::vector<uint32_t> expected = kit::BackBuffer().pixels;
        kit::BackBuffer().pixels = start;
        EXPECT_EQ(DrawGraphAtEach(places, picture, transparent), 0);
        const std::vector<uint32_t>& actual = kit::BackBuffer().pixels;
        size_t differing = 0;
        for (size_t i = 0; i < actual.size(); ++i) differing += actual[i] != expected[i];
        EXPECT_EQ(differing, 0u);
    }
};

// The offsets of the screen blur, and places cut by every edge or outside.
const std::vector<GraphPlace> kBlurPlaces = {{6, 0},  {0, 6},  {-6, 0}, {-1, -6}, {4, 0},  {0, 4},  {-5, 0}, {-1, -5},
                                             {3, 0},  {0, 3},  {-3, 0}, {-1, -3}, {1, 0},  {0, 1},  {-2, 0}, {-1, -2}};
const std::vector<GraphPlace> kScattered = {{-20, -7}, {600, 470}, {5, 3}, {630, -10}, {-15, 460}, {700, 0},
                                            {0, -900}, {311, 200}, {312, 201}, {2, 2}};
}  // namespace

TEST_F(GraphEachTest, FaintBlendsOfAFullScreenPictureMatchSeparateDraws) {
    const int picture = drawtest::MakeGraph(640, 480, Noise(640, 480, 1), false);
    for (int strength : {1, 13, 64, 127}) {
        SCOPED_TRACE(strength);
        SetBlendMode(1, strength);
        Compare(picture, kBlurPlaces);
    }
    DeleteGraphHandle(picture);
}

TEST_F(GraphEachTest, PlacesWhoseEdgesFallFarApartMatchSeparateDraws) {
    // Wide and narrow stretches at the ends of rows, edges off either side,
    // and a picture narrower than the screen whose copies leave columns bare.
    const std::vector<GraphPlace> spread = {{-40, 3}, {0, 0}, {25, -2}, {-3, 7}, {90, 0}, {-130, 1}, {17, 2}};
    const int full = drawtest::MakeGraph(640, 480, Noise(640, 480, 4), false);
    const int narrow = drawtest::MakeGraph(101, 60, Noise(101, 60, 5), false);
    const std::vector<GraphPlace> near = {{500, 10}, {507, 12}, {470, 9}, {560, 14}, {-20, 11}, {-60, 10}};
    SetBlendMode(1, 13);
    Compare(full, spread);
    Compare(narrow, near);
    Compare(narrow, spread);
    DeleteGraphHandle(full);
    DeleteGraphHandle(narrow);
}

TEST_F(GraphEachTest, SmallPicturesAtScatteredPlacesMatchSeparateDraws) {
    // Widths that leave every remainder of the vector blocks.
    for (int w : {1, 3, 7, 37, 45}) {
        SCOPED_TRACE(w);
        const int picture = drawtest::MakeGraph(w, 23, Noise(w, 23, 2), false);
        SetBlendMode(1, 13);
        Compare(picture, kScattered);
        DeleteGraphHandle(picture);
    }
}

TEST_F(GraphEachTest, OtherBlendStatesDrawPlaceByPlace) {
    const int picture = drawtest::MakeGraph(45, 23, Noise(45, 23, 3), true);
    const std::vector<GraphPlace> many(70, GraphPlace{3, 4});   // more than one group of places
    SetBlendMode(1, 13);
    Compare(picture, many);
    Compare(picture, kScattered, 1);   // its own transparency
    SetBlendMode(1, 200);
    Compare(picture, kScattered);
    SetBlendMode(2, 13);
    Compare(picture, kScattered);
    SetBlendMode(1, 13);
    SetDrawTint(255, 128, 255);
    Compare(picture, kScattered);
    SetDrawTint(255, 255, 255);
    StartMaskScreen();
    ClearMaskScreen(1);
    Compare(picture, kScattered);
    EndMaskScreen();
    EXPECT_EQ(DrawGraphAtEach(kScattered, -1, 0), -1);
    DeleteGraphHandle(picture);
}

TEST_F(GraphEachTest, DrawingAScreenOntoItselfAndOntoAlphaScreens) {
    const int screen = CreateDrawableScreen(64, 48, 0);
    const int alphaScreen = CreateDrawableScreen(64, 48, 1);
    const int picture = drawtest::MakeGraph(30, 20, Noise(30, 20, 4), false);
    SetBlendMode(1, 13);
    for (int target : {screen, alphaScreen}) {
        for (int source : {picture, screen}) {
            SetDrawTargetScreen(target);
            FillGraphColor(target, 10, 200, 30);
            for (const GraphPlace& p : kBlurPlaces) DrawGraphAt(p.x, p.y, source, 0);
            const std::vector<uint32_t> expected = kit::CurrentTarget().pixels;
            FillGraphColor(target, 10, 200, 30);
            DrawGraphAtEach(kBlurPlaces, source, 0);
            EXPECT_EQ(kit::CurrentTarget().pixels, expected) << target << " " << source;
        }
    }
    SetDrawTargetScreen(-2);
    for (int h : {screen, alphaScreen, picture}) DeleteGraphHandle(h);
}
