// Presenting into the window's own surface (the way without a GPU, and the
// one the dummy display uses): the window shows exactly the back buffer.
#include "kit/frame.h"
#include "kit/present_choice.h"
#include "kit/surface.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "support/headless.h"

#include <gtest/gtest.h>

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

TEST_F(PresentTest, TheWindowShowsTheBackBufferPixelForPixel) {
    ASSERT_EQ(kit::detail::ChoosePresentWay(), kit::detail::PresentWay::WindowSurface);
    PaintPattern();
    PresentBackBuffer();
    const KitSurface shown = kit::testing::ShownFrame();
    ASSERT_EQ(shown.width, kit::kScreenWidth);
    ASSERT_EQ(shown.height, kit::kScreenHeight);
    const KitSurface& back = kit::BackBuffer();
    int differing = 0;
    for (size_t i = 0; i < back.pixels.size(); ++i) differing += (shown.pixels[i] & 0xFFFFFF) != (back.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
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
