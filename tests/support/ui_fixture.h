// A headless kit with the interface tables filled by solid test pictures and
// the three menu fonts made as the title makes them, for drawing tests of
// menus and windows. Header-only: it fills the game's own tables.
#pragma once

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/surface.h"
#include "support/headless.h"

#include <cstdint>

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline Rgb PixelAt(int x, int y) {
    const uint32_t p = kit::BackBuffer().At(x, y);
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

inline void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

class UiDrawingTest : public HeadlessKitTest {
protected:
    // The frame pieces' sizes (index 0 = file 0001) and their test colours.
    static constexpr int kPieceSize[11][2] = {{88, 88}, {62, 41}, {20, 9}, {20, 7}, {4, 4},  {4, 4},
                                              {4, 4},   {16, 16}, {68, 46}, {58, 41}, {16, 16}};
    static Rgb PieceColour(int i) { return {40 + 20 * i, 250 - 20 * i, 100 + (i * 37) % 150}; }
    static constexpr Rgb kIconColour{255, 255, 255};
    static constexpr Rgb kRingColour{120, 200, 160};
    static constexpr Rgb kStarColour{255, 255, 255};
    static constexpr Rgb kArrowColour{90, 220, 90};
    static constexpr Rgb kCursorStarColour{100, 100, 100};

    void SetUp() override {
        HeadlessKitTest::SetUp();
        MakeStandardColours();
        ResetInputState(GameInput);
        SceneFrameCount = 0;
        FillUiTables();
        SetDrawTargetScreen(-2);
        SetBlendMode(0, 255);
        SetDrawTint(255, 255, 255);
        ClearDrawTarget();
    }

public:
    // The three menu fonts and the interface tables the windows, lists and
    // panels draw, as solid pictures; for other fixtures that draw them too.
    static void FillUiTables() {
        MenuFont = CreateFontToHandle(nullptr, 14, -1, kFontEdged, -1, -1, 0, -1, -1);
        SmallFont = CreateFontToHandle(nullptr, 11, 1, kFontEdged, -1, -1, 0, -1, -1);
        LargeFont = CreateFontToHandle(nullptr, 28, -1, kFontEdged, -1, -1, 0, -1, -1);
        for (int i = 0; i < 11; ++i) {
            const Rgb c = PieceColour(i);
            MessageFrameImages[i] = Solid(kPieceSize[i][0], kPieceSize[i][1], c);
        }
        CursorStarImages[0] = Solid(24, 24, kCursorStarColour);
        RarityStarImage = Solid(6, 6, kStarColour);
        ListArrowImage = Solid(12, 8, kArrowColour);
        ScorePlateImage = Solid(40, 20, {30, 60, 90});
        HyperInfinityImage = Solid(16, 8, {250, 250, 250});
        const int icon = Solid(24, 24, kIconColour);
        for (int& h : ItemIcons) h = icon;
        const int ring = Solid(24, 24, kRingColour);
        for (int& h : RingIcons) h = ring;
        const int digit = Solid(8, 10, {255, 255, 255});
        for (int& h : DigitsMedium) h = digit;
        for (int& h : DigitsSmall) h = digit;
        CellFontMetrics[3] = {9, 11};
        CellFontMetrics[4] = {6, 8};
    }

protected:
    void TearDown() override {
        ReleaseAllResources();
        HeadlessKitTest::TearDown();
    }

    static int Solid(int w, int h, Rgb c) {
        const int g = CreateDrawableScreen(w, h, 0);
        FillGraphColor(g, c.r, c.g, c.b);
        return g;
    }

    // Pixels in [x1, x2) × [y1, y2) that are not black.
    static int LitIn(int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) n += !(PixelAt(x, y) == Rgb{0, 0, 0});
        }
        return n;
    }
    // Pixels in the rectangle of exactly this colour.
    static int CountColour(int x1, int y1, int x2, int y2, Rgb c) {
        int n = 0;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) n += PixelAt(x, y) == c;
        }
        return n;
    }
};
