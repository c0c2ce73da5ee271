// Store files "data/itemstore/<name>.ddb": item lines "id count charges" and
// "SCRIPT name" includes, read into a 100-entry stock list. The town store
// reloads its stock from them, and a floor with a store fills its own.
#pragma once

#include "items/item_lists.h"

// Longest store name, in bytes.
constexpr int kStoreNameMax = 16;
// Store files included through "SCRIPT" below one another at most.
constexpr int kStoreIncludeDepth = 8;

// Fills `list` (kStoreStockSize entries) from the store file `name`, after
// emptying it when `clearFirst` is set. A missing file or a name longer
// than kStoreNameMax reads nothing. The list ends sorted by item ID.
void LoadStoreFile(ItemSlot* list, const char* name, bool clearFirst);

// Town buyers take items out of TownStoreStock. Nothing for now; the store's
// version sells a share of the stock.
void SimulateStoreSales();
