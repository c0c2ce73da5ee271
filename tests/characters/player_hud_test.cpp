// The dungeon HUD through the draw-call log: gauges, texts, portrait,
// statuses, money, rings, minimap, game-over line and the camp veil.
#include "char_fixture.h"

#include "characters/player_hud.h"
#include "characters/player_hud_parts.h"
#include "core/graphic_tables.h"
#include "event/event_globals.h"
#include "items/equipment.h"
#include "kit/frame.h"
#include "kit/testing.h"
#include "town/play_records.h"
#include "town/system_menu.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
using kit::testing::DrawCall;
using Log = std::vector<DrawCall>;

// Draws the HUD into a log of draw calls and searches that log by image handle, rectangle corner
// or text. The image handles are invented numbers, a separate range for each table, so a handle
// found in the log tells which picture was asked for: 7304 is the digit 4.
class PlayerHudTest : public testing_characters::CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        FramePanelImages[0] = 7000;
        FramePanelImages[1] = 7001;
        FaceBaseImage = 7002;
        for (int i = 0; i < 18; ++i) FaceImages[i] = 7100 + i;
        for (int i = 0; i < 16; ++i) StatusPanelImages[i] = 7200 + i;
        for (int i = 0; i < 10; ++i) DigitsMedium[i] = 7300 + i;
        for (int i = 0; i < 47; ++i) RingIcons[i] = 7400 + i;
        ScorePlateImage = 7500;
        RingPlateImage = 7501;
        MakeStandardColours();
        // Floor 3 at frame 200 is past the opening animation, which the opening tests bring back
        // with floor 1 and a low frame count.
        GameFloor = 3;
        DungeonFrameCounter = 200;
        SystemMenuOpen = 0;
        MapViewDenied = 0;
        MiniMapMode = 0;
        EventFileName[0] = '\0';
        std::fill(std::begin(RingSlots), std::end(RingSlots), -1);
        PlayerStatBlock.RingSlotCount = 3;
        PlayerStatBlock.HpFactor = 1.0;
        PlayerStatBlock.FullnessFactor = 1.0;
        // Shown and real values start equal, so no bar blinks unless a test sets them apart.
        view_.hp = view_.shownHp = 1000;
        view_.fullness = view_.shownFullness = 1000;
    }
    void TearDown() override {
        GameFloor = 0;
        DungeonFrameCounter = 0;
        CharTest::TearDown();
    }
    // Returns the log by value, so one result stays intact when the next Draw starts a new log.
    Log Draw() {
        kit::testing::StartDrawLog();
        DrawPlayHud(view_, &Heroine(), &S());
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    static std::vector<DrawCall> Kind(const Log& log, const std::string& kind) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : log)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    // Gives the first call with this handle, or null. The pointer leads into the log passed in, so
    // that log must be kept in a variable for as long as the result is read.
    static const DrawCall* Handle(const Log& log, int handle) {
        auto it = std::find_if(log.begin(), log.end(), [&](const DrawCall& c) { return c.handle == handle; });
        return it == log.end() ? nullptr : &*it;
    }
    // The filled rectangle starting at (x, y), or null.
    static const DrawCall* Bar(const Log& log, int x, int y) {
        // The third number of a rectangle is its right edge, not its width, so the tests add the
        // left edge to the width they expect.
        for (const DrawCall& c : log)
            if (c.kind == "rect" && c.ints[0] == x && c.ints[1] == y) return &c;
        return nullptr;
    }
    static std::vector<std::string> Texts(const Log& log) {
        std::vector<std::string> out;
        for (const DrawCall& c : Kind(log, "string")) out.push_back(c.text);
        return out;
    }
    HudView view_;
};

std::string Full(int v) {
    char t[32];
    std::snprintf(t, sizeof t, kHudFullnessFormat, v);
    return t;
}

TEST_F(PlayerHudTest, TextsAreTheGccCompiledShiftJisLiterals) {
    EXPECT_STREQ(kHudHpFormat, "体力: %d");
    EXPECT_STREQ(kHudFullnessFormat, "満腹度:% 3d%%");
}

TEST_F(PlayerHudTest, OpeningWithNegativeHpShowsZeroAndNoHpBar) {
    GameFloor = 1;
    DungeonFrameCounter = 50;
    view_.hp = -5;
    view_.shownHp = 0;
    const Log log = Draw();
    EXPECT_EQ(Bar(log, 121, 27), nullptr);
    // Only the HP bar disappears; the fullness bar still has its value and is drawn.
    ASSERT_NE(Bar(log, 155, 59), nullptr);
    const auto texts = Texts(log);
    EXPECT_EQ(texts[0], "体力: 0");
    // The frames swing about (-42, 126).
    const DrawCall* back = Handle(log, 7001);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->kind, "rotatedAbout");
    EXPECT_DOUBLE_EQ(back->reals[0], -42);
    EXPECT_DOUBLE_EQ(back->reals[1], 126);
    // The swing is a factor times 0.22 turns less 0.22. At frame 50 the factor has reached 1.0, so
    // the angle is 0 and the frames are at rest.
    EXPECT_DOUBLE_EQ(back->reals[5], 2 * 3.14159265358979323846 * (0.22 * 1.0 - 0.22));
}

TEST_F(PlayerHudTest, OpeningFramesBeforeFortyHideTextsAndBars) {
    GameFloor = 1;
    DungeonFrameCounter = 20;
    const Log log = Draw();
    // The texts are still drawn, but at strength 0, so they appear in the log and stay invisible
    // on the screen.
    for (const DrawCall& c : Kind(log, "string")) EXPECT_EQ(c.strength, 0);
    const DrawCall* full = Bar(log, 155, 59);
    ASSERT_NE(full, nullptr);
    // The right edge equals the left edge, so the bar is there with no width.
    EXPECT_EQ(full->ints[2], 155);  // ramp 0
    const DrawCall* face = Handle(log, 7100);
    ASSERT_NE(face, nullptr);
    EXPECT_DOUBLE_EQ(face->reals[2], 0.8);
}

TEST_F(PlayerHudTest, FullnessFigures) {
    struct Case {
        int fullness;
        const char* text;
    } cases[] = {{995, "満腹度: 100%"}, {1, "満腹度:  1%"}, {0, "満腹度:  0%"}, {500, "満腹度: 50%"}};
    // Fullness is kept in tenths of a percent and rounded up: 995 shows 100 and even 1 shows 1, so
    // 0 appears only when nothing is left. The space flag in the format reserves a sign column,
    // hence the blank before the 100.
    for (const Case& c : cases) {
        view_.fullness = view_.shownFullness = c.fullness;
        const auto texts = Texts(Draw());
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[1], c.text) << c.fullness;
    }
    EXPECT_EQ(Full(1), "満腹度:  1%");
}

TEST_F(PlayerHudTest, BarColoursAndBlinks) {
    // Fullness 0: the HP bar turns (200, 140, 76).
    view_.fullness = view_.shownFullness = 0;
    DungeonFrameCounter = 200;  // (200 mod 4) div 2 = 0: no blink
    Log log = Draw();
    ASSERT_NE(Bar(log, 121, 27), nullptr);
    EXPECT_EQ(Bar(log, 121, 27)->colour, PackColor(200, 140, 76));
    // Shown HP of 1000 out of 1000 fills the whole width of 249.
    EXPECT_EQ(Bar(log, 121, 27)->ints[2], 121 + 249);
    // Healing blinks white, damage dark red, on frames 2 and 3 of four.
    view_.fullness = view_.shownFullness = 800;
    view_.hp = 900;
    view_.shownHp = 500;
    // (202 mod 4) div 2 = 1, a blink frame.
    DungeonFrameCounter = 202;
    log = Draw();
    EXPECT_EQ(Bar(log, 121, 27)->colour, StandardColours.White);
    // The length follows the shown value, not the real 900: 249 * 500 / 1000 = 124. Shown below
    // real means healing; the 950 set next lies above 900 and so means damage.
    EXPECT_EQ(Bar(log, 121, 27)->ints[2], 121 + 249 * 500 / 1000);
    view_.shownHp = 950;
    log = Draw();
    EXPECT_EQ(Bar(log, 121, 27)->colour, PackColor(186, 42, 66));
    // (201 mod 4) div 2 = 0, so both bars have their normal colours although the values still
    // differ.
    DungeonFrameCounter = 201;
    log = Draw();
    EXPECT_EQ(Bar(log, 121, 27)->colour, PackColor(246, 88, 76));
    EXPECT_EQ(Bar(log, 155, 59)->colour, PackColor(255, 198, 131));
}

TEST_F(PlayerHudTest, ZeroFactorDrawsNoBar) {
    PlayerStatBlock.HpFactor = 0.0;
    // The view still holds 1000 hit points, so the zero factor alone takes the bar away.
    EXPECT_EQ(Bar(Draw(), 121, 27), nullptr);
}

TEST_F(PlayerHudTest, HyperModeTextAndGauge) {
    view_.hyper = true;
    view_.hyperCounter = 500;
    view_.state = 2100;  // at the camp menu: plain fullness bar
    PlayFrame = 1000;
    Log log = Draw();
    EXPECT_EQ(Texts(log)[1], "HYPER-MODE!!");
    ASSERT_NE(Bar(log, 155, 59), nullptr);
    EXPECT_EQ(Bar(log, 155, 59)->colour, PackColor(255, 198, 131));
    // Outside the camp menu the hyper gauge takes the place of the fullness bar at the same
    // corner, which is why the same search now finds a blended rectangle.
    view_.state = 1;
    log = Draw();
    const DrawCall* gauge = Bar(log, 155, 59);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->blendMode, 2);
    EXPECT_EQ(gauge->strength, 240);
    EXPECT_EQ(gauge->ints[2], 155 + 99);
    EXPECT_EQ(gauge->tint[0], 80);
    view_.hyperCounter = 900;  // fewer than 150 left: it pulses
    DungeonFrameCounter = 205;
    log = Draw();
    // At frame 205 the cosine is about 0, so the strength is near 120, half of the 240 seen while
    // the gauge is steady.
    EXPECT_EQ(Bar(log, 155, 59)->strength, static_cast<int>(120 * (std::cos(2 * 3.14159265358979323846 * 205 / 20.0) + 1)));
    // 1000 div 2 is even and 1002 div 2 = 501 is odd, so the text changes to its other colour.
    PlayFrame = 1002;  // (PlayFrame div 2) odd
    log = Draw();
    EXPECT_EQ(Kind(log, "string")[1].colour, PackColor(100, 160, 240));
}

TEST_F(PlayerHudTest, StatusIconsFillRowsOfSixRightToLeft) {
    // A timer of -1 means that the status is not running and takes no place. Six icons run from x
    // = 80 down to 0 in steps of 16, and the seventh starts again at 80 one row higher, 81 - 16 =
    // 65.
    for (int i = 0; i < 7; ++i) view_.statusTimers[i] = 70000;
    for (int i = 7; i < 16; ++i) view_.statusTimers[i] = -1;
    const Log log = Draw();
    for (int i = 0; i < 6; ++i) {
        const DrawCall* icon = Handle(log, 7200 + i);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->ints[0], 80 - 16 * i);
        EXPECT_EQ(icon->ints[1], 81);
    }
    const DrawCall* seventh = Handle(log, 7206);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(seventh->ints[0], 80);
    EXPECT_EQ(seventh->ints[1], 65);
    EXPECT_EQ(Handle(log, 7207), nullptr);
}

TEST_F(PlayerHudTest, RingsAndMoney) {
    for (int i = 0; i < 16; ++i) view_.statusTimers[i] = -1;
    MoneyShown = 47;
    Log log = Draw();
    // No ring: only the default icon at (105, 4).
    std::vector<DrawCall> plates;
    // Handle would give only the first match, so the calls are collected here to show that there
    // is just one.
    for (const DrawCall& c : log)
        if (c.handle == 7501) plates.push_back(c);
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0].ints, (std::vector<int>{105, 4}));
    // The amount is padded to three digits: 47 is drawn as 0, 4 and 7 at x = 48, 57 and 66.
    const int digits[] = {0, 4, 7};
    for (int i = 0; i < 3; ++i) {
        const DrawCall* d = Handle(log, 7300 + digits[i]);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ints[0], 48 + 9 * i);
        EXPECT_EQ(d->ints[1], 98);
    }
    // A ring with icon 60 shows the default icon; icon 5 its own; a name.
    ItemTable[3].id = 12000;
    std::strcpy(ItemTable[3].name, "ringA");
    // SetUp fills 47 icons, numbers 0 to 46, so 60 is outside the table and the default plate
    // stands in for it.
    ItemTable[3].ringIcon = 60;
    ItemTable[4].id = 12001;
    std::strcpy(ItemTable[4].name, "ringB");
    ItemTable[4].ringIcon = 5;
    // A slot holds the index in the item table times 64, so this is item 3.
    RingSlots[0] = 3 * 64;
    RingSlots[1] = 4 * 64;
    RingSlots[2] = 5000 * 64;  // no record: nothing
    log = Draw();
    const DrawCall* first = Handle(log, 7501);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ints, (std::vector<int>{105, 4}));
    const DrawCall* second = Handle(log, 7405);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ints, (std::vector<int>{220, 4}));
    const auto texts = Texts(log);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ringA"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ringB"), texts.end());
    // The places are 115 apart, 105, 220 and 335, so nothing may be drawn at the third one.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const DrawCall& c) { return c.ints.size() == 2 && c.ints[0] == 335 && c.ints[1] == 4; }), 0);
    // Only min(RingSlotCount, 5) places.
    PlayerStatBlock.RingSlotCount = 9;
    // The fifth place, at 105 + 4 * 115 = 565, still appears with a slot count of 9.
    RingSlots[4] = 4 * 64;
    log = Draw();
    EXPECT_NE(std::find_if(log.begin(), log.end(), [](const DrawCall& c) { return c.handle == 7405 && c.ints[0] == 565; }), log.end());
}

TEST_F(PlayerHudTest, PortraitByDistressMagicAndReaction) {
    // Each step adds a stronger reason without taking back the one before: distress 3 chooses
    // image 3, an own mg overrides it with 7, and a face reaction overrides both.
    view_.distress = 3;
    EXPECT_EQ(PortraitPlacement(view_, 255).image, 3);
    view_.ownMgCount = 1;
    EXPECT_EQ(PortraitPlacement(view_, 255).image, 7);
    view_.faceReaction = 2010;
    const HudPortrait p = PortraitPlacement(view_, 255);
    EXPECT_EQ(p.image, 11);
    // Here t / 14 is above 1 and is cut to 1, so the sine is 1 and the swing a is 0: the shaking
    // is over and y is back at 49.
    const double t = 15, a = 14 * (1 - std::sin(3.14159265358979323846 / 2 * std::min(t / 14, 1.0)));
    EXPECT_EQ(p.y, static_cast<int>(49 + a * std::cos(2 * 3.14159265358979323846 * t / 3.3)));
    EXPECT_EQ(p.x, 53);
    view_.faceReaction = 5030;
    EXPECT_EQ(PortraitPlacement(view_, 255).image, 14);
}

TEST_F(PlayerHudTest, MiniMapOnlyInModesOneToThree) {
    MiniMapMode = 0;
    // The number of draw calls without the map is the measure: mode 1 must add some, and denying
    // the map view must bring back exactly this number.
    const size_t without = Draw().size();
    MiniMapMode = 1;
    const size_t with = Draw().size();
    EXPECT_GT(with, without);
    MapViewDenied = 1;
    EXPECT_EQ(Draw().size(), without);
    MapViewDenied = 0;
    MiniMapMode = 0;
}

TEST_F(PlayerHudTest, GameOverLineBlinksInWatchMode) {
    WatchMode = 1;
    view_.hp = 0;
    // The line is on at frame 60 and off at frame 90. The hidden case must leave no text at all,
    // so the gauges' texts are gone in this variant too.
    PlayFrame = 60;
    Log log = Draw();
    auto texts = Texts(log);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "GAME OVER... press Z or X or Escape key.");
    EXPECT_EQ(Kind(log, "string")[0].ints, (std::vector<int>{130, 466}));
    EXPECT_EQ(Handle(log, 7500), nullptr);  // no money in the game-over variant
    EXPECT_NE(Handle(log, 7002), nullptr);   // the portrait stays
    PlayFrame = 90;
    EXPECT_TRUE(Texts(Draw()).empty());
    PlayFrame = 60;
    // Back at a frame where the line would show, a named event alone hides it.
    std::strcpy(EventFileName, "020011");
    EXPECT_TRUE(Texts(Draw()).empty());
    EventFileName[0] = '\0';
    WatchMode = 0;
}

TEST_F(PlayerHudTest, CampVeilFadesOverTwentyFiveFramesAndHiddenStates) {
    view_.state = -2000;
    for (int t : {0, 10, 25}) {
        view_.poseTimer = t;
        const Log log = Draw();
        ASSERT_FALSE(log.empty());
        // The veil is the first call in the log, so everything else is drawn over it. Its strength
        // falls from 255 at 0 through 15 * 255 / 25 = 153 at 10 to 0 at 25, where the rectangle is
        // still drawn.
        EXPECT_EQ(log[0].kind, "rect");
        EXPECT_EQ(log[0].ints, (std::vector<int>{0, 0, 640, 480}));
        EXPECT_EQ(log[0].strength, (25 - t) * 255 / 25);
    }
    view_.state = 1;
    // Three separate reasons to draw nothing follow: an open system menu, the first frame of a
    // floor, and floor 0. Each is set with the previous one undone, so every check rests on its
    // own condition.
    SystemMenuOpen = 1;
    EXPECT_TRUE(Draw().empty());
    SystemMenuOpen = 0;
    DungeonFrameCounter = 1;
    EXPECT_TRUE(Draw().empty());
    GameFloor = 0;
    DungeonFrameCounter = 100;
    EXPECT_TRUE(Draw().empty());
}
}  // namespace
