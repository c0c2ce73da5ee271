/*
 * Checks, without a scene or an event, that a store list is emptied only on request, that the
 * difficulty is clamped and that no world map request is pending at the start.
 */
#include "items/item_lists.h"
#include "town/options.h"
#include "town/store_file.h"
#include "town/wmap_requests.h"

#include <gtest/gtest.h>

TEST(TownHooksTest, StoreFileEmptiesTheListOnlyWhenAsked) {
    ItemSlot list[kStoreStockSize];
    list[3] = ItemSlot{70, 2};
    LoadStoreFile(list, "shop", false);
    EXPECT_EQ(list[3].handle, 70);
    LoadStoreFile(list, "shop", true);
    EXPECT_EQ(list[3].handle, -1);
    EXPECT_EQ(list[3].count, 0);
}

TEST(TownHooksTest, GameRankIsHeldToTheSixDifficulties) {
    OptionsMenu options;
    InitOptionsMenu(options, false);
    // The ranks run from 0 to 5, so 9 becomes 5 and -2 becomes 0.
    for (const auto& [asked, held] : {std::pair{3, 3}, {9, 5}, {-2, 0}}) {
        SetGameRankOption(options, asked);
        EXPECT_EQ(GameRank, held) << asked;
    }
    GameRank = 0;
}

TEST(TownHooksTest, WorldMapRequestsStartIdle) {
    EXPECT_EQ(WMapMoveToPoint, -1);
    EXPECT_EQ(WMapReloadRequest, 0);
}
