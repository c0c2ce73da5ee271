// The magic shop's screens driven by button edges: refusals on the top menu,
// the gear screen, choosing a target, attaching and taking back, sorting,
// the voices and the bounds of the screen loop.
#include "town/magic_store_fixture.h"

#include "dungeon/session.h"
#include "items/gear_view.h"
#include "town/facility_menu.h"

#include <gtest/gtest.h>

namespace {

// Drives the shop a frame at a time with given buttons and reads what each frame left behind.
// GameFloor is the thread through the tests: its code says which screen runs, and a key acts by
// changing it. Messages, sound requests, voices and the bag are global, while cursors, lists and
// attached materials live in the shop object. The usual order is fill the bag, open, choose a
// service, choose a target, attach. The bag is filled before opening, and a chosen target or
// attached material leaves the material list.
TEST_F(MagicStoreTest, TheGameMakesTheShopForItsCode) {
    auto menu = CreateFacilityMenu(kMagicShopCode);
    EXPECT_NE(dynamic_cast<MagicStore*>(menu.get()), nullptr);
}

TEST_F(MagicStoreTest, WithAnEmptyBagEveryServiceIsRefused) {
    WriteVoices();
    Open();
    EXPECT_EQ(store_->voicesOn, 1);
    EXPECT_EQ(PlayingVoices(), 1 << 0);  // heroine 0's greeting
    EXPECT_EQ(Message(1), "精石などのマジックアイテムを使用して");
    for (int k = 1; k <= 3; ++k) {
        while (store_->menuCursor != k - 1) Press(BTN_DOWN);
        // For k = 1 no Down is needed, as the cursor starts on row 0; k = 2 and 3 each need one
        // more.
        Frame(BTN_Z);
        EXPECT_EQ(GameFloor, kMagicShopCode) << k;
        EXPECT_EQ(Message(1), "強化対象となるアイテムを持っていません。") << k;
        EXPECT_GT(Requests(kSeSysBoo), 0) << k;
        // The mask has one bit per voice, so equality with bit 7 alone also proves that the
        // greeting in bit 0 no longer sounds.
        EXPECT_EQ(PlayingVoices(), 1 << 7) << k;
        // Z has to come up here, or the next service would see a held button instead of a new
        // press.
        Frame(0);
    }
}

TEST_F(MagicStoreTest, WithTargetsButNoMaterialsTheServiceIsRefused) {
    // A potion counts as a target but not as a material. The empty bag lacks both and gets the
    // message about targets, so that check comes first and this one is reached only once it
    // passes.
    Give(H(kPotion, 4));
    Open();
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, kMagicShopCode);
    EXPECT_EQ(Message(1), "アタッチできるアイテムを持っていません。");
    EXPECT_GT(Requests(kSeSysBoo), 0);
}

TEST_F(MagicStoreTest, EntryThreeOpensTheGearScreenWhichReturnsToIt) {
    Give(H(kPotion, 4));
    // The host owns the menu here instead of the fixture's store_, because the way to the gear
    // screen and back runs through HostFacilityMenu and its frame counter.
    std::unique_ptr<WmapSpecialMenu> menu;
    GearView view;
    int frame = -1;
    GameFloor = kMagicShopCode;
    auto step = [&](uint32_t buttons) {
        Buttons(buttons);
        HostFacilityMenu(menu, view, frame);
    };
    step(0);
    auto* shop = dynamic_cast<MagicStore*>(menu.get());
    ASSERT_NE(shop, nullptr);
    // Up on row 0 wraps round to row 3, the last entry.
    step(BTN_UP);
    step(0);
    EXPECT_EQ(shop->menuCursor, 3);
    EXPECT_EQ(Message(1), "持っているアイテムを確認します。");
    step(BTN_Z);
    EXPECT_EQ(GameFloor, kMagicShopGear);
    step(0);
    step(BTN_X);  // X on the tab selection
    // The loop ends on the very frame the return code shows, so that a further step cannot move
    // past it before the check.
    for (int i = 0; i < 3 && GameFloor != kMagicShopBack; ++i) step(0);
    EXPECT_EQ(GameFloor, kMagicShopBack);
    // The same pointer shows that the shop was kept during the gear screen and not made anew,
    // which is why its cursor is still on row 3.
    EXPECT_EQ(menu.get(), shop);
    EXPECT_EQ(shop->menuCursor, 3);
}

TEST_F(MagicStoreTest, AKeyThatSwitchesScreensActsOnce) {
    Give(H(kPotion, 4));
    Give(H(kCrystal, 16));
    Open();
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, 22100);  // the target list took its first step, not the Z
    EXPECT_EQ(store_->menuFrame, 1);
    EXPECT_EQ(Message(1), "potion line 1");  // the candidate under the cursor
    EXPECT_EQ(Message(2), "potion line 2");
    // The message face carries an item as a negative number: -10000 minus its handle.
    EXPECT_EQ(MessageFace(), -10000 - H(kPotion, 4));
}

TEST_F(MagicStoreTest, TheOnlyMaterialChosenAsTargetEmptiesTheMaterialList) {
    // A crystal is both a possible target and a material, so this single one gets past both
    // refusals of the top menu. Choosing it as target then takes it out of the materials and
    // leaves none.
    Give(H(kCrystal, 8));
    Open();
    ChooseService(1);
    ASSERT_EQ(GameFloor, 22100);
    // listLast is the index of the last entry, not a count: 0 means one candidate.
    EXPECT_EQ(Service(1).listLast[0], 0);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, 22105);
    EXPECT_EQ(Message(1), "もうアタッチできるアイテムがありません。");
    EXPECT_EQ(Service(1).target, H(kCrystal, 8));
}

TEST_F(MagicStoreTest, AttachingUntilFullMovesToTheConfirmButton) {
    Give(H(kPotion, 4));
    Give(H(kCrystal, 16), 2);
    Give(H(kScrap), 3);
    Open();
    ChooseService(1);
    ChooseTarget(H(kPotion, 4));
    ASSERT_EQ(GameFloor, 22150);
    MagicStoreSeed& s = Service(1);
    // Entries are kinds of item, not pieces: two crystals and three scraps make two entries, so
    // the last index is 1.
    EXPECT_EQ(s.listLast[1], 1);
    Attach(H(kCrystal, 16));
    EXPECT_EQ(store_->attachedCount, 1);
    EXPECT_EQ(s.result, H(kPotion, 20));
    // before trails result by one attach: 4 then 20 after the first crystal, 20 then 28 after the
    // second.
    EXPECT_EQ(s.before, H(kPotion, 4));
    EXPECT_EQ(store_->column, 0);
    EXPECT_EQ(store_->circleFrame, -4);  // -6 at the attach, +1 a frame
    Attach(H(kCrystal, 16));
    // 20 + 16 would be 36, but the potion holds 28 at most. Reaching that limit is what moves the
    // column to the confirm button.
    EXPECT_EQ(s.result, H(kPotion, 28));
    EXPECT_EQ(s.before, H(kPotion, 20));
    EXPECT_EQ(store_->column, 1);
    EXPECT_EQ(Message(1), "このアイテムで確定します。");
    // Back on the list, a further attach is refused.
    Press(BTN_LEFT);
    EXPECT_EQ(store_->column, 0);
    // Three scraps are still on the list, so the refusal comes from the full potion and not from a
    // lack of materials.
    Frame(BTN_Z);
    EXPECT_EQ(store_->attachedCount, 2);
    EXPECT_EQ(Message(1), "このアイテムには");
    EXPECT_EQ(Message(2), "これ以上アタッチできません。");
    EXPECT_GT(Requests(kSeSysBoo), 0);
}

TEST_F(MagicStoreTest, XTakesTheMaterialsBackInReverseOrderThenReturnsToTheTarget) {
    Give(H(kBread));
    Give(H(kPotion, 4));
    Give(H(kCrystal, 16));
    Give(H(kScrap), 2);
    Open();
    ChooseService(1);
    ChooseTarget(H(kPotion, 4));
    MagicStoreSeed& s = Service(1);
    Attach(H(kScrap));
    Attach(H(kCrystal, 16));
    EXPECT_EQ(store_->attached[0], H(kScrap));
    EXPECT_EQ(store_->attached[1], H(kCrystal, 16));
    // The crystal's entry went with its only piece, while the scrap's stays for the second piece.
    EXPECT_EQ(s.listLast[1], 0);  // one scrap left
    Press(BTN_X);
    EXPECT_EQ(store_->attachedCount, 1);
    // A slot given up goes back to -1, the mark of no item.
    EXPECT_EQ(store_->attached[1], -1);
    // The last material attached comes off first, and the result falls back to what the rest
    // gives: 4 + 20 = 24.
    EXPECT_EQ(s.result, H(kPotion, 24));  // the scrap's 20 charges
    EXPECT_EQ(s.listLast[1], 1);
    Press(BTN_X);
    EXPECT_EQ(store_->attachedCount, 0);
    EXPECT_EQ(s.result, H(kPotion, 4));
    EXPECT_EQ(GameFloor, 22150);
    // With nothing left to take back, the same key now leaves for the target list instead of
    // staying on 22150.
    Frame(BTN_X);
    EXPECT_EQ(GameFloor, 22101);
    EXPECT_EQ(s.candidates[s.listCursor[0]].handle, H(kPotion, 4));
}

TEST_F(MagicStoreTest, ASortKeepsTheCursorOnItsEntry) {
    Give(H(kCrystal, 16));
    Give(H(kRod, 3));
    Give(H(kCrystal, 8));
    Give(H(kPotion, 4));
    Give(H(kScrap), 2);
    Open();
    ChooseService(1);
    MagicStoreSeed& s = Service(1);
    // The cursor is set directly to an entry in the middle, and the assert makes sure it is the
    // potion before the sort moves things.
    s.listCursor[0] = 2;
    ASSERT_EQ(s.candidates[2].handle, H(kPotion, 4));
    Frame(BTN_A);
    EXPECT_EQ(GameFloor, 22140);
    EXPECT_EQ(s.candidates[s.listCursor[0]].handle, H(kPotion, 4));
    EXPECT_EQ(HomeInventory[0].handle, H(kScrap));  // the materials' band stays in front
    Frame(0);
    ChooseTarget(H(kPotion, 4));
    Attach(H(kCrystal, 8));
    // FindPairByKey gives the index of a handle in the list, or -1 when it is absent, which the
    // check after the sort relies on.
    s.listCursor[1] = FindPairByKey(s.materials.data(), s.materialCapacity, H(kScrap));
    Frame(BTN_A);
    EXPECT_EQ(GameFloor, 22180);
    EXPECT_EQ(s.materials[s.listCursor[1]].handle, H(kScrap));
    // The target and the attached crystal are still out of the list.
    EXPECT_EQ(FindPairByKey(s.materials.data(), s.materialCapacity, H(kCrystal, 8)), -1);
    EXPECT_EQ(store_->attachedCount, 1);
    // The sort keeps the attachment and its effect: 4 + 8 = 12.
    EXPECT_EQ(s.result, H(kPotion, 12));
}

TEST_F(MagicStoreTest, TheTopMenuSortsTheItemsBandAndKeepsItsCursor) {
    Give(H(kRod, 3));
    Give(H(kPotion, 4));
    Open();
    Press(BTN_DOWN);
    Frame(BTN_A);
    EXPECT_EQ(GameFloor, kMagicShopSorted);
    EXPECT_EQ(store_->menuCursor, 1);
    EXPECT_EQ(HomeInventory[0].handle, H(kPotion, 4));
}

TEST_F(MagicStoreTest, TheAttachListIsBoundedAt1800) {
    Give(H(kPotion, 4));
    Give(H(kCrystal, 0), 5);  // adds nothing: the target never fills
    Open();
    ChooseService(1);
    ChooseTarget(H(kPotion, 4));
    Attach(H(kCrystal, 0));
    EXPECT_EQ(store_->attachedCount, 1);
    // The list is filled by hand, since 1800 real attaches would need as many crystals. The target
    // is still at 4 charges and crystals remain in the bag, so only the bound can refuse the next
    // Z.
    std::fill(std::begin(store_->attached), std::end(store_->attached), H(kCrystal, 0));
    store_->attachedCount = kMagicAttachCapacity;
    Frame(BTN_Z);
    EXPECT_EQ(store_->attachedCount, kMagicAttachCapacity);
    EXPECT_EQ(Message(2), "これ以上アタッチできません。");
    EXPECT_GT(Requests(kSeSysBoo), 0);
}

TEST_F(MagicStoreTest, OnlyTheTwoHeroinesAreGreeted) {
    WriteVoices();
    for (const int heroine : {1, 5}) {
        NOWCHARACTER = heroine;
        Open();
        // Heroine 1 gives bit 1, a mask of 2; heroine 5 has no greeting, so the mask is 0.
        EXPECT_EQ(PlayingVoices(), heroine == 1 ? 1 << 1 : 0) << heroine;
        store_.reset();
    }
}

TEST_F(MagicStoreTest, ACodeOfNoScreenClosesTheShopInOneUpdate) {
    Open();
    GameFloor = 22500;
    // So far below zero, the counter cannot count its way to a close within the single update that
    // follows.
    store_->menuFrame = -100;
    Frame(0);
    EXPECT_EQ(GameFloor, 0);
}

TEST_F(MagicStoreTest, InADungeonTheShopWorksOnTheDungeonBagWithoutVoices) {
    WriteVoices();
    auto session = std::make_unique<DungeonSession>();
    // The session must be current before the shop opens, as the bag and the voices are settled on
    // opening.
    CurrentSession = session.get();
    AddToSlotList(DungeonBag, kBagSize, H(kPotion, 4), 1);
    AddToSlotList(DungeonBag, kBagSize, H(kCrystal, 16), 1);
    Open();
    EXPECT_EQ(store_->bag, DungeonBag);
    EXPECT_EQ(store_->voicesOn, 0);
    for (const auto& v : store_->voices) EXPECT_EQ(v, nullptr);
    ChooseService(1);
    ChooseTarget(H(kPotion, 4));
    Attach(H(kCrystal, 16));
    // 20 of 28 charges leave the potion unfilled, so the cursor does not go to the confirm button
    // by itself.
    Press(BTN_RIGHT);
    Frame(BTN_Z);
    EXPECT_EQ(GameFloor, 22901);
    EXPECT_EQ(DungeonBag[0].handle, H(kPotion, 20));
    EXPECT_EQ(DungeonBag[1].handle, -1);
    // The shop points into the dungeon bag and, as a fixture member, would outlive the local
    // session. It goes first, then the global pointer, and the session last at the end of the
    // scope.
    store_.reset();
    CurrentSession = nullptr;
}
}  // namespace
