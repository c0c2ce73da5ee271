// The ghost's and the BAKETSU's data: pictures and sounds loaded with a
// step each, the ghosts' tuning by ID and difficulty, the BAKETSU's body
// sets by slot, and its state after the set-up.
#include "enemies/block.h"
#include "enemies/ghost_baketsu_fixture.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

namespace testing_enemies {
namespace {

// Builds the data objects of both kinds from pictures written on the spot, then checks what they
// put into the shared tables and how they tune themselves. GhostImages, BaketsuImages and
// SoundObjectTable are global and outlive the object that filled them, so a second load finds them
// full. A test that counts loads must therefore release them first, and the pictures must be on
// disk before a data object is made or a boss is spawned.
class GhostBaketsuDataTest : public GhostBaketsuTest {
protected:
    void WriteGhostPictures() {
        char name[64];
        for (int k = 0; k < kGhostImageCount; ++k) {
            std::snprintf(name, sizeof name, "graphic/N/obake00/%04d.png", k);
            WritePicture(name);
        }
    }
    void WriteBaketsuPictures() {
        const std::string folder = "graphic/N/baketsu00/";
        for (const char* f : {"hand.png", "shockwave.png", "cannon0000.png", "cannon0001.png", "cannonmove.jpg"})
            WritePicture(folder + f);
        for (int k = 0; k < 6; ++k) WritePicture(folder + "foot__000" + std::to_string(k) + ".png");
        for (int b = 0; b < 6; ++b) {
            WritePicture(folder + "head" + std::to_string(b) + ".png");
            WriteSizedPicture(folder + "body" + std::to_string(b) + ".jpg", 256, 82);
        }
    }
};

TEST_F(GhostBaketsuDataTest, EachKindStepsOncePerLoadAndSound) {
    WriteGhostPictures();
    WriteBaketsuPictures();
    struct Case {
        int id;
        int first;
        int second;
    };
    // The second load of a kind finds its pictures in place and steps less: for 6000, 34 - 23 =
    // 11, as many as the entries 102 to 112 checked below. The ghost's second object has another
    // ID, 5000, and still finds the pictures that 5002 loaded.
    for (const Case& c : {Case{5002, 35, 4}, Case{6000, 34, 23}, Case{6040, 0, 0}}) {
        // Without the release, tables filled by the case before would make the first count too
        // small.
        ReleaseEnemyImages();
        ReleaseSoundTable();
        CountingView view, again;
        std::unique_ptr<EnemyDB> a(CreateEnemyDb(c.id, &view));
        std::unique_ptr<EnemyDB> b(CreateEnemyDb(c.id == 5002 ? 5000 : c.id, &again));
        ASSERT_TRUE(a && b) << c.id;
        EXPECT_EQ(view.steps, c.first) << c.id;
        EXPECT_EQ(again.steps, c.second) << c.id;
    }
    // A null view loads the same files.
    ReleaseEnemyImages();
    ReleaseSoundTable();
    { EDB_ghost g(5000, nullptr); }
    { EDB_BAKETSU b(6000, nullptr); }
    // Both data objects are gone by now; the tables keep what they loaded.
    for (int h : GhostImages) EXPECT_NE(h, -1);
    for (int e = 102; e <= 112; ++e) EXPECT_NE(BaketsuImages[e], -1) << e;
    for (int e : {6, 7, 8, 9, 39, 43, 44, 60}) EXPECT_NE(SoundObjectTable[e], nullptr) << e;
}

TEST_F(GhostBaketsuDataTest, TheBlocksLandingSoundIsShared) {
    { EDB_block block(180, nullptr); }
    StActiveSound* land = SoundObjectTable[kBkLandSound];
    ASSERT_NE(land, nullptr);
    { EDB_BAKETSU b(6000, nullptr); }
    // The same pointer shows that the second kind found the sound loaded and kept it instead of
    // replacing it.
    EXPECT_EQ(SoundObjectTable[kBkLandSound], land);
}

TEST_F(GhostBaketsuDataTest, GhostTuningFollowsTheIdAndTheDifficulty) {
    struct Case {
        int id, rank;
        double magic;
        int highWarp, holds, mortal, strokes;
    };
    // 5002 gets its high warp from rank 1 on but the stronger magic from rank 2. 5099 gives the
    // same values as the plain 5000.
    for (const Case& c : {Case{5002, 0, 0.9, 0, 0, 1, 3}, Case{5002, 1, 0.9, 1, 0, 1, 3}, Case{5002, 2, 1.6, 1, 0, 1, 3},
                          Case{5003, 0, 0.76, 0, 1, 1, 1}, Case{5000, 2, 0.8, 0, 0, 0, 3},
                          Case{5099, 2, 0.8, 0, 0, 0, 3}}) {
        // The rank has to be set before the object is built, because the values are checked
        // straight after construction.
        GameRank = c.rank;
        EDB_ghost g(c.id, nullptr);
        EXPECT_DOUBLE_EQ(g.MagicPower, c.magic) << c.id << " rank " << c.rank;
        EXPECT_EQ(g.HighWarp, c.highWarp) << c.id << " rank " << c.rank;
        EXPECT_EQ(g.HoldsGround, c.holds) << c.id;
        EXPECT_EQ(g.Mortal, c.mortal) << c.id;
        EXPECT_EQ(g.StrokesBeforeCast, c.strokes) << c.id;
    }
    EDB_ghost plain(5000, nullptr);
    EXPECT_DOUBLE_EQ(plain.HoverHeight, 1.1);
    EXPECT_DOUBLE_EQ(plain.WarpRadiusX, 4.1);
    EXPECT_DOUBLE_EQ(plain.RandomWarpTurnChance, 0.9);
    EXPECT_DOUBLE_EQ(plain.SpellPower, 120.0);
}

TEST_F(GhostBaketsuDataTest, GhostsIgnorePushingWhateverTheirFileSaysAndOnlyKnownIdsHaveKinds) {
    WriteEnemy(5001, "maxhp 50\nr 20\nignorecs 0\n");
    EDB_ghost g(5001, nullptr);
    // The file says 0 and its maxhp of 50 is taken over, so the ghost's own value overrides this
    // one field.
    EXPECT_EQ(g.ignorecs, 1);
    EXPECT_EQ(g.maxhp, 50);
    EXPECT_EQ(CreateEnemyDb(6001, nullptr), nullptr);
    EXPECT_EQ(CreateEnemyDb(6041, nullptr), nullptr);
    std::unique_ptr<EnemyDB> any(CreateEnemyDb(5057, nullptr));
    EXPECT_NE(dynamic_cast<EDB_ghost*>(any.get()), nullptr);
}

TEST_F(GhostBaketsuDataTest, BodySetsFollowTheSlotAndLoadOnce) {
    WriteBaketsuPictures();
    const int log = SysState.DebugLog2;
    auto* a = Baketsu(30.5, 20.5);
    auto* b = Baketsu(34.5, 20.5);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->id, 10);
    ASSERT_EQ(b->id, 11);
    // The log counter rises by one for each body set loaded, which lets the last check prove that
    // a set was not loaded again.
    EXPECT_EQ(SysState.DebugLog2, log + 2);
    EXPECT_NE(BaketsuImages[0], -1);
    EXPECT_NE(BaketsuImages[1], -1);
    EXPECT_EQ(BaketsuImages[2], -1);
    // A set has 16 entries after the six single ones: set 0 fills 6 to 21 and set 1 fills 22 to
    // 37, so 38 would be the first of set 2.
    for (int e = 6; e <= 37; ++e) EXPECT_NE(BaketsuImages[e], -1) << e;
    EXPECT_EQ(BaketsuImages[38], -1);
    // Frees slot 10, so that the next boss lands there and asks for set 0 again.
    S().RemoveCharacter(a);
    auto* again = Baketsu(30.5, 20.5);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->id, 10);
    EXPECT_EQ(SysState.DebugLog2, log + 2) << "set 0 is loaded already";
}

TEST_F(GhostBaketsuDataTest, ASlotPastFifteenSharesASetAndWritesNothingPastTheBodies) {
    WriteBaketsuPictures();
    { EDB_BAKETSU db(6000, nullptr); }
    int before[113];
    std::copy(std::begin(BaketsuImages), std::end(BaketsuImages), before);
    // Fills slots 10 to 16, which pushes the boss to slot 17. 17 - 10 = 7 wraps over the six sets
    // to 1; unwrapped, set 7 would start at entry 6 + 7 * 16 = 118, past the 113 entries.
    for (int slot = 10; slot < 17; ++slot) Add(slot, 5.5, 5.5);
    auto* b = Baketsu(30.5, 20.5);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->id, 17);
    EXPECT_EQ(b->BodySet(), 1);
    EXPECT_NE(BaketsuImages[1], -1);
    for (int e = 0; e < 113; ++e) {
        const bool set1 = e == 1 || (e >= 22 && e <= 37);
        if (!set1) EXPECT_EQ(BaketsuImages[e], before[e]) << e;
    }
}

TEST_F(GhostBaketsuDataTest, TheSetUpStandsTheBossUpAndTheFirstStepBuildsItsBody) {
    auto* b = Baketsu(30.5, 20.5);
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->facing, 0.25);
    EXPECT_DOUBLE_EQ(b->BodyYaw, 0.25);
    EXPECT_DOUBLE_EQ(b->BodyScale, 1.4);
    EXPECT_EQ(b->Poise, 50);
    EXPECT_EQ(b->hyper, 1);
    ASSERT_NE(b->links, nullptr);
    EXPECT_EQ(b->links->entryCount, 8);
    EXPECT_DOUBLE_EQ(b->Arms[0].Side, 1.0);
    EXPECT_DOUBLE_EQ(b->Arms[1].Side, -1.0);
    EXPECT_DOUBLE_EQ(b->AxisW[2], 0.0) << "nothing built before the first step";
    b->Behave(&S());
    // The upright axis is 2.9 long before scaling, so BodyScale 1.4 makes it 4.06. The wider
    // tolerance leaves room for the sway.
    EXPECT_NEAR(b->AxisW[2], 2.9 * 1.4, 1e-3) << "about upright (the idle sway rolls it a little)";
    EXPECT_NEAR(b->AxisU[1], 1.4, 1e-9);
    EXPECT_GT(b->Arms[0].Hand[2], 0.0);
    EXPECT_NE(b->Feet[0][0], b->Feet[1][0]);
}
}  // namespace
}  // namespace testing_enemies
