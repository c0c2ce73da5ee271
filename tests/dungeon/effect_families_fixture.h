// Map effects from 10000 up drawn into the kit's draw-call log: a session on
// the heap over a plain room floor, the camera on it, stand-in magic objects
// and characters, and helpers that draw one record at chosen ages.
#pragma once

#include "characters/char_state.h"
#include "characters/mg_record.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effect_draw.h"
#include "dungeon/session_fixture.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/testing.h"
#include "town/options.h"
#include "town/system_menu.h"

#include <algorithm>
#include <vector>

namespace testing_dungeon {

constexpr int kRoomCode = 30;
constexpr int kWallCode = 1;
constexpr int kRoadCode = 10;
constexpr double kCentre = 10.5;

class EffectFamiliesTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        MakeFloor(24, 24, kRoomCode);
        SetupFieldView();
        ScreenShakeX = ScreenShakeY = 0;
        FieldFadeLevel = 255;
        FieldCamera.centreX = kCentre;
        FieldCamera.centreY = kCentre;
        PlayFrame = 1000;
        SceneFrameCount = 1000;
        EffectsReduced = 0;
        SystemMenuOpen = 0;
        FrameTiming.DrawSkipPrevious = 0;
        SetDrawTargetScreen(-2);
        SetBlendMode(0, 255);
        SetDrawTint(255, 255, 255);
        ClearDrawTarget();
        kit::testing::ClearDrawLog();
        kit::testing::StartDrawLog();
    }
    void TearDown() override {
        kit::testing::StopDrawLog();
        kit::testing::ClearDrawLog();
        EffectsReduced = 0;
        SystemMenuOpen = 0;
        FrameTiming.DrawSkipPrevious = 0;
        SessionTest::TearDown();
    }

    // A stand-in magic object at the camera centre.
    MgRecord& Object(int index, int type, int phase = 5, int counter = 100) {
        MgRecord& m = S().mgs[index];
        m = MgRecord{};
        m.type = type;
        m.age = phase;
        m.lifetime = counter;
        m.x = kCentre;
        m.y = kCentre;
        m.z = 0.5;
        m.targetX = kCentre + 2.0;
        m.targetY = kCentre + 1.0;
        m.targetZ = 0.5;
        m.work1 = 2.0;
        m.work2 = 0.3;
        m.work3 = 0.1;
        m.direction = 0.1;
        return m;
    }
    // A stand-in character in slot `index` (0 makes it the heroine).
    CharState& Character(int index) {
        CharState* c = index == 0 ? new Player : new CharState;
        c->id = index;
        c->x = kCentre;
        c->y = kCentre;
        c->z = 0.0;
        c->radius = 0.8;
        c->hp = 10;
        delete S().characters[index];
        S().characters[index] = c;
        if (index == 0) S().player = static_cast<Player*>(c);
        return *c;
    }
    void RemoveCharacter(int index) {
        delete S().characters[index];
        S().characters[index] = nullptr;
        if (index == 0) S().player = nullptr;
    }

    // A record in `slot` (an overlay slot by default) at the camera centre.
    MapEffect& Record(int type, int parameter, int slot = 300, double height = 0.0) {
        MapEffect& e = S().mapEffects[slot];
        e = MapEffect{};
        e.type = type;
        e.parameter = parameter;
        e.startFrame = PlayFrame;
        e.x = kCentre;
        e.y = kCentre;
        e.height = height;
        slot_ = slot;
        return e;
    }
    MapEffect& E() { return S().mapEffects[slot_]; }

    // Draws the record at `age` and returns the calls it made.
    std::vector<kit::testing::DrawCall> DrawAt(int age) {
        E().age = age;
        kit::testing::ClearDrawLog();
        DrawMapEffect(&S(), slot_);
        return kit::testing::DrawLog();
    }
    // The first age (up to `limit`) at which drawing sets the end flag, or -1.
    int EndAge(int limit = 400) {
        for (int age = 0; age <= limit; ++age) {
            DrawAt(age);
            if (E().endFlag) return age;
        }
        return -1;
    }
    // Whether a call used the handle.
    static bool Uses(const std::vector<kit::testing::DrawCall>& log, int handle) {
        return std::any_of(log.begin(), log.end(), [&](const auto& c) { return c.handle == handle; });
    }

    int slot_ = 300;
};

}  // namespace testing_dungeon
