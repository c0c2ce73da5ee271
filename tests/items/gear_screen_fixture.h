// The gear screen under a headless kit: a small item table, a view over the
// current bag, the owner's clock and keys pressed frame by frame through the
// real input path.
#pragma once

#include "characters/char_state.h"
#include "core/gear_ring.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "event/message_window.h"
#include "items/gear_view.h"
#include "items/item_fixture.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "support/headless.h"
#include "town/ring_carry_list.h"

#include <initializer_list>
#include <memory>

namespace testing_items {
class GearScreenTest : public HeadlessKitTest {
protected:
    // Records of the tests: potion 100 (4 a use, up to 28), bread, ring
    // 12730 (damage × 0.8), ring 19006, ring 16000, materials.
    static constexpr int kPotion = 1, kBread = 2, kDamageRing = 3, kDeployRing = 4, kFedRing = 5;
    static constexpr int kIron = 6, kFireStone = 7, kDragonScale = 8, kSmoke = 9;

    void SetUp() override {
        HeadlessKitTest::SetUp();
        ClearItemState();
        ClearScreenState();
        PutItem(kPotion, {.id = 100, .divisor = 4, .maxCharges = 28, .name = "potion"});
        PutItem(kBread, {.id = 1, .name = "bread"});
        PutItem(kDamageRing, {.id = 12730, .v1 = 80, .name = "guard ring"});
        PutItem(kDeployRing, {.id = 19006, .name = "magic ring"});
        PutItem(kFedRing, {.id = 16000, .v1 = 800, .v2 = 50, .name = "fed ring"});
        PutItem(kIron, {.id = 20000, .name = "iron"});
        PutItem(kFireStone, {.id = 20010, .name = "fire stone"});
        PutItem(kDragonScale, {.id = 20100, .name = "dragon scale"});
        PutItem(kSmoke, {.id = 4000, .name = "smoke ball"});
        for (int i = 1; i <= kSmoke; ++i) {
            ItemRecord& r = ItemTable[i];
            std::snprintf(r.desc1, sizeof r.desc1, "desc1 of %d", i);
            std::snprintf(r.desc2, sizeof r.desc2, "desc2 of %d", i);
        }
        InitInput();
        UpdateInput(GameInput);
    }
    void TearDown() override {
        view_.reset();
        CurrentSession = nullptr;
        session_.reset();
        ClearScreenState();
        ClearItemState();
        HeadlessKitTest::TearDown();
    }

    static void ClearScreenState() {
        std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
        std::fill(std::begin(QuickUseLog), std::end(QuickUseLog), -1);
        GearTurn = 0;
        GameFloor = 0;
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        SeVolume = 128;
        ResetMessageWindow();
        ClearSounds();
    }
    static void ClearSounds() {
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
    }
    static int Requests(int sound) { return SoundEffectPool[sound].requestCount; }
    static ItemHandle H(int index, int charges = 0) { return index * kChargesPerRecord + charges; }

    // A dungeon whose heroine has hit points.
    void EnterDungeon() {
        own_ = std::make_unique<Player>();
        session_ = std::make_unique<DungeonSession>();
        if (!session_->player) session_->player = own_.get();
        session_->player->hp = 1000;
        session_->player->maxHp = 1000;
        CurrentSession = session_.get();
    }

    // The view over the current bag, prepared through the screen as its owner
    // opens it: GameFloor `code`, the clock negative, one frame without keys.
    void Open(int code = 20000) {
        view_ = std::make_unique<GearView>();
        GameFloor = code;
        clock_ = -100;
        Frame({});
    }
    // Opens and enters the page of `tab` with Z.
    void OpenPage(int tab) {
        Open();
        for (int i = 0; i < tab; ++i) {
            Frame({KEY_DOWN});
            Frame({});
        }
        Frame({KEY_Z});
        Frame({});
    }

    // One frame: the keys down now, the input read, the screen updated.
    void Frame(std::initializer_list<int> keys) {
        kit::testing::ReleaseAllKeys();
        for (const int k : keys) kit::testing::SetKey(k, true);
        UpdateInput(GameInput);
        ClearSounds();
        UpdateGearScreen(*view_, &clock_);
    }

    std::unique_ptr<GearView> view_;
    int clock_ = 0;
    std::unique_ptr<Player> own_;
    std::unique_ptr<DungeonSession> session_;
};
}  // namespace testing_items
