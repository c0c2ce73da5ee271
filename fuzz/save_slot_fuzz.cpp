// Fuzzes the slot file reader: the input is a slot file, read as a peek and
// as a full load over the IDs of the sample item and recipe tables (which
// the seeds, the committed fixture slots, use).
#include "items/item_table.h"
#include "town/recipes.h"
#include "town/save_slot_codec.h"
#include "town/slot_maintenance.h"

#include <cstddef>
#include <cstdint>

namespace {
void PutTables() {
    ClearItemTable();
    const int ids[] = {1, 2, 100, 3000, 4000, 4010, 4020, 20000, 20010, 3060, 0};
    for (int id : ids) ItemTable[ItemCount++].id = id;
    ItemTable[9].maxCharges = 60;
    ItemTable[9].chargeDivisor = 4;
    const int recipes[] = {1000, 1010, 1100, 1110, 1120, 1200, 1900};
    for (int id : recipes) {
        RecipeTable[RecipeCount].id = static_cast<uint16_t>(id);
        RecipeTable[RecipeCount].materialB.handle = 0;
        RecipeTable[RecipeCount++].notSaved = id == 1900 ? 1 : 0;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = (PutTables(), true);
    (void)once;
    ResetGameProgress();
    DecodeSaveSlot(data, size, true);
    ResetGameProgress();
    if (DecodeSaveSlot(data, size, false) == kSaveOk) {
        // What loads writes back to a file that loads again.
        const std::vector<uint8_t> again = BuildSaveSlotBytes();
        ResetGameProgress();
        if (DecodeSaveSlot(again.data(), again.size(), false) != kSaveOk) __builtin_trap();
    }
    return 0;
}
