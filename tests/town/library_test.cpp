// The library's screens: the menu, the shelf, reading a book, and what the
// read-books file holds when it closes.
#include "town/library_fixture.h"

#include "town/facility_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Drives a Library frame by frame with simulated buttons and checks the screen it is on, its
// cursor, its messages and the open book. GameFloor carries the current screen: Open sets the
// entry code, Update changes it, and 0 means that the library has closed. Tests start from Open or
// ToShelf and then count frames exactly, since opening and closing a book take fixed times.
// Destroying the library writes the read-books file, so library_ is released before the base
// fixture is torn down.
class LibraryScreensTest : public LibraryTest {
protected:
    void TearDown() override {
        library_.reset();
        LibraryTest::TearDown();
    }
    // A library at its entry code, after its first frame.
    void Open() {
        GameFloor = kLibraryCode;
        // When a test calls Open repeatedly, the new library is constructed before the assignment
        // destroys the old one.
        library_ = std::make_unique<Library>();
        Frame(0);
    }
    void Frame(uint32_t buttons) {
        ClearRequests();
        Buttons(buttons);
        library_->Update();
    }
    // Runs two updates, so timers have already advanced when it returns. Tests that check the
    // state right at the press use Frame instead.
    void Press(uint32_t button) {
        Frame(button);
        Frame(0);
    }
    // From the menu onto the shelf.
    void ToShelf() {
        Open();
        Press(BTN_Z);
        // A fatal assertion in a helper leaves only the helper; the calling test goes on.
        ASSERT_EQ(GameFloor, kLibraryShelf);
    }
    static int Requests(int entry) { return SoundEffectPool[entry].requestCount; }

    std::unique_ptr<Library> library_;
};

TEST_F(LibraryScreensTest, TheGameMakesTheLibraryForItsCode) {
    auto menu = CreateFacilityMenu(kLibraryCode);
    EXPECT_NE(dynamic_cast<Library*>(menu.get()), nullptr);
}

TEST_F(LibraryScreensTest, TheMenuShowsItsTextByCursor) {
    WriteThreeBooks();
    Open();
    EXPECT_EQ(library_->bookCount, 3);
    // Each frame covers 22 percent of the distance to the target. The first step goes from 920
    // toward 240: 920 - 0.22 * 680 = 770.4.
    EXPECT_EQ(library_->shelfScroll, 920.0 + 0.22 * (240 - 920.0));
    EXPECT_EQ(Message(1), "図書館の書物を閲覧します。");
    Press(BTN_DOWN);
    EXPECT_EQ(library_->menuChoice, 1);
    EXPECT_EQ(Message(1), "閲覧を終了します。");
    Press(BTN_UP);
    EXPECT_EQ(Message(1), "図書館の書物を閲覧します。");
}

TEST_F(LibraryScreensTest, LeavingTheMenu) {
    WriteThreeBooks();
    for (const uint32_t key : {BTN_X, BTN_ESC}) {
        Open();
        Frame(key);
        EXPECT_EQ(GameFloor, 0) << key;
    }
    Open();
    Press(BTN_DOWN);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, 0);
}

TEST_F(LibraryScreensTest, EnteringTheShelfShowsTheCategoryText) {
    WriteThreeBooks();
    Open();
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kLibraryShelf);
    EXPECT_EQ(library_->menuFrame, 1);  // its first step ran in the same frame
    EXPECT_EQ(Message(1), "A one");
    EXPECT_EQ(Message(2), "A two");
}

TEST_F(LibraryScreensTest, LeftAndRightMoveOneBookAndWrap) {
    WriteThreeBooks();
    ToShelf();
    Press(BTN_RIGHT);
    EXPECT_EQ(library_->bookCursor, 1);
    EXPECT_EQ(library_->cursorTimer, 1);  // set to 0, counted by the next frame
    Press(BTN_RIGHT);
    EXPECT_EQ(library_->bookCursor, 2);
    // With three books, going right from index 2 returns to 0, and going left from 0 leads to 2.
    Frame(BTN_RIGHT);
    EXPECT_EQ(library_->bookCursor, 0);
    EXPECT_EQ(Requests(kSeSysSelect), 1);
    Frame(0);
    Frame(BTN_LEFT);
    EXPECT_EQ(library_->bookCursor, 2);
    EXPECT_EQ(Message(1), "B one");
}

TEST_F(LibraryScreensTest, UpAndDownJumpBetweenCategories) {
    WriteThreeBooks();
    ToShelf();
    Press(BTN_DOWN);
    EXPECT_EQ(library_->bookCursor, 2);  // book 3
    EXPECT_EQ(Message(1), "B one");
    // Unlike left and right, down does not wrap and stays in the last category. Up from the first
    // book of B reaches the last book of A, not its first.
    Press(BTN_DOWN);
    EXPECT_EQ(library_->bookCursor, 2);
    Press(BTN_UP);
    EXPECT_EQ(library_->bookCursor, 1);  // book 2
    EXPECT_EQ(Message(2), "A two");
    Press(BTN_UP);
    EXPECT_EQ(library_->bookCursor, 0);
}

TEST_F(LibraryScreensTest, ShelfExits) {
    WriteThreeBooks();
    for (const uint32_t key : {BTN_X, BTN_ESC}) {
        ToShelf();
        Frame(key);
        EXPECT_EQ(GameFloor, kLibraryMenuBack) << key;
        EXPECT_EQ(Message(1), "図書館の書物を閲覧します。");
    }
    ToShelf();
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kLibraryReading);
    EXPECT_EQ(library_->cursorTimer, 900);
    EXPECT_EQ(MessageWindow.messageTimer, kMessageClosed);
}

TEST_F(LibraryScreensTest, CancellingBeforeTheBookOpens) {
    WriteThreeBooks();
    ToShelf();
    Frame(BTN_Z);
    // Ten frames stay below the twenty that pass before a book opens, so the cancel comes first
    // and choosing the book alone does not mark it read.
    for (int i = 0; i < 10; ++i) Frame(0);
    Frame(BTN_X);
    EXPECT_EQ(GameFloor, kLibraryShelfBack);
    EXPECT_EQ(library_->reader, nullptr);
    EXPECT_EQ(library_->books[0].read, 0);
}

TEST_F(LibraryScreensTest, ReadingABookAndClosingIt) {
    WriteThreeBooks();
    ToShelf();
    Frame(BTN_Z);
    for (int i = 0; i < 19; ++i) Frame(0);
    EXPECT_EQ(library_->reader, nullptr);
    Frame(0);  // frame 20: the book opens
    ASSERT_NE(library_->reader, nullptr);
    // The flag is set when the book opens, not when it is closed.
    EXPECT_EQ(library_->books[0].read, 1);
    EXPECT_EQ(library_->reader->readerState, kBookOpening);
    for (int i = 0; i < 25; ++i) Frame(0);
    EXPECT_EQ(library_->reader->readerState, kBookShowing);
    Frame(BTN_X);  // closes on the first spread
    // The reader stays alive during the closing animation. It is still there 17 frames after the
    // key and is released on the next one, which also returns to the shelf.
    for (int i = 0; i < 17; ++i) Frame(0);
    ASSERT_NE(library_->reader, nullptr);
    Frame(0);
    EXPECT_EQ(library_->reader, nullptr);
    EXPECT_EQ(GameFloor, kLibraryShelfBack);
    Press(BTN_RIGHT);  // the shelf works again
    EXPECT_EQ(library_->bookCursor, 1);
}

TEST_F(LibraryScreensTest, ABookThatCannotBeOpenedReturnsToTheShelf) {
    WriteThreeBooks();
    ToShelf();
    // The catalogue has already been read, so the book keeps its place on the shelf and the
    // failure shows only when the waiting time ends. A failed opening leaves the book unread.
    WriteBook("one", "0 'First'\n");  // its page count is gone since the catalogue was read
    Frame(BTN_Z);
    for (int i = 0; i < 20; ++i) Frame(0);
    EXPECT_EQ(GameFloor, kLibraryShelfBack);
    EXPECT_EQ(library_->reader, nullptr);
    EXPECT_EQ(library_->books[0].read, 0);
}

TEST_F(LibraryScreensTest, TheSelectedBookSettlesAtTwoHundredForty) {
    WriteThreeBooks();
    ToShelf();
    Press(BTN_RIGHT);
    Press(BTN_RIGHT);
    for (int i = 0; i < 120; ++i) Frame(0);
    // Books stand 60 pixels apart, so cursor 2 needs a scroll of 120 for 120 + 120 = 240. Adding
    // 0.5 rounds to the nearest pixel, as the scroll only approaches its target.
    EXPECT_EQ(static_cast<int>(60 * library_->bookCursor + library_->shelfScroll + 0.5), 240);
    EXPECT_NEAR(library_->shelfScroll, (4 - 2) * 60, 0.01);
}

TEST_F(LibraryScreensTest, AnEmptyCatalogue) {
    Open();
    EXPECT_EQ(library_->bookCount, 0);
    Press(BTN_Z);
    EXPECT_EQ(GameFloor, kLibraryShelf);
    EXPECT_EQ(Message(1), "図書館の書物を閲覧します。");  // no category text
    // With no books there is nothing to wrap around, and the cursor must stay at 0. Z still enters
    // the reading screen, which falls back to the shelf after the usual wait.
    Press(BTN_RIGHT);
    Press(BTN_DOWN);
    EXPECT_EQ(library_->bookCursor, 0);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kLibraryReading);
    EXPECT_EQ(library_->bookCursor, 0);
    for (int i = 0; i < 20; ++i) Frame(0);
    EXPECT_EQ(GameFloor, kLibraryShelfBack);
}

TEST_F(LibraryScreensTest, ACodeOutsideItsScreensClosesTheLibrary) {
    WriteThreeBooks();
    Open();
    GameFloor = 27500;
    Frame(0);
    EXPECT_EQ(GameFloor, 0);
}

TEST_F(LibraryScreensTest, ClosingWritesTheBooksRead) {
    WriteTitled("one", "First");
    WriteTitled("two", "Second");
    WriteTitled("three", "Third");
    WriteCatalogue("CATEG A x y\n1 one\n2 two GFB[5]==1\nCATEG B x y\n3 three\n");
    // Book 2 was read in a slot where flag 5 is set; 9 is no book here.
    WriteReadBooks(std::string("\x00\x02\x00\x09", 4));
    ToShelf();
    ASSERT_EQ(library_->bookCount, 2);
    // Flag 5 is clear, so book 2 is hidden and index 1 is the book with id 3.
    Press(BTN_RIGHT);
    Frame(BTN_Z);
    for (int i = 0; i < 21; ++i) Frame(0);
    ASSERT_NE(library_->reader, nullptr);
    EXPECT_EQ(library_->books[1].read, 1);
    library_.reset();
    // The ids already in the file come first, including those not on this shelf, and the newly
    // read 3 is appended.
    EXPECT_EQ(ReadBooksFile(), std::string("\x00\x02\x00\x09\x00\x03", 6));
}

}  // namespace
