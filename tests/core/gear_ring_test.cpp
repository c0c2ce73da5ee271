/*
 * Checks the turning of the gear slots and the making of save file names. With GearTurn at 10, one
 * call of RotateItemGear moves the slots round and, during a session, the logged quick uses with
 * them; the calls after it only count GearTurn down to 0. All of this is global state, so the
 * fixture resets it around each test. The save name tests work on local buffers and need no
 * fixture.
 */
#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/save_names.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "items/equipment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {
class GearRingTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        GearTurn = 0;
        SeVolume = 128;
        std::fill(std::begin(QuickUseLog), std::end(QuickUseLog), -1);
        SoundEffectPool[kSeItemGear].requestCount = 0;
        CurrentSession = nullptr;
    }
    void TearDown() override {
        GearTurn = 0;
        std::fill(std::begin(GearSlots), std::end(GearSlots), -1);
        std::fill(std::begin(QuickUseLog), std::end(QuickUseLog), -1);
        SoundEffectPool[kSeItemGear].requestCount = 0;
        CurrentSession = nullptr;
    }
};
}  // namespace

TEST_F(GearRingTurnTest, ATurnHappensOnceAndIsThenAnimated) {
    GearSlots[0] = 64;
    GearSlots[1] = 128;
    GearSlots[2] = 192;
    GearTurn = 10;
    RotateItemGear();
    EXPECT_EQ(GearSlots[0], 128);
    EXPECT_EQ(GearSlots[1], 192);
    EXPECT_EQ(GearSlots[2], 64);
    EXPECT_EQ(GearTurn, 9);
    EXPECT_EQ(SoundEffectPool[kSeItemGear].requestCount, 1);
    // One call more than the nine steps left, to show that the counter stops at 0 and that neither
    // the slots nor the sound are touched again.
    for (int i = 0; i < 10; ++i) RotateItemGear();
    EXPECT_EQ(GearTurn, 0);
    EXPECT_EQ(GearSlots[0], 128);
    EXPECT_EQ(SoundEffectPool[kSeItemGear].requestCount, 1);
    // A negative GearTurn counts up towards 0.
    GearTurn = -3;
    RotateItemGear();
    EXPECT_EQ(GearTurn, -2);
}

TEST_F(GearRingTurnTest, UsesNotChargedFollowTheirItemOnlyInADungeon) {
    // The entries fit slot + 8 * (uses - 1): 17 is 1 + 8 * 2, 2 is 2 + 8 * 0, and 8 is 0 + 8 * 1.
    QuickUseLog[0] = 17;  // three uses of slot 1
    QuickUseLog[1] = 2;   // one use of slot 2
    QuickUseLog[2] = 8;   // two uses of slot 0
    GearTurn = 10;
    RotateItemGear();
    EXPECT_EQ(QuickUseLog[0], 17);
    EXPECT_EQ(QuickUseLog[1], 2);

    auto session = std::make_unique<DungeonSession>();
    CurrentSession = session.get();
    GearTurn = 10;
    RotateItemGear();
    // Each slot number drops by one and the uses stay: 17 becomes 16, 2 becomes 1. Slot 0 wraps
    // round to 2, so 8 becomes 10, and the empty entry stays -1.
    EXPECT_EQ(QuickUseLog[0], 16);
    EXPECT_EQ(QuickUseLog[1], 1);
    EXPECT_EQ(QuickUseLog[2], 10);
    EXPECT_EQ(QuickUseLog[3], -1);
    CurrentSession = nullptr;
}

TEST(SaveNames, SlotFilesAndTheirOptionsCopies) {
    char text[32] = "old";
    EXPECT_TRUE(MakeSaveFileName(3, text, sizeof text, nullptr));
    EXPECT_STREQ(text, "savedata\\03.sdd");
    EXPECT_TRUE(MakeSaveFileName(3, text, sizeof text, ".cfg"));
    EXPECT_STREQ(text, "savedata\\03.cfg");
    // The name has 15 characters and needs 16 bytes with its terminator. With 15 bytes, as below,
    // the call fails and leaves an empty string, not a cut name.
    EXPECT_TRUE(MakeSaveFileName(7, text, 16, nullptr));  // exactly fits
    EXPECT_STREQ(text, "savedata\\07.sdd");
    char small[8] = "old";
    EXPECT_FALSE(MakeSaveFileName(3, small, sizeof small, nullptr));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(MakeSaveFileName(3, text, 15, nullptr));
    EXPECT_STREQ(text, "");
}

TEST(SaveNames, NameTailEmptyOnlyWhenBytesOneToThreeAreFree) {
    // 255 marks a free byte. Byte 0 does not count: it is used here, yet the tail is empty.
    const unsigned char empty[4] = {0x82, 255, 255, 255};
    const unsigned char two[4] = {0x82, 0xA0, 255, 255};
    const unsigned char last[4] = {255, 255, 255, 0};
    EXPECT_TRUE(IsNameTailEmpty(empty));
    EXPECT_FALSE(IsNameTailEmpty(two));
    EXPECT_FALSE(IsNameTailEmpty(last));
}
