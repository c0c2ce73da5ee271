/*
 * Drives single spell records one update at a time and checks where they move, what they hit and
 * which effects they leave. Each test places a record with Make, advances it with Step or Steps
 * and reads it back through R(i), while characters added with Foe log the blows they take. A type
 * of 0 is the sign that a record has ended, so values of a live record have to be read before the
 * step that ends it.
 */
#include "spell_fixture.h"

#include "town/options.h"

using namespace testing_characters;

namespace {
class SpellEffectTest : public SpellTest {};

TEST_F(SpellEffectTest, FireballSpeedsUp) {
    const int i = Make(4000, 0x10000, 10.5, 30.5, 1.0, 50.5, 30.5, 1.0);
    Step(i);
    for (int age = 1; age < 20; ++age) {
        const double x = R(i).x;
        Step(i);
        // The move grows by 0.006 a frame: 0.006 at age 1, 0.06 at age 10, 0.114 at age 19. Age 0
        // is stepped before the loop because this rule is checked from age 1 on.
        EXPECT_NEAR(R(i).x - x, 0.006 * age, 1e-9);
    }
}

TEST_F(SpellEffectTest, FireballPointBlankAtAWallExplodesOnItsFirstMove) {
    Wall(31, 30);
    // The ball starts 0.0005 short of the wall's edge at x 31, so the age 1 move of 0.006 is
    // enough to cross it, while the age 0 update must leave it alive.
    const int i = Make(4000, 0x10000, 30.9995, 30.5, 1.0, 40.5, 30.5, 1.0);
    Step(i);
    EXPECT_EQ(R(i).type, 4000);
    Step(i);
    EXPECT_EQ(R(i).type, 0);
    EXPECT_EQ(Effects(22010), 1);
}

TEST_F(SpellEffectTest, FireballStrikeLiftAndSplash) {
    HitRecorder* a = Foe(10, 31.6, 30.5, 0.7);
    HitRecorder* b = Foe(11, 31.6, 31.6, 0.7);
    const int i = Make(4000, 0, 31.5, 30.5, 1.0, 40.5, 30.5, 1.0);
    Step(i);
    ASSERT_EQ(a->hits.size(), 1u);
    EXPECT_EQ(a->hits[0].damage, 210);
    EXPECT_NEAR(a->hits[0].lift, 0.21, 1e-9);
    ASSERT_EQ(b->hits.size(), 1u);
    // The second character stands 1.1 cells beside the struck one, and the splash may do no more
    // than 40% of the direct 210, which is 84.
    EXPECT_LE(b->hits[0].damage, 84);
}

TEST_F(SpellEffectTest, FireColumnsHopLoseAndFan) {
    const int scroll = Own(2020, 40, 30.5, 0);
    Steps(scroll, 31);
    std::vector<int> columns;
    // Record 0 is passed over. The columns are gathered in table order, and the fan check below
    // takes the first of them as its zero.
    for (int k = 1; k < kMgCount; ++k) {
        if (R(k).type == 4020) columns.push_back(k);
    }
    ASSERT_EQ(columns.size(), 4u);
    // A column's targetX holds its heading in turns, so the four point 0, 0.25, 0.5 and 0.75 of a
    // turn from the first.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(R(columns[k]).targetX - R(columns[0]).targetX, k / 4.0, 1e-9);
    const int c = columns[0];
    const double x0 = R(c).x, y0 = R(c).y;
    Step(c);  // age 0: the first hop
    EXPECT_NEAR(std::hypot(R(c).x - x0, R(c).y - y0), 0.6, 1e-9);
    // Ages 1 to 4 must not move the column; the next 0.6 hop comes on age 5 and brings the
    // distance to 1.2.
    Steps(c, 4);
    EXPECT_NEAR(std::hypot(R(c).x - x0, R(c).y - y0), 0.6, 1e-9);
    Step(c);
    EXPECT_NEAR(std::hypot(R(c).x - x0, R(c).y - y0), 1.2, 1e-9);

    const int hot = Make(4020, 0, 30.5, 30.5, 0, 0.0, 0, 0);
    Foe(10, 31.3, 30.5, 0.0);
    Step(hot);
    EXPECT_NEAR(R(hot).power, 0.9, 1e-12);
    // A hop of 0.6 along heading 0 leads from x 20.9 to 21.5, inside the wall's cell.
    const int blocked = Make(4020, 0, 20.9, 10.5, 0, 0.0, 0, 0);
    Wall(21, 10);
    Step(blocked);
    EXPECT_NEAR(R(blocked).power, 0.65, 1e-12);
}

TEST_F(SpellEffectTest, IceFlowerLingersThroughWallsEvery16Frames) {
    HitRecorder* a = Foe(10, 32.5, 30.5, 0.0);
    Wall(31, 30);
    const int i = Make(4120, 0, 30.5, 30.5, 0.0, 0, 0, 0);
    for (int age = 0; age < 80; ++age) Step(i);
    ASSERT_GE(a->hits.size(), 2u);
    EXPECT_EQ(a->hits[0].age, 36);
    // The second hit comes 16 frames after the first (36 + 16 = 52), although the wall at x 31
    // stands between the flower and its victim.
    EXPECT_EQ(a->hits[1].age, 52);
}

TEST_F(SpellEffectTest, BossRockComesDownAfter59Steps) {
    const int i = Make(4305, 0x30000 + 10, 10.5, 10.5, 2.0, 30.5, 10.5, 0.0);
    Step(i);  // five steps on age 0, then one a frame
    // After the first update targetX and targetY hold the move per step and no longer a point. The
    // 20 cells to the target are split over 59 steps: 5 on age 0 and 54 in the next updates.
    const double speed = std::hypot(R(i).targetX, R(i).targetY);
    EXPECT_NEAR(speed, 20.0 / 59.0, 1e-9);
    EXPECT_NEAR(speed, 0.339, 0.0005);
    Steps(i, 54);
    ASSERT_EQ(R(i).type, 4305);
    EXPECT_NEAR(R(i).x, 30.5, 1e-9);  // over the target after 59 steps
    EXPECT_NEAR(R(i).z, 0.0, 0.01);
    Step(i);
    EXPECT_EQ(R(i).type, 0);
}

TEST_F(SpellEffectTest, PlainRockOnTheFloorHurtsNobodyUpgradedHurtsAround) {
    HitRecorder* a = Foe(10, 21.8, 30.5, -1.3);  // level with the rocks
    const int plain = Make(4300, 0, 20.5, 30.5, -1.0, 20.5, 30.5, -5.0);
    Steps(plain, 3);
    EXPECT_EQ(R(plain).type, 0);
    EXPECT_TRUE(a->hits.empty());
    // Same place, same victim 1.3 cells away. The plain rock is gone and has hit nothing by now,
    // so the one hit counted below belongs to this rock.
    const int up = Make(4310, 0, 20.5, 30.5, -1.0, 20.5, 30.5, -5.0);
    Steps(up, 3);
    EXPECT_EQ(R(up).type, 0);
    EXPECT_EQ(a->hits.size(), 1u);
}

TEST_F(SpellEffectTest, CrackLifetimeHitsAndReducedEffects) {
    const int i = Make(4320, 0, 30.5, 30.5, 0.0, 145.0, 30.0, 0.0);
    Step(i);
    EXPECT_EQ(R(i).lifetime, 205);
    Steps(i, 143);  // ages 1-143
    // Put down just before age 144, so its single hit can only come from that frame; the next ten
    // updates, ages 145 to 154, must spare the newcomer beside it.
    HitRecorder* late = Foe(10, 30.5, 30.5, 0.0);
    Step(i);  // age 144
    EXPECT_EQ(late->hits.size(), 1u);
    HitRecorder* later = Foe(11, 30.6, 30.5, 0.0);
    Steps(i, 10);
    EXPECT_TRUE(later->hits.empty());
    EffectsReduced = 1;
    // Old effects go first, so that whatever the search below finds was made by the second crack
    // under EffectsReduced.
    S().mapEffects[0] = {};
    ClearMapEffects(&S(), false);
    const int re = Make(4320, 0, 20.5, 30.5, 0.0, 145.0, 30.0, 0.0);
    Step(re);
    const MapEffect* e216 = nullptr;
    for (const MapEffect& e : S().mapEffects) {
        if (e.type == 216 || e.type == 202) {
            e216 = &e;
            EXPECT_EQ(e.parameter, 10);
        }
    }
    EXPECT_NE(e216, nullptr);
    EffectsReduced = 0;
}

TEST_F(SpellEffectTest, PassiveBeamHitsNobodyPiercingRayHitsThroughWalls) {
    HitRecorder* a = Foe(10, 33.5, 30.5, 0.75);
    const int beam = Make(4440, 0, 30.5, 30.5, 1.0, 0.0, 0.0, 10.0);
    Step(beam);
    EXPECT_TRUE(a->hits.empty());
    // The wall is inside the traces' length of 10 (30.5 to 40.5) and behind both characters, so it
    // cannot shield either of them.
    Wall(35, 30);
    HitRecorder* b = Foe(11, 34.6, 30.5, 0.75);
    const int odd = Make(4441, 0, 30.5, 30.5, 1.0, 0.0, 0.0, 10.0);
    Step(odd);
    EXPECT_EQ(a->hits.size(), 1u);  // stops at the first character
    EXPECT_TRUE(b->hits.empty());
    const int ray = Make(18001, 0, 30.5, 30.5, 1.0, 0.0, 0.0, 10.0);
    Step(ray);
    // The hit log adds up over the test: one hit from the 4441 beam and one from the ray, which
    // goes on to the second character.
    EXPECT_EQ(a->hits.size(), 2u);
    EXPECT_EQ(b->hits.size(), 1u);
    EXPECT_GE(R(ray).targetZ, 10.0);  // the wall held its head, the length ran on
    Step(ray);
    EXPECT_EQ(R(ray).type, 0);
}

TEST_F(SpellEffectTest, TracesAreCappedAt256Steps) {
    const int ray = Make(18001, 0, 30.5, 30.5, 1.0, 0.0, 0.0, 1e9);
    Step(ray);
    // A length of 1e9 would take over a billion steps of 0.7; the cap ends the trace at 256 × 0.7
    // = 179.2. The bolt below steps by 0.65 and stops by 166.4.
    EXPECT_NEAR(R(ray).targetZ, 256 * 0.7, 1e-6);
    const int bolt = Make(4220, 0, 30.5, 30.5, 1.0, 1e9, 30.5, 1.0);
    Step(bolt);
    EXPECT_LE(std::hypot(R(bolt).targetX - 30.5, R(bolt).targetY - 30.5), 256 * 0.65 + 1e-6);
}
}  // namespace
