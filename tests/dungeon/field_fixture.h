// A headless kit and a dungeon session on the heap with a small fixture floor
// written straight into the live grid, the heroine in slot 0 and the camera
// on the floor's middle, for the field renderer's tests. Picture tables hold
// made-up handles unless a test loads real pictures: the draw-call log
// records them all the same.
#pragma once

#include "characters/char_state.h"
#include "characters/char_state_db.h"
#include "characters/player_stats.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/random.h"
#include "dungeon/field_draw.h"
#include "dungeon/field_view.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "items/item_fixture.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/testing.h"
#include "support/headless.h"
#include "town/options.h"
#include "town/system_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_field {
constexpr int kFloorW = 14, kFloorH = 12;

// The fixture floor, one character a cell: '#' wall 0, '.' room 110, 'a'
// alternative floor 115, 'w' well 15, 'r' small-room floor 101, '^' arrow wall
// 6, 'X' blocking 300.
inline const char* const kFixtureRows[kFloorH] = {
    "##############",
    "#............#",
    "#..aaa....^..#",
    "#..aaa.......#",
    "#.....ww.....#",
    "#.....ww.....#",
    "#............#",
    "#..X.........#",
    "#.......rrr..#",
    "#.......rrr..#",
    "#............#",
    "##############",
};

// A character that marks each of its three drawing calls in the log with a
// dot of its own colour.
class MarkedCharacter : public CharState {
public:
    explicit MarkedCharacter(int mark) : mark_(mark) {}
    void DrawShadow(DungeonSession*) override { DrawDot(0, 0, PackColor(1, 0, mark_)); }
    void Draw(DungeonSession*, int) override { DrawDot(0, 0, PackColor(2, 0, mark_)); }
    void DrawOverlay(DungeonSession*) override { DrawDot(0, 0, PackColor(3, 0, mark_)); }

private:
    int mark_;
};

class MarkedHeroine : public Player {
public:
    void DrawShadow(DungeonSession*) override { DrawDot(0, 0, PackColor(1, 0, 0)); }
    void Draw(DungeonSession*, int) override { DrawDot(0, 0, PackColor(2, 0, 0)); }
    void DrawOverlay(DungeonSession*) override { DrawDot(0, 0, PackColor(3, 0, 0)); }
};

class FieldTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        testing_items::ClearItemState();
        BuildSinCosTable();
        MakeStandardColours();
        SeedRandomFrom(12345);
        PlayFrame = 0;
        SceneFrameCount = 0;
        GameArea = 1;
        GameFloor = 3;
        FieldFadeLevel = 255;
        FieldHidden = 0;
        SystemMenuOpen = 0;
        EffectsReduced = 0;
        AutoItemDescription = 0;
        ButtonHoldCounters = HoldCounters{};
        ScreenShakeX = ScreenShakeY = ShakeRequestX = ShakeRequestY = 0;
        session_ = std::make_unique<DungeonSession>();
        CurrentSession = session_.get();
        DungeonFrameCounter = 200;
        delete S().characters[0];  // the session's own heroine gives way to the marked one
        MakeFixtureFloor();
        heroineStats_.ownerId = -1;
        heroine_.stats = &heroineStats_;
        heroine_.id = 0;
        heroine_.x = 7.5;
        heroine_.y = 6.5;
        S().characters[0] = &heroine_;
        S().player = &heroine_;
        FieldCamera.centreX = 7.5;
        FieldCamera.centreY = 6.5;
        S().floorNameFont = -1;
        std::snprintf(S().floorName, sizeof S().floorName, "B3F");
        S().switchLock = 0;
        SetDrawTargetScreen(-2);
        SetBlendMode(0, 255);
        SetDrawTint(255, 255, 255);
        ClearDrawTarget();
    }
    void TearDown() override {
        kit::testing::StopDrawLog();
        kit::testing::ClearDrawLog();
        for (int i = 0; i < kSessionCharacterCount; ++i) S().characters[i] = nullptr;
        S().player = nullptr;
        CurrentSession = nullptr;
        session_.reset();
        ReleaseAllResources();
        testing_items::ClearItemState();
        FieldHidden = 0;
        SystemMenuOpen = 0;
        EffectsReduced = 0;
        AutoItemDescription = 0;
        FieldFadeLevel = 255;
        ButtonHoldCounters = HoldCounters{};
        HeadlessKitTest::TearDown();
    }

    DungeonSession& S() { return *session_; }
    int& Cell(int x, int y) { return S().cells[x * kFloorGridSize + y]; }
    int& Object(int x, int y) { return S().floorObjects[x * kFloorGridSize + y]; }

    void MakeFixtureFloor() {
        S().width = kFloorW;
        S().height = kFloorH;
        S().wall_height = 1.0;
        for (int y = 0; y < kFloorH; ++y) {
            for (int x = 0; x < kFloorW; ++x) {
                int code = 0;
                switch (kFixtureRows[y][x]) {
                case '.': code = 110; break;
                case 'a': code = 115; break;
                case 'w': code = 15; break;
                case 'r': code = 101; break;
                case '^': code = 6; break;
                case 'X': code = 300; break;
                default: code = 0; break;
                }
                Cell(x, y) = code;
            }
        }
    }

    // Made-up handles: 1000 + chip for the map chips, others in their own hundreds.
    static void FakeFloorPictures() {
        for (int i = 0; i < kMapChipCount; ++i) {
            MapChipImages[i] = 1000 + i;
            MapChipIsPng[i] = (i == 4 || i == 6 || i == 7 || i == 10) ? 1 : 0;
        }
        ShadowImage = 2000;
        RedArrowDownImage = 2001;
        DarkenImage = 2002;
        for (int i = 0; i < kFloorPieceCount; ++i) FloorPieceImages[i] = -1;
    }

    // Puts a character into the list of its cell's half row.
    void PlaceInLists(CharState* ch, double x, double y) {
        ch->x = x;
        ch->y = y;
        const int col = static_cast<int>(x) + kCellListColumnOffset;
        const int row = static_cast<int>(2 * y) + kCellListRowOffset;
        auto& list = S().cellLists[col][row];
        for (auto& entry : list) {
            if (!entry) {
                entry = ch;
                break;
            }
        }
        ++S().cellListCounts[col][row];
    }

    // One DrawField into the log.
    std::vector<kit::testing::DrawCall> LogField(bool heroineOnly = false) {
        kit::testing::StartDrawLog();
        DrawField(&S(), heroineOnly);
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }

    std::unique_ptr<DungeonSession> session_;
    MarkedHeroine heroine_;
    PlayerStats heroineStats_;
};

// Whether the call is a marker dot of a MarkedCharacter: kind 1 shadow, 2
// body, 3 overlay; mark in `mark`.
inline bool IsMarker(const kit::testing::DrawCall& c, int kind, int* mark = nullptr) {
    if (c.kind != "dot") return false;
    if (((c.colour >> 16) & 0xFF) != static_cast<uint32_t>(kind) || ((c.colour >> 8) & 0xFF) != 0) return false;
    if (mark) *mark = static_cast<int>(c.colour & 0xFF);
    return true;
}

inline int FindCall(const std::vector<kit::testing::DrawCall>& log, int from,
                    const std::function<bool(const kit::testing::DrawCall&)>& pred) {
    for (int i = from; i < static_cast<int>(log.size()); ++i)
        if (pred(log[i])) return i;
    return -1;
}
}  // namespace testing_field
