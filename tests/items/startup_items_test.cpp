/*
 * Runs GameMain without a window, first in a folder with no data and then with the sample data,
 * and checks the exit code, the error text and the loaded items.
 */
#include "core/startup.h"
#include "items/item_table.h"
#include "kit/folders.h"
#include "kit/testing.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
class StartupItemsTest : public HeadlessKitTest {};
}  // namespace

TEST_F(StartupItemsTest, MissingItemTableStopsTheGameBeforeTheScenes) {
    int pumps = 0;
    // The hook asks to close at once, so the test would still end if the game got as far as its
    // message loop. A count of 0 proves that it did not.
    kit::testing::SetMessagePumpHook([&](int call) {
        pumps = call;
        kit::testing::RequestClose();
    });
    // The headless folder has no data/item.ddb.
    testing::internal::CaptureStderr();
    EXPECT_NE(GameMain(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("data missing: data/item.ddb"), std::string::npos);
    EXPECT_EQ(pumps, 0);
    EXPECT_EQ(ItemCount, 0);
}

TEST_F(StartupItemsTest, AnEmptyFolderIsNamedWithTheWayToTheDataAndStaysEmpty) {
    testing::internal::CaptureStderr();
    EXPECT_NE(GameMain(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(folder_.str()), std::string::npos) << said;
    EXPECT_NE(said.find("POMURA_DATA_DIR"), std::string::npos) << said;
    EXPECT_NE(said.find("gamedata/"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path())) << "no default.dat beside missing data";
}

TEST_F(StartupItemsTest, SampleItemTableIsLoadedAtStart) {
    kit::SetGameFolder(GAMEDATA_DIR);
    // Closing at the first pump lets GameMain return 0; the item table stays filled afterwards.
    kit::testing::SetMessagePumpHook([](int) { kit::testing::RequestClose(); });
    EXPECT_EQ(GameMain(), 0);
    EXPECT_GT(ItemCount, 30);
    EXPECT_NE(FindItemHandleById(ItemTable, 100), -1);
}
