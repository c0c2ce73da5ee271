#include "town/store_file.h"

void LoadStoreFile(ItemSlot* list, const char*, bool clearFirst) {
    if (list == nullptr || !clearFirst) return;
    for (int i = 0; i < kStoreStockSize; ++i) list[i] = ItemSlot{};
}

void SimulateStoreSales() {}
