// Presenting into the window's own surface (the way without a GPU, and the
// one the dummy display uses): the window shows exactly the back buffer.
#include "kit/frame.h"
#include "kit/present_choice.h"
#include "kit/surface.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using PresentTest = HeadlessKitTest;

// Every pixel of the back buffer different from its neighbours.
void PaintPattern() {
    KitSurface& back = kit::BackBuffer();
    for (int y = 0; y < back.height; ++y) {
        for (int x = 0; x < back.width; ++x) {
            const auto r = static_cast<uint32_t>(x * 7 + y) & 0xFFu, g = static_cast<uint32_t>(y * 3) & 0xFFu,
                       b = static_cast<uint32_t>(x ^ y) & 0xFFu;
            back.Row(y)[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
}

TEST(PresentChoiceTest, SoftwareGlDriversAreKnown) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::detail::IsSoftwareGlRenderer(c.renderer), c.software) << c.renderer;
}

// Pixels of the back buffer that the window (where it shows the frame
// unscaled in its middle) shows otherwise.
int DifferingPixels() {
    const KitSurface shown = kit::testing::ShownFrame();
    const KitSurface& back = kit::BackBuffer();
    const int left = (shown.width - back.width) / 2, top = (shown.height - back.height) / 2;
    EXPECT_TRUE(left >= 0 && top >= 0 && left < back.width && top < back.height) << shown.width << "x" << shown.height;
    if (left < 0 || top < 0) return -1;
    int differing = 0;
    for (int y = 0; y < back.height; ++y) {
        for (int x = 0; x < back.width; ++x) differing += (shown.At(left + x, top + y) & 0xFFFFFF) != (back.At(x, y) & 0xFFFFFF);
    }
    return differing;
}

// A kit started again in the same process opens on a black back buffer:
// the last frame of the run before never shows.
TEST_F(PresentTest, AKitStartedAgainOpensOnABlackScreen) {
    PaintPattern();
    EndKit();
    ASSERT_EQ(StartKit(), 0);
    const KitSurface& back = kit::BackBuffer();
    EXPECT_TRUE(std::all_of(back.pixels.begin(), back.pixels.end(), [](uint32_t p) { return p == 0xFF000000u; }));
}

TEST_F(PresentTest, TheWindowShowsTheBackBufferPixelForPixel) {
    ASSERT_EQ(kit::detail::ChoosePresentWay(), kit::detail::PresentWay::WindowSurface);
    PaintPattern();
    PresentBackBuffer();
    EXPECT_EQ(DifferingPixels(), 0);
}

// Frame after frame, whatever changed (a pixel, scattered rows, everything,
// nothing) is what the window shows next.
TEST_F(PresentTest, EachFrameShowsExactlyAfterTheOneBefore) {
    PaintPattern();
    PresentBackBuffer();
    KitSurface& back = kit::BackBuffer();
    const struct {
        const char* what;
        void (*change)(KitSurface&);
    } frames[] = {
        {"nothing", [](KitSurface&) {}},
        {"the last pixel", [](KitSurface& b) { b.Row(479)[639] ^= 0x10; }},
        {"the first pixel", [](KitSurface& b) { b.Row(0)[0] ^= 0x01; }},
        {"rows far apart", [](KitSurface& b) {
             for (int y = 3; y < 480; y += 29) b.Row(y)[y] += 0x010101;
         }},
        {"every row", [](KitSurface& b) {
             for (int y = 0; y < 480; ++y) b.Row(y)[(y * 13) % 640] ^= 0x808080;
         }},
        {"a band", [](KitSurface& b) {
             for (int y = 200; y < 260; ++y) std::fill(b.Row(y) + 100, b.Row(y) + 400, 0xFF123456u);
         }},
        {"only the top byte", [](KitSurface& b) { b.Row(100)[100] ^= 0x01000000u; }},
        {"all", [](KitSurface&) { PaintPattern(); }},
    };
    for (const auto& frame : frames) {
        frame.change(back);
        PresentBackBuffer();
        EXPECT_EQ(DifferingPixels(), 0) << frame.what;
    }
    // A window that was shown anew (here: in another mode) gets the whole
    // frame again.
    ChangeWindowMode(0);
    back.Row(5)[5] ^= 0xFFFFFF;
    PresentBackBuffer();
    EXPECT_EQ(DifferingPixels(), 0);
    back.Row(6)[6] ^= 0xFFFFFF;
    PresentBackBuffer();
    EXPECT_EQ(DifferingPixels(), 0);
    ChangeWindowMode(1);
}

TEST_F(PresentTest, ALargerWindowShowsTheFrameCentredOnBlack) {
    PaintPattern();
    ChangeWindowMode(0);  // the whole (dummy) desktop
    PresentBackBuffer();
    const KitSurface shown = kit::testing::ShownFrame();
    ChangeWindowMode(1);
    ASSERT_GT(shown.width, kit::kScreenWidth);
    const int left = (shown.width - kit::kScreenWidth) / 2, top = (shown.height - kit::kScreenHeight) / 2;
    const KitSurface& back = kit::BackBuffer();
    for (int y : {0, 1, 240, 479}) {
        for (int x : {0, 5, 320, 639}) {
            EXPECT_EQ(shown.At(left + x, top + y) & 0xFFFFFF, back.At(x, y) & 0xFFFFFF) << x << "," << y;
        }
    }
    ASSERT_GT(left, 0);
    ASSERT_GT(top, 0);
    EXPECT_EQ(shown.At(left - 1, top) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown.At(left, top - 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown.At(0, 0) & 0xFFFFFF, 0u);
}
}  // namespace
