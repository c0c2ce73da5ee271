// A new game's reset, the options copies, renaming and deleting slots.
#include "save_fixture.h"

#include "town/config_file.h"
#include "town/options.h"

#include <fcntl.h>

#include <filesystem>
#include <set>

using namespace testing_save;

namespace {
// Adds host paths and a descriptor check to the save fixture. SaveFolderNames lists the whole
// folder, so a temporary left behind by a failed write shows up as an extra name.
class SlotMaintenanceTest : public SaveTest {
protected:
    std::string HostOf(const std::string& name) const { return folder_.Writable() + "/savedata/" + name; }
    std::set<std::string> SaveFolderNames() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder_.Writable() + "/savedata")) {
            names.insert(e.path().filename().string());
        }
        return names;
    }
    // fcntl fails with -1 on a closed descriptor. The answer holds just until the number is
    // reused, so call it before opening another file.
    static bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }
};
}  // namespace

TEST_F(SlotMaintenanceTest, ResetIsStableAndRoundTrips) {
    FillRichState();
    ResetGameProgress();
    const SavedState once = Capture();
    // The second reset starts from reset values, so a field that the reset adds to or leaves alone
    // by mistake would differ from the first capture.
    ResetGameProgress();
    EXPECT_EQ(Diff(Capture(), once), "");
    EXPECT_EQ(std::string(EventFileName), "000000");
    EXPECT_EQ(GameArea, -10);
    EXPECT_EQ(PlayStatistics[6], 999999u);
    EXPECT_EQ(DiveGearSlots[0], -1);
    // A copy of the reset stats, compared on its own after the save and load in addition to the
    // captured state.
    const PlayerStats stats = PlayerStatBlock;
    ASSERT_EQ(WriteSaveSlot(), 0);
    ASSERT_EQ(ReadSaveSlot(false), 0);
    EXPECT_EQ(Diff(Capture(), once), "");
    EXPECT_EQ(PlayerStatBlock, stats);
}

TEST_F(SlotMaintenanceTest, CopyConfigNeedsASlot) {
    CurrentSaveSlot = 8;
    // Without a slot the copy is refused with 1 before anything is written, so not even the folder
    // appears.
    EXPECT_EQ(CopyConfigToSlot(), 1);
    EXPECT_FALSE(std::filesystem::exists(folder_.Writable() + "/savedata"));
}

TEST_F(SlotMaintenanceTest, CopyConfigMakesTheDefaultOptionsFirst) {
    CurrentSaveSlot = 3;
    // There is no config.cfg yet. The copy first writes one with the default options at full size
    // and then copies it to 03.cfg, so both files end up equal.
    ASSERT_EQ(CopyConfigToSlot(), 0);
    const std::string config = TempGameFolder::Read(HostOf("config.cfg"));
    EXPECT_EQ(config.size(), static_cast<size_t>(kConfigFileSize));
    EXPECT_EQ(TempGameFolder::Read(HostOf("03.cfg")), config);
    // An existing file is copied as it is.
    folder_.WriteWritable("savedata/config.cfg", "abc");
    ASSERT_EQ(CopyConfigToSlot(), 0);
    EXPECT_EQ(TempGameFolder::Read(HostOf("03.cfg")), "abc");
    // A failed write gives 13 and a failed create 11. Both leave the earlier "abc" in 03.cfg.
    SetAtomicWriteFaultPlan({.fail = AtomicWriteStep::kWrite});
    EXPECT_EQ(CopyConfigToSlot(), 13);
    SetAtomicWriteFaultPlan({.fail = AtomicWriteStep::kCreate});
    EXPECT_EQ(CopyConfigToSlot(), 11);
    SetAtomicWriteFaultPlan({});
    EXPECT_EQ(TempGameFolder::Read(HostOf("03.cfg")), "abc");
    EXPECT_EQ(SaveFolderNames(), (std::set<std::string>{"config.cfg", "03.cfg"}));
}

TEST_F(SlotMaintenanceTest, TheDefaultOptionsMadeForACopyTakeEffectAtOnce) {
    OptionsMenu defaults;
    // Puts the default options into effect, so the globals read below are the reference values.
    ASSERT_EQ(InitOptionsMenu(defaults, true), 0);
    // The frame-rate default follows the running setting, so it is left out.
    const int rank = GameRank;
    const uint8_t shiftOnly = LockOnShiftOnly, autoSaveOff = AutoSaveOff;
    // Moves the three settings off their defaults. They can be back after the copy only if making
    // the default file also applies it.
    GameRank = rank + 1;
    LockOnShiftOnly = !shiftOnly;
    AutoSaveOff = !autoSaveOff;

    CurrentSaveSlot = 2;
    ASSERT_EQ(CopyConfigToSlot(), 0);
    EXPECT_EQ(GameRank, rank);
    EXPECT_EQ(LockOnShiftOnly, shiftOnly);
    EXPECT_EQ(AutoSaveOff, autoSaveOff);
}

TEST_F(SlotMaintenanceTest, RestoreCopiesAndClosesTheSourceInEveryCase) {
    folder_.WriteWritable("savedata/config.cfg", "old options");
    // The length of 11 is given because the text holds a zero byte; built from the plain literal,
    // the string would end after "new".
    const std::string copy = folder_.WriteWritable("savedata/02.cfg", std::string("new\0options", 11));
    struct Case {
        AtomicWriteStep fail;
        int code;
        std::string config;
    };
    // The success comes last because it replaces config.cfg, and both failing cases expect the old
    // options to be still there.
    for (const Case& c : {Case{AtomicWriteStep::kCreate, 3, "old options"}, Case{AtomicWriteStep::kWrite, 5, "old options"},
                          Case{AtomicWriteStep::kNone, 0, std::string("new\0options", 11)}}) {
        // Opened anew for each case, since RestoreConfigFromSlot takes ownership and closes the
        // source whether it succeeds or fails.
        std::FILE* source = std::fopen(copy.c_str(), "rb");
        ASSERT_NE(source, nullptr);
        // The descriptor number is taken beforehand, because the FILE pointer must not be used
        // once the callee has closed it.
        const int fd = fileno(source);
        SetAtomicWriteFaultPlan({.fail = c.fail});
        EXPECT_EQ(RestoreConfigFromSlot(source), c.code);
        SetAtomicWriteFaultPlan({});
        EXPECT_FALSE(IsOpen(fd));
        EXPECT_EQ(TempGameFolder::Read(HostOf("config.cfg")), c.config);
    }
    // A source that cannot be read.
    std::FILE* folder = std::fopen((folder_.Writable() + "/savedata").c_str(), "rb");
    ASSERT_NE(folder, nullptr);
    const int fd = fileno(folder);
    EXPECT_EQ(RestoreConfigFromSlot(folder), 4);
    EXPECT_FALSE(IsOpen(fd));
    EXPECT_EQ(SaveFolderNames(), (std::set<std::string>{"config.cfg", "02.cfg"}));
}

TEST_F(SlotMaintenanceTest, RenameKeepsTheRestAndLeavesNoTemporary) {
    FillRichState();
    CurrentSaveSlot = 4;
    ASSERT_EQ(WriteSaveSlot(), 0);
    const Bytes before = SlotFile(4);
    const uint8_t name[4] = {7, 8, 9, 0xFF};
    ASSERT_EQ(RewriteSaveSlotName(name, 4), 0);
    const Bytes after = SlotFile(4);
    // The name is the first four bytes of the slot. A rename replaces those and must carry over
    // every byte after them.
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 4), (Bytes{7, 8, 9, 0xFF}));
    EXPECT_EQ(Bytes(after.begin() + 4, after.end()), Bytes(before.begin() + 4, before.end()));
    // The full load must still accept the renamed file, and the play time and flag from the rich
    // state must survive.
    ASSERT_EQ(ReadSaveSlot(false), 0);
    EXPECT_EQ(PlayTimeBase, 123456);
    EXPECT_EQ(GFB[3], 1);
    EXPECT_EQ(SaveName[0], 7);
    // Failures keep the slot as it was.
    struct Case {
        AtomicWriteStep fail;
        int code;
    };
    // Create, write and rename failures have codes of their own, and sync shares the write code.
    // The slot is compared with its state after the good rename, since that is the old content
    // here.
    for (const Case& c : {Case{AtomicWriteStep::kCreate, 20}, Case{AtomicWriteStep::kWrite, 21},
                          Case{AtomicWriteStep::kSync, 21}, Case{AtomicWriteStep::kRename, 23}}) {
        SetAtomicWriteFaultPlan({.fail = c.fail});
        const uint8_t other[4] = {1, 1, 1, 1};
        EXPECT_EQ(RewriteSaveSlotName(other, 4), c.code);
        SetAtomicWriteFaultPlan({});
        EXPECT_EQ(SlotFile(4), after);
    }
    // Slot 5 was never saved and slot 6 is shorter than the four-byte name. Neither call may
    // create or complete a file, as the folder listing below confirms.
    EXPECT_EQ(RewriteSaveSlotName(name, 5), kSlotOpenError);
    PutSlotFile({1, 2, 3}, 6);
    EXPECT_EQ(RewriteSaveSlotName(name, 6), kSlotTooShort);
    EXPECT_EQ(SaveFolderNames(), (std::set<std::string>{"04.sdd", "06.sdd", "general.sdd"}));
}

TEST_F(SlotMaintenanceTest, DeleteRemovesTheSlotAndKeepsItsOptions) {
    CurrentSaveSlot = 1;
    ASSERT_EQ(WriteSaveSlot(), 0);
    // Gives the slot an options copy, so the deletion can be seen to remove 01.sdd and leave
    // 01.cfg.
    ASSERT_EQ(CopyConfigToSlot(), 0);
    EXPECT_TRUE(DeleteSaveSlot(1));
    EXPECT_FALSE(std::filesystem::exists(HostOf("01.sdd")));
    EXPECT_TRUE(std::filesystem::exists(HostOf("01.cfg")));
    EXPECT_TRUE(DeleteSaveSlot(1));  // nothing to delete is no failure
    EXPECT_TRUE(DeleteSaveSlot(9));
    // A slot "file" that cannot be removed (a folder with content).
    folder_.WriteWritable("savedata/02.sdd/x", "x");
    EXPECT_FALSE(DeleteSaveSlot(2));
}
