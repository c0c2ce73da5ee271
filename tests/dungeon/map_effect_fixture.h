// The map-effect renderer under test: a headless kit drawing to the back
// buffer, a session on the heap with a plain floor round the camera at
// (10, 10), a fixed random table, the draw-call log, and the effect pictures
// as small test pictures (discs on black for the glows, solid squares for
// the rest).
#pragma once

#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/testing.h"
#include "support/headless.h"
#include "town/options.h"
#include "town/system_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace testing_effects {
using kit::testing::DrawCall;

// Records placed here sit at the middle of the view, and the point lies well inside the 30 × 30
// floor made in SetUp.
constexpr double kCameraX = 10.0;
constexpr double kCameraY = 10.0;

// A picture of w × h: a disc of the colour on black, or a solid square.
inline int TestPicture(int w, int h, int r, int g, int b, bool disc) {
    // The solid square is filled directly on its handle; only the disc has to move the draw
    // target.
    const int handle = CreateDrawableScreen(w, h, 0);
    if (!disc) {
        FillGraphColor(handle, r, g, b);
        return handle;
    }
    SetDrawTargetScreen(handle);
    // The radius stops one pixel short of the edge: a 32 × 32 picture gets radius 15, so the disc
    // keeps a black border.
    DrawCircleShape(w / 2, h / 2, std::min(w, h) / 2 - 1, PackColor(r, g, b), 1);
    // Puts the target back on the back buffer. Left on the picture, everything drawn afterwards
    // would land in it.
    SetDrawTargetScreen(-2);
    return handle;
}

// Base for the map-effect tests. Each test gets its own session, reset globals and fresh pictures;
// it places records with Put, draws them through DrawLogged or DrawMapEffect, and judges the
// result by the logged calls and by endFlag.
class MapEffectTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        BuildSinCosTable();
        MakeStandardColours();
        // Set before SeedRandom so that effects which use random values come out the same in every
        // run.
        SetFixedRandomSeed(12345);
        SeedRandom();
        SetupFieldView();
        // These are globals that outlive a test, so a shake or frame number from an earlier test
        // would otherwise leak into this one.
        ScreenShakeX = ScreenShakeY = ShakeRequestX = ShakeRequestY = 0;
        PlayFrame = 0;
        // 255 is the unfaded level; some effects draw nothing below it.
        FieldFadeLevel = 255;
        EffectsReduced = 0;
        SystemMenuOpen = 0;
        FrameTiming = FrameTimingRecord{};
        session_ = std::make_unique<DungeonSession>();
        // The global only borrows the session; session_ keeps ownership.
        CurrentSession = session_.get();
        FieldCamera.centreX = kCameraX;
        FieldCamera.centreY = kCameraY;
        // Needs the session to exist, because S() dereferences session_.
        MakeFloor(30, 30, 40);
        FillPictures();
        // Picture building moves the draw target, so the target and a neutral state are set after
        // it. ExpectStateReset later compares against this same state: mode 0, strength 255, white
        // tint.
        SetDrawTargetScreen(-2);
        SetBlendMode(0, 255);
        SetDrawTint(255, 255, 255);
        ClearDrawTarget();
    }
    void TearDown() override {
        kit::testing::StopDrawLog();
        kit::testing::ClearDrawLog();
        // Cleared before the session is destroyed so that the global never points at freed memory.
        CurrentSession = nullptr;
        session_.reset();
        ReleaseAllResources();
        ClearFixedRandomSeed();
        // Restored here as well as in SetUp, for tests in the same program that do not use this
        // fixture.
        FieldFadeLevel = 255;
        EffectsReduced = 0;
        SystemMenuOpen = 0;
        FrameTiming = FrameTimingRecord{};
        // Last, because the calls above still use the kit that the base class set up.
        HeadlessKitTest::TearDown();
    }

    DungeonSession& S() { return *session_; }
    void MakeFloor(int w, int h, int code) {
        // The size is recorded along with the cells. The stride stays kFloorGridSize whatever w
        // and h are, so neither may exceed it.
        S().width = w;
        S().height = h;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) S().cells[x * kFloorGridSize + y] = code;
    }

    // Fills the global picture tables. Each entry gets its own handle, which lets a test tell
    // which animation frame was drawn by comparing handles alone. It needs a running kit, and
    // TearDown releases the pictures.
    static void FillPictures() {
        const int glow = TestPicture(32, 32, 255, 255, 255, true);
        const int glow2 = TestPicture(16, 16, 255, 255, 255, true);
        LightballImages[0] = glow;
        LightballImages[1] = glow2;
        for (int i = 0; i < 3; ++i) ShockwaveImages[i] = TestPicture(48, 48, 200, 220, 255, true);
        for (int i = 0; i < 3; ++i) StardustImages[i] = TestPicture(12, 12, 255, 250, 200, true);
        // Green falls by 15 per frame, from 160 down to 55, so the eight pictures also differ by
        // eye.
        for (int i = 0; i < 8; ++i) BomblImages[i] = TestPicture(32, 32, 255, 160 - 15 * i, 60, true);
        WorpCircleImages[0] = TestPicture(64, 64, 120, 160, 255, true);
        WorpCircleImages[1] = TestPicture(64, 64, 180, 120, 255, true);
        for (auto& set : ItemboxImages)
            for (int& h : set) h = TestPicture(24, 24, 200, 150, 60, false);
        for (int i = 0; i < 3; ++i) SroomCircleImages[i] = TestPicture(64, 64, 80 + 50 * i, 200, 160, true);
        // Only the first picture of each table is a solid square; the others are discs.
        for (int* table : {SroomAtkDefUpImages, SroomSpeedUpImages, SroomRegeneImages, SroomHpCureImages,
                           SroomMpCureImages, SroomHyperImages, SroomLightenImages})
            for (int i = 0; i < 3; ++i) table[i] = TestPicture(24, 24, 255, 255, 255, i != 0);
        for (int* table : {SroomProcImages, SroomMagicStoreImages, SroomItemStoreImages})
            for (int i = 0; i < 2; ++i) table[i] = TestPicture(24, 24, 255, 255, 255, i != 0);
        MapChipImages[0] = TestPicture(32, 32, 90, 90, 110, false);
        for (int& h : SmokemImages) h = TestPicture(24, 24, 160, 160, 160, true);
        for (int& h : BulletSttImages) h = TestPicture(16, 16, 255, 240, 180, true);
        for (int& h : HitImages) h = TestPicture(24, 24, 255, 200, 200, true);
        for (int& h : CdFireImages) h = TestPicture(24, 24, 255, 120, 40, true);
        CdIceImage = TestPicture(24, 24, 160, 220, 255, true);
        for (int& h : SmthunderImages) h = TestPicture(24, 24, 255, 255, 120, true);
        for (int& h : BulletEndImages) h = TestPicture(16, 16, 255, 255, 255, true);
        for (int& h : PieceImages) h = TestPicture(8, 8, 180, 140, 100, false);
        for (int& h : PowerorbImages) h = TestPicture(16, 16, 120, 120, 255, true);
        for (int& h : HyperModeImages) h = TestPicture(320, 60, 255, 80, 160, false);
        CutinImage = TestPicture(120, 120, 250, 220, 200, false);
        CutinWImage = TestPicture(160, 120, 60, 40, 80, false);
        for (int& h : DigitsLarge) h = TestPicture(10, 14, 255, 255, 255, false);
        for (int& h : DigitsMedium) h = TestPicture(8, 10, 255, 255, 255, false);
        for (int& h : DigitsSmall) h = TestPicture(4, 4, 255, 255, 255, false);
        CellFontMetrics[3] = {9, 11};
        MarineBubbleImage = TestPicture(12, 12, 200, 230, 255, true);
        ForestLightImages[0] = TestPicture(64, 64, 40, 60, 20, false);
        ForestLightImages[1] = TestPicture(64, 64, 30, 50, 20, false);
        for (int& h : MarineFishImages) h = TestPicture(24, 12, 255, 160, 60, false);
        for (int& h : MarineMermaidImages) h = TestPicture(32, 48, 120, 255, 200, false);
    }

    // Places a record directly in `slot` (listed in its row like a placed one).
    MapEffect& Put(int slot, int type, double x, double y, double height, int parameter, int age = 0, int delay = 0) {
        MapEffect& e = S().mapEffects[slot];
        // Wipes the whole record first, so a slot can be reused within a test without keeping an
        // old endFlag or delay.
        e = MapEffect{};
        e.type = type;
        e.x = x;
        e.y = y;
        e.height = height;
        e.parameter = parameter;
        e.age = age;
        e.delay = delay;
        // Age does not move the start frame. With PlayFrame 0 and a delay of 5 the record starts
        // at frame 5, and until then it is not drawn.
        e.startFrame = PlayFrame + delay;
        return e;
    }
    // Draws one record with a fresh log and returns the log.
    std::vector<DrawCall> DrawLogged(int slot) {
        kit::testing::StartDrawLog();
        DrawMapEffect(session_.get(), slot);
        kit::testing::StopDrawLog();
        // Returned by value, so a test can hold one log and compare it with the next after the
        // recording has been restarted.
        return kit::testing::DrawLog();
    }
    static int CountKind(const std::vector<DrawCall>& log, const std::string& kind) {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const DrawCall& c) { return c.kind == kind; }));
    }
    // An effect that leaves its blending or tint behind would colour whatever is drawn next, so
    // tests call this after drawing and also after records that ended undrawn.
    static void ExpectStateReset() {
        const auto& state = kit::CurrentDrawState();
        EXPECT_EQ(state.mode, 0);
        EXPECT_EQ(state.strength, 255);
        EXPECT_EQ(state.tint[0], 255);
        EXPECT_EQ(state.tint[1], 255);
        EXPECT_EQ(state.tint[2], 255);
    }

    std::unique_ptr<DungeonSession> session_;
};
}  // namespace testing_effects
