/*
 * Resets the game's progress and looks after the files around a slot: its own options copy, its
 * stored name and its removal. Options travel as raw bytes from the shared options file to the
 * slot and back. Replacements go through WriteFileAtomically, whose failed step is turned into a
 * return code. The reset is what a full load decodes onto, so a saved value that is not restored
 * from the file keeps its default from there.
 */
#include "town/slot_maintenance.h"

#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/scene.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "files/atomic_write.h"
#include "files/host_path.h"
#include "items/equipment.h"
#include "items/item_lists.h"
#include "town/config_file.h"
#include "town/known_recipes.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/ring_carry_list.h"
#include "town/save_slot_codec.h"
#include "town/save_slots.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

void ResetGameProgress() {
    std::fill(std::begin(GFB), std::end(GFB), 0);
    std::fill(std::begin(GFC), std::end(GFC), 0);
    preField = 10;
    // Clearing the whole buffer first leaves no remains of a longer name behind the six digits.
    std::memset(EventFileName, 0, sizeof EventFileName);
    std::strcpy(EventFileName, "000000");
    PlayTimeBase = 0;
    std::fill(std::begin(SaveName), std::end(SaveName), 0xFF);
    GameFloor = 0;
    GameArea = -10;
    std::fill(std::begin(DungeonBag), std::end(DungeonBag), ItemSlot{});
    std::fill(std::begin(GearSlots), std::end(GearSlots), -1);
    std::fill(std::begin(DiveGearSlots), std::end(DiveGearSlots), -1);
    std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
    std::fill(std::begin(RingSlots), std::end(RingSlots), -1);
    std::fill(std::begin(HomeInventory), std::end(HomeInventory), ItemSlot{});
    MoneyShown = HomeMoney = 100;
    MiniMapMode = 1;
    ClearKnownRecipes();
    std::fill(std::begin(TownStoreStock), std::end(TownStoreStock), ItemSlot{});
    std::fill(std::begin(VisitedDungeonList), std::end(VisitedDungeonList), 0);
    std::fill(std::begin(PlayStatistics), std::end(PlayStatistics), 0);
    // Has to follow the fill, which would otherwise leave 0 in place of the marker for no clear
    // time.
    PlayStatistics[kStatBestClearTime] = kNoClearTime;
    RecalcPlayerStats(PlayerStatBlock, CurrentSession, true);
}

int CopyConfigToSlot() {
    if (CurrentSaveSlot < 0 || CurrentSaveSlot >= 8) return 1;
    std::vector<uint8_t> bytes;
    int read = ReadSaveFile(kConfigFilePath, bytes);
    if (read == kSlotOpenError) {
        // A new game without an options file: the defaults, written and
        // taking effect at once.
        auto options = std::make_unique<OptionsMenu>();
        // The write's result is not used here. Reading the file again below shows whether it now
        // exists, and 10 is returned if it still cannot be opened.
        if (InitOptionsMenu(*options, true) == 0) WriteConfigFile(*options);
        options.reset();
        read = ReadSaveFile(kConfigFilePath, bytes);
        if (read == kSlotOpenError) return 10;
    }
    if (read != kSaveOk) return 12;
    const std::string path = SaveSlotPath(CurrentSaveSlot, ".cfg");
    AtomicWriteStep failed = AtomicWriteStep::kNone;
    if (WriteFileAtomically(path.c_str(), bytes.data(), bytes.size(), &failed)) return 0;
    // As in WriteSaveSlot, a failed create alone leads to making the folder and a second try.
    if (failed != AtomicWriteStep::kCreate) return 13;
    if (!EnsureSaveFolder()) return -1;
    if (WriteFileAtomically(path.c_str(), bytes.data(), bytes.size(), &failed)) return 0;
    return failed == AtomicWriteStep::kCreate ? 11 : 13;
}

// Takes over source and closes it on every path, so the caller must not use it afterwards. A read
// error skips the write, which leaves the current options file as it was.
int RestoreConfigFromSlot(std::FILE* source) {
    std::vector<uint8_t> bytes(kMaxSaveFileRead);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), source));
    const bool readFailed = std::ferror(source) != 0;
    std::fclose(source);
    int code = 0;
    AtomicWriteStep failed = AtomicWriteStep::kNone;
    if (readFailed) {
        code = 4;
    } else if (!WriteFileAtomically(kConfigFilePath, bytes.data(), bytes.size(), &failed)) {
        code = failed == AtomicWriteStep::kCreate ? 3 : 5;
    }
    if (code != 0) std::fprintf(stderr, "the slot's options were not restored (code %d)\n", code);
    return code;
}

int RewriteSaveSlotName(const uint8_t name[4], int slot) {
    const std::string path = SaveSlotPath(slot);
    if (path.empty()) return kSlotOpenError;
    std::vector<uint8_t> bytes;
    if (const int read = ReadSaveFile(path.c_str(), bytes)) return read;
    if (bytes.size() < 4) return kSlotTooShort;
    // The name sits unmasked at the start of the file, and the generator is seeded from the play
    // time, so the remaining bytes and their checks stay valid without being rebuilt.
    std::copy(name, name + 4, bytes.begin());
    AtomicWriteStep failed = AtomicWriteStep::kNone;
    if (WriteFileAtomically(path.c_str(), bytes.data(), bytes.size(), &failed)) return 0;
    if (failed == AtomicWriteStep::kCreate) return 20;
    // The codes separate a failed create (20), a failed rename (23) and the other write steps
    // (21).
    return failed == AtomicWriteStep::kRename ? 23 : 21;
}

bool DeleteSaveSlot(int slot) {
    std::string host;
    const std::string path = SaveSlotPath(slot);
    // True means there is nothing left to delete, so an invalid slot or a path that HostPath
    // cannot map counts as success. A file that is already gone does too, through ENOENT; errno is
    // consulted just when remove has failed.
    if (path.empty() || !HostPath(path.c_str(), host)) return true;
    return std::remove(host.c_str()) == 0 || errno == ENOENT;
}
