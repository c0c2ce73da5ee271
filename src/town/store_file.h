// The store lists events refill and town buyers empty.
#pragma once

#include "items/item_lists.h"

// Reads "data/itemstore/" + name + ".ddb" into a stock list of
// kStoreStockSize slots, emptying it first when asked. For now only the
// emptying is done; the store's version reads the file's items.
void LoadStoreFile(ItemSlot* list, const char* name, bool clearFirst);

// Town buyers take items out of TownStoreStock. Nothing for now; the store's
// version sells a share of the stock.
void SimulateStoreSales();
