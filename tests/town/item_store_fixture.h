// A general store over a small hand-made item table with prices, driven by
// button edges written straight into the game's input record.
#pragma once

#include "core/game_state.h"
#include "core/menu_cursor.h"
#include "core/menu_lists.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "event/message_window.h"
#include "items/item_fixture.h"
#include "items/item_table.h"
#include "support/temp_game_folder.h"
#include "town/book_fixture.h"
#include "town/item_store.h"
#include "town/ring_carry_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

// Drives an ItemStore one Update at a time over six priced items, with the buttons of each frame
// chosen by the test. GameFloor is the state shared with the store: it holds the code of the
// current screen, and the helpers climb from the entry (Open) to a list (ToList) to the quantity
// dialog (ToDialog). Stock, bag, money and session have to be in place before Open, because its
// first frame already measures the lists.
class ItemStoreTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        testing_items::ClearItemState();
        std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
        bread_ = Priced(0, {.id = 1}, 20);
        potion_ = Priced(1, {.id = 100, .divisor = 4, .maxCharges = 28}, 50);
        scroll_ = Priced(2, {.id = 2000, .divisor = 8, .maxCharges = 32}, 120);
        ring_ = Priced(3, {.id = 10000}, 400);
        rod_ = Priced(4, {.id = 3000, .divisor = 1, .maxCharges = 30}, 100);
        free_ = Priced(5, {.id = 5}, 0);
        ResetMessageWindow();
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        std::fill(std::begin(MenuPulseTimers), std::end(MenuPulseTimers), 0);
        GameInput = InputState{};
        SeVolume = VoiceVolume = 128;
        std::memset(GFC, 0, sizeof GFC);
        GFC[24] = 1;  // no voices unless a test writes them
        HomeMoney = 10000;
        DungeonMoney = 0;
        GameFloor = 0;
        ClearRequests();
    }
    void TearDown() override {
        store_.reset();
        testing_items::ClearItemState();
        std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
        std::memset(GFC, 0, sizeof GFC);
        ResetMessageWindow();
        GameInput = InputState{};
        GameFloor = 0;
        BookTest::TearDown();
    }

    // A handle stands for a record and its charges together, so potion_ + 28 is the potion with 28
    // charges. The price is written after PutItem has set up the record.
    static ItemHandle Priced(int index, const testing_items::ItemSpec& spec, int price) {
        const ItemHandle h = testing_items::PutItem(index, spec);
        ItemTable[index].price = price;
        return h;
    }
    // Fills from entry 0 and leaves later entries as they were, so a test that loops has to clear
    // the array between passes.
    static void Stock(std::initializer_list<ItemSlot> slots) {
        std::copy(slots.begin(), slots.end(), TownStoreStock);
    }
    static void Bag(std::initializer_list<ItemSlot> slots) { std::copy(slots.begin(), slots.end(), HomeInventory); }

    // A store at its entry code, after its first frame.
    void Open() {
        GameFloor = kStoreCode;
        store_ = std::make_unique<ItemStore>();
        Frame(0);
    }
    // Sound requests are cleared first, so Requests counts this frame alone. After Press it sees
    // only the release frame; sound checks therefore use Frame.
    void Frame(uint32_t buttons) {
        ClearRequests();
        Buttons(buttons);
        store_->Update();
    }
    void Press(uint32_t button) {
        Frame(button);
        Frame(0);
    }
    // Top menu entry `entry` chosen, then `list` entries down.
    void ToList(int entry, int down = 0) {
        Open();
        for (int i = 0; i < entry; ++i) Press(BTN_DOWN);
        Press(BTN_Z);
        // A failed ASSERT here leaves only this helper, and the calling test runs on.
        ASSERT_EQ(GameFloor, kStoreList + entry);
        for (int i = 0; i < down; ++i) Press(BTN_DOWN);
    }
    void ToDialog(int list, int down = 0) {
        ToList(list, down);
        Press(BTN_Z);
        ASSERT_EQ(GameFloor, kStoreDialog + list);
    }

    static int Requests(const char* name) { return SoundEffectNamed(name)->requestCount; }
    // The newest message of the window.
    static std::string Message(int line = 1) {
        const MessagePage& page = MessageWindow.pages[MessageWindow.pages[1].used ? 1 : 0];
        return line == 1 ? page.line1 : page.line2;
    }

    std::unique_ptr<ItemStore> store_;
    ItemHandle bread_ = -1, potion_ = -1, scroll_ = -1, ring_ = -1, rod_ = -1, free_ = -1;
};
