// The library's catalogue and its read-books file.
#include "town/library_fixture.h"

#include "files/atomic_write.h"
#include "kit/font.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test writes catalogue text and book files into a temporary game folder, parses them through
// Read and compares the resulting catalogue with the expected shelf. The later tests cover the
// list of books already read, stored as two-byte ids. ReadReadBooksFile marks books in a catalogue
// that is already filled, so it has to come after Read, and it also keeps the ids it found in
// readFileIds. WriteReadBooksFile then combines those ids with the read flags to produce the new
// file.
class CatalogueTest : public LibraryTest {
protected:
    std::unique_ptr<LibraryCatalogue> Read() {
        auto catalogue = std::make_unique<LibraryCatalogue>();
        ReadLibraryCatalogue(*catalogue);
        return catalogue;
    }
    static std::vector<int> Ids(const LibraryCatalogue& catalogue) {
        std::vector<int> ids;
        for (int i = 0; i < catalogue.bookCount; ++i) ids.push_back(catalogue.books[i].id);
        return ids;
    }
    static std::vector<int> ReadIds(const LibraryCatalogue& catalogue) {
        std::vector<int> ids;
        for (int i = 0; i < catalogue.bookCount; ++i) {
            if (catalogue.books[i].read) ids.push_back(catalogue.books[i].id);
        }
        return ids;
    }
};

TEST_F(CatalogueTest, BooksCategoriesAndLabels) {
    WriteThreeBooks();
    auto c = Read();
    ASSERT_EQ(c->categoryCount, 2);
    EXPECT_EQ(Ids(*c), (std::vector<int>{1, 2, 3}));
    EXPECT_STREQ(c->categories[0].name, "A");
    EXPECT_STREQ(c->categories[0].text1, "A one");
    EXPECT_STREQ(c->categories[0].text2, "A two");
    EXPECT_EQ(c->categories[1].colour, PackColorFromText("B"));
    EXPECT_EQ(c->books[2].category, 1);
    EXPECT_STREQ(c->books[2].name, "three");
    EXPECT_STREQ(c->books[2].title, "Third");
    // The label joins the opening bracket, the category's name, the closing bracket and the title.
    // Book 3 has category index 1, so "B" and "Third" give this text.
    EXPECT_EQ(std::string(c->books[2].label), "【B】Third");
    EXPECT_EQ(c->books[2].labelHalfWidth, MeasureStringWidth(c->books[2].label, -1, MenuFont) / 2);
    // Entries past the counts keep recognisable defaults: id -1 for a book and white for a
    // category's colour.
    EXPECT_EQ(c->books[3].id, -1);
    EXPECT_EQ(c->categories[2].colour, PackColor(255, 255, 255));
}

TEST_F(CatalogueTest, TheLabelBracketsAreTheShiftJisOnes) {
    EXPECT_EQ(std::string(kLibraryLabelOpen), "【");
    EXPECT_EQ(std::string(kLibraryLabelClose), "】");
}

TEST_F(CatalogueTest, AConditionalBookIsOnTheShelfOnlyWhileItHolds) {
    WriteTitled("one", "First");
    WriteTitled("two", "Second");
    WriteCatalogue("CATEG A x y\n1 one\n2 two GFB[5]==1\n");
    // SetUp has zeroed GFB, so the condition on book 2 is false here. Conditions are evaluated at
    // each reading, which is why the same file yields both books once the flag is set.
    EXPECT_EQ(Ids(*Read()), (std::vector<int>{1}));
    GFB[5] = 1;
    EXPECT_EQ(Ids(*Read()), (std::vector<int>{1, 2}));
}

// One catalogue text and the ids expected from it. The name becomes the test's suffix, so it must
// be unique and made of characters valid in a test name.
struct SkipCase {
    const char* name;
    std::string catalogue;
    std::vector<int> ids;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class CatalogueLinesTest : public CatalogueTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(CatalogueLinesTest, BooksOnTheShelf) {
    WriteTitled("one", "First");
    WriteTitled("two", "Second");
    WriteBook("untitled", "2 ''\n");
    WriteBook("empty", "; nothing but a comment\n");
    WriteCatalogue(GetParam().catalogue);
    EXPECT_EQ(Ids(*Read()), GetParam().ids);
}

// The cases separate two outcomes. A faulty line is passed over and later lines still count: ids
// must lie in 1 to 65279, so 65280 and 70000 are dropped while 65279 stays. A book file without a
// title or header stops the reading, so "5 untitled" leaves only book 1 although "2 two" follows.
INSTANTIATE_TEST_SUITE_P(
    Lines, CatalogueLinesTest,
    ::testing::Values(
        SkipCase{"MissingBookFileIsSkipped", "CATEG A x y\n1 missing\n2 two\n", {2}},
        SkipCase{"BadIdsAreSkipped", "CATEG A x y\n0 one\n65280 one\n70000 one\n-4 one\nx one\n65279 two\n", {65279}},
        SkipCase{"BeforeTheFirstCategoryIsSkipped", "1 one\nCATEG A x y\n2 two\n", {2}},
        SkipCase{"EmptyTitleEndsTheCatalogue", "CATEG A x y\n1 one\n5 untitled\n2 two\n", {1}},
        SkipCase{"NoHeaderEndsTheCatalogue", "CATEG A x y\n1 one\n5 empty\n2 two\n", {1}},
        SkipCase{"FalseConditionIsSkipped", "CATEG A x y\n1 one GFB[6]==1\n2 two 'GFB[6] == 0'\n", {2}},
        SkipCase{"NameOverFortyNineBytesIsSkipped", "CATEG A x y\n1 " + std::string(50, 'n') + "\n2 two\n", {2}},
        SkipCase{"NoCatalogue", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueTest, TheHundredFirstBookEndsTheCatalogue) {
    WriteTitled("one", "First");
    std::string text = "CATEG A x y\n";
    // All 102 lines name the same book file under different ids, so nothing but the capacity can
    // end the list.
    for (int i = 1; i <= 102; ++i) text += std::to_string(i) + " one\n";
    WriteCatalogue(text);
    auto c = Read();
    EXPECT_EQ(c->bookCount, kLibraryBookCapacity);
    EXPECT_EQ(c->books[99].id, 100);
}

TEST_F(CatalogueTest, ATwentyFirstCategoryIsIgnored) {
    WriteTitled("one", "First");
    std::string text;
    for (int i = 0; i < 21; ++i) text += "CATEG c" + std::to_string(i) + " x y\n";
    WriteCatalogue(text + "1 one\n");
    auto c = Read();
    EXPECT_EQ(c->categoryCount, kLibraryCategoryCapacity);
    EXPECT_STREQ(c->categories[19].name, "c19");
    // The headers run from c0 to c20. The refused c20 leaves c19 as the current category, and the
    // book after it is filed there.
    EXPECT_EQ(c->books[0].category, 19);
}

TEST_F(CatalogueTest, TheLabelIsCutOnACharacterBoundary) {
    // 【, a name of 28 bytes, 】 and a title of 29 bytes: 61 bytes, cut to 59.
    const std::string name = "あいうえおかきくけこさしすせそ";  // 15 characters, 30 bytes
    WriteTitled("one", "ABCDEFGHIJKLMNOPQRSTUVWXYZabc");  // 29 bytes
    WriteCatalogue("CATEG '" + name + "' x y\n1 one\n");
    auto c = Read();
    ASSERT_EQ(c->bookCount, 1);
    EXPECT_STREQ(c->categories[0].name, "あいうえおかきくけこさしすせ");  // 29 → 28 bytes
    const std::string label = c->books[0].label;
    // The brackets take 4 bytes and the shortened name 28, which leaves 27 of the 59 for the
    // title: A to Z and one more letter.
    EXPECT_EQ(label, "【あいうえおかきくけこさしすせ】ABCDEFGHIJKLMNOPQRSTUVWXYZa");
    EXPECT_EQ(label.size(), 59u);
    // 32 + 26 bytes, and "あ" would end past the 59th.
    WriteTitled("one", "Zabcdefghijklmnopqrstuvwxy" + std::string("あ"));
    WriteCatalogue("CATEG '" + name + "' x y\n1 one\n");
    EXPECT_EQ(std::string(Read()->books[0].label).size(), 58u);
}

// The read-books file.

TEST_F(CatalogueTest, PairsMarkBooksRead) {
    for (const int id : {1, 257, 258}) WriteTitled("b" + std::to_string(id), "T");
    WriteCatalogue("CATEG A x y\n1 b1\n257 b257\n258 b258\n");
    // A pair stands for high * 255 + low, not 256: 01 02 is 255 + 2 = 257. Book 258 is on the
    // shelf to catch a reader that uses 256. A single byte left at the end is ignored.
    struct FileCase {
        std::string bytes;
        std::vector<int> read;
    };
    const FileCase cases[] = {
        {std::string("\x00\x01\x01\x02", 4), {1, 257}},
        {std::string("\x00\x01\x01", 3), {1}},
        {std::string("", 0), {}},
    };
    for (const FileCase& f : cases) {
        WriteReadBooks(f.bytes);
        // A fresh catalogue for each case keeps the flags of the previous one from carrying over.
        auto c = Read();
        ReadReadBooksFile(*c);
        EXPECT_EQ(ReadIds(*c), f.read) << f.bytes.size();
    }
    std::filesystem::remove(folder_.path() / "savedata/library.sdd");
    auto c = Read();
    ReadReadBooksFile(*c);
    EXPECT_TRUE(ReadIds(*c).empty());
    EXPECT_TRUE(c->readFileIds.empty());
}

TEST_F(CatalogueTest, WritingKeepsTheIdsOfTheFileFirst) {
    for (const int id : {1, 2, 3}) WriteTitled("b" + std::to_string(id), "T");
    WriteCatalogue("CATEG A x y\n1 b1\n2 b2\n3 b3\n");
    // 300 and 5 are not on this shelf (another slot's, or hidden here).
    WriteReadBooks(std::string("\x01\x2d\x00\x05\x00\x02", 6));
    auto c = Read();
    ReadReadBooksFile(*c);
    // The flags are set in reverse order, yet the new ids follow in shelf order, 1 before 3. Book
    // 2 is already in the file and is not repeated.
    c->books[2].read = 1;
    c->books[0].read = 1;
    ASSERT_TRUE(WriteReadBooksFile(*c));
    EXPECT_EQ(ReadBooksFile(), std::string("\x01\x2d\x00\x05\x00\x02\x00\x01\x00\x03", 10));
}

TEST_F(CatalogueTest, TheOnePairWithoutAnIdIsNotWrittenBack) {
    WriteTitled("one", "T");
    WriteCatalogue("CATEG A x y\n1 one\n");
    WriteReadBooks(std::string("\xff\xff\x00\x02\x01\xff", 6));  // 65280, 2 and 510
    auto c = Read();
    ReadReadBooksFile(*c);
    EXPECT_EQ(c->readFileIds, (std::vector<uint16_t>{65280, 2, 510}));
    ASSERT_TRUE(WriteReadBooksFile(*c));
    // 510 was read from 01 ff but is written in its other form, 2 * 255 + 0. 65280 would need a
    // high byte of 256, so it is dropped.
    EXPECT_EQ(ReadBooksFile(), std::string("\x00\x02\x02\x00", 4));
}

TEST_F(CatalogueTest, AStoppedWriteLeavesThePreviousFile) {
    WriteTitled("one", "T");
    WriteCatalogue("CATEG A x y\n1 one\n");
    const std::string before("\x00\x07", 2);
    WriteReadBooks(before);
    auto c = Read();
    ReadReadBooksFile(*c);
    c->books[0].read = 1;
    // A hook that returns false makes the write fail. It is global, so it has to be cleared again
    // before other tests write files.
    SetAtomicWriteFaultHook([](const std::string&) { return false; });
    EXPECT_FALSE(WriteReadBooksFile(*c));
    SetAtomicWriteFaultHook(nullptr);
    EXPECT_EQ(ReadBooksFile(), before);
}

}  // namespace
