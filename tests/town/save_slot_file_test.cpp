// Saving and loading through the files: codes, the general file and faults.
#include "save_fixture.h"

#include <filesystem>
#include <set>

using namespace testing_save;

namespace {
// Shares the temporary game folder inherited as folder_ with the save calls. SaveFolderNames needs
// "savedata" to exist, because directory_iterator throws on a missing folder; tests of an absent
// folder ask std::filesystem::exists instead.
class SaveFileTest : public SaveTest {
protected:
    // The names in "savedata".
    std::set<std::string> SaveFolderNames() const {
        // Directory order is unspecified, so the names go into a sorted set that can be compared
        // with a literal one.
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder_.Writable() + "/savedata")) {
            names.insert(e.path().filename().string());
        }
        return names;
    }
    // Writes the bytes as given, around WriteSaveSlot, so a test can plant damage. The iterator
    // pair keeps zero bytes that a C string would end at.
    void PutGeneralFile(const Bytes& b) const {
        folder_.WriteWritable("savedata/general.sdd", std::string(b.begin(), b.end()));
    }
};
}  // namespace

TEST_F(SaveFileTest, NewGameSaveWritesBothFilesAndStartsTheNotice) {
    std::fill(std::begin(SaveName), std::end(SaveName), 0);
    ASSERT_EQ(WriteSaveSlot(), 0);
    EXPECT_EQ(SlotFile().size(), 574u);
    // With no stock the general file is its count byte plus 133 fixed bytes, so 134; each stock
    // entry would add 4 bytes.
    EXPECT_EQ(TempGameFolder::Read(GeneralHostPath()).size(), 134u);
    EXPECT_EQ(SavedNoticeTimer, 0);
    EXPECT_EQ(SaveFolderNames(), (std::set<std::string>{"00.sdd", "general.sdd"}));
}

TEST_F(SaveFileTest, NoSlotTouchesNothing) {
    // Both values must be refused by the save, the full load and the peek alike, before the folder
    // is made or the notice timer is touched.
    for (int8_t slot : {int8_t{8}, int8_t{-1}}) {
        CurrentSaveSlot = slot;
        EXPECT_EQ(WriteSaveSlot(), kSaveNoSlot);
        EXPECT_EQ(ReadSaveSlot(false), kSaveNoSlot);
        EXPECT_EQ(ReadSaveSlot(true), kSaveNoSlot);
    }
    EXPECT_FALSE(std::filesystem::exists(folder_.Writable() + "/savedata"));
    EXPECT_EQ(SavedNoticeTimer, 20000);
}

TEST_F(SaveFileTest, MissingSlotChangesNothingAndReadsNoGeneralFile) {
    TownStoreStock[0] = {H(kBread), 3};
    ASSERT_EQ(WriteSaveSlot(), 0);
    std::filesystem::remove(SlotHostPath());
    FillRichState();
    // The general file on disk still holds 3 bread while memory now holds 9 herbs. If the load
    // read that file despite the missing slot, the bread would come back and Diff would show it.
    TownStoreStock[0] = {H(kHerb), 9};
    const SavedState before = Capture();
    EXPECT_EQ(ReadSaveSlot(false), kSlotOpenError);
    EXPECT_EQ(Diff(Capture(), before), "");
}

TEST_F(SaveFileTest, FullLoadRestoresEverythingAndTheStock) {
    FillRichState();
    // Fills every entry with counts from 1 to 99: entry 0 is one herb without charges, entry 1 two
    // wands with 8 charges, entry 98 has a count of 99 and entry 99 wraps round to 1.
    for (int i = 0; i < kStoreStockSize; ++i) TownStoreStock[i] = {H(i % 2 ? kWand : kHerb, i % 2 ? 8 : 0), static_cast<uint8_t>(1 + i % 99)};
    SavedState expected = Capture();
    // A load sets the shown money straight to the real amount, so the expected state differs from
    // the captured one here.
    expected.moneyShown = expected.money;
    ASSERT_EQ(WriteSaveSlot(), 0);
    const std::string general = TempGameFolder::Read(GeneralHostPath());
    EXPECT_EQ(general.size(), 1u + 4 * 100 + 133);
    EXPECT_EQ(static_cast<uint8_t>(general[0]), 100);
    // Wipes the state in memory, so that whatever matches afterwards must have come from the
    // files.
    ResetGameProgress();
    ASSERT_EQ(ReadSaveSlot(false), 0);
    EXPECT_EQ(Diff(Capture(), expected), "");
}

TEST_F(SaveFileTest, GeneralFileDamageEmptiesTheStockOnly) {
    TownStoreStock[0] = {H(kBread), 3};
    TownStoreStock[1] = {H(kHerb), 4};
    ASSERT_EQ(WriteSaveSlot(), 0);
    const Bytes good = ToBytes(TempGameFolder::Read(GeneralHostPath()));
    // Three separate kinds of damage: the last byte missing, a count of 101 where the stock holds
    // 100, and one flipped bit in the last byte.
    Bytes cut(good.begin(), good.end() - 1), count = good, check = good;
    count[0] = 101;
    check.back() ^= 1;
    for (const Bytes& bad : {cut, count, check}) {
        PutGeneralFile(bad);
        // The previous read emptied the stock, so bread is put back before each read; otherwise
        // the -1 could be left over from the read before. The result stays 0 because a bad general
        // file does not fail the load.
        TownStoreStock[0] = {H(kBread), 3};
        EXPECT_EQ(ReadSaveSlot(false), 0);
        EXPECT_EQ(TownStoreStock[0].handle, -1);
        TownStoreStock[0] = {H(kBread), 3};
        EXPECT_EQ(ReadSaveSlot(true), 0);
        EXPECT_EQ(TownStoreStock[0].handle, -1);
    }
    // A missing general file leaves the stock as it is.
    std::filesystem::remove(GeneralHostPath());
    TownStoreStock[5] = {H(kHerb), 2};
    EXPECT_EQ(ReadSaveSlot(true), 0);
    EXPECT_EQ(TownStoreStock[5].count, 2);
}

TEST_F(SaveFileTest, DamagedSlotReportsItsCodeAndLeavesANewGame) {
    ResetGameProgress();
    const SavedState fresh = Capture();
    FillRichState();
    ASSERT_EQ(WriteSaveSlot(), 0);
    Bytes b = SlotFile();
    // Cuts the 574-byte slot to 300 bytes.
    b.resize(300);
    PutSlotFile(b);
    // The state is rich before the load, so matching the fresh one proves that the failed load
    // itself reset the progress.
    FillRichState();
    EXPECT_EQ(ReadSaveSlot(false), kSlotTooShort);
    SavedState after = Capture();
    after.stock = fresh.stock;  // the general file still loads
    EXPECT_EQ(Diff(after, fresh), "");
    // A peek resets nothing.
    FillRichState();
    const SavedState rich = Capture();
    // b is still the 300-byte cut, so this flipped byte comes on top of the short length, and just
    // a nonzero code is asserted.
    b[20] ^= 0x55;
    PutSlotFile(b);
    EXPECT_NE(ReadSaveSlot(true), 0);
    after = Capture();
    // A peek may change the stock, name, play time and area even when it fails. These four are
    // taken out of the comparison, and all other captured fields must be untouched.
    after.stock = rich.stock;
    after.name = rich.name;
    after.playTime = rich.playTime;
    after.area = rich.area;
    EXPECT_EQ(Diff(after, rich), "");
}

TEST_F(SaveFileTest, FailedSaveKeepsBothOldFilesAndLeavesNoTemporary) {
    ASSERT_EQ(WriteSaveSlot(), 0);
    const std::string oldSlot = TempGameFolder::Read(SlotHostPath());
    const std::string oldGeneral = TempGameFolder::Read(GeneralHostPath());
    // Makes the state in memory differ from both files, so that a save that got through in part
    // would change their bytes.
    FillRichState();
    TownStoreStock[0] = {H(kHerb), 1};
    struct Case {
        AtomicWriteStep step;
        int code;
    };
    // Creating has a code of its own, while writing, syncing and renaming share one. In each case
    // the failure must also keep the general file from being replaced.
    for (const Case& c : {Case{AtomicWriteStep::kCreate, kSaveCreateFailed}, Case{AtomicWriteStep::kWrite, kSaveWriteFailed},
                          Case{AtomicWriteStep::kSync, kSaveWriteFailed}, Case{AtomicWriteStep::kRename, kSaveWriteFailed}}) {
        SavedNoticeTimer = 20000;
        // The fault plan is cleared straight after the call, before the files are checked and the
        // next case sets its own.
        SetAtomicWriteFaultPlan({.fail = c.step});
        EXPECT_EQ(WriteSaveSlot(), c.code) << static_cast<int>(c.step);
        SetAtomicWriteFaultPlan({});
        EXPECT_EQ(TempGameFolder::Read(SlotHostPath()), oldSlot);
        EXPECT_EQ(TempGameFolder::Read(GeneralHostPath()), oldGeneral);
        EXPECT_EQ(SavedNoticeTimer, 20000);
        EXPECT_EQ(SaveFolderNames(), (std::set<std::string>{"00.sdd", "general.sdd"}));
    }
}

TEST_F(SaveFileTest, GeneralFileFailingAloneGives210WithTheNewSlot) {
    ASSERT_EQ(WriteSaveSlot(), 0);
    const std::string oldGeneral = TempGameFolder::Read(GeneralHostPath());
    FillRichState();
    TownStoreStock[0] = {H(kHerb), 1};
    // Built before the save from the same state, as the reference for the slot file that must
    // still be written.
    const Bytes newSlot = BuildSaveSlotBytes();
    SavedNoticeTimer = 20000;
    // Returning false makes a write fail. Matching on the temporary's name lets the slot through
    // and stops the general file, which a plan set by step could not tell apart. The new slot is
    // not rolled back, but the notice does not start.
    SetAtomicWriteFaultHook([](const std::string& temporary) { return temporary.find("general") == std::string::npos; });
    EXPECT_EQ(WriteSaveSlot(), kSaveGeneralFailed);
    SetAtomicWriteFaultHook(nullptr);
    EXPECT_EQ(SlotFile(), newSlot);
    EXPECT_EQ(TempGameFolder::Read(GeneralHostPath()), oldGeneral);
    EXPECT_EQ(SavedNoticeTimer, 20000);
}

TEST_F(SaveFileTest, MissingSaveFolderIsMadeBySave) {
    ASSERT_FALSE(std::filesystem::exists(folder_.Writable() + "/savedata"));
    EXPECT_EQ(WriteSaveSlot(), 0);
    EXPECT_EQ(ReadSaveSlot(false), 0);
}
