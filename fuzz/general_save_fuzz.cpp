// Fuzzes the general file reader (the town store's stock) over the IDs of
// the sample item table.
#include "items/item_lists.h"
#include "items/item_table.h"
#include "town/save_slot_codec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        ClearItemTable();
        const int ids[] = {1, 2, 100, 20010, 3060};
        for (int id : ids) ItemTable[ItemCount++].id = id;
        ItemTable[4].maxCharges = 60;
        ItemTable[4].chargeDivisor = 4;
        return true;
    }();
    (void)once;
    if (DecodeGeneralSave(data, size)) {
        const std::vector<uint8_t> again = BuildGeneralSaveBytes();
        if (!DecodeGeneralSave(again.data(), again.size())) __builtin_trap();
    }
    return 0;
}
