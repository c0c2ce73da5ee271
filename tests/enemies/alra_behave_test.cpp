// The Alra's behaviour: wake-up, watching and bursts, the root scheduler,
// taking and eating the heroine, the stem cycle, the sway and its defeat.
#include "core/angle.h"
#include "enemies/alra_kai_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_enemies {
namespace {

// Angles here are in turns, where 1.0 is a full circle; this factor converts between turns and
// radians.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// Tick runs the Alra's Behave without running its parts or the heroine, so they keep the state a
// test gives them unless the Alra itself changes it.
class AlraTest : public AlraKaiTest {
protected:
    // The timer starts at 0 and earlier requests are dropped, so step and sound counts begin here.
    // Null means the fixture made no Alra, which the tests check first.
    ENK_Alra* Awake(int state = 101) {
        ENK_Alra* a = Alra();
        if (!a) return nullptr;
        a->target = &Heroine();
        a->state = state;
        a->actionTimer = 0;
        ClearRequests();
        return a;
    }
    // One behaviour step with the timer the frame loop keeps.
    bool Tick(ENK_Alra& a, int n = 1) {
        bool r = false;
        for (int i = 0; i < n; ++i) {
            // The timer goes up after the step, so a state set with timer 0 sees 0 first, and n
            // steps cover 0 to n - 1 while that state lasts.
            r = a.Behave(&S());
            ++a.actionTimer;
        }
        return r;
    }
    void AllRootsWaiting(ENK_Alra& a) {
        for (int i = 0; i < 8; ++i)
            if (Enemy* r = Part(a, i)) r->state = 101;
    }
    std::vector<const MgRecord*> Shots(int type) {
        std::vector<const MgRecord*> out;
        for (const MgRecord& r : S().mgs)
            if (r.type == type) out.push_back(&r);
        return out;
    }
    // The heroine held by root `entry` (its grab), the stage set to `stage`.
    void HeldByRoot(ENK_Alra& a, int entry, int stage) {
        Enemy* r = Part(a, entry);
        ASSERT_TRUE(Heroine().BeGrabbed(&S(), r, 170, 0x21000, false));
        a.links->counter = stage;
    }
};

TEST_F(AlraTest, TheWakeUpOpensItAndStartsTheFirstWatch) {
    ENK_Alra* a = Awake();
    ASSERT_NE(a, nullptr);
    Tick(*a);
    EXPECT_EQ(a->actionCode, 0x1000);
    EXPECT_EQ(Entry(kAlraLeaf0Sound), 1);
    Tick(*a, 20);
    EXPECT_EQ(Entry(kAlraVoice0), 1);
    // Counting steps from 0, the calls up to here cover 0 to 124; step 125 opens it and step 140
    // ends the wake-up.
    Tick(*a, 104);
    EXPECT_EQ(a->actionCode, 0x1000);
    Tick(*a);
    EXPECT_EQ(a->actionCode, 0x2000);
    EXPECT_EQ(Entry(kAlraOpenSound), 1);
    Tick(*a, 14);
    EXPECT_EQ(a->state, 101);
    Tick(*a);
    EXPECT_EQ(a->actionCode, 0x3000);
    EXPECT_EQ(a->state, 110);
    const MapEffect* shake = FindEffect(3010);
    ASSERT_NE(shake, nullptr);
    EXPECT_DOUBLE_EQ(shake->x, 9.0);
    EXPECT_DOUBLE_EQ(shake->y, 9.0);
    EXPECT_EQ(shake->parameter, 15);
    const MapEffect* glow = FindEffect(53080);
    ASSERT_NE(glow, nullptr);
    EXPECT_DOUBLE_EQ(glow->height, 1.8);
    EXPECT_EQ(glow->parameter, a->id);
    // The behaviour must leave -1 when it changes state, because Tick adds one afterwards. State
    // 110 then starts from 0 and its voice comes on step 15.
    EXPECT_EQ(a->actionTimer, 0);
    Tick(*a, 15);
    EXPECT_EQ(Entry(kAlraVoice0 + 1), 0);
    Tick(*a);
    EXPECT_EQ(Entry(kAlraVoice0 + 1), 1);
}

TEST_F(AlraTest, AfterWatchingItFiresFourBurstsAtTheScatteredAimPoint) {
    ENK_Alra* a = Awake(111);
    ASSERT_NE(a, nullptr);
    const double x = a->x, y = a->y;
    Tick(*a, 180);
    EXPECT_EQ(a->state, 111);
    Tick(*a);
    EXPECT_EQ(a->state, 200);
    Tick(*a);
    EXPECT_EQ(a->actionCode, 0x6000);
    EXPECT_EQ(Entry(kAlraChargeSound), 1);
    Tick(*a, 20);
    EXPECT_EQ(Entry(kAlraVoice0 + 3), 1);
    Tick(*a, 19);
    EXPECT_TRUE(Shots(15030).empty());
    const int listed = a->ListedMgCount();
    double tx[4], ty[4];
    // The expected points are read before the firing step, so they use the state that step starts
    // from. The x arguments are 0.2, 1.89, 2.88 and 3.87, the y arguments 0.2, 0.91, 1.62 and
    // 2.33.
    for (int i = 0; i < 4; ++i) {
        tx[i] = a->GetAimX(0.2 + 0.99 * i + (i > 0 ? 0.7 : 0.0));
        ty[i] = a->GetAimY(0.2 + 0.71 * i);
    }
    Tick(*a);
    const auto shots = Shots(15030);
    ASSERT_EQ(shots.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shots[i]->ownerCode, a->id + 0x20000);
        EXPECT_DOUBLE_EQ(shots[i]->power, 1.0);
        EXPECT_NEAR(shots[i]->targetX, tx[i], 1e-9) << i;
        EXPECT_NEAR(shots[i]->targetY, ty[i], 1e-9) << i;
        EXPECT_DOUBLE_EQ(shots[i]->targetZ, 0.75);
    }
    EXPECT_EQ(a->ListedMgCount(), listed) << "not listed";
    EXPECT_EQ(Requests("throwbomb"), 1);
    EXPECT_EQ(a->state, 111);
    EXPECT_EQ(a->actionCode, 0x7000);
    EXPECT_EQ(a->x, x);
    EXPECT_EQ(a->y, y);
}

TEST_F(AlraTest, TheDrawingEndsTheOpeningAndTheBurstPose) {
    ENK_Alra* a = Awake(111);
    ASSERT_NE(a, nullptr);
    // The low twelve bits count within a pose. The opening ends at 60 and the burst pose at 45; 62
    // and 47 show that a count already past the limit ends it too.
    const struct {
        int code, after;
    } cases[] = {{0x3000 | 59, 0x3000 | 59}, {0x3000 | 60, 0x5000}, {0x3000 | 62, 0x5000},
                 {0x7000 | 44, 0x7000 | 44}, {0x7000 | 45, 0x5000}, {0x7000 | 47, 0x5000}};
    for (const auto& c : cases) {
        a->actionCode = c.code;
        a->Draw(&S(), 0);
        EXPECT_EQ(a->actionCode, c.after) << std::hex << c.code;
    }
}

TEST_F(AlraTest, WhileARootDragsHerNoBurstStarts) {
    ENK_Alra* a = Awake(111);
    ASSERT_NE(a, nullptr);
    HeldByRoot(*a, 0, 1);
    // A free watch turns into a burst on its 181st step, so here the hold is what keeps it back.
    // The wait is not lost: once the stage is 0, the next step enters state 200.
    Tick(*a, 400);
    EXPECT_EQ(a->state, 111);
    EXPECT_TRUE(Shots(15030).empty());
    Heroine().ReleaseGrab(&S());
    Tick(*a);
    EXPECT_EQ(a->links->counter, 0) << "she escaped: the stage returns to 0";
    Tick(*a);
    EXPECT_EQ(a->state, 200);
}

TEST_F(AlraTest, TheSchedulerOrdersEveryFifteenStepsWhenNoRootIsBusy) {
    ENK_Alra* a = Awake(111);
    ASSERT_NE(a, nullptr);
    // Every root far from her.
    for (int i = 0; i < 8; ++i) Part(*a, i)->y = a->y - 0.5;
    int rounds = 0;
    for (int s = 0; s < 45; ++s) {
        // The roots do not run here, so ordered ones would stay busy and block the next order;
        // putting them back to 101 plays the part of their finishing.
        AllRootsWaiting(*a);
        const int before = a->RootRound;
        Tick(*a);
        if (a->RootRound != before) {
            ++rounds;
            EXPECT_EQ(s % 15, 0) << s;
            for (int i = 0; i < 8; ++i) {
                // Root 0 gets 1001 in even rounds; otherwise root i gets 111 + 10 * i, so root 5
                // gets 161.
                const int want = i == 0 && before % 2 == 0 ? 1001 : 111 + 10 * i;
                EXPECT_EQ(Part(*a, i)->state, want) << i;
            }
        }
    }
    EXPECT_EQ(rounds, 3);
    AllRootsWaiting(*a);
    Part(*a, 5)->state = 112;
    // Zero makes the scheduler due on the next step, so the wait between orders cannot be what
    // leaves root 0 at 101.
    a->kindValue1 = 0;
    Tick(*a);
    EXPECT_EQ(a->RootRound, 4) << "one busy root blocks every order";
    EXPECT_EQ(Part(*a, 0)->state, 101);
}

TEST_F(AlraTest, NearRootsSeizeTheRestStabAroundHer) {
    // Seizing takes two near roots: in table order they get 2001 and 2011, even when root 0 is due
    // for 1001. A third near one, root 4 in the first case, gets 141 and not its usual 151. A
    // single near root changes nothing.
    const struct {
        std::vector<int> near;
        int round;
        std::vector<int> want;
    } cases[] = {
        {{1, 3, 4}, 3, {111, 2001, 131, 2011, 141, 161, 171, 181}},
        {{0, 2}, 2, {2001, 121, 2011, 141, 151, 161, 171, 181}},
        {{2}, 2, {1001, 121, 131, 141, 151, 161, 171, 181}},
    };
    for (const auto& c : cases) {
        ENK_Alra* a = Awake(111);
        ASSERT_NE(a, nullptr);
        for (int i = 0; i < 8; ++i) {
            Enemy* r = Part(*a, i);
            const bool n = std::find(c.near.begin(), c.near.end(), i) != c.near.end();
            r->x = Heroine().x + (n ? 1.0 : 6.0);
            r->y = Heroine().y;
            r->state = 101;
        }
        a->RootRound = c.round;
        a->kindValue1 = 0;
        Tick(*a);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(Part(*a, i)->state, c.want[i]) << i;
        EXPECT_EQ(a->RootRound, c.round + 1);
        RemoveAllEnemies(&S());
    }
}

TEST_F(AlraTest, ItTakesHerFromTheRootAndEatsHer) {
    ENK_Alra* a = Awake(111);
    ASSERT_NE(a, nullptr);
    const double ax = a->x, ay = a->y;
    Heroine().x = a->x;
    Heroine().y = a->y + 0.3;
    Heroine().z = a->radius - Heroine().radius;
    HeldByRoot(*a, 0, 20);
    Tick(*a);
    EXPECT_EQ(a->state, 1000);
    EXPECT_EQ(a->actionCode, 0x5000);
    EXPECT_EQ(Entry(kAlraVoice0 + 4) + Entry(kAlraVoice0 + 5), 1);
    EXPECT_NEAR(a->facing, 0.25, 1e-9);
    Tick(*a, 51);
    EXPECT_EQ(a->state, 1000) << "not before step 52";
    Tick(*a);
    EXPECT_EQ(a->state, 1001);
    // A held heroine's state is -1000 minus the holder's id, so this shows the hold has passed
    // from the root to the Alra.
    EXPECT_EQ(Heroine().state, -1000 - a->id);
    EXPECT_EQ(Heroine().GrabStrength, 290);
    EXPECT_EQ(a->actionCode, 0x10000);
    EXPECT_EQ(a->links->counter, 0);
    EXPECT_EQ(Requests("hitpress"), 1);
    EXPECT_EQ(Requests("hit_sword00"), 1);
    EXPECT_EQ(Entry(kAlraVoice0 + 2), 1);
    a->hp = a->maxHp - 5;
    // SeenHp follows hp so that this drop is not taken for a hit; lowering hp alone starts the
    // hurt reaction.
    a->SeenHp = a->hp;
    std::vector<int> bites;
    int lastHp = Heroine().hp;
    for (int s = 0; s < 100; ++s) {
        Tick(*a);
        ASSERT_EQ(Heroine().state, -1000 - a->id) << s;
        if (Heroine().hp < lastHp) {
            EXPECT_GT(lastHp - Heroine().hp, 0) << s;
            bites.push_back(s);
            if (bites.size() == 1) {
                // A bite heals 12. Here 5 are missing, so the gain stops at the maximum; then 20
                // are taken and the second bite leaves it 8 short.
                EXPECT_EQ(a->hp, a->maxHp) << "healed, held to the maximum";
                EXPECT_EQ(a->state, 1002);
                EXPECT_TRUE(Heroine().StatusRuns(kStatusPoison));
                a->hp -= 20;
                a->SeenHp = a->hp;
            }
            if (bites.size() == 2) { EXPECT_EQ(a->hp, a->maxHp - 8); }
        }
        lastHp = Heroine().hp;
        EXPECT_DOUBLE_EQ(Heroine().z, 6.4);
    }
    ASSERT_GE(bites.size(), 4u);
    for (size_t i = 1; i < bites.size(); ++i) {
        EXPECT_GE(bites[i] - bites[i - 1], 24);
        EXPECT_LE(bites[i] - bites[i - 1], 25);
    }
    EXPECT_GT(Entry(kAlraEat1Sound), 0);
    // Bites come at most 25 steps apart, so 30 steps are sure to hold one, and 10 hit points do
    // not outlast it.
    Heroine().hp = 10;
    Tick(*a, 30);
    EXPECT_EQ(a->state, 111) << "a killing bite ends the meal";
    EXPECT_EQ(a->actionCode & ~0xFFF, 0x3000);
    EXPECT_EQ(a->x, ax);
    EXPECT_EQ(a->y, ay);
}

TEST_F(AlraTest, WithNoRootHoldingHerItGivesUpEveryHundredTwentySteps) {
    ENK_Alra* a = Awake(1000);
    ASSERT_NE(a, nullptr);
    a->links->counter = 20;  // she is free and far away
    Tick(*a, 119);
    EXPECT_EQ(a->state, 1000);
    Tick(*a);
    EXPECT_EQ(a->links->counter, 0);
    EXPECT_EQ(a->state, 111);
}

TEST_F(AlraTest, TheStemCycleTurnsAndFiresFourVolleys) {
    ENK_Alra* a = Awake(111);
    ASSERT_NE(a, nullptr);
    a->links->counter = 1;  // no bursts meanwhile
    // Her state is written directly, so she counts as held by root 0. Were she free, the stage
    // would fall back to 0 and bursts could start.
    Heroine().state = -1000 - Part(*a, 0)->id;
    std::vector<int> volleys;
    for (int t = 0; t < 359; ++t) {
        ASSERT_EQ(a->kindValue2, t);
        const double before = a->StemAngle;
        // Before each step the stem is put a quarter turn off its aim. It then has further to go
        // than one step allows, and the change measured is its full rate: 0.002 turns up to step
        // 169, 0.0008 from 170.
        a->StemAngle = WrapTurn(a->GetAimAngle(0.0) + 0.25);
        const double start = a->StemAngle;
        const size_t shots = Shots(15061).size();
        Tick(*a);
        EXPECT_NEAR(std::fabs(TurnDifference(start, a->StemAngle)), t < 170 ? 0.002 : 0.0008, 1e-12) << t;
        if (Shots(15061).size() != shots) {
            volleys.push_back(t);
            EXPECT_EQ(Shots(15061).size() - shots, 3u);
        }
        if (t == 155) { EXPECT_EQ(a->FlowerAction, 0x6000); }
        (void)before;
    }
    // Volleys are 22 steps apart from 170 on, and the count wraps after 358, so 359 steps bring it
    // back to 0.
    EXPECT_EQ(volleys, (std::vector<int>{170, 192, 214, 236}));
    EXPECT_EQ(a->kindValue2, 0);
    EXPECT_EQ(a->FlowerAction, 0x5000);
    const auto shots = Shots(15061);
    for (const MgRecord* r : shots) {
        EXPECT_EQ(r->ownerCode, a->id);
        EXPECT_DOUBLE_EQ(r->power, 23.0);
    }
}

TEST_F(AlraTest, AVolleyFansOutFromTheStemAndCursedItFiresNothing) {
    for (bool cursed : {false, true}) {
        ENK_Alra* a = Awake(111);
        ASSERT_NE(a, nullptr);
        a->kindValue2 = 170;
        if (cursed) a->StartStatus(kStatusCurse);
        a->StemAngle = 0.0;
        // The stem turns during this step too, yet the fan must match the angle from before it to
        // 1e-6. The shots go out at -0.065, 0 and 0.065 turns, about 23.4 degrees apart.
        const double stem = a->StemAngle;
        Tick(*a);
        const auto shots = Shots(15061);
        if (cursed) {
            EXPECT_TRUE(shots.empty());
            EXPECT_NE(a->StemAngle, stem) << "the stem still turns";
        } else {
            ASSERT_EQ(shots.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                const double turn = std::atan2(shots[i]->targetY - a->y, shots[i]->targetX - a->x) / kTwoPi;
                EXPECT_NEAR(turn, stem + (i - 1) * 0.065, 1e-6) << i;
            }
            EXPECT_EQ(a->ListedMgCount(), 3);
        }
        ClearMgTable(&S());
        RemoveAllEnemies(&S());
    }
}

TEST_F(AlraTest, TheCycleHoldsWhileItSeizesOrEats) {
    ENK_Alra* a = Awake(111);
    ASSERT_NE(a, nullptr);
    a->kindValue2 = 160;
    a->links->counter = 20;
    Heroine().state = -1000 - Part(*a, 0)->id;
    Tick(*a, 20);
    EXPECT_EQ(a->state, 1000);
    // Twenty steps run but the count stops at 168, two short of the first volley. After the meal
    // the steps at 168 and 169 fire nothing and the one at 170 does.
    EXPECT_EQ(a->kindValue2, 168) << "held while a root brings her";
    a->state = 1002;
    Heroine().state = 1;
    Heroine().x = a->x;
    Heroine().y = a->y;
    ASSERT_TRUE(Heroine().BeGrabbed(&S(), a, 290, 0x99000, true));
    a->links->counter = 0;
    Tick(*a, 20);
    EXPECT_EQ(a->state, 1002);
    EXPECT_EQ(a->kindValue2, 168) << "held while it eats";
    Heroine().ReleaseGrab(&S());
    Heroine().x = a->x;
    Heroine().y = a->y + 9;
    const size_t before = Shots(15061).size();
    Tick(*a);
    EXPECT_EQ(a->state, 111);
    Tick(*a);
    EXPECT_EQ(Shots(15061).size(), before);
    Tick(*a);
    EXPECT_EQ(Shots(15061).size(), before + 3) << "two steps after the meal";
}

TEST_F(AlraTest, TheSwayFollowsTheActionAndTheHurt) {
    ENK_Alra* a = Awake(111);
    ASSERT_NE(a, nullptr);
    const struct {
        int code;
        double f, amp;
    } cases[] = {{0x1000, 2.2, 0.028}, {0x3000, 2.2, 0.028}, {0x5000, 1.0, 0.015}, {0x6000, 1.0, 0.015},
                 {0x2000, 0.0, 0.0}};
    for (const auto& c : cases) {
        for (bool hurt : {false, true}) {
            a->state = -230;  // only the hurt check and the sway run
            a->actionCode = c.code;
            a->SwayFrame = 17;
            a->HurtTimer = hurt ? 5 : 0;
            a->Behave(&S());
            // Being hurt makes the sway slower and wider. With code 0x5000 at frame 17 the angle
            // is about 0.0747 when calm and 0.1274 when hurt. It is taken from the frame count
            // before that goes up to 18.
            const double f = c.f * (hurt ? 0.4 : 1.0), amp = c.amp * (hurt ? 1.4 : 1.0);
            EXPECT_NEAR(a->SwayAngle, kTwoPi * amp * std::cos(kTwoPi * 17 * f / 163.0), 1e-5)
                << std::hex << c.code << hurt;
            EXPECT_EQ(a->SwayFrame, 18);
        }
    }
    a->state = 111;
    a->actionCode = 0x5000;
    a->HurtTimer = 0;
    // SeenHp stays behind here, so the loss counts as a hit. The timer reads 19 after that step
    // and reaches 0 after 19 more.
    a->hp -= 30;
    ClearRequests();
    Tick(*a);
    EXPECT_EQ(a->HurtTimer, 19);
    EXPECT_EQ(Entry(kAlraLeaf1Sound), 1);
    EXPECT_EQ(Entry(kAlraVoice0 + 6), 1);
    Tick(*a, 19);
    EXPECT_EQ(a->HurtTimer, 0);
}

TEST_F(AlraTest, AtNoHitPointsItDiesWithItsPartsAndIsRemoved) {
    ENK_Alra* a = Awake(111);
    ASSERT_NE(a, nullptr);
    const int slot = a->id;
    std::vector<Enemy*> parts;
    for (int i = 0; i < 12; ++i) parts.push_back(Part(*a, i));
    const double x = a->x, y = a->y;
    a->hp = 0;
    Step();
    ASSERT_EQ(a->state, -240);
    EXPECT_TRUE(a->defeatHandled);
    for (Enemy* p : parts) EXPECT_LE(p->hp, 0);
    EXPECT_EQ(Entry(kAlraVoice0 + 7), 1);
    EXPECT_EQ(a->actionCode & ~0xFFF, 0x90000);
    EXPECT_EQ(a->FlowerAction, 0x90000);
    const MapEffect* overlay = FindEffect(3721);
    EXPECT_TRUE(!overlay || overlay->endFlag) << "the overlay is finished";
    const MapEffect* after = FindEffect(3722);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->parameter, 60);
    int explosions = 0, booms = 0;
    for (int f = 1; f < 200 && S().characters[slot] == a; ++f) {
        const int before = Requests("explode01");
        Step();
        // Once the slot no longer holds it, the old pointer must not be read, so the loop leaves
        // before the checks below.
        if (S().characters[slot] != a) {
            EXPECT_EQ(f, 150);
            break;
        }
        booms += Requests("explode01") > before ? 1 : 0;
        EXPECT_GE(a->hitEffectTimer, 1) << f;
        EXPECT_LE(a->hitEffectTimer, 161) << f;
        if (a->actionTimer == 66) { EXPECT_EQ(a->actionCode & ~0xFFF, 0x91000); }
        EXPECT_EQ(a->x, x);
        EXPECT_EQ(a->y, y);
        (void)explosions;
    }
    // The loop can also run out with the Alra still in its slot, and this check catches that.
    EXPECT_EQ(S().characters[slot], nullptr);
    EXPECT_GE(booms, 6);
}
}  // namespace
}  // namespace testing_enemies
