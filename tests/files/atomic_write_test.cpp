#include "files/atomic_write.h"

#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {
bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

class AtomicWriteTest : public ::testing::Test {
protected:
    void TearDown() override { SetAtomicWriteFaultHook(nullptr); }
    TempGameFolder game;
};

TEST_F(AtomicWriteTest, WritesNewFilesAndReplacesOldOnesWhole) {
    const std::string path = game.Writable() + "/default.dat";
    ASSERT_TRUE(WriteFileAtomically("default.dat", "F0P1S0", 6));
    EXPECT_EQ(TempGameFolder::Read(path), "F0P1S0");
    ASSERT_TRUE(WriteFileAtomically("DEFAULT.DAT", "F1", 2));
    EXPECT_EQ(TempGameFolder::Read(path), "F1");
    ASSERT_TRUE(WriteFileAtomically("default.dat", nullptr, 0));
    EXPECT_EQ(TempGameFolder::Read(path), "");
    EXPECT_FALSE(Exists(path + ".tmp"));
}

TEST_F(AtomicWriteTest, StoppedBeforeTheRenameLeavesTheOldFileIntact) {
    const std::string path = game.WriteWritable("default.dat", "F1P2S5");
    std::string seen;
    SetAtomicWriteFaultHook([&](const std::string& temporary) {
        seen = TempGameFolder::Read(temporary);
        return false;
    });
    EXPECT_FALSE(WriteFileAtomically("default.dat", "F0P0S0", 6));
    EXPECT_EQ(seen, "F0P0S0");  // the new bytes were whole on disk
    EXPECT_EQ(TempGameFolder::Read(path), "F1P2S5");
    // The next write replaces the left-over temporary file and succeeds.
    SetAtomicWriteFaultHook(nullptr);
    ASSERT_TRUE(WriteFileAtomically("default.dat", "F0P0S0", 6));
    EXPECT_EQ(TempGameFolder::Read(path), "F0P0S0");
    EXPECT_FALSE(Exists(path + ".tmp"));
}

TEST_F(AtomicWriteTest, RefusedPathsAndMissingFoldersFailWithoutWriting) {
    for (const char* path : {"../default.dat", "/tmp/x", "", "savedata/none/01.sdd"}) {
        EXPECT_FALSE(WriteFileAtomically(path, "x", 1)) << path;
    }
    EXPECT_FALSE(WriteFileAtomically(nullptr, "x", 1));
    EXPECT_FALSE(WriteFileAtomically("default.dat", nullptr, 4));
    EXPECT_FALSE(Exists(game.Writable() + "/default.dat"));
}
}  // namespace
