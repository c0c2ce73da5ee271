/*
 * Exercises the data file layer on real files in a temporary game folder: opening by game path,
 * reading bytes and elements, seeking, end tests and name searches. Some tests use OpenDataFile
 * and its helpers, others call FileFunctionTable or the PlainFile functions directly, and the
 * handles pass between these freely. The loader tests install the file layer as the kit's source
 * and set that shared source back to null when they finish. The last test stands apart and turns
 * Windows file times into local dates.
 */
#include "files/data_file.h"

#include "files/plain_file.h"
#include "kit/file_source.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class DataFileTest : public ::testing::Test {
protected:
    // Runs before each test, so a table set by an earlier one does not carry over.
    void SetUp() override { SetFileFunctionTable(nullptr); }
    TempGameFolder game;
};

TEST_F(DataFileTest, SeparatorAndCaseSpellingsOpenTheSameFile) {
    game.Write("data/wmap/00.wmn", "abc");
    for (const char* path : {"data\\wmap\\00.wmn", "data/wmap/00.wmn", "Data\\WMAP\\00.WMN"}) {
        const DataFileHandle f = OpenDataFile(path, 0);
        ASSERT_NE(f, 0) << path;
        EXPECT_EQ(ReadDataFileByte(f), 'a');
        CloseDataFile(f);
    }
    // A parent step is refused even where it would lead back to a file that exists.
    EXPECT_EQ(OpenDataFile("data/../data/wmap/00.wmn", 0), 0);
    EXPECT_EQ(OpenDataFile("data/wmap", 0), 0);  // a folder is no data file
    EXPECT_EQ(OpenDataFile("data/missing.txt", 0), 0);
}

TEST_F(DataFileTest, BytesThenMinusOneUntilASeek) {
    // The second byte is 0xFF, which must come back as 255 and not be taken for the -1 that marks
    // the end.
    game.Write("x.bin", std::string("\x01\xff", 2));
    const DataFileHandle f = OpenDataFile("x.bin", 0);
    ASSERT_NE(f, 0);
    EXPECT_EQ(IsDataFileEnd(f), 0);
    EXPECT_EQ(ReadDataFileByte(f), 1);
    EXPECT_EQ(ReadDataFileByte(f), 255);
    // True straight after the last byte, before a read has failed; the table's Eof below is
    // checked only after a read that came up short.
    EXPECT_EQ(IsDataFileEnd(f), 1);
    EXPECT_EQ(ReadDataFileByte(f), -1);
    EXPECT_EQ(ReadDataFileByte(f), -1);
    EXPECT_EQ(SeekDataFile(f, 1, kSeekSet), 0);
    EXPECT_EQ(ReadDataFileByte(f), 255);
    EXPECT_EQ(ReadDataFileByte(f), -1);
    CloseDataFile(f);
}

TEST_F(DataFileTest, EndTestOnEmptyFileAndAtStartKeepsThePosition) {
    game.Write("empty.txt", "");
    game.Write("one.txt", "z");
    const DataFileHandle empty = OpenDataFile("empty.txt", 0);
    const DataFileHandle one = OpenDataFile("one.txt", 0);
    ASSERT_NE(empty, 0);
    ASSERT_NE(one, 0);
    EXPECT_EQ(IsDataFileEnd(empty), 1);
    EXPECT_EQ(IsDataFileEnd(one), 0);
    // The end test must not use up the byte it looks for, so the position is still 0.
    EXPECT_EQ(CallFileTell(one), 0);
    CloseDataFile(empty);
    CloseDataFile(one);
}

TEST_F(DataFileTest, BadHandlesFailInEverySlot) {
    for (const DataFileHandle bad : {0, 1, -1, 0x50000000 | 511, 0x7FFFFFFF}) {
        char buffer[4];
        EXPECT_EQ(FileFunctionTable.Close(bad), -1);
        EXPECT_EQ(FileFunctionTable.Tell(bad), -1);
        EXPECT_EQ(FileFunctionTable.Seek(bad, 0, kSeekSet), -1);
        EXPECT_EQ(FileFunctionTable.Read(buffer, 1, 4, bad), -1);
        EXPECT_EQ(FileFunctionTable.Eof(bad), -1);
        EXPECT_EQ(FileFunctionTable.Idle(bad), -1);
        EXPECT_EQ(ReadDataFileByte(bad), -1);
        // A bad handle counts as ended, so a loop that reads until the end stops.
        EXPECT_EQ(IsDataFileEnd(bad), 1);
    }
    // A closed handle is bad too.
    game.Write("a.txt", "a");
    const DataFileHandle f = OpenDataFile("a.txt", 0);
    CloseDataFile(f);
    EXPECT_EQ(ReadDataFileByte(f), -1);
}

TEST_F(DataFileTest, PlainReadsCountWholeElements) {
    game.Write("16.bin", std::string(16, 'x'));
    const DataFileHandle f = OpenDataFile("16.bin", 0);
    char buffer[16];
    // 4 elements of 3 bytes at position 8: 2 whole elements.
    ASSERT_EQ(SeekDataFile(f, 8, kSeekSet), 0);
    EXPECT_EQ(FileFunctionTable.Read(buffer, 3, 4, f), 2);
    // Just the two whole elements are consumed, 8 + 6 = 14; the last two bytes stay unread.
    EXPECT_EQ(FileFunctionTable.Tell(f), 14);
    // One element of 4 at 14: nothing, end flag until a seek.
    EXPECT_EQ(FileFunctionTable.Read(buffer, 4, 1, f), 0);
    EXPECT_NE(FileFunctionTable.Eof(f), 0);
    // Moving by 0 keeps the position but still clears the end flag.
    ASSERT_EQ(SeekDataFile(f, 0, kSeekCur), 0);
    EXPECT_EQ(FileFunctionTable.Eof(f), 0);
    // A seek past the end succeeds; the next read finds nothing.
    EXPECT_EQ(SeekDataFile(f, 10, kSeekEnd), 0);
    EXPECT_EQ(FileFunctionTable.Read(buffer, 1, 1, f), 0);
    EXPECT_NE(FileFunctionTable.Eof(f), 0);
    // Huge counts do not wrap the bound.
    ASSERT_EQ(SeekDataFile(f, 0, kSeekSet), 0);
    // 2 × (SIZE_MAX / 2 + 2) wraps to 2, which would give one element; the 16 bytes hold 8.
    EXPECT_EQ(FileFunctionTable.Read(buffer, 2, SIZE_MAX / 2 + 2, f), 8);
    EXPECT_EQ(SeekDataFile(f, -1, kSeekSet), -1);
    CloseDataFile(f);
}

TEST_F(DataFileTest, CachedAndAsyncOpensReadAtOnce) {
    game.Write("a.bin", "abcd");
    // A missing file is reported by the open itself, even when asked for asynchronously.
    EXPECT_EQ(PlainFileOpen("missing.bin", 1, 1, 1), 0);
    const DataFileHandle f = PlainFileOpen("a.bin", 1, 1, 1);
    ASSERT_NE(f, 0);
    char buffer[4] = {};
    EXPECT_EQ(PlainFileRead(buffer, 2, 2, f), 2);
    EXPECT_EQ(PlainFileIdle(f), 1);  // the data is there when the read returns
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(PlainFileSize(f), 4);
    EXPECT_EQ(PlainFileClose(f), 0);
}

TEST_F(DataFileTest, OpenFilesAreBounded) {
    game.Write("a.txt", "a");
    std::vector<DataFileHandle> open;
    // Each open takes its own place, even for the same file, so the limit counts handles and not
    // names.
    for (int i = 0; i < kMaxPlainFiles; ++i) open.push_back(OpenDataFile("a.txt", 0));
    for (const DataFileHandle f : open) EXPECT_NE(f, 0);
    EXPECT_EQ(OpenDataFile("a.txt", 0), 0);
    for (const DataFileHandle f : open) CloseDataFile(f);
    // Closing gives the places back.
    const DataFileHandle again = OpenDataFile("a.txt", 0);
    EXPECT_NE(again, 0);
    CloseDataFile(again);
}

TEST_F(DataFileTest, KitLoadersReadThroughTheTable) {
    game.Write("graphic/S/a.png", "PNGDATA");
    InstallFileLayer();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(kit::ReadGameFile("graphic\\s\\A.PNG", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "PNGDATA");
    EXPECT_FALSE(kit::ReadGameFile("graphic\\..\\..\\a.png", bytes));
    kit::SetFileSource(nullptr);
}

// Whole files of every size around the plain reader's block come back
// byte for byte, empty ones too.
TEST_F(DataFileTest, WholeFilesComeBackByteForByte) {
    InstallFileLayer();
    // Sizes just below, at and above 65536, then one of several blocks: 200001 = 3 × 65536 + 3393.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{200001}}) {
        std::string text(size, '\0');
        // i * 7 alone repeats every 256 bytes; the slow i / 251 term shifts the pattern, so
        // swapped or repeated blocks show.
        for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7 + i / 251);
        game.Write("data/whole.bin", text);
        // Old contents must be replaced, not added to; for the empty file the vector has to end up
        // empty.
        std::vector<uint8_t> bytes{1, 2, 3};
        ASSERT_TRUE(kit::ReadGameFile("DATA\\Whole.bin", bytes)) << size;
        EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == text) << size;
    }
    kit::SetFileSource(nullptr);
}

TEST_F(DataFileTest, FindListsMatchingNamesWithoutRegardToCase) {
    game.Write("data/map/a1.mapdata", "12");
    game.Write("data/map/B2.MAPDATA", "");
    game.Write("data/map/c.mapf", "");
    FileFindData found {};
    const int find = FileFunctionTable.FindFirst("data\\map\\*.mapdata", &found);
    // Searches fail with -1 and may start at 0, unlike file handles, where 0 is the failure.
    ASSERT_GE(find, 0);
    // Matching ignores case but the order does not: 'B' sorts before 'a' by byte value.
    EXPECT_STREQ(found.Name, "B2.MAPDATA");
    EXPECT_EQ(FileFunctionTable.FindNext(find, &found), 0);
    EXPECT_STREQ(found.Name, "a1.mapdata");
    EXPECT_EQ(found.Size, 2u);
    EXPECT_EQ(found.Directory, 0u);
    EXPECT_EQ(FileFunctionTable.FindNext(find, &found), -1);
    // Running out of names does not close the search; the caller still has to, and just once.
    EXPECT_EQ(FileFunctionTable.FindClose(find), 0);
    EXPECT_EQ(FileFunctionTable.FindClose(find), -1);
    EXPECT_EQ(FileFunctionTable.FindFirst("data\\map\\*.none", &found), -1);
}
}  // namespace

namespace {
TEST(FileTime, WindowsFileTimesBecomeLocalDates) {
    // The result is a local date, so the zone is fixed first; tzset makes the C library take it
    // up.
    setenv("TZ", "UTC", 1);
    tzset();
    // 2001-02-03 04:05:06 UTC.
    const uint64_t seconds = 981173106ULL + 11644473600ULL;
    // Windows file times count 100 ns steps from 1601, hence the shift of 11644473600 seconds and
    // the factor of ten million. The extra 1234 steps are about 0.12 ms and are dropped.
    const FileDate date = FileTimeToLocalDate(seconds * 10000000ULL + 1234);
    EXPECT_EQ(date.Year, 2001u);
    EXPECT_EQ(date.Month, 2u);
    EXPECT_EQ(date.Day, 3u);
    EXPECT_EQ(date.Hour, 4u);
    EXPECT_EQ(date.Minute, 5u);
    EXPECT_EQ(date.Second, 6u);
}
}  // namespace
