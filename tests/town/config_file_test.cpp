// The options record's defaults and the options file.
#include "options_fixture.h"

#include "kit/input.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
using Options = std::vector<int>;

// Checks how the options record gets its defaults and how it goes to and from the 36-byte options
// file. A test sets up a record with InitOptionsMenu, changes options or the global key
// assignment, and compares the file's bytes or the values read back, with ValuesOf turning the
// options into one vector. Later tests make the write fail or end the process at a chosen step,
// and follow the copy of the message window that a record holds. Volumes, rank and keys are
// globals that setting up or reading a record changes.
Options ValuesOf(const OptionsMenu& o) { return Options(o.option, o.option + kOptionCount); }

TEST_F(OptionsTest, AFreshInstallationHasTheDefaultsAndWritesThirtySixBytes) {
    OptionsMenu o;
    ASSERT_EQ(InitOptionsMenu(o, false), 0);
    EXPECT_EQ(ValuesOf(o), (Options{1, 11, 10, 10, 0, 0, 1, 2, 0, 0, 1, 1, 0, 0, 0}));
    // Step 10 stands for volume 127, and the default BGM step of 11 comes out as 140.
    EXPECT_EQ(BgmVolume, 140);
    EXPECT_EQ(SeVolume, 127);
    EXPECT_EQ(VoiceVolume, 127);
    EXPECT_EQ(TextSpeedStep, 1);
    EXPECT_EQ(GameRank, 2);
    EXPECT_EQ(ManualPickup, 1);
    EXPECT_EQ(AutoItemDescription, 1);
    ASSERT_EQ(WriteConfigFile(o), 0);
    const std::string bytes = ReadConfig();
    // One leading byte, 13 option bytes from 1, 11 key bytes from 14 and 11 pad bytes from 25: 1 +
    // 13 + 11 + 11 = 36.
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(bytes.substr(14, 11), std::string("\xC8\xD0\xCB\xCD\x2C\x2D\x2E\x1E\x2A\x1F\x01"));
    EXPECT_EQ(bytes.substr(25, 11), std::string("\x0F\x0C\x0D\x0E\x10\x11\x12\x13\x14\x15\x18"));
    EXPECT_NE(LaunchSettings().find("P2"), std::string::npos);
    EXPECT_EQ(o.writeResult, 0);
}

// One file and what reading it must leave behind. The bytes are built when the case runs, and
// building them may itself change the global key assignment.
struct FileCase {
    const char* name;
    std::function<std::string(OptionsTest&)> file;  // the file's bytes
    std::function<void(const OptionsMenu&)> check;
};

TEST_F(OptionsTest, TheFileAsRead) {
    OptionsMenu defaults;
    InitOptionsMenu(defaults, true);
    const std::string base = Bytes(defaults);
    const Options defaultValues = ValuesOf(defaults);
    const ButtonAssignment defaultKeys = GameInput.Assignment;

    const std::vector<FileCase> cases = {
        {"written values read back; Q and the pad indexes are not kept",
         [](OptionsTest&) {
             OptionsMenu o;
             InitOptionsMenu(o, true);
             const int8_t values[kOptionCount] = {0, 20, 0, 7, 1, 2, 1, 5, 1, 1, 0, 0, 1, 1, 1};
             std::copy(values, values + kOptionCount, o.option);
             for (int k = 0; k < kConfigButtonCount; ++k) {
                 GameInput.Assignment.keys[k] = 0x10 + k;
                 // Each button gets a different table entry, 13 for button 0 down to 3 for button
                 // 10, so a shifted or swapped pad byte would show.
                 GameInput.Assignment.pads[k].mask = kPadMaskTable[13 - k];
             }
             return Bytes(o);
         },
         [](const OptionsMenu& o) {
             // Option 0 is not kept in the file: it was 0 when written, and after reading it is
             // the default 1.
             EXPECT_EQ(ValuesOf(o), (Options{1, 20, 0, 7, 1, 2, 1, 5, 1, 1, 0, 0, 1, 1, 1}));
             for (int k = 0; k < kConfigButtonCount; ++k) {
                 EXPECT_EQ(GameInput.Assignment.keys[k], 0x10 + k) << k;
                 EXPECT_EQ(GameInput.Assignment.pads[k].mask, kPadMaskTable[13 - k]) << k;
                 EXPECT_EQ(GameInput.Assignment.pads[k].pad, 3) << k;
             }
             EXPECT_EQ(GameInput.Assignment.keys[11], 0x99) << "Q";
         }},
        {"a foreign first byte leaves the defaults",
         [&](OptionsTest&) { return "\x07" + base.substr(1); },
         [&](const OptionsMenu& o) {
             EXPECT_EQ(ValuesOf(o), defaultValues);
             EXPECT_EQ(GameInput.Assignment.keys[0], defaultKeys.keys[0]);
         }},
        {"a file cut after 20 bytes: 13 options and 6 keys",
         [&](OptionsTest&) {
             std::string b = base;
             b[1] = static_cast<char>(3 + kConfigOptionOffsets[1]);
             for (int k = 0; k < 11; ++k) b[14 + k] = static_cast<char>(0x50 + k);
             // These 20 bytes are the leading byte, the 13 options and keys 0 to 5; keys 6 to 10
             // are cut off and keep their defaults.
             return b.substr(0, 20);
         },
         [&](const OptionsMenu& o) {
             EXPECT_EQ(o.option[1], 3);
             for (int k = 0; k < 6; ++k) EXPECT_EQ(GameInput.Assignment.keys[k], 0x50 + k) << k;
             for (int k = 6; k < 11; ++k) EXPECT_EQ(GameInput.Assignment.keys[k], defaultKeys.keys[k]) << k;
         }},
        {"an out-of-range option keeps its default; pad bytes 11 and 26 keep the mask; key FF is taken",
         [&](OptionsTest&) {
             std::string b = base;
             b[6] = static_cast<char>(6 + kConfigOptionOffsets[7]);  // difficulty 6
             // An option is stored as its value plus an offset, so a byte one below the offset
             // reads as -1, under the range.
             b[2] = static_cast<char>(kConfigOptionOffsets[2] - 1);  // SE -1
             b[14] = '\xFF';
             b[25] = 11;
             b[26] = 26;
             return b;
         },
         [&](const OptionsMenu& o) {
             EXPECT_EQ(o.option[7], 2);
             EXPECT_EQ(o.option[2], 10);
             EXPECT_EQ(GameInput.Assignment.keys[0], 0xFF);
             EXPECT_EQ(GameInput.Assignment.pads[0].mask, defaultKeys.pads[0].mask);
             EXPECT_EQ(GameInput.Assignment.pads[1].mask, defaultKeys.pads[1].mask);
         }},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The assignment is global and outlives a case, so the keys are put back before the next
        // file is built.
        SetDefaultKeyConfig(GameInput.Assignment);
        WriteConfig(c.file(*this));
        OptionsMenu o;
        InitOptionsMenu(o, true);
        // What the file does not keep stays as it is when read.
        for (auto& p : GameInput.Assignment.pads) p.pad = 3;
        GameInput.Assignment.keys[11] = 0x99;
        // A foreign or shortened file is no error: the result is 0 in each case, and what could
        // not be read keeps its value.
        ASSERT_EQ(ReadConfigFile(o), 0);
        c.check(o);
    }
}

TEST_F(OptionsTest, ALouderBgmChangesOnlyItsByte) {
    OptionsMenu o;
    InitOptionsMenu(o, true);
    const std::string before = Bytes(o);
    o.option[kOptBgm] = 13;
    const std::string after = Bytes(o);
    for (size_t i = 0; i < before.size(); ++i) {
        // BGM goes from 11 to 13, so byte 1 grows by 2. The cast keeps the difference within a
        // byte whether or not char is signed.
        EXPECT_EQ(static_cast<uint8_t>(after[i] - before[i]), i == 1 ? 2 : 0) << i;
    }
}

TEST_F(OptionsTest, WithoutASaveFolderTheObjectIsWholeAndDeletable) {
    // A plain file under the folder's name stands in the folder's way, so reading and writing both
    // fail.
    folder_.Write("savedata", "a plain file");
    auto* o = new OptionsMenu;
    EXPECT_EQ(InitOptionsMenu(*o, false), -1);
    EXPECT_EQ(o->closing, 0);
    EXPECT_EQ(o->pageFrame, -100);
    // The pointer must be null even after a failed setup, since the delete below frees what the
    // record holds.
    EXPECT_EQ(o->savedMessageWindow, nullptr);
    EXPECT_EQ(WriteConfigFile(*o), -1);
    EXPECT_EQ(LoadOptionsFromFile(*o), -1);
    delete o;
}

TEST_F(OptionsTest, AFailedWriteReportsItsStepAndKeepsTheOldFile) {
    // This file is all 0x42, while a written one begins with 8, so the old and the new cannot be
    // confused.
    const std::string old(36, '\x42');
    WriteConfig(old);
    OptionsMenu o;
    InitOptionsMenu(o, true);
    FrameTiming.FrameSkip = 1;
    o.option[kOptFrameRate] = 1;
    // A failure to create the file is an open error; one in writing, syncing or renaming is a
    // write error. The old file must survive all four, as only a completed rename replaces it.
    for (const auto& [step, result] : {std::pair{AtomicWriteStep::kCreate, kConfigOpenError},
                                       {AtomicWriteStep::kWrite, kConfigWriteError},
                                       {AtomicWriteStep::kSync, kConfigWriteError},
                                       {AtomicWriteStep::kRename, kConfigWriteError}}) {
        SetAtomicWriteFaultPlan({.fail = step});
        EXPECT_EQ(WriteConfigFile(o), result);
        EXPECT_EQ(o.writeResult, result);
        EXPECT_EQ(ReadConfig(), old);
        EXPECT_EQ(FrameTiming.FrameSkip, 1) << "the frame rate is not taken over";
    }
}

TEST_F(OptionsTest, AProcessEndedDuringTheWriteLeavesTheOldOrTheNewFile) {
    const std::string old(36, '\x42');
    OptionsMenu o;
    InitOptionsMenu(o, true);
    const std::string fresh = Bytes(o);
    std::vector<AtomicWriteFaultPlan> plans;
    for (const AtomicWriteStep step : {AtomicWriteStep::kCreate, AtomicWriteStep::kWrite, AtomicWriteStep::kSync,
                                       AtomicWriteStep::kRename}) {
        plans.push_back({.exitBefore = step});
    }
    // The rename is done by then, so this plan leaves the new file.
    plans.push_back({.exitAfterRename = true});
    for (size_t i = 0; i < plans.size(); ++i) {
        WriteConfig(old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The plan is to end the child with status 0 inside the write. If the write returns
        // instead, the child leaves with 3, and _exit keeps it from running on into the parent's
        // tests.
        if (child == 0) {
            SetAtomicWriteFaultPlan(plans[i]);
            WriteConfigFile(o);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << i;
        const std::string now = ReadConfig();
        EXPECT_TRUE(now == old || now == fresh) << i;
    }
}

TEST_F(OptionsTest, LoadingWithoutTheScreenLeavesTheMessageAlone) {
    MessageWindow.SetMessage("typing", "on", kMessageTyped, 0, false);
    MessageWindow.typedCount = 3;
    OptionsMenu o;
    ASSERT_EQ(LoadOptionsFromFile(o), 0);
    EXPECT_EQ(MessageWindow.typedCount, 3);
    EXPECT_EQ(o.savedMessageWindow, nullptr);
}

TEST_F(OptionsTest, ASecondOpeningLetsGoOfTheFirstCopy) {
    MessageWindow.SetMessage("game", "message", kMessageHeld, -1, false);
    auto* o = new OptionsMenu;
    InitOptionsMenu(*o, false);
    ASSERT_NE(o->savedMessageWindow, nullptr);
    EXPECT_STREQ(o->savedMessageWindow->pages[0].line1, "game");
    // The record owns one copy at a time, so a second call has to free the first before it keeps
    // another.
    InitOptionsMenu(*o, false);
    ASSERT_NE(o->savedMessageWindow, nullptr);
    delete o;  // the held copy is freed, not restored
    EXPECT_EQ(MessageWindow.pages[0].used, 0);
}

// A file written once and kept: the offsets of the file never change.
TEST_F(OptionsTest, TheCommittedFileReadsBackToItsValues) {
    WriteConfig(OptionsTest::Read(std::string(FIXTURE_DIR) + "/town/config.cfg"));
    OptionsMenu o;
    // With false the file is read and its values reach the game's globals: option 7 is 4 here, and
    // so is GameRank.
    ASSERT_EQ(InitOptionsMenu(o, false), 0);
    EXPECT_EQ(ValuesOf(o), (Options{1, 13, 5, 20, 1, 2, 1, 4, 1, 0, 0, 1, 1, 1, 0}));
    EXPECT_EQ(GameInput.Assignment.keys[4], 0x39);
    EXPECT_EQ(GameInput.Assignment.pads[5].mask, 0x2000u);
    EXPECT_EQ(TextSpeedStep, 127);
    EXPECT_EQ(GameRank, 4);
    EXPECT_EQ(EffectsReduced, 1);
    // Put back because this global would carry over into later tests.
    EffectsReduced = 0;
}
}  // namespace
