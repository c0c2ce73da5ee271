// The Gaia's set-up and frame: its bodies parked under the floor as its
// linked parts (all fourteen or none), the damage factor, the delay, the
// jitter, the cell re-sort, the spot without a block, and bodies removed
// under it.
#include "core/random.h"
#include "dungeon/floor_search.h"
#include "enemies/gaia_fixture.h"

#include <gtest/gtest.h>

namespace testing_enemies {
namespace {

// Spawns the Gaia with its fourteen bodies and checks the structure, single calls of Behave and
// runs of whole frames. Each body is a character of its own in an ordinary slot, tied to the head
// by a link entry and by a place in parts. The two orders run against each other: the body with
// index i is link entry i - 1 and parts[15 - i], while parts[0] is the head itself. State 1, the
// delay, serves as the quiet state when a test wants to see one effect alone.
TEST_F(GaiaTest, SetUpParksFourteenLinkedBodiesUnderTheFloor) {
    ENK_Gaia* g = SpawnGaia(7013, 30, 20);
    ASSERT_NE(g, nullptr);
    bool blockCached = false;
    // The blocks' data is already loaded at set-up, before any summoning: 7093 is 7013 + 80, as
    // the bodies' 7053 is 7013 + 40.
    for (EnemyDB* db : S().enemyDbCache) blockCached |= db && db->ownerId == 7093;
    EXPECT_TRUE(blockCached);
    ASSERT_NE(g->links, nullptr);
    ASSERT_EQ(g->links->entryCount, 14);
    EXPECT_EQ(g->parts[0], static_cast<GaiaItems*>(g));
    for (int i = 1; i <= 14; ++i) {
        const LinkEntry& e = g->links->entries[i - 1];
        auto* body = dynamic_cast<ENK_GaiaBody*>(e.part);
        ASSERT_NE(body, nullptr) << i;
        EXPECT_EQ(EnemyIdOf(body), 7053);
        EXPECT_EQ(e.dieWithParent, 0);
        EXPECT_EQ(e.lastHp, body->maxHp);
        EXPECT_EQ(g->parts[15 - i], static_cast<GaiaItems*>(body)) << i;
        EXPECT_EQ(g->Part(15 - i), g->parts[15 - i]);
        EXPECT_EQ(body->index, i);
        // Body 1 gets 1 / 2.6, about 0.385, and body 14 gets 1 / 13, about 0.077, so the fraction
        // shrinks as the index grows.
        EXPECT_DOUBLE_EQ(body->followFraction, 1.0 / (0.8 * i + 1.8));
        EXPECT_EQ(body->x, -18.0);
        EXPECT_EQ(body->y, -18.0);
        EXPECT_EQ(body->z, -1.0 - i);
        EXPECT_EQ(body->hyper, 1);
        EXPECT_EQ(body->parent, g);
    }
    for (GaiaItems* p : g->parts) {
        EXPECT_EQ(p->head, g);
        // Separate from x, y and z, which are parked off the map at -18: these hold the middle of
        // cell 30, 20, one below the floor, for the head and the bodies alike.
        EXPECT_EQ(p->posX, 30.5);
        EXPECT_EQ(p->posY, 20.5);
        EXPECT_EQ(p->posZ, -1.0);
    }
    EXPECT_EQ(g->centre[0], 30.5);
    EXPECT_EQ(g->centre[1], 20.5);
    EXPECT_EQ(g->centre[2], -1.0);
    EXPECT_EQ(g->x, -18.0);
    EXPECT_EQ(g->y, -18.0);
    EXPECT_EQ(g->z, -1.0);
    EXPECT_EQ(g->facing, 0.25);
    EXPECT_EQ(g->hyper, 1);
    EXPECT_EQ(g->ringArmed, 1);
    EXPECT_EQ(g->hpMark60 + g->hpMark34, 0);
    EXPECT_EQ(g->followRate, 1.0);
    EXPECT_EQ(g->wingLift1 + g->wingLift2 + g->wingSweep1 + g->wingSweep2, 0.0);
    EXPECT_EQ(g->resortCellX, -18);
    EXPECT_EQ(g->resortCellY, -18);
    EXPECT_EQ(g->attackCycle, 0);
}

TEST_F(GaiaTest, ASetUpThatCannotSpawnEveryBodyLeavesNothing) {
    // Free slots: the Gaia's and those of the bodies before the one that fails.
    for (int failing : {1, 7, 9, 14}) {
        RemoveAllEnemies(&S());
        // Leaves one slot for the Gaia and failing - 1 for its bodies: with 7 free slots six
        // bodies fit, the seventh fails, and everything made so far must be undone.
        FillSlotsLeaving(failing);
        const int before = Characters();
        const int live = SysState.LiveEnemyCount;
        EXPECT_EQ(SpawnGaia(7000, 30, 20), nullptr) << failing;
        EXPECT_EQ(Characters(), before) << failing;
        EXPECT_EQ(SysState.LiveEnemyCount, live) << failing;
        for (int s = kFirstEnemySlot; s < kSessionCharacterCount; ++s) {
            EXPECT_EQ(dynamic_cast<ENK_GaiaBody*>(S().characters[s]), nullptr);
            EXPECT_EQ(dynamic_cast<ENK_Gaia*>(S().characters[s]), nullptr);
        }
    }
    RemoveAllEnemies(&S());
    FillSlotsLeaving(15);
    EXPECT_NE(SpawnGaia(7000, 30, 20), nullptr) << "fifteen free slots are enough";
}

TEST_F(GaiaTest, TheDamageFactorFollowsHeroineAndHyperMode) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 20);
    ASSERT_NE(g, nullptr);
    g->state = 1;
    struct Case {
        int heroine, hyper, hp;
        double factor;
    };
    const int8_t saved = NOWCHARACTER;
    // Heroine 1 lowers the factor from 1.0 to 0.8, and hyper mode takes 0.4 off either, giving 0.4
    // and 0.6. With 0 hit points it is 0.
    for (Case c : {Case{1, 1, 100, 0.4}, {1, 0, 100, 0.8}, {0, 1, 100, 0.6}, {0, 0, 100, 1.0}, {1, 0, 0, 0.0}}) {
        NOWCHARACTER = static_cast<int8_t>(c.heroine);
        Heroine().hyper = static_cast<uint8_t>(c.hyper);
        g->hp = c.hp;
        EXPECT_FALSE(g->Behave(&S()));
        EXPECT_DOUBLE_EQ(g->damageFactor, c.factor) << c.heroine << c.hyper << c.hp;
    }
    NOWCHARACTER = saved;
    Heroine().hyper = 0;
}

TEST_F(GaiaTest, TheDelayHandsOverToTheNextStateWithItsCounterAtZero) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 20);
    ASSERT_NE(g, nullptr);
    g->state = 1;
    // kindValue1 counts down the delay and kindValue2 names the state that follows. After 78
    // frames 1 is left, and the 79th makes the change.
    g->kindValue1 = 79;
    g->kindValue2 = 105;
    Step(78);
    EXPECT_EQ(g->state, 1);
    EXPECT_EQ(g->kindValue1, 1);
    Step();
    EXPECT_EQ(g->state, 105);
    EXPECT_EQ(g->kindValue1, 0);
    EXPECT_EQ(g->actionTimer, 1) << "0 in the step, then the frame's count";
}

TEST_F(GaiaTest, TheFrameCopiesTheJitterAndForgetsTheVictim) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 20);
    ASSERT_NE(g, nullptr);
    g->state = 1;
    g->shakeX = 3;
    g->shakeY = -2;
    g->lastVictim = &Heroine();
    EXPECT_FALSE(g->Behave(&S()));
    for (int k = 1; k <= 14; ++k) {
        EXPECT_EQ(Body(*g, k)->shakeX, 3);
        EXPECT_EQ(Body(*g, k)->shakeY, -2);
    }
    EXPECT_EQ(g->lastVictim, nullptr);
}

TEST_F(GaiaTest, AMoveAcrossACellAsksForItsSortByHeight) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 20);
    ASSERT_NE(g, nullptr);
    g->state = 1;
    // The head stands above the floor at (11.1, 5.2), the Gaia came from (10.9, 5.2).
    SetPoint3D(g->centre, 11.1, 5.2, 1.0);
    SetPoint3D(&g->posX, 11.1, 5.2, 1.0);
    g->prevX = 10.9;
    g->prevY = 5.2;
    // The crossing from x 10.9 to 11.1 only leaves a request here; the sort itself waits for the
    // next call.
    g->Behave(&S());
    EXPECT_EQ(g->resortCellX, 31);
    EXPECT_EQ(g->resortCellY, 50);
    const double heights[] = {2.0, 1.0, 2.0, 0.0};
    CharState* c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = Add(200 + i, 11.5, 5.2);
        c[i]->z = heights[i];
    }
    CharState** list = S().cellLists[31][50];
    ASSERT_EQ(list[0], c[0]);
    // With no new crossing, this call just serves the waiting request and sets it back to -18,
    // which means none. The heights 2, 1, 2, 0 become 0, 1, 2, 2.
    g->prevX = 11.1;
    g->Behave(&S());
    EXPECT_EQ(list[0], c[3]);
    EXPECT_EQ(list[1], c[1]);
    EXPECT_EQ(list[2], c[0]) << "equal heights keep their order";
    EXPECT_EQ(list[3], c[2]);
    EXPECT_EQ(list[4], nullptr);
    EXPECT_EQ(g->resortCellX, -18);
    EXPECT_EQ(g->resortCellY, -18);
    // Requests at the grid's edges and beyond it sort what is there, or nothing.
    struct Cell {
        int x, y;
    };
    // The grid is 240 by 480, so 239, 479 is its last cell and 240 or 480 lies just outside; an
    // index out there must not reach the lists.
    for (Cell cell : {Cell{0, 0}, {239, 479}, {240, 0}, {0, 480}, {-10, 3}, {-18, -18}, {100000, 7}}) {
        g->resortCellX = cell.x;
        g->resortCellY = cell.y;
        g->Behave(&S());
        EXPECT_EQ(g->resortCellX, -18) << cell.x << "," << cell.y;
    }
}

TEST_F(GaiaTest, TwoGaiasOnAFloorKeepTheirOwnChains) {
    ENK_Gaia* a = SpawnGaia(7000, 20, 20);
    ENK_Gaia* b = SpawnGaia(7013, 40, 40);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const int codes[] = {0x2000, 0x36000, 0x51000, 0x90000, 0};
    for (int round = 0; round < 5; ++round) {
        for (ENK_Gaia* g : {a, b}) {
            g->state = 1;
            // The second Gaia is one code ahead of the first, so the two carry out different
            // actions in every round.
            g->actionCode = codes[(round + (g == b)) % 5];
        }
        Step(60);
    }
    for (ENK_Gaia* g : {a, b}) {
        for (int k = 1; k <= 14; ++k) {
            ENK_GaiaBody* body = Body(*g, k);
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->bodyHead, g);
            EXPECT_EQ(body->head, g);
            EXPECT_EQ(body->index, 15 - k);
        }
    }
}

// Sends the block IDs to the plain test kind, so that a block can be set down where the test wants
// it, and leaves the Gaia and its bodies to the real factory.
EnemyDB* GaiaWithTestBlocks(int id, LOADDRAWER* progress) {
    if (id >= kGaiaBlockFirstId && id <= kGaiaBlockLastId) return TestEnemyFactory(id, progress);
    return CreateEnemyDb(id, progress);
}

TEST_F(GaiaTest, TheBlockFreeSpotTriesAHundredTimes) {
    SetEnemyDbFactory(GaiaWithTestBlocks);
    WriteEnemy(7080, "maxhp 50\nr 10\n");
    ENK_Gaia* g = SpawnGaia(7000, 20, 20);
    ASSERT_NE(g, nullptr);
    g->target = &Heroine();
    // A block on the heroine covers every point within 0.5 of her.
    TestEnemy* block = Spawn(7080, 30.5, 30.5);
    ASSERT_NE(block, nullptr);
    block->x = block->y = 30.5;
    List(block);
    SeedRandomFrom(77);
    double lastX = 0.0, lastY = 0.0;
    // A rehearsal with the same seed: it records the hundredth spot and the random number after
    // it. If the search then leaves the same number next, it drew exactly as much, and its outputs
    // hold the last spot tried even though it failed.
    for (int t = 0; t < 100; ++t) PickRandomFreePosition(&S(), g, 0.5, &lastX, &lastY);
    const uint32_t after = NextRandom();
    SeedRandomFrom(77);
    double x = -1.0, y = -1.0;
    EXPECT_FALSE(g->FindBlockFreePosition(&S(), 0.5, &x, &y));
    EXPECT_EQ(NextRandom(), after) << "exactly 100 tries";
    EXPECT_EQ(x, lastX);
    EXPECT_EQ(y, lastY);
    // Without a block the one point of radius 0 is free.
    RemoveAllEnemies(&S());
    // The old Gaia went with the other enemies, so both the pointer and its target are set anew.
    g = SpawnGaia(7000, 20, 20);
    ASSERT_NE(g, nullptr);
    g->target = &Heroine();
    EXPECT_TRUE(g->FindBlockFreePosition(&S(), 0.0, &x, &y));
    EXPECT_EQ(x, g->GetAimX(0.0));
    EXPECT_EQ(y, g->GetAimY(0.0));
}

TEST_F(GaiaTest, BodiesRemovedUnderTheGaiaAreSkipped) {
    ENK_Gaia* g = SpawnGaia(7000, 30, 20);
    ASSERT_NE(g, nullptr);
    g->state = 1;
    g->actionCode = 0x5000;
    SetPoint3D(g->centre, 30.5, 30.5, 0.0);
    // Lets the chain rise first, so that bodies are removed while in use rather than still parked.
    Step(80);
    ASSERT_GE(Body(*g, 3)->posZ, 0.0) << "the chain is up";
    S().RemoveCharacter(Body(*g, 3));
    S().RemoveCharacter(Body(*g, 14));
    EXPECT_EQ(g->Part(3), nullptr);
    EXPECT_EQ(g->parts[3], nullptr);
    g->actionCode = 0;
    Step(150);
    S().RemoveCharacter(Body(*g, 9));
    EXPECT_EQ(g->Part(9), nullptr);
    g->actionCode = 0x36000;
    Step(150);
    EXPECT_EQ(S().characters[g->id], g);
    int bodies = 0;
    for (int k = 1; k <= 14; ++k) bodies += g->Part(k) ? 1 : 0;
    EXPECT_EQ(bodies, 11);
    // The Gaia removed first: its bodies forget it and stay still.
    S().RemoveCharacter(g);
    // The remaining bodies still get frames; they must not reach for the head that is gone.
    Step(20);
}
}  // namespace
}  // namespace testing_enemies
