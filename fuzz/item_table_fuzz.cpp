// Fuzzes the item table: the input is "data/item.ddb", read through the file
// table (served from memory) by the table loader, then every loaded record
// is looked up by its ID.
#include "items/item_table.h"
#include "script/macro_table.h"
#include "support/memory_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::ServeInput(data, size);
    Macros = MacroTable{};
    LoadItemTable();
    for (int i = 0; i < ItemCount && i < kItemTableSize; ++i) FindItemHandleById(ItemTable, ItemTable[i].id);
    ResetItemRanks(ItemTable, 0, 1000);
    fuzzing::EndInput();
    return 0;
}
