// The library's screens: the menu, the shelf and reading a book.
#include "town/library.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/screen_blur.h"
#include "event/message_window.h"
#include "kit/graph.h"
#include "town/book_reader.h"

#include <cstdio>

namespace {
// Runs the library as a state machine on GameFloor: the menu, the shelf and the reading screen
// each own a block of codes, and Update calls the handler whose block holds the current one.
// SwitchTo changes the screen, and its negative menuFrame makes Update go round again in the same
// frame. The screens share bookCursor, which picks the book to read, and cursorTimer, which times
// the selected book's growth when drawn. Opened books are marked in the catalogue, and the
// destructor writes the marks to file.
bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }
bool Cancelled() { return Pressed(BTN_X) || Pressed(BTN_ESC); }

// Code 27101 lies in the shelf's block 27100 … 27199, so a screen and its come-back code share one
// handler.
bool InRange(int code, int first) { return code >= first && code < first + 100; }

// Frames on the reading screen before the book opens; X or Escape before
// then goes back to the shelf.
constexpr int kBookOpenDelay = 20;
}  // namespace

Library::Library() {
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
    for (int i = 0; i < 3; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "graphic\\B\\__lib_book__%04d.png", i);
        bookGraphs[i] = LoadGraphFile(path, 0);
    }
    labelScreen = CreateDrawableScreen(256, 16, 1);
    shelfBackground = CreateDrawableScreen(640, 480, 0);
    const int backdrop = LoadGraphFile("graphic\\S\\b\\library_dt.jpg", 0);
    if (backdrop != -1) {
        DrawBlurredImage(shelfBackground, backdrop);
        DeleteGraphHandle(backdrop);
    }
}

Library::~Library() {
    DeleteGraphEntry(shelfBackground);
    DeleteGraphEntry(labelScreen);
    for (int& graph : bookGraphs) DeleteGraphEntry(graph);
    CloseBook();
    SaveReadBooks();
}

void Library::Reset() {
    // Puts the first book at x = 920, beyond the right edge, so the shelf slides in.
    shelfScroll = 920.0;
    shelfFrame = menuChoice = bookCursor = cursorTimer = 0;
    LoadCatalogue();
}

void Library::LoadCatalogue() {
    // Reading the catalogue empties the books, so the read marks must be set after it.
    ReadLibraryCatalogue(*this);
    ReadReadBooksFile(*this);
}

void Library::SaveReadBooks() { WriteReadBooksFile(*this); }

void Library::CloseBook() {
    DeleteBookReader(reader);
    reader = nullptr;
}

void Library::SwitchTo(int code) {
    GameFloor = code;
    menuFrame = -100;
}

void Library::ShowCategoryText() {
    if (bookCount <= 0) return;
    const int category = books[bookCursor].category;
    if (category < 0 || category >= categoryCount) return;
    MessageWindow.SetMessage(categories[category].text1, categories[category].text2, -1, -1, false);
}

bool Library::UpdateMenu(bool begin) {
    // Coming back from the shelf brings code 27001 and skips this, which keeps the cursor, the
    // scroll and the catalogue.
    if (begin && GameFloor == kLibraryCode) Reset();
    const bool moved = MoveMenuCursorVertical(&menuChoice, 0, 1, false);
    if (Cancelled() || (Pressed(BTN_Z) && menuChoice == 1)) {
        GameFloor = 0;
        return false;
    }
    if (Pressed(BTN_Z)) SwitchTo(kLibraryShelf);
    if (begin || moved) {
        MessageWindow.SetMessage(menuChoice == 0 ? "図書館の書物を閲覧します。" : "閲覧を終了します。", "", -1, -1, false);
    }
    return true;
}

void Library::UpdateShelf(bool begin) {
    if (begin) {
        cursorTimer = 0;
        CloseBook();
    }
    ++cursorTimer;
    // Taken before the cursor moves, to find where a jump ends and whether the message must
    // change. On an empty shelf this reads the blank entry 0, category -1.
    const int category = books[bookCursor].category;
    if (bookCount > 0 && MoveMenuCursorHorizontal(&bookCursor, 0, bookCount - 1, -1, 1, true, false)) {
        cursorTimer = 0;
    }
    int jump = 0;
    if (MoveMenuCursorVertical(&jump, -1, 1, false)) {
        // To the neighbouring category: its first book (Down) or the last
        // book of the one before (Up).
        if (jump > 0) {
            // The cursor moves inside the test and so stops on the first book that differs: with
            // categories 0 0 0 1 1, Down from book 1 ends on 3. In the last category it ends on
            // the last book.
            while (bookCursor < bookCount - 1 && books[++bookCursor].category == category) {
            }
        } else if (jump < 0) {
            // With the same five books, Up from book 4 ends on 2; in the first category it ends on
            // book 0.
            while (bookCursor > 0 && books[--bookCursor].category == category) {
            }
        }
        cursorTimer = 0;
    }
    if (Cancelled()) {
        SwitchTo(kLibraryMenuBack);
    } else if (Pressed(BTN_Z)) {
        SwitchTo(kLibraryReading);
    }
    if (begin || books[bookCursor].category != category) ShowCategoryText();
}

void Library::UpdateReading(bool begin) {
    if (begin) {
        CloseMessageWindow();
        CloseBook();
        // Far past the 8 frames of growth in DrawBook, so the chosen book is drawn at full size at
        // once.
        cursorTimer = 900;
    }
    if (menuFrame < kBookOpenDelay) {
        if (Cancelled()) SwitchTo(kLibraryShelfBack);
        return;
    }
    // Equality opens the book once per visit, since menuFrame rises by one a frame.
    if (menuFrame == kBookOpenDelay) {
        reader = new BookReader;
        if (!reader->Open(books[bookCursor].name)) {
            CloseBook();
            SwitchTo(kLibraryShelfBack);
            return;
        }
        books[bookCursor].read = 1;
    }
    if (reader == nullptr) return;
    reader->Update();
    if (reader->readerState < 0) {
        CloseBook();
        SwitchTo(kLibraryShelfBack);
    }
}

void Library::Update() {
    for (int pass = 0; pass < kLibraryPassesPerFrame; ++pass) {
        if (GameFloor > kLibraryLast && GameFloor <= kFacilityMenuLast) {
            GameFloor = 0;  // no screen of the library: it closes
            return;
        }
        const bool begin = TakeScreenStart();
        if (InRange(GameFloor, kLibraryCode)) {
            if (!UpdateMenu(begin)) return;
        } else if (InRange(GameFloor, kLibraryShelf)) {
            UpdateShelf(begin);
        } else if (InRange(GameFloor, kLibraryReading)) {
            UpdateReading(begin);
        }
        // The target puts the selected book at x = 240, whatever its index. A pass covers 22 % of
        // the distance left: 920 becomes 770.4 on the way to 240.
        shelfScroll += 0.22 * ((4 - bookCursor) * 60 - shelfScroll);
        if (menuFrame >= 0) break;
        // The screen changed: the key that did it counts as held, and the
        // new screen takes its first step now.
        UpdateInput(GameInput);
        if (GameFloor < kLibraryCode) return;
    }
    // Both counters rise once a frame, however many passes ran.
    ++shelfFrame;
    ++menuFrame;
}
