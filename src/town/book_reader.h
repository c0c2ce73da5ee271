// Books: script text files "data\book\<name>.dbk" with a title and pages of
// text and pictures. A BookReader lays one book out into pages of 13 lines
// when it opens it, then shows it as an open book, two pages side by side,
// turning pages with animated sheets. The library and the system menu's
// tutorial books use it in the same way:
//
//     auto* reader = new BookReader;
//     if (!reader->Open(name)) { DeleteBookReader(reader); ... give up }
//     every frame: reader->Update(); reader->Draw();
//                  if (reader->readerState < 0) DeleteBookReader(reader);
//
// The book file: lines beginning with NUL, LF, CR, "/" or ";" are skipped;
// macros are substituted without quoting, control statements and defines
// take their lines. The first remaining line is the header "count title";
// then "<NEXT>", "<IMG> name left|center|right|expr", "<LSHIFT> w h",
// "<RSHIFT> w h", "<CENTER> text", "<CBOTH>", and any other line's first
// token is text. Tags are matched in any case.
#pragma once

#include <cstdint>
#include <memory>

constexpr int kBookLinesPerPage = 13;
constexpr int kBookImagesPerLine = 3;
constexpr int kBookLineSize = 40;       // a line holds at most 39 bytes
constexpr int kBookTitleSize = 30;      // at most 29 bytes
constexpr int kBookNameSize = 36;       // at most 35 bytes kept
constexpr int kBookFileNameMax = 29;    // longer names open nothing
constexpr int kBookImageNameMax = 47;
constexpr int kBookMaxPages = 999;      // a larger count opens nothing
constexpr int kBookSheetCount = 10;
constexpr int kBookSheetIdle = 15;      // a sheet's steps run 0 … 14
constexpr int kBookTextWidth = 230;     // pixels of a page's text area
constexpr int kBookCharWidth = 17;      // a full-width character
constexpr int kBookLineHeight = 21;
constexpr int kBookSlideFrames = 18;    // opening and closing

// readerState values.
constexpr int kBookClosed = -1;
constexpr int kBookOpening = 0;
constexpr int kBookShowing = 10000;  // + the spread k (pages 2k and 2k + 1)
constexpr int kBookClosing = 20000;

struct BookImage {
    int align = 0;    // -1 left, 0 centre, 1 right
    int x = 0;        // horizontal offset on the page
    int handle = -1;  // -1: the record is free
};

struct BookLine {
    BookImage images[kBookImagesPerLine];
    char text[kBookLineSize] = {};
    int indent = 0;  // the left shift in force when the line was filled
};

// One laid-out page; it owns the pictures of its lines.
struct BookPage {
    BookPage() = default;
    ~BookPage();
    BookPage(const BookPage&) = delete;
    BookPage& operator=(const BookPage&) = delete;

    BookLine lines[kBookLinesPerPage];
    int lineCount = 0;  // the line being filled; 13 when the page is full
    int leftShift = 0;
    int leftShiftHeight = 0;
    int rightShift = 0;
    int rightShiftHeight = 0;
};

class BookReader {
public:
    BookReader();

    // Reads and lays out "data\book\<name>.dbk"; true when the book has at
    // least one page (the state is then opening, readerFrame still -1).
    // False for a missing file, a name over 29 bytes, or a page count below
    // 1 or above 999. Loads the shared book pictures after the first success.
    bool Open(const char* name);
    // One frame of input and animation. readerState below 0 afterwards: the
    // book has closed and the owner deletes the reader.
    void Update();
    void Draw();

    int readerState = kBookClosed;
    int readerFrame = -1;  // -1: the next Update begins the state
    char bookTitle[kBookTitleSize] = {};
    char bookName[kBookNameSize] = {};
    int pageCount = 0;
    std::unique_ptr<BookPage[]> pages;
    uint8_t flipDirection = 1;  // 1 forward (right to left), 0 backward
    int flipSheets[kBookSheetCount];  // steps 0 … 14 turning, 15 idle, below 0 waiting

    // Puts a sheet with this start step into the first idle place; a sheet
    // of the other direction clears every sheet first.
    void QueueSheet(int direction, int start);
    // Each turning or waiting sheet steps once; finished ones leave the queue.
    void AdvanceSheets();
    // The number of sheets turning or waiting.
    int ActiveSheets() const;

private:
    bool StepState();  // false when the update ends at once
    void Show(int spread);
    void BeginClosing();
    void TurnBack(int spread);
    void TurnSheetsForward();
};

// Destroys the pages, which releases their pictures, then the reader.
void DeleteBookReader(BookReader* reader);

// The draw tint (SetDrawTint) and the packed colour (PackColor) made from a
// text: each byte, signed, is summed into one of three parts by its position
// mod 3, each sum kept to its remainder of 128; the colour is 128 + each
// part, within 1 … 255.
void SetTintFromText(const char* text);
uint32_t PackColorFromText(const char* text);
