/*
 * Checks the small files read at start-up: default.dat in the writable folder, and KT.txt, the
 * dungeon tables and watch.txt in the game folder. The first tests write a file into temporary
 * folders, call one loader and look at the global it fills or the file it rewrites. Missing,
 * empty, short or odd files must give defined values and not stop the start. The later tests load
 * the shipped data and then run GameMain, to show that it calls these readers and writes the
 * settings back.
 */
#include "core/startup_data.h"

#include "core/game_state.h"
#include "files/atomic_write.h"
#include "files/file_table.h"
#include "kit/folders.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

namespace {
class StartupDataTest : public ::testing::Test {
protected:
    void SetUp() override { SetFileFunctionTable(nullptr); }
    std::string Settings() const { return TempGameFolder::Read(game.Writable() + "/default.dat"); }
    // Made anew for each test, so a test begins without a default.dat.
    TempGameFolder game;
};

TEST_F(StartupDataTest, LaunchSettingsReadPairs) {
    // The text is read in steps of two, a letter and its digit. "1FP1" is thus the pair 1F, which
    // matches nothing, and then P1. In "FxP7" the x is no digit, so F stays unset but P is still
    // found. A lone "F" is half a pair and is ignored.
    struct Case {
        const char* file;
        int full, skip;
    } cases[] = {
        {"F1P2", 1, 2}, {"P2F1", 1, 2}, {"1FP1", -1, 1}, {"F0P1X5S3", 0, 1}, {"FxP7", -1, 7}, {"F", -1, -1},
    };
    for (const auto& c : cases) {
        game.WriteWritable("default.dat", c.file);
        // -1 cannot come from a digit, so it marks a value that was never set.
        int full = -1, skip = -1;
        ReadLaunchSettings("FP", &full, &skip);
        EXPECT_EQ(full, c.full) << c.file;
        EXPECT_EQ(skip, c.skip) << c.file;
    }
}

TEST_F(StartupDataTest, MissingLaunchSettingsChangeNothing) {
    int full = 0, skip = 1;
    ReadLaunchSettings("FP", &full, &skip);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(skip, 1);
}

TEST_F(StartupDataTest, WritingKeepsOtherPairsAndAppendsNewKeys) {
    // keys[i] goes with values[i]. A key already in the text is changed in place and a new one is
    // added at the end in the order given, so "SF" with 6 and 1 appends S6F1. Line ends after the
    // pairs are dropped.
    struct Case {
        const char* before;  // null: no file
        const char* keys;
        unsigned char values[3];
        const char* after;
    } cases[] = {
        {"F0P1X5", "S", {3}, "F0P1X5S3"},
        {"F0P1", "P", {2}, "F0P2"},
        {"", "S", {4}, "S4"},
        {nullptr, "S", {4}, "S4"},
        {"F0P1S2", "FPS", {1, 2, 7}, "F1P2S7"},
        {"F0P1S2\r\n", "S", {5}, "F0P1S5"},
        // Longer lines than four pairs are read and written whole.
        {"A1B2C3D4E5", "SF", {6, 1}, "A1B2C3D4E5S6F1"},
    };
    for (const auto& c : cases) {
        // The folder still holds the file of the case before, so "no file" needs a removal.
        if (c.before) game.WriteWritable("default.dat", c.before);
        else std::remove((game.Writable() + "/default.dat").c_str());
        WriteLaunchSettings(c.keys, c.values);
        EXPECT_EQ(Settings(), c.after) << (c.before ? c.before : "(none)");
    }
    // Null or empty keys must leave the file alone; the text expected below is that of the last
    // case.
    WriteLaunchSettings(nullptr, nullptr);
    WriteLaunchSettings("", cases[0].values);
    EXPECT_EQ(Settings(), "A1B2C3D4E5S6F1");
}

TEST_F(StartupDataTest, TheFirstRunWritesTheLaunchSettings) {
    CreateLaunchSettingsWhenMissing(0, 1);
    EXPECT_EQ(Settings(), "F0P1S0");
    // These values differ from the arguments, so an overwrite would show.
    game.WriteWritable("default.dat", "F1P2S5");
    CreateLaunchSettingsWhenMissing(0, 1);
    EXPECT_EQ(Settings(), "F1P2S5");
}

TEST_F(StartupDataTest, AnEmptyOrUnreadableLaunchSettingsFileIsWrittenAnew) {
    game.WriteWritable("default.dat", "");
    CreateLaunchSettingsWhenMissing(1, 2);
    EXPECT_EQ(Settings(), "F1P2S0");
    const std::string path = game.WriteWritable("default.dat", "F0P0S3");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // The mode does not bind root, so the probe decides what to expect: a readable file is kept,
    // an unreadable one is replaced by the defaults.
    std::FILE* probe = std::fopen(path.c_str(), "rb");  // root reads it anyway
    if (probe) std::fclose(probe);
    CreateLaunchSettingsWhenMissing(1, 2);
    EXPECT_EQ(Settings(), probe ? "F0P0S3" : "F1P2S0");
}

TEST_F(StartupDataTest, AWriteStoppedBeforeTheRenameKeepsTheOldSettings) {
    game.WriteWritable("default.dat", "F1P2S5");
    // Returning false stops the write before the new file takes the old one's name. The hook is
    // global and must be cleared before the second write can succeed.
    SetAtomicWriteFaultHook([](const std::string&) { return false; });
    const unsigned char values[] = {7};
    WriteLaunchSettings("S", values);
    SetAtomicWriteFaultHook(nullptr);
    EXPECT_EQ(Settings(), "F1P2S5");
    WriteLaunchSettings("S", values);
    EXPECT_EQ(Settings(), "F1P2S7");
}

TEST_F(StartupDataTest, GameParamsFromKtTxt) {
    std::string lines;
    for (int i = 0; i < 32; ++i) lines += std::to_string(i * 3) + " // value\n";
    // 33 lines for 32 values: the last one, 99, must be ignored. Leading spaces and the text after
    // a number do no harm.
    game.Write("data/KT.txt", "  " + lines + "99\n");
    LoadGameParams();
    for (int i = 0; i < 32; ++i) EXPECT_EQ(GameParams[i], i * 3) << i;
}

TEST_F(StartupDataTest, ShortOrEmptyKtTxtFillsTheRestWithZero) {
    // Each line keeps its own index. The blank line and the comment give 0 at 1 and 2, so -1 lands
    // at 3, and the last line counts without a line end.
    game.Write("data/KT.txt", "1\n\n// only a comment\n-1 text\n5\n6\n7\n8\n9\n10");
    LoadGameParams();
    const int expected[] = {1, 0, 0, -1, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GameParams[i], expected[i]) << i;
    for (int i = 10; i < 32; ++i) EXPECT_EQ(GameParams[i], 0) << i;
    game.Write("data/KT.txt", "");
    // Set to nonzero first, because otherwise a loader that did nothing would pass. An empty file
    // and a missing one must both clear the values.
    GameParams[0] = 5;
    LoadGameParams();
    for (int p : GameParams) EXPECT_EQ(p, 0);
    std::remove((game.Root() + "/data/KT.txt").c_str());
    GameParams[3] = 5;
    LoadGameParams();
    EXPECT_EQ(GameParams[3], 0);
}

TEST_F(StartupDataTest, NextDungeonTables) {
    std::string twenty;
    // Twenty lines for a table of sixteen, so the last four are dropped.
    for (int i = 0; i < 20; ++i) twenty += (i == 2 ? "300" : std::to_string(i + 1)) + "\n";
    game.Write("data/wmap/00.wmn", twenty);
    // The capital extension has to be found too. The blank line counts as 0, which puts 8 at index
    // 2.
    game.Write("data/wmap/01.WMN", "7\n\n8 // eight\n");
    // Filled with nines so that the zeros after a short file must come from the loader.
    std::memset(NextDungeonTable, 9, sizeof NextDungeonTable);
    LoadNextDungeonTables();
    EXPECT_EQ(NextDungeonTable[0][0], 1);
    EXPECT_EQ(NextDungeonTable[0][2], 44);  // 300 keeps its low 8 bits
    EXPECT_EQ(NextDungeonTable[0][15], 16);
    const uint8_t second[16] = {7, 0, 8};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(NextDungeonTable[1][i], second[i]) << i;
}

TEST_F(StartupDataTest, WatchSwitch) {
    // The word must stand at the very start in capitals and be followed by a space, a tab, a line
    // end or the end of the file.
    struct Case {
        const char* text;
        bool on;
    } cases[] = {
        {"YES", true}, {"YES\r\n", true}, {"YES\tplease", true}, {"YES please", true}, {"yes", false},
        {"YESS", false}, {"NO", false},   {"\nYES", false},       {" YES", false},
    };
    for (const auto& c : cases) {
        game.Write("watch.txt", c.text);
        // Neither on nor off, so both results prove that the loader wrote the switch.
        WatchMode = 7;
        LoadWatchSwitch();
        EXPECT_EQ(WatchMode, c.on ? 1 : 0) << c.text;
    }
    std::remove((game.Root() + "/watch.txt").c_str());
    WatchMode = 1;
    LoadWatchSwitch();
    EXPECT_EQ(WatchMode, 0);
}

// Runs `load` and fails when it is still waiting on the FIFO after two
// seconds (the FIFO is then opened for writing to release it).
void ExpectNoWaitOnFifo(const std::string& fifo, const std::function<void()>& load) {
    // Opening a FIFO for reading normally waits until somebody opens it for writing, which would
    // hang a start-up that opens its files plainly.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> done = false;
    std::thread loader([&] {
        load();
        done = true;
    });
    // 200 waits of 10 ms make the two seconds; a loader that finishes ends the wait early.
    for (int i = 0; i < 200 && !done; ++i) ::usleep(10000);
    int fd = -1;
    if (!done) {
        ADD_FAILURE() << "start-up waits on the FIFO " << fifo;
        fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    }
    loader.join();
    if (fd >= 0) ::close(fd);
    std::remove(fifo.c_str());
}

TEST_F(StartupDataTest, FifosInPlaceOfTheStartUpFilesCountAsMissing) {
    ExpectNoWaitOnFifo(game.Root() + "/watch.txt", [] {
        WatchMode = 1;
        LoadWatchSwitch();
    });
    EXPECT_EQ(WatchMode, 0);
    ExpectNoWaitOnFifo(game.Writable() + "/default.dat", [] {
        int full = 5;
        ReadLaunchSettings("F", &full);
        EXPECT_EQ(full, 5);
    });
}
}  // namespace

namespace {
TEST(SampleData, TheShippedFilesStartTheGameNormally) {
    SetFileFunctionTable(nullptr);
    TempFolder writable;
    // The kit's folders are shared by the whole program. They are put back below because the
    // temporary folder vanishes at the end of this test.
    const std::string game = kit::GameFolder(), write = kit::WritableFolder();
    kit::SetGameFolder(GAMEDATA_DIR);
    kit::SetWritableFolder(writable.str());
    LoadGameParams();
    LoadWatchSwitch();
    LoadNextDungeonTables();
    kit::SetGameFolder(game);
    kit::SetWritableFolder(write);
    EXPECT_EQ(GameParams[0], 1);   // game data present
    EXPECT_EQ(GameParams[1], 0);   // normal continuation
    EXPECT_EQ(GameParams[4], -1);  // no slot is continued at once
    EXPECT_EQ(WatchMode, 0);
    for (const auto& table : NextDungeonTable) {
        // Lines a file lacks would be 0, so this also shows that every table is filled to the end.
        for (const uint8_t dungeon : table) EXPECT_GE(dungeon, 1);
    }
}
}  // namespace

#include "core/frame_timing.h"
#include "core/startup.h"
#include "files/archive_settings.h"
#include "kit/testing.h"
#include "support/headless.h"

namespace {
class StartupFilesTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        // The base class goes first, so that the shipped game folder set after it stays in force.
        HeadlessKitTest::SetUp();
        kit::SetGameFolder(GAMEDATA_DIR);
        kit::testing::SetMessagePumpHook([](int call) {
            // Without this GameMain would run on; the second pump call closes it soon after the
            // title has started.
            if (call == 2) kit::testing::RequestClose();
        });
    }
};

TEST_F(StartupFilesTest, GameMainReadsItsStartUpFiles) {
    // Because the file exists, the first-run text is not written and the final file gets no S
    // pair.
    folder_.Write("default.dat", "F0P9");
    ASSERT_EQ(GameMain(), 0);
    EXPECT_EQ(FrameTiming.FrameSkip, 2);  // P9 clamped
    // F0 asks for no full screen, which sets the opposite flag.
    EXPECT_EQ(WindowedFlag, 1);
    EXPECT_EQ(GameParams[0], 1);
    EXPECT_EQ(GameParams[4], -1);
    EXPECT_GE(NextDungeonTable[1][0], 1);
    EXPECT_STREQ(ArchiveExtension(), "vek");
    EXPECT_STREQ(ArchiveKeyString(), "3f9c7a1e-50c");
    // The title writes the options back at its start, and with them the
    // frame skip as the game uses it.
    EXPECT_EQ(TempGameFolder::Read(folder_.str() + "/default.dat"), "F0P2");
}

TEST_F(StartupFilesTest, TheFirstRunWritesDefaultDat) {
    ASSERT_EQ(GameMain(), 0);
    // With no file to read, the frame skip keeps its default of 1, and that value goes into the
    // new file as P1.
    EXPECT_EQ(FrameTiming.FrameSkip, 1);
    EXPECT_EQ(TempGameFolder::Read(folder_.str() + "/default.dat"), "F0P1S0");
}
}  // namespace
