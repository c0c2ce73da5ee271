#include "town/store_file.h"

#include "items/item_table.h"
#include "script/eval.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// One "id count charges" line.
void StoreItemLine(ItemSlot* list, int id, int count, int charges) {
    ItemHandle h = FindItemHandleById(ItemTable, id);
    if (h < 0 || count <= 0) return;
    h = SetItemCharges(h, charges);
    if (h < 0) return;
    // A second line for the same instance keeps the larger count, once.
    for (int i = 0; i < kStoreStockSize; ++i) {
        if (list[i].handle == h && list[i].count > 0) {
            count = std::max(count, static_cast<int>(list[i].count));
            RemoveFromSlot(list, kStoreStockSize, i, list[i].count);
            break;
        }
    }
    count = std::clamp(count, 1, kMaxStackCount);
    AddToSlotList(list, kStoreStockSize, h, count);
}

void ReadStoreFile(ItemSlot* list, const char* name, int depth) {
    if (name == nullptr || std::strlen(name) > static_cast<size_t>(kStoreNameMax)) return;
    char path[64];
    std::snprintf(path, sizeof path, "data/itemstore/%s.ddb", name);
    ScriptReader reader;
    if (!reader.Open(path)) return;
    while (ReadStatement(reader)) {
        if (KeywordEquals(ScriptTokens[0], "SCRIPT")) {
            // Deeper includes are skipped, so a file naming itself ends.
            if (depth + 1 < kStoreIncludeDepth) {
                char included[kScriptTokenSize];
                std::memcpy(included, ScriptTokens[1], sizeof included);
                ReadStoreFile(list, included, depth + 1);
            }
            continue;
        }
        const int id = EvalInt(ScriptTokens[0]);
        const int count = EvalInt(ScriptTokens[1]);
        const int charges = EvalInt(ScriptTokens[2]);
        StoreItemLine(list, id, count, charges);
    }
    reader.Close();
    SortSlotsById(list, kStoreStockSize, 0, 30000);
}

}  // namespace

void LoadStoreFile(ItemSlot* list, const char* name, bool clearFirst) {
    if (list == nullptr) return;
    if (clearFirst) std::fill(list, list + kStoreStockSize, ItemSlot{});
    ReadStoreFile(list, name, 0);
}

void SimulateStoreSales() {}
