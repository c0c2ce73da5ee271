// The town store's simulated customers, checked against a model that
// replays the generator with the budget formula and buying rule of the
// store's design.
#include "town/store_file.h"

#include "core/random.h"
#include "items/item_fixture.h"
#include "items/item_table.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

using namespace testing_items;

namespace {
// The price is kept uncapped; the limit of 1800 is applied at each purchase.
struct ModelEntry {
    int price;
    int count;
    ItemHandle handle;
};

// The sales as designed, on a plain vector: the counts left and how many
// customers came.
struct ModelResult {
    std::vector<ModelEntry> left;
    int customers = 0;
};

// Draws from the shared generator in the order the real code must use: one number for the budget,
// then one shuffle, for each customer. An extra, missing or swapped draw would shift all later
// customers. The stock is taken by value, so the caller's model stays as filled.
ModelResult ReplaySales(std::vector<ModelEntry> stock) {
    ModelResult result;
    double base = 2300;
    for (int round = 0; round < 50; ++round) {
        for (int c = 0; c < 7; ++c) {
            ++result.customers;
            // x runs from 0 to 0.9999 in steps of 1/10000.
            const double x = (NextRandom() % 10000u) / 10000.0;
            int budget = static_cast<int>(
                base * (std::pow(x, 16) + std::pow(0.7 * x, 7) + std::pow(0.5 * x, 2) + x / 20));
            // All 100 places are shuffled however short the stock is, so the number of draws does
            // not depend on it. Places beyond the stock are skipped in the search below.
            int order[100];
            std::iota(order, order + 100, 0);
            ShuffleArray(order, 100, sizeof(int));
            for (int purchase = 0; purchase < 5; ++purchase) {
                int best = -1, bestPrice = 0;
                for (const int i : order) {
                    if (i >= static_cast<int>(stock.size())) continue;
                    const int p = std::min(stock[i].price, 1800);
                    // The strict comparison keeps the first of equal prices in shuffled order.
                    // Prices are capped first, so 1800 and 2329 count as a tie.
                    if (p <= budget && (best < 0 || p > bestPrice)) best = i, bestPrice = p;
                }
                if (best < 0) break;
                // Erasing moves the later entries down by one, while the customer's order stays as
                // shuffled; its numbers then mean the moved entries for the remaining purchases.
                if (--stock[best].count == 0) stock.erase(stock.begin() + best);
                budget -= bestPrice;
            }
        }
        base += 250;
        // Tested after the round, so even a small stock sees seven customers. Each further round
        // adds 250 to the base, giving 2550 in the second.
        if (stock.size() <= 50) break;
    }
    result.left = stock;
    return result;
}

class StoreSalesTest : public ItemTest {
protected:
    // Record i: ID 100 + i at `price`; n entries of `count` into the stock.
    std::vector<ModelEntry> Fill(const std::vector<int>& prices, int count) {
        std::vector<ModelEntry> model;
        for (size_t i = 0; i < prices.size(); ++i) {
            // PutItem sets just the ID here, so the price is written into the same record
            // afterwards. The model gets the same price, count and handle as the stock.
            const ItemHandle h = PutItem(static_cast<int>(i), {.id = 100 + static_cast<int>(i)});
            ItemTable[i].price = prices[i];
            TownStoreStock[i] = {h, static_cast<uint8_t>(count)};
            model.push_back({prices[i], count, h});
        }
        return model;
    }
    // Compares by position, so the order of the entries left matters too. The entry after the last
    // must be -1, which also catches items that should have sold out.
    static void ExpectStockIs(const std::vector<ModelEntry>& model) {
        for (size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(TownStoreStock[i].handle, model[i].handle) << i;
            EXPECT_EQ(TownStoreStock[i].count, model[i].count) << i;
        }
        EXPECT_EQ(TownStoreStock[model.size()].handle, -1);
    }
};

TEST_F(StoreSalesTest, TheBudgetFormula) {
    EXPECT_EQ(StoreCustomerBudget(2300, 0.0), 0);
    // At x = 1 the four terms add up to about 1.38235, which gives 3179 after the fraction is cut.
    // The second case, 2550 at x = 0.5, gives 224.
    EXPECT_EQ(StoreCustomerBudget(2300, 1.0), static_cast<int>(2300 * (1 + std::pow(0.7, 7) + 0.25 + 0.05)));
    EXPECT_EQ(StoreCustomerBudget(2550, 0.5),
              static_cast<int>(2550 * (std::pow(0.5, 16) + std::pow(0.35, 7) + 0.0625 + 0.025)));
}

TEST_F(StoreSalesTest, FiftyEntriesOrFewerSeeOneRoundOfSevenCustomers) {
    const auto model = Fill(std::vector<int>(50, 30), 40);
    SeedRandomFrom(77);
    // The replay uses up the shared generator, so its start is saved and put back to give the real
    // sales the same numbers.
    const XorshiftWords start = XorshiftState;
    const ModelResult expected = ReplaySales(model);
    const XorshiftWords afterModel = XorshiftState;
    EXPECT_EQ(expected.customers, 7);
    XorshiftState = start;
    SimulateStoreSales();
    // The generator moved exactly as far as seven customers move it.
    EXPECT_EQ(XorshiftState.x, afterModel.x);
    EXPECT_EQ(XorshiftState.w, afterModel.w);
    ExpectStockIs(expected.left);
}

TEST_F(StoreSalesTest, FreeSingleItemsGoFiveToACustomer) {
    // A price of 0 suits even a budget of 0, so each of the seven customers takes five entries. 51
    // - 35 = 16 remain, which ends the sales after one round and puts the first -1 at index 16.
    Fill(std::vector<int>(51, 0), 1);
    SeedRandomFrom(5);
    SimulateStoreSales();
    EXPECT_EQ(FindPairByKey(TownStoreStock, kStoreStockSize, -1), 16);
}

TEST_F(StoreSalesTest, ADearItemCostsACustomerAtMost1800) {
    // No budget reaches 5000: whatever is sold was sold at 1800.
    const auto model = Fill({5000}, 99);
    for (uint32_t seed = 1; seed < 400; ++seed) {
        SeedRandomFrom(seed);
        const XorshiftWords start = XorshiftState;
        const ModelResult expected = ReplaySales(model);
        // Seeds on which nobody can pay 1800 show nothing and are passed over. The real stock is
        // untouched until a seed with a sale is found, so it still matches the model.
        if (expected.left[0].count == 99) continue;
        XorshiftState = start;
        SimulateStoreSales();
        EXPECT_EQ(TownStoreStock[0].count, expected.left[0].count);
        EXPECT_LT(TownStoreStock[0].count, 99);
        return;
    }
    FAIL() << "no seed brought a customer with 1800";
}

TEST_F(StoreSalesTest, ManyRoundsTakeWhatTheReplayPredicts) {
    std::vector<int> prices;
    // The prices spread from 0 to below 2400, with some above the cap, such as 2329 for i = 17.
    for (int i = 0; i < 90; ++i) prices.push_back((i * 137) % 2400);
    const auto model = Fill(prices, 2);
    SeedRandomFrom(2024);
    const XorshiftWords start = XorshiftState;
    const ModelResult expected = ReplaySales(model);
    // Certain with this stock: one round sells at most 35 items, which empties at most 17 of the
    // 90 pairs and leaves more than 50 entries.
    EXPECT_GT(expected.customers, 7);
    XorshiftState = start;
    SimulateStoreSales();
    ExpectStockIs(expected.left);
}

TEST_F(StoreSalesTest, SalesStopAfterFiftyRounds) {
    // Sixty full entries of dear items never empty down to fifty.
    const auto model = Fill(std::vector<int>(60, 999999), 99);
    SeedRandomFrom(9);
    const XorshiftWords start = XorshiftState;
    const ModelResult expected = ReplaySales(model);
    // Fifty rounds of seven customers, so it was the round limit and not the stock size that ended
    // the replay.
    EXPECT_EQ(expected.customers, 350);
    const XorshiftWords afterModel = XorshiftState;
    XorshiftState = start;
    SimulateStoreSales();
    EXPECT_EQ(XorshiftState.w, afterModel.w);
    ExpectStockIs(expected.left);
}
}  // namespace
