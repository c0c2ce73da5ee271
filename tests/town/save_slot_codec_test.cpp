// The slot file's bytes: a new game's slot, the head, round trips and damage.
#include "save_fixture.h"

#include "town/save_draws.h"

#include <algorithm>

using namespace testing_save;

namespace {
using SaveCodecTest = SaveTest;

// The range must lie inside b, as nothing checks it here.
Bytes Slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + from, b.begin() + from + n); }
}  // namespace

TEST_F(SaveCodecTest, NewGameSlotHasTheFixedBytes) {
    std::fill(std::begin(SaveName), std::end(SaveName), 0);
    const Bytes b = BuildSaveSlotBytes();
    ASSERT_EQ(b.size(), 574u);
    // Four bytes of name, four of play time, four that open with the bytes the reader checks for
    // format and version, then the area: -10 + 32767 = 32757, which is 7F F5 with the high byte
    // first.
    EXPECT_EQ(Slice(b, 0, 14), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0xC1, 0x12, 0, 0, 0x7F, 0xF5}));
    EXPECT_EQ(Slice(b, 384, 3), (Bytes{0, 0, 0x64}));
    EXPECT_EQ(Slice(b, 387, 2), (Bytes{0, 0}));
    EXPECT_EQ(Slice(b, 410, 2), (Bytes{0, 0}));
    EXPECT_EQ(Slice(b, 412, 24), Bytes(24, 0));
    // After six zero statistics of four bytes each comes the seventh, which starts at 999999, or
    // 0F423F in hex.
    EXPECT_EQ(Slice(b, 436, 4), (Bytes{0x00, 0x0F, 0x42, 0x3F}));
    // The last byte is the number of visited dungeons; with none, no list follows it.
    EXPECT_EQ(b[573], 0);
    const Bytes general = BuildGeneralSaveBytes();
    EXPECT_EQ(general.size(), 134u);
    EXPECT_EQ(general[0], 0);
}

TEST_F(SaveCodecTest, HeadHoldsThePlayTimeAndArea) {
    struct Case {
        int base, frames, area;
        Bytes time;
        int loaded;
    };
    // Time is stored as hours, minutes, seconds and frames: 223387 = ((1 * 60 + 2) * 60 + 3) * 60
    // + 7. The highest time that fits, 99:59:59 and 59 frames, is 21599999 and is stored as zero,
    // while one frame less is kept.
    const Case cases[] = {
        {223387, 0, -10, {1, 2, 3, 7}, 223387},
        {21599999, 0, -10, {0, 0, 0, 0}, 0},
        {21599998, 0, -10, {99, 59, 59, 58}, 21599998},
        {223000, 387, -25, {1, 2, 3, 7}, 223387},  // the scene's frames count too
    };
    for (const Case& c : cases) {
        ResetGameProgress();
        PlayTimeBase = c.base;
        SceneFrameCount = c.frames;
        GameArea = c.area;
        const Bytes b = BuildSaveSlotBytes();
        SceneFrameCount = 0;
        EXPECT_EQ(Slice(b, 4, 4), c.time) << c.base;
        // The offset makes negative areas storable: -25 becomes 32742, or 7F E6.
        const int stored = c.area + 32767;
        EXPECT_EQ(Slice(b, 12, 2), (Bytes{static_cast<uint8_t>(stored >> 8), static_cast<uint8_t>(stored & 0xFF)}));
        ASSERT_EQ(Load(b), 0);
        EXPECT_EQ(PlayTimeBase, c.loaded);
        EXPECT_EQ(GameArea, c.area);
    }
}

TEST_F(SaveCodecTest, StatesRoundTrip) {
    struct Case {
        const char* name;
        void (*fill)();
        // 0 means that the size is not compared.
        size_t size;
    };
    const Case cases[] = {
        {"new game", [] {}, 574},
        {"rich", [] {}, 0},
        {"largest",
         [] {
             std::fill(std::begin(GFB), std::end(GFB), 1);
             std::fill(std::begin(GFC), std::end(GFC), 15);
             GFC[20] = 1;
             GearSlots[0] = H(kWand, 60);
             GearSlots[1] = H(kHerb);
             GearSlots[2] = H(kBread);
             for (int i = 0; i < 10; ++i) RingCarryList[i] = H(i % 2 ? kRingA : kRingB);
             // Charges run from 0 to 60 in steps of 4 and counts from 1 to 99, so both ends of
             // each range are saved.
             for (int i = 0; i < kBagSize; ++i) HomeInventory[i] = {H(kWand, (i % 16) * 4), static_cast<uint8_t>(1 + i % 99)};
             // 500 recipes, all known, with every pair of flags.
             for (int r = 0; r < kRecipeTableSize; ++r) {
                 // Copying recipe 0 over every row also removes the mark on recipe 3, so all 500
                 // recipes reach the file.
                 RecipeTable[r] = RecipeTable[0];
                 RecipeTable[r].id = static_cast<uint16_t>(100 + r);
             }
             RecipeCount = kRecipeTableSize;
             for (int i = 0; i < kKnownRecipeCount; ++i) {
                 // i % 4 / 2 and i % 2 go through 00, 01, 10 and 11 in turn.
                 KnownRecipeList[i] = {static_cast<int16_t>(i), static_cast<uint8_t>(i % 4 / 2), static_cast<uint8_t>(i % 2)};
             }
             // The values with the top bit set show that all 32 bits survive and are read back as
             // unsigned.
             const uint32_t stats[] = {0, 1, 0x80000000u, 0xFFFFFFFFu, 7, 8, 9};
             std::copy(std::begin(stats), std::end(stats), PlayStatistics);
             for (int i = 0; i < kVisitedDungeonCount; ++i) VisitedDungeonList[i] = static_cast<uint8_t>(i + 1);
         },
         5784},
    };
    for (const Case& c : cases) {
        ResetGameProgress();
        if (std::string(c.name) == "rich") FillRichState();
        c.fill();
        const Bytes b = BuildSaveSlotBytes();
        if (c.size) {
            EXPECT_EQ(b.size(), c.size) << c.name;
        }
        SavedState expected = Capture();
        expected.moneyShown = expected.money;  // the shown figure follows the loaded money
        ASSERT_EQ(Load(b), 0) << c.name;
        expected.stock = Capture().stock;  // the stock lives in the general file
        EXPECT_EQ(Diff(Capture(), expected), "") << c.name;
    }
}

TEST_F(SaveCodecTest, OutOfRangeValuesAreSavedHeld) {
    GFC[0] = -3;
    GFC[1] = 20;
    MiniMapMode = 5;
    HomeMoney = 1000000;
    const Bytes b = BuildSaveSlotBytes();
    // Building the bytes lowers the live HomeMoney as well, which is checked here before the load
    // can set it.
    EXPECT_EQ(HomeMoney, 999999);
    ASSERT_EQ(Load(b), 0);
    EXPECT_EQ(GFC[0], 0);
    EXPECT_EQ(GFC[1], 15);
    EXPECT_EQ(MiniMapMode, 2);
    EXPECT_EQ(HomeMoney, 999999);
    EXPECT_EQ(MoneyShown, 999999);
}

TEST_F(SaveCodecTest, NotSavedRecipesAreLeftOut) {
    RingCarryList[0] = H(kRingA);
    RingCarryList[1] = H(kRingB);
    RingCarryList[2] = H(kRingA);
    for (int i = 0; i < 5; ++i) HomeInventory[i] = {H(kHerb), static_cast<uint8_t>(i + 1)};
    for (int r : {0, 3, 5, 7}) AddKnownRecipe(r, true, false);
    VisitedDungeonList[0] = 1;
    VisitedDungeonList[1] = 2;
    const Bytes b = BuildSaveSlotBytes();
    // The 574 bytes of a new game plus 3 rings of 3 bytes, 5 home items of 4, 3 recipes of 3 and 2
    // visited dungeons of 1: 574 + 9 + 20 + 9 + 2 = 614.
    ASSERT_EQ(b.size(), 614u);
    // Where the recipe count starts. The 9 and the 20 are the rings and home items; without them
    // the sum is 410, its place in a new game.
    const size_t rcp = 379 + 1 + 9 + 4 + 3 + 2 + 20 + 21;
    // Four recipes are known but the count says 3, so recipe 3 is left out of the count as well as
    // the list, and the loaded list has no gap.
    EXPECT_EQ(Slice(b, rcp, 2), (Bytes{0, 3}));
    ASSERT_EQ(Load(b), 0);
    EXPECT_EQ(KnownRecipeList[0].recipe, 0);
    EXPECT_EQ(KnownRecipeList[1].recipe, 5);
    EXPECT_EQ(KnownRecipeList[2].recipe, 7);
    EXPECT_EQ(KnownRecipeList[3].recipe, -1);
}

TEST_F(SaveCodecTest, GearItemOfIdZeroWithoutChargesIsSavedAsEmpty) {
    testing_items::PutItem(5, {.id = 0});
    // The handle of row 5 without charges. In gear such an item reads back as an empty slot, while
    // the home inventory keeps it.
    GearSlots[1] = 5 * kChargesPerRecord;
    HomeInventory[0] = {5 * kChargesPerRecord, 1};
    ASSERT_EQ(Load(BuildSaveSlotBytes()), 0);
    EXPECT_EQ(GearSlots[1], -1);
    EXPECT_EQ(HomeInventory[0].handle, 5 * kChargesPerRecord);
}

TEST_F(SaveCodecTest, DamagedSlotsFailWithTheirCodeAndLeaveANewGame) {
    ResetGameProgress();
    const SavedState fresh = Capture();
    FillRichState();
    const Bytes good = BuildSaveSlotBytes();
    // 574 bytes is the size of a new game's slot, so anything shorter is refused before its
    // contents matter, even when cut from a larger one.
    for (size_t n = 0; n < 574; ++n) {
        EXPECT_EQ(Load(Bytes(good.begin(), good.begin() + static_cast<long>(n))), kSlotTooShort) << n;
    }
    EXPECT_EQ(Diff(Capture(), fresh), "");
    struct Case {
        size_t at;
        uint8_t value;
        int code;
    };
    for (const Case& c : {Case{8, 0x00, kSlotReadError}, Case{9, 0x10, kSlotVersionError}}) {
        Bytes b = good;
        b[c.at] = c.value;
        EXPECT_EQ(Load(b), c.code);
        EXPECT_EQ(Diff(Capture(), fresh), "");
    }
    // Adding 1 to any byte after the head up to the last check byte. A GFC
    // byte may turn into another entry of its own table (two entries one
    // apart), which no check byte follows: that load succeeds with another
    // counter value.
    const size_t lastCheck = good.size() - 3;
    int counterAliases = 0;
    for (size_t at = 14; at <= lastCheck; ++at) {
        Bytes b = good;
        ++b[at];
        const int code = Load(b);
        // Bytes 14 to 213 hold the 200 flags and 214 to 217 their checks; the 150 counters fill
        // 218 to 367.
        if (code == 0 && at >= 218 && at < 368) {
            ++counterAliases;
            continue;
        }
        EXPECT_TRUE(code >= 201 && code <= 209) << at << " gave " << code;
        EXPECT_EQ(Diff(Capture(), fresh), "") << at;
    }
    EXPECT_LT(counterAliases, 40);
}

TEST_F(SaveCodecTest, FlagTurnedIntoItsPairsOtherByteFailsTheChecks) {
    const Bytes good = BuildSaveSlotBytes();  // every flag clear
    // A new game is saved with a play time of 0, so the same seed draws the same pairs the writer
    // used.
    SeedFromPlayTime(0);
    SaveFlagPairs pairs;
    DrawSaveFlagPairs(pairs);
    Bytes b = good;
    // Flag 5 lies at byte 14 + 5 and uses the pair at start + 5, wrapped at 200. The byte is a
    // proper "set" byte, so only the check bytes can show that it was changed.
    b[14 + 5] = pairs.set[(pairs.start + 5) % 200];
    EXPECT_EQ(Load(b), kSlotFlagError);
    b = good;
    b[14 + 5] = static_cast<uint8_t>(pairs.set[(pairs.start + 5) % 200] ^ pairs.clear[(pairs.start + 5) % 200] ^ 0xFF);
    // The mixed value equals one byte of the pair when the other is 0xFF; it would then be a
    // proper flag byte, so that draw is passed over.
    if (b[14 + 5] != pairs.set[(pairs.start + 5) % 200] && b[14 + 5] != pairs.clear[(pairs.start + 5) % 200]) {
        EXPECT_EQ(Load(b), kSlotFlagError);
    }
}

TEST_F(SaveCodecTest, WriterSwitchesMakeFilesTheReaderChecks) {
    FillRichState();
    PlayStatistics[6] = 5;
    SaveSlotTestSwitches.version = kSlotOldVersion;
    ResetGameProgress();
    const Bytes old = BuildSaveSlotBytes();
    EXPECT_EQ(old.size(), 570u);
    // A value the load has to replace: the old format is four bytes shorter and lacks the seventh
    // statistic, which then reads as 999999.
    PlayStatistics[6] = 5;
    ASSERT_EQ(Load(old), 0);
    EXPECT_EQ(PlayStatistics[6], 999999u);
    SaveSlotTestSwitches = {};
    NOWCHARACTER = 2;
    EXPECT_EQ(Load(BuildSaveSlotBytes()), 0);  // held to 1
    EXPECT_EQ(NOWCHARACTER, 1);
    NOWCHARACTER = 2;
    // Lets the writer store the 2 as it is. The reader refuses it, and the reset in Load leaves 0.
    SaveSlotTestSwitches.holdHeroine = false;
    EXPECT_EQ(Load(BuildSaveSlotBytes()), kSlotOtherError);
    EXPECT_EQ(NOWCHARACTER, 0);
}

TEST_F(SaveCodecTest, VisitedCountAboveTheListFails) {
    Bytes b = BuildSaveSlotBytes();
    b.back() = 81;
    // As many bytes as the count asks for are added, so the load fails because of the count and
    // not for want of data.
    b.resize(b.size() + 81, 1);
    EXPECT_EQ(Load(b), kSlotOtherError);
    b.back() = 0;
    // 80 entries fit the list. The file is now one byte longer than needed, and that does not stop
    // the load.
    b[573] = 80;
    EXPECT_EQ(Load(b), 0);
}

TEST_F(SaveCodecTest, PeekMergesFlagsAndCountersOfCleanBlocksOnly) {
    GFB[1] = 1;
    GFC[3] = 4;
    GFC[4] = 9;
    const Bytes first = BuildSaveSlotBytes();
    ResetGameProgress();
    GFB[2] = 1;
    GFC[3] = 7;
    GFC[4] = 2;
    const Bytes second = BuildSaveSlotBytes();
    ResetGameProgress();
    HomeMoney = 5;
    ASSERT_EQ(DecodeSaveSlot(first.data(), first.size(), true), 0);
    // The second peek adds to the first: a flag set in either slot stays set, and each counter
    // keeps the higher value, 7 of 4 and 7, 9 of 9 and 2.
    ASSERT_EQ(DecodeSaveSlot(second.data(), second.size(), true), 0);
    EXPECT_EQ(GFB[1] + GFB[2] + GFB[0], 2);
    EXPECT_EQ(GFC[3], 7);
    EXPECT_EQ(GFC[4], 9);
    EXPECT_EQ(HomeMoney, 5);  // a peek stops after the counters
    // A slot whose flag checks fail merges none of its flags.
    ResetGameProgress();
    GFB[9] = 1;
    Bytes damaged = BuildSaveSlotBytes();
    // Byte 214 is the first of the flag checks, so the flags themselves are intact and still must
    // not be merged; GFB[1], set beforehand, has to stay.
    damaged[214] ^= 1;
    ResetGameProgress();
    GFB[1] = 1;
    EXPECT_EQ(DecodeSaveSlot(damaged.data(), damaged.size(), true), kSlotFlagError);
    EXPECT_EQ(GFB[9], 0);
    EXPECT_EQ(GFB[1], 1);
}
