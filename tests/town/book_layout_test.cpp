// Laying a book out into pages: wrapping, margins, pictures, centring, the
// header and its limits, and cuts that never split a double-byte character.
#include "town/book_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes small books, opens them and compares the laid-out pages with expected texts, indents and
// picture positions. Layout puts a header before the body and opens the result; Texts then turns a
// page into strings, or a test reads the page's fields directly. Lengths count bytes, two for a
// full-width character. A failed open gives null, so a test must check the reader before touching
// a page.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class BookLayoutTest : public BookTest {
protected:
    // Opens a one-page book whose body is `body` (UTF-8); null when Open fails.
    BookReaderPtr Layout(const std::string& body, int pages = 1) {
        // The page count goes into the header as given, not derived from the body, so a body with
        // <NEXT> has to pass its own. A second call overwrites book "t".
        WriteBook("t", std::to_string(pages) + " 'T'\n" + body);
        return OpenBook("t");
    }
    // The texts of a page's lines, up to the last non-empty one.
    static std::vector<std::string> Texts(const BookPage& page) {
        // Only trailing blanks go. Empty lines before or between texts stay, so an index in the
        // result is still the line's index on the page.
        std::vector<std::string> out;
        for (const BookLine& line : page.lines) out.push_back(line.text);
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }
};

struct TextCase {
    const char* name;
    std::string body;
    std::vector<std::string> lines;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class BookTextTest : public BookLayoutTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(BookTextTest, LinesOfThePage) {
    const TextCase& c = GetParam();
    auto reader = Layout(c.body);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(Texts(reader->pages[0]), c.lines);
}

// Sixty bytes in double-byte form. Full lines wrap it as 13 + 13 + 4 characters; two lines
// narrowed to 11 leave 8 for the third.
const std::string kThirty = Repeat("あいうえおかきくけこ", 3);

// The lambda makes the case's name the test's suffix, so names must be unique and hold only
// letters, digits or underscores. In the DEFINE case the backslash ends the variable's name, so
// that the text after it is not read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BookTextTest,
    ::testing::Values(
        TextCase{"WrapsAtThirteen", kThirty + "\n",
                 {"あいうえおかきくけこあいう", "えおかきくけこあいうえおか", "きくけこ"}},
        TextCase{"SpaceEndsTheText", "前半 後半\n", {"前半"}},
        TextCase{"QuotedSpaceStays", "'前半 後半'\n", {"前半 後半"}},
        TextCase{"SemicolonEndsTheText", "本文;注記\n", {"本文"}},
        TextCase{"SlashEndsTheText", "本文/注記\n", {"本文"}},
        TextCase{"EachTextStartsALine", "一行目\n二行目\n", {"一行目", "二行目"}},
        TextCase{"SkippedLines", "; 注記\n/ 注記\n本文\n", {"本文"}},
        TextCase{"DefineWithoutQuotes", "DEFINE _who ポム\n$_who\\です\n", {"ポムです"}},
        TextCase{"TextPastTheThirteenthLineIsDropped",
                 Repeat("行\n", 13) + "十四\n", std::vector<std::string>(13, "行")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookLayoutTest, PictureAtLeftIndentsItsLineAndTheNext) {
    WritePicture("graphic/B/p60.png", 60, 62);
    auto reader = Layout("<IMG> B/p60 left\n" + kThirty + "\n");
    ASSERT_NE(reader, nullptr);
    const BookPage& page = reader->pages[0];
    EXPECT_NE(page.lines[0].images[0].handle, -1);
    EXPECT_EQ(page.lines[0].images[0].align, -1);
    EXPECT_EQ(page.lines[0].images[0].x, -10);
    // The indent is the picture's width less 20: 60 - 20 = 40. Its 62 pixels of height reach over
    // two lines, so the third starts at 0 again.
    EXPECT_EQ(page.lines[0].indent, 40);
    EXPECT_EQ(page.lines[1].indent, 40);
    EXPECT_EQ(page.lines[2].indent, 0);
    // (230 - 40) / 17 = 11 characters beside the picture, 13 below it.
    EXPECT_EQ(std::strlen(page.lines[0].text), 22u);
    EXPECT_EQ(std::strlen(page.lines[2].text), 16u);
}

TEST_F(BookLayoutTest, TextGoesOnBelowACentredPicture) {
    WritePicture("graphic/B/p200.png", 200, 104);
    auto reader = Layout("<IMG> B/p200 center\n本文\n");
    ASSERT_NE(reader, nullptr);
    const BookPage& page = reader->pages[0];
    EXPECT_EQ(page.lines[0].images[0].align, 0);
    EXPECT_EQ(page.lines[0].images[0].x, 5);  // 105 - 200 / 2
    EXPECT_EQ(Texts(page), (std::vector<std::string>{"", "", "", "", "本文"}));
}

TEST_F(BookLayoutTest, PictureAtRightStandsAtTheRightEdge) {
    WritePicture("graphic/B/p60.png", 60, 62);
    auto reader = Layout("<IMG> B/p60 RIGHT\n" + kThirty + "\n");
    ASSERT_NE(reader, nullptr);
    const BookPage& page = reader->pages[0];
    EXPECT_EQ(page.lines[0].images[0].align, 1);
    EXPECT_EQ(page.lines[0].images[0].x, 180);  // 240 - 60
    EXPECT_EQ(page.lines[0].indent, 0);
    // The picture narrows the line by the same 40 pixels as one at the left, but without an
    // indent, so the wrap is again 11, 11 and 8 characters.
    EXPECT_EQ(std::strlen(page.lines[0].text), 22u);
    EXPECT_EQ(std::strlen(page.lines[2].text), 16u);
}

TEST_F(BookLayoutTest, PositionByExpression) {
    WritePicture("graphic/B/p10.png", 10, 10);
    auto reader = Layout("<IMG> B/p10 -1\n<IMG> B/p10 1\n<IMG> B/p10 2*3\n");
    ASSERT_NE(reader, nullptr);
    const BookLine& line = reader->pages[0].lines[0];
    EXPECT_EQ(line.images[0].align, -1);
    EXPECT_EQ(line.images[1].align, 1);
    EXPECT_EQ(line.images[2].align, 0);
}

TEST_F(BookLayoutTest, AFourthPictureAndAMissingOneAreIgnored) {
    WritePicture("graphic/B/p10.png", 10, 10);
    auto reader = Layout("<IMG> B/missing left\n" + Repeat("<IMG> B/p10 left\n", 4) + "本文\n");
    ASSERT_NE(reader, nullptr);
    const BookPage& page = reader->pages[0];
    // A slot spent on the missing file would still hold -1 here. The loop after it shows that the
    // surplus picture is dropped, not moved to a later line.
    for (const BookImage& image : page.lines[0].images) EXPECT_NE(image.handle, -1);
    for (int i = 1; i < kBookLinesPerPage; ++i) {
        for (const BookImage& image : page.lines[i].images) EXPECT_EQ(image.handle, -1) << i;
    }
    EXPECT_EQ(page.lines[0].indent, 0);  // 10 - 20 is no shift
}

TEST_F(BookLayoutTest, JpegWhenThereIsNoPng) {
    WritePicture("graphic/B/photo.jpg", 30, 30);  // decoded by its content
    auto reader = Layout("<IMG> B/photo left\n");
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(reader->pages[0].lines[0].images[0].handle, -1);
}

TEST_F(BookLayoutTest, CentringOnAnEvenPageIsTwelvePixelsFurtherLeft) {
    auto reader = Layout("<CENTER> 見出し\n<NEXT>\n<CENTER> 見出し\n", 2);
    ASSERT_NE(reader, nullptr);
    const int w = MeasureStringWidth(reader->pages[0].lines[0].text, -1, MenuFont);
    // "Even" goes by the index, so the first page is the shifted one: it centres on 115 - 12 + 6 =
    // 109, the second on 121. The width is measured because it depends on the font.
    EXPECT_EQ(reader->pages[0].lines[0].indent, 115 - 12 + 6 - w / 2);
    EXPECT_EQ(reader->pages[1].lines[0].indent, 115 + 6 - w / 2);
    // The centring ends with its line.
    EXPECT_EQ(reader->pages[0].leftShift, 0);
}

TEST_F(BookLayoutTest, ShiftsAndClearingBoth) {
    auto reader = Layout("<LSHIFT> 40 63\n<RSHIFT> 34 21\n一\n<CBOTH>\n二\n");
    ASSERT_NE(reader, nullptr);
    const BookPage& page = reader->pages[0];
    EXPECT_EQ(page.lines[0].indent, 40);
    EXPECT_EQ(Texts(page), (std::vector<std::string>{"一", "", "", "二"}));
    EXPECT_EQ(page.lines[3].indent, 0);
}

TEST_F(BookLayoutTest, ClearingBothStopsOnAFullPage) {
    // This shift ends far below the page, so <CBOTH> has to stop at the last line instead of
    // counting lines beyond the page's array.
    auto reader = Layout("<LSHIFT> 10 100000\n<CBOTH>\n本文\n");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->pages[0].lineCount, kBookLinesPerPage);
    EXPECT_TRUE(Texts(reader->pages[0]).empty());
}

TEST_F(BookLayoutTest, NextPastTheLastPageEndsTheReading) {
    // The second <NEXT> has no page to go to. The text after it must neither join page 1 nor be
    // written past the two pages.
    auto reader = Layout("一\n<NEXT>\n二\n<NEXT>\n三\n", 2);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(Texts(reader->pages[0]), (std::vector<std::string>{"一"}));
    EXPECT_EQ(Texts(reader->pages[1]), (std::vector<std::string>{"二"}));
}

TEST_F(BookLayoutTest, HeaderAndOpening) {
    // Comments and DEFINE lines may come before the header, and the page count may itself be a
    // variable. The quotes keep the space in the title.
    WriteBook("b", "; a book\nDEFINE _n 2\n$_n 'Title Here'\n");
    auto reader = OpenBook("b");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->pageCount, 2);
    EXPECT_STREQ(reader->bookTitle, "Title Here");
    EXPECT_STREQ(reader->bookName, "b");
    EXPECT_EQ(reader->readerState, kBookOpening);
    EXPECT_EQ(reader->readerFrame, -1);
}

TEST_F(BookLayoutTest, BooksThatDoNotOpen) {
    EXPECT_EQ(OpenBook("missing"), nullptr);
    // The count must lie within 1 to 999. The same file is rewritten for each value, so only the
    // header differs between the tries.
    for (const char* count : {"0", "-3", "1000", "100000000", "x"}) {
        WriteBook("c", std::string(count) + " T\n本文\n");
        EXPECT_EQ(OpenBook("c"), nullptr) << count;
    }
    WriteBook("c", "999 T\n");
    auto largest = OpenBook("c");
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->pageCount, 999);
    // A name over 29 bytes opens nothing, even when such a file exists.
    const std::string longName(30, 'n');
    WriteBook(longName, "1 T\n");
    EXPECT_EQ(OpenBook(longName), nullptr);
    WriteBook(longName.substr(0, 29), "1 T\n");
    EXPECT_NE(OpenBook(longName.substr(0, 29)), nullptr);
}

TEST_F(BookLayoutTest, CutsKeepWholeCharacters) {
    // An ASCII title of 31 bytes keeps 29.
    WriteBook("a", "1 " + std::string(31, 'T') + "\n");
    auto ascii = OpenBook("a");
    ASSERT_NE(ascii, nullptr);
    EXPECT_EQ(std::string(ascii->bookTitle), std::string(29, 'T'));
    // "AB" and fifteen full-width characters: the 29th byte would split one.
    WriteBook("j", "1 'AB" + Repeat("本", 15) + "'\nA" + Repeat("字", 13) + "\n");
    auto wide = OpenBook("j");
    ASSERT_NE(wide, nullptr);
    // 2 + 13 × 2 = 28 bytes. A fourteenth character would need bytes 29 and 30, so the title stops
    // one byte short of its limit.
    EXPECT_EQ(std::string(wide->bookTitle), "AB" + Repeat("本", 13));
    // A line of 26 bytes: "A" and twelve characters; the thirteenth opens the next.
    EXPECT_EQ(std::string(wide->pages[0].lines[0].text), "A" + Repeat("字", 12));
    // The first line used 1 + 12 × 2 = 25 bytes and left its 26th empty, so this character arrives
    // whole.
    EXPECT_EQ(std::string(wide->pages[0].lines[1].text), "字");
    // The capacity is held to 39 bytes: 19 characters, then the rest.
    WriteBook("w", "1 T\n<LSHIFT> -300 100\n" + Repeat("字", 20) + "\n");
    auto widest = OpenBook("w");
    ASSERT_NE(widest, nullptr);
    EXPECT_EQ(std::string(widest->pages[0].lines[0].text), Repeat("字", 19));
    EXPECT_EQ(std::string(widest->pages[0].lines[1].text), "字");
    // A name kept to 35 bytes.
    BookReader reader;
    // A refused name still changes the reader: bookName holds its first 35 bytes after Open has
    // returned false.
    EXPECT_FALSE(reader.Open(std::string(40, 'x').c_str()));
    EXPECT_EQ(std::string(reader.bookName), std::string(35, 'x'));
}

TEST_F(BookLayoutTest, HugeShiftsStayWithinRange) {
    // Two such shifts simply added would make 4000000000, past the 2147483647 of a 32-bit int. The
    // check below fixes no text, only that nothing lands beyond the second line.
    auto reader = Layout("<LSHIFT> 2000000000 2000000000\n<LSHIFT> 2000000000 2000000000\n"
                         "<RSHIFT> -2000000000 5\n<RSHIFT> -2000000000 5\n本文\n<CENTER> 中\n");
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(Texts(reader->pages[0]).size() <= 2u);
}

TEST_F(BookLayoutTest, SharedPicturesLoadWithTheFirstBook) {
    WriteBookBase();
    // The shared handles are global and outlive a reader, so an earlier test may have filled them.
    // Without the reset the first open would have nothing to load.
    ResetBookImageHandles();
    EXPECT_EQ(BookImages[0], -1);
    auto reader = Layout("本文\n");
    ASSERT_NE(reader, nullptr);
    for (int i = 0; i < kBookImageCount; ++i) EXPECT_NE(BookImages[i], -1) << i;
    int w = 0, h = 0;
    QueryGraphSize(BookImages[2], &w, &h);
    EXPECT_EQ(w, 15);
    EXPECT_EQ(h, 346);
    const int first = BookImages[0];
    auto again = Layout("本文\n");
    EXPECT_EQ(BookImages[0], first);  // kept, not loaded again
}

TEST_F(BookLayoutTest, DeletingTheReaderReleasesItsPictures) {
    WritePicture("graphic/B/p10.png", 10, 10);
    auto reader = Layout("<IMG> B/p10 left\n");
    ASSERT_NE(reader, nullptr);
    // Copied out because the pages go with the reader. QueryGraphSize then serves as the probe: 0
    // for a live handle, -1 for a released one.
    const int handle = reader->pages[0].lines[0].images[0].handle;
    int w = 0, h = 0;
    EXPECT_EQ(QueryGraphSize(handle, &w, &h), 0);
    reader.reset();
    EXPECT_EQ(QueryGraphSize(handle, &w, &h), -1);
}

}  // namespace
