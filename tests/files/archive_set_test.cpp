// The archive-aware file set through the game's data-file interface.
#include "files/archive_cache.h"
#include "files/archive_set.h"
#include "files/archive_settings.h"
#include "files/data_file.h"
#include "files/host_path.h"

#include "archive_test_util.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace archive_format;

namespace {
// Runs the file layer on a temporary game folder, with the archive state and settings reset around
// each test so that no cached archive or changed key carries over.
class ArchiveSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartArchiveLayer();
    }
    void TearDown() override {
        EndArchiveLayer();
    }

    // Writes the sample "data" folder to disk and packs it beside itself.
    void WriteSampleData(ArchivePacking packing) {
        // The files stay on disk after packing, so a test that wants to prove the bytes come from
        // the archive must move or change them. ASSERT_TRUE returns from its function without a
        // value, which is why this helper is void.
        for (const auto& [path, bytes] : Sample()) game.Write("data/" + path, bytes);
        std::string error;
        ArchiveBuildOptions options;
        ASSERT_TRUE(PackArchiveFolder(game.Root() + "/data", game.Root() + "/data.vek", packing, options, &error)) << error;
    }
    // Tests pick entries by index, [0] for KT.txt, [1] for item.ddb and [3] for the nested file,
    // so the order matters. The empty file checks that a length of 0 is not taken for a missing
    // file.
    static std::vector<std::pair<std::string, std::string>> Sample() {
        return {{"KT.txt", MixedBytes(100, 1)},
                {"item.ddb", MixedBytes(40000, 2)},
                {"wmap/00.wmn", MixedBytes(5000, 3)},
                {"map/deep/a.mapf", MixedBytes(70000, 4)},
                {"empty.txt", ""}};
    }
    static std::string ReadThroughTable(const char* path) {
        const DataFileHandle file = OpenDataFile(path, 0);
        if (file == 0) return "<none>";
        std::string out;
        for (int c; (c = ReadDataFileByte(file)) != -1;) out += static_cast<char>(c);
        EXPECT_EQ(IsDataFileEnd(file), 1);
        CloseDataFile(file);
        return out;
    }
    void MoveDataAway() { std::filesystem::rename(game.Root() + "/data", game.Root() + "/data.moved"); }

    TempGameFolder game;
};

TEST_F(ArchiveSetTest, EveryFileReadsBackByteForByteWithTheFolderGone) {
    // Each packing gets a full round: write, pack, hide the folder, read back.
    for (const ArchivePacking packing : {ArchivePacking::Store, ArchivePacking::Compress, ArchivePacking::Smaller}) {
        WriteSampleData(packing);
        MoveDataAway();
        for (const auto& [path, bytes] : Sample()) {
            EXPECT_EQ(ReadThroughTable(("data/" + path).c_str()), bytes) << path;
            std::vector<uint8_t> whole;  // the kit's loaders read whole files
            ASSERT_TRUE(ReadWholeDataFile(("data\\" + path).c_str(), whole));
            EXPECT_EQ(std::string(whole.begin(), whole.end()), bytes);
        }
        EXPECT_EQ(ReadThroughTable("DATA\\MAP\\Deep\\A.MAPF"), Sample()[3].second);
        // Drops the cached archive before the next round writes a new data.vek. The moved folder
        // goes too, because a rename onto a folder with files in it fails.
        ClearArchiveState();
        std::filesystem::remove_all(game.Root() + "/data.moved");
    }
}

TEST_F(ArchiveSetTest, TheArchiveAloneDecidesForItsFolder) {
    WriteSampleData(ArchivePacking::Smaller);
    game.Write("data/only_on_disk.txt", "disk");
    game.Write("data/KT.txt", "changed on disk");
    game.Write("ev/e.evt", "from disk");
    // A file missing from the archive is reported missing even though the disk has it; the two are
    // not merged.
    EXPECT_EQ(ReadThroughTable("data/only_on_disk.txt"), "<none>");
    EXPECT_EQ(ReadThroughTable("data/KT.txt"), Sample()[0].second);
    EXPECT_EQ(ReadThroughTable("ev/e.evt"), "from disk");  // no ev.vek
    // Dots are resolved before the archive is chosen, so both paths come down to data/KT.txt.
    EXPECT_EQ(ReadThroughTable("data/../data/KT.txt"), Sample()[0].second);
    EXPECT_EQ(ReadThroughTable("./data/./wmap/../KT.txt"), Sample()[0].second);
}

TEST_F(ArchiveSetTest, PathsThatLeaveTheGameFolderOrRunLongAreRefused) {
    WriteSampleData(ArchivePacking::Store);
    int index = -1;
    // "data/../../x" steps into data, back to the game folder and then above it. A leading slash
    // is refused here, although a bare Archive takes it as its own root.
    for (const char* bad : {"../data/KT.txt", "data/../../x", "\\data\\KT.txt", "/etc/passwd", "", "."}) {
        EXPECT_EQ(OpenDataFile(bad, 0), 0) << bad;
        EXPECT_EQ(ResolveArchivePath(bad, index, nullptr), ArchiveLookup::Refused) << bad;
    }
    // With "data/" in front the path is five characters longer than kMaxGamePath.
    const std::string longPath = "data/" + std::string(kMaxGamePath, 'a');
    EXPECT_EQ(OpenDataFile(longPath.c_str(), 0), 0);
    EXPECT_EQ(ResolveArchivePath(longPath.c_str(), index, nullptr), ArchiveLookup::Refused);
    // Refused opens must not keep a slot in the table of open files.
    EXPECT_EQ(OpenArchiveFileCount(), 0);
}

TEST_F(ArchiveSetTest, TwoOpensGiveTwoHandlesAndTwoUses) {
    WriteSampleData(ArchivePacking::Store);
    const DataFileHandle a = OpenDataFile("data/KT.txt", 0);
    const DataFileHandle b = OpenDataFile("data/KT.txt", 0);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    // Handles of files inside archives have the top four bits set.
    EXPECT_EQ(static_cast<uint32_t>(a) & 0xF0000000u, 0xF0000000u);
    EXPECT_EQ(ArchiveUseCount("data.vek"), 2);
    // Reading a twice and then b once shows that each handle keeps its own position, though both
    // share one cached archive.
    EXPECT_EQ(ReadDataFileByte(a), static_cast<uint8_t>(Sample()[0].second[0]));
    EXPECT_EQ(ReadDataFileByte(a), static_cast<uint8_t>(Sample()[0].second[1]));
    EXPECT_EQ(ReadDataFileByte(b), static_cast<uint8_t>(Sample()[0].second[0]));
    CloseDataFile(a);
    CloseDataFile(b);
    EXPECT_EQ(ArchiveUseCount("data.vek"), 0);
    EXPECT_EQ(CachedArchiveCount(), 1);  // stays cached until the cache is released
    EXPECT_EQ(OpenDataFile("data/missing", 0), 0);
    EXPECT_EQ(ArchiveUseCount("data.vek"), 0);  // a failed open gives its use back
    // Only an archive with a use count of 0 is expected here; both handles were closed above and
    // the failed open gave its use back.
    ReleaseArchiveCache();
    EXPECT_EQ(CachedArchiveCount(), 0);
    // A handle that was already closed is rejected with -1.
    EXPECT_EQ(FileFunctionTable.Close(a), -1);
}

TEST_F(ArchiveSetTest, TheOpenFileLimitHolds) {
    WriteSampleData(ArchivePacking::Store);
    std::vector<DataFileHandle> open;
    for (int i = 0; i < kMaxOpenArchiveFiles; ++i) {
        open.push_back(OpenDataFile("data/KT.txt", 0));
        ASSERT_NE(open.back(), 0) << i;
    }
    EXPECT_EQ(OpenDataFile("data/KT.txt", 0), 0);
    // The open over the limit must not leave a use behind, or the archive could not leave the
    // cache later.
    EXPECT_EQ(ArchiveUseCount("data.vek"), kMaxOpenArchiveFiles);
    CloseDataFile(open.back());
    open.pop_back();
    // The new handle goes into the vector as it is checked, so the loop below closes it with the
    // others.
    EXPECT_NE(open.emplace_back(OpenDataFile("data/KT.txt", 0)), 0);
    for (const DataFileHandle f : open) CloseDataFile(f);
    EXPECT_EQ(OpenArchiveFileCount(), 0);
}

TEST_F(ArchiveSetTest, TwoThreadsReadOneArchiveAtOnce) {
    WriteSampleData(ArchivePacking::Store);
    // Counts good rounds instead of asserting inside the thread. Each thread has its own counter,
    // passed with std::ref because std::thread copies its arguments, and the counters are read
    // only after both joins.
    auto reader = [](const char* path, const std::string& expected, int& good) {
        for (int i = 0; i < 40; ++i) {
            std::vector<uint8_t> bytes;
            if (ReadWholeDataFile(path, bytes) && std::string(bytes.begin(), bytes.end()) == expected) ++good;
        }
    };
    int goodA = 0, goodB = 0;
    // The two files lie in the same archive, so if one thread moved the other's read position, the
    // bytes would differ and the count would fall below 40.
    std::thread a(reader, "data/item.ddb", Sample()[1].second, std::ref(goodA));
    std::thread b(reader, "data/map/deep/a.mapf", Sample()[3].second, std::ref(goodB));
    a.join();
    b.join();
    EXPECT_EQ(goodA, 40);
    EXPECT_EQ(goodB, 40);
}

TEST_F(ArchiveSetTest, ElementsOutsideAndBytesInsideArchives) {
    WriteSampleData(ArchivePacking::Store);
    game.Write("plain.bin", std::string(10, 'p'));
    uint32_t words[4];
    const DataFileHandle plain = OpenDataFile("plain.bin", 0);
    // The plain file has 10 bytes: two whole elements of 4 fit, and the result counts elements.
    EXPECT_EQ(FileFunctionTable.Read(words, 4, 4, plain), 2);  // whole elements
    const DataFileHandle inside = OpenDataFile("data/KT.txt", 0);
    // Inside an archive the result counts bytes: 4 elements of 4 bytes give 16. Callers that
    // compare the result with the element count must know which kind of file they hold.
    EXPECT_EQ(FileFunctionTable.Read(words, 4, 4, inside), 16);  // bytes
    // SIZE_MAX times 2 does not fit in size_t; the read must fail instead of using the wrapped
    // product.
    EXPECT_EQ(FileFunctionTable.Read(words, SIZE_MAX, 2, inside), -1);
    CloseDataFile(plain);
    CloseDataFile(inside);
}

TEST_F(ArchiveSetTest, TheExtensionAndKeySettingsChooseTheArchive) {
    WriteSampleData(ArchivePacking::Store);
    game.Write("data/KT.txt", "disk");
    SetArchiveExtension(nullptr);  // "DXA": data.vek is not looked at
    EXPECT_EQ(ReadThroughTable("data/KT.txt"), "disk");
    SetArchiveExtension(kGameExtension);
    SetArchiveKeyString("some other key");  // the archive does not open: the folder serves
    EXPECT_EQ(ReadThroughTable("data/KT.txt"), "disk");
    // With the right key back the archive is used again, so the earlier failure must not outlast a
    // change of key.
    SetArchiveKeyString(kDefaultKeyString);
    EXPECT_EQ(ReadThroughTable("data/KT.txt"), Sample()[0].second);
}

TEST_F(ArchiveSetTest, NestedArchivesAndTheOutermostOneWins) {
    // The entry names are relative to the folder each archive stands for: x.txt under data/map,
    // but map/x.txt under data.
    std::vector<uint8_t> inner = BuildTestArchive({Entry("x.txt", "inner archive")});
    std::vector<uint8_t> outer = BuildTestArchive({Entry("map/x.txt", "outer archive")});
    game.Write("data/map.vek", std::string(inner.begin(), inner.end()));
    EXPECT_EQ(ReadThroughTable("data/map/x.txt"), "inner archive");
    ClearArchiveState();
    game.Write("data.vek", std::string(outer.begin(), outer.end()));
    EXPECT_EQ(ReadThroughTable("data/map/x.txt"), "outer archive");
}

TEST_F(ArchiveSetTest, AFullCacheOfArchivesInUseRefusesInsteadOfReadingTheDisk) {
    // 448 open files and 64 listings keep 512 archives in use.
    const std::vector<uint8_t> archive = BuildTestArchive({Entry("f.txt", "in archive")});
    // The loop runs to kMaxCachedArchives inclusive, so d512 is one archive more than the cache
    // can hold.
    for (int i = 0; i <= kMaxCachedArchives; ++i) {
        game.Write("d" + std::to_string(i) + ".vek", std::string(archive.begin(), archive.end()));
    }
    game.Write("d512/f.txt", "on disk");
    std::vector<DataFileHandle> files;
    std::vector<int> finds;
    for (int i = 0; i < kMaxCachedArchives; ++i) {
        const std::string path = "d" + std::to_string(i) + "/f.txt";
        if (i < kMaxCachedArchives - kMaxArchiveFinds) {
            files.push_back(OpenDataFile(path.c_str(), 0));
            ASSERT_NE(files.back(), 0) << i;
        } else {
            // A listing holds its archive in use just as an open file does, which fills the cache
            // past what the open-file limit allows.
            finds.push_back(FileFunctionTable.FindFirst(path.c_str(), nullptr));
            ASSERT_NE(finds.back(), -1) << i;
        }
    }
    int index = -1;
    // d512.vek exists but finds no free place. Falling back to the disk would serve the wrong file
    // without notice, so the lookup is refused; a folder with no archive needs no place and stays
    // Plain.
    EXPECT_EQ(ResolveArchivePath("d512/f.txt", index, nullptr), ArchiveLookup::Refused);
    EXPECT_EQ(ResolveArchivePath("nofolder/f.txt", index, nullptr), ArchiveLookup::Plain);
    CloseDataFile(files.back());  // one archive falls out of use and makes room
    const DataFileHandle f = OpenDataFile("d512/f.txt", 0);
    ASSERT_NE(f, 0);
    // 'i' starts "in archive"; "on disk" would have given 'o'.
    EXPECT_EQ(ReadDataFileByte(f), 'i');
    CloseDataFile(f);
    for (const int find : finds) FileFunctionTable.FindClose(find);
}
}  // namespace
