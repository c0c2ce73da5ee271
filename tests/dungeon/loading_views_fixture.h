// The headless kit prepared for the loading views: the sine table, the frame
// timing on the virtual clock, the two work screens and drawing to the back
// buffer without blending. Pictures are solid test pictures put in place of
// the views' files.
#pragma once

#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/mask.h"
#include "kit/testing.h"
#include "kit/timing.h"
#include "support/headless.h"
#include "support/ui_fixture.h"
#include "town/options.h"

#include <filesystem>
#include <string>

class LoadingViewsTest : public HeadlessKitTest {
protected:
    static constexpr Rgb kBlack{0, 0, 0};
    static constexpr Rgb kWhite{255, 255, 255};

    void SetUp() override {
        HeadlessKitTest::SetUp();
        BuildSinCosTable();
        InitFrameTiming();
        FrameTiming.LastFrameStamp = GetTickMicros(0);
        FrameTiming.LastMeasureStamp = GetTickMicros(0);
        MakeStandardColours();
        EffectsReduced = 0;
        MaskScreenUsers = 0;
        SceneSelect = 1;
        WorkScreen = CreateDrawableScreen(640, 480, 0);
        WorkScreenAlpha = CreateDrawableScreen(640, 480, 1);
        SetDrawTargetScreen(-2);
        SetBlendMode(0, 255);
        SetDrawTint(255, 255, 255);
        ClearDrawTarget();
    }
    void TearDown() override {
        ReleaseAllResources();
        EffectsReduced = 0;
        SceneSelect = 0;
        HeadlessKitTest::TearDown();
    }

    static int Solid(int w, int h, Rgb c) {
        const int g = CreateDrawableScreen(w, h, 0);
        FillGraphColor(g, c.r, c.g, c.b);
        return g;
    }
    // A handle that no longer names a picture draws nothing and answers -1.
    static bool Deleted(int handle) { return DrawGraphAt(0, 0, handle, 0) == -1; }
    // Lets a paced frame fall due and steps the view.
    static bool StepDue(LOADDRAWER& view) {
        kit::testing::AdvanceClock(13000);
        return view.Step();
    }
    static int CountColour(int x1, int y1, int x2, int y2, Rgb c) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += PixelAt(x, y) == c;
        return n;
    }
    // A solid picture file below the test's game folder.
    void WritePicture(const std::string& relative, int w, int h, Rgb c) const {
        const std::filesystem::path file = folder_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        const int g = Solid(w, h, c);
        SaveGraphPng(g, file.string().c_str());
        DeleteGraphHandle(g);
    }
    // A mask file: all light (blocks) or all dark (passes).
    void WriteMask(const std::string& relative, int size, bool light) const {
        WritePicture(relative, size, size, light ? kWhite : kBlack);
    }
    // Fills the back buffer, where views without frames of their own draw.
    static void FillScreen(Rgb c) {
        SetDrawTargetScreen(-2);
        DrawRectShape(0, 0, 640, 480, PackColor(c.r, c.g, c.b), 1);
    }
    static int Area(int x1, int y1, int x2, int y2) { return (x2 - x1) * (y2 - y1); }
};
