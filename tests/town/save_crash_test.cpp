// A save ended at any moment leaves a slot that loads: the old one or the
// new one. Children save and are ended; the test runner itself never is.
#include "save_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <time.h>

using namespace testing_save;

namespace {
// The parent saves a first state whole, then forks a child that saves a second one and is ended on
// the way. The child has its own copy of memory, so the fault plan set there never touches the
// parent, which afterwards loads whatever the child left on disk.
class SaveCrashTest : public SaveTest {
protected:
    // Saves the old state, then the new one in a child ended by `plan`.
    void SaveOldThenCrashNew(const AtomicWriteFaultPlan& plan) {
        ResetGameProgress();
        ASSERT_EQ(WriteSaveSlot(), 0);
        old_ = Capture();
        FillRichState();
        next_ = Capture();
        // Loading sets the shown money to the loaded money, while FillRichState sets only
        // HomeMoney; without this line a complete new slot would seem to differ.
        next_.moneyShown = next_.money;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetAtomicWriteFaultPlan(plan);
            WriteSaveSlot();
            // _exit skips the exit handlers and stream buffers inherited from the test runner,
            // which would otherwise run or be written a second time.
            _exit(3);  // the plan did not end it
        }
        int status = 0;
        waitpid(child, &status, 0);
        // The plan ends the child by a plain exit, so an end by signal means that the save itself
        // crashed.
        ASSERT_TRUE(WIFEXITED(status));
    }
    // The slot loads as one of the two states.
    void ExpectOldOrNew(const std::string& what) {
        ASSERT_EQ(ReadSaveSlot(false), 0) << what;
        SavedState now = Capture();
        // The slot file does not hold the store's stock, so it is made equal on all sides and
        // cannot decide the comparison.
        now.stock = old_.stock = next_.stock;
        // A slot mixed from both saves, say new money with old flags, differs from both states and
        // fails here.
        EXPECT_TRUE(Diff(now, old_).empty() || Diff(now, next_).empty()) << what;
    }
    SavedState old_, next_;
};
}  // namespace

TEST_F(SaveCrashTest, ChildEndedAtEveryStepLeavesALoadableSlot) {
    struct Case {
        const char* what;
        AtomicWriteFaultPlan plan;
    };
    // The rename is what puts the new file in the slot's place. The cases stop on both sides of
    // it, and either whole state is accepted.
    const Case cases[] = {
        {"after create", {.exitBefore = AtomicWriteStep::kWrite}},
        {"after a block", {.exitAfterBlocks = 1}},
        {"before sync", {.exitBefore = AtomicWriteStep::kSync}},
        {"before rename", {.exitBefore = AtomicWriteStep::kRename}},
        {"after rename", {.exitAfterRename = true}},
    };
    for (const Case& c : cases) {
        SaveOldThenCrashNew(c.plan);
        ExpectOldOrNew(c.what);
    }
}

TEST_F(SaveCrashTest, RandomKillsOfASavingChildLeaveALoadableSlot) {
    const char* env = std::getenv("POMURA_KILL_RUNS");
    // Without the variable there are 200 runs; text that does not start with a number counts as 0.
    const int runs = env ? std::atoi(env) : 200;
    // A fixed seed repeats the same pauses in each run of the test, though where a kill lands
    // still depends on scheduling.
    std::mt19937 random(12345);
    int loaded = 0;
    // The first child may be killed before it finishes any save, so a loadable slot has to exist
    // already.
    ASSERT_EQ(WriteSaveSlot(), 0);
    for (int run = 0; run < runs; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Two states in turn, so that a kill can fall between any two.
            for (int i = 0;; ++i) {
                ResetGameProgress();
                if (i % 2) FillRichState();
                WriteSaveSlot();
            }
        }
        // From 0 to 2999 microseconds, given in nanoseconds: a draw of 1500 waits 1,500,000 ns, or
        // 1.5 ms.
        const timespec pause{0, static_cast<long>(random() % 3000) * 1000};
        nanosleep(&pause, nullptr);
        kill(child, SIGKILL);
        // Once this returns the child is gone, so nothing writes to the slot while it is read, and
        // no ended process is left behind.
        waitpid(child, nullptr, 0);
        ASSERT_EQ(ReadSaveSlot(false), 0) << run;
        ++loaded;
    }
    EXPECT_EQ(loaded, runs);
    RecordProperty("kills", runs);
}

TEST_F(SaveCrashTest, RenameAndOptionsCopiesEndedAtEveryStepKeepOldOrNew) {
    ASSERT_EQ(WriteSaveSlot(), 0);
    const std::string slot = SlotHostPath();
    const std::string config = folder_.WriteWritable("savedata/config.cfg", std::string(36, 'a'));
    const std::string copy = folder_.WriteWritable("savedata/00.cfg", std::string(36, 'b'));
    struct Operation {
        const char* what;
        std::string target;
        // A plain function pointer takes only lambdas without captures, so the path comes in as an
        // argument.
        int (*run)(const std::string& copyPath);
    };
    const Operation operations[] = {
        {"rename", slot,
         [](const std::string&) {
             const uint8_t name[4] = {9, 9, 9, 9};
             return RewriteSaveSlotName(name, 0);
         }},
        {"copy", copy, [](const std::string&) { return CopyConfigToSlot(); }},
        {"restore", config, [](const std::string& c) { return RestoreConfigFromSlot(std::fopen(c.c_str(), "rb")); }},
    };
    const AtomicWriteFaultPlan plans[] = {{.exitBefore = AtomicWriteStep::kWrite},
                                          {.exitBefore = AtomicWriteStep::kSync},
                                          {.exitBefore = AtomicWriteStep::kRename},
                                          {.exitAfterRename = true},
                                          {.exitAfterBlocks = 1}};
    for (const Operation& op : operations) {
        for (const AtomicWriteFaultPlan& plan : plans) {
            // An earlier plan may have let its copy finish. Both files would then hold the same
            // bytes, and old could not be told from new.
            folder_.WriteWritable("savedata/config.cfg", std::string(36, 'a'));
            folder_.WriteWritable("savedata/00.cfg", std::string(36, 'b'));
            const std::string before = TempGameFolder::Read(op.target);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                SetAtomicWriteFaultPlan(plan);
                op.run(copy);
                _exit(3);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            const std::string after = TempGameFolder::Read(op.target);
            // The bytes a finished copy would have put in the target: config.cfg when copying to
            // the slot, 00.cfg when restoring from it.
            const std::string source = TempGameFolder::Read(std::string(op.what) == "copy" ? config : copy);
            if (std::string(op.what) == "rename") {
                // The first four bytes hold the name, which may be the old or the new one;
                // everything after them must stay as it was.
                EXPECT_EQ(after.substr(4), before.substr(4));
                ASSERT_EQ(ReadSaveSlot(false), 0);
            } else {
                EXPECT_TRUE(after == before || after == source) << op.what;
            }
            for (const auto& e : std::filesystem::directory_iterator(folder_.Writable() + "/savedata")) {
                // A process ended mid-write may leave its temporary file.
                if (e.path().filename().string().ends_with(".tmp")) std::filesystem::remove(e.path());
            }
        }
    }
}
