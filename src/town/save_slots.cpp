/*
 * Moves saves between disk and the codec for the slot in CurrentSaveSlot. Saving builds the bytes
 * in memory before writing, and loading reads a file whole before decoding it. The general file
 * comes second both ways, and on a load its outcome does not change the returned code.
 */
#include "town/save_slots.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/save_names.h"
#include "core/scene.h"
#include "files/atomic_write.h"
#include "files/host_path.h"
#include "kit/graph.h"
#include "town/play_records.h"
#include "town/save_slot_codec.h"
#include "town/slot_maintenance.h"

#include <cstdio>

namespace {
bool ValidSlot(int slot) { return slot >= 0 && slot < 8; }
}  // namespace

std::string SaveSlotPath(int slot, const char* extension) {
    char name[32];
    if (!ValidSlot(slot) || !MakeSaveFileName(slot, name, sizeof name, extension)) return {};
    return name;
}

int ReadSaveFile(const char* gamePath, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::FILE* f = OpenHostFile(gamePath, "rb");
    if (!f) return kSlotOpenError;
    bytes.resize(kMaxSaveFileRead);
    // Shrinks the buffer to what was read, so a longer file is cut at the limit. A short read can
    // mean end of file or an error, and ferror tells which.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? kSlotReadError : kSaveOk;
}

int WriteSaveSlot() {
    if (!ValidSlot(CurrentSaveSlot)) return kSaveNoSlot;
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
    const std::string path = SaveSlotPath(CurrentSaveSlot);
    const std::vector<uint8_t> slot = BuildSaveSlotBytes();
    AtomicWriteStep failed = AtomicWriteStep::kNone;
    if (!WriteFileAtomically(path.c_str(), slot.data(), slot.size(), &failed)) {
        // A failed create may mean the folder is missing, so the folder is made and the write
        // tried once more. Later failures return at once.
        if (failed != AtomicWriteStep::kCreate) return kSaveWriteFailed;
        if (!EnsureSaveFolder()) return kSaveNoFolder;
        if (!WriteFileAtomically(path.c_str(), slot.data(), slot.size(), &failed)) {
            return failed == AtomicWriteStep::kCreate ? kSaveCreateFailed : kSaveWriteFailed;
        }
    }
    const std::vector<uint8_t> general = BuildGeneralSaveBytes();
    if (!WriteFileAtomically(kGeneralSavePath, general.data(), general.size())) return kSaveGeneralFailed;
    SavedNoticeTimer = 0;
    return kSaveOk;
}

int ReadSaveSlot(bool peek) {
    if (!ValidSlot(CurrentSaveSlot)) return kSaveNoSlot;
    std::vector<uint8_t> bytes;
    const int opened = ReadSaveFile(SaveSlotPath(CurrentSaveSlot).c_str(), bytes);
    // Returning here leaves the current progress untouched when the slot cannot be opened.
    if (opened == kSlotOpenError) return opened;
    if (!peek) ResetGameProgress();
    int code = opened;
    if (code == kSaveOk) code = DecodeSaveSlot(bytes.data(), bytes.size(), peek);
    // Clears whatever was decoded before the error. The general file has to be read after this,
    // because the reset also empties TownStoreStock.
    if (!peek && code != kSaveOk) ResetGameProgress();
    std::vector<uint8_t> general;
    const int generalRead = ReadSaveFile(kGeneralSavePath, general);
    // A read error empties the stock like any other damage.
    if (generalRead == kSlotReadError) general.clear();
    if (generalRead != kSlotOpenError) DecodeGeneralSave(general.data(), general.size());
    return code;
}
