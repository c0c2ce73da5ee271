// The witch and her rod: appearing, casting, flights, the fling and the rod
// that is never hurt.
#include "enemies/kind_fixture.h"
#include "enemies/witch.h"
#include "enemies/witch_rod.h"
#include "kit/testing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_enemies {
namespace {
using kit::testing::DrawLog;

// Both rod kinds, 440 and 441, share this text. The 999 hit points are the value the first test
// finds again in the witch's link entry.
constexpr const char* kRod = "maxhp 999\nr 10\nignorewall 1\nignorecs 1\ninfl 0\nfout_stoptime0 10\n";

// Puts a witch and the rod linked to her on the test map, forces a state, band and timer, runs
// either whole frames with Step or a single Behave, then reads positions, sound requests, map
// effects and cast records. The rod sits in link entry 0, and many tests place it by hand above
// the floor (state 150) so that a cast can start from it. Sound and cast tables keep what earlier
// calls left, so tests clear them just before the call they measure; effects are compared as
// totals or as differences.
class WitchTest : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        WriteEnemy(400, "maxhp 220\natk 40 20 20\nr 14\ninfl 7\ninfl2 12\nfin_stoptime0 10\nfout_stoptime0 10\n");
        WriteEnemy(401, "maxhp 180\natk 150 0 0\nr 14\ninfl 7\ninfl2 12\nfin_stoptime0 10\n");
        WriteEnemy(440, kRod);
        WriteEnemy(441, kRod);
    }
    void TearDown() override {
        // The tests put made-up handles into this global table; -1 takes them out again so that
        // none reaches a later test.
        for (int& h : WitchImages[0]) h = -1;
        KindTest::TearDown();
    }
    // Gives null when the spawn is refused, which happens when no slot is left for the rod.
    ENK_witch* Witch(int id = 400, double x = 36.5) { return SpawnKind<ENK_witch>(id, x, 30.5); }
    static ENK_witchrod* RodOf(ENK_witch* w) {
        // Null for a null witch, for one without links, and for an entry 0 that is empty or holds
        // another class, so one ASSERT covers these cases.
        return w && w->links ? dynamic_cast<ENK_witchrod*>(w->links->entries[0].part) : nullptr;
    }
    int Effects(int type) {
        int n = 0;
        for (const MapEffect& e : S().mapEffects) n += e.type == type ? 1 : 0;
        return n;
    }
    static int Requested(int first, int last) {
        int n = 0;
        // Counts sounds rather than requests: one asked for twice still adds 1, and an empty table
        // slot adds 0. The range includes both ends.
        for (int e = first; e <= last; ++e) n += SoundObjectTable[e] && SoundObjectTable[e]->requestCount ? 1 : 0;
        return n;
    }
    static void ClearRequests() {
        for (StActiveSound* s : SoundObjectTable)
            if (s) s->requestCount = 0;
    }
    // A hovering witch about to decide.
    void Deciding(ENK_witch* w) {
        w->target = &Heroine();
        w->state = 101;
        w->actionCode = 0x5000;
        // High enough that the next call makes her choose: the tests that use this helper expect a
        // cast or a flight after a single Step or Behave. Tests of plain hovering overwrite it
        // with low values.
        w->actionTimer = 65;
        w->z = 0.9;
    }
    std::vector<int> CastTypes() {
        std::vector<int> types;
        // Keeps table order and filters by type range, so records of other kinds left by the same
        // frame do not disturb the count.
        for (const MgRecord& r : S().mgs)
            if (r.type >= 0x5000000 && r.type <= 0x5FFFFFF) types.push_back(r.type);
        return types;
    }
};

TEST_F(WitchTest, SheSpawnsHerRodUnderTheFloorAndIsRefusedWithoutIt) {
    auto* w = Witch();
    ASSERT_NE(w, nullptr);
    auto* rod = RodOf(w);
    ASSERT_NE(rod, nullptr);
    EXPECT_EQ(rod->stats->ownerId, 440);
    EXPECT_EQ(rod->parent, w);
    EXPECT_NEAR(std::hypot(rod->x - 36.5, rod->y - 30.5), 1.8, 1e-4);
    EXPECT_DOUBLE_EQ(rod->z, -150.0);
    EXPECT_EQ(w->links->entries[0].dieWithParent, 1);
    EXPECT_EQ(w->links->entries[0].lastHp, 999) << "its hit points are shared";
    EXPECT_EQ(rod->invulnerable, -1) << "placing it keeps it unhurtable";
    RemoveAllEnemies(&S());
    // No slot left for the rod: every one but the witch's is taken.
    for (int id = 11; id < kSessionCharacterCount; ++id) Add(id, 5.5, 5.5);
    // Taken after the slots are filled, so that the refused spawn must bring the count back to
    // exactly this number.
    const int before = SysState.LiveEnemyCount;
    EXPECT_EQ(Witch(), nullptr);
    EXPECT_EQ(SysState.LiveEnemyCount, before) << "neither stays";
    // Slot 10 was the free one. It must be empty again, or a witch without a rod would stay
    // behind.
    EXPECT_EQ(S().characters[10], nullptr);
}

TEST_F(WitchTest, EngagedSheRisesOutOfHerHatAndHerRodBurstsOutOfTheFloor) {
    // Handles 500 to 528 make the image loads unnecessary: the draw log only has to tell which
    // handle was used.
    for (int i = 0; i < 29; ++i) WitchImages[0][i] = 500 + i;
    auto* w = Witch();
    ASSERT_NE(w, nullptr);
    auto* rod = RodOf(w);
    w->target = &Heroine();
    w->state = 100;
    // Together with state 100 this starts her from the beginning of the rise, still in band 0.
    w->actionTimer = -1;
    int rodDrawnBelow = 0;
    bool rodOut = false, appearSound = false;
    double lift = 0.0;
    // The limit of 400 frames ends the loop if she never reaches the hovering band; the
    // expectations after it then fail instead of the test hanging.
    for (int f = 0; f < 400 && ActionBand(*w) != 0x5000; ++f) {
        kit::testing::StartDrawLog();
        rod->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        // Checked before Step, so z is still the height at which the rod was just drawn. Any
        // logged draw at a negative height counts against it.
        if (rod->z < 0.0) rodDrawnBelow += static_cast<int>(DrawLog().size());
        kit::testing::ClearDrawLog();
        Step();
        // Latched, because the loop runs on long after the frame that asks for the sound.
        appearSound = appearSound || (SoundObjectTable[33] && SoundObjectTable[33]->requestCount);
        // Keeps the last lift seen in band 0. Being at most 37 there and above 37 at the end shows
        // that passing 37 is what takes her out of the band.
        if (ActionBand(*w) == 0) lift = w->HatLift;
        // Looks at the first frame above the floor alone, so the burst effect and its sound must
        // come on that very frame and not merely at some time.
        if (!rodOut && rod->z > 0.0) {
            rodOut = true;
            EXPECT_EQ(Effects(201), 1) << "it bursts out of the floor";
            EXPECT_TRUE(SoundObjectTable[34]->requestCount);
        }
    }
    EXPECT_TRUE(appearSound);
    EXPECT_LE(lift, 37.0);
    EXPECT_GT(w->HatLift, 37.0);
    EXPECT_EQ(Requested(16, 17), 1) << "a laugh";
    EXPECT_EQ(Effects(50440), 1) << "the rod marked its spot";
    EXPECT_TRUE(rodOut);
    EXPECT_EQ(rodDrawnBelow, 0);
    // The body fades in over 60 frames of band 0x1000.
    for (int c : {30, 60, 90}) {
        w->actionCode = 0x1000 + c;
        kit::testing::StartDrawLog();
        w->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        ASSERT_EQ(DrawLog().size(), 2u) << "the body, then the hat";
        // 30 gives 7650 / 60 = 127 by whole-number division, 60 gives 255, and 90 gives 382, held
        // to 255.
        EXPECT_EQ(DrawLog()[0].strength, std::min(255, c * 255 / 60)) << c;
        kit::testing::ClearDrawLog();
    }
}

TEST_F(WitchTest, WithoutHerTargetSheSinksIntoTheHatAndTheRodSinksWithHer) {
    auto* w = Witch();
    auto* rod = RodOf(w);
    ASSERT_NE(rod, nullptr);
    Deciding(w);
    w->HatLift = 37.0;
    rod->state = 150;
    rod->z = 1.0;
    // Heroine and witch are now about 40 apart, so that the witch does not simply take her as
    // target again.
    Heroine().x = 5.5;
    Heroine().y = 5.5;
    w->target = nullptr;
    w->state = 0;
    w->actionTimer = 0;
    // The rod's depth and the hat's lift are compared exactly, so both must end on their resting
    // values; her own height need only come close to 0.
    const int n = StepUntil([&] { return rod->z == -150.0 && w->HatLift == 0.0 && w->z < 0.01; }, 600);
    ASSERT_LT(n, 600) << rod->z << " " << rod->state << " " << w->state << " " << w->HatLift << " " << w->z << " "
                      << (w->target != nullptr) << " " << rod->actionTimer;
    EXPECT_EQ(ActionBand(*w), 0);
    EXPECT_EQ(Effects(201), 1);
    EXPECT_EQ(Effects(221), 1);
}

TEST_F(WitchTest, Witch400CastsHerThreeSpellsInTurnThroughTheRod) {
    auto* w = Witch();
    auto* rod = RodOf(w);
    ASSERT_NE(rod, nullptr);
    rod->state = 150;
    rod->z = 2.0;
    // Takes chance out of the decision: with 1.0 the cast is certain, and the test does not depend
    // on the random numbers.
    w->KindDb->CastChance = 1.0;
    std::vector<int> types;
    // Four casts for three spells, so that the last one shows the turn starting over.
    for (int cast = 0; cast < 4; ++cast) {
        ClearMgTable(&S());
        ClearRequests();
        Deciding(w);
        // Read before Step because the rod also moves in that frame. The tolerances of 0.2 and 0.3
        // below leave room for this one step.
        const double rx = rod->x, ry = rod->y, rz = rod->z;
        Step();
        ASSERT_EQ(ActionBand(*w), 0x10000) << cast;
        const auto now = CastTypes();
        ASSERT_EQ(now.size(), 1u) << cast;
        types.push_back(now[0]);
        for (const MgRecord& r : S().mgs) {
            if (r.type != now[0]) continue;
            EXPECT_EQ(r.ownerCode, rod->id) << "the rod casts";
            EXPECT_NEAR(r.x, rx, 0.2);
            EXPECT_NEAR(r.y, ry, 0.2);
            EXPECT_NEAR(r.z, rz + rod->stats->radius, 0.3);
            EXPECT_DOUBLE_EQ(r.targetX, 3.0);
            EXPECT_DOUBLE_EQ(r.targetY, 0.0);
        }
        EXPECT_EQ(Requested(18, 21), 1) << "a voice of the first four";
        EXPECT_EQ(Requested(22, 24) + Requested(16, 17), 0) << "never a laugh";
    }
    // A type is 0x5000000 plus a number times 256 plus a low byte: 19000 × 256 + 71 = 4864071. The
    // numbers run 19000, 19400, 19401 and then 19000 again.
    EXPECT_EQ(types, (std::vector<int>{0x5000000 + 19000 * 256 + 71, 0x5000000 + 19400 * 256 + 71,
                                       0x5000000 + 19401 * 256 + 71, 0x5000000 + 19000 * 256 + 71}));
    // Meanwhile the rod flies above her and spins.
    const double f0 = rod->facing;
    Step(30);
    // 30 frames of 0.09 make 2.7, compared without wrapping: facing keeps growing past 1.
    EXPECT_NEAR(rod->facing - f0, 30 * 0.09, 1e-9);
    EXPECT_NEAR(rod->z, w->z + 4.1, 0.6);
    ASSERT_LT(StepUntil([&] { return ActionBand(*w) == 0x5000; }, 100), 100);
    EXPECT_EQ(w->state, 100) << "a cast of 70 frames ends with a rest";
}

TEST_F(WitchTest, Witch401AlwaysCasts2200AtTheRodsAimAndNeverWithoutARod) {
    auto* w = Witch(401);
    auto* rod = RodOf(w);
    ASSERT_NE(rod, nullptr);
    rod->state = 150;
    rod->z = 2.0;
    // The expected aim below is read from the rod, so the rod needs a target of its own besides
    // the witch's.
    rod->target = &Heroine();
    w->KindDb->CastChance = 1.0;
    // Two casts in a row must give the same type, unlike the turn of spells that witch 400 keeps.
    for (int cast = 0; cast < 2; ++cast) {
        ClearMgTable(&S());
        ClearRequests();
        Deciding(w);
        Step();
        const auto now = CastTypes();
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0], 0x5000000 + 2200 * 256 + 81);
        for (const MgRecord& r : S().mgs) {
            if (r.type != now[0]) continue;
            EXPECT_NEAR(r.targetX, rod->GetAimX(0.0), 0.3);
            EXPECT_DOUBLE_EQ(r.power, 1.5);
        }
        EXPECT_EQ(Requested(18, 24), 1);
        EXPECT_EQ(Requested(16, 17), 0);
    }
    // The rod gone: no cast, no voice, a new wait.
    w->links->entries[0] = LinkEntry{};
    // The tie is cut at both ends: the witch no longer finds the rod and the rod no longer finds
    // her. CastChance is still 1.0, so what stops the cast is the missing rod.
    rod->parent = nullptr;
    ClearMgTable(&S());
    ClearRequests();
    Deciding(w);
    // Behave on her alone, not Step, which would also run the rod that has just lost its parent.
    w->Behave(&S());
    EXPECT_TRUE(CastTypes().empty());
    EXPECT_EQ(Requested(0, kSoundObjectTableSize - 1), 0);
    EXPECT_EQ(ActionBand(*w), 0x5000);
    EXPECT_EQ(w->actionTimer, 0);
}

TEST_F(WitchTest, HerFlightGoesToTheFarthestCirclePointAndEndsAfterSixteenBumps) {
    auto* w = Witch();
    ASSERT_NE(w, nullptr);
    Deciding(w);
    w->x = 31.5;  // near her: she flies
    ClearRequests();
    w->Behave(&S());
    ASSERT_EQ(ActionBand(*w), 0x3000);
    EXPECT_EQ(w->radius, 0.0);
    EXPECT_EQ(w->invulnerable, 30);
    EXPECT_EQ(w->actionTimer, 100);
    EXPECT_TRUE(SoundObjectTable[32]->requestCount);
    const double ax = w->GetAimX(0.0), ay = w->GetAimY(0.0);
    // During a flight the two knock fields hold the x and y of the circle's centre.
    const double cx = w->knockDirection, cy = w->knockLift, r = w->CircleRadius;
    EXPECT_NEAR(std::hypot(cx - ax, cy - ay), 2.4, 1e-4);
    double best = 0.0;
    for (int i = 0; i < 40; ++i)
        best = std::max(best, std::hypot(cx + r * std::cos(2 * M_PI * i / 40) - ax, cy + r * std::sin(2 * M_PI * i / 40) - ay));
    // Her goal must be as far from the aim point as the best of 40 points spaced evenly round the
    // circle.
    EXPECT_NEAR(std::hypot(w->DestX - ax, w->DestY - ay), best, 1e-4);
    // The farthest point lies straight behind the centre, at 2.4 + r. The tolerance covers the
    // case where that spot falls between two of the 40 points.
    EXPECT_NEAR(best, 2.4 + r, 0.05);
    // Bumping every frame: band 0x4000 after 16, then at most 16 more.
    int calls = 0;
    while (ActionBand(*w) == 0x3000 && calls < 100) {
        // Set before each call so that it sees a contact, while the goal is moved across the
        // circle from her: she cannot arrive, and bumps alone end the flight.
        w->contact = 7;
        w->DestX = cx + r * std::cos(std::atan2(w->y - cy, w->x - cx) + M_PI);  // always far
        w->DestY = cy + r * std::sin(std::atan2(w->y - cy, w->x - cx) + M_PI);
        w->Behave(&S());
        ++calls;
    }
    EXPECT_EQ(calls, 16);
    // The flight had set the radius to 0 and made her invulnerable for 30; both must be undone
    // when it ends, or she would stay untouchable.
    EXPECT_DOUBLE_EQ(w->radius, w->KindDb->radius);
    EXPECT_EQ(w->invulnerable, 0);
    calls = 0;
    bool ended = false;
    while (!ended && calls < 100) {
        ended = w->Behave(&S());
        ++calls;
    }
    EXPECT_LE(calls, 16);
    EXPECT_EQ(ActionBand(*w), 0x5000);
}

TEST_F(WitchTest, KnockedBackSheFleesBeyondAndFlungSheLandsAndRecoversHigher) {
    for (int i = 0; i < 29; ++i) WitchImages[0][i] = 500 + i;
    auto* w = Witch();
    ASSERT_NE(w, nullptr);
    w->target = &Heroine();
    w->state = 101;
    w->actionCode = 0x20000 + 30;
    w->actionTimer = 0;
    w->Behave(&S());
    EXPECT_EQ(ActionBand(*w), 0x3000);
    const double ax = w->GetAimX(0.0), ay = w->GetAimY(0.0);
    // Her own distance from the aim point is the measure: the centre must lie more than half as
    // far again, so that she flees away and not back across the heroine.
    EXPECT_GT(std::hypot(w->knockDirection - ax, w->knockLift - ay), 1.5 * std::hypot(36.5 - ax, 30.5 - ay))
        << "the circle lies beyond her";
    // Flung: the damage frames as she lands and lies.
    auto damageFrame = [&] {
        kit::testing::StartDrawLog();
        w->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        const int h = DrawLog().empty() ? -1 : DrawLog()[0].handle;
        kit::testing::ClearDrawLog();
        // Handles start at 500 and the damage images at index 22, in threes: handle 526 gives 4 %
        // 3 = 1. With nothing drawn, -523 % 3 is -1, which matches none of the expected frames.
        return (h - 500 - 22) % 3;
    };
    w->state = -210;
    w->actionCode = 0x25000;
    w->actionTimer = 3;
    w->z = 0.5;
    EXPECT_EQ(damageFrame(), 0);
    w->z = 0.0;
    w->knockSpeed = 0.05;
    // Landing with 2.0 shows the second damage frame and 9.0, set further down, the third, so this
    // field picks the picture once she is on the floor.
    w->knockLift = 2.0;
    w->Behave(&S());
    EXPECT_EQ(damageFrame(), 1);
    w->knockLift = 9.0;
    w->Behave(&S());
    EXPECT_EQ(damageFrame(), 2);
    ClearRequests();
    w->state = 101;
    w->actionTimer = 0;
    w->Behave(&S());
    EXPECT_EQ(ActionBand(*w), 0x6000);
    EXPECT_EQ(Requested(28, 29), 1) << "a recovery line";
    w->actionTimer = 10;
    w->z = 0.0;
    w->Behave(&S());
    // From height 0 she covers a tenth of the way in one call. The goal is 0.9 + 0.37 × 0.876 +
    // 0.3 = 1.524, which gives about 0.152; the 0.3 is the extra height of the recovery.
    EXPECT_NEAR(w->z, (0.9 + 0.37 * std::cos(2 * M_PI * 10 / 125.0) + 0.3) * 0.1, 1e-4);
    w->actionTimer = 60;
    w->Behave(&S());
    EXPECT_EQ(ActionBand(*w), 0x5000);
    EXPECT_EQ(w->actionTimer, 0);
}

TEST_F(WitchTest, AfterimagesFollowADrawnBodyAndLongCountsFoldBack) {
    for (int i = 0; i < 29; ++i) WitchImages[0][i] = 500 + i;
    auto* w = Witch();
    ASSERT_NE(w, nullptr);
    Deciding(w);
    w->actionTimer = 0;
    for (int t = 0; t < 12; ++t) {
        // Timers 0 to 11 stay well below the 65 at which she decides, so she keeps hovering.
        w->actionTimer = t;
        w->Behave(&S());
    }
    EXPECT_EQ(Effects(50400) + Effects(50401), 0) << "no body drawn yet";
    for (double facing : {0.0, 0.5}) {
        w->facing = facing;
        w->actionCode = 0x5000 + kFrameGuard;
        kit::testing::StartDrawLog();
        w->Draw(&S(), 0);
        kit::testing::StopDrawLog();
        kit::testing::ClearDrawLog();
        // Draw itself rewrites the action code: a count that has reached kFrameGuard is reduced
        // modulo 32 while the band stays the same.
        EXPECT_EQ(w->actionCode, 0x5000 + kFrameGuard % 32);
        ASSERT_NE(w->LastBodyImage, -1);
        // The type follows the mirroring that Draw has just recorded, so the test need not know
        // which facing is the mirrored one.
        const int type = w->LastBodyMirror ? 50401 : 50400;
        // Both facings may lead to the same type, so the afterimages of the first pass have to be
        // taken off.
        const int before = Effects(type);
        for (int t = 0; t < 12; ++t) {
            w->actionCode = 0x5000;
            w->actionTimer = t;
            w->Behave(&S());
        }
        // Twelve frames leave four afterimages, one every third frame.
        EXPECT_EQ(Effects(type) - before, 4) << facing;
    }
}

TEST_F(WitchTest, TheRodIsNeverHurtAndTumblesWhenSheIs) {
    auto* w = Witch();
    auto* rod = RodOf(w);
    ASSERT_NE(rod, nullptr);
    w->target = &Heroine();
    w->state = 101;
    w->actionCode = 0x5000;
    Step(40);
    const int witchHp = w->hp, rodHp = rod->hp, rodState = rod->state;
    // The hit of 100 is given straight to the rod, so no collision check can be what protects it.
    rod->TakeHit(&S(), -1, 100, 0, 1.0, 0.5, 0.25, 0.1, nullptr, 0);
    Step();
    EXPECT_EQ(rod->hp, rodHp);
    EXPECT_EQ(w->hp, witchHp) << "nothing passed on to her";
    // The state may still move on to 150 by itself in that frame; a hit state is what must not
    // appear.
    EXPECT_TRUE(rod->state == rodState || rod->state == 150) << rod->state;
    // The aura at her feet every third frame.
    const int auras = Effects(451);
    int expected = 0;
    for (int f = 0; f < 9; ++f) {
        // Counted along with the frames, so the test holds for whatever value PlayFrame starts
        // with. It is advanced by hand because Behave is called without Step.
        expected += PlayFrame % 3 == 0 ? 1 : 0;
        rod->Behave(&S());
        ++PlayFrame;
    }
    EXPECT_EQ(Effects(451) - auras, expected);
    // She is hurt: the rod is flung, spins anew at three landings, then settles.
    w->state = -200;
    w->actionCode = 0x20000;
    rod->z = 1.0;
    rod->Behave(&S());
    EXPECT_EQ(rod->state, -210);
    rod->actionTimer = 1;
    rod->z = 0.5;
    rod->Behave(&S());
    for (int landing = 0; landing < 3; ++landing) {
        rod->z = 0.0;
        const int count = rod->kindValue1;
        rod->Behave(&S());
        EXPECT_EQ(rod->kindValue1, count + 1) << landing;
        // Each landing lifts the rod just off the floor again, so the next one has to be made by
        // putting z back to 0.
        EXPECT_DOUBLE_EQ(rod->z, 0.0001);
    }
    rod->z = 0.0;
    rod->facing = 0.3;
    rod->Behave(&S());
    EXPECT_NEAR(rod->facing, 0.3 + rod->TumbleSpin + 0.06, 1e-9) << "toward 0.5 by at most 0.06";
    // Her defeat is the rod's; a rod without her dies on its next call.
    w->hp = 0;
    // Passes her defeat on to the rod and leaves it without a parent, which is what the last lines
    // depend on.
    w->HandleDefeat(&S());
    EXPECT_EQ(rod->hp, kDefeatedHp);
    // Some hit points are given back, so that the defeated value below can only come from the
    // rod's own Behave.
    rod->hp = 5;
    EXPECT_TRUE(rod->Behave(&S()));
    EXPECT_EQ(rod->hp, kDefeatedHp);
}
}  // namespace
}  // namespace testing_enemies
