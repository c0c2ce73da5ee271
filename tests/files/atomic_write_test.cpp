/*
 * Checks that WriteFileAtomically leaves either the whole old file or the whole new one at the
 * final path. The tests steer the writer through a hook and a fault plan, both process-wide
 * settings, which TearDown clears so that they do not reach the next test. Plans that make a step
 * fail run in the test process, which reads back the reported step. Plans that end the process run
 * in a forked child, while the parent waits for it and then looks at the disk.
 */
#include "files/atomic_write.h"

#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// True for a folder as well as a file; a stat that fails for another reason also counts as absent.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

class AtomicWriteTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetAtomicWriteFaultHook(nullptr);
        SetAtomicWriteFaultPlan({});
    }
    TempGameFolder game;
};

TEST_F(AtomicWriteTest, WritesNewFilesAndReplacesOldOnesWhole) {
    const std::string path = game.Writable() + "/default.dat";
    ASSERT_TRUE(WriteFileAtomically("default.dat", "F0P1S0", 6));
    EXPECT_EQ(TempGameFolder::Read(path), "F0P1S0");
    // Two bytes over six: writing in place would leave F1P1S0. The other spelling must reach the
    // same file.
    ASSERT_TRUE(WriteFileAtomically("DEFAULT.DAT", "F1", 2));
    EXPECT_EQ(TempGameFolder::Read(path), "F1");
    // Null data is accepted with a size of 0 and empties the file; with a size of 4 it is refused
    // further down.
    ASSERT_TRUE(WriteFileAtomically("default.dat", nullptr, 0));
    EXPECT_EQ(TempGameFolder::Read(path), "");
    EXPECT_FALSE(Exists(path + ".tmp"));
}

TEST_F(AtomicWriteTest, StoppedBeforeTheRenameLeavesTheOldFileIntact) {
    const std::string path = game.WriteWritable("default.dat", "F1P2S5");
    std::string seen;
    // The hook gets the temporary file's path before the rename; returning false stops the write
    // there and leaves that file behind.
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
    // A parent step, an absolute path, an empty path, and a folder that does not exist and is not
    // created.
    for (const char* path : {"../default.dat", "/tmp/x", "", "savedata/none/01.sdd"}) {
        EXPECT_FALSE(WriteFileAtomically(path, "x", 1)) << path;
    }
    EXPECT_FALSE(WriteFileAtomically(nullptr, "x", 1));
    EXPECT_FALSE(WriteFileAtomically("default.dat", nullptr, 4));
    EXPECT_FALSE(Exists(game.Writable() + "/default.dat"));
}

TEST_F(AtomicWriteTest, EachFailingStepIsReportedAndKeepsTheOldFile) {
    const std::string path = game.WriteWritable("default.dat", "F1P2S5");
    for (const AtomicWriteStep step :
         {AtomicWriteStep::kCreate, AtomicWriteStep::kWrite, AtomicWriteStep::kSync, AtomicWriteStep::kRename}) {
        SetAtomicWriteFaultPlan({.fail = step});
        AtomicWriteStep failed = AtomicWriteStep::kNone;
        EXPECT_FALSE(WriteFileAtomically("default.dat", "F0P0S0", 6, &failed));
        EXPECT_EQ(failed, step);
        EXPECT_EQ(TempGameFolder::Read(path), "F1P2S5");
        EXPECT_FALSE(Exists(path + ".tmp"));
    }
    SetAtomicWriteFaultPlan({});
    // Starts at a wrong value, so the success below has to reset it to kNone.
    AtomicWriteStep failed = AtomicWriteStep::kWrite;
    EXPECT_TRUE(WriteFileAtomically("default.dat", "F0P0S0", 6, &failed));
    EXPECT_EQ(failed, AtomicWriteStep::kNone);
    EXPECT_FALSE(WriteFileAtomically("../x", "F0", 2, &failed));
    // A refused path never reaches a real step and is reported as kCreate.
    EXPECT_EQ(failed, AtomicWriteStep::kCreate);
}

TEST_F(AtomicWriteTest, AProcessEndedAtAnyPointLeavesTheOldOrTheNewFile) {
    // Different letters and lengths, so a mix or a cut copy equals neither string.
    const std::string old(1500, 'o');
    const std::string fresh(1300, 'n');
    std::vector<AtomicWriteFaultPlan> plans;
    for (const AtomicWriteStep step : {AtomicWriteStep::kCreate, AtomicWriteStep::kWrite, AtomicWriteStep::kSync,
                                       AtomicWriteStep::kRename}) {
        plans.push_back({.exitBefore = step});
    }
    plans.push_back({.exitAfterRename = true});
    plans.push_back({.exitAfterBlocks = 1});
    plans.push_back({.exitAfterBlocks = 2});
    plans.push_back({.exitAfterSync = true});
    for (size_t i = 0; i < plans.size(); ++i) {
        const std::string path = game.WriteWritable("default.dat", old);
        // The plan ends the process it runs in, so it is set in the child alone and the parent
        // stays without one.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetAtomicWriteFaultPlan(plans[i]);
            WriteFileAtomically("default.dat", fresh.data(), fresh.size());
            ::_exit(3);  // not reached when the plan ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit code 0 comes from the plan; 3 would mean that the write returned.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << i;
        const std::string now = TempGameFolder::Read(path);
        EXPECT_TRUE(now == old || now == fresh) << i;
        // Just the plan that ends after the rename shows the new bytes; the others must still show
        // the old ones.
        EXPECT_EQ(now == fresh, plans[i].exitAfterRename) << i;
    }
}

TEST_F(AtomicWriteTest, APlanSkippingWritesEndsTheProcessInTheNextOne) {
    const std::string first = game.WriteWritable("savedata/a.dat", "old a");
    const std::string second = game.WriteWritable("savedata/b.dat", "old b");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first write is let through whole, then the second ends the process before its
        // rename.
        SetAtomicWriteFaultPlan({.exitBefore = AtomicWriteStep::kRename, .skipWrites = 1});
        WriteFileAtomically("savedata\\a.dat", "new a", 5);
        WriteFileAtomically("savedata\\b.dat", "new b", 5);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(TempGameFolder::Read(first), "new a");
    EXPECT_EQ(TempGameFolder::Read(second), "old b");
}
}  // namespace
