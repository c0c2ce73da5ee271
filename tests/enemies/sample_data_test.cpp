// The sample enemy files of the ground kinds give each kind usable values.
#include "enemies/kind_fixture.h"
#include "kit/folders.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_enemies {
namespace {

// Builds the database record of each listed ID straight from the sample folder and checks lower
// bounds, some for every ID and some only for a range of IDs; 201 is then checked for exact
// values.
TEST_F(KindTest, TheSampleFilesGiveTheirKindsUsableValues) {
    kit::SetGameFolder(GAMEDATA_DIR);
    const int ids[] = {100, 101, 102, 120, 160, 161, 162, 180, 200, 201, 220, 221, 222, 223, 320, 321, 360, 640, 6080, 6120};
    for (int id : ids) {
        std::unique_ptr<EnemyDB> db(CreateEnemyDb(id, nullptr));
        ASSERT_NE(db, nullptr) << id;
        EXPECT_GE(db->maxhp, 1) << id;
        EXPECT_GT(db->infl, 0.0) << id;
        // The ranges pick the fields by ID: 200 and 201 need atk[2], 220 to 223 need dp[1].
        if (id >= 200 && id < 220) { EXPECT_GE(db->atk[2], 1) << id; }
        if (id >= 220 && id < 240) { EXPECT_GE(db->dp[1], 1.0) << id; }
        if (id >= 320 && id < 360) {
            EXPECT_GT(db->dp[1], 0.0) << id;
            EXPECT_GT(db->dp[2], 0.0) << id;
        }
        if (id == 360) { EXPECT_GE(db->atk[2], 7); }
    }
    std::unique_ptr<EnemyDB> red(CreateEnemyDb(201, nullptr));
    EXPECT_EQ(red->atk[0], 20);
    EXPECT_EQ(red->atk[2], 4);
    EXPECT_EQ(red->maxhp, 70) << "the rest from 00200";
    // The folder is set by a free function, so the fixture's own folder must be put back.
    kit::SetGameFolder(game_.Root());
}
}  // namespace
}  // namespace testing_enemies
