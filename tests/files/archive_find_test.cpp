// Folder listings inside archives and the wildcard rule they use.
#include "files/archive_set.h"
#include "files/archive_settings.h"
#include "files/data_file.h"

#include "archive_test_util.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

using namespace archive_format;

namespace {
TEST(ArchiveWildcardTest, Cases) {
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"A.TXT", "*.TXT", true},       {"A.TXT", "*", true},         {"A.TXT", "*.*", true},
        {"A.TXT", "?.TXT", true},       {"AB.TXT", "?.TXT", false},   {"A.TXT", "A.TX", false},
        {"A.TXT", "A.TXT", true},       {"A.TXTX", "A.TXT", false},   {"A.B.TXT", "*.TXT", false},
        {"ITEM.DDB", "I*M.DDB", true},  {"ITEM.DDB", "**.DDB", true}, {"", "*", true},
        {"\x95\x5c.TXT", "\x95\x5c*", true}, {"\x95\x5c.TXT", "\x95?.TXT", false}, {"\x95\x5c.TXT", "?.TXT", false},
        {"\x95\x5c.TXT", "*\\.TXT", false},
    };
    // MatchWildcard returns 0 for a match. A star does not go on to a later dot, so "*.TXT" misses
    // "A.B.TXT". A double-byte character counts as a unit: "?" matches neither the whole of it nor
    // its second byte, and that byte is not taken for a backslash.
    for (const auto& c : cases) EXPECT_EQ(MatchWildcard(c.name, c.pattern) == 0, c.match) << c.name << " " << c.pattern;
}

class ArchiveFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartArchiveLayer();
        ArchiveSourceFile item = Entry("Item.ddb", "12345");
        // The moment lies well inside 2020, so the year check holds in each time zone. The 64-bit
        // factor keeps the product in ticks from overflowing.
        item.Written = kFileTimeUnixEpoch + uint64_t {1600000000} * kFileTimeTicksPerSecond;
        const std::vector<uint8_t> archive =
            BuildTestArchive({item, Entry("KT.txt", "k"), Entry("map/a.mapf", "a"), Entry("map/b.txt", "b")});
        game.Write("data.vek", std::string(archive.begin(), archive.end()));
    }
    void TearDown() override {
        // Runs before the members are destroyed, so the layer lets go of its files before the
        // temporary folder goes away.
        EndArchiveLayer();
    }

    // Collects names in listing order, with "/" behind folders. FindFirst already fills in the
    // first result, hence the loop that tests at its end.
    static std::vector<std::string> List(const char* pattern) {
        std::vector<std::string> names;
        FileFindData data;
        const int find = FileFunctionTable.FindFirst(pattern, &data);
        if (find == -1) return names;
        do names.push_back(data.Name + std::string(data.Directory ? "/" : ""));
        while (FileFunctionTable.FindNext(find, &data) == 0);
        EXPECT_EQ(FileFunctionTable.FindClose(find), 0);
        return names;
    }

    TempGameFolder game;
};

TEST_F(ArchiveFindTest, ListingsOfTheRootAndOfAFolder) {
    using V = std::vector<std::string>;
    // "data" is no real folder here: data.vek answers for it. The root lists "./" but no "../",
    // which only a folder inside the archive has.
    EXPECT_EQ(List("data/*"), (V {"./", "Item.ddb", "KT.txt", "map/"}));
    EXPECT_EQ(List("data\\map\\*.*"), (V {"./", "../", "a.mapf", "b.txt"}));
    EXPECT_EQ(List("data/map/*.TXT"), (V {"b.txt"}));
    EXPECT_EQ(List("DATA/*.ddb"), (V {"Item.ddb"}));
    EXPECT_TRUE(List("data/nothing/*").empty());
    EXPECT_TRUE(List("data/*.none").empty());
    // The listings above, the empty ones included, must have released the archive.
    EXPECT_EQ(ArchiveUseCount("data.vek"), 0);
}

TEST_F(ArchiveFindTest, FindDataCarriesSizeAndDates) {
    FileFindData data;
    const int find = FileFunctionTable.FindFirst("data/item.*", &data);
    ASSERT_NE(find, -1);
    EXPECT_STREQ(data.Name, "Item.ddb");
    EXPECT_EQ(data.Directory, 0u);
    EXPECT_EQ(data.Size, 5u);
    EXPECT_GE(data.Written.Year, 2020u);
    EXPECT_EQ(data.Created.Year, data.Written.Year);
    // Running out of results does not end the search: the archive stays in use until FindClose.
    EXPECT_EQ(FileFunctionTable.FindNext(find, &data), -1);
    EXPECT_EQ(ArchiveUseCount("data.vek"), 1);
    FileFunctionTable.FindClose(find);
    EXPECT_EQ(ArchiveUseCount("data.vek"), 0);
    // A closed handle is refused by both calls.
    EXPECT_EQ(FileFunctionTable.FindNext(find, &data), -1);
    EXPECT_EQ(FileFunctionTable.FindClose(find), -1);
}

TEST_F(ArchiveFindTest, ListingsOutsideArchivesAreThePlainOnes) {
    game.Write("ev/one.evt", "1");
    EXPECT_EQ(List("ev/*.evt"), (std::vector<std::string> {"one.evt"}));
}
}  // namespace
