// The kill test: every file the road writes (the slot and the general file
// at the new game, the auto-save, the diary and the save-and-quit; the
// options and their slot copy, "default.dat", the rename, the read-books
// file and the options restored on continuing) is written by a child that
// is ended inside WriteFileAtomically (before the temporary is created,
// once it is, after each 512-byte block, before and after the sync, before
// and after the rename), and by children saving in a loop killed with
// SIGKILL at random moments. After each, a fresh child checks: every file
// reads as its old or its new bytes, the slot loads with 0, a temporary
// left over does not stop the next save, and that save succeeds.
//   POMURA_KILL_POINTS (default 100; 1,000 by hand) injected points,
//   POMURA_KILL_SIGNALS (default 100) random SIGKILLs.
#include "core/game_state.h"
#include "core/startup_data.h"
#include "files/atomic_write.h"
#include "items/item_lists.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "mainroad/game_copy.h"
#include "town/config_file.h"
#include "town/library.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/recipes.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <time.h>

namespace fs = std::filesystem;
using namespace mainroad;

namespace {

const char* const kFiles[] = {"savedata/00.sdd", "savedata/general.sdd", "savedata/config.cfg",
                              "savedata/00.cfg", "savedata/library.sdd", "default.dat"};
using Snapshot = std::map<std::string, std::string>;  // file → bytes ("" when missing)

// The road's writers in order; each sets the state it saves whole, so that
// a step run alone over the files the steps before it left writes the same
// bytes.
struct Road {
    Road() { InitOptionsMenu(options, true); }
    OptionsMenu options;
    std::unique_ptr<LibraryCatalogue> books = std::make_unique<LibraryCatalogue>();
    void Progress(int money, int time, int dives) {
        ResetGameProgress();
        SceneSelect = 1;
        CurrentSaveSlot = 0;
        const uint8_t name[4] = {0, 0, 0, 0};
        std::memcpy(SaveName, name, 4);
        HomeMoney = money;
        PlayTimeBase = time;
        PlayStatistics[2] = PlayStatistics[3] = static_cast<uint32_t>(dives);
        VisitedDungeonList[0] = dives ? 2 : 0;
        GameArea = -10;
    }
    void Step(int step) {
        switch (step) {
        case 0:  // the new game: slot, general file, options and their copy, "default.dat"
            Progress(100, 0, 0);
            SceneSelect = 0;
            WriteSaveSlot();
            WriteConfigFile(options);
            CopyConfigToSlot();
            WriteLaunchSettings("S", std::array<unsigned char, 1>{0}.data());
            break;
        case 1:  // the auto-save after the results
            Progress(150, 3600, 1);
            WriteSaveSlot();
            break;
        case 2:  // the diary's save
            Progress(150, 4000, 1);
            WriteSaveSlot();
            break;
        case 3:  // the options changed in play (copied to the slot, "default.dat")
            SceneSelect = 1;
            CurrentSaveSlot = 0;
            options.option[kOptBgm] = 3;
            WriteConfigFile(options);
            break;
        case 4: {  // the slot list's rename
            const uint8_t name[4] = {1, 2, 3, 4};
            RewriteSaveSlotName(name, 0);
            break;
        }
        case 5:  // a book read in the library
            Progress(150, 4000, 1);  // the shelf follows the story flags
            ReadLibraryCatalogue(*books);
            if (books->bookCount > 0) books->books[0].read = 1;
            WriteReadBooksFile(*books);
            break;
        case 6:  // save and quit
            Progress(150, 5000, 1);
            WriteSaveSlot();
            break;
        case 7:  // continuing: the slot's options become the options
            if (FILE* copy = std::fopen((kit::WritableFolder() + "/savedata/00.cfg").c_str(), "rb")) {
                RestoreConfigFromSlot(copy);
            }
            break;
        }
    }
};
constexpr int kRoadSteps = 8;

Snapshot Take(const std::string& root) {
    Snapshot s;
    for (const char* f : kFiles) s[f] = ReadBytes(root + "/" + f);
    return s;
}

// A point: the step whose write is ended, and the plan that ends it.
struct KillPoint {
    int step;
    AtomicWriteFaultPlan plan;
    std::string what;
};

class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GameCopy::AssetsPresent()) GTEST_SKIP() << "placeholders not generated";
        game_ = std::make_unique<GameCopy>(false);
        kit::SetGameFolder(game_->Root());
        kit::SetWritableFolder(game_->Root());
        ASSERT_TRUE(LoadItemTable());
        LoadRecipeTable();
        Record();
    }
    void TearDown() override {
        SceneSelect = 0;
        ResetGameProgress();
    }
    void Clear() {
        std::error_code ec;
        fs::remove_all(game_->Root() + "/savedata", ec);
        fs::remove(game_->Root() + "/default.dat", ec);
        fs::create_directories(game_->Root() + "/savedata");
    }
    // Puts the files of a snapshot back ("" removes one).
    void Restore(const Snapshot& s) {
        Clear();
        for (const auto& [f, bytes] : s) {
            if (bytes.empty()) continue;
            std::FILE* out = std::fopen((game_->Root() + "/" + f).c_str(), "wb");
            ASSERT_NE(out, nullptr) << f;
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
    }
    // Runs `body` in a child; its exit status (-1 when it did not exit).
    static int InChild(const std::function<int()>& body) {
        const pid_t child = fork();
        if (child < 0) return -2;
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            _exit(body());
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The files before, during (between its writes) and after each step of
    // a whole road, and the size of each atomic write of each step.
    void Record() {
        Clear();
        const std::string root = game_->Root();
        for (int step = 0; step < kRoadSteps; ++step) {
            const std::string counts = root + "/counts.txt";
            std::error_code ec;
            fs::remove_all(root + "/snaps", ec);
            ASSERT_EQ(InChild([&] {
                          Road road;
                          for (int s = 0; s < step; ++s) road.Step(s);
                          FILE* out = std::fopen(counts.c_str(), "w");
                          int write = 0;
                          auto keep = [&root](int n) {
                              for (const char* f : kFiles) {
                                  const fs::path to = fs::path(root) / "snaps" / std::to_string(n) / f;
                                  fs::create_directories(to.parent_path());
                                  std::error_code e;
                                  fs::copy_file(fs::path(root) / f, to, e);
                              }
                          };
                          keep(write);
                          SetAtomicWriteFaultHook([&](const std::string& temporary) {
                              struct stat st {};
                              stat(temporary.c_str(), &st);
                              std::fprintf(out, "%lld\n", static_cast<long long>(st.st_size));
                              if (write > 0) keep(write);  // the files between two writes
                              ++write;
                              return true;
                          });
                          road.Step(step);
                          keep(write);
                          std::fclose(out);
                          return 0;
                      }),
                      0);
            std::vector<Snapshot> during;
            for (int n = 0; fs::exists(root + "/snaps/" + std::to_string(n)); ++n)
                during.push_back(Take(root + "/snaps/" + std::to_string(n)));
            steps_.push_back(during);
            FILE* in = std::fopen(counts.c_str(), "r");
            ASSERT_NE(in, nullptr);
            int write = 0;
            for (long long size; std::fscanf(in, "%lld", &size) == 1; ++write) AddPoints(step, write, size);
            std::fclose(in);
            EXPECT_GT(write, 0) << "step " << step;
            Clear();
        }
    }
    void AddPoints(int step, int write, long long size) {
        auto add = [&](AtomicWriteFaultPlan plan, const std::string& what) {
            plan.skipWrites = write;
            points_.push_back({step, plan, "step " + std::to_string(step) + " write " + std::to_string(write) + " " + what});
        };
        add({.exitBefore = AtomicWriteStep::kCreate}, "before the temporary");
        add({.exitBefore = AtomicWriteStep::kWrite}, "temporary created");
        for (int b = 1; b <= size / static_cast<long long>(kAtomicWriteBlock); ++b)
            add({.exitAfterBlocks = b}, "after block " + std::to_string(b));
        add({.exitBefore = AtomicWriteStep::kSync}, "before the sync");
        add({.exitAfterSync = true}, "after the sync");
        add({.exitBefore = AtomicWriteStep::kRename}, "before the rename");
        add({.exitAfterRename = true}, "after the rename");
    }
    // What a fresh child finds: 0 when every file is one of `allowed`, the
    // slot (when one was saved) loads with 0, and a new save succeeds and
    // loads again. Other codes name the failure.
    int CheckInFreshChild(const std::vector<const Snapshot*>& allowed) {
        return InChild([&] {
            const Snapshot now = Take(game_->Root());
            for (const char* f : kFiles) {
                bool known = false;
                for (const Snapshot* s : allowed) known = known || s->at(f) == now.at(f);
                if (!known) {
                    std::fprintf(stderr, "%s is neither old nor new (%zu bytes)\n", f, now.at(f).size());
                    return 20;
                }
            }
            CurrentSaveSlot = 0;
            if (!now.at("savedata/00.sdd").empty() && ReadSaveSlot(false) != 0) return 21;
            OptionsMenu options;
            if (ReadConfigFile(options) != 0) return 22;
            auto books = std::make_unique<LibraryCatalogue>();
            ReadLibraryCatalogue(*books);
            ReadReadBooksFile(*books);
            SceneSelect = 1;
            HomeMoney = 777;
            if (WriteSaveSlot() != 0) return 23;
            HomeMoney = 0;
            if (ReadSaveSlot(false) != 0 || HomeMoney != 777) return 24;
            for (const auto& e : fs::directory_iterator(game_->Root() + "/savedata"))
                if (e.path().extension() == ".tmp" && e.path().stem() == "00.sdd") return 25;
            return 0;
        });
    }
    static int Setting(const char* name, int fallback) {
        const char* v = std::getenv(name);
        return v ? std::atoi(v) : fallback;
    }

    std::unique_ptr<GameCopy> game_;
    // For each step: the files before it, between its writes and after it
    // (a writer that replaces several files leaves each old or new).
    std::vector<std::vector<Snapshot>> steps_;
    std::vector<const Snapshot*> Allowed(int step) const {
        std::vector<const Snapshot*> out;
        for (const Snapshot& s : steps_[step]) out.push_back(&s);
        return out;
    }
    std::vector<KillPoint> points_;
};

TEST_F(KillTest, EveryInjectedEndOfAWriteLeavesOldOrNewFiles) {
    const int runs = Setting("POMURA_KILL_POINTS", 100);
    ASSERT_FALSE(points_.empty());
    int killed = 0, lost = 0;
    std::set<std::string> covered;
    for (int run = 0; run < runs; ++run) {
        const KillPoint& p = points_[run % points_.size()];
        Restore(steps_[p.step].front());
        const int ended = InChild([&] {
            Road road;
            SetAtomicWriteFaultPlan(p.plan);
            road.Step(p.step);
            return 3;  // the plan did not end it
        });
        ASSERT_EQ(ended, 0) << p.what << " was not reached";
        ++killed;
        covered.insert(p.what);
        const int check = CheckInFreshChild(Allowed(p.step));
        EXPECT_EQ(check, 0) << p.what;
        lost += check != 0;
    }
    std::printf("kill test: %d writes ended at %zu distinct points, %d slots lost\n", killed, covered.size(), lost);
    RecordProperty("killed", killed);
    EXPECT_EQ(lost, 0);
    if (runs >= static_cast<int>(points_.size())) EXPECT_EQ(covered.size(), points_.size());
}

TEST_F(KillTest, RandomSigkillsOfASavingChildLeaveOldOrNewFiles) {
    const int runs = Setting("POMURA_KILL_SIGNALS", 100);
    std::vector<const Snapshot*> every;
    for (int step = 0; step < kRoadSteps; ++step)
        for (const Snapshot* s : Allowed(step)) every.push_back(s);
    std::mt19937 random(48);
    int lost = 0;
    for (int run = 0; run < runs; ++run) {
        Restore(steps_.back().back());  // the files the whole road left
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ready[0]);
            Road road;  // the road's saves again and again
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(4);
            for (int s = 1;; s = s % (kRoadSteps - 1) + 1) road.Step(s);
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        const timespec pause{0, static_cast<long>(random() % 20000) * 1000};
        nanosleep(&pause, nullptr);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const int check = CheckInFreshChild(every);
        EXPECT_EQ(check, 0) << "kill " << run;
        lost += check != 0;
    }
    std::printf("kill test: %d SIGKILLs, %d slots lost\n", runs, lost);
    EXPECT_EQ(lost, 0);
}

}  // namespace
