// When the map effects from 10000 up end: their lengths, the rules of the
// characters and magic objects they follow, and the faults they survive.
#include "dungeon/effect_families_fixture.h"

#include "core/graphic_tables.h"
#include "dungeon/map_effects.h"

namespace testing_dungeon {
namespace {

using Log = std::vector<kit::testing::DrawCall>;

// The record's parameter is its length here: a slash placed with 20 ends at age 20. It holds full
// strength through age 12 and fades in the frames that remain.
TEST_F(EffectFamiliesTest, SlashFadesOnlyAfterTwoThirds) {
    Record(22553, 20);
    for (int age = 0; age <= 12; ++age) {
        const Log log = DrawAt(age);
        // A wrong count stops the test here, so the reads of log[0] below can't run past an empty
        // log.
        ASSERT_EQ(log.size(), 3u) << age;  // the picture three times
        EXPECT_EQ(log[0].kind, "quad");
        EXPECT_EQ(log[0].strength, 255) << age;
        EXPECT_EQ(log[0].blendMode, 2);
        EXPECT_EQ(log[0].tint[0], 212);
    }
    EXPECT_EQ(DrawAt(13)[0].strength, 227);
    // EndAge draws from age 0 again. DrawAt leaves the end flag as it finds it, so a record that
    // had already ended would give 0 here.
    EXPECT_EQ(EndAge(), 20);
}

TEST_F(EffectFamiliesTest, LengthsWithAndWithoutReducedEffects) {
    // Types 22230, 22410 and 22411 take their parameter 5 as the index of this object, while for
    // 22010 the 40 is the length itself.
    Object(5, 22000);
    struct Case {
        int type, parameter;
        bool reduced;
        int endAge;
    };
    // Reduced effects shorten the same record: 22201 runs 65 frames or 14, 22230 runs 25 or 13,
    // and 22410 runs 40 or 20.
    const Case cases[] = {
        {22010, 40, false, 40}, {22201, 0, false, 65}, {22202, 0, false, 65}, {22201, 0, true, 14},
        {22202, 0, true, 14},   {22230, 5, false, 25}, {22230, 5, true, 13},  {22410, 5, false, 40},
        {22411, 5, false, 40},  {22410, 5, true, 20},  {22411, 5, true, 20},  {22200, 0, false, 55},
        {22402, 0, false, 24},  {22412, 0, false, 20}, {22420, 0, false, 9},  {24502, 0, false, 180},
        {30999, 0, false, 70},  {69000, 50, false, 60}, {53001, -1, false, 15}, {53000, -1, false, 5},
    };
    for (const Case& c : cases) {
        // The setting is global, so each row writes it, also when it is off; otherwise a reduced
        // row would shorten the rows after it.
        EffectsReduced = c.reduced ? 1 : 0;
        Record(c.type, c.parameter);
        EXPECT_EQ(EndAge(), c.endAge) << c.type << (c.reduced ? " reduced" : "");
    }
}

TEST_F(EffectFamiliesTest, ShockOfAnExplosionKeepsFullStrengthForHalfItsLength) {
    Record(22010, 40);
    // At age 20, 20 frames are left and 20 * 550 / 40 gives 275, which is held at 255.
    EXPECT_EQ(DrawAt(20)[0].strength, 255);
    // 18 is what is left of 40 at age 22, and the whole-number result is 247. One frame earlier 19
    // * 550 / 40 would still be 261, so this is the first age below full strength.
    EXPECT_EQ(DrawAt(22)[0].strength, 18 * 550 / 40);
    EXPECT_EQ(EndAge(), 40);
    EXPECT_TRUE(DrawAt(40).empty());
}

// Status marks 30000-30165 and the ghost's glow follow a character 0-299.
TEST_F(EffectFamiliesTest, MarksOfMissingCharactersEndUndrawn) {
    const int types[] = {30000, 30010, 30020, 30021, 30030, 30040, 30050, 30070, 30080,
                         30090, 30110, 30111, 30112, 30120, 30160, 30165, 59002, 50600};
    for (int type : types) {
        for (int index : {300, -1, 12}) {  // 12 is an empty slot
            // Record writes the slot afresh with a clear end flag, so the flag checked below was
            // set by this draw and not by the index before.
            Record(type, index);
            EXPECT_TRUE(DrawAt(0).empty()) << type << " " << index;
            EXPECT_TRUE(E().endFlag) << type << " " << index;
        }
    }
}

TEST_F(EffectFamiliesTest, MarkStopsInTheFrameItsCharacterIsRemoved) {
    for (int type : {30000, 30050, 30111, 59002, 50600}) {
        Character(12);
        Record(type, 12);
        // Age 1 matters for 50600, which draws its rays at age 1 and nothing at age 2.
        EXPECT_FALSE(DrawAt(1).empty()) << type;
        EXPECT_FALSE(E().endFlag) << type;
        RemoveCharacter(12);
        EXPECT_TRUE(DrawAt(2).empty()) << type;
        // An empty log at age 2 proves nothing for 50600, so for that type the end flag is the
        // check that counts.
        EXPECT_TRUE(E().endFlag) << type;
    }
}

TEST_F(EffectFamiliesTest, EnemyMagicEndsWhenItsCharacterIsNotAlive) {
    for (int type = 64900; type <= 64905; ++type) {
        CharState& c = Character(20);
        Record(type, 20, 300, 30.0);  // the height carries the length
        EXPECT_EQ(DrawAt(3).size(), 2u) << type;
        EXPECT_FALSE(E().endFlag);
        // The character stays in its slot with no hit points left: the record has to look at its
        // life, not only at whether the slot is filled.
        c.hp = 0;
        EXPECT_TRUE(DrawAt(4).empty()) << type;
        EXPECT_TRUE(E().endFlag);
        // This deletes the earlier character, so c refers to freed memory from here on and must
        // not be used again.
        Character(20);
        Record(type, 20, 300, 30.0);
        EXPECT_EQ(EndAge(), 30) << type;
    }
}

TEST_F(EffectFamiliesTest, RayBurstRoundACharacterEndsWithItsSlot) {
    Character(15);
    Record(50600, 15);
    EXPECT_EQ(DrawAt(1).size(), 20u);  // 20 rays on odd ages
    EXPECT_TRUE(DrawAt(2).empty());
    // A frame without rays is not an end; the record has to stay for the next odd age.
    EXPECT_FALSE(E().endFlag);
    // With the character still in place, the burst runs out by its own length.
    EXPECT_EQ(EndAge(), 59);
}

TEST_F(EffectFamiliesTest, TrailEndsWhenItsObjectLeavesTheBand) {
    // The record's parameter 7 names this slot. The trail lasts only while the object there has a
    // type that suits it.
    MgRecord& m = Object(7, 25010);
    Record(25000, 7);
    EXPECT_FALSE(DrawAt(2).empty());
    EXPECT_FALSE(E().endFlag);
    // Only the type changes, as when another kind of object takes over the slot. The slot stays
    // filled, so the end comes from the type check alone.
    m.type = 22000;
    EXPECT_TRUE(DrawAt(3).empty());
    EXPECT_TRUE(E().endFlag);
    for (int type : {26000, 27000, 27001, 28001, 2028000}) {
        Record(type, 7);
        EXPECT_TRUE(DrawAt(0).empty()) << type;
        EXPECT_TRUE(E().endFlag) << type;
    }
}

TEST_F(EffectFamiliesTest, RecordsEndByTheirObjectsPhase) {
    struct Case {
        int type, counter, lastPhase;  // drawn up to lastPhase, ended after it
    };
    const Case cases[] = {{22140, 100, 73}, {22141, 100, 73}, {22320, 100, 97}, {22323, 100, 97}, {10060, 500, 49},
                          {10070, 500, 49}};
    for (const Case& c : cases) {
        MgRecord& m = Object(9, 22000, c.lastPhase, c.counter);
        Record(c.type, 9);
        DrawAt(1);
        // One-frame types set the flag in every draw, so they are let through; the others must
        // still be running at their last phase.
        EXPECT_FALSE(E().endFlag && !IsOneFrameEffectType(c.type)) << c.type;
        Record(c.type, 9);
        // The object's phase decides, not the record's age, which only goes from 1 to 2. For 22140
        // with a counter of 100, phase 73 still holds and 74 ends it.
        m.age = c.lastPhase + 1;
        EXPECT_TRUE(DrawAt(2).empty()) << c.type;
        EXPECT_TRUE(E().endFlag) << c.type;
    }
}

// A crack's object places it again in every drawn frame for its whole life
// (a ground blast lives up to 316 frames): one crack stays on the floor, at
// one turn, and none is left once the object nears its end.
TEST_F(EffectFamiliesTest, CrackPlacedEveryFrameStaysOneQuad) {
    for (int type : {22320, 22321, 22322, 22323}) {
        MgRecord& m = Object(9, 22020, 0, 316);
        std::vector<int> firstCorners;
        int maxLive = 0, drawnFrames = 0;
        for (int frame = 0; frame < m.lifetime; ++frame, ++PlayFrame) {
            m.age = frame;
            // Updating comes before placing, and the count comes after both, so a crack left from
            // the previous frame would show up as a second live record.
            UpdateMapEffects(&S());
            ASSERT_GE(PlaceMapEffect(&S(), 0, type, kCentre, kCentre, 0.0, 9, 0, false), 0) << type << " " << frame;
            int live = 0;
            kit::testing::ClearDrawLog();
            // The whole table is searched, since a surplus crack could sit in any slot.
            for (int slot = 0; slot < kMapEffectCount; ++slot) {
                if (S().mapEffects[slot].type != type) continue;
                ++live;
                DrawMapEffect(&S(), slot);
            }
            maxLive = std::max(maxLive, live);
            const Log log = kit::testing::DrawLog();
            ASSERT_LE(log.size(), 1u) << type << " " << frame;
            if (log.empty()) continue;
            ++drawnFrames;
            EXPECT_EQ(log[0].blendMode, 11);
            // The first drawn frame gives the corners that all later ones must repeat exactly.
            if (firstCorners.empty()) firstCorners = log[0].ints;
            EXPECT_EQ(log[0].ints, firstCorners) << type << " " << frame;  // no spin from frame to frame
        }
        EXPECT_EQ(maxLive, 1) << type;
        // A counter of 316 leaves phases 0 to 313, which makes 314 frames, just as 97 was the last
        // phase for a counter of 100 above. Type 22320 is visible in 18 of them only.
        EXPECT_EQ(drawnFrames, type == 22320 ? 18 : 314) << type;
        ClearMapEffects(&S(), false);
    }
}

TEST_F(EffectFamiliesTest, WindyLaserEndsWhenItsBulletsPhaseIsBelowZero) {
    MgRecord& m = Object(11, 15080, 30, 200);
    m.work1 = 0.0;
    Record(65080, 11);
    EXPECT_FALSE(DrawAt(0).empty());
    // The flag is set by the same draw that shows the laser, so it has to be placed again for each
    // frame it should be seen.
    EXPECT_TRUE(E().endFlag);  // one frame
    Record(65080, 11);
    m.age = -1;
    EXPECT_TRUE(DrawAt(0).empty());
    EXPECT_TRUE(E().endFlag);
}

// Every type that follows a magic object, named by an index outside 1-127.
TEST_F(EffectFamiliesTest, ObjectIndicesOutsideTheTableEndUndrawn) {
    const int types[] = {10000, 10001, 10010, 10030, 10040, 10050, 10060, 10070, 10080, 10082, 10140, 15000,
                         15020, 200710, 201010, 21000, 21001, 21002, 21003, 21010, 21011, 24101, 24102, 24103,
                         24104, 24105, 25000, 26000, 27000, 27001, 28000, 28001, 2028000, 22040, 22041, 22100,
                         22140, 22141, 22220, 22230, 22240, 22241, 22300, 22320, 22321, 22322, 22323, 22400,
                         22401, 22410, 22411, 22500, 22520, 22521, 22550, 22551, 65035, 65080, 65110};
    for (int type : types) {
        // 0 and 128 lie directly beside the valid range, and -1 must be turned down before it is
        // used to read the table.
        for (int index : {0, 128, -1}) {
            Record(type, index);
            EXPECT_TRUE(DrawAt(0).empty()) << type << " " << index;
            EXPECT_TRUE(E().endFlag) << type << " " << index;
        }
    }
}

TEST_F(EffectFamiliesTest, PlayerMagicTrailWithoutASpanEndsAtOnce) {
    // The counters fit a span of the counter less 60: 60 leaves 0 and 50 leaves -10, and both end
    // at once, while the 100 below leaves 40 and draws.
    for (int counter : {60, 50}) {
        Object(4, 2000100, 10, counter);
        Record(26000, 4, 300, 2.0);
        EXPECT_TRUE(DrawAt(0).empty()) << counter;
        EXPECT_TRUE(E().endFlag) << counter;
    }
    Object(4, 2000100, 10, 100);
    Record(26000, 4, 300, 2.0);
    EXPECT_FALSE(DrawAt(5).empty());
    EXPECT_FALSE(E().endFlag);
}

TEST_F(EffectFamiliesTest, PicturesPastTheirTablesAreLeftOut) {
    Character(0);
    Record(20999, 30);
    EXPECT_TRUE(DrawAt(0).empty());
    // A missing picture only leaves the frame empty; the record still runs its full 30 frames.
    EXPECT_FALSE(E().endFlag);
    EXPECT_EQ(EndAge(), 30);

    // The thunder beam draws its glows, not a fifth thunder picture.
    ThunderImages[3] = 7103;
    Object(6, 22000);
    Record(22230, 6);
    Log log = DrawAt(3);
    EXPECT_FALSE(log.empty());
    for (const auto& call : log) EXPECT_EQ(call.handle, LightballImages[0]);
    // The picture tables are global, so planted handles are taken out again before other checks
    // read them.
    ThunderImages[3] = -1;

    // The meteor's body keeps its two passes, as glows.
    for (int type : {22240, 22241}) {
        Record(type, 6);
        log = DrawAt(0);
        ASSERT_EQ(log.size(), 2u) << type;
        EXPECT_EQ(log[0].blendMode, 3);
        EXPECT_EQ(log[1].blendMode, 2);
        EXPECT_TRUE(E().endFlag);
    }

    // A bullet's end has no picture of its own: nothing, and it ends.
    StatusEndImages[0] = 7200;
    StatusEndImages[1] = 7201;
    Record(65000, 0);
    log = DrawAt(0);
    EXPECT_FALSE(Uses(log, 7200));
    EXPECT_FALSE(Uses(log, 7201));
    EXPECT_TRUE(E().endFlag);
    StatusEndImages[0] = StatusEndImages[1] = -1;
}

TEST_F(EffectFamiliesTest, ItemBeamAtANegativeStartFrameDraws) {
    Object(3, 22000);
    Record(10140, 3);
    // This has to follow Record, which sets the start frame to the current play frame.
    E().startFrame = -1;
    const Log log = DrawAt(4);
    EXPECT_EQ(log.size(), 6u);  // three bands of two triangles
    // Calls 0 and 2 open the first and second band, so the bands differ in blend mode.
    EXPECT_EQ(log[0].blendMode, 3);
    EXPECT_EQ(log[2].blendMode, 2);
}

}  // namespace
}  // namespace testing_dungeon

namespace testing_dungeon {
namespace {

TEST_F(EffectFamiliesTest, LongestLengthsKeepTheirFadesInRange) {
    Character(0);
    const int types[] = {20017, 300000, 22553, 22010, 59001, 51120, 24000, 22425, 10081, 200105, 59003, 52000,
                         200000, 200001, 200103, 24501, 59000};
    for (int type : types) {
        // The length is the largest int, so a product such as the frames left times 550 overflows
        // if it is worked out in int, and the strength could leave 0 to 255.
        Record(type, 2147483647, 300, 100.0);
        for (const auto& call : DrawAt(5)) {
            EXPECT_GE(call.strength, 0) << type;
            EXPECT_LE(call.strength, 255) << type;
        }
        EXPECT_FALSE(E().endFlag) << type;
    }
}

}  // namespace
}  // namespace testing_dungeon
