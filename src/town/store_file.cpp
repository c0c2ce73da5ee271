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

// The store files open at the moment, outermost first, by name.
struct IncludeChain {
    char names[kStoreIncludeDepth][kStoreNameMax + 1] = {};
    int open = 0;

    // Names match as the file layer matches paths: ASCII case and the two
    // slashes alike.
    static bool SameName(const char* a, const char* b) {
        for (;; ++a, ++b) {
            unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
            if (ca == '\\') ca = '/';
            if (cb == '\\') cb = '/';
            if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
            if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
            if (ca != cb) return false;
            if (ca == 0) return true;
        }
    }
    bool Holds(const char* name) const {
        for (int i = 0; i < open; ++i) {
            if (SameName(names[i], name)) return true;
        }
        return false;
    }
};

void ReadStoreFile(ItemSlot* list, const char* givenName, IncludeChain& chain) {
    if (givenName == nullptr || chain.open >= kStoreIncludeDepth) return;
    // At most kStoreNameMax bytes of the name, never half a character.
    char name[kStoreNameMax + 1];
    CopyShiftJisBounded(name, sizeof name, givenName);
    // A file already being read (one that names itself, or two that name
    // each other) is not read again.
    if (chain.Holds(name)) return;
    char path[64];
    std::snprintf(path, sizeof path, "data/itemstore/%s.ddb", name);
    ScriptReader reader;
    if (!reader.Open(path)) return;
    std::memcpy(chain.names[chain.open++], name, sizeof name);
    while (ReadStatement(reader)) {
        if (KeywordEquals(ScriptTokens[0], "SCRIPT")) {
            char included[kScriptTokenSize];
            std::memcpy(included, ScriptTokens[1], sizeof included);
            ReadStoreFile(list, included, chain);
            continue;
        }
        const int id = EvalInt(ScriptTokens[0]);
        const int count = EvalInt(ScriptTokens[1]);
        const int charges = EvalInt(ScriptTokens[2]);
        StoreItemLine(list, id, count, charges);
    }
    --chain.open;
    reader.Close();
    SortSlotsById(list, kStoreStockSize, 0, 30000);
}

}  // namespace

void LoadStoreFile(ItemSlot* list, const char* name, bool clearFirst) {
    if (list == nullptr) return;
    if (clearFirst) std::fill(list, list + kStoreStockSize, ItemSlot{});
    IncludeChain chain;
    ReadStoreFile(list, name, chain);
}
