// Fuzzes the store files: the input is served as the store file and as
// every file it includes, read into a stock list that already holds a mix
// of entries. The list must keep its form: used entries first, each with a
// count of 1 … 99.
#include "items/item_lists.h"
#include "items/item_table.h"
#include "support/memory_files.h"
#include "town/store_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void PutItems() {
    ClearItemTable();
    struct Spec {
        int id, divisor, maxCharges;
    };
    const Spec specs[] = {{1, 0, 0}, {100, 4, 28}, {110, 4, 4}, {2000, 8, 32}, {3000, 1, 30}, {20000, 0, 0}};
    for (const Spec& s : specs) {
        ItemRecord& r = ItemTable[ItemCount++];
        r.id = s.id;
        r.chargeDivisor = static_cast<int8_t>(s.divisor);
        r.maxCharges = static_cast<int8_t>(s.maxCharges);
    }
}

void FillMixedList(ItemSlot* list) {
    for (int i = 0; i < kStoreStockSize; ++i) list[i] = ItemSlot{};
    list[0] = {0, 5};
    list[1] = {64 + 12, 99};
    list[2] = {64 + 28, 1};
    list[3] = {5 * 64, 40};
}

void CheckForm(const ItemSlot* list) {
    bool emptySeen = false;
    for (int i = 0; i < kStoreStockSize; ++i) {
        if (list[i].handle == -1) {
            emptySeen = true;
            continue;
        }
        if (emptySeen || list[i].count < 1 || list[i].count > kMaxStackCount) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = (PutItems(), true);
    (void)once;
    static ItemSlot list[kStoreStockSize];
    FillMixedList(list);
    fuzzing::ServeInput(data, size);
    LoadStoreFile(list, "fuzz", false);
    CheckForm(list);
    LoadStoreFile(list, "fuzz", true);
    CheckForm(list);
    fuzzing::EndInput();
    return 0;
}
