// The Kai's and the Alra group's data (pictures, sounds, tuning, variants)
// and the Alra's set-up with its roots and lilies.
#include "enemies/alra_kai_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace testing_enemies {
namespace {

// Checks the enemy data by counting the progress steps that loading reports and by looking at the
// global picture and sound tables afterwards. The later tests make a whole Alra and walk its link
// entries, where the roots come first and the lilies after them. GameArea decides how many lilies
// there are and where they stand, so a test that wants another area sets it before making the data
// or the Alra.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

TEST_F(AlraKaiTest, KaiLoadsTwentyFivePicturesAndNoSound) {
    CountingView view;
    { EDB_Kai db(640, &view); }
    // All 25 steps are pictures, since the next check finds the whole sound table still empty.
    EXPECT_EQ(view.steps, 25);
    for (StActiveSound* s : SoundObjectTable) EXPECT_EQ(s, nullptr);
}

TEST_F(AlraKaiTest, AlraAndRootShareOneRowAndTheSoundsAreMadeOnce) {
    // These 28 files, with the 6 and 8 written by the loops below, make up the 42 pictures
    // expected of the Alra's own load.
    const char* alra[] = {"man_n_0_0000", "man_n_0_0001", "man_n_1_0000", "man_n_1_0001", "man_c_0000", "man_c_0001",
                          "man_ini_0000", "man_ini_0001", "man_ini_0002", "man_ini_0003", "man_death_0000",
                          "man_death_0001", "flower1_0000", "flower1_0001", "flower0_0000", "flower0_0001",
                          "flower0_0002", "leaf_0000", "leaf_0001", "leaf_0002", "neck", "flo_opn_0000",
                          "flo_opn_0001", "flo_cls_0000", "flo_cls_0001", "flo_cls_0002", "flo_cls_0003", "seed"};
    for (const char* n : alra) WritePicture(std::string("graphic/N/alra00/") + n + ".png");
    for (int v = 0; v < 2; ++v) {
        for (int j = 0; j < 3; ++j) WritePicture("graphic/N/alra00/man_a_" + std::to_string(v) + "_000" + std::to_string(j) + ".png");
        for (int j = 0; j < 4; ++j) WritePicture("graphic/N/alra00/mouth_" + std::to_string(v) + "_000" + std::to_string(j) + ".png");
    }
    // The entry is filled before any loading, so the load meets an occupied place and has to leave
    // that very object there.
    auto* star = new StActiveSound("sound\\se\\", "Nbomb_alrashot", &SeVolume);
    SoundObjectTable[kAlraBombSound] = star;
    // The root's data is made first to show that it fills just its own part of the shared row: 17
    // of the 59 entries, which leaves 42 for the Alra.
    CountingView root;
    { EDB_AlraRoot db(6120, &root); }
    EXPECT_EQ(root.steps, 17) << "root, spear, stems";
    EXPECT_EQ(AlraImages[0], -1) << "the Alra's own pictures wait for the Alra";
    CountingView first;
    int seedAtStep = -1;
    // Runs at each progress step and notes the first one at which the seed's handle is set; the
    // test for a negative value keeps later steps from overwriting it.
    first.onStep = [&] {
        if (seedAtStep < 0 && AlraSeedImage != -1) seedAtStep = first.steps;
    };
    {
        EDB_Alra db(6080, &first);
        EXPECT_EQ(db.LilyCount, 4);
        EXPECT_EQ(db.RootCount, 8);
    }
    EXPECT_EQ(first.steps, 62) << "42 pictures, 12 sounds, 8 voices";
    EXPECT_EQ(seedAtStep, 42) << "the seed is the last picture";
    EXPECT_EQ(&AlraSeedImage, &AlraImages[58]);
    for (int i = 0; i < 58; ++i) {
        // The entries in between belong to the roots, whose picture files this test does not
        // write, so nothing is asked of them.
        if (i < kAlraRootImage || i > 51) { EXPECT_NE(AlraImages[i], -1) << i; }
    }
    EXPECT_EQ(SoundObjectTable[kAlraBombSound], star) << "the Star's entry is kept";
    for (int e = 65; e <= 83; ++e) EXPECT_NE(SoundObjectTable[e], nullptr) << e;
    CountingView second;
    // The area is changed before the second load, because the lily count is settled while the data
    // is made: 4 in area 3, 6 in area 80.
    GameArea = 80;
    {
        EDB_Alra db(6080, &second);
        EXPECT_EQ(db.LilyCount, 6);
        EXPECT_EQ(db.RootCount, 8);
    }
    // The pictures are already there and add no steps, so 62 - 42 = 20 remain. Sound entries count
    // as steps even when they are filled.
    EXPECT_EQ(second.steps, 20) << "a step per sound entry and voice";
}

TEST_F(AlraKaiTest, VariantsWithoutARowHaveNoKind) {
    // For each of the three real ids, the ids 1 and 39 above it are tried; 6119 is also the one
    // just below the root's.
    for (int id : {641, 679, 6081, 6119, 6121, 6159}) EXPECT_EQ(CreateEnemyDb(id, nullptr), nullptr) << id;
    for (int id : {640, 6080, 6120}) {
        std::unique_ptr<EnemyDB> db(CreateEnemyDb(id, nullptr));
        EXPECT_NE(db, nullptr) << id;
    }
}

TEST_F(AlraKaiTest, InDungeonEightyTheLiliesStandAtTheirSpots) {
    GameArea = 80;
    auto* a = Alra();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->links, nullptr);
    // Eight roots fill entries 0 to 7 and six lilies entries 8 to 13.
    EXPECT_EQ(a->links->entryCount, 14);
    EXPECT_EQ(a->CountLinks(), 14);
    for (int i = 0; i < 8; ++i) {
        ENK_AlraRoot* r = Root(*a, i);
        ASSERT_NE(r, nullptr) << i;
        EXPECT_EQ(r->parent, a);
        // A lastHp of -1 marks an entry whose losses are not passed to the Alra, so a root must
        // hold some other value.
        EXPECT_NE(a->links->entries[i].lastHp, -1) << "a root passes its losses on";
    }
    const int ids[6] = {222, 220, 222, 220, 222, 220};
    // Offsets from the Alra in cells, y growing toward her front. The last three spots mirror the
    // first three in x, while the two kinds simply alternate through the list.
    const double spots[6][2] = {{-5, 3}, {-5, 6}, {-2, 8}, {5, 3}, {5, 6}, {2, 8}};
    for (int i = 0; i < 6; ++i) {
        Enemy* l = Part(*a, 8 + i);
        ASSERT_NE(l, nullptr) << i;
        EXPECT_EQ(l->stats->ownerId, ids[i]) << i;
        EXPECT_EQ(a->links->entries[8 + i].lastHp, -1) << "a lily keeps its losses";
        EXPECT_NEAR(l->x - a->x, spots[i][0], 1e-9) << i;
        EXPECT_NEAR(l->y - a->y, spots[i][1], 1e-9) << i;
    }
}

TEST_F(AlraKaiTest, ElsewhereEveryPartStandsInTheFanInFront) {
    auto* a = Alra();
    ASSERT_NE(a, nullptr);
    // Outside area 80 there are four lilies, hence 8 + 4 entries.
    EXPECT_EQ(a->links->entryCount, 12);
    EXPECT_EQ(a->CountLinks(), 12);
    for (int i = 0; i < 12; ++i) {
        Enemy* p = Part(*a, i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->stats->ownerId, i < 8 ? 6120 : 220) << i;
        const double dx = p->x - a->x, dy = p->y - a->y;
        // Dividing by a full circle turns the angle into turns, where 0.25 points straight toward
        // greater y. A part at (0, 5) gives turn 0.25 and distance 5, the middle of the fan, which
        // reaches 0.07 turns to either side.
        const double turn = std::atan2(dy, dx) / kTwoPi, d = std::hypot(dx, dy);
        EXPECT_GE(turn, 0.18 - 1e-9) << i;
        EXPECT_LE(turn, 0.32 + 1e-9) << i;
        EXPECT_GE(d, 3.5 - 1e-9) << i;
        EXPECT_LE(d, 6.7 + 1e-9) << i;
    }
    EXPECT_DOUBLE_EQ(a->StemAngle, 0.25);
    EXPECT_DOUBLE_EQ(a->facing, 0.25);
    EXPECT_EQ(a->hyper, 1);
    EXPECT_EQ(a->FlowerAction, 0x5000);
    EXPECT_EQ(a->RootRound, 1);
    EXPECT_EQ(a->SeenHp, a->hp);
    EXPECT_EQ(Effects(3721), 1);
    const MapEffect* o = FindEffect(3721);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->parameter, 190);
    EXPECT_EQ(o->delay, 60);
}

TEST_F(AlraKaiTest, WhenOnlySomePartsFitTheSetUpEndsWithThem) {
    // Leave five free slots after the Alra's.
    std::vector<TestCharacter*> fillers;
    // With the Alra in slot 10 and fillers from 16 up, slots 11 to 15 are left for its parts.
    for (int slot = 16; slot < kSessionCharacterCount; ++slot) fillers.push_back(Add(slot, 2.5, 2.5));
    auto* a = Alra();
    ASSERT_NE(a, nullptr);
    // CountLinks counts the parts that were really made, so it can be lower than the number of
    // entries.
    EXPECT_EQ(a->CountLinks(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_NE(Root(*a, i), nullptr) << "roots first";
    // The incomplete group must also get through ordinary frames with its remaining entries empty.
    for (int f = 0; f < 30; ++f) Step();
    for (TestCharacter* c : fillers) S().RemoveCharacter(c);
}
}  // namespace
}  // namespace testing_enemies
