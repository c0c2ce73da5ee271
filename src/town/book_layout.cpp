// Opening a book: reading its file and laying the text out into pages.
// The file is player-replaceable data: bad lines are skipped and every
// number is held to a range the layout can work with. (Literals stay ASCII:
// this file is built by the fuzzing compiler too.)
#include "town/book_reader.h"

#include "core/graphic_tables.h"
#include "kit/font.h"
#include "kit/graph.h"
#include "script/control.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Shifts and their heights are kept within this, so that no sum of data
// values can overflow.
constexpr int kShiftLimit = 1 << 20;

// The sum is taken in 64 bits, so even an extreme number from the book file cannot overflow before
// the clamp. Callers can then add and subtract the held shifts as plain ints.
int AddHeld(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, -kShiftLimit, kShiftLimit));
}

// One "/" is enough to end a text. Open applies the same test to the first character of a raw line
// to skip it whole.
bool EndsLineText(char c) { return c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';'; }

// Moves the page to its next line; false when it is full.
bool NextLine(BookPage& page) {
    if (page.lineCount >= kBookLinesPerPage) return false;
    // A shift lasts while its height stays above 0: a height of 50 goes 50, 29, 8, then below 1,
    // so three lines are narrowed. A shift without height ends with the current line.
    page.leftShiftHeight -= kBookLineHeight;
    ++page.lineCount;
    if (page.leftShiftHeight < 1) page.leftShiftHeight = page.leftShift = 0;
    page.rightShiftHeight -= kBookLineHeight;
    if (page.rightShiftHeight < 1) page.rightShiftHeight = page.rightShift = 0;
    return true;
}

void NextLines(BookPage& page, int n) {
    for (int i = 0; i < n && NextLine(page); ++i) {
    }
}

// Appends a text: it fills as many lines as it needs, each up to its
// capacity in whole characters, until "/", ";" or the end.
void AppendText(BookPage& page, const char* text) {
    // Every pass uses up a line, even when the shifts leave no room and nothing is copied. That
    // ends the loop on a full page, and lets text resume below a wide picture once its shift runs
    // out.
    while (page.lineCount < kBookLinesPerPage && !EndsLineText(*text)) {
        BookLine& line = page.lines[page.lineCount];
        line.indent = page.leftShift;
        const int64_t room = static_cast<int64_t>(kBookTextWidth) - page.rightShift - page.leftShift;
        // The division comes first, so only whole full-width cells of two bytes count: 230 / 17 =
        // 13 cells, or 26 bytes; with 60 pixels of shift, 10 cells or 20 bytes. The upper bound
        // leaves a byte for the terminator when negative shifts widen the line.
        const int capacity = static_cast<int>(std::clamp<int64_t>(room / kBookCharWidth * 2, 0, kBookLineSize - 1));
        int n = 0;
        while (!EndsLineText(text[n])) {
            const int length = static_cast<int>(SjisCharLength(text + n));
            // A double-byte character that would pass the capacity moves whole to the next line,
            // so a line may end one byte short.
            if (n + length > capacity) break;
            n += length;
        }
        std::memcpy(line.text, text, static_cast<size_t>(n));
        line.text[n] = '\0';
        text += n;
        NextLine(page);
    }
}

// "<CENTER> text": the text centred on the current line (12 pixels further
// left on a left-hand page).
void AppendCentred(BookPage& page, int pageIndex, const char* text) {
    const int width = std::max(0, MeasureStringWidth(text, static_cast<int>(std::strlen(text)), MenuFont));
    const int room = kBookTextWidth - page.rightShift - page.leftShift;
    const int evenPage = pageIndex % 2 == 0 ? 1 : 0;
    // With no shifts and a text 100 pixels wide, an even page gets 115 - 12 + 6 - 50 = 59, an odd
    // one 71. Only the shift changes, not its height, so without a running height the centring is
    // gone after one line.
    page.leftShift = AddHeld(page.leftShift, room / 2 - 12 * evenPage + 6 - width / 2);
    AppendText(page, text);
}

// Tries the PNG first, then the JPEG, and returns -1 when neither loads. A name of 47 bytes still
// fits the path buffer with its folder and extension.
int LoadBookPicture(const char* name) {
    char path[96];
    std::snprintf(path, sizeof path, "graphic\\%s.png", name);
    int handle = LoadGraphFile(path, 0);
    if (handle == -1) {
        std::snprintf(path, sizeof path, "graphic\\%s.jpg", name);
        handle = LoadGraphFile(path, 0);
    }
    return handle;
}

// The three words are tested before the text is evaluated as an expression. A result other than -1
// or 1 means centred.
int PictureAlign(const char* position) {
    if (KeywordEquals(position, "left")) return -1;
    if (KeywordEquals(position, "center")) return 0;
    if (KeywordEquals(position, "right")) return 1;
    EvalValue value;
    EvaluateExpression(position, value);
    return value.Whole == -1 || value.Whole == 1 ? value.Whole : 0;
}

// "<IMG> name position" on the page's current line.
void PlacePicture(BookPage& page, const char* nameToken, const char* position) {
    // On a full page lineCount is 13, one past the last line, so this test must come before the
    // line is taken.
    if (page.lineCount >= kBookLinesPerPage) return;
    BookLine& line = page.lines[page.lineCount];
    BookImage* record = std::find_if(std::begin(line.images), std::end(line.images),
                                     [](const BookImage& image) { return image.handle == -1; });
    // A fourth picture on one line is dropped here, before loading, so there is no handle to
    // release.
    if (record == std::end(line.images)) return;
    char name[kBookImageNameMax + 1];
    CopyTextBounded(name, nameToken, sizeof name);
    const int handle = LoadBookPicture(name);
    if (handle == -1) return;
    int w = 0, h = 0;
    QueryGraphSize(handle, &w, &h);
    // Text may overlap the picture's box by 20 pixels each way. A left picture of 120 x 105 gives
    // shift 100 and height 85, which indents five lines.
    const int shift = std::max(w - 20, 0);
    const int height = std::max(h - 20, 0);
    // From here the page owns the handle, and its destructor deletes it.
    record->handle = handle;
    record->align = PictureAlign(position);
    if (record->align < 0) {
        // Widths of pictures on the same side add up, while the height is that of the tallest, as
        // they hang side by side in the layout.
        page.leftShift = AddHeld(page.leftShift, shift);
        page.leftShiftHeight = std::max(page.leftShiftHeight, height);
        record->x = -10;
    } else if (record->align > 0) {
        page.rightShift = AddHeld(page.rightShift, shift);
        page.rightShiftHeight = std::max(page.rightShiftHeight, height);
        record->x = 240 - w;
    } else {
        record->x = 105 - w / 2;
        // A centred picture narrows no line; the text moves down past it instead. For a picture
        // 105 high, 85 / 21 skips four lines.
        NextLines(page, height / kBookLineHeight);
    }
}

void LoadSharedBookPictures() {
    // The first handle serves as the loaded mark, so later books reuse the same pictures. The last
    // call fills entries 2 to 17, the 16 strips that DrawSheet uses.
    if (BookImages[0] != -1) return;
    BookImages[0] = LoadGraphFile("graphic\\B\\__base__0000.png", 0);
    BookImages[1] = LoadGraphFile("graphic\\B\\__base__0001.png", 0);
    LoadDividedGraphFile("graphic\\B\\__base__0002.png", 16, 16, 1, 15, 346, &BookImages[2], 0);
}

// The progress of one Open call: whether the header has been taken, and the page that lines now go
// to.
struct LayoutState {
    BookReader& reader;
    bool header = false;
    int page = 0;
};

// One line for the book itself; false when reading stops.
bool TakeLine(LayoutState& state) {
    BookReader& reader = state.reader;
    if (!state.header) {
        const int count = EvalInt(ScriptTokens[0]);
        // Nothing is allocated yet, so pageCount stays 0 and Open reports failure.
        if (count <= 0 || count > kBookMaxPages) return false;
        reader.pageCount = count;
        reader.pages = std::make_unique<BookPage[]>(static_cast<size_t>(count));
        CopyTextBounded(reader.bookTitle, ScriptTokens[1], sizeof reader.bookTitle);
        state.header = true;
        return true;
    }
    BookPage& page = reader.pages[state.page];
    const char* tag = ScriptTokens[0];
    if (KeywordEquals(tag, "<NEXT>")) {
        // Stopping at the last page keeps state.page a valid index for the next line. Pages that
        // the file never reaches stay blank.
        return ++state.page < reader.pageCount;
    } else if (KeywordEquals(tag, "<IMG>")) {
        PlacePicture(page, ScriptTokens[1], ScriptTokens[2]);
    } else if (KeywordEquals(tag, "<LSHIFT>")) {
        page.leftShift = AddHeld(page.leftShift, EvalInt(ScriptTokens[1]));
        page.leftShiftHeight = AddHeld(page.leftShiftHeight, EvalInt(ScriptTokens[2]));
    } else if (KeywordEquals(tag, "<RSHIFT>")) {
        page.rightShift = AddHeld(page.rightShift, EvalInt(ScriptTokens[1]));
        page.rightShiftHeight = AddHeld(page.rightShiftHeight, EvalInt(ScriptTokens[2]));
    } else if (KeywordEquals(tag, "<CENTER>")) {
        char text[kScriptTokenSize];
        std::memcpy(text, ScriptTokens[1], sizeof text);
        AppendCentred(page, state.page, text);
    } else if (KeywordEquals(tag, "<CBOTH>")) {
        // Steps down until neither side is shifted or the page is full. Negative shifts do not
        // hold the loop.
        while ((page.leftShift > 0 || page.rightShift > 0) && NextLine(page)) {
        }
    } else {
        char text[kScriptTokenSize];
        std::memcpy(text, ScriptTokens[0], sizeof text);
        AppendText(page, text);
    }
    return true;
}

}  // namespace

bool BookReader::Open(const char* name) {
    // The old book goes first, with its pictures, so a failed Open leaves no pages behind.
    pages.reset();
    pageCount = 0;
    bookTitle[0] = '\0';
    if (name == nullptr) name = "";
    CopyTextBounded(bookName, name, sizeof bookName);
    // Checked after bookName is filled, so the name is kept even when it is too long to open.
    if (std::strlen(name) > static_cast<size_t>(kBookFileNameMax)) return false;
    char path[64];
    std::snprintf(path, sizeof path, "data\\book\\%s.dbk", name);
    ScriptReader file;
    if (!file.Open(path)) return false;
    LayoutState state{*this};
    char line[kScriptLineSize];
    while (!file.AtEnd()) {
        file.ReadLine(line, sizeof line);
        if (EndsLineText(line[0])) continue;
        // Macros are replaced before the line is split, so tags and numbers may come from them.
        // Control statements and defines then take their lines before the layout sees them.
        Macros.Substitute(line, sizeof line, false);
        TokenizeLine(line, file.Separators);
        if (ExecuteControlStatement(file)) continue;
        if (Macros.HandleCommand()) continue;
        if (!TakeLine(state)) break;
    }
    file.Close();
    // Only a valid header sets pageCount, so an empty file and a bad count both end here.
    if (pageCount <= 0) return false;
    LoadSharedBookPictures();
    readerState = kBookOpening;
    readerFrame = -1;
    return true;
}
