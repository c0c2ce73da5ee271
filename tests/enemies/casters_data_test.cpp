// The casters' and fliers' data: what each constructor loads and steps,
// the burst threshold, the IDs without a picture row, and the sample files
// of the fourth sample dungeon.
#include "enemies/kind_fixture.h"
#include "enemies/shark.h"
#include "enemies/star.h"
#include "enemies/uni.h"
#include "enemies/windy.h"
#include "enemies/witch.h"
#include "enemies/witch_rod.h"
#include "kit/folders.h"
#include "kit/text_codec.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace testing_enemies {
namespace {

// Builds the casters' and fliers' data objects from small files written to the game folder and
// checks what each constructor leaves behind. A CountingView counts the loader's steps and runs a
// callback at each one, which is how a test learns the order in which shared sound entries appear.
// Pictures and sounds land in global tables that outlive the data object, so later counts include
// earlier loads until the tables are released. The last test points the game folder at
// GAMEDATA_DIR and has to point it back.
int Loaded(const int* row, int n) {
    int k = 0;
    for (int i = 0; i < n; ++i) k += row[i] != -1 ? 1 : 0;
    return k;
}

TEST_F(KindTest, TheWitchStepsForHerPicturesThenHerVoicesAndSounds) {
    for (int i = 0; i < 4; ++i) WritePicture("graphic/N/witch00/hat_000" + std::to_string(i) + ".png");
    WritePicture("graphic/N/witch00/w2_0005.png");
    WritePicture("graphic/N/witch00/dmg1_0002.png");
    WritePicture("graphic/N/witch00/rod_0000.png");
    CountingView view;
    std::vector<int> order;  // the first sound entry made at each step after the pictures
    view.onStep = [&] {
        // An entry is noted once, and entries found at the same step would be noted in this list's
        // ascending order. The expected 33 before 32 can therefore come only from 33 being made at
        // an earlier step.
        for (int e : {16, 17, 18, 24, 25, 30, 31, 32, 33, 34})
            if (SoundObjectTable[e] && std::find(order.begin(), order.end(), e) == order.end()) order.push_back(e);
    };
    WriteEnemy(400, "maxhp 220\natk 40 20 20\nr 14\n");
    {
        // The inner scope destroys the witch's data before the tables are read, so the pictures
        // counted below are ones that stay loaded without it.
        EDB_witch db(400, &view);
        EXPECT_EQ(db.SpellList[0], 19000);
        EXPECT_EQ(db.SpellList[2], 19401);
        EXPECT_DOUBLE_EQ(db.SpellPowers[1], 20.0);
        EXPECT_EQ(db.CastTime, 70);
        EXPECT_DOUBLE_EQ(db.CastChance, 0.8);
    }
    // Steps are reported for missing files too: only six of her 28 pictures exist here.
    EXPECT_EQ(view.steps, 47);
    EXPECT_EQ(Loaded(WitchImages[0], 28), 6) << "the files written";
    EXPECT_NE(WitchImages[0][21], -1) << "w2_0005 is entry 4 + 2 x 6 + 5";
    EXPECT_NE(WitchImages[0][27], -1) << "dmg1_0002 is entry 22 + 3 + 2";
    EXPECT_EQ(WitchImages[0][28], -1) << "the rod is the rod's own";
    EXPECT_EQ(order, (std::vector<int>{16, 17, 18, 24, 25, 30, 31, 33, 32, 34}));
    // The rod loads entry 28 alone.
    CountingView rodView;
    WriteEnemy(440, "maxhp 999\n");
    { EDB_witchrod rod(440, &rodView); }
    EXPECT_EQ(rodView.steps, 1);
    EXPECT_NE(WitchImages[0][28], -1);
    EXPECT_EQ(Loaded(WitchImages[0], 29), 7);
    WriteEnemy(401, "maxhp 180\natk 150 0 0\n");
    EDB_witch red(401, nullptr);
    EXPECT_EQ(red.SpellList[0], 2200);
    EXPECT_EQ(red.SpellList[1], 0);
    // Written as atk 150, the power comes out as 1.5, while 20 stayed 20.0 for ID 400 above.
    EXPECT_DOUBLE_EQ(red.SpellPowers[0], 1.5);
    EXPECT_DOUBLE_EQ(red.ArriveDistance, 1.1);
    EXPECT_EQ(red.CastTime, 80);
}

TEST_F(KindTest, TheFliersStepForTheirPicturesAndSounds) {
    struct Case {
        int id;
        int steps;
        std::vector<int> sounds;
    };
    const Case cases[] = {{480, 21, {63}}, {520, 20, {84, 85, 86}}, {560, 12, {64, 87}}, {600, 5, {}}};
    for (const Case& c : cases) {
        // Without the sound release, the entries of one case would be counted in the next: entry
        // 63 of ID 480 would make four for ID 520 instead of three.
        ReleaseEnemyImages();
        ReleaseSoundTable();
        CountingView view;
        std::unique_ptr<EnemyDB> db(CreateEnemyDb(c.id, &view));
        ASSERT_NE(db, nullptr) << c.id;
        EXPECT_EQ(view.steps, c.steps) << c.id;
        for (int e : c.sounds) EXPECT_NE(SoundObjectTable[e], nullptr) << c.id << " entry " << e;
        int made = 0;
        for (StActiveSound* s : SoundObjectTable) made += s ? 1 : 0;
        EXPECT_EQ(made, static_cast<int>(c.sounds.size())) << c.id;
    }
}

TEST_F(KindTest, TheStarTakesItsBombPicturesFromTheFirstFolder) {
    for (int k = 0; k < 4; ++k) WritePicture("graphic/N/star00/blt_000" + std::to_string(k) + ".jpg");
    WritePicture("graphic/N/star00/dmg.png");
    CountingView view;
    std::vector<int> stepOfSound;
    view.onStep = [&] {
        if (SoundObjectTable[64] && stepOfSound.empty()) stepOfSound.push_back(view.steps);
        // Entry 87 is noted only once 64 has been, so the pair 11, 12 fixes both the order and the
        // place at the end of the Star's 12 steps.
        if (SoundObjectTable[87] && stepOfSound.size() == 1) stepOfSound.push_back(view.steps);
    };
    { EDB_Star star(560, &view); }
    for (int k = 6; k < 10; ++k) EXPECT_NE(StarImages[k], -1) << k;
    EXPECT_NE(StarImages[3], -1);
    EXPECT_EQ(stepOfSound, (std::vector<int>{11, 12})) << "64 then 87";
}

TEST_F(KindTest, TheUniBurstsBelowItsHitPointsOrAt130) {
    // The threshold is the smaller of maxhp - 1 and 130: 100 gives 99, 1000 gives 130, and 131 is
    // where both agree. The last value lies below the int range; it must end at INT32_MIN, since
    // wrapping round on the way would give a large positive number and so 130.
    const std::pair<const char*, int> cases[] = {{"maxhp 100\n", 99}, {"maxhp 1000\n", 130}, {"maxhp 131\n", 130},
                                                  {"maxhp -3000000000\n", INT32_MIN}};
    for (const auto& [file, burst] : cases) {
        WriteEnemy(600, file);
        EDB_Uni db(600, nullptr);
        EXPECT_EQ(db.BurstHp, burst) << file;
    }
}

TEST_F(KindTest, IdsOfTheRangesWithoutAPictureRowHaveNoKind) {
    // The first and last ID of each gap, such as 402 and 439 between 401 and 440.
    for (int id : {402, 439, 442, 479, 481, 519, 522, 559, 561, 599, 601, 639})
        EXPECT_EQ(CreateEnemyDb(id, nullptr), nullptr) << id;
    for (int id : {400, 401, 440, 441, 480, 520, 521, 560, 600}) {
        std::unique_ptr<EnemyDB> db(CreateEnemyDb(id, nullptr));
        EXPECT_NE(db, nullptr) << id;
    }
}

// The enemy files agree with their sources in the enemy-file tests.
TEST_F(KindTest, TheCastersSampleFilesGiveUsableValues) {
    const int ids[] = {400, 401, 440, 441, 480, 520, 521, 560, 600};
    const std::string dgn = TempGameFolder::Read(GAMEDATA_DIR "/data/wmap/0004.dgn");
    // Two empty texts would compare equal below, so an empty read stops the test first.
    ASSERT_FALSE(dgn.empty());
    EXPECT_EQ(dgn, kit::Utf8ToShiftJis(TempGameFolder::Read(FIXTURE_DIR "/enemies/0004.dgn.utf8")));
    kit::SetGameFolder(GAMEDATA_DIR);
    for (int id : ids) {
        std::unique_ptr<EnemyDB> db(CreateEnemyDb(id, nullptr));
        ASSERT_NE(db, nullptr) << id;
        EXPECT_GE(db->maxhp, 1) << id;
        if (id == 440 || id == 441) {
            EXPECT_EQ(db->maxhp, 999);
            EXPECT_EQ(db->ignorewall, 1);
            EXPECT_EQ(db->ignorecs, 1);
            EXPECT_EQ(db->drop_powerorb, 0);
            EXPECT_EQ(db->dropTable[0], 0) << "no drop keys";
        } else {
            EXPECT_GT(db->infl, 0.0) << id;
        }
    }
    std::unique_ptr<EnemyDB> big(CreateEnemyDb(521, nullptr));
    EXPECT_EQ(big->atk[0], 34);
    EXPECT_DOUBLE_EQ(big->dp[2], 1.4);
    EXPECT_DOUBLE_EQ(big->infl2, 12.0) << "the rest from 00520";
    std::unique_ptr<EnemyDB> windy(CreateEnemyDb(480, nullptr));
    EXPECT_DOUBLE_EQ(windy->infl2, 3.0);
    EXPECT_DOUBLE_EQ(windy->radius, 0.4);
    kit::SetGameFolder(game_.Root());
}
}  // namespace
}  // namespace testing_enemies
