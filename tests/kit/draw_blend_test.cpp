// Known colours per blend mode: destination, source, alpha, strength, tint.
#include "draw_test_util.h"

#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/graph.h"

#include <cctype>
#include <ostream>
#include <string>

namespace {
struct BlendCase {
    const char* name;
    int mode, strength;
    uint32_t dest, source;   // source alpha byte used when `alphaImage`
    bool alphaImage;
    int tint[3];
    uint32_t expected;
};

const BlendCase kCases[] = {
    {"none copies", 0, 10, 0xFF102030, 0xFF405060, false, {255, 255, 255}, 0xFF405060},
    {"none with texel alpha", 0, 10, 0xFF000000, 0x80FF8000, true, {255, 255, 255}, 0xFF804000},
    {"alpha half", 1, 128, 0xFF000000, 0xFFFFFFFF, false, {255, 255, 255}, 0xFF808080},
    {"alpha full", 1, 255, 0xFF102030, 0xFF405060, false, {255, 255, 255}, 0xFF405060},
    {"alpha times texel", 1, 128, 0xFF000000, 0x80FFFFFF, true, {255, 255, 255}, 0xFF404040},
    {"alpha clamps above", 1, 70000, 0xFF102030, 0xFF405060, false, {255, 255, 255}, 0xFF405060},
    {"additive saturates", 2, 255, 0xFF80F010, 0xFF80F010, false, {255, 255, 255}, 0xFFFFFF20},
    {"additive half", 2, 128, 0xFF101010, 0xFF808080, false, {255, 255, 255}, 0xFF505050},
    {"subtractive", 3, 255, 0xFF808080, 0xFF2040FF, false, {255, 255, 255}, 0xFF604000},
    {"subtractive with tint", 3, 255, 0xFF808080, 0xFFFFFFFF, false, {64, 0, 255}, 0xFF408000},
    {"invert white", 9, 255, 0xFF20C0FF, 0xFFFFFFFF, false, {255, 255, 255}, 0xFFDF3F00},
    {"invert yellow band", 9, 255, 0xFF808080, 0xFFFFE800, false, {255, 255, 255}, 0xFF7F7300},
    {"multiply", 11, 255, 0xFF80FF40, 0xFF80FF00, false, {255, 255, 255}, 0xFF40FF00},
    {"multiply weak", 11, 85, 0xFFFFFFFF, 0xFFB16475, false, {255, 255, 255}, 0xFFE5CBD1},
    {"tinted alpha", 1, 255, 0xFF000000, 0xFFFFFFFF, false, {255, 128, 0}, 0xFFFF8000},
    {"tint clamps", 0, 255, 0xFF000000, 0xFFFFFFFF, false, {300, -5, 128}, 0xFFFF0080},
    {"unknown mode draws as none", 5, 128, 0xFF000000, 0xFF405060, false, {255, 255, 255}, 0xFF405060},
};

// How a case shows in test lists: by its content, never by its bytes.
void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << "mode " << c.mode << ", strength " << c.strength << ", tint " << c.tint[0] << " " << c.tint[1] << " "
        << c.tint[2] << (c.alphaImage ? ", texel alpha" : "");
}

class BlendTest : public drawtest::DrawTest {};
class BlendTable : public drawtest::DrawTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTable, PixelMatches) {
    const BlendCase& c = GetParam();
    const int dest = drawtest::MakeGraph(1, 1, {c.dest}, false);
    const int source = drawtest::MakeGraph(1, 1, {c.source}, c.alphaImage);
    DrawGraphAt(3, 4, dest, 0);
    SetBlendMode(c.mode, c.strength);
    SetDrawTint(c.tint[0], c.tint[1], c.tint[2]);
    DrawGraphAt(3, 4, source, c.alphaImage ? 1 : 0);
    EXPECT_TRUE(drawtest::NearColour(drawtest::BackPixel(3, 4), c.expected)) << c.name;
    // The same through the scaled path (a 1 × 1 picture stretched to 2 × 1).
    SetBlendMode(0, 255);
    SetDrawTint(255, 255, 255);
    DrawGraphStretched(10, 4, 12, 5, dest, 0);
    SetBlendMode(c.mode, c.strength);
    SetDrawTint(c.tint[0], c.tint[1], c.tint[2]);
    DrawGraphStretched(10, 4, 12, 5, source, c.alphaImage ? 1 : 0);
    EXPECT_TRUE(drawtest::NearColour(drawtest::BackPixel(11, 4), c.expected)) << c.name;
    DeleteGraphHandle(dest);
    DeleteGraphHandle(source);
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BlendCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(BlendTest, StrengthZeroDrawsNothingInEveryMode) {
    const int white = drawtest::MakeGraph(1, 1, {0xFFFFFFFF}, false);
    for (int mode : {1, 2, 3, 9, 11}) {
        SetBlendMode(mode, -40);
        DrawGraphAt(0, 0, white, 0);
        EXPECT_EQ(drawtest::BackPixel(0, 0), 0xFF000000u) << mode;
    }
}

TEST_F(BlendTest, BlackKeyedOutOnlyForPicturesWithoutAlpha) {
    const int opaque = drawtest::MakeGraph(2, 1, {0xFF000000, 0xFF00FF00}, false);
    const int alpha = drawtest::MakeGraph(2, 1, {0xFF000000, 0x00FFFFFF}, true);
    DrawRectShape(0, 0, 4, 2, PackColor(200, 0, 0), 1);
    DrawGraphAt(0, 0, opaque, 1);
    EXPECT_EQ(drawtest::BackPixel(0, 0), 0xFFC80000u);   // black left out
    EXPECT_EQ(drawtest::BackPixel(1, 0), 0xFF00FF00u);
    DrawGraphAt(0, 1, alpha, 1);
    EXPECT_EQ(drawtest::BackPixel(0, 1), 0xFF000000u);   // opaque black of an alpha picture
    EXPECT_EQ(drawtest::BackPixel(1, 1), 0xFFC80000u);   // alpha 0 left out
    DrawGraphAt(2, 0, opaque, 0);                          // not transparent: black drawn
    EXPECT_EQ(drawtest::BackPixel(2, 0), 0xFF000000u);
}

TEST_F(BlendTest, AlphaDrawableComposesOver) {
    const int screen = CreateDrawableScreen(4, 4, 1);
    ASSERT_EQ(SetDrawTargetScreen(screen), 0);
    ClearDrawTarget();
    const int red = drawtest::MakeGraph(1, 1, {0x80FF0000}, true);
    DrawGraphAt(0, 0, red, 1);
    DrawGraphAt(1, 0, red, 1);
    DrawGraphAt(1, 0, red, 1);
    SetDrawTargetScreen(-2);
    const KitSurface& s = *kit::detail::FindGraph(screen)->surface;
    EXPECT_EQ(s.At(0, 0) >> 24, 0x80u);                   // over a transparent pixel: the source itself
    EXPECT_EQ(s.At(0, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_NEAR(static_cast<int>(s.At(1, 0) >> 24), 0xC0, 1);   // a + dA(1 − a)
    EXPECT_EQ(s.At(2, 0), 0u);
}
}  // namespace

namespace {
// Rows are blended four pixels at a time and the rest one by one: both ways
// give the same pixels for every mode, with and without alpha and tint.
TEST_F(BlendTest, VectorAndSinglePixelPathsAgree) {
    std::vector<uint32_t> texels, backdrop;
    for (uint32_t i = 0; i < 8; ++i) {
        texels.push_back(((i * 37) & 0xFF) << 24 | ((i * 91 + 13) & 0xFF) << 16 | ((i * 53 + 200) & 0xFF) << 8 |
                         ((i * 17) & 0xFF));
        backdrop.push_back(0xFF000000u | ((i * 29 + 7) & 0xFF) << 16 | ((250 - i * 31) & 0xFF) << 8 | ((i * 71) & 0xFF));
    }
    const int row = drawtest::MakeGraph(8, 1, texels, true);
    const int back = drawtest::MakeGraph(8, 1, backdrop, false);
    for (int mode : {0, 1, 2, 3, 9, 11})
        for (int transparent : {0, 1})
            for (bool tint : {false, true}) {
                SetBlendMode(0, 255);
                SetDrawTint(255, 255, 255);
                DrawGraphAt(0, 0, back, 0);
                for (int x = 0; x < 8; ++x) DrawGraphPart(x, 1, x, 0, 1, 1, back, 0, 0);
                SetBlendMode(mode, 170);
                if (tint) SetDrawTint(90, 200, 255);
                DrawGraphAt(0, 0, row, transparent);   // eight pixels: two vector steps
                for (int x = 0; x < 8; ++x) DrawGraphPart(x, 1, x, 0, 1, 1, row, transparent, 0);   // one by one
                for (int x = 0; x < 8; ++x)
                    EXPECT_EQ(drawtest::BackPixel(x, 0), drawtest::BackPixel(x, 1))
                        << "mode " << mode << " transparent " << transparent << " tint " << tint << " x " << x;
            }
}

// Four opaque texels in a row at full strength are copied; the single-pixel
// path, which blends them at coverage 256, gives the same colours.
TEST_F(BlendTest, OpaqueTexelsAtFullStrengthMatchTheSinglePixelPath) {
    const std::vector<uint32_t> texels = {0xFF123456, 0xFFFFFFFF, 0xFF000000, 0xFF80FF01,
                                          0xFF123456, 0x7F808080, 0x00FFFFFF, 0xFE0A0B0C};
    const int row = drawtest::MakeGraph(8, 1, texels, true);
    const int back = drawtest::MakeGraph(8, 1, {0xFF5A6B7C, 0xFF010203, 0xFFFFFFFF, 0xFF000000, 0xFF998877,
                                                0xFF334455, 0xFF102030, 0xFFABCDEF}, false);
    for (int mode : {0, 1}) {
        SetBlendMode(0, 255);
        DrawGraphAt(0, 0, back, 0);
        DrawGraphAt(0, 1, back, 0);
        SetBlendMode(mode, 255);
        DrawGraphAt(0, 0, row, 1);
        for (int x = 0; x < 8; ++x) DrawGraphPart(x, 1, x, 0, 1, 1, row, 1, 0);
        for (int x = 0; x < 8; ++x) EXPECT_EQ(drawtest::BackPixel(x, 0), drawtest::BackPixel(x, 1)) << mode << " " << x;
        EXPECT_EQ(drawtest::BackPixel(1, 0), 0xFFFFFFFFu);
    }
}

// Shapes blend their colour straight onto the row; a picture of that colour
// drawn through the texel rows gives the same pixels, at any width and tint.
TEST_F(BlendTest, ShapesBlendLikePicturesOfTheirColour) {
    std::vector<uint32_t> noise(640 * 480);
    uint32_t seed = 12345;
    for (uint32_t& v : noise) v = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
    const uint32_t colour = 0xFFD2691Eu;
    for (int strength : {1, 13, 128, 200, 254})
        for (bool tint : {false, true})
            for (int w = 1; w <= 9; ++w) {
                const int picture = drawtest::MakeGraph(w, 3, std::vector<uint32_t>(w * 3, colour), false);
                SetBlendMode(1, strength);
                SetDrawTint(255, tint ? 77 : 255, tint ? 180 : 255);
                kit::BackBuffer().pixels = noise;
                DrawGraphAt(5, 7, picture, 0);
                const std::vector<uint32_t> expected = kit::BackBuffer().pixels;
                kit::BackBuffer().pixels = noise;
                DrawRectShape(5, 7, 5 + w, 10, colour, 1);
                EXPECT_TRUE(kit::BackBuffer().pixels == expected) << strength << " " << tint << " " << w;
                DeleteGraphHandle(picture);
            }
    SetDrawTint(255, 255, 255);
}

// The screen blur's sixteen draws at strength 13 turn a white source on black
// into a grey of about 57 %.
TEST_F(BlendTest, SixteenDrawsAtThirteenGiveTheBlurGrey) {
    const int white = drawtest::MakeGraph(1, 1, {0xFFFFFFFF}, false);
    SetBlendMode(1, 13);
    for (int k = 0; k < 16; ++k) DrawGraphAt(0, 0, white, 0);
    EXPECT_NEAR(static_cast<int>(drawtest::BackPixel(0, 0) & 0xFF), 145, 3);
    // The same onto a drawable with alpha filled opaque black (the blur's own target).
    SetDrawableAlphaFlag(1);
    const int screen = MakeDrawableScreen(2, 2);
    SetDrawableAlphaFlag(0);
    FillGraphColor(screen, 0, 0, 0);
    SetDrawTargetScreen(screen);
    for (int k = 0; k < 16; ++k) DrawGraphAt(0, 0, white, 0);
    SetDrawTargetScreen(-2);
    const uint32_t p = kit::detail::FindGraph(screen)->surface->At(0, 0);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 145, 3);
}
}  // namespace
