// Composite scenes compared pixel for pixel with PNGs in tests/fixtures/kit.
// The PNGs are written anew only on purpose: run the test with
// POMURA_UPDATE_GOLDEN=1 after a deliberate change to the drawing, look at
// the pictures, and commit them.
#include "draw_test_util.h"
#include "image_test_files.h"

#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/graph.h"
#include "kit/image_load.h"
#include "kit/mask.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace {
// Three small scenes exercise shapes, sprites and masks, and each ends by handing a screen graph
// to ExpectGolden. The fixture gives each test a new 96 by 64 screen and a sprite computed from a
// formula. Blend mode, tint, filtering, target and mask stay set between calls, so the order of
// the calls is part of the expected picture.
constexpr int kW = 96, kH = 64;

// A soft disc with a coloured cross, drawn with alpha.
int MakeSprite() {
    std::vector<uint32_t> p;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double d = std::hypot(x - 7.5, y - 7.5) / 8.0;
            // Alpha falls from 253 beside the centre to 0 at radius 8 and beyond: pixel (7, 7) has
            // d * d = 0.5 / 64, and 255 * 0.992 truncates to 253.
            const uint32_t a = d >= 1 ? 0 : static_cast<uint32_t>(255 * (1 - d * d));
            // The cross sits off centre and blue climbs by 16 per column, up to 240, so a flipped
            // or wrongly turned sprite changes the picture.
            const uint32_t rgb = (x == 7 || y == 4) ? 0x2040FF : (0xF08000 | static_cast<uint32_t>(x * 16));
            p.push_back(a << 24 | rgb);
        }
    return drawtest::MakeGraph(16, 16, p, true);
}

std::string GoldenPath(const std::string& name) { return std::string(FIXTURE_DIR) + "/kit/" + name + ".png"; }

// Compares the graphic with its golden picture (or writes it when asked).
void ExpectGolden(int graph, const std::string& name) {
    const char* update = std::getenv("POMURA_UPDATE_GOLDEN");
    // Update mode returns before comparing, so such a run passes whatever was drawn, as long as
    // the save succeeds.
    if (update && std::string(update) == "1") {
        ASSERT_EQ(SaveGraphPng(graph, GoldenPath(name).c_str()), 0);
        return;
    }
    std::ifstream in(GoldenPath(name), std::ios::binary);
    ASSERT_TRUE(in) << "missing " << GoldenPath(name) << " (write it with POMURA_UPDATE_GOLDEN=1)";
    // The braces matter: with parentheses this line would declare a function instead of reading
    // the file.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    kit::DecodedImage golden;
    ASSERT_TRUE(kit::DecodeImage(bytes, golden));
    const auto* g = kit::detail::FindGraph(graph);
    ASSERT_EQ(golden.surface.width, g->w);
    ASSERT_EQ(golden.surface.height, g->h);
    int differing = 0;
    // A graph may be part of a larger surface, hence the g->x and g->y offsets. The drawn pixel's
    // alpha is forced to 255 but the golden's is not, so a golden pixel that is not opaque can
    // never match.
    for (int y = 0; y < g->h; ++y)
        for (int x = 0; x < g->w; ++x)
            differing += (g->surface->Row(g->y + y)[g->x + x] | 0xFF000000u) != golden.surface.At(x, y);
    if (differing) SaveGraphPng(graph, (name + "_actual.png").c_str());
    EXPECT_EQ(differing, 0) << name << ": the picture differs (see " << name << "_actual.png)";
}

class GoldenTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        screen_ = CreateDrawableScreen(kW, kH, 0);
        sprite_ = MakeSprite();
    }
    void TearDown() override {
        DeleteAllGraphs(0);
        DrawTest::TearDown();
    }
    void Backdrop() {
        // Eight bands of 8 rows fill the 64 rows exactly, from (0, 60, 200) at the top to (140,
        // 60, 60) at the bottom.
        for (int i = 0; i < 8; ++i) DrawRectShape(0, i * 8, kW, i * 8 + 8, PackColor(20 * i, 60, 200 - 20 * i), 1);
    }
    int screen_ = -1, sprite_ = -1;
};

TEST_F(GoldenTest, ShapesUnderEveryBlendMode) {
    SetDrawTargetScreen(screen_);
    Backdrop();
    SetBlendMode(2, 200);
    DrawCircleShape(20, 20, 14, PackColor(255, 120, 0), 1);
    SetBlendMode(3, 255);
    DrawTriangleShape(40, 4, 70, 30, 36, 40, PackColor(0, 90, 160), 1);
    SetBlendMode(9, 255);
    DrawRectShape(60, 8, 90, 24, PackColor(255, 232, 0), 1);
    SetBlendMode(11, 255);
    DrawEllipseShape(70, 46, 20, 10, PackColor(177, 100, 117), 1);
    SetBlendMode(1, 128);
    SetDrawTint(255, 128, 128);
    DrawLineShape(2, 60, 94, 36, PackColor(255, 255, 255), 3);
    SetDrawTint(255, 255, 255);
    SetBlendMode(0, 255);
    DrawCircleShape(20, 48, 10, PackColor(255, 255, 255), 0);
    DrawRectShape(4, 30, 34, 62, PackColor(0, 0, 0), 0);
    ExpectGolden(screen_, "golden_shapes");
}

TEST_F(GoldenTest, SpritesStretchesAndQuads) {
    SetDrawTargetScreen(screen_);
    Backdrop();
    DrawGraphRotated(14, 14, 1.5, std::numbers::pi / 6, sprite_, 1, 0);
    SetBlendMode(2, 255);
    DrawGraphRotatedAbout(44, 16, 0, 0, 1.0, -0.4, sprite_, 1, 1);
    SetBlendMode(1, 160);
    DrawGraphStretched(90, 2, 62, 22, sprite_, 1);   // mirrored
    SetBlendMode(0, 255);
    DrawGraphQuad(6, 34, 40, 30, 46, 62, 0, 60, sprite_, 1);
    SetDrawTint(100, 255, 160);
    // Takes texels 4 to 13 each way, mirrored: the cross's column 7 lands at x = 52 + 9 - 3 = 58.
    DrawGraphPart(52, 36, 4, 4, 10, 10, sprite_, 1, 1);
    SetDrawTint(255, 255, 255);
    SetDrawBilinear(1);
    DrawGraphRotated(80, 48, 2.2, 0.3, sprite_, 1, 0);
    SetDrawBilinear(0);
    ExpectGolden(screen_, "golden_sprites");
}

TEST_F(GoldenTest, MaskedDrawingOnTheBackBuffer) {
    drawtest::ImageFolder files;
    KitSurface checker(4, 4, 0xFF000000u);   // light in a diagonal stripe
    // Row k lights columns k and k + 1, wrapping in the last row: k = 3 sets pixels 15 and 12.
    for (int k = 0; k < 4; ++k) checker.pixels[k * 4 + k] = checker.pixels[k * 4 + (k + 1) % 4] = 0xFFFFFFFFu;
    const int mask = LoadMaskImage(files.Png("stripe.png", checker, false).c_str());
    ASSERT_GT(mask, 0);
    Backdrop();
    StartMaskScreen();
    TileMaskHandle(8, 8, 56, 56, mask);   // light tiles block
    DrawMaskHandle(60, 4, mask, 1);
    DrawGraphRotated(32, 32, 3.0, 0.2, sprite_, 1, 0);
    DrawRectShape(50, 0, 96, 64, PackColor(250, 250, 250), 1);
    ClearMaskScreen(1);
    TileMaskHandle(70, 30, 94, 60, mask);
    DrawMaskHandle(0, 0, mask, 2);   // only dark pixels written: they let drawing through
    SetBlendMode(3, 255);
    DrawRectShape(0, 0, 96, 64, PackColor(0, 0, 255), 1);
    EndMaskScreen();
    SetBlendMode(0, 255);
    // ExpectGolden needs a graph handle, so the painted corner of the back buffer is copied into
    // screen_ first.
    GetDrawScreenGraph(0, 0, kW, kH, screen_, 1);
    ExpectGolden(screen_, "golden_mask");
}
}  // namespace
