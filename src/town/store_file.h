// Store files "data/itemstore/<name>.ddb": item lines "id count charges" and
// "SCRIPT name" includes, read into a 100-entry stock list. The town store
// reloads its stock from them, and a floor with a store fills its own.
#pragma once

#include "items/item_lists.h"

// Longest store name, in bytes.
constexpr int kStoreNameMax = 16;
// Store files open at once at most through "SCRIPT" includes; a file
// already open in the chain is not read again.
constexpr int kStoreIncludeDepth = 8;

// Fills `list` (kStoreStockSize entries) from the store file `name`, after
// emptying it when `clearFirst` is set. The name is cut to kStoreNameMax
// bytes (never inside a character); a missing file reads nothing. The list
// ends sorted by item ID, then handle.
void LoadStoreFile(ItemSlot* list, const char* name, bool clearFirst);

// Simulated customers buy out of TownStoreStock, in rounds of 7 with a
// growing base budget, until at most 50 entries are left in use (at most
// 50 rounds).
void SimulateStoreSales();
// A customer's money: truncate(base × (x^16 + (0.7x)^7 + (0.5x)^2 + x/20))
// for a draw x in 0 … 1.
int StoreCustomerBudget(int base, double x);
