// Fuzzes the slot file reader: the input is a slot file, read as a peek and
// as a full load over a small item and recipe table.
#include "items/item_table.h"
#include "town/recipes.h"
#include "town/save_slot_codec.h"
#include "town/slot_maintenance.h"

#include <cstddef>
#include <cstdint>

namespace {
void PutTables() {
    ClearItemTable();
    const int ids[] = {1000, 1500, 3060, 9000, 9001, 0};
    for (int id : ids) ItemTable[ItemCount++].id = id;
    ItemTable[2].maxCharges = 60;
    ItemTable[2].chargeDivisor = 4;
    for (int r = 0; r < 10; ++r) {
        RecipeTable[r].id = static_cast<uint16_t>(100 + r);
        RecipeTable[r].notSaved = r == 3 ? 1 : 0;
    }
    RecipeCount = 10;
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
