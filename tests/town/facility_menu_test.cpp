// The protocol between a facility menu and its host, with a test menu that
// counts its calls.
#include "town/facility_menu.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "dungeon/session.h"
#include "event/message_window.h"
#include "items/gear_view.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// Checks how a host creates, steps, draws, suspends and deletes a facility menu. The factory
// installed in SetUp builds a menu that writes its calls into one shared record, since the host
// owns the menu and may delete it before the test looks. A test picks an entry code with Open and
// runs Frame, which hosts and then draws, as one game frame does. The hook in the record lets a
// test change GameFloor from inside an Update, the way a real menu opens another screen or closes
// itself.
struct Calls {
    int made = 0;
    int deleted = 0;
    std::vector<std::string> log;
    std::function<void()> onUpdate;  // what the next Updates do
};
Calls calls;

class CountingMenu : public WmapSpecialMenu {
public:
    CountingMenu() { ++calls.made; }
    ~CountingMenu() override { ++calls.deleted; }
    void Reset() override { calls.log.push_back("reset"); }
    void Update() override {
        if (TakeScreenStart()) Reset();
        calls.log.push_back("input");
        if (calls.onUpdate) calls.onUpdate();
        ++menuFrame;
    }
    void Draw() override { calls.log.push_back("draw"); }
};

std::unique_ptr<WmapSpecialMenu> MakeCountingMenu(int code) {
    calls.log.push_back("create " + std::to_string(code));
    // Other codes are logged and answered with null, so the tests can also exercise a code that
    // names no menu.
    return code == kStoreCode || code == kWorkshopCode ? std::make_unique<CountingMenu>() : nullptr;
}

class FacilityMenuTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        calls = Calls{};
        SetFacilityMenuFactory(MakeCountingMenu);
        WorkScreen = CreateDrawableScreen(640, 480, 0);
        GameFloor = 0;
        ResetMessageWindow();
        InitInput();
        UpdateInput(GameInput);
    }
    void TearDown() override {
        menu_.reset();
        SetFacilityMenuFactory(nullptr);
        GameFloor = 0;
        // The bag test points this at a session that is destroyed with the test body, so the
        // pointer is cleared before the base class tears down.
        CurrentSession = nullptr;
        UiDrawingTest::TearDown();
    }
    void Open(int code) {
        GameFloor = code;
        // -100 tells the host that a screen is about to start; after the first Frame the counter
        // reads 0.
        frame_ = -100;
    }
    void Frame() {
        HostFacilityMenu(menu_, view_, frame_);
        DrawHostedFacilityMenu(menu_, view_, frame_);
    }
    void PaintScreen(int r, int g, int b) { DrawRectShape(0, 0, 640, 480, PackColor(r, g, b), 1); }
    Rgb CapturedPixel() {
        // The target is wiped first so that the pixel can only come from WorkScreen, not from what
        // was painted on the screen before.
        ClearDrawTarget();
        DrawGraphAt(0, 0, WorkScreen, 0);
        return PixelAt(10, 10);
    }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(calls.log.begin(), calls.log.end(), entry)); }

    std::unique_ptr<WmapSpecialMenu> menu_;
    GearView view_;
    int frame_ = 0;
};

TEST_F(FacilityMenuTest, AMenuTradesWithTheDungeonsBagOnlyDuringADive) {
    {
        // Bag and purse are chosen when the menu is constructed, so this one has to be built
        // before CurrentSession is set and the next one after it.
        CountingMenu home;
        EXPECT_EQ(home.bag, HomeInventory);
        EXPECT_EQ(home.purse, &HomeMoney);
        EXPECT_EQ(home.menuFrame, -1);
    }
    auto session = std::make_unique<DungeonSession>();
    CurrentSession = session.get();
    CountingMenu dive;
    EXPECT_EQ(dive.bag, DungeonBag);
    EXPECT_EQ(dive.purse, &DungeonMoney);
}

TEST_F(FacilityMenuTest, TheEntryCodeCreatesTheMenuWhoseFirstUpdateResetsBeforeInput) {
    Open(kStoreCode);
    Frame();
    ASSERT_NE(menu_, nullptr);
    EXPECT_EQ(frame_, 0);
    EXPECT_EQ(calls.made, 1);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"create 23000", "reset", "input", "draw"}));
    Frame();
    EXPECT_EQ(Count("reset"), 1);
    EXPECT_EQ(Count("input"), 2);
    // menuFrame starts at -1, so the increments of two updates alone would give 1. The start of
    // the screen first brings it to 0, hence 2.
    EXPECT_EQ(menu_->menuFrame, 2);
}

TEST_F(FacilityMenuTest, TheGearScreenTakesOverInTheSameFrameAndHandsTheSameMenuBack) {
    Open(kStoreCode);
    Frame();
    WmapSpecialMenu* store = menu_.get();
    calls.onUpdate = [] { GameFloor = 20030; };
    Frame();
    EXPECT_EQ(GameFloor, 20030);
    EXPECT_EQ(frame_, 0) << "the gear screen prepared itself in the frame it was opened";
    // The hook runs on every Update; left in place, it would send the resumed store straight back
    // to the gear screen.
    calls.onUpdate = nullptr;
    calls.log.clear();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(calls.log.empty()) << "the menu is neither stepped nor drawn under the gear screen";
    // X on the gear screen's tab selection hands back to the store's 50-code,
    // and the store resumes in that frame over the screen as it is then.
    PaintScreen(40, 200, 40);
    kit::testing::SetKey(KEY_X, true);
    // Setting the key is not enough: GameInput has to be updated before the host can see the
    // press, and again after the release.
    UpdateInput(GameInput);
    Frame();
    kit::testing::SetKey(KEY_X, false);
    UpdateInput(GameInput);
    EXPECT_EQ(GameFloor, kStoreCode + kGearReturnOffset);
    EXPECT_EQ(menu_.get(), store) << "the same object resumes";
    EXPECT_EQ(calls.made, 1);
    EXPECT_EQ(Count("input"), 1);
    EXPECT_EQ(Count("draw"), 1);
    EXPECT_EQ(CapturedPixel(), (Rgb{40, 200, 40})) << "over a fresh capture of the screen";
}

TEST_F(FacilityMenuTest, ClosingDeletesTheMenuAndClosesTheMessageWindowThatFrame) {
    Open(kStoreCode);
    Frame();
    MessageWindow.SetMessage("a", "b", kMessageHeld, -1, false);
    // This second message waits on page 1 behind the held one, which is the case in which closing
    // has to move the typing clock.
    MessageWindow.SetMessage("c", "d", kMessageTyped, 0, false);
    MessageWindow.typingClock = 100;
    calls.onUpdate = [] { GameFloor = 0; };
    Frame();
    EXPECT_EQ(menu_, nullptr);
    EXPECT_EQ(calls.deleted, 1);
    EXPECT_EQ(MessageWindow.messageTimer, kMessageClosed);
    EXPECT_EQ(MessageWindow.typingClock, 65536);
    EXPECT_EQ(Count("draw"), 1) << "nothing is drawn once the menu is gone";
    calls.onUpdate = nullptr;
    Open(kStoreCode);
    Frame();
    EXPECT_EQ(calls.made, 2) << "reopening builds a new object";
    EXPECT_EQ(Count("reset"), 2);
}

// Closing raises the clock to 65536 only when page 1 is in use and the clock is still below that.
// In the test above 100 became 65536; here 70000 stays, and 10 stays because page 1 is free.
TEST_F(FacilityMenuTest, CloseMessageWindowLeavesAClockPastTheNewerPage) {
    MessageWindow.pages[1].used = 1;
    MessageWindow.typingClock = 70000;
    MessageWindow.messageTimer = 50;
    CloseMessageWindow();
    EXPECT_EQ(MessageWindow.typingClock, 70000);
    EXPECT_EQ(MessageWindow.messageTimer, 0);
    MessageWindow.pages[1].used = 0;
    MessageWindow.typingClock = 10;
    CloseMessageWindow();
    EXPECT_EQ(MessageWindow.typingClock, 10) << "no newer page waits";
}

TEST_F(FacilityMenuTest, ACodeNamingNoMenuEndsTheScreenWithoutACallThroughNull) {
    // The diary's code counts as unknown here because the test factory builds only the store and
    // the workshop.
    for (const int code : {24000, kDiaryCode, 21500}) {
        Open(code);
        MessageWindow.messageTimer = 30;
        Frame();
        EXPECT_EQ(GameFloor, 0) << code;
        EXPECT_EQ(menu_, nullptr) << code;
        EXPECT_EQ(MessageWindow.messageTimer, kMessageClosed) << code;
    }
    EXPECT_EQ(calls.made, 0);
}

TEST_F(FacilityMenuTest, ANewEntryCodeDeletesTheOpenMenuFirst) {
    Open(kStoreCode);
    Frame();
    // The store is still open at this point: the new entry code alone makes the host delete it and
    // build the workshop menu.
    Open(kWorkshopCode);
    Frame();
    EXPECT_EQ(calls.made, 2);
    EXPECT_EQ(calls.deleted, 1);
    ASSERT_NE(menu_, nullptr);
}

TEST_F(FacilityMenuTest, TheGameMakesNoMenuOutsideTheEntryCodes) {
    // Null removes the test factory, so the answers come from the game's own choice of menus.
    SetFacilityMenuFactory(nullptr);
    for (const int code : {0, 21050, 24000, 30000}) EXPECT_EQ(CreateFacilityMenu(code), nullptr) << code;
}
}  // namespace
