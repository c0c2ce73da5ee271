// save-tool: the save files as text.
//   save-tool dump FILE        every field as text, then "result CODE"
//   save-tool make TEXT FILE   the text written back through the game's writer
//   save-tool verify FILE      the reader's result code
// A file named "general.sdd" is the general file; any other is a slot file.
#include "core/game_state.h"
#include "files/atomic_write.h"
#include "items/equipment.h"
#include "items/item_lists.h"
#include "items/item_table.h"
#include "town/known_recipes.h"
#include "town/play_records.h"
#include "town/recipes.h"
#include "town/ring_carry_list.h"
#include "town/save_slot_codec.h"
#include "town/slot_maintenance.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Compares the last 11 characters, so a folder in front does not matter. The length is tested
// first because size() - 11 would wrap around for a shorter path.
bool IsGeneral(const std::string& path) {
    return path.size() >= 11 && path.compare(path.size() - 11, 11, "general.sdd") == 0;
}

// False means the file could not be opened. An empty file gives true and no bytes, and is left for
// the decoder to judge.
bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Leaves the decoded save in the game's globals, where the dump functions read it. A slot that
// fails is followed by a second reset, so its dump shows the reset state and nothing half read.
int Decode(const std::string& path, const std::vector<uint8_t>& bytes) {
    ResetGameProgress();
    if (IsGeneral(path)) return DecodeGeneralSave(bytes.data(), bytes.size()) ? 0 : kSaveGeneralFailed;
    const int code = DecodeSaveSlot(bytes.data(), bytes.size(), false);
    if (code != 0) ResetGameProgress();
    return code;
}

// Writes the item's id and charges instead of its handle; Handle turns the pair back. A negative
// count leaves the third number out, as for rings: "ring 12 3" against "home 12 3 5".
void PrintItem(const char* key, ItemHandle h, int count = -1) {
    std::printf("%s %d %d", key, ItemIdOf(h), HandleCharges(h));
    if (count >= 0) std::printf(" %d", count);
    std::printf("\n");
}

// A negative handle marks an empty slot. Empty slots are skipped and ApplyText fills from index 0,
// so the order survives a round trip but gaps close up.
void DumpStock() {
    for (const ItemSlot& s : TownStoreStock) {
        if (s.handle >= 0) PrintItem("stock", s.handle, s.count);
    }
}

// Flags and counters that are zero are left out, which works because ApplyText starts from a reset
// state. Flags are listed by index: "flags 3 17" means that those two are set.
void DumpSlot(int version) {
    std::printf("version %d\nname %d %d %d %d\ntime %d\narea %d\n", version, SaveName[0], SaveName[1], SaveName[2],
                SaveName[3], PlayTimeBase, GameArea);
    std::printf("flags");
    for (int i = 0; i < kStoryFlagCount; ++i) {
        if (GFB[i]) std::printf(" %d", i);
    }
    std::printf("\n");
    for (int i = 0; i < kStoryCounterCount; ++i) {
        if (GFC[i]) std::printf("counter %d %d\n", i, GFC[i]);
    }
    std::printf("minimap %d\n", MiniMapMode);
    // Gear lines carry the slot index because here the position matters, unlike in the packed
    // lists below.
    for (int i = 0; i < kGearSlotCount; ++i) {
        if (GearSlots[i] >= 0) std::printf("gear %d %d %d\n", i, ItemIdOf(GearSlots[i]), HandleCharges(GearSlots[i]));
    }
    for (ItemHandle h : RingCarryList) {
        if (h >= 0) PrintItem("ring", h);
    }
    std::printf("money %d\n", HomeMoney);
    for (const ItemSlot& s : HomeInventory) {
        if (s.handle >= 0) PrintItem("home", s.handle, s.count);
    }
    // Prints the recipe's id, not its index in RecipeTable; ApplyText searches the table to get
    // the index back.
    for (const KnownRecipe& k : KnownRecipeList) {
        if (k.recipe >= 0) std::printf("recipe %d %d %d\n", RecipeTable[k.recipe].id, k.countAKnown, k.countBKnown);
    }
    std::printf("stats");
    for (uint32_t s : PlayStatistics) std::printf(" %u", s);
    std::printf("\nvisited");
    for (uint8_t d : VisitedDungeonList) {
        if (d) std::printf(" %d", d);
    }
    std::printf("\n");
}

ItemHandle Handle(int id, int charges) { return SetItemCharges(FindItemHandleById(ItemTable, id), charges); }

// Sets the globals from a dump; false on a line it does not know.
bool ApplyText(std::istream& text) {
    ResetGameProgress();
    SaveSlotTestSwitches = {};
    SaveSlotTestSwitches.holdHeroine = false;
    // Next index to fill in each packed list. The text has no positions for these, so the order of
    // the lines decides.
    int rings = 0, home = 0, stock = 0, visited = 0;
    for (std::string line; std::getline(text, line);) {
        std::istringstream in(line);
        std::string key;
        // Skipping blank lines and "result" lets the output of dump be fed straight back to make.
        if (!(in >> key) || key == "result") continue;
        int a = 0, b = 0, c = 0, d = 0;
        if (key == "version") {
            in >> a;
            SaveSlotTestSwitches.version = static_cast<uint8_t>(a);
        } else if (key == "name") {
            // Read through an int because >> into a uint8_t takes one character: "7" would be
            // stored as 55, its character code.
            for (uint8_t& n : SaveName) in >> a, n = static_cast<uint8_t>(a);
        } else if (key == "time") {
            in >> PlayTimeBase;
        } else if (key == "area") {
            in >> GameArea;
        } else if (key == "flags") {
            while (in >> a) GFB[a] = 1;
        } else if (key == "counter") {
            in >> a >> b;
            GFC[a] = static_cast<int8_t>(b);
        } else if (key == "minimap") {
            in >> MiniMapMode;
        } else if (key == "gear") {
            in >> a >> b >> c;
            GearSlots[a] = Handle(b, c);
        } else if (key == "ring") {
            in >> a >> b;
            RingCarryList[rings++] = Handle(a, b);
        } else if (key == "money") {
            in >> HomeMoney;
            // The shown amount follows the real one, so the two start out equal.
            MoneyShown = HomeMoney;
        } else if (key == "home") {
            in >> a >> b >> c;
            HomeInventory[home++] = {Handle(a, b), static_cast<uint8_t>(c)};
        } else if (key == "stock") {
            in >> a >> b >> c;
            TownStoreStock[stock++] = {Handle(a, b), static_cast<uint8_t>(c)};
        } else if (key == "recipe") {
            in >> a >> b >> c;
            // The loop has no body; it leaves d at the table index whose id matches.
            for (d = 0; d < RecipeCount && RecipeTable[d].id != a; ++d) {
            }
            AddKnownRecipe(d, b != 0, c != 0);
        } else if (key == "stats") {
            for (uint32_t& s : PlayStatistics) in >> s;
        } else if (key == "visited") {
            while (in >> a) VisitedDungeonList[visited++] = static_cast<uint8_t>(a);
        } else {
            std::fprintf(stderr, "save-tool: unknown line: %s\n", line.c_str());
            return false;
        }
    }
    return true;
}

// Returns 2 for a wrong command line, which a script can tell from the 1 of a failed operation.
int Usage() {
    std::fprintf(stderr, "usage: save-tool dump FILE | make TEXT FILE | verify FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    // Both tables must be loaded before any save or text is handled, since ids, handles and
    // recipes are looked up in them.
    LoadItemTable();
    LoadRecipeTable();
    if (command == "make" && argc == 4) {
        std::ifstream text(argv[2]);
        if (!text || !ApplyText(text)) return 1;
        const std::string out = argv[3];
        // The output's name alone picks the writer, so the text should come from a save of the
        // same kind.
        const std::vector<uint8_t> bytes = IsGeneral(out) ? BuildGeneralSaveBytes() : BuildSaveSlotBytes();
        return WriteHostFileAtomically(out, bytes.data(), bytes.size()) ? 0 : 1;
    }
    std::vector<uint8_t> bytes;
    if (argc != 3 || (command != "dump" && command != "verify")) return Usage();
    if (!ReadAll(argv[2], bytes)) {
        // Even an unreadable file prints a result line, so the caller finds a code in the output.
        std::printf("result %d\n", kSlotOpenError);
        return 1;
    }
    const int code = Decode(argv[2], bytes);
    if (command == "dump") {
        if (IsGeneral(argv[2])) {
            DumpStock();
        } else {
            // The version is taken straight from byte 9 of the file, so it is shown even if
            // decoding failed. A file shorter than ten bytes shows 0.
            DumpSlot(bytes.size() > 9 ? bytes[9] : 0);
        }
    }
    std::printf("result %d\n", code);
    return code == 0 ? 0 : 1;
}
