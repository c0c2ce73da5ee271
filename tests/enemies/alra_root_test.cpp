// The Alra's roots: orders become work, the travel, stabs on their rings,
// the seizing pair, holds far from and near the Alra, and a root alone.
#include "characters/mg_table.h"
#include "characters/player.h"
#include "enemies/alra_kai_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_enemies {
namespace {

// Drives single roots by hand: an order is written into a root's state, and Tick then stands in
// for the frame loop by calling Behave and raising the timer. The first tick turns an order into
// the work state one above it, and a finished root goes back to 101, waiting. The Alra itself is
// not ticked here, so it gives no orders of its own. Thrusts are read from the session's mg
// records, and a hit is either written into lastVictim or, in the last test, made by UpdateMgs.
class RootTest : public AlraKaiTest {
protected:
    void SetUp() override {
        AlraKaiTest::SetUp();
        alra_ = Alra(30.5, 14.5);
        ASSERT_NE(alra_, nullptr);
        alra_->target = &Heroine();
        alra_->state = 111;
        for (int i = 0; i < 8; ++i) {
            Root(*alra_, i)->target = &Heroine();
            Root(*alra_, i)->state = 101;
        }
        // Making the group may already have asked for sounds; clearing the counters lets a test
        // expect exactly one request.
        ClearRequests();
    }
    // Root `entry` given `order` at (x, y).
    ENK_AlraRoot* Ordered(int entry, int order, double x, double y) {
        ENK_AlraRoot* r = Root(*alra_, entry);
        r->x = x;
        r->y = y;
        r->state = order;
        // The order is taken up at timer 0, so a leftover timer would make the root miss its first
        // step.
        r->actionTimer = 0;
        return r;
    }
    // The timer rises after Behave, so the first tick after an order sees 0 and n ticks cover the
    // timers 0 to n - 1.
    void Tick(ENK_AlraRoot& r, int n = 1) {
        for (int i = 0; i < n; ++i) {
            r.Behave(&S());
            ++r.actionTimer;
        }
    }
    // Counts the spears of one owner. The optional outputs take the values of the last match and
    // stay unchanged when there is none.
    int Spears(int owner, double* power = nullptr, double* top = nullptr) {
        int n = 0;
        for (const MgRecord& m : S().mgs) {
            if (m.type != 10501 || m.ownerCode != owner) continue;
            ++n;
            if (power) *power = m.power;
            if (top) *top = m.targetZ;
        }
        return n;
    }
    ENK_Alra* alra_ = nullptr;
};

TEST_F(RootTest, AnOrderBecomesWorkAndTheTravelStopsAfterFiveAndAHalfCells) {
    ENK_AlraRoot* r = Ordered(0, 1001, 30.5, 22.5);  // 8 cells from her
    Tick(*r);
    EXPECT_EQ(r->state, 1002);
    // The length of the travel is chosen on the first tick and kept in kindValue1, between 30 and
    // 189 frames.
    EXPECT_GE(r->kindValue1, 30);
    EXPECT_LT(r->kindValue1, 190);
    EXPECT_NEAR(r->facing, 0.25, 1e-9);
    const int frames = r->kindValue1;
    double fastest = 0, last = r->y;
    // One tick is already spent, so this loop makes up the rest of the travel and no more.
    for (int t = 1; t < frames; ++t) {
        Tick(*r);
        fastest = std::max(fastest, r->y - last);
        last = r->y;
    }
    EXPECT_NEAR(r->y - 22.5, 5.5, 0.01);
    // A sine-shaped speed that covers 5.5 cells in n frames has its peak at pi * 5.5 / (2n). For
    // 110 frames that is about 0.079 cells per frame.
    EXPECT_NEAR(fastest, 3.14159265358979 * 5.5 / (2.0 * frames), 1e-3) << "the sine profile";
}

TEST_F(RootTest, EachRingStabsAtItsDistanceFromHer) {
    for (int g = 1; g <= 8; ++g) {
        // Ring g is ordered by 101 + 10g, from 111 to 181, and each ring gets a root of its own.
        ENK_AlraRoot* r = Ordered(g - 1, 101 + 10 * g, 30.5, 30.5);  // right under her
        Tick(*r);
        ASSERT_EQ(r->state, 102 + 10 * g);
        // The landing point follows from the direction, here in radians, and the distance stored
        // on the first tick, so the travel need not be played.
        const double px = r->x + r->knockLift * std::cos(r->knockDirection);
        const double py = r->y + r->knockLift * std::sin(r->knockDirection);
        // Ring 3 lies at 0.45 * 3 + 0.6 = 1.95 cells and ring 4 at 0.7 * 4 + 0.6 = 3.4. Ring 8
        // would need 6.2, which the longest travel cuts to 5.5; that holds because the root starts
        // right under her.
        const double d = (0.45 + (g >= 4 ? 0.25 : 0.0)) * g + 0.6;
        EXPECT_NEAR(std::hypot(px - r->GetAimX(0.0), py - r->GetAimY(0.0)), std::min(d, 5.5), 1e-4) << g;
    }
}

TEST_F(RootTest, AStabThrustsItsSpearAndReturnsToWaiting) {
    ENK_AlraRoot* r = Ordered(0, 111, 30.5, 27.5);
    Tick(*r);
    const int frames = r->kindValue1;
    // Together with the first tick this uses up the travel; the tick after it is the arrival, from
    // which the frames below are counted.
    Tick(*r, frames - 1);
    EXPECT_EQ(Spears(r->id), 0);
    Tick(*r);
    EXPECT_EQ(r->actionCode, 0x1000);
    // Frames 1 to 14 are the warning; the spear comes on frame 15.
    Tick(*r, 14);
    EXPECT_EQ(Spears(r->id), 0);
    Tick(*r);
    double power = 0, top = 0;
    EXPECT_EQ(Spears(r->id, &power, &top), 1);
    EXPECT_DOUBLE_EQ(power, 73.0);
    EXPECT_DOUBLE_EQ(top, 3.0);
    EXPECT_EQ(r->actionCode, 0x2000);
    EXPECT_EQ(Entry(kAlraOpenStemSound), 1);
    EXPECT_EQ(Effects(217), 1);
    // This leads to frame 43, where the spear goes back. Seven more give frame 50, the last one at
    // work.
    Tick(*r, 28);
    EXPECT_EQ(r->actionCode, 0x3000);
    Tick(*r, 7);
    EXPECT_EQ(r->state, 1 + 111);
    Tick(*r);
    EXPECT_EQ(r->state, 101) << "51 frames after arrival";
    EXPECT_EQ(r->actionCode, 0);
}

TEST_F(RootTest, TheSeizingPairStandsEitherSideOfHerAndOneHitHolds) {
    Heroine().y = 26.5;
    ENK_AlraRoot* a = Ordered(0, 2001, 28.0, 25.0);
    ENK_AlraRoot* b = Ordered(1, 2011, 33.0, 25.5);
    // Both roots are ticked in turn, as in a real frame, so that each meets the other in an
    // up-to-date place.
    for (int t = 0; t <= 40; ++t) {
        Tick(*a);
        Tick(*b);
    }
    // They end about half a cell to either side of her, facing each other: 0.0 looks toward
    // greater x, 0.5 toward smaller x.
    EXPECT_NEAR(b->x - a->x, 0.994, 0.02);
    EXPECT_NEAR(a->y, b->y, 0.02);
    EXPECT_DOUBLE_EQ(a->facing, 0.0);
    EXPECT_DOUBLE_EQ(b->facing, 0.5);
    Tick(*a, 15);
    Tick(*b, 15);
    // The mask removes the frame in the low bits and keeps the action with its 0x10000 hand bit.
    EXPECT_EQ(b->actionCode & ~0xFFF, 0x15000);
    Tick(*a, 22);
    Tick(*b, 22);
    double power = 0, top = 0;
    EXPECT_EQ(Spears(a->id, &power, &top), 1);
    EXPECT_DOUBLE_EQ(power, 33.0);
    EXPECT_DOUBLE_EQ(top, 1.6);
    // Both roots are told that they hit her. The first is ticked first and takes the grab, so the
    // second finds her already held.
    a->lastVictim = &Heroine();
    b->lastVictim = &Heroine();
    Tick(*a);
    Tick(*b);
    // A held heroine's state is -1000 minus the holder's id, which tells who has her.
    EXPECT_EQ(Heroine().state, -1000 - a->id);
    EXPECT_EQ(Heroine().GrabStrength, 170);
    EXPECT_EQ(a->HoldTimer, 3);
    EXPECT_LT(b->HoldTimer, 0) << "the second grab is refused";
    EXPECT_EQ(Requests("hitpress"), 1);
    EXPECT_EQ(alra_->links->counter, 1) << "held far from the Alra";
}

TEST_F(RootTest, FarFromTheAlraItBitesNearItDrags) {
    for (bool near : {false, true}) {
        // The Alra stands at y 14.5, so 17.5 is 3 cells away and 24.5 is 10.
        const double y = near ? 17.5 : 24.5;
        Heroine().x = 30.5;
        Heroine().y = y;
        // The pair starts in the work states 2002 and 2012 with no travel and the timer at 40,
        // which skips the approach.
        ENK_AlraRoot* a = Ordered(0, 2002, 30.0, y);
        ENK_AlraRoot* b = Ordered(1, 2012, 31.0, y);
        a->kindValue1 = b->kindValue1 = 0;
        a->actionTimer = b->actionTimer = 40;
        a->lastVictim = &Heroine();
        Tick(*a);
        ASSERT_EQ(Heroine().state, -1000 - a->id);
        EXPECT_EQ(alra_->links->counter, near ? 20 : 1);
        EXPECT_EQ(a->actionCode, near ? 0x7000 : 0x6000);
        const int hp = Heroine().hp;
        std::vector<int> bites;
        int lastHp = hp;
        const double startY = a->y;
        const int partnerCode = b->actionCode;
        for (int s = 0; s < 160; ++s) {
            Tick(*a);
            Tick(*b);
            if (Heroine().hp < lastHp) bites.push_back(s);
            lastHp = Heroine().hp;
            EXPECT_EQ(b->actionCode & ~0xFFF, near ? 0x17000 : 0x16000);
        }
        (void)partnerCode;
        EXPECT_EQ(Spears(b->id), 0) << "the partner never stabs";
        if (near) {
            EXPECT_TRUE(bites.empty());
            // The hold pulls her 0.012 cells per frame, so 160 frames make 1.92 cells toward
            // smaller y.
            EXPECT_NEAR(startY - a->y, 160 * 0.012, 0.05) << "dragged toward the Alra";
        } else {
            ASSERT_GE(bites.size(), 3u);
            for (size_t i = 1; i < bites.size(); ++i) {
                EXPECT_GE(bites[i] - bites[i - 1], 30);
                EXPECT_LE(bites[i] - bites[i - 1], 39);
            }
            EXPECT_DOUBLE_EQ(a->y, startY) << "not dragged";
        }
        // She is let go from her side; the holder notices on its next tick and clears the shared
        // counter, and within 61 more both roots wait again.
        Heroine().ReleaseGrab(&S());
        Tick(*a);
        EXPECT_EQ(alra_->links->counter, 0) << "she escaped";
        Tick(*a, 61);
        Tick(*b, 61);
        EXPECT_EQ(a->state, 101);
        EXPECT_EQ(b->state, 101);
        // The bites of the far round cost her health, so it is refilled before the near round.
        Heroine().hp = Heroine().maxHp;
    }
}

TEST_F(RootTest, ARootWithoutAParentDiesOnItsFirstStep) {
    RemoveAllEnemies(&S());
    auto* r = SpawnKind<ENK_AlraRoot>(6120, 40.5, 40.5);
    ASSERT_NE(r, nullptr);
    // The slot is remembered because the root may be gone by the end of the loop, and only the
    // table is looked at then.
    const int slot = r->id;
    Step();
    EXPECT_LE(r->hp, 0);
    for (int f = 0; f < 200 && S().characters[slot]; ++f) Step();
    EXPECT_EQ(S().characters[slot], nullptr);
}
TEST_F(RootTest, TheSeizingSpearHitsHerAndTheNextStepHoldsHer) {
    Heroine().y = 26.5;
    // She has to stand at normal height and be open to hits, since here the spear must really
    // strike her.
    Heroine().z = kPlayerStandingZ;
    Heroine().invulnerable = 0;
    ENK_AlraRoot* a = Ordered(0, 2001, 28.0, 25.0);
    ENK_AlraRoot* b = Ordered(1, 2011, 33.0, 25.5);
    // These 78 ticks, timers 0 to 77, bring the pair to the frame of the thrust.
    for (int t = 0; t <= 40 + 37; ++t) {
        Tick(*a);
        Tick(*b);
    }
    ASSERT_EQ(Spears(a->id), 1);
    const int hp = Heroine().hp;
    UpdateMgs(&S(), -1);  // the spear strikes in the frame it is thrust
    EXPECT_LT(Heroine().hp, hp);
    EXPECT_EQ(a->lastVictim, &Heroine());
    Tick(*a);
    Tick(*b);
    EXPECT_EQ(Heroine().state, -1000 - a->id);
}

}  // namespace
}  // namespace testing_enemies
