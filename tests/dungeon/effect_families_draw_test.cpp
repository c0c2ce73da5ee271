// What the map effects from 10000 up draw: item icons, fades, the power
// orbs' wait, floor shadows, one-frame records under frame skipping, and
// every listed type under hostile parameters.
#include "dungeon/effect_families_fixture.h"

#include "core/graphic_tables.h"
#include "dungeon/map_effects.h"
#include "kit/image_load.h"
#include "kit/surface.h"

#include <cstdio>
#include <string>

namespace testing_dungeon {
namespace {

using Log = std::vector<kit::testing::DrawCall>;

// The type carries the item number: 20017 shows ItemIcons[17]. The handle 7017 is made up, so the
// log can prove which picture was used.
TEST_F(EffectFamiliesTest, RisingItemIconIsOpaqueForTwoThirdsOfItsLength) {
    Character(0).z = 0.3;
    ItemIcons[17] = 7017;
    Record(20017, 30);
    for (int age = 0; age < 20; ++age) {
        const Log log = DrawAt(age);
        ASSERT_EQ(log.size(), 1u) << age;
        EXPECT_EQ(log[0].handle, 7017);
        EXPECT_EQ(log[0].strength, 255) << age;
        // The blend mode changes every three ages: 1 for ages 0 to 2, 2 for ages 3 to 5, then over
        // again.
        EXPECT_EQ(log[0].blendMode, (age % 6) / 3 == 0 ? 1 : 2) << age;
    }
    // The fade is the remaining frames times 765 (three times 255) over the length, capped at 255.
    // At age 20 it gives 10 * 765 / 30 = 255, still opaque; at age 21 it gives 229.
    EXPECT_EQ(DrawAt(21)[0].strength, 9 * 765 / 30);
    EXPECT_EQ(EndAge(), 30);
    ItemIcons[17] = -1;
}

TEST_F(EffectFamiliesTest, PinkGlowCloudUsesTheSecondGlowWithItsAlpha) {
    // The two handles differ so that a draw with the wrong glow shows up. The previous ones are
    // kept and put back, since the array is shared with whatever runs next.
    const int saved[2] = {LightballImages[0], LightballImages[1]};
    LightballImages[0] = 7400;
    LightballImages[1] = 7401;
    Record(22552, 5);
    const Log log = DrawAt(5);
    ASSERT_FALSE(log.empty());
    for (const auto& call : log) {
        EXPECT_EQ(call.handle, 7401);
        EXPECT_EQ(call.transparent, 1);
    }
    LightballImages[0] = saved[0];
    LightballImages[1] = saved[1];
}

// The strength follows the frames left, over a fixed 30, with a cap of 255. A length of 20
// therefore never reaches full strength and starts at 170, while a length of 60 is still full at
// age 29, with 31 left, and falls to 246 at age 31.
TEST_F(EffectFamiliesTest, ShortRedArrowFadesFromItsFirstFrame) {
    RedArrowDownImage = 7300;
    Record(300000, 20);
    const Log first = DrawAt(0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].handle, 7300);
    EXPECT_EQ(first[0].strength, 20 * 255 / 30);
    EXPECT_LT(DrawAt(10)[0].strength, first[0].strength);
    EXPECT_EQ(EndAge(), 20);
    Record(300000, 60);
    EXPECT_EQ(DrawAt(29)[0].strength, 255);
    EXPECT_EQ(DrawAt(31)[0].strength, 29 * 255 / 30);
    RedArrowDownImage = -1;
}

// Drawing under the open menu takes back the age that the update just added, 12 to 11, so the orb
// neither moves on nor ends while the game stands. Once the menu is shut it runs to its full 40
// frames.
TEST_F(EffectFamiliesTest, PowerOrbsWaitWhileTheSystemMenuIsOpen) {
    for (int type : {200000, 200001}) {
        Record(type, 40);
        SystemMenuOpen = 1;
        EXPECT_TRUE(DrawAt(12).empty()) << type;
        EXPECT_EQ(E().age, 11) << type;  // the update's frame is taken back
        EXPECT_FALSE(E().endFlag);
        SystemMenuOpen = 0;
        const Log log = DrawAt(12);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].blendMode, type == 200000 ? 1 : 2);
        EXPECT_EQ(EndAge(), 40);
    }
}

// The wrong ground only hides this shadow: over a wall or road the record stays alive to its full
// length. The body shadow below behaves differently and ends at once.
TEST_F(EffectFamiliesTest, FallShadowDrawsOnlyOverRoomCells) {
    for (int code : {kWallCode, kRoadCode}) {
        SetCellCode(10, 10, code);
        Record(24100, 30);
        EXPECT_TRUE(DrawAt(5).empty()) << code;
        EXPECT_FALSE(E().endFlag);
        EXPECT_EQ(EndAge(), 30) << code;
    }
    SetCellCode(10, 10, kRoomCode);
    Record(24100, 30);
    const Log log = DrawAt(5);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, "quad");
    EXPECT_EQ(log[0].blendMode, 11);
}

// A record of this type lasts one frame either way, so endFlag is set in both cases; the ground
// under it only decides whether anything is drawn.
TEST_F(EffectFamiliesTest, BodyShadowOverAWallEndsUndrawn) {
    SetCellCode(10, 10, kWallCode);
    Record(22242, 0);
    EXPECT_TRUE(DrawAt(0).empty());
    EXPECT_TRUE(E().endFlag);
    SetCellCode(10, 10, kRoomCode);
    Record(22242, 0);
    EXPECT_EQ(DrawAt(0).size(), 1u);
    EXPECT_TRUE(E().endFlag);
}

// With every second frame drawn, the copy of a one-frame record placed in a
// frame that was not drawn is gone before the next drawn frame, so its
// object's picture is drawn once.
TEST_F(EffectFamiliesTest, OneFrameRecordsAreNotDrawnTwiceWithFrameSkip) {
    // The records placed below refer to object 8 through their parameter; 30021 is the exception
    // and refers to character 14.
    Object(8, 25010, 5, 200);
    Character(14);
    const int types[] = {10000, 10010, 10082, 15000, 15020, 200710, 201010, 21000, 21002, 21003, 24102, 24104,
                         24105, 22000, 22040, 22041, 22140, 22142, 22203, 22220, 22240, 22242, 22300, 22320,
                         22323, 22400, 22458, 22500, 22540, 22542, 22550, 30021, 40000, 65000, 65030, 65035,
                         65040, 65060, 65080, 65090, 65110};
    for (int type : types) {
        EXPECT_TRUE(IsOneFrameEffectType(type)) << type;
        const int parameter = type == 30021 ? 14 : 8;
        // Frame 1 (drawn): the object places its record and it is drawn.
        int first = PlaceMapEffect(&S(), 3, type, kCentre, kCentre, 0.5, parameter, 0, false);
        ASSERT_GE(first, 0);
        DrawMapEffect(&S(), first);
        EXPECT_TRUE(S().mapEffects[first].endFlag) << type;
        // Frame 2 (not drawn): freed, placed again, not drawn.
        FrameTiming.DrawSkipPrevious = 0;
        // The first copy was drawn and carries its endFlag, so this update frees it before the
        // second is placed.
        UpdateMapEffects(&S());
        const int second = PlaceMapEffect(&S(), 3, type, kCentre, kCentre, 0.5, parameter, 0, false);
        // Frame 3 (drawn): the copy of frame 2 ends before the new one is placed.
        FrameTiming.DrawSkipPrevious = 1;
        // DrawSkipPrevious at 1 tells the update that the frame before was not drawn. The second
        // copy never got an endFlag from drawing, so this is what removes it; otherwise two live
        // copies would be counted below.
        UpdateMapEffects(&S());
        const int third = PlaceMapEffect(&S(), 3, type, kCentre, kCentre, 0.5, parameter, 0, false);
        FrameTiming.DrawSkipPrevious = 0;
        int live = 0;
        for (int slot = 300; slot < 400; ++slot) live += S().mapEffects[slot].type == type ? 1 : 0;
        EXPECT_EQ(live, 1) << type << " " << second << " " << third;
        // Empties the table so that leftovers of one type cannot disturb the slots or the count of
        // the next.
        ClearMapEffects(&S(), false);
    }
}

// Every listed type, with hostile parameters and stand-in objects of every
// band, runs 300 frames of updates and drawing.
class EffectFamiliesSweepTest : public EffectFamiliesTest, public ::testing::WithParamInterface<int> {};

// The sweep gives each entry a slot of its own and stops once slot 399 is filled, so types beyond
// the first 400 would not be run.
const int kListedTypes[] = {
    10000, 10001, 10002, 10010, 10020, 10030, 10040, 10050, 10060, 10070, 10080, 10081, 10082, 10140, 15000,
    15010, 15020, 20000, 20176, 20177, 20999, 200000, 200001, 200101, 200102, 200103, 200104, 200105, 200710,
    201010, 300000, 21000, 21001, 21002, 21003, 21010, 21011, 24000, 24008, 24020, 24028, 24100, 24101, 24102,
    24103, 24104, 24105, 24500, 24501, 24502, 25000, 25999, 26000, 26999, 27000, 27001, 28000, 28001, 28999,
    2028000, 2028999, 22000, 22001, 22002, 22010, 22011, 22020, 22040, 22041, 22100, 22120, 22121, 22122, 22123,
    22140, 22141, 22142, 22200, 22201, 22202, 22203, 22210, 22220, 22230, 22240, 22241, 22242, 30000, 30010,
    30020, 30021, 30030, 30040, 30050, 30070, 30080, 30090, 30110, 30111, 30112, 30120, 30121, 30122, 30130,
    30131, 30132, 30140, 30141, 30142, 30160, 30165, 30300, 30308, 30310, 30318, 30999, 40000, 40001, 50400,
    50401, 50440, 50600, 50601, 51120, 51125, 52000, 53000, 53001, 53039, 53040, 53080, 59000, 59001, 59002,
    59003, 59004, 59005, 59050, 59051, 59100, 59101, 59102, 64900, 64905, 64920, 65000, 65020, 65021, 65030,
    65031, 65035, 65040, 65060, 65080, 65090, 65110, 69000, 69001, 69002, 22300, 22310, 22311, 22320, 22321,
    22322, 22323, 22325, 22326, 22345, 22346, 22400, 22401, 22402, 22410, 22411, 22412, 22413, 22420, 22421,
    22425, 22458, 22459, 22500, 22520, 22521, 22540, 22541, 22542, 22543, 22544, 22552, 22550, 22551, 22553,
};

// Nothing about the pictures is checked. The test passes if all the drawing gets through without a
// crash or a sanitizer report, whatever the parameter points at.
TEST_P(EffectFamiliesSweepTest, EveryListedTypeRunsThreeHundredFrames) {
    const int parameter = GetParam();
    // Objects of every band in slots 1 … 127, characters in 0 … 299.
    const int bands[] = {0, 15080, 15081, 22000, 25010, 26000, 2000100, 2028000, 10000, 6000};
    // The multipliers spread the last two arguments over -20 to 279 and -30 to 369, so negative
    // values occur as well; object 1 gets 17 and 23.
    for (int i = 1; i < kMgCount; ++i) Object(i, bands[i % 10], (i * 37) % 300 - 20, (i * 53) % 400 - 30);
    // Only every third slot is filled and the hp alternates between 0 and 1, so the drawing meets
    // missing, fallen and living characters.
    for (int i = 0; i < kSessionCharacterCount; i += 3) Character(i).hp = i % 2;
    int slot = 0;
    for (int type : kListedTypes) {
        MapEffect& e = S().mapEffects[slot];
        e = MapEffect{};
        e.type = type;
        e.parameter = parameter;
        // The same value also goes in as the start frame, so that field gets negative and far too
        // large numbers too.
        e.startFrame = parameter;
        e.x = kCentre + (slot % 7) * 0.3;
        e.y = kCentre + (slot % 5) * 0.3;
        e.height = (slot % 4) * 1.5;
        slot = slot + 1 == 300 ? 300 : slot + 1;
        if (slot >= 400) break;
    }
    for (int frame = 0; frame < 300; ++frame) {
        ++PlayFrame;
        ++SceneFrameCount;
        // Reduced effects come on in every third frame and the open menu in every fiftieth,
        // starting with frame 0, so both branches are taken within one run.
        EffectsReduced = frame % 3 == 0 ? 1 : 0;
        SystemMenuOpen = frame % 50 == 0 ? 1 : 0;
        for (int i = 1; i < kMgCount; ++i) ++S().mgs[i].age;
        // Without this the log would collect the draws of all 300 frames.
        kit::testing::ClearDrawLog();
        for (int s = 0; s < 400; ++s) {
            MapEffect& e = S().mapEffects[s];
            if (e.type != 0 && !e.endFlag) DrawMapEffect(&S(), s);
        }
        for (int s = 0; s < 400; ++s) S().mapEffects[s].endFlag = 0;  // keep every type running
    }
    SUCCEED();
}

// The values sit at the edges of the slot ranges: below zero, the empty slot 0, the first and last
// object, one past the objects, one past the characters, and far outside both.
INSTANTIATE_TEST_SUITE_P(Parameters, EffectFamiliesSweepTest, ::testing::Values(-5, 0, 1, 127, 128, 300, 100000));

}  // namespace
}  // namespace testing_dungeon

namespace testing_dungeon {
namespace {

// The item pictures the renderer loads itself come from files numbered
// from 1 ("IE\missile_0__0001.png" is image 1), on first use.
TEST_F(EffectFamiliesTest, ItemPicturesLoadOnFirstUseFromFileOne) {
    // One tiny picture serves for every file: it is saved once, read back as bytes and written
    // under each name the loader will ask for.
    KitSurface pixel(2, 2);
    pixel.pixels.assign(4, 0xFFFF0000u);
    const std::string png = game_.Write("scratch.png", "");
    ASSERT_EQ(kit::SaveSurfacePng(pixel, png.c_str(), true), 0);
    const std::string bytes = TempGameFolder::Read(png);
    for (int n = 1; n <= 5; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "graphic/IE/missile_1__%04d.png", n);
        game_.Write(name, bytes);
    }
    game_.Write("graphic/IE/bird_0001.png", bytes);
    game_.Write("graphic/IE/bird_0002.png", bytes);
    Object(2, 22000);
    Record(10040, 2);
    const Log log = DrawAt(6);  // image 3 of the set at age 6
    // All five pictures of the set are loaded by the first draw, although only one is shown. Files
    // count from 1 and the array from 0, so image 3 is at index 2.
    for (int i = 0; i < 5; ++i) EXPECT_NE(MissileImages[1][i], -1) << i;
    EXPECT_TRUE(Uses(log, MissileImages[1][2]));
    Character(0);
    Record(15010, 30);
    DrawAt(0);
    EXPECT_NE(BirdImages[0], -1);
    EXPECT_NE(BirdImages[1], -1);
    EXPECT_EQ(MissileImages[0][0], -1);  // the other set is not needed yet
    // Releases what the two draws loaded, so that the next test does not find handles already
    // filled.
    ReleaseFloorGraphics();
}

}  // namespace
}  // namespace testing_dungeon
