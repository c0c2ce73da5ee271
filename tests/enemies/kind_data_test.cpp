// The kinds' data: pictures and sounds loaded once per floor with the view
// stepped for each load, the shared rows, the factory's ranges, and the
// count of live enemies.
#include "enemies/block.h"
#include "enemies/force.h"
#include "enemies/lily.h"
#include "enemies/nezume.h"
#include "enemies/kind_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace testing_enemies {
namespace {

// Building an EDB_nezume fills shared tables that outlive it, and the view is stepped once after
// each picture and each sound. The hook takes a snapshot of the tables at each step, which makes
// the order of loading visible; later constructions show what is skipped once a row is there.
TEST_F(KindTest, NezumeLoadsItsRowThenItsSoundsStepByStep) {
    for (int set = 0; set < 2; ++set) {
        for (int f = 0; f < 6; ++f) {
            char name[64];
            std::snprintf(name, sizeof name, "graphic/N/nezume01/%d_%04d.png", set, f);
            WritePicture(name);
        }
    }
    CountingView view;
    std::vector<int> loadedAtStep;
    bool jumpBeforeVoice = false;
    view.onStep = [&] {
        int loaded = 0;
        for (int h : NezumeImages[1]) loaded += h != -1 ? 1 : 0;
        loadedAtStep.push_back(loaded);
        // The step counter is raised before the hook runs. Steps 1 to 12 belong to the pictures,
        // so at 13 the first sound has just been made and the second has not.
        if (view.steps == 13) jumpBeforeVoice = SoundObjectTable[5] && !SoundObjectTable[4];
    };
    {
        EDB_nezume db(101, &view);
        EXPECT_EQ(db.HopCount, 14);
        EXPECT_DOUBLE_EQ(db.HopSpeed, 0.079);
    }
    EXPECT_EQ(view.steps, 14);
    ASSERT_EQ(loadedAtStep.size(), 14u);
    // One picture is there at the first step, so the step follows its load and does not announce
    // it.
    EXPECT_EQ(loadedAtStep[0], 1);
    EXPECT_NE(NezumeImages[1][0], -1) << "0_0000 first";
    // A picture's place is 6 * set + frame, which puts 1_0005 at 11.
    EXPECT_NE(NezumeImages[1][11], -1) << "1_0005 last";
    EXPECT_EQ(loadedAtStep[11], 12);
    EXPECT_TRUE(jumpBeforeVoice);
    EXPECT_NE(SoundObjectTable[4], nullptr);
    // A second ID loads only its own row (its files are missing: attempts).
    CountingView second;
    { EDB_nezume db(102, &second); }
    EXPECT_EQ(second.steps, 14) << "row 2's twelve loads, and a step for each sound made or not";
    CountingView again;
    { EDB_nezume db(101, &again); }
    // The row is already loaded and costs no steps, while the sounds are stepped even though they
    // exist.
    EXPECT_EQ(again.steps, 2) << "only the sound steps";
    // A null view loads the same.
    ReleaseEnemyImages();
    // Pictures and sounds are both emptied, otherwise the construction without a view would find
    // them there and prove nothing.
    ReleaseSoundTable();
    { EDB_nezume db(101, nullptr); }
    for (int h : NezumeImages[1]) EXPECT_NE(h, -1);
    EXPECT_NE(SoundObjectTable[5], nullptr);
}

TEST_F(KindTest, ForceShowsTheFirstRowLoadedAndBlocksAlwaysTheirFolderZero) {
    for (int j = 0; j < 7; ++j) WritePicture("graphic/N/force00/000" + std::to_string(j) + ".png");
    WritePicture("graphic/N/wallface00/0000.png");
    WritePicture("graphic/N/wallface00/0001.png");
    { EDB_force a(120, nullptr); }
    int row[7];
    // A copy of the handles, to show that the second ID leaves the same pictures in place and
    // loads none of its own.
    std::copy(std::begin(ForceImages), std::end(ForceImages), row);
    for (int h : row) ASSERT_NE(h, -1);
    CountingView view;
    { EDB_force b(125, &view); }
    // Not one step: for 125 the row counts as loaded, whichever ID filled it.
    EXPECT_EQ(view.steps, 0);
    EXPECT_TRUE(std::equal(std::begin(row), std::end(row), std::begin(ForceImages)));
    for (int id : {180, 185, 199}) {
        // Emptied for each ID, so that each has to find the pictures in folder 00 itself; that is
        // the only wallface folder written here.
        ReleaseEnemyImages();
        { EDB_block db(id, nullptr); }
        EXPECT_NE(BlockImages[0], -1) << id;
        EXPECT_NE(BlockImages[1], -1) << id;
    }
}

TEST_F(KindTest, LilySharesItsPicturesWithoutLosingAny) {
    const char* names[] = {"base_0000", "appear_0000", "normal_2_0000", "normal_2_0001", "normal_2_0002",
                           "normal_3_0000", "normal_3_0001", "normal_3_0002", "seedball_0000"};
    for (int v : {0, 3}) {
        for (const char* n : names) WritePicture("graphic/N/lily0" + std::to_string(v) + "/" + n + ".png");
    }
    int snapshot[4] = {-1, -1, -1, -1};
    CountingView view;
    view.onStep = [&] {
        const int at[4] = {48, 49, 55, 56};
        for (int i = 0; i < 4; ++i) {
            // Places 48, 49, 55 and 56 first get pictures of their own and are later pointed at 47
            // and 54. The first handle seen in each is kept, since the table no longer holds it
            // afterwards.
            if (LilyImages[0][at[i]] != -1 && snapshot[i] == -1) snapshot[i] = LilyImages[0][at[i]];
        }
    };
    { EDB_lily db(220, &view); }
    // The row takes 63 steps, the seed ball 1 and the sounds 4. The seed ball is shared by the
    // kinds, so the second lily below takes only 63 + 4.
    EXPECT_EQ(view.steps, 63 + 1 + 4);
    EXPECT_NE(SeedballImage, -1);
    for (int e = 10; e <= 13; ++e) EXPECT_NE(SoundObjectTable[e], nullptr) << e;
    EXPECT_EQ(SoundObjectTable[61], nullptr);
    EXPECT_NE(LilyImages[0][47], -1);
    EXPECT_EQ(LilyImages[0][48], LilyImages[0][47]);
    EXPECT_EQ(LilyImages[0][49], LilyImages[0][47]);
    EXPECT_EQ(LilyImages[0][55], LilyImages[0][54]);
    EXPECT_EQ(LilyImages[0][56], LilyImages[0][54]);
    int w = 0, h = 0;
    for (int s : snapshot) {
        ASSERT_NE(s, -1);
        // A size query that fails shows the handle is dead. Without the delete, the replaced
        // pictures would stay loaded with nothing pointing at them.
        EXPECT_EQ(QueryGraphSize(s, &w, &h), -1) << "the replaced picture was deleted";
    }
    const int seed = SeedballImage;
    CountingView second;
    { EDB_lily db(223, &second); }
    EXPECT_EQ(second.steps, 63 + 4) << "no seed-ball load";
    EXPECT_EQ(SeedballImage, seed);
    EXPECT_NE(SoundObjectTable[61], nullptr);
    EXPECT_NE(SoundObjectTable[62], nullptr);
    EXPECT_EQ(LilyImages[3][48], LilyImages[3][47]);
    EXPECT_EQ(LilyImages[3][56], LilyImages[3][54]);
    const int kept = LilyImages[0][47];
    { EDB_lily db(220, nullptr); }
    // Place 48 now holds the same handle as 47. Deleting the "replaced" picture once more would
    // destroy the one still in use.
    EXPECT_EQ(LilyImages[0][48], kept) << "a second construction keeps the shared picture";
    EXPECT_EQ(QueryGraphSize(kept, &w, &h), 0);
    ReleaseEnemyImages();
    // Three places share this handle, and the release must free it and leave them all at -1.
    EXPECT_EQ(QueryGraphSize(kept, &w, &h), -1);
    EXPECT_EQ(LilyImages[0][48], -1);
}

TEST_F(KindTest, IdsWithoutAPictureRowHaveNoKind) {
    // Most of these IDs lie right beside a valid range, such as 103 after 102 and 119 before 120.
    // Without a kind the factory returns null, and a spawn reports 0 enemies instead of failing.
    for (int id : {103, 119, 163, 206, 224, 322, 361, 399}) {
        EXPECT_EQ(CreateEnemyDb(id, nullptr), nullptr) << id;
        EXPECT_EQ(SpawnEnemyGroup(&S(), -1, id, 1, 30, 30, 0, nullptr, nullptr, nullptr), 0) << id;
    }
    for (int id : {100, 102, 120, 139, 160, 162, 180, 199, 200, 205, 220, 223, 320, 321, 360}) {
        // The factory hands over a new object that the caller has to delete.
        std::unique_ptr<EnemyDB> db(CreateEnemyDb(id, nullptr));
        EXPECT_NE(db, nullptr) << id;
    }
}

TEST_F(KindTest, LiveEnemyCountFollowsCreationsAndRemovals) {
    // The count is compared with its value at the start, so enemies that were already counted do
    // not matter.
    const int before = SysState.LiveEnemyCount;
    ASSERT_EQ(SpawnEnemyGroup(&S(), -1, 100, 3, 30, 30, 0, nullptr, nullptr, nullptr), 3);
    EXPECT_EQ(SysState.LiveEnemyCount, before + 3);
    int slot = -1;
    for (int i = 10; i < 300 && slot < 0; ++i) slot = S().characters[i] ? i : -1;
    ASSERT_GE(slot, 0);
    // A single removal and the removal of all must each lower the count, or it would drift upward
    // over a game.
    S().RemoveCharacter(S().characters[slot]);
    EXPECT_EQ(SysState.LiveEnemyCount, before + 2);
    RemoveAllEnemies(&S());
    EXPECT_EQ(SysState.LiveEnemyCount, before);
}
}  // namespace
}  // namespace testing_enemies
