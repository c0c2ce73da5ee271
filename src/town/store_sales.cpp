// The town store's customers: between visits, simulated buyers take items
// out of TownStoreStock, so that the shelves empty down to about half.
#include "town/store_file.h"

#include "core/random.h"
#include "items/item_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
constexpr int kBaseBudget = 2300;
constexpr int kBudgetGrowth = 250;  // per round
constexpr int kRoundsMax = 50;
constexpr int kCustomersPerRound = 7;
constexpr int kPurchasesMax = 5;
constexpr int kPriceCap = 1800;
constexpr int kStockLeft = 50;  // the sales end at this many used entries or fewer

int UsedEntries(const ItemSlot* stock) {
    const int firstEmpty = FindPairByKey(stock, kStoreStockSize, -1);
    return firstEmpty < 0 ? kStoreStockSize : firstEmpty;
}

// One customer with `budget`: up to five items, each the dearest one (its
// price capped) the money left still pays for, in the shuffled order.
void ServeCustomer(ItemSlot* stock, int budget, const int* order) {
    for (int purchase = 0; purchase < kPurchasesMax; ++purchase) {
        int chosen = -1;
        int chosenPrice = 0;
        for (int k = 0; k < kStoreStockSize; ++k) {
            const int i = order[k];
            const ItemRecord* record = ItemRecordOf(stock[i].handle);
            if (stock[i].handle == -1 || record == nullptr) continue;
            const int p = std::min(record->price, kPriceCap);
            if (p > budget) continue;
            if (chosen < 0 || p > chosenPrice) {
                chosen = i;
                chosenPrice = p;
            }
        }
        if (chosen < 0) return;
        RemoveFromSlot(stock, kStoreStockSize, chosen, 1);
        budget -= chosenPrice;
    }
}
}  // namespace

int StoreCustomerBudget(int base, double x) {
    return static_cast<int>(base * (std::pow(x, 16) + std::pow(0.7 * x, 7) + std::pow(0.5 * x, 2) + x / 20.0));
}

void SimulateStoreSales() {
    int base = kBaseBudget;
    for (int round = 0; round < kRoundsMax; ++round) {
        for (int c = 0; c < kCustomersPerRound; ++c) {
            const double x = static_cast<double>(NextRandom() % 10000u) / 10000.0;
            const int budget = StoreCustomerBudget(base, x);
            int order[kStoreStockSize];
            std::iota(order, order + kStoreStockSize, 0);
            ShuffleArray(order, kStoreStockSize, sizeof(int));
            ServeCustomer(TownStoreStock, budget, order);
        }
        base += kBudgetGrowth;
        if (UsedEntries(TownStoreStock) <= kStockLeft) return;
    }
}
