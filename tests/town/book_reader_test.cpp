// The reader's states (sliding in, spreads and page turns, closing), its
// queue of turning sheets, and the colours made from a text.
#include "town/book_fixture.h"

#include "kit/draw_target.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Drives a reader frame by frame with scripted buttons and checks its state, its clock and its
// queue of sheets. Shown opens a book and runs it until the slide-in is over and the queue is
// empty; Press and Frame then feed keys, with one Update per frame. The state doubles as the
// position: kBookShowing + n is spread n. The colour tests need no reader and check the packed
// colour and the global draw tint made from the same text.
class BookReaderTest : public BookTest {
protected:
    // An open reader over a book of `pages` pages, slid in (spread 0) and
    // at rest.
    BookReaderPtr Shown(int pages) {
        WriteBook("b", std::to_string(pages) + " T\n本文\n");
        auto reader = OpenBook("b");
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one. The null is therefore handed on by hand.
        EXPECT_NE(reader, nullptr);
        if (!reader) return nullptr;
        for (int i = 0; i < 19; ++i) Frame(*reader, 0);
        EXPECT_EQ(reader->readerState, kBookShowing);
        // The last opening sheets finish a few frames later.
        for (int i = 0; i < 10 && reader->ActiveSheets() > 0; ++i) Frame(*reader, 0);
        // The last sheet stands at -7 after the first frame and at 11 after the nineteenth. Four
        // more frames bring it to 15, the idle value, well within the ten allowed.
        EXPECT_EQ(reader->ActiveSheets(), 0);
        return reader;
    }
    static void Frame(BookReader& reader, uint32_t buttons) {
        Buttons(buttons);
        reader.Update();
    }
    // A press and a frame with no key.
    static void Press(BookReader& reader, uint32_t button) {
        Frame(reader, button);
        // The release makes the next press of the same key count as new. It also moves the sheets
        // again, so a Press is worth two frames of turning.
        Frame(reader, 0);
    }
    static int Requests(int entry) { return SoundEffectPool[entry].requestCount; }
};

TEST_F(BookReaderTest, AConstructedReaderIsClosed) {
    BookReader reader;
    EXPECT_EQ(reader.readerState, kBookClosed);
    EXPECT_EQ(reader.readerFrame, -1);
    EXPECT_EQ(reader.pageCount, 0);
    EXPECT_EQ(reader.pages, nullptr);
    EXPECT_EQ(reader.flipDirection, 1);
    for (const int sheet : reader.flipSheets) EXPECT_EQ(sheet, kBookSheetIdle);
}

TEST_F(BookReaderTest, SlidesInForEighteenFramesThenShowsTheFirstSpread) {
    WriteBook("b", "4 T\n");
    auto reader = OpenBook("b");
    ASSERT_NE(reader, nullptr);
    Frame(*reader, 0);
    // The first frame queues seven sheets and moves them once.
    EXPECT_EQ(std::vector<int>(std::begin(reader->flipSheets), std::end(reader->flipSheets)),
              (std::vector<int>{11, 8, 5, 2, -1, -4, -7, 15, 15, 15}));
    // With the frame above, these 17 make the 18 frames of the slide; the nineteenth changes the
    // state and is already counted in the new one, hence a readerFrame of 1.
    for (int i = 1; i < 18; ++i) {
        Frame(*reader, 0);
        EXPECT_EQ(reader->readerState, kBookOpening) << i;
    }
    Frame(*reader, 0);
    EXPECT_EQ(reader->readerState, kBookShowing);
    EXPECT_EQ(reader->readerFrame, 1);
}

TEST_F(BookReaderTest, TurningForwardAndBack) {
    auto reader = Shown(6);  // spreads 0, 1 and 2
    // Drops the requests made while opening, so the counts below are those of the page turns
    // alone. A refused turn adds none.
    ClearRequests();
    Press(*reader, BTN_RIGHT);
    EXPECT_EQ(reader->readerState, kBookShowing + 1);
    EXPECT_EQ(Requests(kSeSysMenu), 1);
    Press(*reader, BTN_Z);
    EXPECT_EQ(reader->readerState, kBookShowing + 2);
    Press(*reader, BTN_RIGHT);  // 2·2 + 2 = 6: no further spread
    EXPECT_EQ(reader->readerState, kBookShowing + 2);
    EXPECT_EQ(Requests(kSeSysMenu), 2);
    Press(*reader, BTN_X);
    EXPECT_EQ(reader->readerState, kBookShowing + 1);
    Press(*reader, BTN_LEFT);
    EXPECT_EQ(reader->readerState, kBookShowing);
    EXPECT_EQ(Requests(kSeSysMenu), 4);
    // BTN_LEFT, not BTN_X: both turn back on later spreads, but on the first one BTN_X closes the
    // book.
    Press(*reader, BTN_LEFT);  // nothing before the first spread
    EXPECT_EQ(reader->readerState, kBookShowing);
    EXPECT_EQ(Requests(kSeSysMenu), 4);
}

TEST_F(BookReaderTest, AThreePageBookHasTwoSpreads) {
    auto reader = Shown(3);
    // From spread 0 the next page index is 0·2 + 2 = 2, below 3, so the turn is allowed. From
    // spread 1 it is 4, and the second press does nothing.
    Press(*reader, BTN_RIGHT);
    EXPECT_EQ(reader->readerState, kBookShowing + 1);
    Press(*reader, BTN_RIGHT);
    EXPECT_EQ(reader->readerState, kBookShowing + 1);
}

struct CloseCase {
    const char* name;
    int turnsFirst;
    uint32_t key;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class BookClosingTest : public BookReaderTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(BookClosingTest, ClosesAfterEighteenFrames) {
    auto reader = Shown(6);
    for (int i = 0; i < GetParam().turnsFirst; ++i) Press(*reader, BTN_RIGHT);
    // A single Frame, because Press would add the release frame and readerFrame would no longer be
    // 1. The key's frame is the first of the eighteen.
    Frame(*reader, GetParam().key);
    EXPECT_EQ(reader->readerState, kBookClosing);
    EXPECT_EQ(reader->readerFrame, 1);
    for (int i = 1; i < 18; ++i) {
        Frame(*reader, 0);
        EXPECT_EQ(reader->readerState, kBookClosing) << i;
    }
    Frame(*reader, 0);
    EXPECT_EQ(reader->readerState, kBookClosed);
    EXPECT_EQ(reader->readerFrame, -1);
}

INSTANTIATE_TEST_SUITE_P(Keys, BookClosingTest,
                         ::testing::Values(CloseCase{"XOnTheFirstSpread", 0, BTN_X},
                                           CloseCase{"EscapeOnTheFirstSpread", 0, BTN_ESC},
                                           CloseCase{"EscapeOnALaterSpread", 2, BTN_ESC}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookReaderTest, TurningBackAtOnceClearsTheForwardSheets) {
    auto reader = Shown(6);
    Press(*reader, BTN_RIGHT);
    EXPECT_EQ(reader->flipDirection, 1);
    EXPECT_EQ(reader->ActiveSheets(), 1);
    Press(*reader, BTN_X);
    EXPECT_EQ(reader->flipDirection, 0);
    EXPECT_EQ(reader->ActiveSheets(), 1);
    // The new backward sheet is two frames old. The forward one would be four frames old by now,
    // so a 2 in slot 0 shows that the queue was emptied first.
    EXPECT_EQ(reader->flipSheets[0], 2);
}

TEST_F(BookReaderTest, ElevenQuickTurnsQueueAtMostTenSheets) {
    auto reader = Shown(30);
    for (int i = 0; i < 11; ++i) {
        // A key held down is no new press, so the two forward keys alternate. No sheet finishes
        // within eleven frames, so the eleventh turn finds the queue full: the spread still
        // changes, but no sheet is added.
        Frame(*reader, i % 2 ? BTN_Z : BTN_RIGHT);  // a new press every frame
    }
    EXPECT_EQ(reader->readerState, kBookShowing + 11);
    EXPECT_EQ(reader->ActiveSheets(), 10);
    // The sheets leave one by one as they finish.
    for (int i = 0; i < 15; ++i) Frame(*reader, 0);
    EXPECT_EQ(reader->ActiveSheets(), 0);
}

TEST_F(BookReaderTest, SheetQueue) {
    BookReader reader;
    reader.QueueSheet(1, 14);
    reader.QueueSheet(1, -1);
    reader.AdvanceSheets();  // 14 finishes and leaves; -1 moves down
    EXPECT_EQ(reader.flipSheets[0], 0);
    EXPECT_EQ(reader.flipSheets[1], kBookSheetIdle);
    // One sheet is already waiting, so nine of these twelve fit and three are ignored. The call
    // with direction 0 then empties the queue before adding its own sheet.
    for (int i = 0; i < 12; ++i) reader.QueueSheet(1, 3);
    EXPECT_EQ(reader.ActiveSheets(), 10);
    reader.QueueSheet(0, 5);
    EXPECT_EQ(reader.ActiveSheets(), 1);
    EXPECT_EQ(reader.flipSheets[0], 5);
}

TEST_F(BookReaderTest, OpeningAfterBackwardSheetsTurnsThemForward) {
    WriteBook("b", "2 T\n");
    auto reader = OpenBook("b");
    ASSERT_NE(reader, nullptr);
    // Leaves the queue turning backward before the first frame. The opening has to clear this
    // sheet, or eight would be active instead of seven.
    reader->QueueSheet(0, 3);
    Frame(*reader, 0);
    EXPECT_EQ(reader->flipDirection, 1);
    EXPECT_EQ(reader->ActiveSheets(), 7);
}

struct ColourCase {
    std::string text;
    int r, g, b;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    static const char kHex[] = "0123456789ABCDEF";
    *os << '"';
    // Unsigned, because the bytes index kHex: as a signed char 0x81 is -127, and its shifted value
    // would be a negative index.
    for (const unsigned char b : c.text) {
        if (b >= 0x20 && b < 0x7F) *os << static_cast<char>(b);
        else *os << "\\x" << kHex[b >> 4] << kHex[b & 15];
    }
    *os << '"';
}

class TextColourTest : public BookTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TextColourTest, PackedAndAsTint) {
    const ColourCase& c = GetParam();
    // The bytes go to red, green and blue in turn. A channel keeps its sum as a remainder of 128
    // and adds 128: "AB" gives 65 + 128 = 193, 66 + 128 = 194 and 0 + 128 = 128.
    EXPECT_EQ(PackColorFromText(c.text.c_str()), PackColor(c.r, c.g, c.b));
    SetTintFromText(c.text.c_str());
    const kit::DrawState& state = kit::CurrentDrawState();
    EXPECT_EQ(state.tint[0], c.r);
    EXPECT_EQ(state.tint[1], c.g);
    EXPECT_EQ(state.tint[2], c.b);
    // The tint is global drawing state, so white is put back for whatever draws next.
    SetDrawTint(255, 255, 255);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextColourTest,
                         ::testing::Values(ColourCase{"", 128, 128, 128}, ColourCase{"AB", 193, 194, 128},
                                           // 'A' three times: 65 + 65 = 130 → 2, + 65 = 67.
                                           ColourCase{"AxxAxxA", 195, 240, 240},
                                           // Signed bytes: 0x81 is -127.
                                           ColourCase{"\x81", 1, 128, 128},
                                           // -254 keeps its sign: -126.
                                           ColourCase{"\x81\x81\x81\x81", 2, 1, 1}));

TEST_F(BookTest, ColoursStayWithinRangeForAnyBytes) {
    std::string text;
    for (int i = 0; i < 600; ++i) {
        // The value runs from 1 to 255 and is never 0, which would end the C string early. The
        // text grows by one byte per round, so lengths 1 to 600 are tried. Remainders of -127 to
        // 127 plus 128 give the range checked below.
        text.push_back(static_cast<char>((i * 37 + i / 3) % 255 + 1));
        const uint32_t colour = PackColorFromText(text.c_str());
        for (const int shift : {0, 8, 16}) {
            const int part = static_cast<int>(colour >> shift & 0xFF);
            EXPECT_GE(part, 1) << i;
            EXPECT_LE(part, 255) << i;
        }
    }
}

}  // namespace
