// Confirming an improvement: what leaves the bag and what enters it, the
// gear slots, the result screen, and the refusals that leave the bag as it
// was.
#include "town/magic_store_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

class MagicStoreConfirmTest : public MagicStoreTest {
protected:
    // The potion at 4 charges with two crystals attached (it is then full)
    // and the cursor on the confirm button.
    void AttachTwoCrystals() {
        Open();
        ChooseService(1);
        ChooseTarget(H(kPotion, 4));
        Attach(H(kCrystal, 16));
        Attach(H(kCrystal, 16));
        ASSERT_EQ(store_->column, 1);
    }
    static std::array<ItemSlot, kBagSize> Snapshot() {
        std::array<ItemSlot, kBagSize> copy;
        std::copy(HomeInventory, HomeInventory + kBagSize, copy.begin());
        return copy;
    }
    static bool SameBag(const std::array<ItemSlot, kBagSize>& before) {
        return std::memcmp(before.data(), HomeInventory, sizeof HomeInventory) == 0;
    }
    // Z on the confirm button is refused with `message`: the bag, the gear
    // and the attachments stay, and so does the screen.
    void ExpectConfirmRefused(const char* message) {
        const auto before = Snapshot();
        const ItemHandle gear = GearSlots[0];
        Frame(BTN_Z);
        EXPECT_EQ(Message(1), message);
        EXPECT_TRUE(SameBag(before));
        EXPECT_EQ(GearSlots[0], gear);
        EXPECT_EQ(GameFloor, 22150);
        EXPECT_EQ(store_->attachedCount, 2);
    }
};

TEST_F(MagicStoreConfirmTest, TheTargetAndTheMaterialsLeaveAndTheResultEnters) {
    Give(H(kPotion, 4));
    Give(H(kCrystal, 16), 2);
    Give(H(kScrap), 3);
    GearSlots[0] = GearSlots[2] = H(kPotion, 4);
    AttachTwoCrystals();
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, 22901);
    EXPECT_EQ(UsedEntries(), 2);
    EXPECT_EQ(CountOf(H(kScrap)), 3);
    EXPECT_EQ(CountOf(H(kPotion, 28)), 1);
    EXPECT_EQ(CountOf(H(kPotion, 4)), 0);
    EXPECT_EQ(CountOf(H(kCrystal, 16)), 0);
    EXPECT_EQ(GearSlots[0], H(kPotion, 28));
    EXPECT_EQ(GearSlots[2], H(kPotion, 4));  // only the first slot that held it
    EXPECT_EQ(Message(1), "アイテムが強化されました！");
    EXPECT_GT(Requests("getitembig"), 0);
    EXPECT_GT(Requests(kSeWorpend), 0);
    EXPECT_EQ(HomeMoney, 1234);
    EXPECT_EQ(store_->circleFrame, 1);
    Press(BTN_Z);
    EXPECT_EQ(GameFloor, 22102);
    const MagicStoreSeed& s = Service(1);
    EXPECT_EQ(s.candidates[s.listCursor[0]].handle, H(kPotion, 28));
}

TEST_F(MagicStoreConfirmTest, TheResultStacksOntoItsOwnEntry) {
    Give(H(kPotion, 28), 5);
    Give(H(kPotion, 4), 2);
    Give(H(kCrystal, 16), 2);
    AttachTwoCrystals();
    Frame(BTN_Z);
    EXPECT_EQ(CountOf(H(kPotion, 28)), 6);
    EXPECT_EQ(CountOf(H(kPotion, 4)), 1);
    EXPECT_EQ(UsedEntries(), 2);
}

TEST_F(MagicStoreConfirmTest, AScrollRaisedOutOfTheCandidatesLeavesTheCursorClamped) {
    Give(H(kScroll, 8));
    Give(H(kScroll, 16));
    Give(H(kSpell), 2);
    Open();
    ChooseService(2);
    ChooseTarget(H(kScroll, 16));
    Attach(H(kSpell));
    EXPECT_EQ(store_->column, 1);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, 22902);
    EXPECT_EQ(CountOf(H(kScroll2, 16)), 1);
    const MagicStoreSeed& s = Service(2);
    EXPECT_EQ(s.listLast[0], 0);
    EXPECT_EQ(s.listCursor[0], 0);
    Press(BTN_Z);
    EXPECT_EQ(GameFloor, 22202);
    // The last scroll too: the list empties and the top menu comes back.
    ChooseTarget(H(kScroll, 8));
    Attach(H(kSpell));
    Frame(BTN_Z);
    Frame(0);
    Frame(BTN_X);
    EXPECT_EQ(GameFloor, kMagicShopBack);
    EXPECT_EQ(store_->menuCursor, kMagicMenuLast);
}

TEST_F(MagicStoreConfirmTest, AFullBagRefusesANewHandleAndIsRestoredExactly) {
    Give(H(kPotion, 4));
    Give(H(kCrystal, 16), 4);  // no material runs out
    for (int i = 0; UsedEntries() < kBagSize; ++i) {
        testing_items::PutItem(kFiller + i / 64, {.id = 5000 + i / 64, .divisor = 1, .maxCharges = 63});
        Give(H(kFiller + i / 64, i % 64));
    }
    AttachTwoCrystals();
    ExpectConfirmRefused("アイテムが一杯です。");
}

TEST_F(MagicStoreConfirmTest, AResultWhoseStackHoldsNinetyNineIsRefused) {
    Give(H(kPotion, 28), 99);
    Give(H(kPotion, 4));
    Give(H(kCrystal, 16), 3);
    AttachTwoCrystals();
    ExpectConfirmRefused("アイテムが一杯です。");
}

TEST_F(MagicStoreConfirmTest, AResultEqualToTheTargetTakesItsPlaceEvenInAStackOfNinetyNine) {
    Give(H(kPotion, 4), 99);
    Give(H(kCrystal, 0));  // adds nothing
    Open();
    ChooseService(1);
    ChooseTarget(H(kPotion, 4));
    Attach(H(kCrystal, 0));
    ASSERT_EQ(Service(1).result, H(kPotion, 4));
    Press(BTN_RIGHT);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, 22901);
    EXPECT_EQ(CountOf(H(kPotion, 4)), 99);
    EXPECT_EQ(UsedEntries(), 1);
}

TEST_F(MagicStoreConfirmTest, ATargetGoneFromTheBagChangesNothing) {
    Give(H(kPotion, 4));
    Give(H(kCrystal, 16), 2);
    GearSlots[0] = H(kPotion, 4);
    AttachTwoCrystals();
    RemoveFromSlot(HomeInventory, kBagSize, FindPairByKey(HomeInventory, kBagSize, H(kPotion, 4)), 1);
    ExpectConfirmRefused("使用したいアイテムがありません。");
}

TEST_F(MagicStoreConfirmTest, ConfirmingWithNothingAttachedGoesBackToTheTargetList) {
    Give(H(kPotion, 4));
    Give(H(kCrystal, 16));
    Open();
    ChooseService(1);
    ChooseTarget(H(kPotion, 4));
    Press(BTN_RIGHT);
    EXPECT_EQ(store_->column, 1);
    EXPECT_EQ(Message(1), "キャンセルします。");
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, 22101);
    EXPECT_GT(Requests(kSeSysCancel), 0);
}

TEST_F(MagicStoreConfirmTest, TheSmithyRaisesARodToItsNextTier) {
    Give(H(kRod, 8));
    Give(H(kOre), 3);
    Give(H(kOre2));
    Open();
    ChooseService(3);
    ChooseTarget(H(kRod, 8));
    Attach(H(kOre));  // the rank-up costs 6, the ore has 4 points: no use
    auto& smith = static_cast<MSS_BLACKSMITH&>(Service(3));
    EXPECT_EQ(smith.result, H(kRod, 8));
    EXPECT_DOUBLE_EQ(smith.shownPower, -1.0);
    Press(BTN_X);
    Attach(H(kOre2));  // 12 - 6 = 6 points: 4 raise it, 2 charge the next tier at 0.75
    EXPECT_EQ(smith.result, H(kRod2, 2));
    EXPECT_EQ(smith.levelUp, 1);
    EXPECT_DOUBLE_EQ(smith.shownPower, 65.5);
    Press(BTN_RIGHT);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, 22903);
    EXPECT_EQ(CountOf(H(kRod2, 2)), 1);
    EXPECT_EQ(CountOf(H(kOre)), 3);
    EXPECT_EQ(UsedEntries(), 2);
}
}  // namespace
