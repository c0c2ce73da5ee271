// The general store's screens: the top menu, the buy and sell lists and the
// quantity dialog, with the shopkeeper's voice lines.
#include "town/item_store.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "event/message_window.h"
#include "items/item_table.h"
#include "kit/graph.h"
#include "kit/sound.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {
bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }
bool Cancelled() { return Pressed(BTN_X) || Pressed(BTN_ESC); }
void Say(const char* line1, const char* line2 = "") { MessageWindow.SetMessage(line1, line2, -1, -1, false); }
void RequestEffect(const char* name) { RequestSoundEffect(SoundEffectNamed(name), true, kNoSoundPosition); }

// Voice groups: first line and count.
struct VoiceGroup {
    int first, count;
};
// The groups cover voices 0 to 9 without gaps, which is kStoreVoiceCount; a new group needs that
// count raised too.
constexpr VoiceGroup kWelcomeVoice{0, 2}, kBuyListVoice{2, 1}, kSellListVoice{3, 1}, kBuyDialogVoice{4, 1},
    kSellDialogVoice{5, 1}, kThanksVoice{6, 3}, kBackVoice{9, 1};
// Story counter that silences the shopkeeper.
constexpr int kQuietStoreCounter = 24;
}  // namespace

ItemStore::ItemStore() {
    // A session's stock pointer may be null. UpdateTopMenu checks for that on its first step and
    // closes the store.
    stock = CurrentSession ? CurrentSession->storeStock : TownStoreStock;
    voicesOn = !CurrentSession && GFC[kQuietStoreCounter] == 0;
    if (!voicesOn) return;
    for (int k = 0; k < kStoreVoiceCount; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "11m%d", k);
        voices[k] = new (std::nothrow) StActiveSound("sound\\vo\\", name, &VoiceVolume);
        // One voice that fails to load silences them all, because PlayVoice goes through the whole
        // array and reads each handle without a check.
        if (voices[k] == nullptr || voices[k]->handle == -1) voicesOn = 0;
    }
}

ItemStore::~ItemStore() {
    for (StActiveSound*& voice : voices) {
        delete voice;
        voice = nullptr;
    }
    DeleteGraphEntry(applyGraph);
}

// Cuts off whatever the shopkeeper is saying, then lets the sound pool pick from voices first to
// first + count - 1. That range must stay within kStoreVoiceCount.
void ItemStore::PlayVoice(int first, int count) {
    if (!voicesOn) return;
    for (StActiveSound* voice : voices) {
        StopSoundHandle(voice->handle);
        voice->requestCount = 0;
    }
    StSound* group[kStoreVoiceCount];
    for (int k = 0; k < count; ++k) group[k] = voices[first + k];
    RequestPooledSoundPtr(group, count, static_cast<int>(kNoSoundPosition));
    // Said at once, centred, rather than at the end of the frame.
    for (int k = 0; k < count; ++k) {
        // A nonzero count marks a voice the pool picked. It is set back to 0 because the voice is
        // started right here.
        if (group[k]->requestCount == 0) continue;
        group[k]->requestCount = 0;
        SetSoundPan(0, group[k]->handle);
        PlaySoundHandle(group[k]->handle, 1, 1);
    }
}

// The negative frame tells Update's loop that the screen changed, so the new screen gets its first
// step in the same frame. Code that runs after this call in the same pass can test menuFrame to
// see the switch.
void ItemStore::SwitchTo(int code) {
    GameFloor = code;
    menuFrame = -100;
}

void ItemStore::Close() {
    DeleteGraphEntry(applyGraph);
    GameFloor = 0;
}

void ItemStore::ShowDescription(int list) const {
    const ItemSlot* entries = list == 0 ? stock : bag;
    const int cursor = listCursor[list];
    // With an empty list or entry the message already on show stays as it is.
    if (listLast[list] < 0 || entries[cursor].handle == -1) return;
    const ItemRecord* record = ItemRecordOf(entries[cursor].handle);
    if (record == nullptr) return;
    MessageWindow.SetMessage(record->desc1, record->desc2, -1, -10000 - entries[cursor].handle, false);
}

// Runs one step of the top menu. On the first step the screen code tells where the player came
// from, and that decides the cursor, the greeting and whether the counts are taken anew. Returns
// false once Close has set GameFloor to 0, so that Update stops there.
bool ItemStore::UpdateTopMenu(bool begin) {
    if (begin) {
        if (stock == nullptr) {
            Close();
            return false;
        }
        if (GameFloor == kStoreCode) {
            Reset();
            PlayVoice(kWelcomeVoice.first, kWelcomeVoice.count);
            DeleteGraphEntry(applyGraph);
            applyGraph = LoadGraphFile("graphic\\F_msg\\shopapply.jpg", 0);
            Say("いらっしゃい！");
        } else if (GameFloor == kStoreGearBack) {
            // Reset counts the bag again and puts the cursor on 0, so the cursor must be set to
            // the gear entry after it.
            Reset();
            menuCursor = 2;
            Say("ほかにごようは？");
        } else {
            // The last digit names the list that was left: 23010 gives 0 and 23011 gives 1. The
            // dialog uses menuCursor for its quantity, so the old value can't be kept.
            menuCursor = GameFloor % 10 % 3;
            PlayVoice(kBackVoice.first, kBackVoice.count);
        }
        // The preview under the cursor starts fully out, so it doesn't slide in again on a return.
        for (int i = 0; i < 2; ++i) previewSlide[i] = menuCursor == i ? kStoreSlideFrames : 0;
    }
    MoveMenuCursorVertical(&menuCursor, 0, 2, false);
    if (Cancelled()) {
        Close();
        return false;
    }
    if (Pressed(BTN_Z)) {
        if (menuCursor == 0) {
            // listLast is -1 for an empty list, which keeps the list screens from opening without
            // an entry.
            if (listLast[0] < 0) {
                Say("買える品物がありません。");
            } else {
                PlayVoice(kBuyListVoice.first, kBuyListVoice.count);
                SwitchTo(kStoreList);
            }
        } else if (menuCursor == 1) {
            if (listLast[1] < 0) {
                Say("売れるものがありません。");
            } else {
                PlayVoice(kSellListVoice.first, kSellListVoice.count);
                SwitchTo(kStoreList + 1);
            }
        } else {
            SwitchTo(kStoreGearScreen);
        }
    }
    // Each preview moves one step a frame towards its end. Going from buy to sell takes the first
    // from 18 to 0 while the second climbs from 0 to 18.
    for (int i = 0; i < 2; ++i) {
        previewSlide[i] = std::clamp(previewSlide[i] + (menuCursor == i ? 1 : -1), 0, kStoreSlideFrames);
    }
    return true;
}

void ItemStore::UpdateList(bool begin, int list) {
    const ItemSlot* entries = list == 0 ? stock : bag;
    bool describe = begin;
    if (begin) {
        // Thanks are given only for codes 23120 to 23129; the sorted list, 23131, lies outside
        // this range and stays silent.
        if (GameFloor >= kStoreListTraded && GameFloor < kStoreListTraded + 10) {
            PlayVoice(kThanksVoice.first, kThanksVoice.count);
        }
        // Both lists share this array, so it is filled again whenever a list screen starts. Prices
        // are kept by entry index, and the dialog reads them too. Whatever reorders or shortens a
        // list must therefore end in a switch to a list screen.
        std::fill(std::begin(unitPrices), std::end(unitPrices), 0);
        for (int i = 0; i <= listLast[list]; ++i) {
            unitPrices[i] = list == 0 ? StoreBuyingPrice(entries[i].handle) : StoreSellingPrice(entries[i].handle);
        }
    }
    int& cursor = listCursor[list];
    if (MoveMenuCursorVertical(&cursor, 0, listLast[list], false)) {
        ClampScrollToCursor(&listScroll[list], &cursor, kStoreListRows);
        // Left and right are tried only if the cursor didn't move up or down, and jump a page of
        // kStoreListRows entries.
        describe = true;
    } else if (listLast[list] >= 0 &&
               MoveMenuCursorHorizontal(&cursor, 0, listLast[list], -kStoreListRows, kStoreListRows, false, false)) {
        ClampScrollToCursor(&listScroll[list], &cursor, kStoreListRows);
        describe = true;
    }
    if (Cancelled()) {
        SwitchTo(kStoreMenuBack + list);
        return;
    }
    if (Pressed(BTN_Z) && listLast[list] >= 0) {
        // Past these checks QuantityLimit is at least 1 for a stock entry with a positive count:
        // there is stock, room in the stack and money for one item.
        if (list == 0 && (heldCounts[cursor] >= kMaxStackCount || stock[cursor].count == 0)) {
            Say("これ以上買うことができません");
        } else if (list == 0 && unitPrices[cursor] > *purse) {
            Say("お金が足りません…");
        } else if (list == 1 && QuantityLimit(1) <= 0) {
            Say("これ以上売却できません。");
        } else {
            SwitchTo(kStoreDialog + list);
        }
    }
    if (describe) ShowDescription(list);
    // If Z has just switched to the dialog, menuFrame is -100, and the sort must not replace that
    // switch.
    if (list == 1 && menuFrame >= 0 && Pressed(BTN_A) && listLast[1] >= 0) {
        // Sorting moves the entries, so the cursor follows the handle instead of the index.
        // CountHeldStock then brings the scroll after it, and the switch to kStoreSellSorted
        // rebuilds the prices for the new order.
        const ItemHandle kept = bag[cursor].handle;
        SortSlotsById(bag, kBagSize, 0, 30000);
        cursor = std::max(FindPairByKey(bag, kBagSize, kept), 0);
        CountHeldStock();
        RequestSoundEffect(&SoundEffectPool[kSeSysEnter], true, kNoSoundPosition);
        SwitchTo(kStoreSellSorted);
    }
}

void ItemStore::UpdateDialog(bool begin, int list) {
    const int cursor = listCursor[list];
    if (begin) {
        // From here on menuCursor is the quantity, 1 to maxQuantity, and no longer a menu entry.
        menuCursor = 1;
        maxQuantity = QuantityLimit(list);
        if (list == 0) {
            const int id = ItemIdOf(stock[cursor].handle);
            // Only a warning: the purchase can still go on.
            const bool unusable = (NOWCHARACTER == MORINE && id >= kMagicItemIdBegin && id < kWeaponItemIdBegin) ||
                                  (NOWCHARACTER == KEIRA && id >= kWeaponItemIdBegin && id < kWeaponItemIdEnd);
            if (unusable) {
                Say("このアイテムは買っても使えませんが、", "購入しますか？");
            } else {
                PlayVoice(kBuyDialogVoice.first, kBuyDialogVoice.count);
                Say("いくつ買いますか？");
            }
        } else {
            Say("いくつ売りますか？");
            PlayVoice(kSellDialogVoice.first, kSellDialogVoice.count);
        }
    }
    MoveMenuCursorVertical(&menuCursor, 1, maxQuantity, true);
    if (maxQuantity >= 1) MoveMenuCursorHorizontal(&menuCursor, 1, maxQuantity, -10, 10, false, false);
    if (Cancelled()) {
        // Keeps the list digit: 23200 becomes 23110 and 23201 becomes 23111.
        SwitchTo(GameFloor - 90);
        return;
    }
    if (!Pressed(BTN_Z) || maxQuantity < 1) return;
    const char* refusal = list == 0 ? Buy(menuCursor) : Sell(menuCursor);
    // A refused trade has changed nothing yet, so the dialog stays open with its quantity.
    if (refusal != nullptr) {
        Say(refusal);
        return;
    }
    // Must come before the list screen starts, since that prices entries up to listLast and a
    // trade may have emptied one.
    CountHeldStock();
    RequestEffect("getitembig");
    RequestEffect("worpend");
    // 23200 becomes 23120 and 23201 becomes 23121, the codes that thank the player and draw the
    // burst.
    SwitchTo(GameFloor - 80);
}

// Runs the screen named by GameFloor. A pass that stays on its screen advances menuFrame and ends
// the frame; a pass that switched leaves menuFrame negative and the loop goes on with the new
// screen.
void ItemStore::Update() {
    for (int pass = 0; pass < kStorePassesPerFrame; ++pass) {
        const int code = GameFloor;
        if (code < kStoreCode || code > kStoreLast) {
            if (IsFacilityMenuCode(code)) Close();  // no screen of the store
            return;
        }
        const bool begin = TakeScreenStart();
        if (code < kStoreList) {
            if (!UpdateTopMenu(begin)) return;
        } else if (code < kStoreDialog) {
            UpdateList(begin, code % 10 == 1 ? 1 : 0);
        } else {
            UpdateDialog(begin, code % 10 == 1 ? 1 : 0);
        }
        if (menuFrame >= 0) {
            ++menuFrame;
            return;
        }
        // The screen changed: the key that did it counts as held, and the
        // new screen takes its first step now.
        UpdateInput(GameInput);
        // The gear screen's code, 20030, lies below the store's. The loop ends here so that the
        // next pass doesn't take it for an unknown store code.
        if (GameFloor < kStoreCode) return;
    }
}
