// The book reader's states: sliding in, showing a spread and turning pages,
// sliding out; and the queue of turning sheets.
#include "town/book_reader.h"

#include "core/input_state.h"
#include "core/sound_objects.h"
#include "kit/graph.h"

#include <algorithm>
#include <iterator>

namespace {
// Start steps lie three apart, so the sheets follow each other like a fan. The one at 10 is
// already well into its turn, while the one at -8 waits eight steps before it is drawn.
constexpr int kOpeningSheets[7] = {10, 7, 4, 1, -2, -5, -8};
constexpr int kClosingSheets[7] = {0, -3, -6, -9, -12, -15, -18};

bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }
}  // namespace

BookPage::~BookPage() {
    for (BookLine& line : lines) {
        for (BookImage& image : line.images) {
            if (image.handle != -1) DeleteGraphHandle(image.handle);
            image.handle = -1;
        }
    }
}

// flipSheets has no initial value in the class, so it must be set to idle here before anything
// counts or draws the sheets.
BookReader::BookReader() { std::fill(std::begin(flipSheets), std::end(flipSheets), kBookSheetIdle); }

void DeleteBookReader(BookReader* reader) { delete reader; }

void BookReader::QueueSheet(int direction, int start) {
    if (direction != flipDirection) {
        std::fill(std::begin(flipSheets), std::end(flipSheets), kBookSheetIdle);
        flipDirection = static_cast<uint8_t>(direction);
    }
    for (int& sheet : flipSheets) {
        // AdvanceSheets keeps idle places at the tail, so the new sheet joins behind the others.
        // With all ten in use it is dropped, and the page still changes.
        if (sheet >= kBookSheetIdle) {
            sheet = start;
            return;
        }
    }
}

void BookReader::AdvanceSheets() {
    for (int& sheet : flipSheets) {
        if (sheet < kBookSheetIdle) ++sheet;
    }
    // Finished sheets leave the queue; the later ones move down.
    int* end = std::remove_if(std::begin(flipSheets), std::end(flipSheets),
                              [](int sheet) { return sheet >= kBookSheetIdle; });
    std::fill(end, std::end(flipSheets), kBookSheetIdle);
}

// Waiting sheets count too, which keeps the pages hidden until the whole queue has run out.
int BookReader::ActiveSheets() const {
    return static_cast<int>(std::count_if(std::begin(flipSheets), std::end(flipSheets),
                                          [](int sheet) { return sheet < kBookSheetIdle; }));
}

void BookReader::Show(int spread) {
    readerState = kBookShowing + spread;
    RequestSoundEffect(&SoundEffectPool[kSeSysMenu], true, kNoSoundPosition);
}

void BookReader::BeginClosing() {
    readerState = kBookClosing;
    // Update raises this to 0, the frame on which StepState queues the closing sheets.
    readerFrame = -1;
}

// X, or Left past the first spread: one spread back, or closing on the first.
void BookReader::TurnBack(int spread) {
    if (spread == 0) {
        BeginClosing();
        return;
    }
    Show(spread - 1);
    QueueSheet(0, 0);
}

void BookReader::TurnSheetsForward() {
    // Forward sheets still turning are kept; only backward ones are cleared.
    if (flipDirection != 0) return;
    std::fill(std::begin(flipSheets), std::end(flipSheets), kBookSheetIdle);
    flipDirection = 1;
}

bool BookReader::StepState() {
    if (readerState == kBookOpening) {
        if (readerFrame == 0) {
            TurnSheetsForward();
            for (const int start : kOpeningSheets) QueueSheet(1, start);
        }
        if (readerFrame >= kBookSlideFrames) {
            readerState = kBookShowing;
            readerFrame = -1;
        }
    } else if (readerState >= kBookShowing && readerState < kBookClosing) {
        int spread = readerState - kBookShowing;
        // The next spread needs at least its left page. With 5 pages, spreads 0 and 1 can advance,
        // and spread 2 shows page 4 alone.
        if ((Pressed(BTN_RIGHT) || Pressed(BTN_Z)) && 2 * spread + 2 < pageCount) {
            Show(++spread);
            QueueSheet(1, 0);
        }
        // Uses the spread after a forward turn, so Right and X pressed together end where they
        // began. X wins over Escape, and Escape over Left.
        if (Pressed(BTN_X)) {
            TurnBack(spread);
        } else if (Pressed(BTN_ESC)) {
            BeginClosing();
        } else if (Pressed(BTN_LEFT) && spread > 0) {
            TurnBack(spread);
        }
    } else if (readerState == kBookClosing) {
        if (readerFrame == 0) {
            TurnSheetsForward();
            for (const int start : kClosingSheets) QueueSheet(1, start);
        }
        if (readerFrame >= kBookSlideFrames) {
            readerState = readerFrame = kBookClosed;
            return false;
        }
    }
    return true;
}

void BookReader::Update() {
    if (readerState < 0) return;
    if (!StepState()) return;
    // Frame 0 is thus seen once per state, and the opening sheets are queued once. The opening
    // gives way to the first spread on the nineteenth Update, which finds readerFrame at 18.
    if (++readerFrame == 0) {
        // The state has just begun: its first frame runs now.
        if (!StepState()) return;
        ++readerFrame;
    }
    // Runs after the state step, so a sheet queued at 0 stands at 1 when this Update ends.
    AdvanceSheets();
}
