// A magic shop over a small hand-made item table and the home inventory,
// with solid test pictures, the three menu fonts and the shopkeeper's voices
// as a short tone, driven by button edges one frame at a time.
#pragma once

#include "core/menu_cursor.h"
#include "core/menu_lists.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "event/message_window.h"
#include "items/item_fixture.h"
#include "kit/sound.h"
#include "support/ui_fixture.h"
#include "town/magic_store.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

// Runs a whole shop from its entry code, with GameFloor saying which screen it is on and
// HomeInventory holding what it trades in. A test gives items first, then calls Open, and from
// there ChooseService, ChooseTarget and Attach walk the screens in that order. Everything goes
// through Frame, which sets the buttons and calls Update once. Global state such as the input, the
// message window and the sound request counts is reset before and after each test.
class MagicStoreTest : public UiDrawingTest {
protected:
    // Record indexes of the table below.
    enum : int { kPotion, kCrystal, kScrap, kScroll, kScroll2, kSpell, kRod, kRod2, kOre, kBread, kOre2, kFiller = 20 };

    void SetUp() override {
        UiDrawingTest::SetUp();
        testing_items::ClearItemState();
        using testing_items::PutItem;
        PutItem(kPotion, {.id = 100, .divisor = 4, .maxCharges = 28, .name = "potion"});
        PutItem(kCrystal, {.id = 900, .divisor = 4, .maxCharges = 16, .v1 = 1.0, .name = "crystal"});
        PutItem(kScrap, {.id = 20000, .v1 = 5.0, .name = "scrap"});
        PutItem(kScroll, {.id = 2000, .divisor = 8, .maxCharges = 32, .name = "fire"});
        PutItem(kScroll2, {.id = 2010, .divisor = 4, .maxCharges = 24, .name = "ice"});
        PutItem(kSpell, {.id = kSpellCrystalId, .name = "spell"});
        PutItem(kRod, {.id = 3001, .divisor = 1, .maxCharges = 8, .name = "rod"});
        PutItem(kRod2, {.id = 3003, .divisor = 1, .maxCharges = 12, .name = "rod2"});
        PutItem(kOre, {.id = 22300, .v1 = 4.0, .name = "ore"});
        PutItem(kBread, {.id = 1, .name = "bread"});
        PutItem(kOre2, {.id = 22310, .v1 = 12.0, .name = "ore2"});
        std::snprintf(ItemTable[kPotion].desc1, kItemDescSize, "potion line 1");
        std::snprintf(ItemTable[kPotion].desc2, kItemDescSize, "potion line 2");
        ResetMessageWindow();
        GameInput = InputState{};
        MenuRepeatVertical = MenuRepeatHorizontal = -1;
        std::fill(std::begin(MenuPulseTimers), std::end(MenuPulseTimers), 0);
        SeVolume = VoiceVolume = 128;
        NOWCHARACTER = 0;
        HomeMoney = 1234;
        GameFloor = 0;
        ClearRequests();
    }
    void TearDown() override {
        // The shop goes first, while the item table and the drawing set-up it was made over still
        // stand.
        store_.reset();
        CurrentSession = nullptr;
        testing_items::ClearItemState();
        ResetMessageWindow();
        GameInput = InputState{};
        ClearRequests();
        GameFloor = 0;
        UiDrawingTest::TearDown();
    }

    // Takes a record index, not a handle: H(kCrystal, 16) is kChargesPerRecord + 16. More charges
    // than a record's share would name the next record.
    static ItemHandle H(int record, int charges = 0) { return record * kChargesPerRecord + charges; }
    static void Give(ItemHandle h, int count = 1) { AddToSlotList(HomeInventory, kBagSize, h, count); }
    static int CountOf(ItemHandle h) {
        const int i = FindPairByKey(HomeInventory, kBagSize, h);
        return i < 0 ? 0 : HomeInventory[i].count;
    }
    static int UsedEntries() {
        // Counts up to the first empty entry, so it relies on the bag having no gaps.
        int n = 0;
        while (n < kBagSize && HomeInventory[n].handle >= 0) ++n;
        return n;
    }

    // The shopkeeper's eight lines as a short tone.
    void WriteVoices() const {
        // Binary mode keeps the sound data from being altered on Windows.
        std::ifstream in(std::string(FIXTURE_DIR) + "/kit/effect_tone.ogg", std::ios::binary);
        std::ostringstream tone;
        tone << in.rdbuf();
        for (int i = 0; i < kMagicVoiceCount; ++i) folder_.Write("sound/vo/13m" + std::to_string(i) + ".ogg", tone.str());
    }
    // The voices playing now, one bit each.
    int PlayingVoices() const {
        int bits = 0;
        for (int i = 0; i < kMagicVoiceCount; ++i) {
            // A voice that was not loaded is null and counts as silent. Voices 0 and 2 together
            // give 5.
            if (store_->voices[i] && IsSoundPlaying(store_->voices[i]->handle) == 1) bits |= 1 << i;
        }
        return bits;
    }

    // A shop at its entry code after its first frame.
    void Open() {
        // Set before the shop is made and before its first Update, which reads a fresh entry.
        GameFloor = kMagicShopCode;
        store_ = std::make_unique<MagicStore>();
        Frame(0);
    }
    static void Buttons(uint32_t buttons) {
        // Keeping the last frame's buttons makes a press an edge: the same button in two Frame
        // calls running is held, not pressed twice.
        GameInput.ButtonsPrevious = GameInput.ButtonsNow;
        GameInput.ButtonsNow = buttons;
    }
    void Frame(uint32_t buttons) {
        // Request counts therefore cover one frame only. To check the sound of a press use Frame,
        // because the second frame of Press wipes it.
        ClearRequests();
        Buttons(buttons);
        store_->Update();
    }
    void Press(uint32_t button) {
        Frame(button);
        // The release lets the next press of the same button count as new.
        Frame(0);
    }
    static void ClearRequests() {
        for (auto& s : SoundEffectPool) s.requestCount = 0;
    }
    static int Requests(int entry) { return SoundEffectPool[entry].requestCount; }
    static int Requests(const char* name) {
        const StSound* s = SoundEffectNamed(name);
        // -1 tells an unknown name from a sound that was not requested.
        return s ? s->requestCount : -1;
    }
    // The newest message of the window.
    static std::string Message(int line) {
        const MessagePage& page = MessageWindow.pages[MessageWindow.pages[1].used ? 1 : 0];
        return line == 1 ? page.line1 : page.line2;
    }
    static int MessageFace() { return MessageWindow.pages[MessageWindow.pages[1].used ? 1 : 0].face; }

    // k runs from 1 to 3.
    MagicStoreSeed& Service(int k) { return *store_->services[k - 1]; }

    // From the top menu into service k's target list, onto candidate
    // `target`, and on to its material screen.
    void ChooseService(int k) {
        while (store_->menuCursor != k - 1) Press(BTN_DOWN);
        Press(BTN_Z);
    }
    void ChooseTarget(ItemHandle h) {
        // The service is read from the screen code: 22101 / 100 - 220 is 1. Result screens such as
        // 22901 would give 9, so call this only inside a service.
        MagicStoreSeed& s = Service(GameFloor / 100 - 220);
        // The cursor is placed directly instead of by key presses. h has to be in the list, or the
        // cursor becomes negative.
        s.listCursor[0] = FindPairByKey(s.candidates, kMagicCandidateCapacity, h);
        Press(BTN_Z);
    }
    // Attaches the material h.
    void Attach(ItemHandle h) {
        MagicStoreSeed& s = Service(GameFloor / 100 - 220);
        s.listCursor[1] = FindPairByKey(s.materials.data(), s.materialCapacity, h);
        Press(BTN_Z);
    }

    // Null until Open has run, so the frame and service helpers need it first.
    std::unique_ptr<MagicStore> store_;
};
