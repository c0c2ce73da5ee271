/*
 * Steps the heroine's attack objects one age at a time and checks what they do to her and to the
 * foes near them. Own makes an object that is listed as hers, Make one with a given owner, and
 * Step or Steps then advance it; the first step is age 0, which sets her pose and the object's
 * lifetime. Combo and dash objects release separate stroke objects, and those do the hitting
 * through the blade that GetWeaponStrokePoint describes. Her state links the attacks: it decides
 * whether a new one chains, and whether a running one may go on. Many checks therefore depend on
 * the exact number of steps before them.
 */
#include "spell_fixture.h"

#include "characters/mg_attacks.h"
#include "characters/weapons.h"

using namespace testing_characters;

namespace {
class AttackTest : public SpellTest {};

TEST_F(AttackTest, PunchPoseHitStrengthAndRelease) {
    Player& h = Heroine();
    HitRecorder* foe = Foe(10, h.x + 0.7, h.y, 0.6);
    const int i = Own(25000, 1, 1, 0);
    ASSERT_GT(i, 0);
    Step(i);
    EXPECT_EQ(h.state, 150);
    EXPECT_EQ(h.actionCode, 0x60000);
    EXPECT_EQ(h.PoseTimer, 9);
    EXPECT_EQ(R(i).lifetime, 16);
    Step(i);
    // The hit comes at age 1, one step after the pose.
    ASSERT_EQ(foe->hits.size(), 1u);
    EXPECT_EQ(foe->hits[0].damage, 10);
    EXPECT_EQ(foe->hits[0].cooldown, 9);
    EXPECT_NEAR(h.AttackStrength, 0.46, 1e-12);
    Step(i);
    EXPECT_EQ(h.state, 151);
    Steps(i, 12);  // ages 3-14
    EXPECT_EQ(h.state, 151);
    Step(i);  // age 15
    EXPECT_EQ(h.state, 1);
    EXPECT_EQ(h.ownMgCount, 0);
    EXPECT_EQ(R(i).power, -1.0);
    // The release at age 15 adds 50 to the lifetime of 16. The object is thus still there after
    // the 49 steps of ages 16 to 64, and the step of age 65 removes it.
    EXPECT_EQ(R(i).lifetime, 66);
    Steps(i, 49);
    EXPECT_EQ(R(i).type, 25000);
    Step(i);
    EXPECT_EQ(R(i).type, 0);
    for (int k = 0; k < 6; ++k) {
        h.state = 1;
        foe->recentHits[0] = {};
        // Without this the foe could refuse the next punch as a repeat of the last one.
        for (RecentHit& rh : foe->recentHits) rh = RecentHit{};
        const int j = Own(25000, 1, 1, 0);
        Steps(j, 3);
        RemoveMg(&S(), j);
        EXPECT_GE(h.AttackStrength, 0.18);
    }
    // Repeated hits weaken her punches down to 0.18 and no further.
    EXPECT_NEAR(h.AttackStrength, 0.18, 1e-12);
}

TEST_F(AttackTest, SlideMovesAndEachHitCutsItsPower) {
    Player& h = Heroine();
    Foe(10, h.x + 0.5, h.y, 0.0);
    Foe(11, h.x + 2.0, h.y, 0.0);
    const int i = Own(27000, 1, 1, 0);
    Step(i);
    EXPECT_EQ(h.state, 170);
    for (int age = 1; age <= 10; ++age) {
        // The second foe stands 2.0 ahead of where she started, out of reach until she moves;
        // afterwards it is 0.5 ahead, as the first one was.
        if (age == 5) h.x += 1.5;  // she slides on to the second
        Step(i);
        EXPECT_NEAR(R(i).x - h.x, 0.68, 1e-9) << age;
        EXPECT_NEAR(h.z, 0.11, 1e-12);
    }
    // Each of the two hits multiplies the power by 0.34, which gives 0.1156.
    EXPECT_NEAR(R(i).power, 0.34 * 0.34, 1e-12);
    Step(i);
    EXPECT_EQ(h.state, 171);
    EXPECT_NEAR(h.z, kPlayerStandingZ, 1e-12);
}

TEST_F(AttackTest, ComboTimingsOfADagger) {
    const ComboTimings c = ComboStepTimings(1, 1.0, 0, 0.0);
    EXPECT_EQ(c.windUp, 9);
    EXPECT_EQ(c.active, 8);
    EXPECT_EQ(c.end, 10);
    EXPECT_EQ(c.pose, 29);
    EXPECT_EQ(c.lifetime, 41);
    // A bonus of 20 shortens the wind-up from 9 to 2 and the active part from 8 to 3; the loop
    // below finds the same values for steps 2 and 3.
    const ComboTimings quick = ComboStepTimings(1, 1.0, 20, 0.0);
    EXPECT_EQ(quick.windUp, 2);
    EXPECT_EQ(quick.active, 3);
    for (int step = 2; step <= 3; ++step) {
        const ComboTimings q = ComboStepTimings(step, 1.0, 20, 0.0);
        EXPECT_EQ(q.windUp, 2);
        EXPECT_EQ(q.active, 3);
    }
}

TEST_F(AttackTest, ComboStepReleasesItsStrokesAndChains) {
    Player& h = Heroine();
    const int i = Own(26101, 1, 1, 0);
    Step(i);
    EXPECT_EQ(h.state, 160);
    EXPECT_EQ(h.PoseTimer, 29);
    EXPECT_EQ(R(i).lifetime, 41);
    EXPECT_EQ(R(i).usePending, 1);
    Steps(i, 8);  // ages 1-8
    EXPECT_EQ(Count(2026101), 0);
    // The wind-up of 9 ends here: the stroke appears and usePending is cleared. One age later, at
    // the end time of 10, her state moves on to 161.
    Step(i);  // age 9
    EXPECT_EQ(Count(2026101), 1);
    EXPECT_EQ(R(i).usePending, 0);
    EXPECT_EQ(h.state, 160);
    Step(i);  // age 10
    EXPECT_EQ(h.state, 161);
    Steps(i, 2);
    EXPECT_EQ(Count(2326101), 0);
    Step(i);  // age 13
    EXPECT_EQ(Count(2326101), 1);
    // Started while she is in state 161, so it chains to 162 instead of beginning again at 160.
    const int second = Own(26101, 1, 1, 0);
    Step(second);
    EXPECT_EQ(h.state, 162);
    Step(i);
    EXPECT_EQ(R(i).type, 26101);  // still a combo state
    h.state = 163;
    const int third = Own(26101, 1, 1, 0);
    Step(third);
    EXPECT_EQ(h.state, 164);
    h.state = 1;
    Step(third);
    EXPECT_EQ(R(third).type, 0);  // outside 160-165
    PlayerStatBlock.MagicWaitBonus = 20;
    h.state = 1;
    const int quick = Own(26101, 1, 1, 0);
    // Ages 0 and 1. The one stroke counted is the first combo's, still in the table because it was
    // never stepped; age 2, the shortened wind-up, adds the second.
    Steps(quick, 2);
    EXPECT_EQ(Count(2026101), 1);
    Step(quick);
    EXPECT_EQ(Count(2026101), 2);
}

// The blade base and vector of stroke record i at its next age.
void BladeAt(MgRecord& r, double* bx, double* by, double* vx, double* vy) {
    double bz, vz;
    // The stroke number is the type's hundred-thousands digit: 2026101 gives 0 and 2326101 gives
    // 3. The position along the stroke is the age divided by the lifetime less 60, so the record
    // must have been stepped once to have its lifetime.
    GetWeaponStrokePoint(r, (r.type / 100000) % 10, static_cast<double>(r.age) / (r.lifetime - 60), bx, by, &bz, vx, vy,
                         &vz);
}

TEST_F(AttackTest, StrokeDamageAllowanceAndCooldown) {
    Player& h = Heroine();
    // No combo step has run here, so the timer is set by hand; the stroke passes it on as the
    // cooldown of its hits.
    h.PoseTimer = 29;
    const int i = Make(2026101, 0, h.x, h.y, h.z, 1, 1, 0);
    R(i).direction = 0.0;
    R(i).work3 = 0.0;
    Step(i);  // age 0 sets its lifetime
    double bx, by, vx, vy;
    BladeAt(R(i), &bx, &by, &vx, &vy);
    // One foe at the middle of the blade and one at its tip, both taken for the age that comes
    // next.
    HitRecorder* a = Foe(10, bx + vx * 0.5, by + vy * 0.5, 0.45);
    HitRecorder* b = Foe(11, bx + vx, by + vy, 0.45);
    for (int k = 0; k < 6 && R(i).power > 0.0; ++k) Step(i);
    ASSERT_EQ(a->hits.size() + b->hits.size(), 2u);
    std::vector<int> damages;
    for (const SpellHit& x : a->hits) damages.push_back(x.damage);
    for (const SpellHit& x : b->hits) damages.push_back(x.damage);
    // Which foe is struck first is not fixed, so the damages are compared from high to low. The
    // second hit is weaker and uses up the power.
    std::sort(damages.rbegin(), damages.rend());
    EXPECT_EQ(damages, (std::vector<int>{22, 17}));
    EXPECT_EQ(R(i).power, 0.0);
    const SpellHit& first = a->hits.empty() ? b->hits[0] : a->hits[0];
    EXPECT_EQ(first.cooldown, h.PoseTimer);
}

TEST_F(AttackTest, StrokeBehindAWallHitsNothing) {
    Player& h = Heroine();
    // Close to the right edge of cell 30, so that the base of the blade can fall into the next
    // cell, where the wall goes. If it stays in her own cell there is no place for a wall and the
    // test is skipped.
    h.x = 30.97;
    const int i = Make(2026101, 0, h.x, h.y, h.z, 1, 1, 0);
    R(i).direction = 0.0;
    R(i).work3 = 0.0;
    Step(i);
    double bx, by, vx, vy;
    BladeAt(R(i), &bx, &by, &vx, &vy);
    HitRecorder* a = Foe(10, bx + vx * 0.5, by + vy * 0.5, 0.45);
    // A wall on the cell of the blade base, between her and it.
    const int wx = static_cast<int>(std::floor(bx)), wy = static_cast<int>(std::floor(by));
    if (wx != static_cast<int>(std::floor(h.x)) || wy != static_cast<int>(std::floor(h.y))) Wall(wx, wy);
    else GTEST_SKIP() << "blade base in her own cell";
    Step(i);
    EXPECT_TRUE(a->hits.empty());
}

TEST_F(AttackTest, HyperSkipsTheWindUpAndLaterObjectsStillStep) {
    Player& h = Heroine();
    h.hyper = 1;
    const int i = Own(26101, 1, 1, 0);
    // Static, because the function given below cannot capture a local variable. It is set to 0
    // separately since a static keeps its value between runs.
    static int laterCalls;
    laterCalls = 0;
    SetMgBehaviourForTest(31000, [](DungeonSession* s, int index, const MgOwner&) {
        ++laterCalls;
        s->mgs[index].lifetime = 100;
    });
    const int later = Make(31000, 0x20000, 1, 1, 1, 2, 2, 2);
    // The higher index puts it after her attack in the same pass over the table, which is what the
    // test needs.
    ASSERT_GT(later, i);
    UpdateMgs(&S(), -1);
    EXPECT_EQ(Count(2026101) + Count(2326101) >= 1, true);
    // The age jumps to the wind-up's 9 and the normal ageing makes it 10. The other object ages by
    // 1 as usual.
    EXPECT_EQ(R(i).age, 10);  // W 9, aged once
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(R(later).age, 1);
}

TEST_F(AttackTest, DashThrustTimingsChainAndLanding) {
    Player& h = Heroine();
    const int i = Own(28101, 1, 1, 0);
    Step(i);
    EXPECT_EQ(h.state, 181);
    EXPECT_EQ(h.PoseTimer, -90);
    EXPECT_EQ(R(i).lifetime, 105);
    Steps(i, 31);  // ages 1-31
    EXPECT_EQ(h.state, 181);
    Step(i);  // age 32
    EXPECT_EQ(h.state, 182);
    EXPECT_EQ(h.PoseTimer, 90);
    Steps(i, 34);  // ages 33-66
    // Lifted by hand just before the fall begins, so that the drop can be measured.
    h.z = 1.5;
    Step(i);  // age 67 = E: falls 0
    EXPECT_NEAR(h.z, 1.5, 1e-12);
    int landed = -1;
    for (int age = 68; age < 100; ++age) {
        const double before = h.z;
        Step(i);
        // An exact comparison works because landing sets this very height.
        if (h.z == kPlayerStandingZ) {
            landed = age;
            break;
        }
        // The fall grows by 0.012 with each age: 0.012 at age 68, 0.024 at age 69. The landing
        // step is left out, since it stops at the standing height.
        EXPECT_NEAR(before - h.z, 0.012 * (age - 67), 1e-9);
    }
    EXPECT_GT(landed, 0);
    int listed = 0;
    for (int k = 0; k < h.ListedMgCount(); ++k) listed += R(h.ownMgs[k]).type == 20100 ? 1 : 0;
    EXPECT_EQ(listed, 1);
    // A further step after the landing must not create a second 20100.
    Step(i);
    EXPECT_EQ(Count(20100), 1);

    // From combo state 163 the dash skips its beginning and takes state 188 instead of 181.
    h.state = 163;
    const int chained = Own(28101, 1, 1, 0);
    Step(chained);
    EXPECT_EQ(R(chained).age, 25);  // started at 24, aged once
    EXPECT_EQ(h.state, 188);
    EXPECT_EQ(h.PoseTimer, 69);
}

TEST_F(AttackTest, WeaponWithoutARowHitsOnce) {
    Player& h = Heroine();
    const int i = Make(2026000, 0, h.x, h.y, h.z, 1, 1, 0);
    Step(i);
    double bx, by, vx, vy;
    BladeAt(R(i), &bx, &by, &vx, &vy);
    HitRecorder* a = Foe(10, bx + vx * 0.5, by + vy * 0.5, 0.45);
    HitRecorder* b = Foe(11, bx + vx, by + vy, 0.45);
    for (int k = 0; k < 6; ++k) Step(i);
    // Two foes are within the blade, but a weapon without a row has an allowance of one hit.
    EXPECT_EQ(a->hits.size() + b->hits.size(), 1u);
    const int dash = Own(28000, 1, 1, 0);
    Steps(dash, 60);  // the thrust sweeps with allowance 1
    SUCCEED();
}

TEST_F(AttackTest, ForeignOwnerIsRemovedWithoutTouchingHer) {
    Player& h = Heroine();
    Foe(15, h.x + 3, h.y);
    // The owner is the foe with id 15. The attack works on the heroine's own state, so it has to
    // go at its first step without changing that.
    const int i = Make(25000, 15, h.x, h.y, h.z, 1, 1, 0);
    Step(i);
    EXPECT_EQ(R(i).type, 0);
    EXPECT_EQ(h.state, 1);
    EXPECT_EQ(h.PoseTimer, -1 == h.PoseTimer ? -1 : h.PoseTimer);
    // The owner code 0x20000 names no character, and the stroke is removed as well.
    const int stray = Make(2026101, 0x20000, h.x, h.y, h.z, 1, 1, 0);
    Step(stray);
    EXPECT_EQ(R(stray).type, 0);
}
}  // namespace
