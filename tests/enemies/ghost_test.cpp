// The ghost: the bump, its spell choice, the first knockback frame, casts,
// crystals, warps, its defeat, drawing and map ring, and its searches at the
// edges (a failing warp high up, a ghost past the grid).
#include "characters/player.h"
#include "enemies/ghost_baketsu_fixture.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

// Puts a ghost into a chosen state and counter, runs it with a bare Behave or with Step, and
// checks its state, height, casts, effects and drawing. The heroine stands at her normal height,
// and Engaged gives a ghost that already has her as its target. Much of the ghost's behaviour is
// drawn at random, so several checks accept a group of states, such as 110 and 111. Tests that
// loop over cases with a new ghost for each remove the old one by hand, so that it can't affect
// the next.
class GhostTest : public GhostBaketsuTest {
protected:
    void SetUp() override {
        GhostBaketsuTest::SetUp();
        Heroine().z = kPlayerStandingZ;
    }
    // An engaged ghost at (x, y) drifting in `state`.
    ENK_ghost* Engaged(int id, double x, double y, int state = 110) {
        auto* g = Ghost(id, x, y);
        if (g) {
            g->state = state;
            // A counter of 5 starts the ghost in the middle of its state. Tests that need what
            // happens on count 0 set the counter back themselves.
            g->actionTimer = 5;
        }
        return g;
    }
    // Gives the first match in table order, or null. The pointer leads into the session's own
    // table, so it must be used before the table is cleared.
    const MgRecord* FindMg(int type) {
        for (const MgRecord& r : S().mgs) {
            if (r.type == type) return &r;
        }
        return nullptr;
    }
};

TEST_F(GhostTest, WalkingIntoAGhostDefeatsItAtOnceUnlessItHoldsItsGround) {
    struct Case {
        int id;
        int dir;
        int invulnerable;
        bool bumped;
    };
    // A bump needs a direction other than 0 in DirState[2] and a ghost that is not invulnerable.
    // 5003 is the kind that holds its ground, so the same walk leaves it alone.
    for (const Case& c : {Case{5000, 1, 0, true}, Case{5002, 3, 0, true}, Case{5000, 0, 0, false},
                          Case{5000, 1, 5, false}, Case{5003, 1, 0, false}}) {
        auto* g = Engaged(c.id, 30.8, 30.5);
        ASSERT_NE(g, nullptr);
        g->z = 1.1;
        g->invulnerable = c.invulnerable;
        Heroine().DirState[2] = c.dir;
        g->Behave(&S());
        EXPECT_EQ(g->state == -240, c.bumped) << c.id << " dir " << c.dir << " inv " << c.invulnerable;
        if (c.bumped) { EXPECT_EQ(g->actionCode, 0x90000) << "the defeat ran at once"; }
        S().RemoveCharacter(g);
    }
}

TEST_F(GhostTest, PickActionDrawsOnceAndAHealthyOrFreshGhostCastsTheCrystalMagic) {
    auto* g = Ghost(5000, 35.5, 30.5);
    ASSERT_NE(g, nullptr);
    struct Case {
        int hp;
        int counter;
    };
    // Either condition is enough for choice 0: full HP at counter 0 or 10, or a counter of -1 even
    // with HP at 10 or 50.
    for (const Case& c : {Case{100, 0}, Case{100, 10}, Case{10, -1}, Case{50, -1}}) {
        g->hp = c.hp;
        g->kindValue1 = c.counter;
        for (int k = 0; k < 50; ++k) {
            SetFixedRandomSeed(100 + k);
            SeedRandom();
            NextRandom();
            // The second number of the seeded sequence is noted, then the sequence is restarted.
            // If PickAction draws exactly once, the next draw gives this same number; drawing
            // twice or not at all would shift it.
            const uint32_t second = NextRandom();
            SeedRandom();
            EXPECT_EQ(g->PickAction(), 0) << c.hp << " " << c.counter;
            EXPECT_EQ(NextRandom(), second) << "one draw per call";
        }
    }
    g->hp = 10;
    g->kindValue1 = 10;
    // The result is used directly as an index, so another choice in PickAction would need a larger
    // array here.
    int picks[3] = {};
    for (int k = 0; k < 200; ++k) ++picks[g->PickAction()];
    EXPECT_GT(picks[2], 0);
    EXPECT_GT(picks[1], 0) << "10 is also divisible by 5";
}

TEST_F(GhostTest, TheFirstKnockbackFrameKeepsOrEndsTheGhost) {
    struct Case {
        int id;
        int hp;
        bool defeated;
    };
    // An HP of 0 or below doesn't end a plain 5000, which is put back to 1, while the mortal 5002
    // is defeated at 0. kDefeatedHp is the exception that ends the plain kinds too.
    for (const Case& c : {Case{5000, 0, false}, Case{5000, -30, false}, Case{5002, 0, true},
                          Case{5000, kDefeatedHp, true}, Case{5001, kDefeatedHp, true}}) {
        auto* g = Ghost(c.id, 36.5, 30.5);
        ASSERT_NE(g, nullptr);
        g->state = -200;
        // The decision falls on count 0 of the knockback, so the counter must start there.
        g->actionTimer = 0;
        g->actionCode = 0x20000;
        g->hp = c.hp;
        g->Behave(&S());
        if (c.defeated) {
            EXPECT_EQ(g->state, -240) << c.id << " " << c.hp;
        } else {
            EXPECT_EQ(g->hp, 1) << c.id << " " << c.hp;
            EXPECT_TRUE(g->state == -200 || g->state == -201) << g->state;
        }
        S().RemoveCharacter(g);
    }
}

TEST_F(GhostTest, ACastFiresOneDelayedCastOfItsSpell) {
    struct Case {
        int state;
        int inner;  // -1: the crystal-magic rule
        double power;
        bool aimed;
    };
    for (const Case& c : {Case{550, -1, 0.8, true}, Case{560, 19450, 120.0, false}, Case{570, 19000, 120.0, false}}) {
        // Emptied for each case, so that the one live spell counted below is this ghost's cast.
        ClearMgTable(&S());
        auto* g = Engaged(5000, 36.5, 30.5, c.state);
        ASSERT_NE(g, nullptr);
        g->actionTimer = 0;
        g->kindValue1 = 3;
        g->Behave(&S());
        EXPECT_EQ(g->kindValue1, 4);
        // The crystal magic depends on the ghost's slot: slot 10 gives (10 + 4) % 6 = 2 and so
        // 2200, and the next slot gives 2300.
        const int inner = c.inner >= 0 ? c.inner : 2000 + 100 * ((g->id + 4) % 6);
        // The inner spell is packed into the type number: 2200 gives 0x5000000 + 256 * 2200 + 45 =
        // 84449325.
        const MgRecord* m = FindMg(0x5000000 + 256 * inner + 45);
        ASSERT_NE(m, nullptr) << c.state;
        EXPECT_EQ(LiveMgs(), 1);
        EXPECT_NEAR(m->power, c.power, 1e-9) << c.state;
        if (c.aimed) {
            EXPECT_NEAR(m->targetX, g->GetAimX(0.0), 1e-9);
        } else {
            // The two spells that aren't aimed carry the fixed values 2.0 and 0.0 in their target
            // fields, whatever the heroine's position.
            EXPECT_DOUBLE_EQ(m->targetX, 2.0);
            EXPECT_DOUBLE_EQ(m->targetY, 0.0);
        }
        EXPECT_EQ(g->actionCode, 0x6000);
        S().RemoveCharacter(g);
    }
    ClearMgTable(&S());
    auto* cursed = Engaged(5000, 36.5, 30.5, 550);
    cursed->actionTimer = 0;
    cursed->kindValue1 = 0;
    cursed->statusTimers[kStatusCurse] = PlayFrame + kStatusStartOffset;
    cursed->Behave(&S());
    EXPECT_EQ(LiveMgs(), 0);
    // A cursed cast still counts, so kindValue1 goes up although no spell appears, and the ghost
    // drifts on in the same call.
    EXPECT_EQ(cursed->kindValue1, 1);
    EXPECT_TRUE(cursed->state == 110 || cursed->state == 111) << cursed->state;
}

TEST_F(GhostTest, AGhostDropsOntoACrystalTakesItAndRisesBack) {
    // Floor objects are indexed with x first, so this is cell (35, 30), right under the ghost
    // placed at (35.5, 30.5).
    S().floorObjects[35 * kFloorGridSize + 30] = 2150;
    auto* g = Engaged(5000, 35.5, 30.5, 111);
    ASSERT_NE(g, nullptr);
    g->actionTimer = 41;  // a stroke starts
    g->knockLift = -1.0;
    Step();
    ASSERT_EQ(g->state, 600);
    int took = -1, back = -1;
    double lowest = 10.0;
    for (int f = 1; f < 200 && back < 0; ++f) {
        Step();
        lowest = std::min(lowest, g->z);
        if (took < 0 && g->state == 601) {
            // Frame on which the ghost reaches the crystal: it is at 0.15 and the cell is emptied
            // in that same frame.
            took = f;
            EXPECT_DOUBLE_EQ(g->z, 0.15);
            EXPECT_EQ(S().floorObjects[35 * kFloorGridSize + 30], 0);
        }
        if (took >= 0 && g->state >= 110 && g->state < 200) back = f;
    }
    ASSERT_GT(took, 0);
    // The rise from the crystal back to a drifting state takes 40 frames, measured from the frame
    // of the taking.
    EXPECT_EQ(back - took, 40);
    EXPECT_DOUBLE_EQ(lowest, 0.15);
}

TEST_F(GhostTest, ACrystalEndingInOneWaitsForALoneGhostAndLeadsToAWarp) {
    S().floorObjects[35 * kFloorGridSize + 30] = 2151;
    auto* g = Engaged(5000, 35.5, 30.5, 111);
    auto* other = Ghost(5000, 37.5, 30.5);
    ASSERT_TRUE(g && other);
    // Two units away and idle: its mere presence within 4 keeps the first ghost from going for the
    // crystal.
    other->state = 0;
    g->actionTimer = 41;
    g->knockLift = -1.0;
    g->Behave(&S());
    EXPECT_NE(g->state, 600) << "another ghost is within 4";
    S().RemoveCharacter(other);
    // The refused try may have moved the ghost and changed its state, so all of it is set again.
    // The second try then differs in the missing neighbour.
    g->state = 111;
    g->x = 35.5;
    g->y = 30.5;
    g->actionTimer = 41;
    g->knockLift = -1.0;
    g->Behave(&S());
    ASSERT_EQ(g->state, 600);
    bool sawRise = false, warped = false;
    for (int f = 0; f < 200 && !warped; ++f) {
        Step();
        sawRise = sawRise || g->state == 602;
        // A crystal ending in 1 doesn't lead back to drifting: after the rise in 602 the ghost
        // goes on to 2005 or 105.
        warped = g->state == 2005 || g->state == 105;
    }
    EXPECT_TRUE(sawRise);
    EXPECT_TRUE(warped);
}

TEST_F(GhostTest, AWarpWhoseRingLiesOverWallsFailsInTheSameFrame) {
    // With wall on every cell the warp has nowhere to land, whichever points of its ring it tries.
    MakeFloor(60, 60, kCellPlainWall);
    auto* g = Engaged(5000, 33.5, 30.5, 2000);
    ASSERT_NE(g, nullptr);
    g->actionTimer = 0;
    g->ignoreWallNow = 1;
    Step();
    // One Step must bring the ghost from the warp state back to drifting, close to where it was
    // and without invulnerability left over from the attempt.
    EXPECT_TRUE(g->state == 110 || g->state == 111 || g->state == 115 || g->state == 116) << g->state;
    EXPECT_NEAR(g->x, 33.5, 0.5);
    EXPECT_EQ(g->invulnerable, 0);
}

TEST_F(GhostTest, TheDefeatLasts190FramesWithItsEffects) {
    auto* g = Engaged(5000, 36.5, 30.5);
    ASSERT_NE(g, nullptr);
    g->state = -240;
    g->actionTimer = 0;
    const int slot = g->id;
    int explosions = 0, f = 0;
    // The loop ends when the slot no longer holds this ghost. The slot number was copied
    // beforehand, so the condition compares pointers and doesn't read a ghost that has been
    // removed.
    for (; f < 400 && S().characters[slot] == g; ++f) {
        // Requests gives a running total, so an explosion shows as a rise across one Step.
        const int before = Requests("explode01");
        Step();
        explosions += Requests("explode01") > before ? 1 : 0;
        if (f == 0) {
            const MapEffect* mark = FindEffect(59002);
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->parameter, slot);
            ASSERT_NE(FindEffect(59001), nullptr);
            EXPECT_EQ(g->actionCode & ~0xFFF, 0x90000);
        }
        if (f == 2) { EXPECT_NE(FindEffect(59003), nullptr); }
    }
    EXPECT_EQ(f, 191) << "removed after frame 190";
    EXPECT_EQ(explosions, 9) << "frames 0, 20, ... 160";
}

TEST_F(GhostTest, DrawPicksTheFrameByTheTableAndRewindsLongCounts) {
    auto* g = Ghost(5000, 32.5, 30.5);
    ASSERT_NE(g, nullptr);
    // Made-up handles from 500 up let the draw log tell which picture was chosen; 508 means
    // picture 8.
    for (int k = 0; k < kGhostImageCount; ++k) GhostImages[k] = 500 + k;
    struct Case {
        int code;
        int image;  // -1: nothing drawn
        int mirror;
    };
    // The low 12 bits of a code count frames and the rest name the action. 0x0000 and 0x1000 share
    // picture 2 at count 12. Counts such as 2390 must come back below kFrameGuard without
    // disturbing the action bits.
    for (const Case& c : {Case{0x6000 | 20, 8, 0}, Case{0x4000 | 30, 20, 0}, Case{0x5000 | 7, 16, 0},
                          Case{0x0000 | 12, 2, 0}, Case{0x1000 | 12, 2, 1}, Case{0x20000 | 3, 21, 0},
                          Case{0x90000, -1, 0}, Case{0x1000 | 2390, 7, 1}, Case{0x6000 | 2400, 10, 0}}) {
        g->actionCode = c.code;
        kit::testing::StartDrawLog();
        g->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        if (c.image < 0) {
            EXPECT_TRUE(DrawLog().empty()) << std::hex << c.code;
        } else {
            ASSERT_FALSE(DrawLog().empty()) << std::hex << c.code;
            EXPECT_EQ(DrawLog()[0].handle, 500 + c.image) << std::hex << c.code;
        }
        EXPECT_LT(g->actionCode & 0xFFF, kFrameGuard);
        EXPECT_EQ(g->actionCode & ~0xFFF, c.code & ~0xFFF);
        kit::testing::ClearDrawLog();
    }
    // The handles were never real pictures, so the table goes back to -1, its mark for not loaded.
    for (int& h : GhostImages) h = -1;
}

TEST_F(GhostTest, TheMapRingHasTheScaledRadiusAndTheTargetColour) {
    auto* g = Ghost(5000, 10.0, 20.0);
    ASSERT_NE(g, nullptr);
    ResetEnemyState(&S());
    // The reset clears the enemies, so the pointer has to be taken again from a new ghost.
    g = Ghost(5000, 10.0, 20.0);
    ASSERT_NE(g, nullptr);
    g->x = 10.0;
    g->y = 20.0;
    const double scale = 8.0;
    // 1.24 * 8 = 9.92 is cut to 9, the radius in whole pixels.
    const int R = static_cast<int>(1.24 * scale);
    for (bool targeted : {true, false}) {
        g->target = targeted ? &Heroine() : nullptr;
        kit::testing::StartDrawLog();
        g->DrawMapMarker(100.0, 50.0, scale, 200);
        kit::testing::StopDrawLog();
        ASSERT_FALSE(DrawLog().empty());
        int minX = 100000, maxX = -100000, minY = 100000, maxY = -100000;
        for (const auto& call : DrawLog()) {
            if (call.ints.size() < 2) continue;
            EXPECT_EQ(call.colour & 0xFFFFFF, targeted ? 0xFF4600u : 0x0028FFu);
            // The logged numbers alternate x and y, so two steps at a time give the ring's corner
            // points and their outer bounds.
            for (size_t i = 0; i + 1 < call.ints.size(); i += 2) {
                minX = std::min(minX, call.ints[i]);
                maxX = std::max(maxX, call.ints[i]);
                minY = std::min(minY, call.ints[i + 1]);
                maxY = std::max(maxY, call.ints[i + 1]);
            }
        }
        EXPECT_NEAR((maxX - minX) / 2.0, R, 1.5);
        // The shared ring routine draws a circular band of the first radius;
        // the second (1.5 R) only sets its segment count.
        EXPECT_NEAR((maxY - minY) / 2.0, R, 1.5);
        kit::testing::ClearDrawLog();
    }
    kit::testing::StartDrawLog();
    // With 0 as the last argument nothing at all may be drawn.
    g->DrawMapMarker(100.0, 50.0, scale, 0);
    kit::testing::StopDrawLog();
    EXPECT_TRUE(DrawLog().empty());
    kit::testing::ClearDrawLog();
}

TEST_F(GhostTest, AHighGhostWhoseWarpsFailSinksOverFramesNotInOne) {
    Heroine().x = 4.5;
    Heroine().y = 4.5;
    auto* g = Engaged(5000, 30.5, 30.5, 110);
    ASSERT_NE(g, nullptr);
    g->target = nullptr;
    g->z = 40.0;
    Step();
    // The first frame may take off less than 0.1, so a failed warp doesn't drop the ghost at once.
    EXPECT_GT(g->z, 39.9);
    int n = 1;
    // Sinking from 40 to 5 within 1500 frames needs about 0.023 a frame on average, so the check
    // also catches a ghost that hangs in the air.
    for (; n < 1500 && g->z > 5.0; ++n) Step();
    EXPECT_LE(g->z, 5.0) << n;
}

TEST_F(GhostTest, AGhostPastTheGridEdgeFindsNoCrystalAndStaysSound) {
    // A crystal in cell (0, 0) is the bait: a search that turned a place outside the grid into
    // index 0 would find it and send the ghost to state 600.
    S().floorObjects[0] = 2150;
    auto* g = Engaged(5000, 30.5, 30.5, 111);
    ASSERT_NE(g, nullptr);
    for (double edge : {205.5, -12.5}) {
        g->x = edge;
        g->y = edge;
        // Camera and heroine move along with the ghost, so it stays close to both while it is off
        // the grid.
        FieldCamera.centreX = FieldCamera.centreY = edge;
        Heroine().x = Heroine().y = edge + 5.0;
        for (int f = 0; f < 300; ++f) {
            if (!S().characters[g->id]) break;
            Step();
            EXPECT_NE(g->state, 600);
            EXPECT_NE(g->state, 650);
        }
    }
}
}  // namespace
}  // namespace testing_enemies
