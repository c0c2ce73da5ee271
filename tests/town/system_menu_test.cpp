// The system menu: its states, cursors, the tutorial book of the place, the
// options and the quit with and without a save.
#include "dungeon/loading_views.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_system.h"
#include "files/atomic_write.h"
#include "town/wmap_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Steps the system menu one frame at a time and checks its state number, cursors and open flag
// after chosen buttons. The menu keeps its state in globals, so SetUp puts them at a closed-over
// start (state 0, slot 0, empty event pointers replaced by `events_`) and TearDown takes back what
// a test hung there. A test opens the menu with OpenAt, presses a button through Run and reads the
// globals, the saved slot's bytes or the view left in TitleLoadingView.
class SystemMenuTest : public WMapTest {
protected:
    void SetUp() override {
        WMapTest::SetUp();
        CurrentEventSystem = &events_;
        SystemMenuOpen = 1;
        SystemMenuState = 0;
        CurrentSaveSlot = 0;
        MessageWindow.Reset();
    }
    void TearDown() override {
        // The failing hook of the save test is global and would make later tests' writes fail too.
        SetAtomicWriteFaultHook(nullptr);
        ShutdownEventSystem(events_);
        CurrentEventSystem = nullptr;
        // InDungeon points this at a member of the fixture, which would dangle once the fixture is
        // destroyed.
        CurrentSession = nullptr;
        // A quit leaves its view here for the title to take over; no title runs in these tests, so
        // the fixture deletes it. Without a quit this deletes null, which does nothing.
        delete TitleLoadingView;
        TitleLoadingView = nullptr;
        TitleMessageCode = 0;
        WMapTest::TearDown();
    }
    void Run(uint32_t buttons = 0) {
        Buttons(buttons);
        ASSERT_TRUE(RunSystemMenu(events_));
    }
    // Opened and shown, the cursor on `row`.
    void OpenAt(int row) {
        // The first frame takes state 0 to 1 and resets the cursors, so `row` can only be set
        // afterwards. The second frame brings the state to 2, which is why a button that changes
        // nothing leaves it at 3.
        Run();
        Run();
        events_.menuCursor = row;
    }
    // Pretends a dive is under way (the menu only asks whether one exists).
    void InDungeon() { CurrentSession = reinterpret_cast<DungeonSession*>(&fakeSession_); }
    std::string SlotPath() const { return folder_.str() + "/savedata/00.sdd"; }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static bool MessageShown() { return MessageWindow.pages[0].line1[0] != '\0' || MessageWindow.pages[1].line1[0] != '\0'; }

    EventSystem events_;
    // Only the address counts: the bytes are no real session, so menu code that read a session's
    // fields would break these tests.
    alignas(16) char fakeSession_[16] = {};
};

TEST_F(SystemMenuTest, OpeningResetsTheCursorsAndTheCountHoldsAtAHundred) {
    events_.menuCursor = 0;
    events_.confirmCursor = 0;
    // 7 differs from the 255 expected later, so the check shows that the first frame did not write
    // the level.
    FieldFadeLevel = 7;
    Run();
    EXPECT_EQ(events_.menuCursor, kSystemRowBack);
    EXPECT_EQ(events_.confirmCursor, 1);
    EXPECT_EQ(SystemMenuState, 1);
    EXPECT_EQ(FieldFadeLevel, 7);  // state 0 leaves the field's fade alone
    // The state stands at 1 here, so 99 frames reach 100 and the other 51 show that it stays
    // there.
    for (int i = 0; i < 150; ++i) Run();
    EXPECT_EQ(SystemMenuState, 100);
    EXPECT_EQ(FieldFadeLevel, 255);
}

TEST_F(SystemMenuTest, EscOrXClosesTheMenuAndLeavesTheConfirmation) {
    for (uint32_t key : {BTN_ESC, BTN_X}) {
        SystemMenuOpen = 1;
        SystemMenuState = 0;
        OpenAt(kSystemRowBack);
        Run(key);
        EXPECT_EQ(SystemMenuState, kSystemMenuClosed);
        EXPECT_EQ(SystemMenuOpen, 0);
        SystemMenuOpen = 1;
        SystemMenuState = 0;
        OpenAt(kSystemRowQuit);
        Run(BTN_Z);
        ASSERT_EQ(SystemMenuState, kSystemMenuConfirm + 1);
        // A frame without buttons separates the two presses.
        Run(0);
        Run(key);
        EXPECT_EQ(SystemMenuState, kSystemMenuOpened);
        EXPECT_EQ(SystemMenuOpen, 1);
        Run(0);
        EXPECT_EQ(events_.menuCursor, kSystemRowBack);
        EXPECT_EQ(events_.confirmCursor, 1);
    }
}

TEST_F(SystemMenuTest, TheTutorialOfThePlaceOpensAndAClosedBookReturns) {
    WriteBookBase();
    WriteBook("tutorial_wmap", "2 Map\nmap\n");
    WriteBook("tutorial_gamemain", "2 Dungeon\ndungeon\n");
    struct Case { bool dungeon; const char* name; };
    // The town comes first because InDungeon is not undone before TearDown.
    for (const Case c : {Case{false, "tutorial_wmap"}, Case{true, "tutorial_gamemain"}}) {
        SystemMenuState = 0;
        if (c.dungeon) InDungeon();
        OpenAt(kSystemRowTutorial);
        Run(BTN_Z);
        ASSERT_NE(events_.book, nullptr);
        EXPECT_STREQ(events_.book->bookName, c.name);
        // Whole division: any state from 1000 to 1999 gives 1, so the book's own count does not
        // matter.
        EXPECT_EQ(SystemMenuState / 1000, 1);
        // The loop body sees 1 first, so Esc is down on odd frames and up on even ones. The limit
        // of 400 makes a book that never closes fail the test instead of hanging it.
        int frames = 0;
        while (SystemMenuState != kSystemMenuOpened && frames++ < 400) Run(frames % 2 ? BTN_ESC : 0);
        EXPECT_EQ(SystemMenuState, kSystemMenuOpened);
        EXPECT_EQ(events_.book, nullptr);
    }
}

TEST_F(SystemMenuTest, AMissingBookLeavesTheMenuAsItWas) {
    OpenAt(kSystemRowTutorial);
    Run(BTN_Z);
    EXPECT_EQ(events_.book, nullptr);
    EXPECT_EQ(SystemMenuState, 3);
    EXPECT_EQ(SystemMenuOpen, 1);
}

TEST_F(SystemMenuTest, TheOptionsOpenAtTwoThousandAndTheirClosingReturns) {
    std::filesystem::create_directories(folder_.path() / "savedata");
    OpenAt(kSystemRowOptions);
    Run(BTN_Z);
    ASSERT_NE(events_.options, nullptr);
    EXPECT_EQ(SystemMenuState, kSystemMenuOptions + 1);
    // Set by hand in place of the player's way out of the options; the next frame must notice it
    // and release them.
    events_.options->closing = 1;
    Run();
    EXPECT_EQ(events_.options, nullptr);
    EXPECT_EQ(SystemMenuState, kSystemMenuOpened);
}

TEST_F(SystemMenuTest, WithoutASaveFolderTheOptionsStayShut) {
    // A plain file takes the folder's name, so the folder cannot be created. The temporary stream
    // closes the file at the end of the statement.
    std::ofstream(folder_.path() / "savedata") << "a file";
    OpenAt(kSystemRowOptions);
    Run(BTN_Z);
    EXPECT_EQ(events_.options, nullptr);
    EXPECT_EQ(SystemMenuState, 3);
    EXPECT_EQ(Requests("sys_boo"), 1);
    EXPECT_TRUE(MessageShown());
}

TEST_F(SystemMenuTest, QuittingInTownSavesOnceAndStartsTheLeaveView) {
    std::filesystem::create_directories(folder_.path() / "savedata");
    NOWCHARACTER = 1;
    OpenAt(kSystemRowQuit);
    Run(BTN_Z);
    Run();
    // Opening puts this cursor on 1, so the quit has to be chosen by moving it to 0.
    events_.confirmCursor = 0;
    Run(BTN_Z);
    EXPECT_TRUE(std::filesystem::exists(SlotPath()));
    EXPECT_EQ(TitleMessageCode, 0);
    auto* view = dynamic_cast<LOADVIEW3*>(TitleLoadingView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->heroine, 1);
    EXPECT_EQ(SystemMenuState, kSystemMenuClosed);
    EXPECT_EQ(SystemMenuOpen, 0);
    // Once the quit has begun the menu only closes.
    SystemMenuOpen = 1;
    // TitleLoadingView is still set from the quit above, so this frame closes the menu instead of
    // counting on to 6.
    SystemMenuState = 5;
    Run();
    EXPECT_EQ(SystemMenuState, kSystemMenuClosed);
}

TEST_F(SystemMenuTest, AFailedSaveKeepsThePlayerInPlay) {
    std::filesystem::create_directories(folder_.path() / "savedata");
    // Every write that asks the hook is refused, so the save fails although the folder exists.
    SetAtomicWriteFaultHook([](const std::string&) { return false; });
    OpenAt(kSystemRowQuit);
    Run(BTN_Z);
    Run();
    events_.confirmCursor = 0;
    Run(BTN_Z);
    EXPECT_EQ(TitleLoadingView, nullptr);
    EXPECT_NE(TitleMessageCode, 0);
    EXPECT_EQ(SystemMenuState, kSystemMenuOpened);
    EXPECT_EQ(SystemMenuOpen, 1);
    EXPECT_TRUE(MessageShown());
}

TEST_F(SystemMenuTest, QuittingInADungeonLeavesTheSlotUntouched) {
    std::filesystem::create_directories(folder_.path() / "savedata");
    // Recognisable bytes that a save would replace; finding them afterwards proves that none was
    // written.
    std::ofstream(SlotPath(), std::ios::binary) << "old slot bytes";
    InDungeon();
    OpenAt(kSystemRowQuit);
    Run(BTN_Z);
    Run();
    events_.confirmCursor = 0;
    Run(BTN_Z);
    EXPECT_EQ(Bytes(SlotPath()), "old slot bytes");
    EXPECT_NE(dynamic_cast<LOADVIEW3*>(TitleLoadingView), nullptr);
}

}  // namespace
