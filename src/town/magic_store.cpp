// The magic shop's frame: the top menu, the service screens, the result.
#include "town/magic_store.h"

#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "event/message_window.h"
#include "items/equipment.h"
#include "kit/sound.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <new>

namespace {
// Runs the shop as a state machine on GameFloor: Update picks the top menu, a service or the
// result screen by the code, and a step moves on through SwitchTo. In a service code, the last two
// digits choose between the target list and the material list. The services' lists are working
// copies that OfferBagToServices rebuilds from the bag. Attaching moves a material from such a
// list into attached and leaves the bag alone; Confirm is where items are spent and the result is
// added. Leaving the material screen without confirming therefore needs just a rebuild.
constexpr int kServiceFirst = 22100;
constexpr int kServiceLast = 22399;
constexpr int kMaterialScreen = 50;  // last two digits from 50: the material screen
constexpr int kEmptyMaterialsBack = 5;
// Also the icon used for a handle without a record.
constexpr int kFlyingIconAfterReset = 24;
constexpr int kVoiceTargets = 2, kVoiceMaterials = 3, kVoiceResult = 4, kVoiceRefused = 7;

bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }
bool Cancelled() { return Pressed(BTN_X) || Pressed(BTN_ESC); }

void Effect(int index) { RequestSoundEffect(&SoundEffectPool[index], true, kNoSoundPosition); }
void NamedEffect(const char* name) { RequestSoundEffect(SoundEffectNamed(name), true, kNoSoundPosition); }

void Say(const char* line1, const char* line2 = "") { MessageWindow.SetMessage(line1, line2, -1, -1, false); }

// Shared by two refusals: a target that SetTarget turns down, and a material offered to a full
// result or a full attached list.
void RefuseAttach() {
    Effect(kSeSysBoo);
    Say("このアイテムには", "これ以上アタッチできません。");
}

int IconHandle(ItemHandle h) {
    const ItemRecord* r = ItemRecordOf(h);
    const int icon = r ? r->icon : kFlyingIconAfterReset;
    // An icon number past the end of the table is held to the last icon.
    return ItemIcons[icon < kItemIconCount ? icon : kItemIconCount - 1];
}

// The cursor kept within 0 … last (0 for an empty list) and the scroll
// around it.
void ClampList(MagicStoreSeed& s, int list) {
    s.listCursor[list] = std::clamp(s.listCursor[list], 0, std::max(s.listLast[list], 0));
    ClampScrollToCursor(&s.listScroll[list], &s.listCursor[list], kMagicListRows);
}

const ItemSlot* ListOf(const MagicStoreSeed& s, int list) { return list == 0 ? s.candidates : s.materials.data(); }
int ListLength(const MagicStoreSeed& s, int list) { return list == 0 ? kMagicCandidateCapacity : s.materialCapacity; }

// The entry under the list's cursor; -1 when the list is empty.
ItemHandle EntryAtCursor(const MagicStoreSeed& s, int list) {
    const int c = s.listCursor[list];
    // The cursor is tested against the list's capacity as well, so a stale cursor can't read
    // outside the array.
    if (s.listLast[list] < 0 || c < 0 || c >= ListLength(s, list)) return -1;
    return ListOf(s, list)[c].handle;
}
}  // namespace

MagicStore::MagicStore() {
    std::fill(std::begin(attached), std::end(attached), -1);
    // The voices are created just when no session is running; otherwise this constructor leaves
    // voicesOn as it was.
    if (!CurrentSession) {
        voicesOn = 1;
        for (int i = 0; i < kMagicVoiceCount; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "13m%d", i);
            voices[i].reset(new (std::nothrow) StActiveSound("sound\\vo\\", name, &VoiceVolume));
            // One failed allocation switches the voices off as a whole, because PlayVoice
            // dereferences every pointer in the array.
            if (!voices[i]) voicesOn = 0;
        }
    }
    // The order is fixed: the menu row indexes this array directly, and service screens use their
    // number less one.
    services[0] = std::make_unique<MSS_POWERUP>();
    services[1] = std::make_unique<MSS_FORCEUP>();
    services[2] = std::make_unique<MSS_BLACKSMITH>();
}

MagicStore::~MagicStore() {
    for (auto& v : voices) v.reset();  // each releases its sound
    for (auto& s : services) s.reset();
}

void MagicStore::Reset() {
    menuCursor = column = circleFrame = 0;
    menuLast = kMagicMenuLast;
    flyingIcon = ItemIcons[kFlyingIconAfterReset];
    std::fill(std::begin(attached), std::end(attached), -1);
    attachedCount = 0;
    // Refills the lists with no entry to look for, so the cursors end at 0.
    OfferBagToServices(nullptr, 0, -1);
}

// Rebuilds the lists of all services, since one item can belong to several. The cursors are lost
// in the clearing, so a caller that wants to keep its place passes the service, the list and the
// handle to find again.
void MagicStore::OfferBagToServices(MagicStoreSeed* service, int list, ItemHandle h) {
    for (auto& s : services) s->ClearCandidates();
    // Stops at the first empty entry, so the bag must be packed from the front.
    for (int i = 0; i < kBagSize && bag[i].handle >= 0; ++i) {
        for (auto& s : services) s->OfferItem(&bag[i]);
    }
    for (auto& s : services) {
        ClampList(*s, 0);
        ClampList(*s, 1);
    }
    if (!service || h < 0 || list < 0 || list > 1) return;
    const int found = FindPairByKey(ListOf(*service, list), ListLength(*service, list), h);
    // A handle that is no longer listed gives -1, which becomes row 0.
    service->listCursor[list] = std::clamp(std::max(found, 0), 0, std::max(service->listLast[list], 0));
}

void MagicStore::SwitchTo(int code) {
    GameFloor = code;
    // A negative menuFrame marks a change of screen: Update then runs another pass, and
    // StepService uses it to see whether Confirm succeeded.
    menuFrame = -100;
}

void MagicStore::PlayVoice(int first, int count) {
    // Without this test, a voice that could not be created would be dereferenced below.
    if (!voicesOn || first < 0 || first + count > kMagicVoiceCount) return;
    StSound* group[kMagicVoiceCount];
    for (int i = 0; i < kMagicVoiceCount; ++i) {
        // Stopping the whole set first keeps a new line from overlapping an earlier one.
        StopSoundHandle(voices[i]->handle);
        group[i] = voices[i].get();
    }
    RequestPooledSoundPtr(group + first, count, static_cast<int>(kNoSoundPosition));
    // Played at once, not at the end of the frame, from the centre.
    for (auto& v : voices) {
        if (v->requestCount == 0 && IsSoundPlaying(v->handle) != 1) continue;
        SetSoundPan(0, v->handle);
        if (v->requestCount > 0) {
            // Cleared before playing, so the request is not left pending for the end of the frame.
            v->requestCount = 0;
            PlaySoundHandle(v->handle, kPlayOnce, 1);
        }
    }
}

void MagicStore::Update() {
    // One pass is the normal case. A screen change takes another pass in the same frame, so the
    // new screen is set up without a frame in between; the limit stops codes that keep switching
    // from looping without end.
    for (int pass = 0; pass < kMagicShopPassesPerFrame; ++pass) {
        const int code = GameFloor;
        const bool begin = TakeScreenStart();
        if (code >= kMagicShopCode && code < kServiceFirst) {
            StepTopMenu(begin);
        } else if (code >= kServiceFirst && code <= kServiceLast) {
            StepService(begin);
        } else if (code > kMagicResultCode && code <= kMagicResultCode + kMagicServiceCount) {
            StepResult(begin);
        } else {
            GameFloor = 0;  // no screen of the shop: it closes
            return;
        }
        ++circleFrame;
        // No change of screen: the frame is done after one step.
        if (menuFrame >= 0) {
            ++menuFrame;
            return;
        }
        // The screen changed: the key that did it counts as held, and the
        // new screen takes its first step now.
        UpdateInput(GameInput);
        if (GameFloor < kMagicShopCode) return;
    }
}

void MagicStore::StepTopMenu(bool begin) {
    const int code = GameFloor;
    bool refresh = false;
    if (begin) {
        refresh = true;
        if (code == kMagicShopCode || code == kMagicShopBack || code == kMagicShopSorted) {
            // Reset puts the cursor back to 0, so the row is kept here for the return from
            // sorting.
            const int saved = menuCursor;
            Reset();
            // Only the two heroines have a greeting.
            if (NOWCHARACTER == 0 || NOWCHARACTER == 1) PlayVoice(NOWCHARACTER);
            if (code == kMagicShopBack) menuCursor = menuLast;
            if (code == kMagicShopSorted) {
                menuCursor = saved;
                // The player stays on the same row after a sort, so its description is not sent
                // again.
                refresh = false;
            }
        }
    }
    if (MoveMenuCursorVertical(&menuCursor, 0, menuLast, false)) refresh = true;
    if (Cancelled()) {
        GameFloor = 0;
        return;
    }
    if (Pressed(BTN_Z)) {
        if (menuCursor == kMagicMenuLast) {
            SwitchTo(kMagicShopGear);
            return;
        }
        const MagicStoreSeed& s = *services[menuCursor];
        // Both lists must hold something, as a target without materials, or materials without a
        // target, lead nowhere. The message names the missing targets first.
        if (s.listLast[0] < 0 || s.listLast[1] < 0) {
            Say(s.listLast[0] < 0 ? "強化対象となるアイテムを持っていません。" : "アタッチできるアイテムを持っていません。");
            Effect(kSeSysBoo);
            PlayVoice(kVoiceRefused);
        } else {
            // Row 0 gives 22100, row 1 gives 22200 and row 2 gives 22300.
            SwitchTo((menuCursor + 221) * 100);
            return;
        }
    }
    if (refresh) {
        if (menuCursor == kMagicMenuLast) Say("持っているアイテムを確認します。");
        else services[menuCursor]->ShowDescription();
    }
    if (Pressed(BTN_A) && menuCursor < kMagicMenuLast) {
        SortSlotsById(bag, kBagSize, 0, kGearIdEnd);
        Effect(kSeSysEnter);
        // Re-entering the menu runs Reset, which rebuilds the lists in the new bag order.
        SwitchTo(kMagicShopSorted);
    }
}

// Undoes the latest attachment. The result is replayed from the target, because a tier or a
// rounded charge can't simply be subtracted.
void MagicStore::TakeBackLast(MagicStoreSeed& s) {
    if (attachedCount <= 0) return;
    --attachedCount;
    const ItemHandle h = attached[attachedCount];
    attached[attachedCount] = -1;
    AddToSlotList(s.materials.data(), s.materialCapacity, h, 1);
    s.ClampCursor();
    s.ComputeResult(attached, attachedCount, true);
}

// h must be the entry under the material cursor, because the removal below goes by cursor position
// and not by handle.
void MagicStore::Attach(MagicStoreSeed& s, ItemHandle h, bool& refresh) {
    if (h < 0) return;
    // The list is full once every entry holds a material: a material that
    // adds nothing would otherwise be attached without end.
    if (!s.IsValidTarget(s.result) || attachedCount >= kMagicAttachCapacity) {
        RefuseAttach();
        return;
    }
    // Must come before ComputeResult, which overwrites result.
    s.before = s.result;
    attached[attachedCount++] = h;
    s.ComputeResult(attached, attachedCount, false);
    RemoveFromSlot(s.materials.data(), s.materialCapacity, s.listCursor[1], 1);
    s.ClampCursor();
    flyingIcon = IconHandle(h);
    // Starts below 0 so that the rising text, drawn from t = 0, waits until the icon has landed.
    circleFrame = -kMagicFlightFrames;
    if (!s.IsValidTarget(s.result)) {
        // Nothing more can be added, so the cursor jumps to the confirm button and refresh brings
        // up its message.
        column = 1;
        refresh = true;
    }
}

// Trades the target and the attached materials for the result in the bag, or leaves the bag as it
// was. On failure there is no SwitchTo, so the player stays on the material screen with the
// attachments kept.
void MagicStore::Confirm(MagicStoreSeed& s, int k) {
    if (FindPairByKey(bag, kBagSize, s.target) < 0) {
        Say("使用したいアイテムがありません。");
        return;
    }
    // The materials are removed before it is known whether the result fits, so a copy is kept to
    // put back.
    std::array<ItemSlot, kBagSize> saved;
    std::copy(bag, bag + kBagSize, saved.begin());
    RemoveEachFromSlotList(attached, attachedCount, bag, kBagSize);
    // Room for the result: a stack of it below 99, or, when the bag holds
    // none of it, an empty entry. A result equal to the target takes the
    // target's place.
    const int stack = FindPairByKey(bag, kBagSize, s.result);
    // Judged after the materials have left, so an entry they emptied counts as room. A stack of 98
    // takes the result, one of 99 refuses it.
    const bool room = s.result == s.target || (stack >= 0 ? bag[stack].count < kMaxStackCount
                                                          : FindPairByKey(bag, kBagSize, -1) >= 0);
    // Looked up again, because removing the materials can move entries or use up the last copy of
    // the target.
    const int targetEntry = FindPairByKey(bag, kBagSize, s.target);
    if (!room || targetEntry < 0) {
        std::copy(saved.begin(), saved.end(), bag);
        Say(targetEntry < 0 ? "使用したいアイテムがありません。" : "アイテムが一杯です。");
        return;
    }
    RemoveFromSlot(bag, kBagSize, targetEntry, 1);
    AddToSlotList(bag, kBagSize, s.result, 1);
    // Gear slots refer to items by handle, so a worn target must follow the change. The break
    // limits this to one slot, as one copy was changed.
    for (ItemHandle& gear : GearSlots) {
        if (gear == s.target) {
            gear = s.result;
            break;
        }
    }
    // Puts the target cursor on the new item, ready for when the result screen closes.
    OfferBagToServices(&s, 0, s.result);
    SwitchTo(kMagicResultCode + k);
}

void MagicStore::StepService(bool begin) {
    const int code = GameFloor;
    // k runs from 1, hence services[k - 1]; the codes below are built from it again.
    const int k = (code - kMagicShopCode) / 100;
    const int list = code % 100 >= kMaterialScreen ? 1 : 0;
    MagicStoreSeed& s = *services[k - 1];
    bool refresh = false;
    if (begin) {
        if (code % 100 == kEmptyMaterialsBack) Say("もうアタッチできるアイテムがありません。");
        else refresh = true;
        if (list == 0) column = 0;
        // An empty target list leads back to the top menu. An empty material list leads back to
        // the targets if nothing is attached; otherwise the last material is taken back so that
        // the list has an entry.
        if (s.listLast[list] < 0) {
            Effect(kSeSysBoo);
            if (list == 0) {
                SwitchTo(kMagicShopBack);
                return;
            }
            column = 0;
            if (attachedCount == 0) {
                OfferBagToServices(&s, 0, s.target);
                SwitchTo(k * 100 + kMagicShopCode + kEmptyMaterialsBack);
                return;
            }
            // Reached after a sort, when the materials left are already attached.
            TakeBackLast(s);
        } else if (refresh) {
            PlayVoice(list == 0 ? kVoiceTargets : kVoiceMaterials);
        }
    }
    // Left and Right: a page of the target list, or between the materials
    // and the confirm button.
    if (list == 0) {
        if (MoveMenuCursorHorizontal(&s.listCursor[0], 0, std::max(s.listLast[0], 0), -kMagicListRows,
                                     kMagicListRows, false, false)) {
            refresh = true;
        }
    } else if (s.listLast[1] < 0) {
        // With no materials left, the confirm button is the one place to stand; refresh is raised
        // just on the step that moves there.
        if (column != 1) refresh = true;
        column = 1;
    } else if (MoveMenuCursorHorizontal(&column, 0, 1, -1, 1, true, false)) {
        refresh = true;
    }
    // In the target list, a page jump or a first step uses up this step's movement. In the
    // material list, up and down work only while the cursor is off the confirm button.
    if (list == 0 ? !refresh : column == 0) {
        if (MoveMenuCursorVertical(&s.listCursor[list], 0, s.listLast[list], false)) refresh = true;
    }
    if (refresh && (list == 0 || column == 0)) {
        ClampScrollToCursor(&s.listScroll[list], &s.listCursor[list], kMagicListRows);
    }
    // Read after the movement, so a key pressed in the same step acts on the entry now under the
    // cursor.
    const ItemHandle h = EntryAtCursor(s, list);
    if (Cancelled()) {
        Effect(kSeSysCancel);
        if (list == 0) {
            SwitchTo(kMagicShopCode + k);
            return;
        }
        column = 0;
        if (attachedCount == 0) {
            // The rebuild returns the target's own copy to the materials, from which it was taken
            // when chosen, and puts the cursor back on it.
            OfferBagToServices(&s, 0, s.target);
            SwitchTo(k * 100 + kMagicShopCode + 1);
            return;
        }
        // While something is attached, each press takes back one material and the screen stays.
        TakeBackLast(s);
    } else if (Pressed(BTN_Z)) {
        if (list == 0) {
            if (!s.SetTarget(h)) {
                RefuseAttach();
            } else {
                std::fill(std::begin(attached), std::end(attached), -1);
                attachedCount = 0;
                // The target's own instance is no material.
                RemoveEachFromSlotList(&h, 1, s.materials.data(), s.materialCapacity);
                s.ClampCursor();
                column = 0;
                SwitchTo(k * 100 + kMagicShopCode + kMaterialScreen);
                return;
            }
        } else if (column == 0) {
            Attach(s, h, refresh);
        } else if (attachedCount == 0) {
            // With nothing attached, the button acts as cancel.
            Effect(kSeSysCancel);
            column = 0;
            OfferBagToServices(&s, 0, s.target);
            SwitchTo(k * 100 + kMagicShopCode + 1);
            return;
        } else {
            Confirm(s, k);
            // A negative menuFrame means that the trade went through. After a refusal the step
            // goes on, and without a refresh the reason stays in the window.
            if (menuFrame < 0) return;
        }
    } else if (Pressed(BTN_A)) {
        if (list == 1) SortSlotsById(bag, kBagSize, kMaterialIdBegin, kMaterialIdBegin + 10000);
        else SortSlotsById(bag, kBagSize, 0, kGearIdEnd);
        OfferBagToServices(&s, list, h);
        if (list == 1) {
            // The bag still holds the target and the attached materials, so the rebuild listed
            // them again; taking them out keeps them from being attached twice.
            RemoveEachFromSlotList(&s.target, 1, s.materials.data(), s.materialCapacity);
            RemoveEachFromSlotList(attached, attachedCount, s.materials.data(), s.materialCapacity);
            s.ClampCursor();
        }
        Effect(kSeSysEnter);
        // 80 and 40 stay on the same side of 50, so the same list opens again, and attached keeps
        // its contents.
        SwitchTo(k * 100 + kMagicShopCode + (list == 1 ? 80 : 40));
        return;
    }
    if (!refresh) return;
    if (list == 1 && column == 1) {
        Say(attachedCount > 0 ? "このアイテムで確定します。" : "キャンセルします。");
        return;
    }
    const ItemHandle shown = EntryAtCursor(s, list);
    // A handle without a record leaves the window's text as it is.
    if (const ItemRecord* r = ItemRecordOf(shown)) MessageWindow.SetMessage(r->desc1, r->desc2, -1, -10000 - shown, false);
}

void MagicStore::StepResult(bool begin) {
    const int k = GameFloor - kMagicResultCode;
    if (begin) {
        circleFrame = 0;
        column = 0;
        Say("アイテムが強化されました！");
        NamedEffect("getitembig");
        Effect(kSeWorpend);
        // Offers two voices, 4 and 5, for this one event.
        PlayVoice(kVoiceResult, 2);
        return;
    }
    // The ending 2 opens the target list again, where Confirm has already placed the cursor. If no
    // candidates remain, that screen goes on to the top menu by itself.
    if (Pressed(BTN_Z) || Cancelled()) SwitchTo(k * 100 + kMagicShopCode + 2);
}
