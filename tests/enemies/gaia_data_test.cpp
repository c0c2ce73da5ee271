// The Gaia family's data: which class each ID makes, the resistances that
// keep the chain from being knocked back, the pictures and sounds loaded
// once per variant with a view step for each, and how bodies are made.
#include "enemies/gaia_fixture.h"
#include "kit/folders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace testing_enemies {
namespace {

// The IDs run in blocks of 40, and the rows take both ends of each. All three casts are checked
// for every ID, so a class that derived from another of the three would fail too. Head and body
// hold 255 against freezing and sleep, and the block must not.
TEST_F(GaiaTest, EachRangeMakesItsClassFromItsFile) {
    struct Case {
        int id;
        int kind;  // 0 head, 1 body, 2 block
    };
    for (Case c : {Case{7000, 0}, {7013, 0}, {7039, 0}, {7040, 1}, {7079, 1}, {7080, 2}, {7119, 2}}) {
        std::unique_ptr<EnemyDB> db(CreateEnemyDb(c.id, nullptr));
        ASSERT_NE(db, nullptr) << c.id;
        EXPECT_EQ(dynamic_cast<EDB_Gaia*>(db.get()) != nullptr, c.kind == 0) << c.id;
        EXPECT_EQ(dynamic_cast<EDB_GaiaBody*>(db.get()) != nullptr, c.kind == 1) << c.id;
        EXPECT_EQ(dynamic_cast<EDB_GaiaBlock*>(db.get()) != nullptr, c.kind == 2) << c.id;
        EXPECT_EQ(db->kindFlag, c.kind == 1 ? 1 : 0) << c.id;
        const bool resists = c.kind != 2;
        EXPECT_EQ(db->regist[kStatusFrozen] == 255, resists) << c.id;
        EXPECT_EQ(db->regist[kStatusSleep] == 255, resists) << c.id;
    }
    std::unique_ptr<EnemyDB> head(CreateEnemyDb(7000, nullptr)), body(CreateEnemyDb(7040, nullptr)),
        block(CreateEnemyDb(7080, nullptr));
    EXPECT_EQ(head->maxhp, 6000);
    EXPECT_EQ(body->maxhp, 9000);
    EXPECT_EQ(block->maxhp, 120);
    EXPECT_DOUBLE_EQ(head->infl, 255.0);
}

TEST_F(GaiaTest, PicturesAndSoundsLoadOncePerVariantStepByStep) {
    kit::SetGameFolder(GAMEDATA_DIR);
    // This object is in the table before any Gaia data is made. Loading has to find the entry
    // taken and leave it, since replacing it would lose the object that the other kind still uses.
    auto* kept = new StActiveSound("sound\\se\\", "Nblockland", &SeVolume);
    SoundObjectTable[kGaiaSndBlockLand] = kept;
    CountingView first;
    { EDB_Gaia db(7000, &first); }
    EXPECT_EQ(first.steps, 32) << "19 pictures, the needle, 12 sounds";
    // The database is already destroyed here, so the handles belong to the table and outlive it.
    // The copy serves the later check that a second load changed nothing. The row is walked as one
    // array of 35 ints, so the set may hold nothing but ints.
    const GaiaImageSet row0 = GaiaImageTable[0];
    const int* h = &row0.headDir[0];
    for (int i = 0; i < 35; ++i) EXPECT_NE(h[i], -1) << i;
    int w = 0, hh = 0;
    ASSERT_EQ(QueryGraphSize(row0.wing0[7], &w, &hh), 0);
    EXPECT_EQ(w, 42);
    EXPECT_EQ(hh, 132);
    ASSERT_EQ(QueryGraphSize(row0.wing1[0], &w, &hh), 0);
    EXPECT_EQ(w, 28);
    EXPECT_EQ(hh, 70);
    const int needle = GaiaNeedleGraph;
    EXPECT_NE(needle, -1);
    for (int e : {98, 99, 100, 101, 102, 103, 104, 105, 106, 15, 69, 72}) EXPECT_NE(SoundObjectTable[e], nullptr) << e;
    EXPECT_EQ(SoundObjectTable[kGaiaSndBlockLand], kept) << "an entry another kind made keeps its object";

    CountingView second;
    { EDB_Gaia db(7000, &second); }
    // The pictures and the needle are skipped when already loaded, but the 12 sounds still report
    // a step each. Another variant adds its own 19 pictures and reuses the needle, which gives 31.
    EXPECT_EQ(second.steps, 12);
    EXPECT_EQ(std::memcmp(&row0, &GaiaImageTable[0], sizeof row0), 0);

    CountingView other;
    { EDB_Gaia db(7001, &other); }
    EXPECT_EQ(other.steps, 31);
    EXPECT_EQ(GaiaNeedleGraph, needle) << "the first variant's needle is shared";
    EXPECT_NE(GaiaImageTable[1].ball, -1);

    for (int attempt = 0; attempt < 2; ++attempt) {
        CountingView missing;
        { EDB_Gaia db(7002, &missing); }
        // A failed load leaves -1 in the row, the same value as not yet loaded. The second attempt
        // therefore makes all 19 picture steps again, and a failure still counts as a step.
        EXPECT_EQ(missing.steps, 31) << "every picture is tried again";
        const int* m = &GaiaImageTable[2].headDir[0];
        for (int i = 0; i < 35; ++i) EXPECT_EQ(m[i], -1) << i;
    }

    ReleaseEnemyImages();
    EXPECT_EQ(GaiaNeedleGraph, -1);
    for (int v : {0, 1}) {
        const int* r = &GaiaImageTable[v].headDir[0];
        for (int i = 0; i < 35; ++i) EXPECT_EQ(r[i], -1) << v << " " << i;
    }
    CountingView again;
    { EDB_Gaia db(7000, &again); }
    EXPECT_EQ(again.steps, 32);
    EXPECT_NE(GaiaNeedleGraph, -1);
    EXPECT_NE(GaiaImageTable[0].wing1[7], -1);
    kit::SetGameFolder(game_.Root());
}

// Makes enemies straight from their databases, without the Gaia's set-up, to show what CreateEnemy
// does alone. An enemy keeps a pointer to its database in KindDb, so TearDown removes the enemies
// before it frees the databases.
class GaiaBodyMakingTest : public GaiaTest {
protected:
    void SetUp() override {
        GaiaTest::SetUp();
        headDb_.reset(new EDB_Gaia(7000, nullptr));
        bodyDb_.reset(new EDB_GaiaBody(7040, nullptr));
    }
    void TearDown() override {
        RemoveAllEnemies(&S());
        headDb_.reset();
        bodyDb_.reset();
        GaiaTest::TearDown();
    }
    // CreateEnemy only returns the enemy, and a body counts what stands in the slots, so each link
    // has to be put there before the next is made. The session then owns it. The cast is
    // unchecked, so T must be the real class.
    template <class T>
    T* Put(int slot, Enemy* e) {
        S().characters[slot] = e;
        return static_cast<T*>(e);
    }
    std::unique_ptr<EDB_Gaia> headDb_;
    std::unique_ptr<EDB_GaiaBody> bodyDb_;
};

// The index is the number of chain members already in the slots: one head and two bodies give 3,
// and a fraction of 1 / (0.8 * 3 + 1.8) = 1 / 4.2. The third body never enters a slot, so the test
// owns it.
TEST_F(GaiaBodyMakingTest, ABodyCountsTheChainsAndFollowsTheLastHead) {
    EXPECT_EQ(bodyDb_->CreateEnemy(&S(), 50), nullptr) << "no head on the floor";
    auto* g = Put<ENK_Gaia>(12, headDb_->CreateEnemy(&S(), 12));
    EXPECT_EQ(g->index, 0);
    EXPECT_DOUBLE_EQ(g->followFraction, 0.4);
    EXPECT_EQ(g->KindDb, headDb_.get());
    Put<ENK_GaiaBody>(13, bodyDb_->CreateEnemy(&S(), 13));
    Put<ENK_GaiaBody>(14, bodyDb_->CreateEnemy(&S(), 14));
    std::unique_ptr<Enemy> third(bodyDb_->CreateEnemy(&S(), 15));
    auto* b = dynamic_cast<ENK_GaiaBody*>(third.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->index, 3);
    EXPECT_DOUBLE_EQ(b->followFraction, 1.0 / 4.2);
    EXPECT_EQ(b->bodyHead, g);
    EXPECT_EQ(b->head, nullptr) << "the Gaia's set-up names the head";
}

// The last head means the highest slot, not the newest: slot 20 is filled after slot 40, yet the
// body picks 40. That head stays on the floor during the spawn below, so the set-up has to
// overwrite the head, index and fraction that CreateEnemy chose.
TEST_F(GaiaBodyMakingTest, ASecondGaiasSetUpClaimsItsOwnBodies) {
    auto* high = Put<ENK_Gaia>(40, headDb_->CreateEnemy(&S(), 40));
    auto* low = Put<ENK_Gaia>(20, headDb_->CreateEnemy(&S(), 20));
    std::unique_ptr<Enemy> probe(bodyDb_->CreateEnemy(&S(), 21));
    auto* b = static_cast<ENK_GaiaBody*>(probe.get());
    EXPECT_EQ(b->bodyHead, high);
    EXPECT_EQ(b->index, 2) << "both heads counted";
    probe.reset();
    // The slot is emptied before the delete so that the session holds no pointer to a freed head.
    S().characters[20] = nullptr;
    delete low;
    ENK_Gaia* g = nullptr;
    int entry = -1;
    ASSERT_EQ(SpawnEnemyGroup(&S(), 20, 7000, 1, 30, 30, 0, nullptr, nullptr, &entry), 1);
    g = dynamic_cast<ENK_Gaia*>(S().characters[20]);
    ASSERT_NE(g, nullptr);
    for (int i = 1; i <= kGaiaBodyCount; ++i) {
        ENK_GaiaBody* body = Body(*g, kGaiaPartCount - i);
        ASSERT_NE(body, nullptr) << i;
        EXPECT_EQ(body->bodyHead, g) << i;
        EXPECT_EQ(body->head, g) << i;
        EXPECT_EQ(body->index, i);
        EXPECT_DOUBLE_EQ(body->followFraction, 1.0 / (0.8 * i + 1.8)) << i;
    }
    // Bodies sit in the parts in reverse, so part 14 has index 1 and 0.8 + 1.8 = 2.6, while part 1
    // has index 14 and 11.2 + 1.8 = 13.
    EXPECT_DOUBLE_EQ(Body(*g, 14)->followFraction, 1.0 / 2.6);
    EXPECT_DOUBLE_EQ(Body(*g, 1)->followFraction, 1.0 / 13.0);
}
}  // namespace
}  // namespace testing_enemies
