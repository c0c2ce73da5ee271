// The sample books and catalogue in gamedata: they agree with their UTF-8
// sources, every book opens, and the catalogue puts its books on the shelf.
#include "town/library_fixture.h"

#include "kit/text_codec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
// Checks the shipped sample data at three levels: its bytes against the UTF-8 sources, each book
// through OpenBook, and the catalogue through ReadLibraryCatalogue. The byte comparison reads the
// data folder directly, while the other tests work on copies in the temporary game folder. The
// order of this list matters, because the page counts in EveryBookOpens are matched to it by
// index.
const char* const kSampleBooks[] = {"tutorial_wmap", "tutorial_gamemain", "basic01", "basic02", "history01"};

std::string Source(const std::string& name) { return TempGameFolder::Read(std::string(FIXTURE_DIR "/books/") + name + ".utf8"); }

TEST(LibrarySamples, DataFilesAgreeWithTheirSources) {
    for (const char* book : kSampleBooks) {
        const std::string name = std::string(book) + ".dbk";
        const std::string sjis = TempGameFolder::Read(std::string(GAMEDATA_DIR "/data/book/") + name);
        // Two empty strings would compare equal, so the data must be shown to have content first.
        ASSERT_FALSE(sjis.empty()) << name;
        EXPECT_EQ(sjis, kit::Utf8ToShiftJis(Source(name))) << name;
    }
    const std::string catalogue = TempGameFolder::Read(GAMEDATA_DIR "/data/library.ddb");
    ASSERT_FALSE(catalogue.empty());
    EXPECT_EQ(catalogue, kit::Utf8ToShiftJis(Source("library.ddb")));
}

class LibrarySamplesTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        CopySampleBooks();
    }
};

TEST_F(LibrarySamplesTest, EveryBookOpens) {
    const int pages[] = {2, 2, 2, 2, 3};
    for (int i = 0; i < 5; ++i) {
        auto reader = OpenBook(kSampleBooks[i]);
        ASSERT_NE(reader, nullptr) << kSampleBooks[i];
        EXPECT_EQ(reader->pageCount, pages[i]) << kSampleBooks[i];
        EXPECT_NE(reader->bookTitle[0], '\0');
        EXPECT_NE(reader->pages[0].lines[0].text[0], '\0') << kSampleBooks[i];
    }
    // The define of the map guide is substituted.
    auto wmap = OpenBook("tutorial_wmap");
    std::string page;
    // The lines are joined so that a name broken across two of them is still found. A remaining
    // '$' would mean that a define was left unsubstituted.
    for (const BookLine& line : wmap->pages[0].lines) page += line.text;
    EXPECT_NE(page.find("ポムラの町"), std::string::npos);
    EXPECT_EQ(page.find('$'), std::string::npos);
}

TEST_F(LibrarySamplesTest, TheCatalogueShelvesItsBooks) {
    auto catalogue = std::make_unique<LibraryCatalogue>();
    ReadLibraryCatalogue(*catalogue);
    EXPECT_EQ(catalogue->categoryCount, 2);
    ASSERT_EQ(catalogue->bookCount, 2);  // basic02 waits for flag 5
    EXPECT_STREQ(catalogue->books[0].name, "basic01");
    EXPECT_STREQ(catalogue->books[1].name, "history01");
    EXPECT_EQ(catalogue->books[1].id, 3);
    GFB[5] = 1;
    // Reading again into the same object replaces its contents: the count becomes 3, not 5, and id
    // 2 takes the place between 1 and 3.
    ReadLibraryCatalogue(*catalogue);
    ASSERT_EQ(catalogue->bookCount, 3);
    EXPECT_EQ(catalogue->books[1].id, 2);
    EXPECT_STREQ(catalogue->books[1].title, "魔法のきほん");
}
}  // namespace
